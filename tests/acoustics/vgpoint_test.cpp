#include "acoustics/vgpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "fakeleg.h"

namespace vek {
namespace {

using testing::FakeIntersect;
using testing::Feet;
using testing::kHalfPi;

HVGGroundPoint Ground(float32 x, float32 y, float32 cgs = 300, int16 ignore = kIgnoreMay) {
    return HVGGroundPoint(HPoint(x, y), cgs, ignore, 0, 0);
}

std::unique_ptr<HVGBarrierPoint> Wall(float32 x, float32 y, float32 top, int16 sequence,
                                      float32 increment = 0, HIntersectView* record = nullptr) {
    return std::make_unique<HVGBarrierPoint>(Ground(x, y, 300, kIgnoreKeep), HPoint(x, top),
                                             top - y, increment, 2, 1, HBarrierSurfaceImpedance(0),
                                             HBarrierSurfaceImpedance(0.5f), record, sequence);
}

// Walls of different barriers at different places used to be ordered by their
// sequence numbers alone, which is no ordering at all: a wall further along
// the leg could sort before a nearer one. The sequence only separates walls
// that share a position.
TEST(VGPointOrder, IsAStrictWeakOrdering) {
    const auto near = Wall(10, 0, 3, /*sequence*/ 7);
    const auto far = Wall(20, 0, 3, /*sequence*/ 2);
    EXPECT_TRUE(GroundPointLess(*near, *far));
    EXPECT_FALSE(GroundPointLess(*far, *near));

    const auto first = Wall(10, 0, 3, 1);
    EXPECT_TRUE(GroundPointLess(*first, *near));  // same place: by sequence
    EXPECT_FALSE(GroundPointEqual(*first, *near));
    EXPECT_TRUE(GroundPointEqual(*near, *Wall(10, 0, 5, 7)));  // the top does not count

    // One place, different kinds: by kind (ground 1 before source 3 before wall 4).
    const HVGGroundPoint ground = Ground(10, 0);
    const HVGSourcePoint source(HPoint(10, 0));
    EXPECT_TRUE(GroundPointLess(ground, source));
    EXPECT_TRUE(GroundPointLess(source, *first));
    EXPECT_FALSE(GroundPointEqual(ground, source));

    // Sorting a shuffled mix answers a sequence ordered by position first.
    std::vector<std::unique_ptr<HVGGroundPoint>> points;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0)
            points.push_back(Wall(static_cast<float32>(i % 7), 0, 2, static_cast<int16>(40 - i)));
        else
            points.push_back(std::make_unique<HVGGroundPoint>(
                HPoint(static_cast<float32>(i % 5), static_cast<float32>(i % 2)), 300.0f, 2, 0, 0));
    }
    std::vector<const HVGGroundPoint*> order;
    for (const auto& p : points) order.push_back(p.get());
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    auto less = [](const HVGGroundPoint* a, const HVGGroundPoint* b) {
        return GroundPointLess(*a, *b);
    };
    std::sort(order.begin(), order.end(), less);
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_FALSE(less(order[i], order[i - 1])) << i;
        EXPECT_LE(order[i - 1]->Position(), order[i]->Position()) << i;
    }
}

TEST(VGPoint, IgnoreStateFollowsKindRoadAndTopMarks) {
    HVGGroundPoint plain = Ground(0, 0, 300, kIgnoreKeep);
    plain.SetIgnoreState(kIgnoreUndecided);
    EXPECT_EQ(plain.GetIgnoreState(), kIgnoreMay);  // plain ground decides for 2

    HVGGroundPoint edge(HPoint(0, 0), 300, kIgnoreKeep, 0, 1);
    edge.SetIgnoreState(kIgnoreUndecided);
    EXPECT_EQ(edge.GetIgnoreState(), kIgnoreKeep);  // pavement edges stay undecided: unchanged

    HVGGroundPoint marked = Ground(0, 0);
    marked.SetTopIsNHPP(1);
    EXPECT_EQ(marked.GetIgnoreState(), kIgnoreKeep);
    marked.SetTopIsHPP(0);  // looks at the HPP mark alone
    EXPECT_EQ(marked.GetIgnoreState(), kIgnoreMay);
    marked.SetTopIsNHPP(0);
    marked.SetTopIsHPP(1);
    EXPECT_EQ(marked.GetIgnoreState(), kIgnoreKeep);

    // Every other kind keeps its place whatever is stored.
    HVGReceiverPoint receiver(Ground(5, 0, 300, kIgnoreMay), HPoint(5, 1.5f));
    EXPECT_EQ(receiver.GetIgnoreState(), kIgnoreKeep);
    receiver.SetIgnoreState(kIgnoreMay);
    EXPECT_EQ(receiver.GetIgnoreState(), kIgnoreKeep);
}

