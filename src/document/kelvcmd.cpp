/*
 * Imports a Kelvora file into a run, refusing during a long operation or while a view holds
 * unapplied edits, and marks the run changed only if the import succeeds.
 */
#include "document/kelvcmd.h"

#include "document/zordoc.h"
#include "import/kelvmer.h"
#include "platform/core/longop.h"
#include "platform/core/uiservices.h"

namespace vek {

int16 ImportKelvoraFile(TWindow* window, FZORDocument& document, const std::string& fileName,
                        bool importShielding, const FKelvoraInput::EntityMaker& entities) {
    if (IsLongOperationRunning()) return 0;
    if (TView* view = document.QueryUnappliedChanges(true, kApplyBeforeKelvoraImport, nullptr)) {
        Ui().BringToTop(view->GetWindow());
        return 0;
    }
    {
        // The inner block destroys the importer before the run is marked changed.
        FKelvoraInput input(window, &document);
        input.SetEntityMaker(entities);
        if (input.Import(fileName, importShielding) != 1) return 0;
    }
    document.MarkChanged(true, true);
    return 1;
}

}  // namespace vek
