#include "platform/core/progress.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class CountingCondition : public FTimerCondition {
public:
    explicit CountingCondition(int metAt) : metAt_(metAt) {}
    int16 IsMet() override { return ++asked_ >= metAt_ ? 1 : 0; }
    int asked_ = 0;

private:
    int metAt_;
};

// Without a window the dialog is never cancelled, keeps what it is told, and
// counts as a running long operation while it exists.
TEST(Progress, HeadlessDialogAndLongOperations) {
    EXPECT_FALSE(IsLongOperationRunning());
    {
        auto dialog = CreateProgressDialog(nullptr, 0, 10, "Re-numbering Points");
        EXPECT_TRUE(IsLongOperationRunning());
        EXPECT_EQ(dialog->StepAndPoll(7, 5, false), kProgressRunning);
        EXPECT_EQ(dialog->StepAndPoll(10, 0, false), kProgressRunning);  // a zero step is one
        auto* headless = dynamic_cast<HeadlessProgressDialog*>(dialog.get());
        ASSERT_NE(headless, nullptr);
        EXPECT_EQ(headless->Position(), 10);
        EXPECT_EQ(headless->Caption(), "Re-numbering Points");
    }
    EXPECT_FALSE(IsLongOperationRunning());
    {
        FLongOperation calculation(FLongOperationKind::Calculation);
        EXPECT_TRUE(IsLongOperationRunning());
        EXPECT_TRUE(IsLongOperationRunning(FLongOperationKind::Calculation));
        EXPECT_FALSE(IsLongOperationRunning(FLongOperationKind::Import));
        { FLongOperation nested(FLongOperationKind::Calculation); }
        EXPECT_TRUE(IsLongOperationRunning(FLongOperationKind::Calculation));
    }
    EXPECT_FALSE(IsLongOperationRunning());
}

// A timed wait without a window asks its condition at every poll that lets
// messages through, and ends when it is met.
TEST(Progress, HeadlessTimedWait) {
    auto dialog = CreateTimerProgressDialog(nullptr, 0, 10, "Contours");
    CountingCondition condition(3);
    dialog->SetCondition(&condition);
    dialog->StartTimer();
    int polls = 0;
    while (dialog->IsTimerRunning() && polls < 10) {
        dialog->StepAndPoll(0, 10, false);
        ++polls;
    }
    EXPECT_EQ(polls, 3);
    EXPECT_TRUE(dialog->IsConditionMet());
    dialog->SetCondition(&condition);
    EXPECT_FALSE(dialog->IsConditionMet());
}

// An installed factory makes the dialogs; an empty one brings back the headless ones.
TEST(Progress, FactoryIsReplaceable) {
    int made = 0;
    ProgressDialogFactory factory;
    factory.plain = [&made](TWindow*, int16 lo, int16 hi, const std::string& caption) {
        ++made;
        return std::unique_ptr<FProgressDialog>(
            std::make_unique<HeadlessProgressDialog>(lo, hi, caption + "!"));
    };
    ProgressDialogFactory old = SetProgressDialogFactory(factory);
    EXPECT_EQ(
        dynamic_cast<HeadlessProgressDialog&>(*CreateProgressDialog(nullptr, 0, 1, "A")).Caption(),
        "A!");
    EXPECT_EQ(made, 1);
    SetProgressDialogFactory(old);
    EXPECT_EQ(
        dynamic_cast<HeadlessProgressDialog&>(*CreateProgressDialog(nullptr, 0, 1, "A")).Caption(),
        "A");
}

}  // namespace
}  // namespace vek
