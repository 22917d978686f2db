#include "calcsnd/results.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "calcfixture.h"
#include "calcsnd/intersct.h"
#include "nobject/barrdesn.h"

namespace vek {
namespace {

// An entry once invalid (-1) stays invalid; sums stop at 3.37e38.
TEST(ClampedSums, AddOrInvalidate) {
    const struct {
        float value;
        double x;
        float result;
    } cases[] = {
        {-1.0f, 4.0, -1.0f}, {-1.0f, -1.0, -1.0f},      {5.0f, -1.0, -1.0f},
        {5.0f, 2.5, 7.5f},   {3.37e38f, 2.0, 3.37e38f}, {3.0e38f, 1.0e38, 3.37e38f},
        {0.0f, 0.0, 0.0f},
    };
    for (const auto& c : cases) {
        float v = c.value;
        AddOrInvalidate(v, c.x);
        EXPECT_FLOAT_EQ(v, c.result) << c.value << " + " << c.x;
    }
}

TEST(ClampedSums, AddClamped) {
    float v = 1.0f;
    AddClamped(v, 2.0);
    EXPECT_FLOAT_EQ(v, 3.0f);
    AddClamped(v, 1e39);
    EXPECT_FLOAT_EQ(v, 3.37e38f);
    const float other = 4.0f;
    float w = 1.0f;
    AddClampedFrom(w, &other);
    EXPECT_FLOAT_EQ(w, 5.0f);
    AddClampedFrom(w, nullptr);
    EXPECT_FLOAT_EQ(w, 5.0f);
}

// Two barriers crossed by a ray: barrier 1 from A (1 step down, 1 up: 4 steps)
// to A2, barrier 2 from B (1 down, 0 up: 3 steps) to B2.
class PertManTest : public test::CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        barrier1_ = Stored(new FBarrier);
        barrier2_ = Stored(new FBarrier);
        a_ = BarrierPoint(0, 0, 10, 2, 1, 1);
        a2_ = BarrierPoint(10, 0, 14, 2, 1, 1);
        b_ = BarrierPoint(0, 5, 8, 1, 1, 0);
        b2_ = BarrierPoint(10, 5, 8, 1, 1, 0);
        crossA_ = Cross(barrier1_, a_, a2_, /*ground*/ 100, /*fraction*/ 0.5f);
        crossB_ = Cross(barrier2_, b_, b2_, 50, 0.25f);
    }
    FIntersect* Cross(FBarrier* barrier, FBarrierPoint* from, FBarrierPoint* to, float ground,
                      float fraction) {
        auto* segment = new FSegment(barrier, from, to);
        auto* intersect = new FIntersect(segment, 0.5f, fraction);
        segment->Release();  // the crossing holds it
        intersect->groundElevation_ = ground;
        EXPECT_EQ(intersects_.Append(intersect), PtOK);  // the list holds it until stored
        intersect->Release();
        return intersect;
    }
    std::pair<int, int> Steps(const PertMan& m) const {
        return {m.GetInfo(0).step, m.GetInfo(1).step};
    }

    FBarrier *barrier1_, *barrier2_;
    FBarrierPoint *a_, *a2_, *b_, *b2_;
    FIntersect *crossA_, *crossB_;
    FIntersectIndirectLSet intersects_;
};

// The steps of A: 0 removed (the ground), 1 lowered by the increment, 2 the
// input height, 3 raised. At the crossing: ground 100, input height
// 10 + (14 - 10) x 0.5 = 12 above it, increment 2.
TEST_F(PertManTest, StepHeights) {
    const struct {
        int16 step;
        float top;
    } cases[] = {{0, 100}, {-1, 100}, {1, 110}, {2, 112}, {3, 114}, {4, 114}};
    for (const auto& c : cases) {
        EXPECT_EQ(ApplyStepHeights(intersects_, a_, c.step), PtOK);
        EXPECT_FLOAT_EQ(crossA_->topHeight_, c.top) << c.step;
    }
    EXPECT_FLOAT_EQ(crossB_->topHeight_, 0);  // another barrier point's crossing is left alone
}

