// contlvl.h — Contours | Define Contour Levels: the run's two sets of contour levels, absolute
// (dBA, for sound-level contours) and relative (dB, for noise-reduction and level-difference
// contours), each a minimum, a maximum and a step, edited in one modal settings dialog.
#pragma once
#include <memory>

#include "dialogs/prefbase.h"

namespace vek {

class FContourLevelsDialog : public FPreferencesBaseDialog {
public:
    FContourLevelsDialog(TWindow* parent, FZORDocument* document,
                         uint32 resId = kContourLevelsDialog, TModule* module = nullptr);
    // Reading from the dialog puts a minimum above its maximum in order, in the fields too.
    void TransferPreferences(TTransferDirection direction) override;
    // A step of 0 would give the plotter no levels to draw: refused, the dialog stays open.
    void CmOk() override;

protected:
    // Stored levels out of range are replaced by the defaults before they are shown.
    void SetupWindow() override;

private:
    std::unique_ptr<TEdit> edits_[6];  // absolute min, max, step; relative min, max, step
};

// Command 101 on the current run.
void RegisterContourLevelsCommand(FCommandRegistry& registry);

}  // namespace vek
