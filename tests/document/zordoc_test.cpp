/*
 * Checks how the run document handles its transactions, and what its views are told. An open run
 * keeps one standing transaction at depth 1; an undoable edit adds a second level, and a
 * Transactor suspends the standing one, leaving depth 0, for the time of a long operation. Commit,
 * revert, undo and close are then judged by the depth, by what the run's sets hold and by what is
 * still there after reopening. A recording view answers the query for unapplied changes and counts
 * notifications, and counting drawing data shows when the drawing is built.
 */
#include "document/zordoc.h"

#include <gtest/gtest.h>

#include <optional>

#include "calcsnd/calcsnd.h"
#include "document/programclasses.h"
#include "examples/samplerun.h"
#include "nobject/classlist.h"
#include "nobject/vncodes.h"
#include "platform/db/ptset.h"
#include "support/newrun.h"

namespace vek::test {
namespace {

// A view that records codes and can pose as an input dialog with unapplied changes.
class RecordingView : public TView {
public:
    explicit RecordingView(FZORDocument& doc) : TView(doc) {}
    const char* GetViewName() override { return "Plan View"; }
    // Every code is recorded, the apply query included. For that query true means the view keeps
    // unapplied changes, which makes a guard refuse; holdsChanges starts false, so guards go
    // through by default.
    std::optional<bool> Notify(int code, const TNotifyItem& item) override {
        heard.push_back(code);
        if (const auto* query = PayloadOf<vnQueryApply>(code, item)) {
            lastPrompt = query->prompt;
            return holdsChanges;  // a dialog that keeps its changes answers
        }
        return true;
    }
    int Count(int code) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), code));
    }
    std::vector<int> heard;
    bool holdsChanges = false;
    int32 lastPrompt = 0;
};

// Counts how often the run's drawing data is built, and what it saw.
struct CountingDrawingData : FDrawingData {
    explicit CountingDrawingData(FZORDocument& d) : doc(d) {}
    void DefineLayers() override {}
    void BuildAll() override {
        ++builds;
        // -1 marks a missing set, which keeps it apart from a set that is there and empty.
        dxfSeen = doc.dxfSet ? doc.dxfSet->GetNum() : -1;
    }
    FZORDocument& doc;
    static inline int builds = 0;
    static inline long dxfSeen = -1;
};

class RunDocument : public NewRunTestOf<RecordingView> {
protected:
    void SetUp() override {
        // The count and the maker must be set before the base SetUp, which creates the run and so
        // builds the drawing data for the first time.
        CountingDrawingData::builds = 0;
        previousMaker_ = SetDrawingDataMaker(
            [](FZORDocument& d, TWindow*) { return std::make_unique<CountingDrawingData>(d); });
        NewRunTestOf::SetUp();
    }
    void TearDown() override {
        NewRunTestOf::TearDown();
        SetDrawingDataMaker(std::move(previousMaker_));
    }
    int16 Depth() { return Doc()->GetDatabase()->GetTransactionDepth(); }
    // The caller gets the reference and has to release it, which the tests do through PtHolder.
    // The checks are EXPECT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    FReceiver* AddReceiver(const char* name) {
        auto* r = new FReceiver();
        EXPECT_EQ(r->Assign(Doc()->GetDatabase()), PtOK);
        r->name_ = name;
        EXPECT_EQ(r->Store(), PtOK);
        Doc()->MarkChanged(false, true);
        return r;
    }
    // Closes a changed run without saving: No to saving, Yes to losing the changes. Whatever is
    // found afterwards was therefore in the files already.
    void ReopenRun() {
        boxes_->QueueAnswer(IDNO);
        boxes_->QueueAnswer(IDYES);
        ASSERT_TRUE(manager_->CloseDoc(Doc()));
        ui_->directories.push_back(RunPath("study"));
        manager_->CmFileOpen();
        ASSERT_NE(Doc(), nullptr);
    }

    FDrawingDataMaker previousMaker_;
};

TEST_F(RunDocument, ANewRunGetsPreferencesEmissionAndDrawingData) {
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Doc()->units, 1);  // the default preferences are metric
    EXPECT_EQ(Doc()->preferencesSet->GetNum(), 1);
    PtHolder<FEmission> emission(Doc()->GetEmission());
    ASSERT_TRUE(emission);
    ASSERT_EQ(emission->elements_.GetNum(), 4);
    FEmissionElementStruct* element = nullptr;
    ASSERT_EQ(emission->elements_.Get(element, 3, PtSTART), PtOK);
    EXPECT_EQ(element->vehicleType_, 8);
    EXPECT_EQ(element->emission_.similarType_, 9);
    emission->elements_.Unget(element);
    EXPECT_EQ(Doc()->emissionSet->GetNum(), 1);  // asked again: the same one
    EXPECT_EQ(CountingDrawingData::builds, 1);
}

