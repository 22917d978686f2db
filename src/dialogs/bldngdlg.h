// bldngdlg.h — the building row input dialog: a row's name, average height, building
// percentage and notes on two pages, its numbered points in the sheet.
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

struct FBuildingKind : FOutlineKind<FBuilding, FNamedPoint, &FPreferences::NewBuilding> {
    static constexpr FOutlineDialogFacts kDialog{"Building Row Input", "BLDNGDLG",
                                                 kBuildingRowDialog, 3, true};
};

using FBuildingTabDialog = FOutlineTabDialog<FBuilding>;
using FBuildingNotesDialog = FObjectNotesDialog<FBuildingTabDialog, kBuildingRowNotesDialog, 204>;

// The average height in the run's length unit and the building percentage (20 to 80).
class FBuildingGeometricsDialog : public FBuildingTabDialog {
public:
    FBuildingGeometricsDialog(FSegContDialog* parent, FBuilding* row);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    FFloat32EditConverter& GetHeightEdit() { return *height_; }
    TEdit& GetPercentageEdit() { return percentage_; }

private:
    std::unique_ptr<FFloat32EditConverter> height_;
    TEdit percentage_;
};

using FBuildingDialog =
    FOutlineDialog<FBuildingKind, FBuildingGeometricsDialog, FBuildingNotesDialog>;

}  // namespace vek
