// contdlg.h — the contour zone input dialog: a zone's name, contour tolerance, minimum grid
// spacing, grid height and notes on two pages, the corner points of its closed outline in the
// sheet (number, x and y). Nothing edited here changes the sound levels: applying it leaves the
// run's results valid (deleting a zone does not).
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

struct FContourZoneKind : FOutlineKind<FContourZone, FPoint, &FPreferences::NewContourZone> {
    static constexpr FOutlineDialogFacts kDialog{
        "Contour Zone Input", "CONTDLG", kContourZoneDialog, 2, false, /*changesResults*/ false};
};

using FContourZoneTabDialog = FOutlineTabDialog<FContourZone, 201, 20>;
using FContourZoneNotesDialog =
    FObjectNotesDialog<FContourZoneTabDialog, kContourZoneNotesDialog, 203>;

// The contour tolerance in whole decibels, the minimum grid spacing and the grid height in the
// run's length unit.
class FContourZoneGeometricsDialog : public FContourZoneTabDialog {
public:
    FContourZoneGeometricsDialog(FSegContDialog* parent, FContourZone* zone);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TEdit& GetToleranceEdit() { return tolerance_; }
    FFloat32EditConverter& GetSpacingEdit() { return *spacing_; }
    FFloat32EditConverter& GetHeightEdit() { return *height_; }

private:
    TEdit tolerance_;
    std::unique_ptr<FFloat32EditConverter> spacing_, height_;
};

using FContourZoneDialog =
    FOutlineDialog<FContourZoneKind, FContourZoneGeometricsDialog, FContourZoneNotesDialog>;

}  // namespace vek
