// stdcmds.h — the numbers of the standard commands that the window layer
// answers itself: Exit closes the frame, the MDI client arranges and closes
// its children; and those of printing, which a program's MDI client answers.
// A program's menus use the same numbers for these commands.
#pragma once
#include "platform/core/types.h"

namespace vek {

enum : uint32 {
    CM_EXIT = 24310,
    CM_FILEPRINT = 24337,
    CM_FILEPRINTERSETUP = 24338,
    CM_FILEPRINTPREVIEW = 24340,
    CM_CASCADECHILDREN = 24361,
    CM_TILECHILDREN = 24362,
    CM_TILECHILDRENHORIZ = 24363,
    CM_ARRANGEICONS = 24364,
    CM_CLOSECHILDREN = 24365,
};

}  // namespace vek
