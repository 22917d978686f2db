// The calculations and the input check of a run whose file holds no preferences and no emission
// yet, which each makes before it calculates or checks, in the program offscreen over a disk that
// fails at each write of making them, whether the engine keeps its transaction or loses it. The
// first try is on the run as it was opened; before each later one the user changes the run, and the
// command's own question saves that change. A failed try tells the user once, with the cause,
// calculates and stores nothing, writes no grid, starts no plotter and opens no list of findings,
// and leaves the run's file as it was with the saved change; on a disk with room the same command
// on such a run calculates, or checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "calcsnd/calcsnd.h"
#include "calcsnd/inputchk.h"
#include "contour/contcmd.h"
#include "contour/contdxf.h"
#include "contour/contfile.h"
#include "contour/nmplot.h"
#include "nobject/barrdesn.h"
#include "nobject/trafic.h"
#include "pbarviewfixture.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "platform/db/ptset.h"
#include "support/contourzone.h"
#include "support/storedrows.h"
#include "support/tempdir.h"
#include "support/toldboxes.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

class CalculationsMakingTheRunsRecords : public ParallelView {
protected:
    void SetUp() override {
        ParallelView::SetUp();
        RegisterCalculationCommands(app_->Commands());
        // The contour command's design question answered with the run's design.
        previousLaunch_ = SetContourLaunch(LaunchWithDesign(barrierDesign_));
        // A plotter that vek.ini names gets its configuration beside it: a copy of our own, so
        // that another test starting the plotter at the same time writes another file.
        const fs::path plotter = plotterDir_ / fs::path(VEK_CONTOUR_PLOTTER).filename();
        fs::copy_file(VEK_CONTOUR_PLOTTER, plotter);
        WritePrivateProfileString("NMPLOT", "NMPlotExecutable", plotter.c_str(), kVekIniFile);
    }
    void TearDown() override {
        SetContourLaunch(std::move(previousLaunch_));
        ParallelView::TearDown();
    }

    // The study written as a run, then stripped of its preferences and its emission, and
    // opened; a design of each kind is in it for the contours and the parallel analysis.
    void OpenWithoutRecords(const std::string& name, const SampleStudy& study) {
        runDir_ = WriteRun(name, study, [this](PtBase* db) {
            PtHolder<FBarrierDesign> design(new FBarrierDesign);
            design->name_ = "Design A";
            ASSERT_EQ(design->Assign(db), PtOK);
            ASSERT_EQ(design->Store(), PtOK);
            barrierDesign_ = design->GetId();
            PtHolder<TLDesign> parallel(MakePBDesign(
                db, {.surface = PBTrench(), .roadways = {{50, 0}}, .locations = {{150, 5}}}));
            PtHolder<TLSource> roadway;
            ASSERT_EQ(parallel->sources_.Get(roadway.out(), 0, PtSTART), PtOK);
            GivePBTraffic(db, roadway.get(), {{0, 1000, 60}, {2, 50, 60}});
            parallelDesign_ = parallel->GetId();
            ASSERT_TRUE(GiveZonesTolerance(db, 1));  // a zone calculates at a tolerance above 0
            for (const PtClassInfo* cls :
                 {&FPreferences::StaticClassInfo(), &FEmission::StaticClassInfo(),
                  &FEmissionElementStruct::StaticClassInfo()}) {
                std::vector<PtObjectId> ids;
                ASSERT_EQ(db->ListIds(*cls, ids), PtOK);
                for (const PtObjectId id : ids) {
                    PtObject* o = nullptr;
                    ASSERT_EQ(db->Load(id, o), PtOK);
                    EXPECT_EQ(o->Delete(), PtOK);
                    o->Release();
                }
            }
        });
        const auto classes = RecordsByClass(runDir_);
        ASSERT_FALSE(classes.count("FPreferences") || classes.count("FEmission"));
        OpenRun(runDir_);
        plan_ = FindView<FPlanView>();
        ASSERT_NE(plan_, nullptr);
        Picture(plan_);
        boxes_->Clear();
    }
    bool HasRecords() {
        PtBase* db = Doc()->GetDatabase();
        return PtAllSet<FPreferences>(db).GetNum() > 0 && PtAllSet<FEmission>(db).GetNum() > 0;
    }
    RowsById FileRows() { return StoredRowsById(runDir_); }
    // The window the command is chosen in made the active one.
    static void Bring(TWindow* view) {
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        if (auto* child = dynamic_cast<TMDIChild*>(view->GetParent())) child->Activate();
        Settle();
    }
    long ReceiversWithResults() {
        long n = 0;
        PtAllSet<FReceiver> receivers(Doc()->GetDatabase());
        for (long i = 0; i < receivers.GetNum(); ++i) {
            PtHolder<FReceiver> r;
            if (receivers.Get(r.out(), i, PtSTART) == PtOK && !r->results_.IsEmpty()) ++n;
        }
        return n;
    }
    long ContourPoints() {
        long n = 0;
        KX_DATA_AREA* area = dynamic_cast<FKXData*>(Doc()->GetDrawingData())->GetDataArea();
        for (const LL_LIST_ITEM* i = area->entities->head; i; i = i->next)
            if (std::string(static_cast<const KX_ENTITY*>(i->data)->layer) == kContourLayer) ++n;
        return n;
    }

    struct Calculation {
        const char* what;
        SampleStudy study;
        std::function<void()> choose;      // the command, from the window it belongs to
        std::function<bool()> calculated;  // whether it left what a calculation leaves
    };

