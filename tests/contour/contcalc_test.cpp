// The contour calculators: what they give where nothing sounds, what the
// sound level gives beside Calculate Sound Levels, and the working receiver
// that never reaches the run's files.
#include "contour/contcalc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/calcsnd.h"
#include "calcsnd/results.h"
#include "contourfixture.h"
#include "examples/samplerun.h"

namespace vek {
namespace {

class ContourCalculatorTest : public test::ContourRunTest {
protected:
    // A highway of three segments and a wall beside it, without perturbation steps.
    SampleStudy Study() {
        SampleStudy study;
        SampleRoadway road;
        road.name = "Highway";
        for (int i = 0; i <= 3; ++i) road.points.push_back({float32(-300 + 200 * i), 0, 0});
        study.roadways.push_back(road);
        SampleBarrier wall;
        wall.name = "Wall";
        wall.points = {{-200, 40, 0}, {200, 40, 0}};
        wall.heightFeet = 12;
        study.barriers.push_back(wall);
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

}  // namespace
}  // namespace vek
