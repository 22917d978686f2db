#include "parallel/pbarcalc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "designfixture.h"
#include "platform/core/longop.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "resources/resource.h"
#include "support/tempdir.h"

namespace vek::test {
namespace {

// Runs the test in a directory of its own: the diagnostic file is written
// into the current directory.
class ScopedCurrentDir {
public:
    ScopedCurrentDir() : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~ScopedCurrentDir() { std::filesystem::current_path(old_); }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::filesystem::path old_;
};

class ParallelCalculateTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        LoadApplicationResources();
        view_.isDirty = [this] { return dirty_; };
        view_.calculated = [this](TLDesign* design) { calculated_.push_back(design); };
    }

    int16 Calculate(TLDesign* design) {
        return CalculateParallelDesign(nullptr, run_.get(), design, view_);
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : boxes_->Boxes()) {
            EXPECT_EQ(box.caption, "Parallel barrier design");
            texts.push_back(box.text);
        }
        boxes_->Clear();
        return texts;
    }

    ScopedWindowsDir windowsDir_;
    ScopedCurrentDir currentDir_;
    CheckWindows windows_;
    FParallelCalculateView view_;
    bool dirty_ = false;
    std::vector<TLDesign*> calculated_;
};

DesignSpec Small() { return {Trench(), {{-50, 5}, {150, 5}}, {{50, 0}}}; }

TEST_F(ParallelCalculateTest, ACompletedCalculationStoresItsResults) {
    TLDesign* design = Design(Small());
    design->remembered_ = 1;
    EXPECT_EQ(Calculate(design), kParallelCalculated);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Process completed successfully"});
    EXPECT_EQ(design->calculationStatus_, kTLResultsValid);
    EXPECT_EQ(design->remembered_, 0);
    for (float32 v : StoredResults(design)) EXPECT_NE(v, kNoParallelResult);
    EXPECT_EQ(calculated_, std::vector<TLDesign*>{design});
    // The check ran under the guard; the calculation did not suspend again.
    EXPECT_EQ(guard_->prompts, (std::vector<uint32>{25654, 25650}));
    EXPECT_EQ(guard_->suspends, 1);
    EXPECT_EQ(guard_->resumes, 1);
    EXPECT_EQ(windows_.progress.caption, "Tollmar Calculation");
    EXPECT_EQ(windows_.dialogs, 2);  // the check's and the calculation's
    // No diagnostics asked for: no file.
    EXPECT_FALSE(std::filesystem::exists(currentDir_.path() / "tollmar.zor"));
}

// While the calculation runs it is a long operation of its own kind; while
// another one runs it does not start.
TEST_F(ParallelCalculateTest, OneLongOperationAtATime) {
    TLDesign* design = Design(Small());
    bool during = false;
    view_.isDirty = [&] {
        during = IsLongOperationRunning(FLongOperationKind::ParallelCalculation);
        return false;
    };
    ASSERT_EQ(Calculate(design), kParallelCalculated);
    BoxTexts();
    EXPECT_TRUE(during);
    EXPECT_FALSE(IsLongOperationRunning());

    FLongOperation other(FLongOperationKind::Calculation);
    EXPECT_EQ(Calculate(design), kParallelNotCalculated);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(guard_->suspends, 1);  // not even the check began
}

TEST_F(ParallelCalculateTest, ValidResultsAreKeptUnlessTheUserDiscardsThem) {
    TLDesign* design = Design(Small());
    ASSERT_EQ(Calculate(design), kParallelCalculated);
    BoxTexts();
    const std::vector<float32> first = StoredResults(design);

    boxes_->QueueAnswer(IDNO);
    EXPECT_EQ(Calculate(design), kParallelNotCalculated);
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Current data is valid.\nDiscard and recalculate?"});
    EXPECT_EQ(design->calculationStatus_, kTLResultsValid);
    EXPECT_EQ(calculated_.size(), 1u);

    boxes_->QueueAnswer(IDYES);
    EXPECT_EQ(Calculate(design), kParallelCalculated);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Current data is valid.\nDiscard and recalculate?",
                                        "Process completed successfully"}));
    EXPECT_EQ(StoredResults(design), first);

    // Changes the check's guard had applied leave nothing valid to ask about.
    dirty_ = true;
    EXPECT_EQ(Calculate(design), kParallelCalculated);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Process completed successfully"});
}

