// The long-operation runner: what it refuses without changing anything, the
// results-valid flag held at -1 and put right on every exit, Cancel, the
// diagnostics files and the run-time objects deleted at the end.
#include "calcsnd/longrun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "calcsnd/calcdebg.h"
#include "calcsnd/calcfixture.h"
#include "calcsnd/runtime.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/db/ptset.h"
#include "support/databaserun.h"

#include "support/fulldisk.h"

namespace vek::test {
namespace {

// A run whose long-operation guard can be declined, as when the user keeps
// an input dialog's changes or refuses to save.
class DecliningRun : public FDatabaseRun {
public:
    using FDatabaseRun::FDatabaseRun;
    bool SuspendTransaction(uint32 apply, uint32 save, unsigned buttons) override {
        asked.push_back({apply, save});
        return !decline && FDatabaseRun::SuspendTransaction(apply, save, buttons);
    }
    void ResumeTransaction() override {
        ++resumed;
        FDatabaseRun::ResumeTransaction();
    }
    bool decline = false;
    int resumed = 0;
    std::vector<std::pair<uint32, uint32>> asked;
};

class LongRun : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        run_ = std::make_unique<DecliningRun>(&db_);
        SetFlag(2);
    }
    void SetFlag(int16 value) {
        PtHolder<FPreferences> p(run_->GetPreferences());
        p->resultsValid_ = value;
        ASSERT_EQ(p->Store(), PtOK);
    }
    int16 Flag() {
        PtHolder<FPreferences> p(run_->GetPreferences());
        return p ? p->resultsValid_ : -99;
    }
    static FLongRunSteps Steps() {
        FLongRunSteps steps;
        steps.applyPromptId = kApplyBeforeCalculating;
        steps.savePromptId = kSaveBeforeCalculating;
        steps.progressCaption = "Work";
        steps.holdResultsFlag = true;
        return steps;
    }
    long RunTimeObjects() { return PtAllSet<FRunTime>(&db_).GetNum(); }
    void AddRunTimeObject() {
        auto* segment = new FSegment;
        ASSERT_EQ(segment->Assign(&db_), PtOK);
        ASSERT_EQ(segment->Store(), PtOK);
        segment->Release();
    }

    ScopedWindowsDir windows_;
    std::unique_ptr<DecliningRun> run_;
};

// Refused: no run, another long operation, a declined guard, a failed
// precondition. The flag, the guard and the busy state are as before.
TEST_F(LongRun, RefusalsChangeNothing) {
    {
        FLongRun op(nullptr, nullptr, Steps());
        EXPECT_FALSE(op.Start());
    }
    {
        FLongOperation other(FLongOperationKind::Import);
        FLongRun op(nullptr, run_.get(), Steps());
        EXPECT_FALSE(op.Start());
        EXPECT_TRUE(run_->asked.empty());
    }
    {
        run_->decline = true;
        FLongRun op(nullptr, run_.get(), Steps());
        EXPECT_FALSE(op.Start());
        EXPECT_FALSE(IsLongOperationRunning());
        run_->decline = false;
    }
    EXPECT_EQ(run_->asked, (std::vector<std::pair<uint32, uint32>>{
                               {kApplyBeforeCalculating, kSaveBeforeCalculating}}));
    EXPECT_EQ(run_->resumed, 0);
    AddRunTimeObject();
    {
        FLongRunSteps steps = Steps();
        steps.ready = [](FLongRun&) { return false; };
        FLongRun op(nullptr, run_.get(), steps);
        EXPECT_FALSE(op.Start());
    }
    EXPECT_EQ(run_->resumed, 1);     // the guard that held was let go
    EXPECT_EQ(RunTimeObjects(), 1);  // not started: nothing deleted
    EXPECT_EQ(Flag(), 2);
    EXPECT_FALSE(IsLongOperationRunning());
}

// While it runs the flag is -1 and a long operation of its kind runs; an
// early exit puts the flag back, Finish stores the final one, and the
// run-time objects go either way.
TEST_F(LongRun, FlagAndRunTimeObjectsOnEveryExit) {
    {
        FLongRun op(nullptr, run_.get(), Steps());
        ASSERT_TRUE(op.Start());
        EXPECT_EQ(op.FlagAtStart(), 2);
        EXPECT_EQ(Flag(), -1);
        EXPECT_TRUE(IsLongOperationRunning(FLongOperationKind::Calculation));
        AddRunTimeObject();
    }  // left without Finish
    EXPECT_EQ(Flag(), 2);
    EXPECT_EQ(RunTimeObjects(), 0);
    EXPECT_EQ(run_->resumed, 1);
    EXPECT_FALSE(IsLongOperationRunning());
    {
        FLongRun op(nullptr, run_.get(), Steps());
        ASSERT_TRUE(op.Start());
        AddRunTimeObject();
        op.Finish(1);
    }
    EXPECT_EQ(Flag(), 1);
    EXPECT_EQ(RunTimeObjects(), 0);
}

// Cancel is the dialog's or a Calc break box's, and stays.
TEST_F(LongRun, CancelledByACalcBreakBoxStays) {
    FLongRun op(nullptr, run_.get(), Steps());
    ASSERT_TRUE(op.Start());
    EXPECT_FALSE(op.Cancelled());
    boxes_->QueueAnswer(IDCANCEL);
    CalcBreak(nullptr, "stop", "TEST", 1);
    EXPECT_TRUE(op.Cancelled());
    ClearCalcBreak();
    EXPECT_TRUE(op.Cancelled());
}

// A diagnostics file exists only when its setting asks for it, and is made anew.
TEST_F(LongRun, DiagnosticsFiles) {
    TempDir cwd;
    char old[4096];
    ASSERT_NE(::getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    std::ofstream(cwd / "old.txt") << "earlier text";
    {
        FLongRun op(nullptr, run_.get(), Steps());
        ASSERT_TRUE(op.Start());
        EXPECT_EQ(op.DiagnosticsFile(0, "none.txt"), nullptr);
        std::ostream* file = op.DiagnosticsFile(1, "old.txt");
        ASSERT_NE(file, nullptr);
        *file << "new";
    }
    std::ifstream in(cwd / "old.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(std::filesystem::exists(cwd / "none.txt"));

    // A disk that fills while the operation writes: the file is told as not written, with the
    // cause, once the operation ends; a file that cannot be made is told at once.
    ScopedScriptedMessageBoxes boxes;
    {
        test::ScopedFileSizeLimit disk(4 << 20);
        FLongRun op(nullptr, run_.get(), Steps());
        ASSERT_TRUE(op.Start());
        std::ostream* file = op.DiagnosticsFile(1, "big.txt");
        ASSERT_NE(file, nullptr);
        const std::string line(1000, 'x');
        for (int i = 0; i < 5000; ++i) *file << line << '\n';
        EXPECT_TRUE(boxes->Boxes().empty());
        EXPECT_EQ(op.DiagnosticsFile(1, "no such directory/d.txt"), nullptr);
        ASSERT_EQ(boxes->Boxes().size(), 1u);
        EXPECT_EQ(boxes->Boxes()[0].text,
                  "The diagnostics file no such directory/d.txt could not be written: " +
                      std::string(std::strerror(ENOENT)) + ".");
    }
    ASSERT_EQ(boxes->Boxes().size(), 2u);
    EXPECT_EQ(boxes->Boxes()[1].text, "The diagnostics file big.txt could not be written: " +
                                          test::ScopedFileSizeLimit::Cause() + ".");
    ASSERT_EQ(::chdir(old), 0);
}

}  // namespace
}  // namespace vek::test