TEST_F(RunDocument, CommittedStateIsExactlyWhatReopens) {
    PtHolder<FReceiver> kept(AddReceiver("R1"));
    ASSERT_TRUE(Doc()->Commit(false));
    PtHolder<FReceiver> lost(AddReceiver("R2"));
    // Both objects are let go before the close, so that no holder outlives the database its object
    // belongs to.
    kept.reset();
    lost.reset();
    ReopenRun();
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 1);
    PtHolder<FReceiver> found(Doc()->FindReceiverByName("R1"));
    EXPECT_TRUE(found);
    EXPECT_EQ(Doc()->FindReceiverByName("R2"), nullptr);
    EXPECT_EQ(Doc()->FindReceiverByName("nobody"), nullptr);

    auto* design = new TLDesign();
    ASSERT_EQ(design->Assign(Doc()->GetDatabase()), PtOK);
    design->SetName("Parallel1");
    ASSERT_EQ(design->Store(), PtOK);
    design->Release();
    PtHolder<TLDesign> parallel(Doc()->FindTLDesignByName("Parallel1"));
    EXPECT_TRUE(parallel);
    EXPECT_EQ(Doc()->tlDesignSet->GetNum(), 1);
}

TEST_F(RunDocument, UnchangedCommitAbandonsTheStandingTransaction) {
    PtHolder<FReceiver> r(AddReceiver("R1"));  // stored, but the run is not marked changed ...
    Doc()->SetDirty(false);                    // ... as if nothing worth keeping happened
    // With force false and the run clean, Commit drops what was stored and begins a new standing
    // transaction: the receiver is gone and the depth is 1 again.
    ASSERT_TRUE(Doc()->Commit(false));
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 0);
}

TEST_F(RunDocument, RevertAtDepthTwoAbortsBothAndTellsTheViewsOnce) {
    PtHolder<FReceiver> a(AddReceiver("R1"));
    // R1 lies in the standing transaction and R2 in the edit above it. Revert must end both levels
    // and begin a new standing one, hence depth 1 and no receiver. Clearing heard first limits the
    // count to what Revert sends.
    Doc()->BeginUndoableEdit(View());
    EXPECT_EQ(Depth(), 2);
    PtHolder<FReceiver> b(AddReceiver("R2"));
    View()->heard.clear();
    ASSERT_TRUE(Doc()->Revert(false));
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Doc()->GetUndoOwner(), nullptr);
    EXPECT_EQ(View()->Count(vnCheckObjects), 1);
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 0);
    EXPECT_TRUE(boxes_->Boxes().empty());  // no nesting error
}

TEST_F(RunDocument, UndoOfAnEditKeepsTheStandingTransaction) {
    PtHolder<FReceiver> a(AddReceiver("R1"));
    Doc()->BeginUndoableEdit(View());
    PtHolder<FReceiver> b(AddReceiver("R2"));
    // Only the edit's level is undone: R2 goes and R1 stays, which leaves one receiver.
    ASSERT_TRUE(Doc()->UndoEdit(false));
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 1);
    // An abort by a view that does not own the edit is a nesting error.
    Doc()->BeginUndoableEdit(View());
    RecordingView other(*Doc());
    Doc()->AbortUndoableEdit(&other);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Error");
}

TEST_F(RunDocument, NothingChangesOrClosesTheRunWhileACalculationRuns) {
    {
        // The guard lasts to the end of the block. The edit and the close are each refused with a
        // box, giving the two counted below, and after the block the same edit is accepted.
        FLongOperation calculation(FLongOperationKind::Calculation);
        EXPECT_FALSE(Doc()->BeginUndoableEdit(View()));
        EXPECT_EQ(Depth(), 1);
        EXPECT_FALSE(manager_->CloseDoc(Doc()));
    }
    ASSERT_EQ(boxes_->Boxes().size(), 2u);
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("A sound level calculation is running", 0), 0u);
    EXPECT_NE(Doc(), nullptr);
    EXPECT_TRUE(Doc()->BeginUndoableEdit(View()));
    EXPECT_EQ(Depth(), 2);
}

