// elevdlg.h — the terrain line input dialog: a terrain line's name and notes
// on two pages, its numbered ground points in the sheet.
#pragma once
#include <memory>
#include <string>

#include "dialogs/ptobjdlg.h"
#include "resources/ids.h"

namespace vek {

constexpr int kIdNotesEdit = 205;

// A row made without a current line gets a named point called "point".
struct FElevationLineKind
    : FOutlineKind<FElevationLine, FNamedPoint, &FPreferences::NewElevationLine> {
    static constexpr FOutlineDialogFacts kDialog{"Terrain Line Input", "ELEVDLG",
                                                 kTerrainLineDialog, 3, true};
    static FPoint* NewDefaultPoint() {
        auto* p = new FNamedPoint();
        p->name_ = "point";
        return p;
    }
};

// The pages: both show the line's name, the Notes page its notes too.
using FElevationLineTabDialog = FOutlineTabDialog<FElevationLine, kIdNameCombo, 20>;
using FElevationLineNotesDialog =
    FObjectNotesDialog<FElevationLineTabDialog, kTerrainLineNotesDialog, kIdNotesEdit>;

class FElevationLineGeometricsDialog : public FElevationLineTabDialog {
public:
    FElevationLineGeometricsDialog(FSegContDialog* parent, FElevationLine* line);
};

class FElevationLineDialog
    : public FOutlineDialog<FElevationLineKind, FElevationLineGeometricsDialog,
                            FElevationLineNotesDialog> {
public:
    FElevationLineDialog(FZORDocument& document, TWindow* parent = nullptr,
                         uint32 resId = FElevationLineKind::kDialog.resId,
                         TModule* module = nullptr)
        : TDialog(parent, resId, module), FOutlineDialog(document, parent, resId, module) {}

    FElevationLine* GetLine() const { return object_; }
};

// A point's row text: the number at the start, then x, y and z (in the unit system) after the
// tabs; a missing tab keeps that coordinate and the following ones. Nothing without a point
// or text.
void ParsePointRow(const std::string& text, FPoint* point, int16 units);

}  // namespace vek
