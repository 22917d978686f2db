// tbltpl.h — opening the tables: one opener per table that exists, and the Tables menu commands
// that call them. A table whose window is not built has no command and stays disabled.
#pragma once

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

// The Tables menu: Structure Barriers and Barrier Noise Reduction Coefficients while a run is
// open; Sound Levels and the two diagnosis tables while the run has results, the
// barrier and barrier-segment descriptions while a run is open; each without a design.
void RegisterTableCommands(FCommandRegistry& registry);

}  // namespace vek