// The user is told what runs, not just that something does: the progress
// dialog's own guard under an operation does not hide the operation's kind.
TEST_F(RunDocument, TheBusyMessageNamesTheOperationThatRuns) {
    const struct {
        std::optional<FLongOperationKind> kind;  // under a progress dialog's guard
        const char* start;
    } cases[] = {
        {std::nullopt, "A long operation is running"},
        {FLongOperationKind::Calculation, "A sound level calculation is running"},
        {FLongOperationKind::InputCheck, "The input check is running"},
        {FLongOperationKind::ParallelCalculation, "A parallel barrier calculation is running"},
        {FLongOperationKind::Contour, "A contour calculation is running"},
        {FLongOperationKind::Import, "An import is running"},
        {FLongOperationKind::Purge, "A purge is running"},
    };
    for (const auto& c : cases) {
        boxes_->Clear();
        {
            // The optional lets the first case run with the progress guard alone, which gives the
            // general message. As locals end in reverse order, progress goes before operation and
            // the guards close properly nested.
            std::optional<FLongOperation> operation;
            if (c.kind) operation.emplace(*c.kind);
            FLongOperation progress(FLongOperationKind::Progress);
            EXPECT_FALSE(Doc()->BeginUndoableEdit(View()));
        }
        ASSERT_EQ(boxes_->Boxes().size(), 1u) << c.start;
        EXPECT_EQ(boxes_->Boxes()[0].text.rfind(c.start, 0), 0u) << boxes_->Boxes()[0].text;
    }
}

TEST_F(RunDocument, InvalidatingResultsWarnsOnce) {
    {
        PtHolder<FPreferences> p(Doc()->GetPreferences());
        // Stored as 2 so that there are results to invalidate. The first MarkChanged sets the
        // field to 0 and warns; the second finds nothing left to invalidate and stays silent.
        p->resultsValid_ = 2;
        ASSERT_EQ(p->Store(), PtOK);
    }
    View()->heard.clear();
    Doc()->MarkChanged(true, true);
    Doc()->MarkChanged(true, true);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("You have changed input geometry", 0), 0u);
    EXPECT_EQ(View()->Count(vnResultsInvalidated), 1);
    PtHolder<FPreferences> p(Doc()->GetPreferences());
    EXPECT_EQ(p->resultsValid_, 0);
    EXPECT_TRUE(Doc()->IsDirty());
}

TEST_F(RunDocument, GuardRefusedByADialogWithUnappliedChanges) {
    View()->holdsChanges = true;
    {
        // The guard asks the views before it touches the transaction, passing its first number as
        // the prompt. The recording view holds changes, so the guard stays inactive and the depth
        // stays 1.
        Transactor guard(Doc(), 25655, 25651);
        EXPECT_EQ(guard.IsActive(), 0);
        EXPECT_EQ(Depth(), 1);  // untouched
    }
    EXPECT_EQ(View()->lastPrompt, 25655);
    EXPECT_EQ(Depth(), 1);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

TEST_F(RunDocument, GuardsNestAndOnlyTheOuterOneTouchesTheTransaction) {
    {
        // The depth goes from 1 to 0 once the outer guard suspends the standing transaction, stays
        // 0 through the inner one, which only raises the nesting count from 1 to 2, and is 1 again
        // when the outer guard ends.
        Transactor outer(Doc(), 25655, 25651);
        ASSERT_EQ(outer.IsActive(), 1);
        EXPECT_TRUE(boxes_->Boxes().empty());  // an unchanged run is not asked about
        EXPECT_EQ(Depth(), 0);
        {
            Transactor inner(Doc(), 25655, 25651);
            EXPECT_EQ(inner.IsActive(), 1);
            EXPECT_EQ(Doc()->GetNestingCount(), 2);
            EXPECT_EQ(Depth(), 0);
        }
        EXPECT_EQ(Depth(), 0);
        // What a long operation stores stays without a commit.
        PtHolder<FReceiver> r(AddReceiver("R1"));
    }
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(Doc()->GetNestingCount(), 0);
    Doc()->ResumeTransaction();  // without a suspension: nothing
    EXPECT_EQ(Doc()->GetNestingCount(), 0);
    EXPECT_EQ(Depth(), 1);
    // R1 was stored at depth 0, outside a transaction, so closing without saving has nothing to
    // roll back.
    ReopenRun();
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 1);
}

TEST_F(RunDocument, ChangedRunIsSavedBeforeTheGuardAndDeclineRefuses) {
    PtHolder<FReceiver> r(AddReceiver("R1"));
    // Cancel declines the save, so the guard is refused and the run stays changed; the second
    // guard then asks again, gets OK and saves before it becomes active.
    boxes_->QueueAnswer(IDCANCEL);
    {
        Transactor guard(Doc(), 25655, 25651);
        EXPECT_EQ(guard.IsActive(), 0);
    }
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("You must save the changes", 0), 0u);
    EXPECT_EQ(boxes_->Boxes()[0].flags & MB_TYPEMASK, unsigned(MB_OKCANCEL));
    boxes_->QueueAnswer(IDOK);
    {
        Transactor guard(Doc(), 25655, 25651);
        EXPECT_EQ(guard.IsActive(), 1);
        EXPECT_FALSE(Doc()->IsDirty());
    }
}