TEST(VGPoint, FlowResistivityIsCgsAndKeepsItsNominalValue) {
    HVGGroundPoint p = Ground(0, 0, 300);
    EXPECT_FLOAT_EQ(p.GetFlowResistivity(), 300);
    EXPECT_FLOAT_EQ(p.GetImpedance().GetFlowResistivity(), 300000);  // mks
    p.SetFlowResistivity(20000);
    EXPECT_FLOAT_EQ(p.GetFlowResistivity(), 20000);
    EXPECT_FLOAT_EQ(p.GetImpedance().GetNominalFlowResistivity(), 300000);
    p.RestoreNominalFlowResistivity();
    EXPECT_FLOAT_EQ(p.GetFlowResistivity(), 300);

    // No resistivity at all reads as 1 cgs rayl.
    EXPECT_FLOAT_EQ(Ground(0, 0, 0).GetFlowResistivity(), 1.0f);

    // A copy carries the nominal value along, not the effective one as nominal.
    p.SetFlowResistivity(40);
    const HVGGroundPoint copy(p, 0);
    EXPECT_FLOAT_EQ(copy.GetFlowResistivity(), 40);
    EXPECT_FLOAT_EQ(copy.GetImpedance().GetNominalFlowResistivity(), 300000);
}

TEST(VGPoint, AcousticPointsBySubSourceAndKind) {
    const HVGSourcePoint source(Ground(3, 1), HPoint(3, 1.1f), HPoint(3, 2.525f), HPoint(3, 4.66f),
                                1);
    EXPECT_EQ(source.GetAcousticPoint(kTireSource), HPoint(3, 1.1f));
    EXPECT_EQ(source.GetAcousticPoint(kEngineSource), HPoint(3, 2.525f));
    EXPECT_EQ(source.GetAcousticPoint(kStackSource), HPoint(3, 4.66f));
    EXPECT_EQ(source.GetAcousticPoint(7), HPoint(3, 1.1f));
    EXPECT_EQ(source.GetRoadPart(), 1);

    const HVGBuildingPoint row(Ground(8, 0), HPoint(8, 6), 0.8f);
    EXPECT_EQ(row.GetAcousticPoint(kBuildingTop), HPoint(8, 6));
    for (int16 which : {-1, 0, 1, 2}) EXPECT_EQ(row.GetAcousticPoint(which), HPoint(8, 0));

    EXPECT_EQ(Wall(4, 1, 5, 1)->GetAcousticPoint(kTireSource), HPoint(4, 5));
    EXPECT_EQ(HVGReceiverPoint(HPoint(9, 2)).GetAcousticPoint(0), HPoint());
}

TEST(VGPoint, OnlyPerturbableBarriersMoveTheirTops) {
    auto fixed = Wall(4, 1, 5, 1, /*increment*/ 0);
    EXPECT_EQ(fixed->IsPerturbable(), 0);
    EXPECT_EQ(fixed->SetTopHeight(9), 0);
    EXPECT_EQ(fixed->SetTopPoint(HPoint(4, 9)), 0);
    EXPECT_EQ(fixed->GetTopPoint(), HPoint(4, 5));

    // The record's top height is feet: 20 ft is 6.1 m.
    testing::FakeIntersect record;
    record.top = 20;
    auto moving = Wall(4, 1, 5, 1, /*increment*/ 0.305f, &record);
    EXPECT_EQ(moving->IsPerturbable(), 1);
    EXPECT_EQ(moving->SetTopHeight(7), 1);
    EXPECT_EQ(moving->GetTopPoint(), HPoint(4, 7));
    EXPECT_EQ(moving->ResetTopHeight(), 1);
    EXPECT_FLOAT_EQ(moving->GetTopPoint().Y(), 6.1f);
    EXPECT_FLOAT_EQ(moving->GetTopPoint().X(), 4);

    HVGGroundPoint ground = Ground(0, 0);
    EXPECT_EQ(ground.SetTopHeight(3), 0);
    EXPECT_EQ(ground.ResetTopHeight(), 0);
}

