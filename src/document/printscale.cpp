#include "document/printscale.h"

namespace vek {
namespace {

FPrintScaleDialogRunner& Runner() {
    static FPrintScaleDialogRunner runner;
    return runner;
}

}  // namespace

FPrintScaleDialogRunner SetPrintScaleDialogRunner(FPrintScaleDialogRunner runner) {
    std::swap(Runner(), runner);
    return runner;
}

bool RunPrintScaleDialog(TWindow* parent, FZORDocument& run) {
    if (!Runner()) return false;
    // A copy: the dialog may install another runner meanwhile.
    const FPrintScaleDialogRunner runner = Runner();
    runner(parent, run);
    return true;
}

}  // namespace vek
