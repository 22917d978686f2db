// The contour calculators: what they give where nothing sounds, what the
// sound level gives beside Calculate Sound Levels, and the working receiver
// that never reaches the run's files.
#include "contour/contcalc.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "calcsnd/calcsnd.h"
#include "calcsnd/results.h"
#include "contour/grid.h"
#include "contour/nmplot.h"
#include "contourfixture.h"
#include "examples/samplerun.h"
#include "platform/core/progress.h"
#include "support/highwaystudy.h"
#include "support/killedchild.h"
#include "support/storedrows.h"

namespace vek {
namespace {

class ContourCalculatorTest : public test::ContourRunTest {
protected:
    // A highway of three segments and a wall beside it, without perturbation steps.
    SampleStudy Study() {
        SampleStudy study = test::HighwayAndWall(-300, 200, 0, {{-200, 40, 0}, {200, 40, 0}}, 12);
        study.receivers.push_back({"R1", {30, 120, 2}, 5});
        return study;
    }
    FCalcContext context_;
};

TEST_F(ContourCalculatorTest, NoRoadwaysGiveZero) {
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    SoundLevelCalculator level(run_.get(), 5, nullptr, preferences.get(), context_);
    ASSERT_TRUE(level.IsReady());
    EXPECT_EQ(level.CalculateAt(10, 20, 0, nullptr), 0.0f);
    NoiseReductionCalculator reduction(run_.get(), 5, nullptr, preferences.get(), context_);
    EXPECT_EQ(reduction.GetKind(), 1);
    EXPECT_EQ(reduction.CalculateAt(10, 20, 0, nullptr), 0.0f);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// With no design, the level at a receiver's place and height is the level
// Calculate Sound Levels gives that receiver with the barriers at input height.
TEST_F(ContourCalculatorTest, SoundLevelIsTheReceiversLevel) {
    ASSERT_EQ(BuildSampleRun(*run_, Study()), PtOK);
    CalculateSoundLevels(nullptr, run_.get());
    ASSERT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
    float32 stored = 0;
    {
        FReceiverAllSet receivers(&db_);
        FReceiver* r = nullptr;
        ASSERT_EQ(receivers.Get(r, 0, PtSTART), PtOK);
        FReceiverResults* results = nullptr;
        ASSERT_EQ(r->results_.Get(results), PtOK);
        stored = results->inputHeightEnergy_;
        results->Release();
        receivers.Unget(r);
    }
    ASSERT_GT(stored, 0);
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    const long receiversBefore = FReceiverAllSet(&db_).GetNum();
    {
        SoundLevelCalculator level(run_.get(), 5, nullptr, preferences.get(), context_);
        // The working receiver is no receiver of the run.
        EXPECT_EQ(FReceiverAllSet(&db_).GetNum(), receiversBefore);
        EXPECT_EQ(level.GetReceiver()->name_.str(), "Contour Receiver");
        const float value = level.CalculateAt(30, 120, 2, nullptr);
        EXPECT_NEAR(value, 10 * std::log10(stored), 0.01);
        // Once more at the same place: nothing of the first point stays behind.
        EXPECT_FLOAT_EQ(level.CalculateAt(30, 120, 2, nullptr), value);
        // Noise reduction without a design: both sums alike, 0 dB.
        NoiseReductionCalculator none(run_.get(), 5, nullptr, preferences.get(), context_);
        EXPECT_NEAR(none.CalculateAt(30, 120, 2, nullptr), 0, 1e-4);
    }
    EXPECT_EQ(db_.RuntimeCount(), 0u);
    EXPECT_TRUE(boxes_->Boxes().empty());
}

// Tells the parent, one byte a step, that the grid is being calculated.
class SignallingProgress : public HeadlessProgressDialog {
public:
    explicit SignallingProgress(int fd)
        : HeadlessProgressDialog(0, 100, "Contour Calculation"), fd_(fd) {}
    int16 StepAndPoll(int16 position, int16 every, bool refresh) override {
        const char step = 's';
        if (::write(fd_, &step, 1) != 1) ::_exit(4);
        return HeadlessProgressDialog::StepAndPoll(position, every, refresh);
    }

private:
    int fd_;
};

// A program killed in the middle of a contour calculation: the run opens with every object it
// held before, byte for byte, and holds nothing of the calculation; no contour set is there.
TEST_F(ContourCalculatorTest, KilledDuringAContourCalculationTheRunIsAsItWas) {
    ASSERT_EQ(BuildSampleRun(*run_, Study()), PtOK);
    {
        // A zone wide enough and fine enough for the grid to take a while.
        PtHolder<FContourZone> zone(test::StoreOutline<FContourZone, FPoint>(
            &db_, {{-3000, -3000, 0}, {3000, -3000, 0}, {3000, 3000, 0}, {-3000, 3000, 0}}));
        zone->minimumGridSpacing_.SetValue(10);
        ASSERT_EQ(zone->Store(), PtOK);
    }
    const PtObjectId zoneId = [&] {
        std::vector<PtObjectId> ids;
        db_.ListIds(FContourZone::StaticClassInfo(), ids);
        return ids.empty() ? PtObjectId{0} : ids.front();
    }();
    ASSERT_NE(zoneId, PtObjectId{0});
    run_.reset();
    db_.Close();
    const auto before = test::StoredRows(runDir_);
    ASSERT_FALSE(before.empty());

    int steps = 0;
    const int status = test::RunChildUntilKilled(
        [&](int signals) {
            PtBase db;
            db.Connect();
            if (db.Open(runDir_, 2, dict_, Classes()) != PtOK) return 2;
            FDatabaseRun run(&db);
            db.BeginTransaction();  // the standing transaction of an open run
            PtObject* loaded = nullptr;
            if (db.Load(zoneId, loaded) != PtOK) return 3;
            PtHolder<FContourZone> zone(static_cast<FContourZone*>(loaded));
            PtHolder<FPreferences> preferences(run.GetPreferences());
            FCalcContext context;
            SoundLevelCalculator level(&run, 5, nullptr, preferences.get(), context);
            SignallingProgress progress(signals);
            BuildContourGrid(zone.get(), &db, runDir_ + "/" + kTemporaryGridFile, &level, &progress,
                             nullptr);
            return 5;  // the grid should never be done before the kill
        },
        [&](int heard) {
            char step = 0;
            return steps < 50 && ::read(heard, &step, 1) == 1 && ++steps < 50;
        });
    ASSERT_EQ(steps, 50) << "the child ended early: " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(db_.Open(runDir_, 2, dict_, Classes()), PtOK) << db_.LastErrorDetail();
    db_.Close();
    EXPECT_EQ(test::StoredRows(runDir_), before);
    for (const char* name : {"vek.dxf", "nmplot.dxf"})
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(runDir_) / name)) << name;
    for (const auto& entry : std::filesystem::directory_iterator(runDir_)) {
        const std::string extension = entry.path().extension().string();
        EXPECT_TRUE(extension != ".slc" && extension != ".nrc" && extension != ".ldc")
            << entry.path();
    }
}

}  // namespace
}  // namespace vek
