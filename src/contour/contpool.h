// contpool.h — the contour grid calculated on every core: one calculator of
// the contour kind per worker, each over its own copy of the run, the grid
// points handed out one grid level at a time. The grid file and the points
// on the drawing are those of one calculator taking the points in turn.
#pragma once
#include <string>

#include "calcsnd/calcctx.h"
#include "kxcad/kxentity.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "platform/core/progress.h"
#include "platform/core/types.h"

namespace vek {

// What the calculators of a contour calculation value.
struct FContourKind {
    int16 kind = 0;  // 0 sound level, 1 noise reduction, 2 level difference
    float gridHeight = 0;
    FBarrierDesign* firstDesign = nullptr;  // of the run; null: the barriers' input heights
    FBarrierDesign* secondDesign = nullptr;
};

// The grid of the zone into the grid file, on the workers [VEK]
// CalculationWorkers asks for. False when the mesh or a calculator could not
// be made (told), the user cancelled or the file could not be written (writeError,
// when given, names the cause).
bool BuildContourGridOnWorkers(FContourZone* zone, FRun& run, const std::string& gridPath,
                               const FContourKind& kind, FCalcContext& context,
                               FProgressDialog* progress, KX_DATA_AREA* drawing,
                               TWindow* window = nullptr, std::string* writeError = nullptr);

}  // namespace vek
