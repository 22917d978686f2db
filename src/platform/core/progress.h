// progress.h — the progress dialog of every long operation, as the operations
// see it. The GUI installs a factory that makes the real dialog; without one a
// headless dialog is made that shows nothing and is never cancelled, so the
// calculations run and test without a window.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/longop.h"
#include "platform/core/types.h"

namespace vek {

// Answers of StepAndPoll and the dialog's result.
enum : int16 { kProgressRunning = 0, kProgressOk = 1, kProgressCancel = 2 };

class FProgressDialog {
public:
    // Counts as a running long operation until destroyed.
    FProgressDialog() : busy_(FLongOperationKind::Progress) {}
    virtual ~FProgressDialog() = default;
    FProgressDialog(const FProgressDialog&) = delete;
    FProgressDialog& operator=(const FProgressDialog&) = delete;

    virtual void SetLine1Text(const std::string& text) = 0;
    virtual void SetLine2Text(const std::string& text) = 0;
    virtual void LoadLine1Text(uint32 stringId) = 0;  // a string-table text, "" when missing
    virtual void LoadLine2Text(uint32 stringId) = 0;
    virtual void ClearLine1() = 0;
    virtual void ClearLine2() = 0;
    virtual void SetRange(int16 minimum, int16 maximum) = 0;
    virtual void SetPosition(int16 value) = 0;
    virtual void EnableOk(bool enable) = 0;
    virtual void EnableCancel(bool enable) = 0;
    virtual void Show() = 0;
    // Sets the gauge to position; when position is a multiple of every, lets
    // waiting messages through (or only repaints with refreshOnly) and answers
    // the result: 0 running, 1 OK, 2 Cancel.
    virtual int16 StepAndPoll(int16 position, int16 every, bool refreshOnly) = 0;
    virtual int16 GetResult() const = 0;

private:
    FLongOperation busy_;
};

// What a timed wait asks every 2000 ms; 1 means the awaited event happened.
class FTimerCondition {
public:
    virtual ~FTimerCondition() = default;
    virtual int16 IsMet() = 0;
};

// The progress dialog that waits for an outside event.
class FTimerProgressDialog : public virtual FProgressDialog {
public:
    virtual void SetCondition(FTimerCondition* condition) = 0;  // not owned
    virtual void StartTimer() = 0;
    virtual bool IsTimerRunning() const = 0;
    virtual bool IsConditionMet() const = 0;
};

// Makes a progress dialog (owner may be null) with the gauge range minimum to
// maximum and the caption, created modeless and shown.
std::unique_ptr<FProgressDialog> CreateProgressDialog(TWindow* owner, int16 minimum, int16 maximum,
                                                      const std::string& caption);
std::unique_ptr<FTimerProgressDialog> CreateTimerProgressDialog(TWindow* owner, int16 minimum,
                                                                int16 maximum,
                                                                const std::string& caption);

struct ProgressDialogFactory {
    std::function<std::unique_ptr<FProgressDialog>(TWindow*, int16, int16, const std::string&)>
        plain;
    std::function<std::unique_ptr<FTimerProgressDialog>(TWindow*, int16, int16, const std::string&)>
        timed;
};
// Installs the factory and answers the one it replaces (empty functions restore headless ones).
ProgressDialogFactory SetProgressDialogFactory(ProgressDialogFactory factory);

// Shows nothing, keeps what it is told and is never cancelled; a timed wait
// asks its condition at every poll that lets messages through.
class HeadlessProgressDialog : public FTimerProgressDialog {
public:
    HeadlessProgressDialog(int16 minimum, int16 maximum, std::string caption);

    void SetLine1Text(const std::string& text) override { line1_ = text; }
    void SetLine2Text(const std::string& text) override { line2_ = text; }
    void LoadLine1Text(uint32 stringId) override;
    void LoadLine2Text(uint32 stringId) override;
    void ClearLine1() override { line1_.clear(); }
    void ClearLine2() override { line2_.clear(); }
    void SetRange(int16 minimum, int16 maximum) override;
    void SetPosition(int16 value) override { position_ = value; }
    void EnableOk(bool) override {}
    void EnableCancel(bool) override {}
    void Show() override {}
    int16 StepAndPoll(int16 position, int16 every, bool refreshOnly) override;
    int16 GetResult() const override { return kProgressRunning; }

    void SetCondition(FTimerCondition* condition) override;
    void StartTimer() override { timerRunning_ = true; }
    bool IsTimerRunning() const override { return timerRunning_; }
    bool IsConditionMet() const override { return conditionMet_; }

    const std::string& Caption() const { return caption_; }
    const std::string& Line1() const { return line1_; }
    const std::string& Line2() const { return line2_; }
    int16 Minimum() const { return minimum_; }
    int16 Maximum() const { return maximum_; }
    int16 Position() const { return position_; }

private:
    int16 minimum_, maximum_, position_;
    std::string caption_, line1_, line2_;
    FTimerCondition* condition_ = nullptr;
    bool timerRunning_ = false;
    bool conditionMet_ = false;
};

}  // namespace vek
