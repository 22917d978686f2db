#include "views/fobjview.h"

#include <QWidget>

#include "views/filterdlg.h"
#include "views/viewnames.h"
#include "views/viewshell.h"

namespace vek {

FObjectView::FObjectView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                         double lens)
    : FZORView(document), FKXCADWindow(parent, dx, dy, dz, lens) {
    SetCommandHandler(kCmShowHide, [this] { CmShowHide(); });
    SetCommandEnabler(kCmShowHide, [](TCommandEnabler& ce) { ce.Enable(true); });
    Responses().On<vnIsWindow>(
        [this](const TWindow& window) { return &window == static_cast<TWindow*>(this); });
}

FObjectView::~FObjectView() = default;

const char* FObjectView::GetViewType() { return kObjectViewType; }

void FObjectView::SetupWindow() {
    FKXCADWindow::SetupWindow();
    ShowKinds();
    if (GetParent()) GetParent()->SetCaption(GetDocument().GetTitle() + " : " + GetViewName());
}

bool FObjectView::SetDocTitle(const char* title, int index) {
    FZORView::SetDocTitle(title, index);
    if (GetParent() && title) GetParent()->SetCaption(std::string(title) + " : " + GetViewName());
    return true;
}

bool FObjectView::RepaintFor(const ViewNotificationStruct& payload) {
    if (payload.redraw) Invalidate();
    return true;
}

bool FObjectView::VnRevert(bool) {
    SetDirty(0, 0);
    Invalidate();
    return true;
}

bool FObjectView::VnCommit(bool) {
    SetDirty(0, 0);
    return true;
}

bool FObjectView::VnObjectCreated(const ViewNotificationStruct& p) { return RepaintFor(p); }
bool FObjectView::VnObjectDeleted(const ViewNotificationStruct& p) { return RepaintFor(p); }
bool FObjectView::VnObjectChanged(const ViewNotificationStruct& p) { return RepaintFor(p); }
bool FObjectView::VnRefresh(const ViewNotificationStruct& p) { return RepaintFor(p); }

bool FObjectView::VnCheckObject() {
    Invalidate();
    return true;
}

void FObjectView::ShowKinds() {
    if (FViewShell* shell = GetViewShell()) shell->ShowObjectKinds(displayState_);
}

void FObjectView::CmShowHide() {
    FDisplayState edited = displayState_;
    FFilterDialog dialog(this, edited, availability_);
    if (dialog.Execute() != 1) return;
    displayState_ = edited;
    ShowKinds();
    if (theZORKXData) theZORKXData->SetupLayers(displayState_, this, KX_MODIFY);
    Invalidate();
}

}  // namespace vek
