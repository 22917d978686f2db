// viewtpl.h — the view templates of a run and the creation of views: the plan
// template, which the run manager picks for every new or opened run, the
// hidden list-view template, and the one routine through which commands bring
// an open view of a kind to the front or make a new one.
#pragma once
#include <memory>

#include "document/zordoc.h"
#include "platform/docview/docview.h"

namespace vek {

class FCommandRegistry;
class FListView;

// Registers the templates of the graphic views and the list view, in their order; the
// parallel-barrier view, built above the views, brings its own template (none: left out).
void RegisterViewTemplates(TDocManager& manager,
                           std::unique_ptr<TDocTemplate> parallelBarrier = nullptr);

// The manager's template of that description, or null.
TDocTemplate* FindViewTemplate(TDocManager* manager, const char* description);

// The view named so when the run has one (brought to the front), else a new
// view of the template; null when the document is not the template's kind or
// the view could not be made.
TView* ShowOrCreateView(TDocument& document, TDocTemplate& tpl, const char* viewName);
// New View > Plan: a further plan view of the run.
bool OpenPlanView(TDocument& document);
// New View > Perspective: a new perspective view of the run.
bool OpenPerspectiveView(TDocument& document);
// A new list view of the run, shown in the frame; null when refused.
FListView* NewListView(FZORDocument& document);

// The views' commands on a run: New View > Plan and New View > Perspective; and the cut
// lines of every plan view.
void RegisterViewCommands(FCommandRegistry& registry);

// Whether the path names a run: its directory, or the objects.dat in it. The
// directory comes back in runDirectory.
bool IsRunPath(const std::string& path, std::string& runDirectory);

}  // namespace vek
