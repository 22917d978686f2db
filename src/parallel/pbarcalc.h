// pbarcalc.h — Calculate of the parallel-barrier view, below the window: the
// design's input check under the long-operation guard, then, inside the run's
// standing transaction, the ray tracing with its progress dialog and Cancel,
// the results stored into the design's analysis locations, its calculation
// status and the diagnostic file "tollmar.zor".
#pragma once
#include <functional>

#include "platform/core/types.h"

namespace vek {

class FRun;
class TLDesign;

// What the calculation needs of the view that gave the command.
struct FParallelCalculateView {
    // The view holds unremembered changes now (after the check's guard had
    // input dialogs apply theirs). Without it: none.
    std::function<bool()> isDirty;
    // Tells the other views that the design was calculated (code 67), after
    // every calculation that started, completed or not.
    std::function<void(TLDesign*)> calculated;
};

// Outcomes of CalculateParallelDesign.
enum : int16 {
    kParallelNotCalculated = 0,  // the check failed or was refused, or the user kept the results
    kParallelCalculated = 1,     // results stored, status 1
    kParallelAborted = 2,        // cancelled or failed: status 2, nothing stored
};

// The caption of the calculation's message boxes.
constexpr const char* kParallelDesignCaption = "Parallel barrier design";

// Calculates the design, unless another long operation is running. On
// kParallelCalculated and kParallelAborted the view marks itself dirty, as
// after every calculation that ran.
int16 CalculateParallelDesign(TWindow* window, FRun* run, TLDesign* design,
                              const FParallelCalculateView& view);

}  // namespace vek
