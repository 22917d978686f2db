// printscale.h — how a graphic view opens the print-scale dialog of its run (its command
// "Set Print Scale..."): the shell installs the dialog; without it the command does nothing.
#pragma once
#include <functional>

#include "platform/core/types.h"

namespace vek {

class FZORDocument;

using FPrintScaleDialogRunner = std::function<void(TWindow* parent, FZORDocument& run)>;
// Installs the runner and answers the one it replaces.
FPrintScaleDialogRunner SetPrintScaleDialogRunner(FPrintScaleDialogRunner runner);
// Runs the dialog modally on the run; false when no dialog is installed.
bool RunPrintScaleDialog(TWindow* parent, FZORDocument& run);

}  // namespace vek
