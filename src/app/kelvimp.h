// kelvimp.h — File | Import | "Import Kelvora-2.0 Input Files": the user picks the earlier
// noise program's input file (and whether to take its shielding factors), the run receives
// its objects, and the graphic views show them, fitted to the whole drawing.
#pragma once
#include "nobject/commands.h"

namespace vek {

class FZORDocument;

// The command on the run; parent owns the dialogs.
void CmImportKelvora(TWindow* parent, FZORDocument& document);

// Command 52, enabled while no long operation runs.
void RegisterImportCommands(FCommandRegistry& registry);

}  // namespace vek
