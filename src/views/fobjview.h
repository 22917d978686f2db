// fobjview.h — the base of the graphic views: a view of the run that is also
// its drawing window. It answers the run's notifications by repainting, shows
// and hides kinds of object through the Show/Hide dialog, and tells the
// status bar which kinds it shows.
#pragma once
#include "views/fkxcdwin.h"
#include "views/zorview.h"

namespace vek {}  // namespace vek
#include "resources/ids.h"
namespace vek {

class FObjectView : public FZORView, public FKXCADWindow {
public:
    FObjectView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                double lens);
    ~FObjectView() override;

    TWindow* GetWindow() override { return this; }
    const char* GetViewType() override;
    // The view kind: its New View command and help context.
    virtual int GetViewKind() const = 0;

    bool VnIsDirty() override { return dirty_ != 0; }
    bool VnRevert(bool clear) override;
    bool VnCommit(bool force) override;
    bool VnObjectCreated(const ViewNotificationStruct& payload) override;
    bool VnObjectDeleted(const ViewNotificationStruct& payload) override;
    bool VnObjectChanged(const ViewNotificationStruct& payload) override;
    bool VnRefresh(const ViewNotificationStruct& payload) override;
    bool VnCheckObject() override;
    bool SetDocTitle(const char* title, int index) override;

    // Show/Hide: the dialog on the current display state; OK redefines the layers and repaints.
    void CmShowHide();

protected:
    void SetupWindow() override;
    // A repaint when the payload asks for one now.
    bool RepaintFor(const ViewNotificationStruct& payload);
    void ShowKinds();
};

}  // namespace vek
