#include "calcsnd/legs.h"

#include <gtest/gtest.h>

#include "calcsnd/listutil.h"
#include "geofixture.h"

namespace vek {
namespace {

// Receiver at the origin, road segment along y = 100 from x = -100 to 100.
class LegsTest : public test::GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        receiver_ = Receiver("r", {0, 0});
        roadway_ = Roadway("road", {{-100, 100}, {100, 100}}, 12, &roadPoints_);
        road_ = RoadSegment(roadway_);
    }
    void Build(FGroundZone* ground = nullptr, int16 groundRelation = 0) {
        legs_.Build(receiver_, road_, ground, groundRelation, nullptr, 0);
    }

    FReceiver* receiver_ = nullptr;
    FRoadway* roadway_ = nullptr;
    std::vector<FRoadPoint*> roadPoints_;
    FSegment* road_ = nullptr;
    CalcLegs legs_{&db_, nullptr, &messages_};
};

TEST_F(LegsTest, RoadWithNothingInViewIsOneWedge) {
    Build();
    EXPECT_EQ(RoadFractions(legs_), (std::vector<float>{0, 1}));
    EXPECT_EQ(legs_.NearSegments().GetNum(), 0);
    ASSERT_EQ(legs_.GetStatus(), PtOK);
    EXPECT_EQ(legs_.GetLegIndex(), 1);
    EXPECT_FLOAT_EQ(legs_.GetCurrent()->roadFraction_, 0);
    EXPECT_FLOAT_EQ(legs_.GetNext()->roadFraction_, 1);
    EXPECT_EQ(legs_.Next(), kEndOfSet);
    EXPECT_EQ(legs_.GetCurrent(), nullptr);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A barrier between receiver and road with both ends seen across the road:
// the sight line through (-20, 50) meets the road at x = -40 (t 0.3) at twice
// the vertex's distance (u = 1 - 1/2 = 0.5); (20, 50) gives t 0.7. Three wedges.
TEST_F(LegsTest, BarrierVerticesBreakTheRoad) {
    SteppedBarrier("b", {{-20, 50}, {20, 50}}, 10, 1, 2, 2);
    Build();
    ASSERT_EQ(legs_.NearSegments().GetNum(), 1);
    FLeg* leg = nullptr;
    std::vector<std::vector<float>> legs;
    for (long i = 0; legs_.Legs().Get(leg, i, PtSTART) == PtOK; ++i) {
        legs.push_back({leg->roadFraction_, leg->rayFraction_, leg->segmentFraction_,
                        leg->GetSegment() ? 1.0f : 0.0f});
        leg->Release();
    }
    ASSERT_EQ(legs.size(), 4u);
    const float expected[4][4] = {
        {0, 0, 0, 0}, {0.3f, 0.5f, 0, 1}, {0.7f, 0.5f, 1, 1}, {1, 0, 1, 0}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(legs[i][j], expected[i][j], 1e-6) << i << "," << j;

    // The obstacle of the legs and of the list is one record.
    FSegment* near = nullptr;
    ASSERT_EQ(legs_.NearSegments().Get(near, 0, PtSTART), PtOK);
    PtHolder<FSegment> holdNear(near);
    PtHolder<FLeg> found(legs_.FindLegAtBreak(legs_.GetNext(), near));
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->roadFraction_, 0.3, 1e-6);
    EXPECT_EQ(legs_.FindLegAtBreakOnSide(legs_.GetNext(), near, 0.6f, 1), nullptr);
    PtHolder<FLeg> before(legs_.FindLegAtBreakOnSide(legs_.GetNext(), near, 0.6f, 0));
    EXPECT_TRUE(before);

    int wedges = 0;
    for (int16 st = legs_.GetStatus(); st == PtOK; st = legs_.Next()) ++wedges;
    EXPECT_EQ(wedges, 3);
    EXPECT_EQ(legs_.GetLegIndex(), 3);
}

// The barrier from (-10, 80) to (30, 160) crosses y = 100 at x = 0: road
// fraction 0.5, a quarter along the barrier. Its start is seen across the road
// at x = -12.5 (t 0.4375, u = 1 - 80/100 = 0.2); its end lies beyond the road.
TEST_F(LegsTest, BarrierCrossingTheRoad) {
    SteppedBarrier("b", {{-10, 80}, {30, 160}}, 10, 0, 0, 0);
    Build();
    const std::vector<float> fractions = RoadFractions(legs_);
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_NEAR(fractions[1], 0.4375, 1e-6);
    FLeg* leg = nullptr;
    ASSERT_EQ(legs_.Legs().Get(leg, 2, PtSTART), PtOK);
    PtHolder<FLeg> crossing(leg);
    EXPECT_NEAR(crossing->roadFraction_, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(crossing->rayFraction_, 0);
    EXPECT_NEAR(crossing->segmentFraction_, 0.25, 1e-6);
    ASSERT_NE(crossing->GetSegment(), nullptr);
    EXPECT_EQ(crossing->GetSegment()->GetOwnerType(), kTypeBarrier);
    EXPECT_EQ(legs_.NearSegments().GetNum(), 1);
}

// Passing by the receiver outside the view: from behind the receiver, left of
// it, to beyond the road left of its start. Neither sight line meets it.
TEST_F(LegsTest, ObstacleOutsideTheViewIsNotKept) {
    Terrain("t", {{67.5, -50}, {-222.5, 150}});
    Build();
    EXPECT_EQ(legs_.NearSegments().GetNum(), 0);
    EXPECT_EQ(RoadFractions(legs_), (std::vector<float>{0, 1}));
}

// From outside the view left of the road's start to beyond the road: only the
// sight line to the road's start, y = -x, meets it (at x = -73.7); the line to
// the road's end does not. One sight line is enough: the terrain is near, and
// its crossing of the road at x = -68.75 (t 0.15625) breaks the road.
TEST_F(LegsTest, ObstacleMetByOneSightLineIsNear) {
    Terrain("t", {{-80, 40}, {-50, 200}});
    Build();
    EXPECT_EQ(legs_.NearSegments().GetNum(), 1);
    const std::vector<float> fractions = RoadFractions(legs_);
    ASSERT_EQ(fractions.size(), 3u);
    EXPECT_NEAR(fractions[1], 0.15625, 1e-6);

    // The same on the other side: the line to the road's end alone.
    Terrain("u", {{80, 40}, {50, 200}});
    Build();
    EXPECT_EQ(legs_.NearSegments().GetNum(), 2);
}

// The roadway's next segment, from the road's end back towards the receiver's
// left, lies in view; flagged as on a structure it is passed over.
TEST_F(LegsTest, OwnRoadwayIsAnObstacleUnlessOnAStructure) {
    auto* third = Stored(NewPoint<FRoadPoint>({-50, 40}, 2));
    ASSERT_EQ(roadway_->points_.Append(third), PtOK);
    ASSERT_EQ(roadway_->Store(), PtOK);
    Build();
    EXPECT_EQ(legs_.NearSegments().GetNum(), 1);

    roadPoints_[1]->onStructure_ = 1;
    ASSERT_EQ(roadPoints_[1]->Store(), PtOK);
    Build();
    EXPECT_EQ(legs_.NearSegments().GetNum(), 0);
    EXPECT_EQ(RoadFractions(legs_), (std::vector<float>{0, 1}));
}

// Breaks of exactly equal road fraction are one block: no wedge of no width,
// whichever is stored first.
TEST_F(LegsTest, EqualFractionsFormOneBlock) {
    Build();  // legs 0 and 1
    ASSERT_EQ(AddLeg(&db_, &legs_.Legs(), nullptr, 0.5f, 0.25f, 0), PtOK);
    ASSERT_EQ(AddLeg(&db_, &legs_.Legs(), road_, 0.5f, 0.75f, 0), PtOK);
    ASSERT_EQ(SortList(legs_.Legs(), [](const FLeg& l) { return l.roadFraction_; }), PtOK);
    std::vector<std::pair<float, float>> wedges;
    for (int16 st = legs_.First(); st == PtOK; st = legs_.Next())
        wedges.emplace_back(legs_.GetCurrent()->roadFraction_, legs_.GetNext()->roadFraction_);
    EXPECT_EQ(wedges, (std::vector<std::pair<float, float>>{{0, 0.5f}, {0.5f, 1}}));
    // The search covers the whole block from its first leg and leaves the walk alone.
    ASSERT_EQ(legs_.First(), PtOK);
    PtHolder<FLeg> found(legs_.FindLegAtBreak(legs_.GetNext(), road_));
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(found->rayFraction_, 0.75f);
    EXPECT_EQ(legs_.Next(), PtOK);
    EXPECT_FLOAT_EQ(legs_.GetNext()->roadFraction_, 1);
}

TEST_F(LegsTest, ReceiverOnAZoneBoundaryIsNotInside) {
    FGroundZone* zone = GroundZone("g", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    Build(zone, 2);
    EXPECT_EQ(legs_.GetReceiverGroundZone(), nullptr);
    Build(zone, 1);
    EXPECT_EQ(legs_.GetReceiverGroundZone(), zone);
    EXPECT_EQ(legs_.GetReceiverTreeZone(), nullptr);
}

// A segment of anything but a roadway or image roadway has no legs.
TEST_F(LegsTest, OtherOwnersHaveNoLegs) {
    std::vector<FBarrierPoint*> points;
    FBarrier* barrier = SteppedBarrier("b", {{-20, 50}, {20, 50}}, 10, 0, 0, 0, &points);
    auto* segment = Stored(new FSegment(barrier, points[0], points[1]));
    legs_.Build(receiver_, segment, nullptr, 0, nullptr, 0);
    EXPECT_EQ(legs_.GetStatus(), kEndOfSet);
    EXPECT_FALSE(legs_.Failed());
    EXPECT_EQ(legs_.Legs().GetNum(), 0);
}

// The image of the road in a barrier along y = 150 lies along y = 200.
class ImageLegsTest : public LegsTest {
protected:
    FImageRoadway* MakeImage(const std::vector<test::XYZ>& reflector,
                             const std::vector<test::XYZ>& image) {
        FBarrier* barrier = SteppedBarrier("reflector", reflector, 10, 0, 0, 0, &reflectorPoints_);
        return Image(barrier, roadway_, image, reflectorPoints_, roadPoints_);
    }
    std::vector<FBarrierPoint*> reflectorPoints_;
};

// Seen whole through a long reflector: the image's two ends bound it.
TEST_F(ImageLegsTest, ImageSeenWhole) {
    FSegment* image = ImageSegment(MakeImage({{-200, 150}, {200, 150}}, {{-100, 200}, {100, 200}}));
    legs_.Build(receiver_, image, nullptr, 0, nullptr, 0);
    ASSERT_EQ(legs_.GetStatus(), PtOK);
    EXPECT_EQ(RoadFractions(legs_), (std::vector<float>{0, 1}));
    ASSERT_NE(legs_.GetReflector(), nullptr);
    EXPECT_EQ(legs_.GetReflector()->GetOwnerType(), kTypeBarrier);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// A reflector beginning at x = -50 shows the image from where the sight line
// through that end meets y = 200: x = -200/3, t = (100 - 200/3) / 200 = 1/6.
// The reflector's end bounds the image there, the image's own end at 1.
TEST_F(ImageLegsTest, ReflectorEndBoundsTheImage) {
    FSegment* image = ImageSegment(MakeImage({{-50, 150}, {200, 150}}, {{-100, 200}, {100, 200}}));
    legs_.Build(receiver_, image, nullptr, 0, nullptr, 0);
    ASSERT_EQ(legs_.GetStatus(), PtOK);
    const std::vector<float> fractions = RoadFractions(legs_);
    ASSERT_EQ(fractions.size(), 2u);
    EXPECT_NEAR(fractions[0], 1.0 / 6, 1e-6);
    EXPECT_FLOAT_EQ(fractions[1], 1);
    EXPECT_TRUE(SameObject(legs_.GetCurrent()->GetSegment(), legs_.GetReflector()));
}

// Nothing of the image is seen through a reflector off to the side.
TEST_F(ImageLegsTest, ImageNotSeenHasNoLegs) {
    FSegment* image = ImageSegment(MakeImage({{300, 150}, {500, 150}}, {{-100, 200}, {100, 200}}));
    legs_.Build(receiver_, image, nullptr, 0, nullptr, 0);
    EXPECT_EQ(legs_.GetStatus(), kEndOfSet);
    EXPECT_EQ(legs_.Legs().GetNum(), 0);
}

// An image whose points name no barrier points has no reflector: the failure
// is shown, and the status stops the calculation instead of leaving legs to use.
TEST_F(ImageLegsTest, FailedBuildStopsTheWalk) {
    FBarrier* barrier = SteppedBarrier("reflector", {{-200, 150}, {200, 150}}, 10, 0, 0, 0);
    FSegment* image = ImageSegment(Image(barrier, roadway_, {{-100, 200}, {100, 200}}, {}, {}));
    legs_.Build(receiver_, image, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(legs_.Failed());
    const int16 failure = legs_.GetStatus();
    EXPECT_NE(failure, PtOK);
    EXPECT_EQ(legs_.GetCurrent(), nullptr);
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    // Asked for its first wedge anyway, as the driver does, it answers the failure.
    EXPECT_EQ(legs_.First(), failure);
    EXPECT_EQ(legs_.GetCurrent(), nullptr);
}

// A receiver without its point is a failure, not a segment without legs.
TEST_F(LegsTest, ReceiverWithoutPoint) {
    auto* lost = Stored(new FReceiver);
    legs_.Build(lost, road_, nullptr, 0, nullptr, 0);
    EXPECT_TRUE(legs_.Failed());
    EXPECT_NE(legs_.First(), PtOK);
    EXPECT_EQ(legs_.GetCurrent(), nullptr);
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
    // The next build starts afresh.
    Build();
    EXPECT_EQ(legs_.GetStatus(), PtOK);
}

}  // namespace
}  // namespace vek
