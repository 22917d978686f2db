/*
 * Asks the questions of the graphic edit commands and hands the answers back to the caller. The
 * subdivide and combine dialogs write through pointers given to their constructors, and do so in
 * CmOk after CanClose has agreed, so a cancelled dialog leaves the preset "no answer" values. The
 * factor dialog keeps its answer in a member that the caller reads after IDOK. SetupWindow fills
 * the controls in each of the three, and the installer at the end hands the first two dialogs to
 * the edit commands as callbacks.
 */
#include "dialogs/editdlgs.h"

#include <QAbstractButton>
#include <cstdio>
#include <cstdlib>

#include "dialogs/recvrdlg.h"
#include "dialogs/rowtext.h"
#include "document/zordoc.h"
#include "nobject/converter.h"
#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "platform/core/messagebox.h"
#include "platform/owl/help.h"
#include "views/iobjview.h"

namespace vek {

namespace {

// Control ids need to differ just within one dialog, which is why 304 can be both the length text
// of the subdivide dialog and the factor edit.
constexpr int kIdHelp = 998;
// Subdivide.
constexpr int kIdByCount = 302, kIdCount = 303, kIdLengthText = 304, kIdByLength = 305,
              kIdLength = 306, kIdLengthUnit = 307, kIdName = 309, kIdLengthLabel = 310;
// Combine.
constexpr int kIdNewName = 315, kIdFirst = 316, kIdSecond = 317;
// Adjustment factor.
constexpr int kIdFactor = 304;

// A null object gives the untouched, empty name, so the dialogs can build their texts without
// checking first.
std::string NameOf(const FPolylineObject* object) {
    PtString name;
    if (object) object->GetName(name);
    return std::string(name.c_str());
}

// The text goes straight to the Qt button behind the control; a control without a handle, or whose
// handle is not a button, keeps what it shows.
void SetButtonText(TControl& control, const std::string& text) {
    if (auto* button = qobject_cast<QAbstractButton*>(control.GetHandle()))
        button->setText(QString::fromStdString(text));
}

}  // namespace

FEditCommandDialog::FEditCommandDialog(TWindow* parent, uint32 resId, TModule* module)
    : TDialog(parent, resId, module) {
    SetCommandHandler(kIdHelp, [this] { CmHelp(); });
}

void FEditCommandDialog::CmCancel() {
    if (CanClose()) CloseWindow(IDCANCEL);
}

void FEditCommandDialog::CmHelp() {
    // The dialog's resource id doubles as its help context number, so a new dialog needs a help
    // page under its own id. The flag records whether the help really opened.
    m_bHelpOpened = WinHelp(this, "vek.hlp", HELP_CONTEXT, GetResId()) ? 1 : 0;
}

// Help pressed once closes the help window with the dialog.
bool FEditCommandDialog::CanClose() {
    // The help is closed before the base class and the controls are asked, so it goes even when
    // they then refuse to close. Clearing the flag keeps the next attempt from sending HELP_QUIT
    // again.
    if (m_bHelpOpened) WinHelp(this, "vek.hlp", HELP_QUIT, 0);
    m_bHelpOpened = 0;
    return TDialog::CanClose() && ControlsCanClose();
}

// ---- subdivide -------------------------------------------------------------------------------

FSubDivideSegmentDialog::FSubDivideSegmentDialog(TWindow* parent, FZORDocument& document,
                                                 FPolylineObject* object, FPoint* first,
                                                 float32 length, int16* count,
                                                 float32* segmentLength, uint32 resId,
                                                 TModule* module)
    : FEditCommandDialog(parent, resId, module),
      document_(document),
      object_(object),
      first_(first),
      length_(length),
      count_(count),
      segmentLength_(segmentLength),
      ok_(this, IDOK),
      cancel_(this, IDCANCEL),
      byCount_(this, kIdByCount),
      byLength_(this, kIdByLength),
      countEdit_(this, kIdCount, 7),
      lengthEdit_(this, kIdLength, 11, kIdLengthUnit,
                  new FFloat32RangeValidator(0.0f, 99999.0f, 11, "%.2f")),
      nameText_(this, kIdName, 50),
      lengthText_(this, kIdLengthText, 11),
      lengthLabel_(this, kIdLengthLabel, 50) {
    // CmOk overwrites one of the two at most, and both validators start at 0, so -1 marks the
    // question not answered. Choosing 4 segments gives a count of 4 and leaves the length at -1.
    if (count_) *count_ = -1;
    if (segmentLength_) *segmentLength_ = -1.0f;
    countEdit_.SetValidator(std::make_unique<FInt16RangeValidator>(0, 99, 7));
    SetCommandHandler(kIdByCount, [this] { CmByCount(); });
    SetCommandHandler(kIdByLength, [this] { CmByLength(); });
}

int16 FSubDivideSegmentDialog::Units() const { return document_.GetUnits(); }

void FSubDivideSegmentDialog::SetupWindow() {
    TDialog::SetupWindow();
    // The segment is named by its object and the number of its first point, as in "Main::3";
    // without a first point the number is 0.
    nameText_.SetText(NameOf(object_) + "::" + std::to_string(first_ ? first_->number_ : 0));
    countEdit_.SetText("2");
    byCount_.Check();
    // Called directly so that the enabled edits agree with the button just checked.
    CmByCount();
    Float32MetersFeet length(length_);
    // Up to 18 characters of the template's label are kept, and the unit of the run is added
    // behind them.
    std::string label = lengthLabel_.GetText().substr(0, 18);
    lengthLabel_.SetText(label + " (" + length.UnitLabel(Units()) + "):");
    lengthText_.SetText(FormatString("%.2f", length.Get(Units())));
    // Half the length goes with the proposed count of 2: a segment of 100 feet offers 50 feet,
    // shown in the run's unit.
    Float32MetersFeet half(length_ / 2.0f);
    lengthEdit_.TransferValue(half, Units(), tdSetData);
    // The unit static is empty on the template; here it still reads " (ft):" like the label.
    lengthEdit_.GetLabel().SetText(std::string(" (") + half.UnitLabel(Units()) + "):");
}

// CmByCount and CmByLength are mirror images: one edit takes input at a time, and the disabled one
// keeps its text, so switching back and forth loses nothing.
void FSubDivideSegmentDialog::CmByCount() {
    lengthEdit_.EnableWindow(false);
    countEdit_.EnableWindow(true);
}

void FSubDivideSegmentDialog::CmByLength() {
    lengthEdit_.EnableWindow(true);
    countEdit_.EnableWindow(false);
}

void FSubDivideSegmentDialog::CmOk() {
    if (!CanClose()) return;
    if (byLength_.GetCheck() == BF_CHECKED) {
        Float32MetersFeet value;
        // The typed text is in the run's unit; going through Float32MetersFeet lets Value() hand
        // the caller feet whatever that unit is.
        lengthEdit_.TransferValue(value, Units(), tdGetData);
        if (segmentLength_) *segmentLength_ = value.Value();
    } else if (byCount_.GetCheck() == BF_CHECKED) {
        const std::string text = countEdit_.GetText().substr(0, 8);
        // The validator's upper bound of 99 fits easily into int16. Text that does not start with
        // a number reads as 0.
        if (count_) *count_ = static_cast<int16>(std::atoi(text.c_str()));
    }
    CloseWindow(IDOK);
}

// ---- combine ---------------------------------------------------------------------------------

FCombineObjectsDialog::FCombineObjectsDialog(TWindow* parent, FPolylineObject* a,
                                             FPolylineObject* b, FPolylineObject** chosen,
                                             std::string* name, uint32 resId, TModule* module)
    : FEditCommandDialog(parent, resId, module),
      a_(a),
      b_(b),
      chosen_(chosen),
      name_(name),
      ok_(this, IDOK),
      cancel_(this, IDCANCEL),
      first_(this, kIdFirst),
      second_(this, kIdSecond),
      nameEdit_(this, kIdNewName, 50) {
    // Null stands for no choice. The name gets no such preset and keeps the caller's text until
    // OK.
    if (chosen_) *chosen_ = nullptr;
}

void FCombineObjectsDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetButtonText(first_, NameOf(a_));
    first_.Check();
    SetButtonText(second_, NameOf(b_));
    // The proposal joins both names, so "North" and "South" give "North-South"; the user may type
    // over it.
    nameEdit_.SetText(NameOf(a_) + "-" + NameOf(b_));
}