// Without a design every perturbable barrier goes (its top at the ground); a
// crossing marked not perturbable and crossings of other objects stay. With a
// design each barrier point takes its chosen step, 0 when the design does not
// have the barrier.
TEST_F(PertManTest, DesignHeights) {
    FIntersect* fixed = Cross(barrier1_, a_, a2_, 200, 0.5f);
    fixed->flags_ = kIntersectNotPerturbable;
    fixed->topHeight_ = 7;
    FBuilding* building = Stored(new FBuilding);
    FPoint* corner = Stored(new FNamedPoint);
    auto* wall = new FSegment(building, corner, corner);
    auto* house = new FIntersect(wall, 0.5f, 0.0f);
    wall->Release();
    house->topHeight_ = 9;
    ASSERT_EQ(intersects_.Append(house), PtOK);
    house->Release();

    EXPECT_EQ(SetDesignBarrierHeights(intersects_, nullptr), PtOK);
    EXPECT_FLOAT_EQ(crossA_->topHeight_, 100);
    EXPECT_FLOAT_EQ(crossB_->topHeight_, 50);
    EXPECT_FLOAT_EQ(fixed->topHeight_, 7);
    EXPECT_FLOAT_EQ(house->topHeight_, 9);

    ASSERT_EQ(barrier1_->points_.Append(a_), PtOK);
    ASSERT_EQ(barrier1_->points_.Append(a2_), PtOK);
    ASSERT_EQ(barrier1_->Store(), PtOK);
    FBarrierDesign* design = Stored(new FBarrierDesign);
    auto* wrapper = new FBarrierWrapper(barrier1_);
    ASSERT_EQ(wrapper->BuildStatus(), PtOK);
    ASSERT_EQ(wrapper->perturbs_.GetNum(), 1);  // the segment A-A2
    FPerturb* perturb = nullptr;
    ASSERT_EQ(wrapper->perturbs_.Get(perturb, 0, PtSTART), PtOK);
    perturb->step_ = 3;  // raised by one increment
    ASSERT_EQ(perturb->Store(), PtOK);
    wrapper->perturbs_.Unget(perturb);
    Stored(wrapper);
    ASSERT_EQ(design->wrappers_.Append(wrapper), PtOK);

    EXPECT_EQ(SetDesignBarrierHeights(intersects_, design), PtOK);
    EXPECT_FLOAT_EQ(crossA_->topHeight_, 114);  // 100 + 12 + 2
    EXPECT_FLOAT_EQ(crossB_->topHeight_, 50);   // barrier 2 is not in the design
    EXPECT_FLOAT_EQ(fixed->topHeight_, 7);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// 4 x 3 = 12 combinations, the second point's step changing fastest; the base
// combination puts both at their input steps (n_down + 1 = 2): (1 + 1) x 3 + (1 + 1) = 8.
TEST_F(PertManTest, OdometerOrderAndBaseIndex) {
    FBarrierPoint* selected[] = {a_, b_, nullptr};
    PertMan m;
    m.Setup(selected, intersects_);
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_EQ(m.GetCombinations(), 12);
    EXPECT_EQ(m.GetBaseIndex(), 8);
    EXPECT_EQ(m.GetInfo(0).barrier.Get(), barrier1_);
    EXPECT_EQ(m.GetInfo(1).barrier.Get(), barrier2_);
    std::vector<std::pair<int, int>> seen;
    while (m.More()) {
        if (m.IsBaseCombination()) {
            EXPECT_EQ(Steps(m), std::make_pair(2, 2));
        }
        seen.push_back(Steps(m));
        m.Advance();
    }
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0},
                                                       {1, 1}, {1, 2}, {2, 0}, {2, 1},
                                                       {2, 2}, {3, 0}, {3, 1}, {3, 2}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m.GetCounter(), 12);
}

