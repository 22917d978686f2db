/*
 * Gives the analysis locations of a design their tabbed input dialog and registers the templates
 * of the parallel member dialogs. An opener leaves the design in a file-level pointer, and the
 * constructor takes it and sets the pointer back to null, so one design binds one dialog. Pages
 * are made on request for whichever location is current.
 */
#include "parallel/precvdlg.h"

#include <utility>

#include "dialogs/dlgtpl.h"
#include "parallel/psrcdlg.h"
#include "parallel/psurdlg.h"
#include "resources/ids.h"
#include "views/viewtpl.h"

namespace vek {

namespace {

// The design the next dialog is bound to, handed over by its opener.
TLDesign* pendingReceiverDesign = nullptr;
}  // namespace

// TDialog is initialised here because it is a virtual base, which the most derived class has to
// construct.
FParallelReceiverDialog::FParallelReceiverDialog(FZORDocument& document, TWindow* parent)
    : TDialog(parent, kParallelReceiverDialog),
      FParallelMemberDialog<TLReceiver>(document, parent, kParallelReceiverDialog,
                                        std::exchange(pendingReceiverDesign, nullptr)) {}

void FParallelReceiverDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    SetHiddenColumns(nullptr, 0);
    switch (index) {
        case 0:
            page = std::make_unique<FParallelReceiverGeometricsDialog>(
                this, kParallelReceiverGeneralDialog, member_, 221, 214, 223, 213);
            break;
        case 1:
            page = std::make_unique<FParallelReceiverNotesDialog>(
                this, kParallelReceiverNotesDialog, member_, 220);
            break;
        default:
            // An index without a page leaves the caller's pointer empty.
            page.reset();
    }
}

FParallelReceiverDialog* ShowParallelReceiverDialog(FZORDocument& document, TLDesign* design) {
    return ShowParallelMemberDialog<FParallelReceiverDialog>(document, design,
                                                             pendingReceiverDesign);
}

void RegisterParallelDialogTemplates(TDocManager& manager) {
    AddInputDialogTemplate<FParallelReceiverDialog>(manager);
    AddInputDialogTemplate<FParallelSourceDialog>(manager);
    AddInputDialogTemplate<FParallelSurfaceDialog>(manager);
}

}  // namespace vek
