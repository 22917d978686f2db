#include "dialogs/elevdlg.h"

#include "dialogs/dlgtpl.h"

namespace vek {

FElevationLineDialog::FElevationLineDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                                           TModule* module)
    : TDialog(parent, resId, module),
      FOutlineDialog(document, parent, resId, module, "ELEVDLG", 3, true) {}

const char* FElevationLineDialog::StaticName() { return "Terrain Line Input"; }

std::unique_ptr<FChildTabDialog> FElevationLineDialog::MakeGeneralPage() {
    return std::make_unique<FElevationLineGeometricsDialog>(this, object_);
}

std::unique_ptr<FChildTabDialog> FElevationLineDialog::MakeNotesPage() {
    return std::make_unique<FElevationLineNotesDialog>(this, object_);
}

void ParsePointRow(const std::string& text, FPoint* p, int16 units) {
    ParseOutlineRow(text, p, units, true);
}

FElevationLineGeometricsDialog::FElevationLineGeometricsDialog(FSegContDialog* parent,
                                                               FElevationLine* line)
    : FElevationLineTabDialog(parent, kTerrainLineGeneralDialog, line) {}

FElevationLineDialog* ShowTerrainLineDialog(FZORDocument& document) {
    return dynamic_cast<FElevationLineDialog*>(
        ShowInputDialog(document, FElevationLineDialog::StaticName()));
}

}  // namespace vek
