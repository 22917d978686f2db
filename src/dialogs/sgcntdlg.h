// sgcntdlg.h — FSegContDialog, the base of every object input dialog, and
// FObjectInputDialog over it: a modeless dialog and a view of the run that shows one object of its
// kind at a time, its fields on tab pages and its row elements in the spreadsheet. Edits are held
// in a transaction of the dialog's own, begun by the first change and committed by Apply or aborted
// by a revert; at most one input dialog holds one.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "dialogs/sprddlg.h"
#include "dialogs/tabdlg.h"
#include "nobject/prefer.h"
#include "views/zorview.h"

namespace vek {

class FFlowSheet;
class FObject;
class FPoint;
class FPolylineObject;
class PtString;
class TMultiLineEdit;

// A notes page's transfer: set data shows the stored text; get data writes it back only when
// the user edited it, so a stored text of any length stays whole.
void TransferNotes(TMultiLineEdit& edit, PtString& notes, TTransferDirection direction);

// Controls of every input dialog besides those of its parts.
constexpr int kIdApplyButton = 40;
constexpr int kIdNewButton = 16;
constexpr int kIdDeleteButton = 17;
constexpr int kIdDivider = 171;
constexpr uint32 kCmDialogHelp = 998;
constexpr uint32 kCmMenuHelp = 262;
constexpr int16 kInputDialogIcon = 1007;

class FSegContDialog : public FTabDialog, public FSpreadDialog, public FZORView {
public:
    FSegContDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                   TModule* module = nullptr);
    ~FSegContDialog() override;

    // What a concrete dialog supplies.
    virtual int16 GetObjectType() = 0;  // the kind index of its objects
    virtual PtObject* GetCurrentObject() = 0;
    virtual FObject* GetCurrentAsFObject() = 0;
    virtual std::string GetObjectName() = 0;
    // Takes the object as the current one (the previous one is already released).
    virtual void SetCurrentObject(PtObject* object) = 0;
    // Replaces the current object by a new one of the run's defaults, attached to the run.
    virtual void CreateDefaultObject() = 0;
    virtual bool HasRowElements() = 0;
    virtual void UpdateUnitLabels() {}
    // A new set of all objects of the kind; none when the run has no database.
    virtual PtAllSetBase* CreateAllSet() { return nullptr; }
    // Delete removes the stored object with what it owns, as the model deletes each kind.
    virtual int16 DeleteStoredObject(PtObject& object);

    // The base's answers.
    virtual void UpdateButtons();
    virtual const char* GetNamePlaceholder() { return "<name>"; }
    virtual const char* GetTypePlaceholder() { return "<type>"; }
    // Fills the list with the kind's objects; answers the first of them (held) or none.
    virtual PtObject* LoadNameList(FObjectSelectNameListComboData& list);
    FZORDocument* GetZORDocument() override { return &FZORView::GetZORDocument(); }
    PtObject* GetSpreadObject() override { return GetCurrentObject(); }
    FObjectSelectNameListComboData* GetNameList() override { return &nameList_; }
    bool CanClose() override;
    TWindow* GetWindow() override { return this; }
    const char* GetViewType() override { return "Container Dialog"; }
    bool SetDocTitle(const char* title, int index) override;

    void SetDirty(bool changed, bool affectsResults) override;
    bool IsModified() override { return dirty_ != 0; }
    int Transfer(void* buffer, TTransferDirection direction) override;

    // Notifications.
    bool VnIsDirty() override { return dirty_ != 0; }
    bool VnRevert(bool clear) override;
    bool VnCommit(bool force) override;
    bool VnQueryObjectEdit(const ObjectEditQueryStruct& query) override;
    virtual bool VnQueryApply(const ApplyQueryStruct& query);
    bool VnObjectSelected(const ViewNotificationStruct& s) override;
    bool VnObjectCreated(const ViewNotificationStruct& s) override;
    bool VnObjectDeleted(const ViewNotificationStruct& s) override;
    bool VnObjectChanged(const ViewNotificationStruct& s) override;
    bool VnRefresh(const ViewNotificationStruct& s) override;
    bool VnUnitsChanged() override { return VnRevert(false); }
    bool VnUnitsChanging() override;
    bool VnCheckObject() override;

    // Asks, when dirty, whether the changes are applied first (Yes), dropped (No) or the
    // operation given up (Cancel: false).
    bool QueryApplyChanges(uint32 promptId);
    // Shows the object at that position of the name list (after asking 25656).
    bool SelectObjectAt(int position, bool notify);
    bool SelectObject(const FObjectRef* ref, bool notify);
    // Shows the point's row in the sheet, in the middle of what is seen.
    void ShowPointRow(const FPointOnDemand& point);

    void CmApply();
    void CmNew();
    void CmDelete();
    void CmClose();
    // Escape on a page is the dialog's Exit, as Escape elsewhere in it.
    void PageEscaped() override { CmClose(); }
    void CmHelp();

    // Asks the run's plan views for their selection under the reply code (41 barrier, 42
    // receiver, 43 traffic). Every plan view answers; the answer of the plan view that was
    // active last is handed once to VnSelectionReply before this returns, and answers to
    // other dialogs' requests are ignored. False when no plan view answered.
    bool RequestPlanSelection(int16 replyCode);
    // The selection answering this dialog's request; the entities are the plan view's and
    // live on, the list only for the call.
    virtual bool VnSelectionReply(int16 /*replyCode*/, const SelectionNotification& /*selection*/) {
        return false;
    }

