#include "dialogs/contdlg.h"

namespace vek {

FContourZoneGeometricsDialog::FContourZoneGeometricsDialog(FSegContDialog* parent,
                                                           FContourZone* zone)
    : FContourZoneTabDialog(parent, kContourZoneGeneralDialog, zone),
      tolerance_(this, 204, 7),
      // A minimum grid spacing of 0 sets no floor to the grid's refinement: the smallest
      // spacing the field shows is the smallest it takes.
      spacing_(std::make_unique<FFloat32EditConverter>(
          this, 205, 11, 207, new FFloat32RangeValidator(0.01f, 99999, 11))),
      height_(std::make_unique<FFloat32EditConverter>(this, 202, 11, 206,
                                                      new FFloat32RangeValidator(0, 99999, 11))) {
    tolerance_.SetValidator(TransferValidator<FInt16RangeValidator>(0, 9999, 7));
    const auto changed = [this] {
        if (tolerance_.IsModified() || spacing_->IsModified() || height_->IsModified())
            dialog_->SetDirty(true, false);
    };
    tolerance_.OnChange(changed);
    spacing_->OnChange(changed);
    height_->OnChange(changed);
}

int FContourZoneGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        const int16 units = dialog_->GetZORDocument()->units;
        // A tolerance that is not valid is never read back (the page's check refuses it).
        if (direction == tdSetData || tolerance_.IsValid())
            result += static_cast<int>(tolerance_.Transfer(&object_->tolerance_, direction));
        result += static_cast<int>(
            spacing_->TransferValue(object_->minimumGridSpacing_, units, direction));
        result += static_cast<int>(height_->TransferValue(object_->gridHeight_, units, direction));
        tolerance_.ClearModify();
        spacing_->ClearModify();
        height_->ClearModify();
    }
    return result + FContourZoneTabDialog::TransferObject(buffer, direction);
}

}  // namespace vek
