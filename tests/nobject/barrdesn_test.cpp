/*
 * Builds stored barriers and checks what is derived from them: the perturbations of a wrapper, the
 * steps and levels a design answers, and what a copied design shares with its source. The
 * barrier's points have to exist first, because a wrapper makes one perturbation from each pair of
 * neighbouring points. Wrappers then go into a design, whose lookups lead from a point to the step
 * of the perturbation that begins there. A step is changed on the perturbation object itself and
 * read back through the design.
 */
#include "nobject/barrdesn.h"

#include <gtest/gtest.h>

#include <vector>

#include "nobject/fixtures.h"

namespace vek::test {
namespace {

class Designs : public NobjectRun {
protected:
    // A stored barrier with one point per entry of down (each point's steps
    // down; 2 steps up each).
    FBarrier* Barrier(std::vector<int16> down) {
        auto* b = Make<FBarrier>();
        for (std::size_t i = 0; i < down.size(); ++i) {
            PtHolder<FBarrierPoint> p(Make<FBarrierPoint>());
            // x equals the point's index, so Perturbs() can tell segments apart by their first
            // point's x, even after points are removed.
            p->x_.SetValue(static_cast<float32>(i));
            p->stepsDown_ = down[i];
            p->stepsUp_ = 2;
            // EXPECT rather than ASSERT, because an ASSERT returns without a value and so compiles
            // only in void functions. A failed store is reported and the building goes on.
            EXPECT_EQ(p->Store(), PtOK);
            EXPECT_EQ(b->points_.Append(p.get()), PtOK);
        }
        EXPECT_EQ(b->Store(), PtOK);
        return b;
    }
    FBarrierPoint* PointOf(FBarrier& b, long i) {
        FBarrierPoint* p = nullptr;
        EXPECT_EQ(b.points_.Get(p, i, PtSTART), PtOK);
        return p;
    }
    // (first point's x, step) of each perturbation.
    std::vector<std::pair<int, int>> Perturbs(FBarrierWrapper& w) {
        std::vector<std::pair<int, int>> out;
        FPerturb* p = nullptr;
        // The first Get() is placed from the start of the list and the later ones one past the
        // current entry. Any status but PtOK ends the loop, so a failing read shows up as a list
        // that is too short.
        for (int16 st = w.perturbs_.Get(p, 0, PtSTART); st == PtOK;
             st = w.perturbs_.Get(p, 1, PtCURRENT)) {
            FBarrierPoint* first = nullptr;
            EXPECT_EQ(p->first_.Get(first), PtOK);
            out.emplace_back(static_cast<int>(first->x_.Value()), p->step_);
            first->Release();
            p->Release();
        }
        return out;
    }
    using Steps = std::vector<std::pair<int, int>>;
};

TEST_F(Designs, AWrapperHasAPerturbationPerSegmentAtItsBaseStep) {
    PtHolder<FBarrier> b(Barrier({0, 1, 2, 3, 4}));
    PtHolder<FBarrierWrapper> w(new FBarrierWrapper(FBarrierOnDemand(b.get())));
    EXPECT_EQ(w->BuildStatus(), PtOK);
    // The base step is the first point's steps down plus one: the point at x 2 has 2 down and
    // gives 3. Five points make four segments; the last point ends one and begins none, so its 4
    // steps down appear nowhere.
    EXPECT_EQ(Perturbs(*w), (Steps{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    // The wrapper itself was never assigned or stored, yet its perturbations are already in the
    // run: building it from a stored barrier stores them.
    EXPECT_EQ(Count(FPerturb::StaticClassInfo()), 4);
    FPerturb* p = nullptr;
    ASSERT_EQ(w->perturbs_.Get(p, 3, PtSTART), PtOK);
    FBarrierPoint* second = nullptr;
    ASSERT_EQ(p->second_.Get(second), PtOK);
    EXPECT_FLOAT_EQ(second->x_.Value(), 4);
    second->Release();
    p->Release();

    const FBarrierWrapper empty(static_cast<FBarrier*>(nullptr));
    EXPECT_EQ(empty.perturbs_.GetNum(), 0);
    PtHolder<FBarrierPoint> first(PointOf(*b, 0));
    const FPerturb half(first.get(), nullptr, 3);  // a point missing: nothing set
    EXPECT_TRUE(half.first_.IsEmpty());
    EXPECT_EQ(half.step_, 0);
}

TEST_F(Designs, ResynchronisingFollowsDeletedAndAddedPoints) {
    PtHolder<FBarrier> b(Barrier({0, 1, 2, 3, 4}));
    PtHolder<FBarrierWrapper> w(new FBarrierWrapper(b.get()));
    // The user had chosen other steps.
    FPerturb* p = nullptr;
    ASSERT_EQ(w->perturbs_.Get(p, 0, PtSTART), PtOK);
    // This segment's base step is 0 + 1 = 1, so a 5 left in place after the sync would show that
    // the choice had survived.
    p->step_ = 5;
    ASSERT_EQ(p->Store(), PtOK);
    p->Release();

    // A point goes: three perturbations, all back at their base steps.
    ASSERT_EQ(b->points_.RemoveAt(2), PtOK);
    ASSERT_EQ(SyncPerturbSet(w->perturbs_, b.get()), PtOK);
    // The point at x 2 is gone, so the segments now run 0 to 1, 1 to 3 and 3 to 4. The third
    // perturbation has moved to the point at x 3 and takes its base step, 3 + 1 = 4.
    EXPECT_EQ(Perturbs(*w), (Steps{{0, 1}, {1, 2}, {3, 4}}));
    EXPECT_EQ(Count(FPerturb::StaticClassInfo()), 3);  // the fourth was deleted

    // Points come: the list grows by appending.
    for (int16 down : {7, 8}) {
        PtHolder<FBarrierPoint> extra(Make<FBarrierPoint>());
        extra->x_.SetValue(10 + down);
        extra->stepsDown_ = down;
        ASSERT_EQ(extra->Store(), PtOK);
        ASSERT_EQ(b->points_.Append(extra.get()), PtOK);
    }
    ASSERT_EQ(SyncPerturbSet(w->perturbs_, b.get()), PtOK);
    // Six points, five segments. The old last point (x 4, 4 down) now begins a segment at step 5,
    // the first new one stands at x 10 + 7 = 17 with step 8, and the one at x 18 ends the list.
    EXPECT_EQ(Perturbs(*w), (Steps{{0, 1}, {1, 2}, {3, 4}, {4, 5}, {17, 8}}));
    EXPECT_EQ(Count(FPerturb::StaticClassInfo()), 5);

    // An empty list is built from scratch.
    FPerturbOnDemandLSet fresh;
    ASSERT_EQ(SyncPerturbSet(fresh, b.get()), PtOK);
    EXPECT_EQ(fresh.GetNum(), 5);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(Designs, StepsAndLevelsForTheCurrentChoices) {
    PtHolder<FBarrier> b1(Barrier({0, 0, 0}));
    PtHolder<FBarrier> b2(Barrier({1, 1}));  // down 1, up 2
    PtHolder<FBarrierDesign> design(Make<FBarrierDesign>());
    for (FBarrier* b : {b1.get(), b2.get()}) {
        PtHolder<FBarrierWrapper> w(new FBarrierWrapper(b));
        ASSERT_EQ(w->Assign(&db_), PtOK);
        ASSERT_EQ(w->Store(), PtOK);
        ASSERT_EQ(design->wrappers_.Append(w.get()), PtOK);
    }
    // Choose step 2 on b1's second segment and 3 on b2's segment.
    auto choose = [&](long wrapper, long perturb, int16 step) {
        FBarrierWrapper* w = nullptr;
        ASSERT_EQ(design->wrappers_.Get(w, wrapper, PtSTART), PtOK);
        FPerturb* p = nullptr;
        ASSERT_EQ(w->perturbs_.Get(p, perturb, PtSTART), PtOK);
        p->step_ = step;
        ASSERT_EQ(p->Store(), PtOK);
        p->Release();
        w->Release();
    };
    choose(0, 1, 2);
    choose(1, 0, 3);
    PtHolder<FBarrierPoint> p11(PointOf(*b1, 1));
    PtHolder<FBarrierPoint> p20(PointOf(*b2, 0));
    PtHolder<FBarrierPoint> p21(PointOf(*b2, 1));  // ends a segment, begins none
    const FBarrierPointOnDemand r11(p11.get()), r20(p20.get()), r21(p21.get());
    const FBarrierOnDemand rb1(b1.get()), rb2(b2.get()), noBarrier;

    int16 step = -1;
    ASSERT_EQ(design->GetPerturbIndexByPoint(r11, step), PtOK);
    EXPECT_EQ(step, 2);
    ASSERT_EQ(design->GetPerturbIndex(rb2, r20, step), PtOK);
    EXPECT_EQ(step, 3);
    // An empty barrier reference does not narrow the search, so the point is found in b2's
    // wrapper.
    ASSERT_EQ(design->GetPerturbIndex(noBarrier, r20, step), PtOK);
    EXPECT_EQ(step, 3);
    ASSERT_EQ(design->GetPerturbIndex(rb1, r20, step), PtOK);  // not among b1's
    EXPECT_EQ(step, 0);
    // Not finding a perturbation is no error: the status stays PtOK and the step is 0.
    ASSERT_EQ(design->GetPerturbIndexByPoint(r21, step), PtOK);
    EXPECT_EQ(step, 0);

    std::vector<float32> levels(20);
    // Each level is 50 plus its index, so a result minus 50 is the index that was used.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = 50.0f + i;
    float32 level = 0;
    // A pair: (down2 + up2 + 2) x step1 + step2 = 5 x 2 + 3 = 13.
    ASSERT_EQ(design->GetLevelForSelection(rb1, r11, &rb2, &r20, levels, level), PtOK);
    EXPECT_FLOAT_EQ(level, 63);
    // A single segment: its step.
    ASSERT_EQ(design->GetLevelForSelection(rb1, r11, nullptr, nullptr, levels, level), PtOK);
    EXPECT_FLOAT_EQ(level, 52);
    // A point of no wrapper: step 0, the no-barrier level.
    ASSERT_EQ(design->GetLevelForSelection(rb2, r21, nullptr, nullptr, levels, level), PtOK);
    EXPECT_FLOAT_EQ(level, 50);
    // Too few levels for the choice.
    const std::vector<float32> few(5, 1.0f);
    EXPECT_EQ(design->GetLevelForSelection(rb1, r11, &rb2, &r20, few, level), kEndOfSet);
}

TEST_F(Designs, ACopyHasItsOwnWrappersPerturbationsAndLines) {
    PtHolder<FBarrier> b(Barrier({1, 1, 1}));
    PtHolder<FReceiver> r(Make<FReceiver>());
    ASSERT_EQ(r->Store(), PtOK);
    PtHolder<FRoadway> road(Make<FRoadway>());
    ASSERT_EQ(road->Store(), PtOK);
    PtHolder<FBarrierDesign> design(Make<FBarrierDesign>());
    design->name_ = "east";
    design->subsourceHeight_ = 11.48f;
    design->receivers_.Append(r.get());
    design->roadways_.Append(road.get());
    PtHolder<FBarrierWrapper> w(new FBarrierWrapper(b.get()));
    ASSERT_EQ(w->Assign(&db_), PtOK);
    ASSERT_EQ(w->Store(), PtOK);
    design->wrappers_.Append(w.get());
    // Neither point is assigned or stored. The line has to keep their coordinates itself, as the
    // values read back after the reopening show.
    FPoint atBarrier, atRoad;
    atBarrier.x_.SetValue(5);
    atRoad.y_.SetValue(7);
    PtHolder<FBarrierPoint> bp(PointOf(*b, 0));
    PtHolder<FLosLine> line(
        Make<FLosLine>(&atBarrier, &atRoad, road.get(), nullptr, b.get(), bp.get(), r.get()));
    ASSERT_EQ(line->Store(), PtOK);
    design->losLines_.Append(line.get());
    ASSERT_EQ(design->Store(), PtOK);
    const long wrappers = Count(FBarrierWrapper::StaticClassInfo());
    const long perturbs = Count(FPerturb::StaticClassInfo());

    {
        // A copy that is dropped leaves nothing behind.
        PtHolder<FBarrierDesign> dropped(new FBarrierDesign(*design));
        EXPECT_EQ(dropped->wrappers_.GetNum(), 1);
    }
    EXPECT_EQ(Count(FBarrierWrapper::StaticClassInfo()), wrappers);

    PtHolder<FBarrierDesign> copy(new FBarrierDesign(*design));
    EXPECT_EQ(copy->name_, "east");
    EXPECT_FLOAT_EQ(copy->subsourceHeight_, 11.48f);
    ASSERT_EQ(copy->Assign(&db_), PtOK);
    ASSERT_EQ(copy->Store(), PtOK);
    EXPECT_EQ(Count(FBarrierWrapper::StaticClassInfo()), wrappers + 1);
    // Three points make two segments, so the copy's one wrapper brings two new perturbations.
    EXPECT_EQ(Count(FPerturb::StaticClassInfo()), perturbs + 2);
    EXPECT_EQ(Count(FLosLine::StaticClassInfo()), 2);
    // The same receivers and roadways.
    EXPECT_EQ(copy->receivers_.At(0)->GetId(), r->GetId());
    EXPECT_EQ(copy->roadways_.At(0)->GetId(), road->GetId());
    EXPECT_NE(copy->wrappers_.At(0)->GetId(), w->GetId());

    // Perturbing the copy leaves the source's choice alone.
    FBarrierWrapper* cw = nullptr;
    ASSERT_EQ(copy->wrappers_.Get(cw, 0, PtSTART), PtOK);
    FPerturb* cp = nullptr;
    ASSERT_EQ(cw->perturbs_.Get(cp, 0, PtSTART), PtOK);
    EXPECT_EQ(cp->step_, 2);
    cp->step_ = 4;
    ASSERT_EQ(cp->Store(), PtOK);
    cp->Release();
    cw->Release();
    int16 step = 0;
    ASSERT_EQ(design->GetPerturbIndexByPoint(FBarrierPointOnDemand(bp.get()), step), PtOK);
    EXPECT_EQ(step, 2);
    ASSERT_EQ(copy->GetPerturbIndexByPoint(FBarrierPointOnDemand(bp.get()), step), PtOK);
    EXPECT_EQ(step, 4);

    // The copied line keeps its own points and references, across the run.
    const PtObjectId copyId = copy->GetId();
    copy.reset();
    design.reset();
    w.reset();
    line.reset();
    Reopen();
    PtObject* o = nullptr;
    ASSERT_EQ(db_.Load(copyId, o), PtOK);
    PtHolder<FBarrierDesign> loaded(dynamic_cast<FBarrierDesign*>(o));
    FLosLine* l = nullptr;
    ASSERT_EQ(loaded->losLines_.Get(l, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(l->GetBarrierSidePoint()->x_.Value(), 5);
    EXPECT_FLOAT_EQ(l->GetRoadwaySidePoint()->y_.Value(), 7);
    EXPECT_EQ(l->receiver_.GetId(), r->GetId());
    EXPECT_TRUE(l->roadPoint_.IsEmpty());
    EXPECT_EQ(l->barrierPoint_.GetId(), bp->GetId());

    // Deleting the line takes its points with it: no point objects were made.
    const long points = Count(FPoint::StaticClassInfo());
    ASSERT_EQ(l->Delete(), PtOK);
    l->Release();
    EXPECT_EQ(Count(FPoint::StaticClassInfo()), points);
    // The one left is the source design's line, which the copy did not share.
    EXPECT_EQ(Count(FLosLine::StaticClassInfo()), 1);
}

}  // namespace
}  // namespace vek::test
