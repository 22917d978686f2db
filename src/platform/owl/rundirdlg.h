// rundirdlg.h — the dialogs that choose a run's directory: "Open Run" picks an
// existing directory, "Save Run As" a directory and the new run's name in it.
#pragma once
#include <string>

#include "platform/core/types.h"

namespace vek {

// True with the chosen directory (no trailing separator) in path; false when cancelled.
bool SelectRunDirectory(TWindow* owner, bool save, std::string& path);

}  // namespace vek
