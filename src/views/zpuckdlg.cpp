/*
 * Runs a small dialog that edits one number through an edit control and the puck's buttons. The
 * edit's text and the caller's holder are separate states, and TransferData moves the value
 * between them in the units of the run's preferences. Digit keys change only the text, while
 * backspace and clear also write the holder at once. Without a document and its preferences the
 * dialog opens but transfers nothing, and OK does not end it.
 */
#include "views/zpuckdlg.h"

#include <cmath>

#include "document/zordoc.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/owl/help.h"

namespace vek {
namespace {
constexpr int kIdHelp = 998, kIdValue = 317, kIdLabel = 318;
constexpr unsigned kEditLength = 11;
constexpr float32 kLimit = 1e8f;
}  // namespace

FZPuckDialog::FZPuckDialog(TWindow* parent, Float32Converter& value, FZORDocument* document,
                           uint32 resId, TModule* module)
    : TDialog(parent, resId, module),
      FDigitizerWindow(this),
      edit_(std::make_unique<FFloat32EditConverter>(
          this, kIdValue, kEditLength, kIdLabel,
          new FFloat32RangeValidator(-kLimit, kLimit, kEditLength))),
      document_(document),
      ok_(this, IDOK),
      cancel_(this, IDCANCEL),
      value_(value) {
    if (document_) preferences_ = document_->GetPreferences();
    SetCommandHandler(kIdHelp, [this] { CmHelp(); });
}

// The tablet is released here, however the dialog ended.
FZPuckDialog::~FZPuckDialog() { DisableTablet(); }

int16 FZPuckDialog::Units() const { return preferences_ ? preferences_->units_ : 0; }

void FZPuckDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetupDigitizer();
    if (document_ && preferences_) {
        // The edit is filled before the tablet is enabled, so that the first key acts on the
        // current value.
        TransferData(tdSetData);
        // The puck talks to the dialog now.
        EnableTablet();
    }
}

void FZPuckDialog::TransferData(TTransferDirection direction) {
    if (!preferences_) return;
    edit_->TransferValue(value_, Units(), direction);
}

void FZPuckDialog::CmOk() {
    if (!document_ || !preferences_) return;
    // The value is checked before it reaches the holder: a refused one stays in the edit.
    TDialog::CmOk();
}

void FZPuckDialog::CmHelp() {
    // The dialog's resource id serves as the help context number.
    m_bHelpOpened = WinHelp(this, "vek.hlp", HELP_CONTEXT, GetResId()) ? 1 : 0;
}

bool FZPuckDialog::CanClose() {
    // Both checks come before help is closed, so a refused close leaves the help window open.
    if (!TDialog::CanClose() || !ControlsCanClose()) return false;
    if (m_bHelpOpened) {
        WinHelp(this, "vek.hlp", HELP_QUIT, 0);
        m_bHelpOpened = 0;
    }
    return true;
}

void FZPuckDialog::AppendDigit(int digit) {
    if (digit < 0 || digit > 9) return;
    std::string text = edit_->GetText();
    AppendPuckDigit(text, static_cast<char>('0' + digit));
    edit_->SetText(text);
}

void FZPuckDialog::PuckBackspace() {
    // The edit is read into the holder first, because the test for zero and PuckBackspaceText need
    // the number as well as the text. A value within 1e-7 of zero has no digit to take back.
    TransferData(tdGetData);
    const double value = value_.Get(Units());
    if (std::fabs(value) <= 1e-7) return;
    std::string text = edit_->GetText();
    if (text.empty()) return;
    PuckBackspaceText(text, value);
    edit_->SetText(text);
}

void FZPuckDialog::PuckClear() {
    // Works the other way round from a digit key: the holder is zeroed first, and the edit is then
    // refilled from it.
    value_.Set(Units(), 0.0f);
    TransferData(tdSetData);
}

}  // namespace vek
