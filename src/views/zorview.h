// zorview.h — the base of every window that shows part of a run: graphic
// views, input dialogs and tables. It ties the window to the run document,
// publishes the view properties, keeps the view's dirty flag, and turns each
// notification code of the run into one virtual handler, so that the views of
// one run keep in step.
#pragma once
#include <optional>
#include <string>

#include "document/zordoc.h"
#include "nobject/vncodes.h"
#include "platform/docview/docview.h"

namespace vek {

class FObject;
class FPoint;

class FZORView : public TView {
public:
    explicit FZORView(FZORDocument& document);
    ~FZORView() override = default;

    FZORDocument& GetZORDocument() const { return static_cast<FZORDocument&>(GetDocument()); }

    bool SetDocTitle(const char* title, int index) override;
    // The caption of every window on a run: its own name first, then the run's title.
    static std::string WindowCaption(const std::string& viewName, const std::string& runTitle) {
        return viewName + " : " + runTitle;
    }

    // Properties 3 to 5 after the two of the view itself.
    virtual int PropertyCount() { return 5; }
    virtual int FindProperty(const std::string& name);
    virtual int PropertyFlags(int index);
    virtual const char* PropertyName(int index);
    // Copies at most length characters of a text property and a terminating
    // zero (the destination holds length + 1), answering the text's full length;
    // values need length 0 and answer 0.
    virtual int GetProperty(int index, void* destination, int length);
    virtual bool SetProperty(int, const void*) { return false; }
    virtual const char* GetViewType() = 0;

    virtual void SetDirty(int16 dirty, int16 warn);

    // Before a command that writes at once, outside any dialog's pending changes: false, after
    // telling the user with the prompt (its "%s" the dialog's caption) and bringing that dialog
    // to the front, while another input dialog of the run holds unapplied changes. Those stay
    // there to Apply or discard; nothing is written in their transaction.
    bool ConfirmNoPendingEdits(uint32 promptId);
    int16 GetDirty() const { return dirty_; }

    // The run's notifications, one handler per code (see vncodes.h).
    virtual bool VnQueryObjectEdit(const ObjectEditQueryStruct&) { return false; }
    virtual bool VnRefresh(const ViewNotificationStruct&) { return true; }
    virtual bool VnResultsInvalidated() { return true; }
    virtual bool IsNamed(const ViewNameQueryStruct& query);
    virtual bool VnObjectSelected(const ViewNotificationStruct&) { return true; }
    virtual bool VnIgnore() { return true; }
    virtual bool VnObjectCreated(const ViewNotificationStruct&) { return true; }
    virtual bool VnObjectDeleted(const ViewNotificationStruct&) { return true; }
    virtual bool VnObjectChanged(const ViewNotificationStruct&) { return true; }
    virtual bool VnPerturbChanged(const PerturbNotificationStruct&) { return true; }
    virtual bool VnPreferencesChanged() { return true; }
    virtual bool VnUnitsChanged() { return true; }
    virtual bool VnUnitsChanging() { return true; }
    virtual bool VnIsDirty() = 0;
    virtual bool VnRevert(bool clear) = 0;
    virtual bool VnCommit(bool force) = 0;
    virtual bool VnCheckObject() { return true; }

    // Tells the other views (or all, with includeSelf) about an object or one of its points.
    void NotifyObject(FObject* object, FPoint* point, int code, int16 redraw, int16 includeSelf);
    void NotifyViews(int code, int16 redraw, int16 includeSelf);

    int16 GetShrinkToView() const { return shrinkToView_; }
    int16 GetIconId() const { return iconId_; }
    int16 GetTitleIndex() const { return titleIndex_; }

protected:
    int16 shrinkToView_ = 0;
    int16 iconId_ = 1002;
    int16 titleIndex_ = 0;
    int16 dirty_ = 0;
};

}  // namespace vek
