/*
 * Carries the import command from the menu to the redrawn views: it settles unapplied changes,
 * asks for the file, leaves the import to ImportKelvoraFile and refits the graphic views only
 * after a success. The entity maker it passes along draws each new object into the run's drawing
 * during the import.
 */
#include "app/kelvimp.h"

#include "app/fopendlg.h"
#include "app/kelvcmd.h"
#include "document/zordoc.h"
#include "platform/core/longop.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "views/fobjview.h"

namespace vek {

void CmImportKelvora(TWindow* parent, FZORDocument& document) {
    if (IsLongOperationRunning()) return;
    // Asked before the file is chosen, so that a refusal costs no browsing.
    if (TView* view = document.QueryUnappliedChanges(true, kApplyBeforeKelvoraImport, nullptr)) {
        Ui().BringToTop(view->GetWindow());
        return;
    }
    TOpenSaveData data(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       "Kelvora-2 data (*.dat)|*.dat|", nullptr, nullptr, "dat");
    FFileOpenDialog dialog(parent, data, "Import Shielding Factors", kFileOpenDialog,
                           "Import Kelvora-2.0 Input File");
    if (dialog.Execute() != IDOK) return;

    auto* drawing = dynamic_cast<FKXData*>(document.GetDrawingData());
    // Stays empty when the run's drawing is no FKXData; ImportKelvoraFile tests for that and
    // imports the objects without screen entities.
    FKelvoraInput::EntityMaker entities;
    if (drawing)
        entities = [drawing](FPolylineObject& object) {
            drawing->UpdateObject(&object, KX_ADD, 0, 0);
        };
    int16 imported = 0;
    {
        // The inner block ends the wait cursor before the views are refitted.
        TWaitCursor wait;
        imported =
            ImportKelvoraFile(parent, document, data.FileName, dialog.IsChecked() != 0, entities);
    }
    if (imported != 1) return;
    // Every graphic view shows the whole drawing, the new objects with the old.
    for (TView* view : document.Views()) {
        auto* graphic = dynamic_cast<FObjectView*>(view);
        if (!graphic) continue;
        graphic->SetDirty(1, 1);
        graphic->FullView();
    }
}

void RegisterImportCommands(FCommandRegistry& registry) {
    registry.Register(
        kCmImportKelvora,
        [](TWindow* parent, FRun& run) {
            // A run of another kind has no such import, so the command does nothing on it.
            if (auto* document = dynamic_cast<FZORDocument*>(&run))
                CmImportKelvora(parent, *document);
        },
        [](FRun&) { return !IsLongOperationRunning(); });
}

}  // namespace vek
