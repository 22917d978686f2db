#include "calcsnd/interfac.h"

#include <gtest/gtest.h>

#include <sstream>

#include "calcsnd/listutil.h"
#include "geofixture.h"
#include "nobject/prefer.h"

namespace vek {
namespace {

class InterfaceTest : public test::GeometryTest {
protected:
    // A barrier segment of its own, with a perturbable first point.
    FSegment* BarrierSegment(double x) {
        std::vector<FBarrierPoint*> points;
        FBarrier* b = SteppedBarrier("b", {{x, 50}, {x + 10, 50}}, 10, 1, 1, 1, &points);
        return Stored(new FSegment(b, points[0], points[1]));
    }
    FSegment* BuildingSegment() {
        FBuilding* row = Building("row", {{0, 60}, {10, 60}});
        FNamedPoint* a = nullptr;
        FNamedPoint* b = nullptr;
        EXPECT_EQ(row->points_.Get(a, 0, PtSTART), PtOK);
        EXPECT_EQ(row->points_.Get(b, 1, PtSTART), PtOK);
        auto* s = Stored(new FSegment(row, a, b));
        a->Release();
        b->Release();
        return s;
    }
    struct Cross {
        FSegment* segment;
        float ground, top;
        int16 flags;
    };
    // A stored package with the crossings in order, held by the test.
    FIntersectPackage* Package(const std::vector<Cross>& crossings) {
        auto* package = new FIntersectPackage;
        float f = 0.1f;
        for (const Cross& c : crossings) {
            auto* x = new FIntersect(c.segment, f += 0.1f, 0.5f);
            x->groundElevation_ = c.ground;
            x->topHeight_ = c.top;
            x->flags_ = c.flags;
            EXPECT_EQ(AddToRunList(&db_, &package->intersects, x), PtOK);
            x->Release();
        }
        return Stored(package);
    }
    static void Fill(ZORAttenuationMatrix m, float value) {
        for (int h = 0; h < kSourceHeights; ++h)
            for (int b = 0; b < kNumBands; ++b) m[h][b] = value;
    }
    static bool AllCells(const ZORAttenuationMatrix m, float value) {
        for (int h = 0; h < kSourceHeights; ++h)
            for (int b = 0; b < kNumBands; ++b)
                if (m[h][b] != value) return false;
        return true;
    }
};

// The substitute's fraction: 1 - (top - ground) / 20 for the right ray's first
// barrier, 1 without one; other obstacles and the left ray do not count.
TEST_F(InterfaceTest, DummyFraction) {
    FSegment* wall = BarrierSegment(0);
    FSegment* other = BarrierSegment(20);
    FSegment* row = BuildingSegment();
    const struct {
        std::vector<Cross> right;
        float fraction;
    } cases[] = {
        {{}, 1.0f},
        {{{row, 0, 30, 0}}, 1.0f},
        {{{wall, 2, 12, 0}}, 0.5f},
        {{{row, 0, 30, 0}, {wall, 0, 5, 0}, {other, 0, 10, 0}}, 0.75f},
    };
    FIntersectPackage* left = Package({{wall, 0, 20, 0}});
    for (const auto& c : cases) {
        ZORAcousticTriangle triangle(nullptr, nullptr, 1);
        ASSERT_TRUE(triangle.IsDummy());
        triangle.UseLegs(Package(c.right), left, 0.1f);
        ZORAttenuationMatrix m;
        Fill(m, -1);
        EXPECT_EQ(triangle.CalcAttenuations(m), 0);
        EXPECT_TRUE(AllCells(m, c.fraction)) << c.fraction << " got " << m[1][13];
        EXPECT_EQ(triangle.CheckStatus(), 0);
    }
}

TEST_F(InterfaceTest, DummyTrace) {
    std::ostringstream trace;
    {
        ZORAcousticTriangle triangle(nullptr, &trace, 1);
        FIntersectPackage* right = Package({{BarrierSegment(0), 0, 10, kIntersectPerturbable}});
        triangle.UseLegs(right, right);
        ZORAttenuationMatrix m;
        triangle.CalcAttenuations(m);
        triangle.SelectPerturbableBarriers();
        triangle.SetSelectedPerturbableBarriers();
        triangle.SetAllPerturbableBarriers();
        triangle.CheckStatus();
    }
    EXPECT_EQ(trace.str(),
              "ZORAcousticTriangle constructed\n"
              "UseLegs()\n"
              "CalcAttenuations()\n"
              " - height = 10  fraction-> 0.5\n"
              "SelectPerturbableBarriers()\n"
              "SetSelectedPerturbableBarriers()\n"
              "SetAllPerturbableBarriers()\n");
}

// The first two perturbable barrier crossings of the right ray, in list order,
// then null; crossings not flagged 0x04 are not candidates.
TEST_F(InterfaceTest, DummySelectsTheFirstTwo) {
    FSegment* a = BarrierSegment(0);
    FSegment* b = BarrierSegment(20);
    FSegment* c = BarrierSegment(40);
    FSegment* d = BarrierSegment(60);
    ZORAcousticTriangle triangle(nullptr, nullptr, 1);
    triangle.UseLegs(Package({{d, 0, 10, kIntersectNotPerturbable},
                              {a, 0, 10, kIntersectPerturbable},
                              {b, 0, 10, kIntersectPerturbable | kIntersectSideRight},
                              {c, 0, 10, kIntersectPerturbable}}),
                     nullptr);
    FPoint* const* selected = triangle.SelectPerturbableBarriers();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected[0], a->GetStart());
    EXPECT_EQ(selected[1], b->GetStart());
    EXPECT_EQ(selected[2], nullptr);
    // Asked again, the same two (held once each).
    selected = triangle.SelectPerturbableBarriers();
    EXPECT_EQ(selected[1], b->GetStart());
}

// The right ray's first perturbable barrier is taken away unless selected.
TEST_F(InterfaceTest, DummySetSelected) {
    FSegment* a = BarrierSegment(0);
    FSegment* b = BarrierSegment(20);
    ZORAcousticTriangle triangle(nullptr, nullptr, 1);
    FIntersectPackage* first = Package({{a, 1, 11, kIntersectPerturbable}});
    triangle.UseLegs(first, nullptr);
    triangle.SelectPerturbableBarriers();  // selects a
    EXPECT_EQ(triangle.SetSelectedPerturbableBarriers(), 0);
    EXPECT_EQ(Crossings(first)[0].kind, kTypeBarrier);
    FIntersect* x = nullptr;
    ASSERT_EQ(first->intersects.Get(x, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(x->topHeight_, 11);
    x->Release();

    FIntersectPackage* second =
        Package({{b, 2, 12, kIntersectPerturbable}, {a, 3, 13, kIntersectPerturbable}});
    triangle.UseLegs(second, nullptr);  // a is still the selected one
    triangle.SetSelectedPerturbableBarriers();
    ASSERT_EQ(second->intersects.Get(x, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(x->topHeight_, 2);  // b taken away
    x->Release();
    ASSERT_EQ(second->intersects.Get(x, 1, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(x->topHeight_, 13);  // the walk stopped at the first
    x->Release();
}

// With the flag 0 the engine stands behind the interface: its own trace, none
// of the substitute's. Over a wedge with nothing in view, on flat ground, the
// engine answers a usable pair.
TEST_F(InterfaceTest, EngineBehindTheInterface) {
    auto* preferences = Stored(new FPreferences);
    std::ostringstream trace;
    ZORAcousticTriangle triangle(preferences, &trace, 0);
    ASSERT_TRUE(triangle.IsReady());
    EXPECT_FALSE(triangle.IsDummy());
    EXPECT_EQ(trace.str().find("ZORAcousticTriangle constructed"), std::string::npos);
    EXPECT_NE(trace.str().find("HVEKAcousticTriangle constructed"), std::string::npos);

    FReceiver* receiver = Receiver("r", {0, 0});
    FSegment* road = [&] {
        std::vector<FRoadPoint*> points;
        FRoadway* roadway = Roadway("road", {{-5, 100}, {5, 100}}, 12, &points);
        return Stored(new FSegment(roadway, points[0], points[1]));
    }();
    CalcLegs legs(&db_, nullptr, &messages_);
    legs.Build(receiver, road, nullptr, 0, nullptr, 0);
    CalcIntersects packages(&db_, &messages_);
    packages.Build(receiver, road, &legs);
    ASSERT_EQ(packages.GetStatus(), PtOK);
    // The heights the driver fills in: flat ground, the receiver 5 ft up.
    for (FIntersectPackage* p : {packages.GetCurrent(), packages.GetNext()}) {
        FIntersect* x = nullptr;
        for (long i = 0; p->intersects.Get(x, i, PtSTART) == PtOK; ++i) {
            x->topHeight_ = x->GetSegment()->GetOwnerType() == kTypeReceiver ? 5.0f : 0.0f;
            x->Release();
        }
    }
    triangle.UseLegs(packages.GetCurrent(), packages.GetNext(), 0.1f);
    EXPECT_EQ(triangle.CheckStatus(), 0);
    ZORAttenuationMatrix m;
    Fill(m, -1);
    EXPECT_EQ(triangle.CalcAttenuations(m), 0);
    EXPECT_GT(m[0][13], 0);
    EXPECT_EQ(triangle.SelectPerturbableBarriers()[0], nullptr);  // no barrier in view
}

// An interface that could not be made does nothing; the calculation is told
// so in a box instead of running on with an unchanged matrix.
TEST_F(InterfaceTest, EmptyInterface) {
    ZORAcousticTriangle triangle(nullptr, nullptr, 0);
    EXPECT_FALSE(triangle.IsReady());
    triangle.UseLegs(nullptr, nullptr);
    ZORAttenuationMatrix m;
    Fill(m, 3);
    EXPECT_EQ(triangle.CalcAttenuations(m), 0);
    EXPECT_TRUE(AllCells(m, 3));
    EXPECT_EQ(triangle.SelectPerturbableBarriers(), nullptr);
    EXPECT_EQ(triangle.SetSelectedPerturbableBarriers(), 0);
    EXPECT_EQ(triangle.CheckStatus(), 0);

    EXPECT_EQ(CreateAcousticTriangle(nullptr, nullptr, nullptr, 0), nullptr);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Calc break");
    EXPECT_NE(CreateAcousticTriangle(nullptr, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(boxes_->Boxes().size(), 1u);
}

TEST(EngineVersion, IsTwoPointThree) { EXPECT_STREQ(GetAcousticsEngineVersion(), "2.3"); }

}  // namespace
}  // namespace vek
