#include "document/kelvcmd.h"

#include "document/zordoc.h"
#include "import/kelvmer.h"
#include "platform/core/longop.h"
#include "platform/core/uiservices.h"

namespace vek {

int16 ImportKelvoraFile(TWindow* window, FZORDocument& document, const std::string& fileName,
                        bool importShielding, const FKelvoraInput::EntityMaker& entities,
                        FProgressDialog* progress) {
    if (!progress && IsLongOperationRunning()) return 0;
    if (TView* view = document.QueryUnappliedChanges(true, kApplyBeforeKelvoraImport, nullptr)) {
        Ui().BringToTop(view->GetWindow());
        return 0;
    }
    int16 result;
    {
        FKelvoraInput input(window, &document, progress);
        input.SetEntityMaker(entities);
        TWaitCursor wait;
        result = input.Import(fileName, importShielding);
    }
    if (result != 1) return 0;
    document.MarkChanged(true, true);
    return 1;
}

}  // namespace vek
