/*
 * Supplies what the shared outline templates leave open for terrain lines: a row parser that
 * forwards to ParseOutlineRow, and the first page's constructor.
 */
#include "dialogs/elevdlg.h"

namespace vek {

void ParsePointRow(const std::string& text, FPoint* p, int16 units) {
    ParseOutlineRow(text, p, units, true);
}

FElevationLineGeometricsDialog::FElevationLineGeometricsDialog(FSegContDialog* parent,
                                                               FElevationLine* line)
    : FElevationLineTabDialog(parent, kTerrainLineGeneralDialog, line) {}

}  // namespace vek
