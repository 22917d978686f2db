/*
 * Ties the run document type to its graphic and list views through templates held by the document
 * manager. Templates are registered under a view name, looked up by that same name, and handed to
 * ShowOrCreateView, which constructs the view and finishes it through InitNewView. Registration
 * must come before an open function is called, since a failed lookup makes it return false. The
 * registered commands end in the same open functions, while IsRunPath stands apart and only
 * consults the file system.
 */
#include "views/viewtpl.h"

#include <filesystem>

#include "nobject/commands.h"
#include "platform/core/uiservices.h"
#include "resources/ids.h"
#include "views/arcview.h"
#include "views/barrview.h"
#include "views/listview.h"
#include "views/persview.h"
#include "views/planview.h"
#include "views/skewview.h"
#include "views/viewnames.h"

namespace vek {

namespace {
// The plan template reports its own view-class name; the run manager looks for it.
constexpr long kTemplateFlags = dtAutoDelete;

TDocManager* ManagerOf(TDocument& document) { return document.GetDocManager(); }

}  // namespace

// The first match wins, so a second template with the same description would not be reached. The
// manager keeps ownership of the result.
TDocTemplate* FindViewTemplate(TDocManager* manager, const char* description) {
    if (!manager) return nullptr;
    for (const auto& tpl : manager->Templates())
        if (tpl->GetDescription() == description) return tpl.get();
    return nullptr;
}

void RegisterViewTemplates(TDocManager& manager, std::unique_ptr<TDocTemplate> parallelBarrier) {
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FPlanView>>(
        kPlanViewName, "", "", "", kTemplateFlags));
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FPerspectiveView>>(
        kPerspectiveViewName, "*", "", "RUN", kTemplateFlags));
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FSkewView>>(
        kSkewSectionName, "*", "", "RUN", kTemplateFlags | dtHidden));
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FArcView>>(
        kRoadwayProfileViewName, "*", "", "RUN", kTemplateFlags | dtHidden));
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FBarrierElevationView>>(
        kBarrierViewName, "*", "", "RUN", kTemplateFlags | dtHidden));
    // Added only when given, so that no null entry enters the list, which FindViewTemplate
    // dereferences entry by entry.
    if (parallelBarrier) manager.AddTemplate(std::move(parallelBarrier));
    manager.AddTemplate(std::make_unique<TDocViewTemplate<FZORDocument, FListView>>(
        kListViewName, "*", "", "RUN", kTemplateFlags | dtHidden));
}

TView* ShowOrCreateView(TDocument& document, TDocTemplate& tpl, const char* viewName) {
    if (!tpl.IsMyKindOfDoc(document)) return nullptr;
    TWaitCursor wait;
    if (viewName) {
        if (TView* view = document.Query<vnQueryViewName>(ViewNameQueryStruct{viewName})) {
            if (TWindow* window = view->GetWindow()) {
                // A view kept as an icon comes back at its size; its MDI child frame is
                // what the user minimised.
                TWindow* frame = window->GetParent();
                // Read before either Show call, since restoring the window would change the
                // answer. SW_SHOWNORMAL restores a minimised window, while SW_SHOW leaves a
                // maximised one at its size.
                const bool iconic = window->IsIconic() || (frame && frame->IsIconic());
                window->Show(iconic ? SW_SHOWNORMAL : SW_SHOW);
                if (frame) {
                    frame->Show(iconic ? SW_SHOWNORMAL : SW_SHOW);
                    Ui().BringToTop(frame);
                }
            }
            return view;
        }
    }
    // Reached when no name was given or no view answered to it. OpenPlanView and
    // OpenPerspectiveView pass null, so they add a further view each time.
    TView* view = tpl.ConstructView(document);
    if (!view) return nullptr;
    return InitNewView(document, view);
}

bool OpenPlanView(TDocument& document) {
    TDocTemplate* tpl = FindViewTemplate(ManagerOf(document), kPlanViewName);
    return tpl && ShowOrCreateView(document, *tpl, nullptr) != nullptr;
}

bool OpenPerspectiveView(TDocument& document) {
    TDocTemplate* tpl = FindViewTemplate(ManagerOf(document), kPerspectiveViewName);
    return tpl && ShowOrCreateView(document, *tpl, nullptr) != nullptr;
}

FListView* NewListView(FZORDocument& document) {
    return InitNewView(document, new FListView(document));
}

void RegisterViewCommands(FCommandRegistry& registry) {
    registry.Register(kCmNewPlanView, [](TWindow*, FRun& run) {
        // A run of another class is passed over silently.
        if (auto* document = dynamic_cast<FZORDocument*>(&run)) OpenPlanView(*document);
    });
    registry.Register(kCmNewPerspectiveView, [](TWindow*, FRun& run) {
        if (auto* document = dynamic_cast<FZORDocument*>(&run)) OpenPerspectiveView(*document);
    });
}

bool IsRunPath(const std::string& path, std::string& runDirectory) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    // Either form ends in the same test: runs/a/objects.dat is cut to runs/a, and runs/a is taken
    // as it is. The error_code overloads make a missing path answer false instead of throwing, and
    // runDirectory is left untouched on failure.
    if (fs::is_regular_file(p, ec) && p.filename() == "objects.dat") p = p.parent_path();
    if (!fs::is_directory(p, ec) || !fs::is_regular_file(p / "objects.dat", ec)) return false;
    runDirectory = p.string();
    return true;
}

}  // namespace vek
