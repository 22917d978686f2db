// treedilg.h — the tree zone input dialog: a tree zone's name, average tree height and notes
// on two pages, the corner points of its closed outline in the sheet.
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

using FTreeZoneKind = FOutlineKind<FTreeZone, FNamedPoint, &FPreferences::NewTreeZone>;

class FTreeGeometricsDialog;

using FTreeTabDialog = FOutlineTabDialog<FTreeZone>;
using FTreeNotesDialog = FObjectNotesDialog<FTreeTabDialog, kTreeZoneNotesDialog, 207>;

class FTreeDialog : public FOutlineDialog<FTreeZoneKind, FTreeGeometricsDialog, FTreeNotesDialog> {
public:
    FTreeDialog(FZORDocument& document, TWindow* parent = nullptr, uint32 resId = kTreeZoneDialog,
                TModule* module = nullptr);

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }
};

// The average tree height, in the run's length unit.
class FTreeGeometricsDialog : public FTreeTabDialog {
public:
    FTreeGeometricsDialog(FSegContDialog* parent, FTreeZone* zone);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    FFloat32EditConverter& GetHeightEdit() { return *height_; }

private:
    std::unique_ptr<FFloat32EditConverter> height_;
};

// Brings the run's tree zone dialog to the front, or opens one.
FTreeDialog* ShowTreeZoneDialog(FZORDocument& document);

}  // namespace vek
