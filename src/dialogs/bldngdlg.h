// bldngdlg.h — the building row input dialog: a row's name, average height, building
// percentage and notes on two pages, its numbered points in the sheet.
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

using FBuildingKind = FOutlineKind<FBuilding, FNamedPoint, &FPreferences::NewBuilding>;

class FBuildingGeometricsDialog;

using FBuildingTabDialog = FOutlineTabDialog<FBuilding>;
using FBuildingNotesDialog = FObjectNotesDialog<FBuildingTabDialog, kBuildingRowNotesDialog, 204>;

class FBuildingDialog
    : public FOutlineDialog<FBuildingKind, FBuildingGeometricsDialog, FBuildingNotesDialog> {
public:
    FBuildingDialog(FZORDocument& document, TWindow* parent = nullptr,
                    uint32 resId = kBuildingRowDialog, TModule* module = nullptr);

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }
};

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

// Brings the run's building row dialog to the front, or opens one.
FBuildingDialog* ShowBuildingRowDialog(FZORDocument& document);

}  // namespace vek
