#include "acoustics/acdplane.h"

#include <gtest/gtest.h>

#include "acoustics/acsettng.h"
#include "platform/core/messagebox.h"

namespace vek {
namespace {

// A plane whose working list is laid out by hand: exact positions, no leg.
class PlaneTest : public ::testing::Test {
protected:
    ~PlaneTest() override { AcousticSettings() = saved_; }

    void Source(float x, float y) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreKeep, 0, 0);
        list().AddPoint(new HVGSourcePoint(ground, {x, y}, {x, y + 1}, {x, y + 3}, 0));
    }
    HVGGroundPoint* Ground(float x, float y) {
        auto* p = new HVGGroundPoint(HPoint(x, y), 300, kIgnoreMay, 0, 0);
        list().AddPoint(p);
        return p;
    }
    HVGBarrierPoint* Wall(float x, float y, float top, float increment = 0) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreKeep, 0, 0);
        const HBarrierSurfaceImpedance face(0.0f);
        auto* p = new HVGBarrierPoint(ground, HPoint(x, top), top - y, increment, 2, 2, face, face,
                                      nullptr, ++sequence_);
        list().AddPoint(p);
        return p;
    }
    void Receiver(float x, float y, float height) {
        const HVGGroundPoint ground(HPoint(x, y), 300, kIgnoreMay, 0, 0);
        list().AddPoint(new HVGReceiverPoint(ground, HPoint(x, y + height)));
    }
    HSimpleGroundPointList& list() { return plane.GetPointList(); }

    HSimpleAcousticDesignPlane plane{nullptr};

private:
    HAcousticSettings saved_ = AcousticSettings();
    int16 sequence_ = 0;
};

TEST_F(PlaneTest, FlatProfileHasNoHPP) {
    Source(0, 0);
    Ground(20, 0);
    Receiver(50, 0, 1.5f);
    plane.SelectHPPs(0);
    EXPECT_EQ(plane.GetHPPCount(), 0);
    ASSERT_EQ(plane.GetHPPPairs().size(), 1u);
    EXPECT_EQ(plane.GetHPPPairs()[0].first, nullptr);
}

// A wall over the line of sight is the one HPP; a second wall in its shadow
// is none.
TEST_F(PlaneTest, WallBreakingTheLineIsTheHPP) {
    Source(0, 0);
    HVGBarrierPoint* wall = Wall(20, 0, 4);
    Wall(30, 0, 2);
    Receiver(50, 0, 1.5f);
    plane.SelectHPPs(0);
    ASSERT_EQ(plane.GetHPPCount(), 1);
    EXPECT_EQ(plane.GetHPPs()[0], wall);
    EXPECT_EQ(wall->GetTopIsHPP(), 1);
    ASSERT_EQ(plane.GetHPPPairs().size(), 2u);
    EXPECT_EQ(plane.GetHPPPairs()[0].first, wall);
    EXPECT_EQ(plane.GetHPPPairs()[0].second, nullptr);
}

// From the source at (0, 0) both tops (10, 2) and (20, 4) rise at 0.2: the
// nearer is taken first, so the taut line bends at both.
TEST_F(PlaneTest, EqualSlopesTakeTheNearerPoint) {
    Source(0, 0);
    HVGBarrierPoint* near = Wall(10, 0, 2);
    HVGBarrierPoint* far = Wall(20, 0, 4);
    Receiver(30, 0, 0);
    plane.FindHPPs(0);
    EXPECT_EQ(plane.GetHPPCount(), 2);
    EXPECT_EQ(near->GetTopIsHPP(), 1);
    EXPECT_EQ(far->GetTopIsHPP(), 1);
}

// Four tops on a convex line: six pairs in order, then the closing pair.
TEST_F(PlaneTest, FourHPPsMakeSixPairs) {
    Source(0, 0);
    HVGBarrierPoint* w[] = {Wall(10, 0, 3), Wall(20, 0, 5), Wall(30, 0, 6), Wall(40, 0, 6.5f)};
    Receiver(50, 0, 1.5f);
    plane.FindHPPs(0);
    ASSERT_EQ(plane.GetHPPCount(), 4);
    plane.MakeHPPPairs();
    const auto& pairs = plane.GetHPPPairs();
    ASSERT_EQ(pairs.size(), 7u);
    const int expected[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(pairs[k].first, w[expected[k][0]]) << k;
        EXPECT_EQ(pairs[k].second, w[expected[k][1]]) << k;
    }
    EXPECT_EQ(pairs[6].first, nullptr);
    EXPECT_EQ(PairCount(4), 6u);
    EXPECT_EQ(PairCount(1000), 499500u);  // exact, far beyond a 16-bit count
}

