#include "views/printscale.h"

#include "platform/core/hook.h"

namespace vek {
namespace {

using Runner = THook<struct PrintScaleDialogHook, FPrintScaleDialogRunner>;

}  // namespace

FPrintScaleDialogRunner SetPrintScaleDialogRunner(FPrintScaleDialogRunner runner) {
    return Runner::Install(std::move(runner));
}

bool RunPrintScaleDialog(TWindow* parent, FZORDocument& run) {
    if (!Runner::Installed()) return false;
    // A copy: the dialog may install another runner meanwhile.
    const FPrintScaleDialogRunner runner = Runner::Installed();
    runner(parent, run);
    return true;
}

}  // namespace vek