struct BermCase {
    float32 angle;  // radians
    float32 rise, run;
    HPoint foot, corner, corner2, foot2;
};

// A berm on ground at (50, 0) with its top at 3 m and a top 4 m wide:
// half = 2 / c and each side reaches (3 / rise) run / c further, c being
// |sin| of the crossing angle but at least 0.2.
TEST(VGBermPoint, CrossSectionAlongThePath) {
    const BermCase cases[] = {
        // square crossing, 1:2 slopes: sides 6 m wide
        {kHalfPi, 1, 2, HPoint(42, 0), HPoint(48, 3), HPoint(52, 3), HPoint(58, 0)},
        // 30 degrees: c = 0.5, everything twice as wide
        {0.5235988f, 1, 2, HPoint(34, 0), HPoint(46, 3), HPoint(54, 3), HPoint(66, 0)},
        // 5 degrees: sin = 0.087 is held at 0.2, five times as wide
        {0.0872665f, 1, 2, HPoint(10, 0), HPoint(40, 3), HPoint(60, 3), HPoint(90, 0)},
        // rise 0: the sides shrink to 0.0001 m
        {kHalfPi, 0, 2, HPoint(47.9999f, 0), HPoint(48, 3), HPoint(52, 3), HPoint(52.0001f, 0)},
    };
    for (const BermCase& c : cases) {
        FakeIntersect record;
        record.angle = c.angle;
        record.top = Feet(3);
        const HVGBarrierPoint barrier(Ground(50, 0, 5000, kIgnoreKeep), HPoint(50, 3), 3, 0, 0, 0,
                                      HBarrierSurfaceImpedance(0), HBarrierSurfaceImpedance(0),
                                      &record, 4);
        HVGBermBarrierPoint berm(barrier, 4, c.rise, c.run);
        berm.SetPerturbable(1);
        ASSERT_EQ(berm.ResetTopHeight(), 1);
        const HPoint expected[4] = {c.foot, c.corner, c.corner2, c.foot2};
        for (int i = 0; i < 4; ++i) {
            const HVGGroundPoint& p = berm.GetCrossSectionPoint(i);
            EXPECT_NEAR(p.X(), expected[i].X(), 2e-4) << c.angle << " point " << i;
            EXPECT_NEAR(p.Y(), expected[i].Y(), 2e-5) << c.angle << " point " << i;
            // The berm's own ground, free to be simplified.
            EXPECT_FLOAT_EQ(p.GetFlowResistivity(), 5000);
            EXPECT_EQ(p.GetIgnoreState(), kIgnoreMay);
            EXPECT_EQ(p.GetRoadPart(), 0);
            EXPECT_EQ(p.GetKind(), kVGGround);
        }
        EXPECT_EQ(berm.GetKind(), kVGBerm);
        EXPECT_EQ(berm.GetSequence(), 4);
    }
}

TEST(VGPoint, PrintTexts) {
    std::ostringstream out;
    HVGGroundPoint p(HPoint(1.5f, 2), 300, kIgnoreMay, 1, 2);
    p.Print(out);
    EXPECT_EQ(out.str(),
              "Ground point at (1.5,2)\n  Impedance = 300000 mks rayls  Top is HPP = 0  Top is "
              "NHPP = 0  On Struct = 1  Can be ignored = 2  Zero Barrier GP = 0  Part of Road = 2");

    out.str("");
    out << HVGReceiverPoint(Ground(3, 0), HPoint(3, 1.5f));
    EXPECT_EQ(out.str().rfind("Receiver at point (3,1.5)\n  With a Ground point at (3,0)\n", 0),
              0u);

    out.str("");
    const HVGBermBarrierPoint berm(*Wall(4, 0, 2, 1, 0.305f), 3, 1, 2);
    out << berm;
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Berm Barrier Ground point at (4,0)\n", 0), 0u);
    EXPECT_NE(text.find("\n  Input height at point (4,2)\n"), std::string::npos);
    EXPECT_NE(text.find("\n  Perturbations up = 2\n  Perturbations down = 1\n  Perturbable : "
                        "YES\n  with a top width of 3\n  and a side slope rise of 1\n  and a "
                        "side slope run or 2"),
              std::string::npos);

    out.str("");
    out << HVGPoint(1, 2, 0);
    EXPECT_EQ(out.str(), "Null object at point (1,2)");
}

}  // namespace
}  // namespace vek
