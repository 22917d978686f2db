/*
 * Keeps a ground zone's type combo and flow resistivity edit in step with the zone. Picking a type
 * writes the table's resistivity into the object and the edit at once, while the page's transfer
 * carries both values between controls and object. The edit is enabled for the custom type alone,
 * so a preset's value cannot be typed over.
 */
#include "dialogs/grndzdlg.h"

namespace vek {

FGroundZoneGeometricsDialog::FGroundZoneGeometricsDialog(FSegContDialog* parent, FGroundZone* zone)
    : FGroundZoneTabDialog(parent, kGroundZoneGeneralDialog, zone),
      type_(this, 202, 20),
      flow_(this, 201, 10) {
    flow_.SetValidator(TransferValidator<FInt32RangeValidator>(20, 30000, 10));
    type_.OnSelChange([this] { TypeChanged(); });
    flow_.OnChange([this] {
        if (flow_.IsModified()) dialog_->SetDirty(true, true);
    });
}

void FGroundZoneGeometricsDialog::SetupWindow() {
    FGroundZoneTabDialog::SetupWindow();
    for (int16 i = 0; i < 9; ++i) type_.AddString(GroundTypeName(i));
}

// The table's flow resistivity goes into the zone at once; only "Custom" lets it be typed.
void FGroundZoneGeometricsDialog::TypeChanged() {
    const int line = type_.GetSelIndex();
    if (!object_ || line < 0 || line > kCustomGroundType) return;
    dialog_->SetDirty(true, true);
    // Another dialog's unapplied changes were kept: this one's edit was undone.
    if (!dialog_->IsModified()) return;
    object_->flowResistivity_ = kGroundTypeResistivity[line];
    flow_.Transfer(&object_->flowResistivity_, tdSetData);
    flow_.ClearModify();
    flow_.EnableWindow(line == kCustomGroundType);
}

int FGroundZoneGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        if (direction == tdSetData) {
            result += static_cast<int>(flow_.Transfer(&object_->flowResistivity_, direction));
            type_.SetSelIndex(object_->groundType_);
        } else {
            const int line = type_.GetSelIndex();
            if (line >= 0 && line <= kCustomGroundType)
                object_->groundType_ = static_cast<int16>(line);
            // Only a typed value is read back; every other type has its table's.
            const int16 type = object_->groundType_;
            if (type >= 0 && type < kCustomGroundType)
                object_->flowResistivity_ = kGroundTypeResistivity[type];
            else if (type == kCustomGroundType && flow_.IsValid())
                result += static_cast<int>(flow_.Transfer(&object_->flowResistivity_, direction));
        }
        flow_.ClearModify();
        flow_.EnableWindow(object_->groundType_ == kCustomGroundType);
    }
    return result + FGroundZoneTabDialog::TransferObject(buffer, direction);
}

}  // namespace vek