void FCombineObjectsDialog::CmOk() {
    if (!CanClose()) return;
    if (chosen_) {
        if (first_.GetCheck() == BF_CHECKED)
            *chosen_ = a_;
        else if (second_.GetCheck() == BF_CHECKED)
            *chosen_ = b_;
    }
    // A joined name can outgrow either part, so what the caller receives is capped at 48
    // characters.
    if (name_) *name_ = nameEdit_.GetText().substr(0, 48);
    CloseWindow(IDOK);
}

// ---- adjustment factor -----------------------------------------------------------------------

FSetAdjustmentFactorDialog::FSetAdjustmentFactorDialog(TWindow* parent, uint32 resId,
                                                       TModule* module)
    : FEditCommandDialog(parent, resId, module),
      yes_(this, IDYES),
      no_(this, IDNO),
      cancel_(this, IDCANCEL),
      factorEdit_(this, kIdFactor, 11) {
    factorEdit_.SetValidator(std::make_unique<FFloat32RangeValidator>(0.0f, 300.0f, 11, "%.1f"));
    // Yes and No carry ids of their own, so they need handlers here. Yes ends the dialog with IDOK
    // and No takes the path of Cancel, so the caller has two results to tell apart, not three.
    SetCommandHandler(IDYES, [this] { CmYes(); });
    SetCommandHandler(IDNO, [this] { CmNo(); });
}

void FSetAdjustmentFactorDialog::SetupWindow() {
    TDialog::SetupWindow();
    factorEdit_.SetText(FormatString("%.0f", m_fFactor));
}

void FSetAdjustmentFactorDialog::CmYes() {
    const std::string text = factorEdit_.GetText().substr(0, 18);
    // The number is taken before the controls are checked, so the factor counts only when the
    // dialog ended with IDOK.
    m_fFactor = static_cast<float32>(std::strtod(text.c_str(), nullptr));
    if (CanClose()) CloseWindow(IDOK);
}

// ---- installation ----------------------------------------------------------------------------

void InstallEditCommandDialogs() {
    FEditDialogs dialogs;
    dialogs.subdivide = [](TWindow* parent, FZORDocument& run, FPolylineObject* object,
                           FPoint* first, float32 length, int16& count, float32& segmentLength) {
        // The callback's references become the pointers the dialog stores. They stay valid because
        // the dialog lives on the stack and is gone before the callback returns.
        FSubDivideSegmentDialog dialog(parent, run, object, first, length, &count, &segmentLength);
        return dialog.Execute();
    };
    dialogs.combine = [](TWindow* parent, FPolylineObject* a, FPolylineObject* b,
                         FPolylineObject*& chosen, std::string& name) {
        FCombineObjectsDialog dialog(parent, a, b, &chosen, &name);
        return dialog.Execute();
    };
    SetEditDialogs(std::move(dialogs));
}

}  // namespace vek
