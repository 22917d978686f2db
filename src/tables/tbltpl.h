// tbltpl.h — opening the tables: the openers of the tables that other windows open (the barrier
// and parallel-barrier views), and the Tables menu commands, which open a new window of their
// table each time. A table whose window is not built has no command and stays disabled.
#pragma once
#include "platform/core/types.h"

namespace vek {

class FBarrierDesign;
class FCommandRegistry;
class FTableView;
class FZORDocument;
class TLDesign;

// A new sound levels table of the run, or of the design when one is given (the table holds it).
FTableView* ShowSoundLevelsTable(FZORDocument& document, FBarrierDesign* design);

// The tables of a barrier design, or of the whole run at input heights without one; each call
// opens another window (a barrier design's view passes its design).
FTableView* ShowDiagnosisByBarrierTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowBarrierDetailsTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowDiagnosisByVehicleTable(FZORDocument& document, FBarrierDesign* design);
FTableView* ShowBarrierSegmentDetailsTable(FZORDocument& document, FBarrierDesign* design);

// A new table of a parallel-barrier design, held by the table while it shows it (none: an empty
// table).
FTableView* ShowParallelLocationTable(FZORDocument& document, TLDesign* design);
FTableView* ShowParallelCrossTable(FZORDocument& document, TLDesign* design);
FTableView* ShowPredefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design);
FTableView* ShowUserDefinedParallelRoadwayTable(FZORDocument& document, TLDesign* design);

// A new traffic table of that entry type (0 to 3) for the standard or the user-defined
// vehicles; null for another type.
FTableView* ShowTrafficTable(FZORDocument& document, int16 trafficType, bool userDefined);

// The Tables menu: Sound Levels and the two diagnosis tables while the run has results; Structure
// Barriers, Barrier Noise Reduction Coefficients, the barrier and barrier-segment descriptions
// (each without a design), the input tables and the traffic tables (of the run's traffic entry
// type) while a run is open.
void RegisterTableCommands(FCommandRegistry& registry);

}  // namespace vek
