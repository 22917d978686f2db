/*
 * Lets the user set a run's print scale and the printer margins. The constructor fetches the run's
 * preferences, SetupWindow copies them and the ini margins into the controls, and CmOk checks the
 * fields before it writes anything back. The scale goes into the preferences and with them to the
 * database, the margins only into the ini file. CmCancel lets the preferences go instead.
 */
#include "app/scaledlg.h"

#include <cstdio>
#include <cstdlib>

#include "document/zordoc.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"
#include "views/printscale.h"

namespace vek {
namespace {

constexpr const char* kModule = "SCALEDLG";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLinePreferencesStore = 210;
constexpr int kLinePreferencesRelease = 176;
constexpr int kIdOk = 1, kIdCancel = 2, kIdHelp = 998;
constexpr int kIdFitToPage = 302, kIdFixedScale = 303, kIdScale = 304, kIdScaleUnit = 305;
constexpr int kIdHMargin = 306, kIdHMarginUnit = 307, kIdVMargin = 308, kIdVMarginUnit = 309;
constexpr unsigned kEditLength = 11;
constexpr uint32 kStrUnappliedChanges = 25619;
constexpr float32 kInchesPerCentimetre = 0.39370078f;

// The caller owns the converter, here through the dialog's unique_ptr members. Entries are held to
// 0 to 99999, which CmOk checks through IsValid.
FFloat32EditConverter* MakeEdit(TDialog* dialog, int edit, int label) {
    return new FFloat32EditConverter(dialog, edit, kEditLength, label,
                                     new FFloat32RangeValidator(0, 99999, kEditLength));
}

}  // namespace

FSetPrintScaleDialog::FSetPrintScaleDialog(TWindow* parent, FZORDocument* run, uint32 resId,
                                           TModule* module)
    : TDialog(parent, resId, module),
      ok_(this, kIdOk),
      cancel_(this, kIdCancel),
      fitToPage_(this, kIdFitToPage),
      fixedScale_(this, kIdFixedScale),
      scale_(MakeEdit(this, kIdScale, kIdScaleUnit)),
      hMargin_(MakeEdit(this, kIdHMargin, kIdHMarginUnit)),
      vMargin_(MakeEdit(this, kIdVMargin, kIdVMarginUnit)),
      run_(run) {
    // run_ is declared after preferences_ and so is initialised later; the preferences are
    // therefore fetched here in the body. Without them the dialog still opens, but CmOk does
    // nothing.
    if (run_) preferences_ = run_->GetPreferences();
    SetCommandHandler(kIdHelp, [this] { CmHelp(); });
    SetCommandHandler(kIdFitToPage, [this] { scale_->EnableWindow(false); });
    SetCommandHandler(kIdFixedScale, [this] { scale_->EnableWindow(true); });
}

FSetPrintScaleDialog::~FSetPrintScaleDialog() = default;

int16 FSetPrintScaleDialog::Units() const { return preferences_ ? preferences_->units_ : 0; }

void FSetPrintScaleDialog::SetupWindow() {
    TDialog::SetupWindow();
    const int16 units = Units();
    if (preferences_) {
        const bool fit = preferences_->GetFitToPage() != 0;
        (fit ? fitToPage_ : fixedScale_).Check();
        // With fit to page the scale is still shown but cannot be edited; the two radio button
        // handlers keep to the same rule afterwards.
        scale_->EnableWindow(!fit);
        scale_->TransferValue(preferences_->printScale_, units, tdSetData);
    }
    if (QWidget* radio = fixedScale_.GetHandle())
        radio->setProperty("text", units == kMetricUnits ? "1 cm = " : "1 inch = ");
    ShowMargin("HMARGIN", *hMargin_);
    ShowMargin("VMARGIN", *vMargin_);
}

void FSetPrintScaleDialog::ShowMargin(const char* key, FFloat32EditConverter& edit) {
    char text[19] = {};
    GetIniString(key, text, sizeof text);
    // A missing or unreadable margin is no margin.
    Float32CentimetersInches margin(static_cast<float32>(std::atof(text)));
    edit.TransferValue(margin, Units(), tdSetData);
}

void FSetPrintScaleDialog::StoreMargin(const char* key, FFloat32EditConverter& edit) {
    Float32CentimetersInches margin;
    edit.TransferValue(margin, Units(), tdGetData);
    char text[32];
    // Six decimals, so 0.75 goes out as 0.750000, which ShowMargin reads back with atof.
    std::snprintf(text, sizeof text, "%f", static_cast<double>(margin.Value()));
    WriteIniString(key, text);
}

void FSetPrintScaleDialog::CmOk() {
    if (!run_ || !preferences_) return;
    if (run_->QueryUnappliedChanges(true, kStrUnappliedChanges, nullptr)) return;
    // Nothing is stored while a field holds a value its validator refuses.
    for (FFloat32EditConverter* edit : {scale_.get(), hMargin_.get(), vMargin_.get()})
        if (!edit->IsValid(true)) return;

    const int16 units = Units();
    // The length in inches of the paper unit in the label: 0.39370078 for "1 cm = ", 1 for "1 inch
    // = ".
    preferences_->paperUnit_ = units == kMetricUnits ? kInchesPerCentimetre : 1.0f;
    preferences_->SetFitToPage(fitToPage_.GetCheck() == BF_CHECKED ? 1 : 0);
    scale_->TransferValue(preferences_->printScale_, units, tdGetData);  // also when disabled
    if (const int16 st = preferences_->Store(PtDEEP); st != PtOK)
        ReportDBError(this, st, kModule, kLinePreferencesStore);
    run_->MarkChanged(false, true);
    StoreMargin("HMARGIN", *hMargin_);
    StoreMargin("VMARGIN", *vMargin_);
    if (CanClose()) CloseWindow(IDCANCEL);
}

void FSetPrintScaleDialog::CmCancel() {
    if (!CanClose()) return;
    // The preferences are let go unchanged: nothing of the dialog reaches the run.
    if (preferences_) {
        // The holder gives up the object first, so that Release can be called by hand and its
        // status shown, and the destructor does not release it a second time.
        const int16 st = preferences_.release()->Release();
        if (st != PtOK) ReportDBError(this, st, kModule, kLinePreferencesRelease);
    }
    CloseWindow(IDCANCEL);
}

void FSetPrintScaleDialog::CmHelp() {
    if (WinHelp(this, "vek.hlp", HELP_CONTEXT, GetResId())) helpUsed_ = 1;
}

// Both CmOk and CmCancel ask this before CloseWindow. Help that was opened from here is told to
// quit even if the base class then refuses to close.
bool FSetPrintScaleDialog::CanClose() {
    if (helpUsed_) WinHelp(this, "vek.hlp", HELP_QUIT, 0);
    return TDialog::CanClose();
}

void InstallPrintScaleDialog() {
    SetPrintScaleDialogRunner([](TWindow* parent, FZORDocument& run) {
        // The dialog is a local object, so preferences it still holds after Execute are released
        // when the lambda ends.
        FSetPrintScaleDialog dialog(parent, &run);
        dialog.Execute();
    });
}

}  // namespace vek
