#include "app/mdiframe.h"

#include <QWidget>

#include "app/newprapp.h"
#include "platform/core/longop.h"
#include "platform/core/progress.h"

namespace vek {

FVEKDecoratedMDIFrame::FVEKDecoratedMDIFrame(const std::string& title, uint32 menuId,
                                             std::unique_ptr<TMDIClient> client,
                                             bool trackMenuSelection, TModule*)
    : TDecoratedMDIFrame(title, menuId, std::move(client), trackMenuSelection) {}

void FVEKDecoratedMDIFrame::EvMenuSelect(const TMenuSelect& select) {
    if (GetMenuTracking() && !select.closing && select.isPopup) {
        SetHintCommand(select.firstItemId);
        return;
    }
    TDecoratedMDIFrame::EvMenuSelect(select);
}

void FVEKDecoratedMDIFrame::EvDropFiles(const TDropInfo& drop) {
    if (TApplication* app = TApplication::Current()) app->EvDropFiles(drop);
}

newproMDIClient::newproMDIClient(TModule*) { SetBackground(kBackground); }

void newproMDIClient::SetupWindow() {
    TMDIClient::SetupWindow();
    DragAcceptFiles(true);
}

bool newproMDIClient::CloseChildren() {
    auto* app = dynamic_cast<newproApp*>(TApplication::Current());
    if (app && !app->QueryCloseRuns()) return false;
    return TMDIClient::CloseChildren();
}

void newproMDIClient::EvDropFiles(const TDropInfo& drop) {
    // The frame takes the drop, in its own coordinates.
    auto* frame = dynamic_cast<TFrameWindow*>(GetParent());
    if (!frame) return;
    TDropInfo passed = drop;
    if (GetHandle() && frame->GetHandle())
        for (TDropInfo::File& f : passed.files) {
            const QPoint p = GetHandle()->mapTo(frame->GetHandle(), QPoint(f.point.x, f.point.y));
            f.point = {p.x(), p.y()};
        }
    frame->EvDropFiles(passed);
}

void newproMDIClient::EvMDIActivate(TMDIChild* child) {
    if (auto* app = dynamic_cast<newproApp*>(TApplication::Current())) app->EvChildActivated(child);
}

void newproMDIClient::EvChildClosed(TMDIChild* child) {
    if (auto* app = dynamic_cast<newproApp*>(TApplication::Current())) app->EvChildClosed(child);
}

newproMDIChild::newproMDIChild(TMDIClient& parent, const std::string& title, TWindow* clientWnd,
                               bool shrinkToClient, TModule*)
    : TMDIChild(parent, title, clientWnd, shrinkToClient) {}

bool newproMDIChild::CanClose() {
    if (IsLongOperationRunning()) return false;
    return TMDIChild::CanClose();
}

}  // namespace vek
