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

// The Tables menu: Sound Levels while the run has results.
void RegisterTableCommands(FCommandRegistry& registry);

}  // namespace vek
