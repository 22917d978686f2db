#include "dialogs/elevdlg.h"

#include "dialogs/dlgtpl.h"

namespace vek {

FElevationLineDialog::FElevationLineDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                                           TModule* module)
    : TDialog(parent, resId, module),
      FOutlineDialog(document, parent, resId, module, "ELEVDLG", 3, true) {}

const char* FElevationLineDialog::StaticName() { return "Terrain Line Input"; }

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
