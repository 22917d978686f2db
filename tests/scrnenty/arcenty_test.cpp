// The roadway profile's drawing data: stations from the first point's plan x, the
// extents' fix-ups (nothing built, a level profile, a profile below elevation 0), the pick
// helpers on device x, the plan position of a station, and the rectangle tests.
#include "scrnenty/arcenty.h"

#include <gtest/gtest.h>

#include "scrnenty/runfixture.h"

namespace vek::test {
namespace {

class ArcProfile : public RunFixture {
protected:
    // The run's one roadway with the points, and its profile (device = world).
    FKXDataArcView* Profile(const std::vector<SampleVertex>& points) {
        SampleStudy study;
        SampleRoadway road;
        road.name = "Road";
        road.points = points;
        study.roadways.push_back(road);
        EXPECT_EQ(BuildSampleRun(*Doc(), study), PtOK);
        FRoadway* roadway = Doc()->GetFirstMember(Doc()->roadwaySet.get());
        EXPECT_NE(roadway, nullptr);
        profile_ = std::make_unique<FKXDataArcView>(Doc(), nullptr, roadway, &view_);
        if (roadway) roadway->Release();
        profile_->DefineLineTypes();
        profile_->BuildAll(min_, max_);
        return profile_.get();
    }
    FArcViewRoadwayScreenEntity* Segment(std::size_t i) {
        return dynamic_cast<FArcViewRoadwayScreenEntity*>(profile_->Entities().at(i));
    }

