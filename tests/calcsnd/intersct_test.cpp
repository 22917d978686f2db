#include "calcsnd/intersct.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/listutil.h"
#include "geofixture.h"

namespace vek {
namespace {

constexpr double kPi = 3.14159265358979;
double Degrees(double d) { return d * kPi / 180; }

class IntersectsTest : public test::GeometryTest {
protected:
    // The receiver at the origin and a road segment along y = 100.
    void Layout(double x0, double x1, double y = 100) {
        receiver_ = Receiver("r", {0, 0});
        roadway_ = Roadway("road", {{x0, y}, {x1, y}}, 12, &roadPoints_);
        road_ = RoadSegment(roadway_);
    }
    void BuildFirstWedge(FSegment* segment = nullptr, FGroundZone* ground = nullptr) {
        legs_.Build(receiver_, segment ? segment : road_, ground, ground ? 1 : 0, nullptr, 0);
        ASSERT_EQ(legs_.GetStatus(), PtOK);
        packages_.Build(receiver_, segment ? segment : road_, &legs_);
    }
    FPoint ReceiverPoint() {
        FPoint p;
        EXPECT_EQ(CopyFirstPoint(receiver_, p), PtOK);
        return p;
    }
    // The road fractions of every ray, in order, and the angles of the pairs.
    void Walk(std::vector<float>& fractions, std::vector<float>& angles) {
        const FPoint at = ReceiverPoint();
        for (int16 st = packages_.GetStatus(); st == PtOK; st = packages_.Next()) {
            fractions.push_back(packages_.CurrentFraction());
            angles.push_back(packages_.SubtendedAngle(at));
            if (packages_.GetPackageIndex() == packages_.Packages().GetNum() - 1)
                fractions.push_back(packages_.NextFraction());
        }
    }

