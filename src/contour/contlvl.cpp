/*
 * Edits two sets of contour levels through six number fields and moves them between those fields
 * and the run's preferences. Setup fills the fields after invalid stored levels have been reset;
 * OK checks the two steps first and then hands over to the base dialog. One transfer routine
 * serves both directions, and on the way back it orders each range before storing it. The command
 * handler opens the dialog on the current document.
 */
#include "contour/contlvl.h"

#include <utility>

#include "document/zordoc.h"
#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"

namespace vek {

namespace {

constexpr int kFirstEdit = 101;
// Editing stops at 200 characters, as in the other settings dialogs.
constexpr unsigned kTextLength = 200;
constexpr uint32 kStepNotPositive = 26161;

// With the transfer option the edit field exchanges a float32 with its caller, which is why
// Transfer below is given the address of a number and not of text.
std::unique_ptr<TValidator> LevelValidator(float32 minimum) {
    auto validator = std::make_unique<FFloat32RangeValidator>(minimum, 999.0f, int16{6});
    validator->SetOption(TValidator::voTransfer);
    return validator;
}

}  // namespace

FContourLevelsDialog::FContourLevelsDialog(TWindow* parent, FZORDocument* document, uint32 resId,
                                           TModule* module)
    : FPreferencesBaseDialog(parent, document, resId, module) {
    // The relative minimum and maximum may lie below zero; every step and absolute level not.
    const float32 minima[6] = {0, 0, 0, -999, -999, 0};
    for (int i = 0; i < 6; ++i) {
        edits_[i] = std::make_unique<TEdit>(this, kFirstEdit + i, kTextLength);
        edits_[i]->SetValidator(LevelValidator(minima[i]));
    }
}

void FContourLevelsDialog::SetupWindow() {
    FPreferencesBaseDialog::SetupWindow();
    FPreferences* p = GetPreferences();
    if (!p) return;
    if (!p->ContourLevelsValid()) p->ResetContourLevels();
    TransferPreferences(tdSetData);
}

void FContourLevelsDialog::CmOk() {
    // Fields 2 and 5 hold the steps. The validator's lower bound of 0 lets a step of 0 through, so
    // it has to be caught here, before the base dialog takes over.
    for (int edit : {2, 5}) {
        float32 step = 0;
        if (!edits_[edit]->IsValid(false)) break;  // the base dialog tells about that field
        edits_[edit]->Transfer(&step, tdGetData);
        if (step > 0) continue;
        MessageBox(this, ApplicationText(kStepNotPositive), "Define Contour Levels",
                   MB_OK | MB_ICONEXCLAMATION);
        edits_[edit]->SetFocus();
        return;
    }
    FPreferencesBaseDialog::CmOk();
}

void FContourLevelsDialog::TransferPreferences(TTransferDirection direction) {
    FPreferences* p = GetPreferences();
    if (!p) return;
    if (direction == tdGetData) {
        // A range typed upside down is put right, where the user sees it too.
        for (int first : {0, 3}) {
            float32 low = 0, high = 0;
            edits_[first]->Transfer(&low, tdGetData);
            edits_[first + 1]->Transfer(&high, tdGetData);
            // With 80 typed as minimum and 60 as maximum the fields are rewritten to 60 and 80;
            // the loop below reads the fields again and so stores the ordered pair.
            if (low > high) {
                edits_[first]->Transfer(&high, tdSetData);
                edits_[first + 1]->Transfer(&low, tdSetData);
            }
        }
    }
    FContourLevels* sets[2] = {&p->soundLevelContours_, &p->levelDifferenceContours_};
    for (int s = 0; s < 2; ++s) {
        edits_[3 * s]->Transfer(&sets[s]->first, direction);
        edits_[3 * s + 1]->Transfer(&sets[s]->last, direction);
        edits_[3 * s + 2]->Transfer(&sets[s]->step, direction);
    }
}

void RegisterContourLevelsCommand(FCommandRegistry& registry) {
    registry.Register(kCmContourLevels, [](TWindow* parent, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run)) {
            FContourLevelsDialog dialog(parent, document);
            dialog.Execute();
        }
    });
}

}  // namespace vek
