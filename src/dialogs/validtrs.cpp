#include "dialogs/validtrs.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/owl/application.h"
#include "platform/owl/framewin.h"

namespace vek {
namespace {

constexpr uint32 kStrFloatNotInRange = 24520;  // "Value not in range %f to %f"
constexpr std::size_t kLabelLength = 50;

// Shows a validator's report: owned by the window in front (the dialog being checked), else
// task-modal without an owner.
void ReportRefusal(TWindow* owner, const std::string& text) {
    TApplication* app = TApplication::Current();
    const std::string caption = app ? app->GetName() : std::string("VEK");
    TWindow* dialog = owner;
    while (dialog && !dynamic_cast<TDialog*>(dialog)) dialog = dialog->GetParent();
    if (dialog || (app && app->GetMainWindow()))
        MessageBox(dialog ? dialog : app->GetMainWindow(), text, caption,
                   MB_OK | MB_ICONEXCLAMATION);
    else
        MessageBox(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// The text read as a number the way the edit shows it: all of it must be the number.
bool ReadNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

}  // namespace

FFloat32RangeValidator::FFloat32RangeValidator(float32 minimum, float32 maximum, int16 editWidth,
                                               const char* format)
    : TFilterValidator("0-9+-."),
      minimum_(minimum),
      maximum_(maximum),
      editWidth_(editWidth),
      format_(format ? format : "%.2f") {
    if (minimum_ >= 0) Remove('-');
}

bool FFloat32RangeValidator::IsValid(const std::string& text) const {
    if (!IsValidInput(text)) return false;
    double v = 0;
    if (!ReadNumber(text, v)) return false;
    const float32 f = static_cast<float32>(v);
    return f >= minimum_ && f <= maximum_;
}

void FFloat32RangeValidator::Error(TWindow* owner) {
    const std::string* format = ApplicationModule().FindString(kStrFloatNotInRange);
    char text[160];
    std::snprintf(text, sizeof text, format ? format->c_str() : "Value not in range %f to %f",
                  static_cast<double>(minimum_), static_cast<double>(maximum_));
    ReportRefusal(owner, text);
}

unsigned FFloat32RangeValidator::Transfer(std::string& text, void* data,
                                          TTransferDirection direction) {
    if (!HasOption(voTransfer) || !data) return 0;
    auto* value = static_cast<float32*>(data);
    if (direction == tdGetData) {
        *value = static_cast<float32>(std::strtod(text.c_str(), nullptr));
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format_.c_str(), static_cast<double>(*value));
        text = buffer;
    }
    return sizeof(float32);
}

FEditConverter::FEditConverter(TDialog* parent, int editId, unsigned textLength, int labelId,
                               TValidator* validator)
    : TEdit(parent, editId, textLength), label_(parent, labelId, kLabelLength) {
    if (validator) {
        validator->SetOption(TValidator::voTransfer);
        SetValidator(std::unique_ptr<TValidator>(validator));
    }
}

void FEditConverter::ShowUnit(const char* unit) {
    // Taken once, so that a later change of units replaces only the unit.
    if (!labelTaken_) {
        labelText_ = label_.GetText().substr(0, kLabelLength);
        labelTaken_ = true;
    }
    const std::string u = unit ? unit : "";
    // A label that is only the unit's place shows the unit alone.
    label_.SetText(labelText_.empty() ? u : labelText_ + " (" + u + "):");
}

unsigned FFloat32EditConverter::TransferValue(Float32Converter& value, int16 units,
                                              TTransferDirection direction) {
    float32 v = static_cast<float32>(value.Get(units));
    const unsigned result = Transfer(&v, direction);
    if (direction == tdSetData)
        ShowUnit(value.UnitLabel(units));
    else
        value.Set(units, v);
    return result;
}

}  // namespace vek
