/*
 * Runs the height page of the tree zone dialog: one edit, limited to 0 to 999999, moves the zone's
 * average height to and from the screen in the run's units, and typing in it marks the dialog
 * changed.
 */
#include "dialogs/treedilg.h"

namespace vek {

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
        // Cleared after the transfer in either direction, so a height just shown or just stored
        // does not count as typed.
        height_->ClearModify();
    }
    return result + FTreeTabDialog::TransferObject(buffer, direction);
}

}  // namespace vek