TEST_F(PertManTest, ApplyStepsSetsEachSelectedBarrier) {
    FBarrierPoint* selected[] = {a_, b_, nullptr};
    PertMan m;
    m.Setup(selected, intersects_);
    for (int i = 0; i < 5; ++i) m.Advance();  // steps (1, 2)
    ASSERT_EQ(Steps(m), std::make_pair(1, 2));
    EXPECT_EQ(m.ApplySteps(intersects_), PtOK);
    EXPECT_FLOAT_EQ(crossA_->topHeight_, 110);  // 100 + 12 - 2
    EXPECT_FLOAT_EQ(crossB_->topHeight_, 58);   // B at its input height: 50 + 8
}

// Nothing selected: no result object and exactly one combination, which is
// both combination 0 and the base combination.
TEST_F(PertManTest, NoSelection) {
    PertMan m;
    m.Setup(nullptr, intersects_);
    FReceiverResults results;
    EXPECT_EQ(m.GetResult(&results), nullptr);
    EXPECT_EQ(m.GetCombinations(), 0);
    int runs = 0;
    while (m.More()) {
        EXPECT_EQ(m.GetCounter(), 0);
        EXPECT_TRUE(m.IsBaseCombination());
        ++runs;
        m.Advance();
    }
    EXPECT_EQ(runs, 1);
    FBarrierPoint* none[] = {nullptr};
    m.Setup(none, intersects_);
    EXPECT_EQ(m.GetCount(), 0);
    EXPECT_TRUE(m.More());
}

// A pair stored as (B, A) while the engine selected (A, B): the infos swap so
// that B takes the slow place, and the base combination follows: with B first
// it is (1 + 1) x 4 + (1 + 1) = 10, where both stand at their input steps.
TEST_F(PertManTest, StoredPairInTheOtherOrderSwapsAndKeepsTheBase) {
    FReceiverResults* results = Stored(new FReceiverResults);
    auto* stored = Stored(new FPerturbMatrixResult(barrier2_, b_, barrier1_, a_));
    ASSERT_EQ(results->perturbResults.Append(stored), PtOK);
    ASSERT_EQ(results->Store(), PtOK);

    FBarrierPoint* selected[] = {a_, b_, nullptr};
    PertMan m;
    m.Setup(selected, intersects_);
    EXPECT_EQ(m.GetResult(results), stored);
    EXPECT_EQ(m.GetInfo(0).point.Get(), b_);
    EXPECT_EQ(m.GetInfo(0).barrier.Get(), barrier2_);
    EXPECT_EQ(m.GetInfo(1).point.Get(), a_);
    EXPECT_EQ(m.GetBaseIndex(), 10);
    for (int i = 0; i < 10; ++i) m.Advance();
    EXPECT_TRUE(m.IsBaseCombination());
    EXPECT_EQ(Steps(m), std::make_pair(2, 2));
    EXPECT_EQ(m.ApplySteps(intersects_), PtOK);
    EXPECT_FLOAT_EQ(crossA_->topHeight_, 112);  // input heights, not A removed
    EXPECT_FLOAT_EQ(crossB_->topHeight_, 58);

    // The next wedge selecting (A, B) again finds it in the cache and swaps the same way.
    PertMan again;
    again.Setup(selected, intersects_);
    EXPECT_EQ(again.GetResult(results), stored);
    again.Setup(selected, intersects_);
    EXPECT_EQ(again.GetResult(nullptr), stored);  // from the cache alone
    EXPECT_EQ(again.GetBaseIndex(), 10);
}

