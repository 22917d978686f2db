// treedilg.h — the tree zone input dialog: a tree zone's name, average tree height and notes
// on two pages, the corner points of its closed outline in the sheet.
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

struct FTreeZoneKind : FOutlineKind<FTreeZone, FNamedPoint, &FPreferences::NewTreeZone> {
    static constexpr FOutlineDialogFacts kDialog{"Tree Zone Input", "TREEDILG", kTreeZoneDialog, 3,
                                                 true};
};

using FTreeTabDialog = FOutlineTabDialog<FTreeZone>;
using FTreeNotesDialog = FObjectNotesDialog<FTreeTabDialog, kTreeZoneNotesDialog, 207>;

// The average tree height, in the run's length unit.
class FTreeGeometricsDialog : public FTreeTabDialog {
public:
    FTreeGeometricsDialog(FSegContDialog* parent, FTreeZone* zone);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    FFloat32EditConverter& GetHeightEdit() { return *height_; }

private:
    std::unique_ptr<FFloat32EditConverter> height_;
};

using FTreeDialog = FOutlineDialog<FTreeZoneKind, FTreeGeometricsDialog, FTreeNotesDialog>;

}  // namespace vek
