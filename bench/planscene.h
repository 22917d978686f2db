// planscene.h — a plan view of its own over a run written for a benchmark, sized and drawn
// once, as the program shows a run it opens.
#pragma once
#include <QImage>
#include <memory>
#include <string>

#include "platform/gdi/qtdc.h"
#include "resources/resource.h"
#include "scrnenty/fkxdata.h"
#include "studyrun.h"
#include "views/planview.h"

namespace vek {

// Opens the run at the path through the manager and shows it in a plan view painted into the
// picture (the first paint builds the drawing data and fits it); null when any step fails.
inline std::unique_ptr<FPlanView> OpenPaintedPlanView(std::unique_ptr<FPoetDocManager>& manager,
                                                      FZORDocument*& doc, const std::string& path,
                                                      QImage& picture) {
    LoadApplicationResources();
    InstallKXDrawingData();
    doc = OpenStudyDocument(manager, path);
    if (!doc) return nullptr;
    auto view = std::make_unique<FPlanView>(*doc);
    if (!view->Create()) return nullptr;
    view->GetHandle()->resize(picture.width(), picture.height());
    gdi::TQtImageDC dc(picture);
    view->Paint(dc, true, {0, 0, picture.width(), picture.height()});
    if (!view->IsViewportReady() || !view->GetDrawingData()) return nullptr;
    return view;
}

}  // namespace vek
