#include "app/kelvcmd.h"

#include <vector>

#include "document/zordoc.h"
#include "import/kelvmer.h"
#include "nobject/vncodes.h"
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
    // Every new object is told to the run's windows once the import stands, so that open
    // tables and dialog lists show it at once; its screen entities are made here already.
    std::vector<ViewNotificationStruct> created;
    {
        FKelvoraInput input(window, &document);
        input.SetEntityMaker([&entities, &created](FPolylineObject& object) {
            if (entities) entities(object);
            ViewNotificationStruct payload;
            payload.kind = object.GetKindIndex();
            payload.object.SetReference(&object);
            payload.redraw = 0;
            created.push_back(payload);
        });
        if (input.Import(fileName, importShielding) != 1) return 0;
    }
    document.MarkChanged(true, true);
    for (const ViewNotificationStruct& payload : created) document.Notify<vnObjectCreated>(payload);
    return 1;
}

}  // namespace vek
