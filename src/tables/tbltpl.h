// tbltpl.h — opening the tables: one opener per table that exists, and the Tables menu commands
// that call them. A table whose window is not built has no command and stays disabled.
#pragma once
#include "platform/core/types.h"

namespace vek {

class FBarrierDesign;
class FCommandRegistry;
class FTableView;
class FZORDocument;

// A new sound levels table of the run, or of the design when one is given (the table holds it).
FTableView* ShowSoundLevelsTable(FZORDocument& document, FBarrierDesign* design);

// The tables of a barrier design, or of the whole run at input heights without one; each call
// opens another window (a barrier design's view passes its design).
FTableView* ShowDiagnosisByBarrierTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowBarrierDetailsTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowDiagnosisByVehicleTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowBarrierSegmentDetailsTable(FZORDocument& document, FBarrierDesign* design);

// The input tables of the barriers' segments: their noise reduction coefficients and the
// roadway segments they shield.
FTableView* ShowReflectorBarrierTable(FZORDocument& document);
FTableView* ShowStructureBarrierTable(FZORDocument& document);

// A new input table of the run, one window more each time.
FTableView* ShowRoadwayInputTable(FZORDocument& document);
FTableView* ShowReceiverInputTable(FZORDocument& document);
FTableView* ShowReceiverAdjustmentTable(FZORDocument& document);
FTableView* ShowBarrierInputTable(FZORDocument& document);
FTableView* ShowBuildingRowInputTable(FZORDocument& document);
FTableView* ShowTerrainLineInputTable(FZORDocument& document);
FTableView* ShowGroundZoneInputTable(FZORDocument& document);
FTableView* ShowTreeZoneInputTable(FZORDocument& document);
FTableView* ShowContourZoneInputTable(FZORDocument& document);
// A new traffic table of that entry type (0 to 3) for the standard or the user-defined
// vehicles; null for another type.
FTableView* ShowTrafficTable(FZORDocument& document, int16 trafficType, bool userDefined);

// The Tables menu: Sound Levels and the two diagnosis tables while the run has results; Structure
// Barriers, Barrier Noise Reduction Coefficients, the barrier and barrier-segment descriptions
// (each without a design), the input tables and the traffic tables (of the run's traffic entry
// type) while a run is open.
void RegisterTableCommands(FCommandRegistry& registry);

}  // namespace vek