    TempDir plotterDir_;
    std::string runDir_;
    PtObjectId barrierDesign_ = kNoObject, parallelDesign_ = kNoObject;
    FPlanView* plan_ = nullptr;
    PtHolder<TLDesign> shown_;
    FParallelBarrierView* parallelView_ = nullptr;
    FContourLaunch previousLaunch_;
};

// The sample highway heard at one receiver.
SampleStudy OneReceiverStudy() {
    SampleStudy study = StandardSampleRun();
    study.receivers.resize(1);
    return study;
}

TEST_F(CalculationsMakingTheRunsRecords, StopAtTheFirstFailedStoreAndLeaveTheRunAsItWas) {
    const Calculation calculations[] = {
        {"Calculate > Sound Levels", OneReceiverStudy(),
         [this] {
             Bring(plan_);
             EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
         },
         [this] { return ReceiversWithResults() > 0; }},
        {"Calculate Sound Level Contour", QuietZoneStudy(),
         [this] {
             Bring(plan_);
             plan_->CmSelectKind(kEntityContourZone);
             EXPECT_TRUE(app_->RouteCommand(kCmSoundLevelContour));
         },
         [this] {
             FContourFileManager* contours = ContourFileManagerOf(*plan_);
             const bool grid = fs::exists(runDir_ + "/temp.grd");
             EXPECT_EQ(contours->IsGridPathEmpty(), !grid);
             // The plotter's drawing is there only when the plotter ran.
             EXPECT_EQ(fs::exists(runDir_ + "/" + kPlotterOutputFile) ||
                           fs::exists(runDir_ + "/" + kFinalOutputFile),
                       grid);
             EXPECT_EQ(ContourPoints() > 0, grid);
             return grid;
         }},
        {"Input > Input Check", OneReceiverStudy(),
         [this] {
             Bring(plan_);
             EXPECT_TRUE(app_->RouteCommand(kCmInputCheck));
         },
         [this] {
             // The check's answer is its list of findings, closed by its summary.
             auto* list = FindView<FListView>();
             if (!list) return false;
             const std::vector<std::string> lines = list->Lines();
             EXPECT_FALSE(lines.empty());
             return !lines.empty() && (lines.back() == ApplicationText(kTextCheckSuccessful) ||
                                       lines.back().starts_with("Found "));
         }},
        {"Parallel Barriers > Calculate", QuietZoneStudy(),
         [this] {
             if (!parallelView_) {
                 PtObject* o = nullptr;
                 ASSERT_EQ(Doc()->GetDatabase()->Load(parallelDesign_, o), PtOK);
                 shown_.reset(static_cast<TLDesign*>(o));
                 parallelView_ = dynamic_cast<FParallelBarrierView*>(
                     ShowParallelBarrierView(*Doc(), shown_.get()));
                 ASSERT_NE(parallelView_, nullptr);
                 Shot(parallelView_);
                 boxes_->Clear();
             }
             Bring(parallelView_);
             CheckWindows windows;
             EXPECT_TRUE(app_->RouteCommand(kCmParallelCalculate));
         },
         [this] { return shown_->calculationStatus_ == kTLResultsValid; }},
    };
    int run = 0;
    for (const Calculation& c : calculations) {
        for (const bool lose : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (lose ? ", transaction lost" : ""));
            shown_.reset();
            parallelView_ = nullptr;
            OpenWithoutRecords("run" + std::to_string(++run), c.study);
            PtBase* db = Doc()->GetDatabase();
            bool made = false;
            for (long at = 0; at < 50 && !made; ++at) {
                SCOPED_TRACE("failing at write " + std::to_string(at));
                // The run as the user last saved it, changed since the try before.
                PtObjectId renamed = kNoObject;
                const std::string name = "changed " + std::to_string(at);
                if (at > 0) {
                    renamed = RenameFirstReceiver(name);
                    app_->GetDocManager()->CmFileSave();
                    Settle();
                    ASSERT_FALSE(Doc()->IsDirty());
                }
                const auto before = FileRows();
                if (renamed != kNoObject) {
                    ASSERT_TRUE(before.count(renamed));
                    ASSERT_NE(before.at(renamed).find(name), std::string::npos);
                }
                boxes_->Clear();
                db->FailWritesAfter(at, PtErrDiskFull, lose);
                c.choose();
                db->FailWritesAfter(-1);
                Settle();
                // Once both are made, what fails next is the calculation's own writing.
                made = HasRecords();
                if (made) break;

                const std::string told = ToldBoxes(*boxes_);
                ASSERT_EQ(boxes_->Boxes().size(), 1u) << told;
                EXPECT_NE(told.find("disk is full"), std::string::npos) << told;
                EXPECT_FALSE(c.calculated());
                EXPECT_EQ(ReceiversWithResults(), 0);
                EXPECT_FALSE(IsLongOperationRunning());
                const auto after = FileRows();
                EXPECT_EQ(RowDifferences(after, before), "");
                if (after != before) break;
            }
            EXPECT_TRUE(made) << "the records were never made";
        }
        // With room, on a run as it was written.
        SCOPED_TRACE(std::string(c.what) + " with room");
        shown_.reset();
        parallelView_ = nullptr;
        OpenWithoutRecords("run" + std::to_string(++run), c.study);
        c.choose();
        Settle();
        EXPECT_TRUE(HasRecords());
        EXPECT_TRUE(c.calculated());
        for (const auto& box : boxes_->Boxes())
            EXPECT_EQ(box.text.find("disk is full"), std::string::npos) << box.text;
        boxes_->Clear();
    }
    shown_.reset();
}

}  // namespace
}  // namespace vek::test
