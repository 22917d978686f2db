// grndzdlg.h — the ground zone input dialog: a zone's name, ground type, flow resistivity and
// notes on two pages, the corner points of its closed outline in the sheet (number, x and y;
// the rows carry z without showing it).
#pragma once
#include <memory>

#include "dialogs/ptobjdlg.h"
#include "dialogs/validtrs.h"
#include "resources/ids.h"

namespace vek {

// The ground type whose flow resistivity the user types.
constexpr int16 kCustomGroundType = 8;

struct FGroundZoneKind : FOutlineKind<FGroundZone, FNamedPoint, &FPreferences::NewGroundZone> {
    static constexpr FOutlineDialogFacts kDialog{"Ground Zone Input", "GRNDZDLG", kGroundZoneDialog,
                                                 2, true};
};

using FGroundZoneTabDialog = FOutlineTabDialog<FGroundZone, kIdNameCombo, 20>;
using FGroundZoneNotesDialog =
    FObjectNotesDialog<FGroundZoneTabDialog, kGroundZoneNotesDialog, 203>;

// The flow resistivity is checked only while it can be typed (ground type "Custom"); otherwise
// it shows the type's own value, which may lie outside the typed range.
class FFlowResistivityEdit : public TEdit {
public:
    using TEdit::TEdit;
    bool CanClose() override { return !IsWindowEnabled() || TEdit::CanClose(); }
};

// The ground type chosen from the table, and the flow resistivity it gives (typed for
// "Custom", 20 to 30000).
class FGroundZoneGeometricsDialog : public FGroundZoneTabDialog {
public:
    FGroundZoneGeometricsDialog(FSegContDialog* parent, FGroundZone* zone);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TComboBox& GetTypeCombo() { return type_; }
    TEdit& GetFlowEdit() { return flow_; }

protected:
    void SetupWindow() override;

private:
    void TypeChanged();

    TComboBox type_;
    FFlowResistivityEdit flow_;
};

using FGroundZoneDialog =
    FOutlineDialog<FGroundZoneKind, FGroundZoneGeometricsDialog, FGroundZoneNotesDialog>;

}  // namespace vek
