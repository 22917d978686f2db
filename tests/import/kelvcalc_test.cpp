// A run made by the import passes the input check and calculates: the objects
// it makes are whole as the calculation reads them.
#include <gtest/gtest.h>

#include "calcsnd/calcsnd.h"
#include "calcsnd/results.h"
#include "import/kelvfixture.h"
#include "import/kelvstudy.h"

namespace vek::test {
namespace {

TEST_F(KelvImportTest, TheImportedStudyCalculates) {
    ScopedWindowsDir windows;
    ASSERT_EQ(Import(Write("study.dat", kKelvStudy), true), 1);
    CalculateSoundLevels(nullptr, &run_);
    for (const auto& box : boxes_->Boxes()) ADD_FAILURE() << box.caption << ": " << box.text;
    const auto receivers = All<FReceiver>();
    ASSERT_EQ(receivers.size(), 3u);
    for (FReceiver* receiver : receivers) {
        SCOPED_TRACE(receiver->name_.str());
        FReceiverResults* results = Load(receiver->results_);
        ASSERT_TRUE(results);
        EXPECT_EQ(results->problem_, 0);
        EXPECT_GT(results->inputHeightEnergy_, 0);
    }
    PtHolder<FPreferences> preferences(run_.GetPreferences());
    EXPECT_EQ(preferences->resultsValid_, kResultsAll);
}

}  // namespace
}  // namespace vek::test