TEST_F(ParallelCalculateTest, AFailedCheckCalculatesNothing) {
    DesignSpec spec = Small();
    spec.locations.push_back({50, 20});  // inside the cross section
    TLDesign* design = Design(spec);
    EXPECT_EQ(Calculate(design), kParallelNotCalculated);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(design->calculationStatus_, kTLNotCalculated);
    EXPECT_TRUE(calculated_.empty());
    for (float32 v : StoredResults(design)) EXPECT_EQ(v, kNoParallelResult);
}

// Cancel while the rays are traced: status 2, the earlier results stay.
TEST_F(ParallelCalculateTest, CancelLeavesTheDesignAborted) {
    TLDesign* design = Design(Small());
    ASSERT_EQ(Calculate(design), kParallelCalculated);
    BoxTexts();
    const std::vector<float32> before = StoredResults(design);

    dirty_ = true;
    // The check polls once per location and roadway; the next poll is the
    // tracing's at its 500th ray.
    windows_.progress.polls = 0;
    windows_.progress.cancelAtPoll = 4;
    EXPECT_EQ(Calculate(design), kParallelAborted);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Process Aborted"});
    EXPECT_EQ(design->calculationStatus_, kTLAborted);
    EXPECT_EQ(StoredResults(design), before);
    EXPECT_EQ(calculated_.size(), 2u);
}

// A conversion that fails part-way (a roadway's traffic choice is gone) ends
// the calculation as failed and stores nothing into the locations.
TEST_F(ParallelCalculateTest, AFailedConversionIsAnAbortedCalculation) {
    TLDesign* design = Design({Trench(), {{-50, 5}}, {{30, 0}, {70, 0}}});
    ASSERT_TRUE(DeleteTrafficOf(design, 1));

    EXPECT_EQ(Calculate(design), kParallelAborted);
    std::vector<std::string> captions;
    for (const auto& box : boxes_->Boxes()) captions.push_back(box.caption);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "Parallel barrier design");
    EXPECT_EQ(boxes_->Boxes().back().text, "Process Aborted");
    EXPECT_EQ(captions.front(), "DB Error");  // the missing traffic was shown
    boxes_->Clear();
    EXPECT_EQ(design->calculationStatus_, kTLAborted);
    EXPECT_EQ(StoredResults(design), std::vector<float32>{kNoParallelResult});
    EXPECT_EQ(calculated_.size(), 1u);
}

TEST_F(ParallelCalculateTest, DiagnosticsWriteTheInputSummary) {
    ASSERT_TRUE(WritePrivateProfileString("Diagnostics", "parallel", "1", kVekIniFile));
    ASSERT_EQ(GetDiagnosticsParallel(), 1);
    ASSERT_EQ(Calculate(Design(Small())), kParallelCalculated);
    BoxTexts();
    std::ifstream file(currentDir_.path() / "tollmar.zor");
    ASSERT_TRUE(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Hyperbolic Tangent Barrier Attenuation Formula Used");
    EXPECT_EQ(lines[1], "Target Radius =  1.0");
    EXPECT_EQ(lines[2], "Max. Barrier Atten. = 100.0");
    EXPECT_EQ(lines[3], "Random Seed =    0");
    EXPECT_EQ(lines[8], " 1      -50.0     5.0  0.5    1");
    // The lower sub-source lies on the ground: the preparation's warning follows.
    EXPECT_EQ(lines.back(), "Warning - source 1 is dangerously close to surface 3");
}

// The calculation emits the run's user-defined vehicles from its own
// context: a roadway carrying only "User vehicle 1" gets levels at 50 ft.
TEST_F(ParallelCalculateTest, UserDefinedVehiclesAreEmitted) {
    guard_->SetUserVehicle(kUser1, kAutomobiles, 41.74f, 1.15f, 50.1f);
    DesignSpec spec = Small();
    spec.roadways[0].flows = {{kUser1, 1000, 60}};
    ASSERT_TRUE(WritePrivateProfileString("Diagnostics", "parallel", "1", kVekIniFile));
    ASSERT_EQ(Calculate(Design(spec)), kParallelCalculated);
    BoxTexts();
    std::ifstream file(currentDir_.path() / "tollmar.zor");
    std::vector<std::string> sources;
    for (std::string line; std::getline(file, line);)
        if (line.rfind(" 1       50.0", 0) == 0 || line.rfind(" 2       50.0", 0) == 0)
            sources.push_back(line);
    ASSERT_EQ(sources.size(), 2u);
    for (const std::string& row : sources) {
        // Level at 50 ft: the third number of the row.
        std::istringstream in(row);
        int number;
        double x, z, level;
        in >> number >> x >> z >> level;
        EXPECT_GT(level, 40.0) << row;
    }
}

}  // namespace
}  // namespace vek::test
