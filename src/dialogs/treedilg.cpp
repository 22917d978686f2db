#include "dialogs/treedilg.h"

#include "dialogs/dlgtpl.h"

namespace vek {

FTreeDialog::FTreeDialog(FZORDocument& document, TWindow* parent, uint32 resId, TModule* module)
    : TDialog(parent, resId, module),
      FOutlineDialog(document, parent, resId, module, "TREEDILG", 3, true) {}

const char* FTreeDialog::StaticName() { return "Tree Zone Input"; }

FTreeGeometricsDialog::FTreeGeometricsDialog(FSegContDialog* parent, FTreeZone* zone)
    : FTreeTabDialog(parent, kTreeZoneGeneralDialog, zone),
      height_(std::make_unique<FFloat32EditConverter>(this, 201, 11, 203,
                                                      new FFloat32RangeValidator(0, 999999, 11))) {
    height_->OnChange([this] {
        if (height_->IsModified()) dialog_->SetDirty(true, true);
    });
}

int FTreeGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        result += static_cast<int>(height_->TransferValue(
            object_->averageHeight_, dialog_->GetZORDocument()->units, direction));
        height_->ClearModify();
    }
    return result + FTreeTabDialog::TransferObject(buffer, direction);
}

FTreeDialog* ShowTreeZoneDialog(FZORDocument& document) {
    return dynamic_cast<FTreeDialog*>(ShowInputDialog(document, FTreeDialog::StaticName()));
}

}  // namespace vek