// f_c = 0.3 * 345 / (2 delta); the critical band is the first whose nominal
// centre reaches it.
TEST_F(PlaneTest, CriticalBand) {
    const struct {
        float delta;
        int16 band;
        float frequency;
    } cases[] = {
        {0.05f, 14, 1035.0f},  // 1250 Hz is the first centre at or above 1035 Hz
        {0.1f, 11, 517.5f},        {0.0f, 23, 10000.0f},   {-1.0f, 23, 10000.0f},
        {0.000009f, 23, 10000.0f}, {0.004f, 22, 12937.5f},
    };
    for (const auto& c : cases) {
        plane.SetCriticalBand(c.delta);
        EXPECT_EQ(plane.GetCriticalBand(), c.band) << c.delta;
        EXPECT_NEAR(plane.GetCriticalFrequency(), c.frequency, 0.01f) << c.delta;
    }
}

// A mound 50 m from the source between it and a receiver 100 m away, both
// on the line y = 0: at depth y the path difference is 2 sqrt(50^2 + y^2) - 100.
class NHPPTest : public PlaneTest {
protected:
    HVGGroundPoint* Mound(float depth) {
        Source(0, 0);
        HVGGroundPoint* m = Ground(50, -depth);
        Receiver(100, 0, 0);
        plane.SelectHPPs(0);
        return m;
    }
};

// 0.05 m (depth 1.581337) is below the threshold 0.3 * 345 / 630 = 0.164286:
// the mound is the NHPP with critical band 14; 0.2 m (depth 3.163858) is not.
TEST_F(NHPPTest, PathDifferenceAgainstTheThreshold) {
    HVGGroundPoint* m = Mound(1.581337f);
    EXPECT_EQ(plane.FindNHPP(0), 1);
    EXPECT_EQ(plane.GetNHPP(), m);
    EXPECT_EQ(m->GetTopIsNHPP(), 1);
    EXPECT_EQ(plane.GetCriticalBand(), 14);
    EXPECT_NEAR(HSimpleNHPPAcousPlane::NHPPThreshold(), 0.16428571f, 1e-7);

    list().Clear();
    Mound(3.163858f);
    EXPECT_EQ(plane.FindNHPP(0), 1);
    EXPECT_EQ(plane.GetNHPP(), nullptr);
    EXPECT_EQ(plane.GetCriticalBand(), 23);
}

// The threshold follows the critical Fresnel number in force: with 0.6 it is
// 0.328571, so 0.2 m makes an NHPP at f_c = 0.6 * 345 / 0.4 = 517.5 Hz (band 11).
TEST_F(NHPPTest, ThresholdFollowsTheFresnelNumberInForce) {
    AcousticSettings().CRITIAL_FRESNEL_NUMBER = 0.6f;
    EXPECT_NEAR(HSimpleNHPPAcousPlane::NHPPThreshold(), 0.328571f, 1e-6);
    HVGGroundPoint* m = Mound(3.163858f);
    plane.FindNHPP(0);
    EXPECT_EQ(plane.GetNHPP(), m);
    EXPECT_EQ(plane.GetCriticalBand(), 11);
}

// On the line itself the mound is the NHPP but every band is calculated with it.
TEST_F(NHPPTest, NoPathDifferenceKeepsEveryBand) {
    HVGGroundPoint* m = Mound(0.001f);  // 4e-8 m: no difference
    plane.FindNHPP(0);
    EXPECT_EQ(plane.GetNHPP(), m);
    EXPECT_EQ(plane.GetCriticalBand(), 23);
}

TEST_F(NHPPTest, TwoHPPsNeedNoSearch) {
    Source(0, 0);
    Wall(10, 0, 3);
    Wall(20, 0, 4);
    Receiver(30, 0, 1);
    plane.SelectHPPs(0);
    ASSERT_EQ(plane.GetHPPCount(), 2);
    EXPECT_EQ(plane.FindNHPP(0), 2);
    EXPECT_EQ(plane.GetNHPP(), nullptr);
}