// Stored single-point results are found by their point; a pair never matches a
// single selection; an unknown selection gets a new, unstored object.
TEST_F(PertManTest, FindsOrMakesResultObjects) {
    FReceiverResults* results = Stored(new FReceiverResults);
    auto* pairAB = Stored(new FPerturbMatrixResult(barrier1_, a_, barrier2_, b_));
    auto* single = Stored(new FPerturbVectorResult(barrier1_, a_));
    ASSERT_EQ(results->perturbResults.Append(pairAB), PtOK);
    ASSERT_EQ(results->perturbResults.Append(single), PtOK);

    FBarrierPoint* justA[] = {a_, nullptr};
    PertMan m;
    m.Setup(justA, intersects_);
    EXPECT_EQ(m.GetCombinations(), 4);
    EXPECT_EQ(m.GetBaseIndex(), 2);
    EXPECT_EQ(m.GetResult(results), single);

    FBarrierPoint* justB[] = {b_, nullptr};
    m.Setup(justB, intersects_);
    FPerturbVectorResult* made = m.GetResult(results);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, pairAB);
    EXPECT_FALSE(made->IsAssigned());
    EXPECT_EQ(made->GetSecondPoint(), nullptr);
    EXPECT_TRUE(RefersTo(made->barrierPoint, b_));
    EXPECT_TRUE(RefersTo(made->barrier, barrier2_));
    EXPECT_EQ(m.GetCache().Find(b_, nullptr), made);  // the cache holds it

    FBarrierPoint* pair[] = {a_, b_, nullptr};
    m.Setup(pair, intersects_);
    EXPECT_EQ(m.GetResult(results), pairAB);
    EXPECT_EQ(m.GetInfo(0).point.Get(), a_);  // same order: no swap
    EXPECT_EQ(m.GetBaseIndex(), 8);
}

// The cache keeps the ten objects used last.
TEST_F(PertManTest, CacheKeepsTenMostRecent) {
    PertMan::ResultCache cache;
    std::vector<FBarrierPoint*> points;
    for (int i = 0; i < 11; ++i) {
        points.push_back(BarrierPoint(i, 20, 5, 1, 1, 1));
        auto* r = new FPerturbVectorResult(barrier1_, points.back());
        cache.Add(r);
        r->Release();
    }
    EXPECT_EQ(cache.Find(points[0], nullptr), nullptr);  // pushed out by the eleventh
    for (int i = 1; i < 11; ++i) EXPECT_NE(cache.Find(points[i], nullptr), nullptr) << i;
    EXPECT_EQ(cache.Find(nullptr, nullptr), nullptr);
    EXPECT_EQ(cache.Find(points[1], points[2]), nullptr);  // a pair is not a single point
}

TEST_F(PertManTest, ResultsSurviveTheRun) {
    const std::string run = db_.GetDirectory().string();
    PtObjectId id;
    {
        auto* results = new FReceiverResults;
        results->problem_ = 1;
        results->noBarrierEnergy_ = 3.5f;
        results->inputHeightEnergy_ = 2.5f;
        results->unperturbedEnergy_ = 1.5f;
        results->vehicleEnergy_[8] = 7.0f;
        auto* pair = new FPerturbMatrixResult(barrier1_, a_, barrier2_, b_);
        pair->levels.Append(1.0f);
        pair->levels.Append(-1.0f);
        ASSERT_EQ(results->perturbResults.Append(pair), PtOK);
        pair->Release();
        ASSERT_EQ(results->Assign(&db_), PtOK);
        ASSERT_EQ(results->Store(), PtOK);  // stores the pending pair with it
        id = results->GetId();
        results->Release();
    }
    kept_.clear();
    db_.Close();
    ASSERT_EQ(db_.Open(run, 2, dict_, CalculatedRunClasses()), PtOK);
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(id, o), PtOK);
    PtHolder<FReceiverResults> results(dynamic_cast<FReceiverResults*>(o));
    ASSERT_TRUE(results);
    EXPECT_EQ(results->problem_, 1);
    EXPECT_FLOAT_EQ(results->noBarrierEnergy_, 3.5f);
    EXPECT_FLOAT_EQ(results->vehicleEnergy_[8], 7.0f);
    FPerturbVectorResult* r = nullptr;
    ASSERT_EQ(results->perturbResults.Get(r, 0, PtSTART), PtOK);
    PtHolder<FPerturbVectorResult> hold(r);
    ASSERT_NE(r->GetSecondPoint(), nullptr);
    EXPECT_EQ(r->levels.Values(), (std::vector<float>{1.0f, -1.0f}));
    ASSERT_EQ(r->levels.Seek(1), PtOK);
    float v = 0;
    EXPECT_EQ(r->levels.Get(v), PtOK);
    EXPECT_FLOAT_EQ(v, -1.0f);
    EXPECT_EQ(r->levels.Seek(1, PtCURRENT), kEndOfSet);
}

}  // namespace
}  // namespace vek