    std::unique_ptr<FKXDataArcView> profile_;
    FKXPoint min_, max_;
};

TEST_F(ArcProfile, StationsStartAtTheFirstPointsPlanX) {
    // 50 ft in plan, then a vertical step (same plan position), then 100 ft.
    FKXDataArcView* p = Profile({{100, 50, 10}, {130, 90, 12}, {130, 90, 20}, {230, 90, 5}});
    ASSERT_EQ(p->Entities().size(), 3u);
    const struct {
        double s1, z1, s2, z2;
    } expected[] = {{100, 10, 150, 12}, {150, 12, 150, 20}, {150, 20, 250, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        FArcViewRoadwayScreenEntity* e = Segment(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetEntityType(), kEntityRoadway);
        EXPECT_NEAR(e->Corner1().x, expected[i].s1, 1e-4) << i;
        EXPECT_NEAR(e->Corner1().y, expected[i].z1, 1e-4) << i;
        EXPECT_NEAR(e->Corner2().x, expected[i].s2, 1e-4) << i;
        EXPECT_NEAR(e->Corner2().y, expected[i].z2, 1e-4) << i;
        EXPECT_EQ(e->Corner1().z, 0);
        ASSERT_NE(e->GetMainEntity(), nullptr);
        const auto* line = static_cast<const KX_LINE_ENT*>(e->GetMainEntity()->data);
        EXPECT_NEAR(line->start.x, expected[i].s1, 1e-4);
        EXPECT_NEAR(line->end.y, expected[i].z2, 1e-4);
        EXPECT_STREQ(e->GetMainEntity()->layer, "Road");
    }
    // The number label of the first point at (x + 1, y - 12) of its profile point.
    const auto* number = static_cast<const KX_TEXT_ENT*>(Segment(0)->GetNumberLabel()->data);
    EXPECT_NEAR(number->insertion.x, 101, 1e-4);
    EXPECT_NEAR(number->insertion.y, -2, 1e-4);
    EXPECT_NEAR(min_.x, 100, 1e-4);
    EXPECT_NEAR(max_.x, 250, 1e-4);
    EXPECT_NEAR(min_.y, 5, 1e-4);
    EXPECT_NEAR(max_.y, 20, 1e-4);

    // A rebuild starts the stations over at the first point's plan x.
    FRoadway* roadway = p->GetRoadway();
    p->UpdateObject(roadway, KX_MODIFY, 1, 0);
    ASSERT_EQ(p->Entities().size(), 3u);
    EXPECT_NEAR(Segment(0)->Corner1().x, 100, 1e-4);
    EXPECT_NEAR(Segment(2)->Corner2().x, 250, 1e-4);
    p->UpdateObject(roadway, KX_DELETE, 1, 0);
    EXPECT_TRUE(p->Entities().empty());
}

TEST_F(ArcProfile, ExtentsOfAOnePointAFlatAndASunkenProfile) {
    Profile({{500, 20, 3}});
    EXPECT_TRUE(profile_->Entities().empty());
    EXPECT_EQ(min_.x, 0);
    EXPECT_EQ(min_.y, 0);
    EXPECT_EQ(max_.x, 640);
    EXPECT_EQ(max_.y, 480);

    const struct {
        float32 z1, z2;
        float32 minY, maxY;
    } cases[] = {
        {7, 7, 7, 17},         // level: 10 added above
        {-20, -30, -30, -20},  // below 0: the true extents, not up to 0
        {-5, -5, -5, 5},
    };
    for (const auto& c : cases) {
        FKXPoint min{0, 9e9f, 9e9f, 9e9f}, max{0, -9e9f, -9e9f, -9e9f};
        FPoint a, b;
        a.x_.SetValue(0);
        a.z_.SetValue(c.z1);
        b.x_.SetValue(80);
        b.z_.SetValue(c.z2);
        FPoint station;
        station.y_.SetValue(c.z1);
        ExtendExtentsByPoint({0, c.z1, 0}, min, max);
        FKXDataArcView::AdvanceStation(station, a, b);
        EXPECT_EQ(station.x_.Value(), 80);
        EXPECT_EQ(station.y_.Value(), c.z2);
        ExtendExtentsByPoint({station.x_.Value(), station.y_.Value(), 0}, min, max);
        FKXDataArcView::FixExtents(min, max);
        EXPECT_EQ(min.y, c.minY) << c.z1;
        EXPECT_EQ(max.y, c.maxY) << c.z1;
        EXPECT_EQ(max.x, 80);
    }
}

TEST_F(ArcProfile, SunkenProfileBuildsItsTrueExtents) {
    Profile({{0, 0, -40}, {30, 40, -25}});
    EXPECT_NEAR(min_.y, -40, 1e-4);
    EXPECT_NEAR(max_.y, -25, 1e-4);
    EXPECT_NEAR(max_.x, 50, 1e-4);
}

TEST_F(ArcProfile, PointsAndSegmentsUnderADeviceX) {
    Profile({{100, 50, 10}, {130, 90, 12}, {130, 90, 20}, {230, 90, 5}});
    FArcViewRoadwayScreenEntity* first = Segment(0);
    FArcViewRoadwayScreenEntity* vertical = Segment(1);
    // Device x = station: the first segment covers 100 (included) to 150 (excluded).
    const struct {
        int32 x;
        bool contains;
        int point;  // 0 none, 1 the first, 2 the second
    } cases[] = {{99, false, 1},  {100, true, 1},  {104, true, 1}, {105, true, 0},
                 {145, true, 0},  {146, true, 2},  {149, true, 2}, {150, false, 2},
                 {154, false, 2}, {155, false, 0}, {96, false, 1}, {95, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(first->ContainsScreenX(&view_, c.x, 0), c.contains) << c.x;
        const FPointOnDemand* p = first->PointAtScreenX(&view_, c.x, 0);
        const FPointOnDemand* want = c.point == 1   ? &first->FirstPointRef()
                                     : c.point == 2 ? &first->SecondPointRef()
                                                    : nullptr;
        EXPECT_EQ(p, want) << c.x;
    }
    // A vertical segment holds no x, and its first point wins over its second.
    EXPECT_FALSE(vertical->ContainsScreenX(&view_, 150, 0));
    EXPECT_EQ(vertical->PointAtScreenX(&view_, 151, 0), &vertical->FirstPointRef());
}

TEST_F(ArcProfile, PlanPositionOfAStation) {
    Profile({{100, 50, 10}, {130, 90, 12}, {130, 90, 20}, {230, 90, 5}});
    FPoint at;
    at.z_.SetValue(33);
    ASSERT_TRUE(Segment(0)->InterpolatePointAtX(&view_, 125, at));
    EXPECT_NEAR(at.x_.Value(), 115, 1e-4);
    EXPECT_NEAR(at.y_.Value(), 70, 1e-4);
    EXPECT_EQ(at.z_.Value(), 33);
    ASSERT_TRUE(Segment(2)->InterpolatePointAtX(&view_, 175, at));
    EXPECT_NEAR(at.x_.Value(), 155, 1e-4);
    EXPECT_NEAR(at.y_.Value(), 90, 1e-4);
    EXPECT_TRUE(boxes_->Boxes().empty());

    // Outside the half-open interval (the segment's end, a vertical segment): the box, and
    // the point keeps its position.
    for (const auto& [segment, station] : {std::pair{0, 150.0}, {0, 99.9}, {1, 150.0}}) {
        boxes_->Clear();
        FPoint untouched;
        untouched.x_.SetValue(-1);
        EXPECT_FALSE(Segment(segment)->InterpolatePointAtX(&view_, station, untouched));
        EXPECT_EQ(untouched.x_.Value(), -1);
        ASSERT_EQ(boxes_->Boxes().size(), 1u);
        EXPECT_EQ(boxes_->Boxes()[0].caption, "Arc View Error");
        EXPECT_EQ(boxes_->Boxes()[0].text,
                  "Error Interpolating Arc View Point from existing data.");
    }
}

// Without whole the test is "wholly outside": a segment reaching into the rectangle is not.
TEST_F(ArcProfile, RectangleTests) {
    Profile({{0, 0, 10}, {100, 0, 30}});
    FArcViewRoadwayScreenEntity* e = Segment(0);
    const struct {
        int32 x1, y1, x2, y2;
        bool inside, outside;
    } cases[] = {
        {-5, 0, 105, 40, true, false},  // both points
        {-5, 0, 50, 40, false, false},  // one point
        {20, 0, 80, 40, false, true},   // neither (the line crosses, its points lie out)
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e->IsInRectangle(&view_, c.x1, c.y1, c.x2, c.y2, 1), c.inside) << c.x2;
        EXPECT_EQ(e->IsOutsideRectangle(&view_, c.x1, c.y1, c.x2, c.y2), c.outside) << c.x2;
    }
    float32 x = 0, y = 0;
    e->GetLabelPosition(&view_, x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 20);
    EXPECT_NEAR(e->DistanceToPoint(&view_, 50, 20), 0, 1e-9);
    EXPECT_NEAR(e->DistanceToNearerCorner(&view_, 100, 26), 4, 1e-9);
}

}  // namespace
}  // namespace vek::test