// Without HPPs every wall that is not the NHPP (here a point just under the
// line of sight) turns to ground in the working list; so does a wall without
// height, selected or not. The master list keeps them.
TEST_F(NHPPTest, KeepSelectedHPPsTurnsOtherWallsIntoGround) {
    Source(0, 0);
    HVGBarrierPoint* low = Wall(20, 0, 0.5f);  // under the line to the receiver
    HVGGroundPoint* nhpp = Ground(40, 1.19f);
    Receiver(50, 0, 1.5f);
    list().Commit();
    plane.SelectHPPsAndNHPP(0);
    ASSERT_EQ(plane.GetHPPCount(), 0);
    EXPECT_EQ(plane.GetNHPP(), nhpp);
    plane.KeepSelectedHPPs();
    EXPECT_EQ(list().IndexOf(low), -1);
    EXPECT_EQ(list().GetPoints()[1]->GetKind(), kVGGround);
    EXPECT_EQ(list().GetPoints()[1]->IsZeroBarrierPoint(), 1);
    EXPECT_EQ(list().GetMaster().size(), 4u);

    list().Clear();
    Source(0, 0);
    HVGBarrierPoint* flat = Wall(10, 1, 1);  // a wall without height on a rise
    Receiver(20, 0, 0.5f);
    list().Commit();
    plane.SelectHPPsAndNHPP(0);
    ASSERT_EQ(plane.GetHPPCount(), 1);
    EXPECT_EQ(plane.SelectedHPPPair().first, flat);
    plane.KeepSelectedHPPs();
    EXPECT_EQ(list().IndexOf(flat), -1);
}

// Perturbable barriers: two are paired without ranking, three make three
// pairs; an index given by the other plane never reads past the pairs.
TEST_F(PlaneTest, PerturbablePairs) {
    Source(0, 0);
    HVGBarrierPoint* a = Wall(10, 0, 3, 0.5f);
    Wall(15, 0, 3);  // not perturbable
    HVGBarrierPoint* b = Wall(20, 0, 3, 0.5f);
    Receiver(50, 0, 1.5f);
    plane.CollectPerturbableBarriers();
    plane.MakePerturbablePairs();
    ASSERT_EQ(plane.GetPerturbableCount(), 2);
    ASSERT_EQ(plane.GetPerturbablePairs().size(), 2u);
    EXPECT_EQ(plane.GetPairFirst(), a);
    EXPECT_EQ(plane.GetPairSecond(), b);
    plane.SetSelectedPair(2);
    EXPECT_EQ(plane.GetPairFirst(), a);
    EXPECT_EQ(plane.GetPairSecond(), b);

    HVGBarrierPoint* c = Wall(30, 0, 3, 0.5f);
    plane.CollectPerturbableBarriers();
    plane.MakePerturbablePairs();
    const auto& pairs = plane.GetPerturbablePairs();
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1].first, a);
    EXPECT_EQ(pairs[1].second, c);
    EXPECT_EQ(pairs[2].first, b);
    EXPECT_EQ(pairs[2].second, c);

    // Dropping keeps the selected pair (here the first) and destroys the others.
    plane.SetSelectedPair(0);
    plane.DropUnselectedPerturbables();
    EXPECT_EQ(list().IndexOf(c), -1);
    EXPECT_EQ(plane.GetPerturbableCount(), 2);
    EXPECT_EQ(plane.GetPairFirst(), a);
    EXPECT_EQ(plane.GetPairSecond(), b);
    EXPECT_EQ(list().GetMaster().size(), list().GetPoints().size());
}

// A plane without a usable profile is reported, whatever the reason.
TEST_F(PlaneTest, StatusOfAPlaneWithoutAUsableProfile) {
    EXPECT_EQ(plane.GetStatus(), kPlaneUnusable);  // never built
    plane.BuildGeometry(nullptr);
    EXPECT_EQ(plane.GetStatus(), kPlaneUnusable);
    EXPECT_EQ(plane.GetAttenuations(), nullptr);
    EXPECT_FALSE(plane.CalculateAttenuations(0));
}

}  // namespace
}  // namespace vek