TEST_F(RunDocument, DXFObjectsArePurgedOnOpenAndOnClose) {
    auto addDXF = [](PtBase* db, int n) {
        for (int i = 0; i < n; ++i) {  // odd counts: a walk that skips would leave some
            auto* dxf = new FDXFPolyline();
            ASSERT_EQ(dxf->Assign(db), PtOK);
            ASSERT_EQ(dxf->Store(), PtOK);
            dxf->Release();
        }
    };
    // Closing a run that holds DXF objects drops them.
    addDXF(Doc()->GetDatabase(), 7);
    // addDXF does not mark the run changed, so the commit is forced; Commit(false) would abandon
    // the seven objects and leave nothing to purge.
    ASSERT_TRUE(Doc()->Commit(true));
    boxes_->Clear();
    ReopenRun();
    EXPECT_EQ(Doc()->dxfSet->GetNum(), 0);

    // A run written with DXF objects in it (outside the program) drops them on
    // open, after the message and before its drawing is built.
    ASSERT_TRUE(manager_->CloseDoc(Doc()));
    {
        // The run is closed first, since an open run is locked. No transaction is begun here, so
        // the five objects are stored directly, and the dictionary is released only after the
        // database that uses it is closed.
        PtBase db;
        PtDictionary* dict = nullptr;
        PtBase::GetDictionary("LOCAL", "VEKDICT", dict);
        db.Connect();
        ASSERT_EQ(db.Open(RunPath("study"), 2, dict, ProgramClassList()), PtOK);
        addDXF(&db, 5);
        db.Close();
        PtBase::ReleaseDictionary(dict);
    }
    boxes_->Clear();
    ui_->directories.push_back(RunPath("study"));
    manager_->CmFileOpen();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->dxfSet->GetNum(), 0);
    // 0 rather than 5 shows that the purge came before the drawing data was built.
    EXPECT_EQ(CountingDrawingData::dxfSeen, 0);
    ASSERT_FALSE(boxes_->Boxes().empty());
    EXPECT_EQ(boxes_->Boxes()[0].text.rfind("Unconverted DXF Objects", 0), 0u);
}

TEST_F(RunDocument, TheSampleStudyOpensWithItsObjectsAndTraffic) {
    ASSERT_EQ(BuildSampleRun(*Doc(), StandardSampleRun()), PtOK);
    // Needed before Commit(false), which abandons the stored sample if the run counts as
    // unchanged.
    Doc()->MarkChanged(false, false);
    ASSERT_TRUE(Doc()->Commit(false));
    ReopenRun();
    EXPECT_EQ(Doc()->units, 0);
    EXPECT_EQ(Doc()->roadwaySet->GetNum(), 1);
    EXPECT_EQ(Doc()->barrierSet->GetNum(), 1);
    EXPECT_EQ(Doc()->receiverSet->GetNum(), 3);
    EXPECT_EQ(Doc()->attenuatorSet->GetNum(), 2);
    PtHolder<FRoadway> highway(Doc()->FindRoadwayByName("Highway"));
    ASSERT_TRUE(highway);
    ASSERT_EQ(highway->points_.GetNum(), 3);
    FRoadPoint* start = nullptr;
    ASSERT_EQ(highway->points_.Get(start, 1, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(start->x_.Value(), 1000);
    PtHolder<FTrafficChoice> traffic;
    // The traffic choice is fetched before start is given back. The holder keeps its own
    // reference, so traffic stays usable after the Unget.
    ASSERT_EQ(start->traffic_.Get(traffic.out()), PtOK);
    highway->points_.Unget(start);
    FVehicleFlowStruct* flow = nullptr;
    ASSERT_EQ(traffic->flows_.Get(flow, 0, PtSTART), PtOK);
    EXPECT_EQ(flow->vehicleType_, 0);
    EXPECT_EQ(flow->hourlyVolume_, 2000);
    EXPECT_FLOAT_EQ(flow->hourlySpeed_.Value(), 65);
    traffic->flows_.Unget(flow);
    PtHolder<FBarrier> wall(Doc()->FindBarrierByName("Wall"));
    ASSERT_TRUE(wall);
    FBarrierPoint* bp = nullptr;
    ASSERT_EQ(wall->points_.Get(bp, 0, PtSTART), PtOK);
    EXPECT_FLOAT_EQ(bp->height_.Value(), 12);
    EXPECT_EQ(bp->stepsUp_, 2);
    wall->points_.Unget(bp);
}

}  // namespace
}  // namespace vek::test