    int16 GetOwnTransaction() const { return ownTransaction_; }
    bool IsDescriptiveOnly() const { return descriptiveOnly_ != 0; }
    // The dialog's title for prompts: the view name, with the run's title when modeless.
    std::string GetPromptTitle();

    bool EvCommand(uint32 id) override;

    // Every field of the current page passes its validator and no cell of the sheets holds a
    // text it refused; the first field or cell that does not is reported and takes the focus.
    // Apply, New, a new row, a tab change and choosing another object check it first and stop
    // when it fails.
    bool PageFieldsValid() override;

    // A new row (Insert, Append): the page's fields are checked and the dialog's transaction
    // begun first, so that the new element is stored inside it and a revert takes it back.
    void InsertRow() override;
    void AppendRow() override;
    // While a page shows a sheet of its own over the elements' sheet (the traffic sheet of the
    // roadway dialogs), the row and clipboard commands act on that sheet.
    virtual FFlowSheet* GetCommandSheet() { return nullptr; }
    void DeleteRow() override;
    void Copy() override;
    void Cut() override;
    void Paste() override;

protected:
    void SetupWindow() override;
    void EvSize(uint32 sizeType, const TSize& size) override;
    // For a dialog whose rows name roadway segments, on notice that a roadway goes (the notice
    // comes before the deletion, which prunes the lists again): rows the user changed are taken
    // while they still match their entries, every list lets the roadway's segments go, and the
    // sheet is filled afresh.
    void DropRoadwayRows(PtObjectId roadway);
    // The dialog's hold on the current object let go (the object goes with the last hold);
    // none remains.
    void ReleaseCurrentObject();
    // The kind's first object of the run becomes the current one, or a new default one when
    // the run has none.
    void ShowFirstObject();
    // A new object of the run's defaults: what make gives from the run's preferences, else a
    // bare one; attached to the run's database (a failure shown with the module and line),
    // not stored. Its number and its own traffic go in together or not at all (a failure
    // told by the factory leaves a bare one).
    template <class T, class Make>
    T* NewDefaultObject(Make make, const char* module, int line) {
        PtHolder<FPreferences> preferences = GetZORDocument()->GetPreferences();
        T* object = preferences ? static_cast<T*>(preferences->NewWhole(
                                      [&]() -> PtObject* { return make(*preferences); }))
                                : nullptr;
        preferences.reset();
        if (!object) object = new T();
        AttachToRun(*object, module, line);
        return object;
    }
    void AttachToRun(PtObject& object, const char* module, int line);
    // The dialog made taller, when it must be, for the sheet (one in the elements' sheet's
    // place) to show that many rows at once; before the dialog is first shown.
    void OpenTallEnoughFor(TVbxSpreadSheet& sheet, int32 rows);
    // A new row element takes what was just typed on the current page: the page's fields go
    // into the object first, so that nothing typed is lost.
    void TakePageFields();
    // The page's fields taken, then a new point of the object with the run's defaults (its next
    // point number among them); none without the object or when it makes none.
    FPoint* NewRowPoint(FPolylineObject* object);
    // A new set of all the run's objects of the set's kind; none without a database.
    template <class Set>
    PtAllSetBase* NewRunSet() {
        PtBase* base = GetZORDocument()->GetDatabase();
        return base ? new Set(base) : nullptr;
    }

private:
    // Before a new row: false when the page's fields or the dialog's transaction refused.
    bool BeginRowAddition();
    bool BeginOwnTransaction();
    bool DepthMatches();
    void ShowNestingError();
    void EvSpreadRowSelected(const TSpreadBlockSelected& block);
    void RecordLayout();
    bool TakeSelectionReply(int16 code, const SelectionNotification& reply);

    TStatic divider_;
    TButton applyButton_, newButton_, deleteButton_;
    FObjectSelectNameListComboData nameList_;
    int16 helpUsed_ = 0;
    int16 ownTransaction_ = -1;
    int16 descriptiveOnly_ = 1;
    // The request being sent: its code and the best answer so far.
    struct SelectionRequest {
        int16 code = 0;
        bool answered = false;
        uint32 activeOrder = 0;
        std::vector<FScreenEntity*> entities;
    } request_;
    struct Layout {
        bool recorded = false;
        QRect dialog, tab, sheet, divider;
        QRect buttons[4];  // 12, 40, 16, 17
    } layout_;
};

// An input dialog whose current object is a T, held by one pointer: the base's questions about
// the current object answered from it. Only a kind of the object model answers as an FObject.
template <class T>
class FObjectInputDialog : public FSegContDialog {
public:
    using FSegContDialog::FSegContDialog;
    // The dialog's hold on its current object goes with it.
    ~FObjectInputDialog() override { ReleaseCurrentObject(); }

    PtObject* GetCurrentObject() override { return object_; }
    FObject* GetCurrentAsFObject() override {
        if constexpr (std::is_base_of_v<FObject, T>)
            return object_;
        else
            return nullptr;
    }
    std::string GetObjectName() override { return object_ ? object_->name_.str() : std::string(); }
    void SetCurrentObject(PtObject* object) override { object_ = dynamic_cast<T*>(object); }
    bool HasRowElements() override { return true; }

    T* GetObject() const { return object_; }

protected:
    T* object_ = nullptr;
};

}  // namespace vek
