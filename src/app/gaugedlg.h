// gaugedlg.h — the progress dialog of every long operation: a gauge, two text
// lines, OK and Cancel; and its variant that waits for an outside event,
// asking a condition every 2000 ms.
#pragma once
#include <string>

#include "platform/core/module.h"
#include "platform/core/progress.h"
#include "platform/owl/dialog.h"
#include "resources/ids.h"

namespace vek {

class FGaugeDialog : public TDialog, public virtual FProgressDialog {
public:
    FGaugeDialog(TWindow* parent, int16 minimum, int16 maximum, const std::string& caption,
                 uint32 resId = kGaugeDialog, TModule* module = nullptr);
    ~FGaugeDialog() override;

    void SetLine1Text(const std::string& text) override;
    void SetLine2Text(const std::string& text) override;
    void LoadLine1Text(uint32 stringId) override;
    void LoadLine2Text(uint32 stringId) override;
    void ClearLine1() override;
    void ClearLine2() override;
    void SetRange(int16 minimum, int16 maximum) override;
    void SetPosition(int16 value) override;
    void EnableOk(bool enable) override;
    void EnableCancel(bool enable) override;
    // Creates the modeless window when there is none yet, and shows it.
    void Show() override;
    using TDialog::Show;
    int16 StepAndPoll(int16 position, int16 every, bool refreshOnly) override;
    int16 GetResult() const override { return result_; }

    void CmOk() override;
    void CmCancel() override;

    int16 GetMinimum() const { return minimum_; }
    int16 GetMaximum() const { return maximum_; }
    const std::string& GetCaptionText() const { return caption_; }
    TGauge& Gauge() { return gauge_; }
    std::string GetLine1() const { return line1_.GetText(); }
    std::string GetLine2() const { return line2_.GetText(); }

protected:
    void SetupWindow() override;

private:
    TGauge gauge_;
    TStatic line1_;
    TStatic line2_;
    TButton okButton_;
    TButton cancelButton_;
    int16 minimum_;
    int16 maximum_;
    std::string caption_;
    int16 result_ = kProgressRunning;
    FResourceString strings_;
};

class FTimerGaugeDialog : public FGaugeDialog, public FTimerProgressDialog {
public:
    static constexpr uint32 kTimerId = 2;
    static constexpr uint32 kTimerPeriod = 2000;

    FTimerGaugeDialog(TWindow* parent, int16 minimum, int16 maximum, const std::string& caption,
                      uint32 resId = kGaugeDialog, TModule* module = nullptr);

    void SetCondition(FTimerCondition* condition) override;
    void StartTimer() override;
    bool IsTimerRunning() const override { return timerRunning_ != 0; }
    bool IsConditionMet() const override { return conditionMet_ != 0; }
    void EvTimer(uint32 id) override;
    void CmOk() override;
    void CmCancel() override;

private:
    void StopWaiting();
    FTimerCondition* condition_ = nullptr;  // not owned
    int16 timerRunning_ = 0;
    int16 conditionMet_ = 0;
};

// Makes the progress dialogs of the long operations these dialogs.
void InstallGaugeDialogs();

}  // namespace vek
