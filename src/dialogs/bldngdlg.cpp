/*
 * Edits the average height and the building percentage of a building row on one page. Typing in
 * either field marks the parent dialog dirty, and TransferObject moves both values between the
 * edits and the object.
 */
#include "dialogs/bldngdlg.h"

namespace vek {

FBuildingGeometricsDialog::FBuildingGeometricsDialog(FSegContDialog* parent, FBuilding* row)
    : FBuildingTabDialog(parent, kBuildingRowGeneralDialog, row),
      height_(std::make_unique<FFloat32EditConverter>(this, 201, 11, 205,
                                                      new FFloat32RangeValidator(0, 999999, 11))),
      percentage_(this, 202, 7) {
    percentage_.SetValidator(TransferValidator<FInt16RangeValidator>(20, 80, 7));
    // Only an edit flagged as modified marks the dialog dirty. TransferObject clears both flags
    // after moving the values, so the next typing counts afresh.
    const auto changed = [this] {
        if (height_->IsModified() || percentage_.IsModified()) dialog_->SetDirty(true, true);
    };
    height_->OnChange(changed);
    percentage_.OnChange(changed);
}

int FBuildingGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        // A percentage that is not valid is never read back (the page's check refuses it).
        if (direction == tdSetData || percentage_.IsValid())
            result +=
                static_cast<int>(percentage_.Transfer(&object_->buildingPercentage_, direction));
        // The height is converted to or from the units of the document.
        result += static_cast<int>(height_->TransferValue(
            object_->averageHeight_, dialog_->GetZORDocument()->units, direction));
        height_->ClearModify();
        percentage_.ClearModify();
    }
    return result + FBuildingTabDialog::TransferObject(buffer, direction);
}

}  // namespace vek