    FReceiver* receiver_ = nullptr;
    FRoadway* roadway_ = nullptr;
    std::vector<FRoadPoint*> roadPoints_;
    FSegment* road_ = nullptr;
    CalcLegs legs_{&db_, nullptr, &messages_};
    CalcIntersects packages_{&db_, &messages_};
};

// A wedge of 2 atan(5/100) = 5.72 degrees with nothing in view: its two rays,
// each crossing the road at 0 and reaching the receiver at 1.
TEST_F(IntersectsTest, EmptyWedgeHasTwoRays) {
    Layout(-5, 5);
    BuildFirstWedge();
    ASSERT_EQ(packages_.GetStatus(), PtOK);
    ASSERT_EQ(packages_.Packages().GetNum(), 2);
    for (FIntersectPackage* p : {packages_.GetCurrent(), packages_.GetNext()}) {
        const std::vector<Crossing> c = Crossings(p);
        ASSERT_EQ(c.size(), 2u);
        EXPECT_EQ(c[0].kind, kTypeRoadway);
        EXPECT_FLOAT_EQ(c[0].ray, 0);
        EXPECT_EQ(c[1].kind, kTypeReceiver);
        EXPECT_FLOAT_EQ(c[1].ray, 1);
        EXPECT_NEAR(p->rayLength_, std::sqrt(25.0 + 10000.0), 1e-4);
        EXPECT_EQ(p->GetReflector(), nullptr);
    }
    int16 failure = -1;
    EXPECT_FLOAT_EQ(packages_.CurrentFraction(&failure), 0);
    EXPECT_EQ(failure, PtOK);
    EXPECT_FLOAT_EQ(packages_.NextFraction(), 1);
    EXPECT_NEAR(packages_.SubtendedAngle(ReceiverPoint()), 2 * std::atan(0.05), 1e-6);
    EXPECT_EQ(packages_.Next(), kEndOfSet);
    EXPECT_EQ(packages_.GetPackageIndex(), 1);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// The engine walks a ray through its view: the road crossing's segment is the
// ray's source segment itself, and the walk ends with the end of the set.
TEST_F(IntersectsTest, PackageIsTheEnginesLeg) {
    Layout(-5, 5);
    BuildFirstWedge();
    HPackageView* leg = packages_.GetCurrent();
    EXPECT_FLOAT_EQ(leg->GetLegLength(), packages_.GetCurrent()->rayLength_);
    EXPECT_EQ(leg->GetReflectingSegment(), nullptr);
    int count = 0;
    HIntersectView* x = nullptr;
    int16 st = leg->GetFirstIntersection(x);
    for (; st == PtOK; st = leg->GetNextIntersection(x)) {
        if (count == 0) {
            EXPECT_EQ(x->GetCrossedSegment(), leg->GetSourceSegment());
            EXPECT_FLOAT_EQ(x->GetLegFraction(), 0);
        }
        x->SetTopHeight(7);
        EXPECT_FLOAT_EQ(x->GetTopHeight(), 7);
        leg->ReleaseIntersection(x);
        ++count;
    }
    EXPECT_EQ(st, kEndOfSet);
    EXPECT_EQ(count, 2);
}

// A receiver inside a ground zone: the ray continued beyond the receiver
// leaves the square at y = -20, at ray fraction 1.2 and x = 1 on its bottom
// edge from (-20, -20) to (20, -20): 21/40 along it. Behind the road the ray
// stays outside the zone. On the way in, the ray crosses the edges of a tree
// zone at y = 30 (0.7) and of the ground zone at y = 20 (0.8), like any
// obstacle in view.
TEST_F(IntersectsTest, ZoneExitBehindTheReceiver) {
    Layout(-5, 5);
    FGroundZone* zone = GroundZone("g", {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
    FTreeZone* around = TreeZone("t", {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}});
    FTreeZone* away = TreeZone("far", {{200, 200}, {230, 200}, {230, 230}});
    BuildFirstWedge(nullptr, zone);
    const std::vector<Crossing> c = Crossings(packages_.GetCurrent());
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(Kinds(packages_.GetCurrent()),
              (std::vector<int16>{kTypeRoadway, kTypeTreeZone, kTypeGroundZone, kTypeReceiver,
                                  kTypeGroundZone}));
    EXPECT_NEAR(c[1].ray, 0.7, 1e-6);
    EXPECT_NEAR(c[2].ray, 0.8, 1e-6);
    EXPECT_NEAR(c[4].ray, 1.2, 1e-6);
    EXPECT_NEAR(c[4].along, 0.525, 1e-6);
    EXPECT_EQ(packages_.GetCurrent()->GetGroundZone(), zone);
    EXPECT_EQ(packages_.GetCurrent()->IsReceiverInside(zone), 1);
    EXPECT_EQ(packages_.GetCurrent()->IsReceiverInside(around), 1);
    EXPECT_EQ(packages_.GetCurrent()->IsReceiverInside(away), 0);
}

// The barrier along y = 50 crosses both rays of the 2 atan(8/100) = 9.15
// degree wedge halfway: at x = -4 (0.4 along it) and x = 4 (0.6). The receiver
// lies right of it (side 1). Perturbable, it is marked 0x04 and counted.
TEST_F(IntersectsTest, BarrierCrossingTheRays) {
    Layout(-8, 8);
    SteppedBarrier("b", {{-20, 50}, {20, 50}}, 10, 1, 2, 2);
    BuildFirstWedge();
    ASSERT_EQ(packages_.Packages().GetNum(), 2);
    const std::vector<Crossing> c = Crossings(packages_.GetCurrent());
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].kind, kTypeBarrier);
    EXPECT_NEAR(c[1].ray, 0.5, 1e-6);
    EXPECT_NEAR(c[1].along, 0.4, 1e-6);
    EXPECT_EQ(c[1].flags, kIntersectSideRight);
    EXPECT_NEAR(Crossings(packages_.GetNext())[1].along, 0.6, 1e-6);

    EXPECT_EQ(packages_.MarkBarrierIntersections(), PtOK);
    EXPECT_EQ(packages_.GetPerturbableCount(), 1);
    EXPECT_EQ(Crossings(packages_.GetCurrent())[1].flags,
              kIntersectSideRight | kIntersectPerturbable);
    // Only the current package is marked.
    EXPECT_EQ(Crossings(packages_.GetNext())[1].flags, kIntersectSideRight);
}

TEST_F(IntersectsTest, BarrierThatCannotBePerturbed) {
    const struct {
        double increment;
        int16 down, up;
        int16 flag;
    } cases[] = {
        {1, 2, 2, kIntersectPerturbable},
        {0, 2, 2, kIntersectNotPerturbable},
        {1, 0, 0, kIntersectNotPerturbable},
        {1, 0, 1, kIntersectPerturbable},
    };
    for (const auto& k : cases) {
        Fresh();
        Layout(-8, 8);
        SteppedBarrier("b", {{-20, 50}, {20, 50}}, 10, k.increment, k.down, k.up);
        BuildFirstWedge();
        packages_.MarkBarrierIntersections();
        EXPECT_EQ(Crossings(packages_.GetCurrent())[1].flags & 0x07, k.flag)
            << k.increment << " " << k.down << " " << k.up;
    }
}

// 25 degrees seen from the receiver: the boundary rays and sub-rays 10 and 20
// degrees on from the first. The road's half-width is 100 tan 12.5 deg; the
// sub-rays meet it 100 tan 2.5 deg left and 100 tan 7.5 deg right of x = 0.
TEST_F(IntersectsTest, TwentyFiveDegreeWedgeHasFourRays) {
    const double half = 100 * std::tan(Degrees(12.5));
    Layout(-half, half);
    BuildFirstWedge();
    ASSERT_EQ(packages_.Packages().GetNum(), 4);
    std::vector<float> fractions, angles;
    Walk(fractions, angles);
    const double t1 = (half - 100 * std::tan(Degrees(2.5))) / (2 * half);
    const double t2 = (half + 100 * std::tan(Degrees(7.5))) / (2 * half);
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_FLOAT_EQ(fractions[0], 0);
    EXPECT_NEAR(fractions[1], t1, 1e-5);
    EXPECT_NEAR(fractions[2], t2, 1e-5);
    EXPECT_FLOAT_EQ(fractions[3], 1);
    ASSERT_EQ(angles.size(), 3u);  // three pairs
    EXPECT_NEAR(angles[0], Degrees(10), 1e-5);
    EXPECT_NEAR(angles[1], Degrees(10), 1e-5);
    EXPECT_NEAR(angles[2], Degrees(5), 1e-5);
}

// A wedge narrower than the subdivision angle is not subdivided; the boundary
// of 10 degrees itself is not more than it.
TEST_F(IntersectsTest, SubdivisionAngle) {
    const FPoint at = [] {
        FPoint p;
        test::Place(p, 0, 0);
        return p;
    }();
    Layout(-100 * std::tan(Degrees(4.99)), 100 * std::tan(Degrees(4.99)));
    EXPECT_FALSE(packages_.NeedsSubdivision(at, *road_, 0, 1));
    Fresh();
    Layout(-100 * std::tan(Degrees(5.01)), 100 * std::tan(Degrees(5.01)));
    EXPECT_TRUE(packages_.NeedsSubdivision(at, *road_, 0, 1));
}

// Standing on the road's line, the receiver sees the segment at 180 degrees,
// but there is no side to turn to: two rays only.
TEST_F(IntersectsTest, ReceiverOnTheRoadLineGetsNoSubRays) {
    Layout(-100, 100, 0);
    BuildFirstWedge();
    EXPECT_EQ(packages_.Packages().GetNum(), 2);
    EXPECT_NEAR(packages_.SubtendedAngle(ReceiverPoint()), 3.1415927, 1e-6);
}

// The road from x = -104 to -96 along y = 100, mirrored in the barrier along
// y = 150, has its image along y = 200; the image receiver is (0, 300). The
// ray from (-104, 200) to the receiver meets the reflector a quarter of the way.
// A building row at y = 125 right of the road is crossed on the way up to the
// reflector (at 1/8 of the mirrored ray from (-104, 100) to (0, 300)); a
// terrain line at y = 50 on the way down to the receiver (at 3/4).
TEST_F(IntersectsTest, ReflectedRayOrder) {
    Layout(-104, -96);
    std::vector<FBarrierPoint*> reflector;
    FBarrier* barrier =
        SteppedBarrier("reflector", {{-300, 150}, {100, 150}}, 10, 0, 0, 0, &reflector);
    FSegment* image =
        ImageSegment(Image(barrier, roadway_, {{-104, 200}, {-96, 200}}, reflector, roadPoints_));
    Building("row", {{-95, 125}, {-80, 125}});
    Terrain("t", {{-40, 50}, {-10, 50}});
    BuildFirstWedge(image);
    ASSERT_EQ(packages_.GetStatus(), PtOK);
    ASSERT_EQ(packages_.Packages().GetNum(), 2);
    for (FIntersectPackage* p : {packages_.GetCurrent(), packages_.GetNext()}) {
        EXPECT_EQ(Kinds(p), (std::vector<int16>{kTypeImageRoadway, kTypeBuilding, kTypeBarrier,
                                                kTypeElevationLine, kTypeReceiver}));
        ASSERT_NE(p->GetReflector(), nullptr);
        EXPECT_TRUE(SameObject(p->GetReflector(), legs_.GetReflector()));
        EXPECT_TRUE(SameObject(p->roadSegment_, image));
    }
    const std::vector<Crossing> c = Crossings(packages_.GetCurrent());
    const float rays[] = {0, 0.125f, 0.25f, 0.75f, 1};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c[i].ray, rays[i], 1e-5) << i;
    // The length of the whole path, from the road point to the image receiver.
    EXPECT_NEAR(packages_.GetCurrent()->rayLength_, std::hypot(104.0, 200.0), 1e-3);
    EXPECT_FLOAT_EQ(packages_.CurrentFraction(), 0);
    EXPECT_FLOAT_EQ(packages_.NextFraction(), 1);
    // The reflector crossing is the engine's reflecting segment.
    HIntersectView* x = nullptr;
    HPackageView* leg = packages_.GetCurrent();
    ASSERT_EQ(leg->GetFirstIntersection(x), PtOK);
    for (int i = 0; i < 2; ++i) {
        leg->ReleaseIntersection(x);
        ASSERT_EQ(leg->GetNextIntersection(x), PtOK);
    }
    EXPECT_EQ(x->GetCrossedSegment(), leg->GetReflectingSegment());
    leg->ReleaseIntersection(x);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// The road from x = -600 to -200 along y = 100 and a reflector along y = 300:
// the image along y = 500 subtends atan(600/500) - atan(200/500) = 28.4
// degrees, so two sub-rays. Mirrored rays run from the road to the image
// receiver (0, 600). A building row along y = 200 is crossed on the way up to
// the reflector (1/5 of every mirrored ray) and again on the way down (3/5 of
// the ray to the receiver); a terrain line along y = 50 on the way down (9/10).
// Every ray, the sub-rays too, lists them in that order around the reflector
// (2/5).
TEST_F(IntersectsTest, ReflectedSubRaysKeepTheOrder) {
    Layout(-600, -200);
    std::vector<FBarrierPoint*> reflector;
    FBarrier* barrier =
        SteppedBarrier("reflector", {{-1000, 300}, {200, 300}}, 10, 0, 0, 0, &reflector);
    FSegment* image =
        ImageSegment(Image(barrier, roadway_, {{-600, 500}, {-200, 500}}, reflector, roadPoints_));
    Building("row", {{-1000, 200}, {0, 200}});
    Terrain("t", {{-200, 50}, {0, 50}});
    BuildFirstWedge(image);
    ASSERT_EQ(packages_.GetStatus(), PtOK);
    ASSERT_EQ(packages_.Packages().GetNum(), 4);
    const float rays[] = {0, 0.2f, 0.4f, 0.6f, 0.9f, 1};
    for (long i = 0; i < 4; ++i) {
        FIntersectPackage* p = nullptr;
        ASSERT_EQ(packages_.Packages().Get(p, i, PtSTART), PtOK);
        PtHolder<FIntersectPackage> hold(p);
        EXPECT_EQ(Kinds(p), (std::vector<int16>{kTypeImageRoadway, kTypeBuilding, kTypeBarrier,
                                                kTypeBuilding, kTypeElevationLine, kTypeReceiver}))
            << i;
        const std::vector<Crossing> c = Crossings(p);
        for (std::size_t k = 0; k < c.size() && k < 6; ++k)
            EXPECT_NEAR(c[k].ray, rays[k], 1e-5) << i << " " << k;
    }
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Crossings of one barrier segment made by hand: the side bits are always
// set, so the repeat is known by its own bit. A direct ray crossing a segment
// twice has the first crossing perturbable, the second marked as its repeat.
class MarkingTest : public IntersectsTest {
protected:
    void SetUp() override {
        IntersectsTest::SetUp();
        Layout(-8, 8);
        std::vector<FBarrierPoint*> points;
        FBarrier* barrier = SteppedBarrier("b", {{-20, 50}, {20, 50}}, 10, 1, 2, 2, &points);
        barrierSegment_ = Stored(new FSegment(barrier, points[0], points[1]));
        auto* a = Stored(new FPoint);
        auto* b = Stored(new FPoint);
        test::Place(*b, 0, 100);
        ray_ = Stored(new FSegment(a, b));
    }
    // One package with n crossings of the barrier segment, made current.
    void Package(int n, FSegment* reflector) {
        auto* package = new FIntersectPackage;
        package->SetReflector(reflector);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(AddIntersect(&db_, &package->intersects, barrierSegment_, 0.2f * (i + 1),
                                   0.5f, ray_),
                      PtOK);
        ASSERT_EQ(AddToRunList(&db_, &packages_.Packages(), package), PtOK);
        package->Release();
        packages_.First();
        ASSERT_NE(packages_.GetCurrent(), nullptr);
    }
    std::vector<int16> Flags() {
        std::vector<int16> out;
        for (const Crossing& c : Crossings(packages_.GetCurrent())) out.push_back(c.flags & 0x07);
        return out;
    }

    FSegment* barrierSegment_ = nullptr;
    FSegment* ray_ = nullptr;
};

TEST_F(MarkingTest, DirectRayCrossingASegmentTwice) {
    Package(2, nullptr);
    EXPECT_EQ(packages_.MarkBarrierIntersections(), PtOK);
    EXPECT_EQ(Flags(), (std::vector<int16>{kIntersectPerturbable, kIntersectRepeat}));
    EXPECT_EQ(packages_.GetPerturbableCount(), 1);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Calc break");
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("Barrier seg intersected more than once", 0), 0u);
}

// A reflected ray may cross a segment on each side of the reflector.
TEST_F(MarkingTest, ReflectedRayMayCrossTwice) {
    Package(2, ray_);
    packages_.MarkBarrierIntersections();
    EXPECT_EQ(Flags(), (std::vector<int16>{kIntersectPerturbable, kIntersectRepeat}));
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(MarkingTest, ReflectedRayCrossingThreeTimes) {
    Package(3, ray_);
    packages_.MarkBarrierIntersections();
    EXPECT_EQ(Flags(),
              (std::vector<int16>{kIntersectPerturbable, kIntersectRepeat, kIntersectRepeat}));
    EXPECT_EQ(packages_.GetPerturbableCount(), 1);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0].rfind("Barrier seg intersected more than twice", 0), 0u);
}

// Cancel in the break stops the marking with a status the driver sees.
TEST_F(MarkingTest, CancelledBreakStopsMarking) {
    Package(2, nullptr);
    boxes_->QueueAnswer(IDCANCEL);
    EXPECT_EQ(packages_.MarkBarrierIntersections(), kCalcBreakStatus);
    EXPECT_TRUE(packages_.Failed());
}

// A crossing that cannot be loaded: the fractions and the angle say so in the
// database box and the status, never by handing the status out as a value.
TEST_F(IntersectsTest, DatabaseFailureIsNotAFraction) {
    Layout(-5, 5);
    BuildFirstWedge();
    FIntersect* x = nullptr;
    ASSERT_EQ(packages_.GetCurrent()->intersects.Get(x, 0, PtSTART), PtOK);
    ASSERT_EQ(x->Delete(), PtOK);
    x->Release();
    int16 failure = PtOK;
    EXPECT_FLOAT_EQ(packages_.CurrentFraction(&failure), 0);
    EXPECT_NE(failure, PtOK);
    EXPECT_TRUE(packages_.Failed());
    EXPECT_FLOAT_EQ(packages_.SubtendedAngle(ReceiverPoint(), &failure), 0);
    EXPECT_NE(failure, PtOK);
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "DB Error");
    // The pair walk is over.
    EXPECT_NE(packages_.Next(), PtOK);
}

// A build that failed is not walked, even when asked for its first pair.
TEST_F(IntersectsTest, FailedBuildIsNotWalked) {
    Layout(-5, 5);
    BuildFirstWedge();
    auto* lost = Stored(new FReceiver);
    packages_.Build(lost, road_, &legs_);
    EXPECT_TRUE(packages_.Failed());
    EXPECT_NE(packages_.First(), PtOK);
    EXPECT_EQ(packages_.GetCurrent(), nullptr);
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
    packages_.Build(receiver_, road_, &legs_);
    EXPECT_EQ(packages_.GetStatus(), PtOK);
}

}  // namespace
}  // namespace vek
