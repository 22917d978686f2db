/*
 * Runs the editing cycle of a dialog that shows one stored object at a time through a row sheet,
 * tab pages and a name list. The first edit makes SetDirty open a database transaction, which
 * VnCommit or VnRevert normally ends. QueryApplyChanges settles pending edits before the dialog
 * turns to another object or closes. Transfer moves values between the controls and the current
 * object, on which the dialog keeps a hold until ReleaseCurrentObject. Notices from other views
 * select, reread or drop that object, and EvSize places the controls from the geometry
 * RecordLayout kept.
 */
#include "dialogs/sgcntdlg.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "dialogs/flowsheet.h"
#include "document/drawingdata.h"
#include "kxcad/kxrecord.h"
#include "nobject/fobject.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/edit.h"
#include "platform/owl/help.h"

namespace vek {

namespace {
constexpr const char* kModule = "SGCNTDLG";
constexpr const char* kHelpFile = "vek.hlp";
constexpr uint32 kApplyBeforeDeleting = 25627;

// Kinds of the parallel-barrier analysis: neither drawn nor marking the run changed.
bool IsParallelKind(int16 kind) { return kind == 10 || kind == 11 || kind == 12; }

// Puts the argument in place of the first %s only, and returns a text without one unchanged. The
// text is not used as a printf format, so a percent sign in a title has no effect. With "Delete
// %s?" the mark is found at 7 and the rest is taken from 9.
std::string Format(uint32 id, const std::string& arg) {
    const std::string pattern = ApplicationText(id);
    const std::size_t at = pattern.find("%s");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + arg + pattern.substr(at + 2);
}

// Assigns through the common base, so only the reference itself is taken over; the result has the
// type the name list lookups expect.
FObjectRef RefOf(const PtRefBase& ref) {
    FObjectRef out;
    static_cast<PtRefBase&>(out) = ref;
    return out;
}

// A window without a widget gives an empty rectangle, so the layout can be recorded even when a
// control does not exist.
QRect Geometry(TWindow& w) { return w.GetHandle() ? w.GetHandle()->geometry() : QRect(); }
}  // namespace

FSegContDialog::FSegContDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                               TModule* module)
    : TDialog(parent, resId, module),
      FTabDialog(parent, resId, module),
      FSpreadDialog(parent, resId, kIdInputSheet, module),
      FZORView(document),
      divider_(this, kIdDivider, 255),
      applyButton_(this, kIdApplyButton),
      newButton_(this, kIdNewButton),
      deleteButton_(this, kIdDeleteButton) {
    shrinkToView_ = 1;
    iconId_ = kInputDialogIcon;
    TNotifyTable& r = Responses();
    r.On<vnQueryApply>([this](const ApplyQueryStruct& q) { return VnQueryApply(q); });
    // The three replies carry the same structure, so each handler passes its own code along;
    // TakeSelectionReply compares it with the code being asked for.
    r.On<vnPlanSelectionToBarrier>([this](const SelectionNotification& s) {
        return TakeSelectionReply(vnPlanSelectionToBarrier, s);
    });
    r.On<vnPlanSelectionToReceiver>([this](const SelectionNotification& s) {
        return TakeSelectionReply(vnPlanSelectionToReceiver, s);
    });
    r.On<vnPlanSelectionToTraffic>([this](const SelectionNotification& s) {
        return TakeSelectionReply(vnPlanSelectionToTraffic, s);
    });
}

// Asks the other views for their selection and hands the best answer to VnSelectionReply. The
// answers must arrive while NotifyViews is running, since request_ is read as soon as it returns.
// The result is false when nobody answered or a request is already under way.
bool FSegContDialog::RequestPlanSelection(int16 replyCode) {
    // A request already being sent (a reply handler asking again) is not repeated.
    if (request_.code != 0) return false;
    request_ = SelectionRequest{};
    request_.code = replyCode;
    PlanSelectionQueryStruct query;
    query.replyCode = replyCode;
    query.requester = this;
    FZORView::GetDocument().NotifyViews(vnQueryPlanSelection, TNotifyItem(query), this);
    // The request is closed before VnSelectionReply runs. A reply arriving after this point finds
    // code 0 and is refused, and the handler may start a request of its own.
    SelectionRequest answer = std::move(request_);
    request_ = SelectionRequest{};
    if (!answer.answered) return false;
    SelectionNotification selection;
    // Points into the local answer, so the entities are valid only during the VnSelectionReply
    // call; a handler that needs them longer must copy them.
    selection.entities = &answer.entities;
    selection.redraw = 1;
    selection.requester = this;
    selection.activeOrder = answer.activeOrder;
    VnSelectionReply(replyCode, selection);
    return true;
}

// Answers to another dialog's request, or arriving when this one asks nothing, are ignored;
// of several plan views' answers the last active view's is kept.
bool FSegContDialog::TakeSelectionReply(int16 code, const SelectionNotification& reply) {
    if (reply.requester != this || request_.code != code || !reply.entities) return false;
    // On equal order the earlier answer stays: after one with order 5, another 5 or a 3 is dropped
    // and a 7 replaces it. A dropped answer still returns true, because it did belong to this
    // request.
    if (request_.answered && reply.activeOrder <= request_.activeOrder) return true;
    request_.answered = true;
    request_.activeOrder = reply.activeOrder;
    // Copied, because the notification is over by the time RequestPlanSelection uses the entities.
    request_.entities = *reply.entities;
    return true;
}

// HasDocument is tested before DepthMatches, which needs the document to reach the database. If
// the depth differs, the transaction on top is not this dialog's and is left alone.
FSegContDialog::~FSegContDialog() {
    // Unapplied edits end with the dialog. A run destroyed with its dialogs has already closed
    // its database, which abandoned them, and is no longer there to ask.
    if (ownTransaction_ != -1 && HasDocument() && DepthMatches())
        if (PtBase* base = FZORView::GetZORDocument().GetDatabase()) base->AbortTransaction();
    if (helpUsed_) WinHelp(this, kHelpFile, HELP_QUIT, 0);
}

void FSegContDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetupSpreadPart();
    SetupTabPart();
    UpdateUnitLabels();
    TVbxTabCtl& tabs = GetTabStrip();
    tabs.SetProp(34, int32{2});
    tabs.SetProp(31, int32{1});
    tabs.SetProp(43, int32{1});
    tabs.SetProp(53, int32{1});
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    sheet.OnChange([this](const TSpreadChange&) { SetDirty(true, true); });
    sheet.OnEditChange([this](const TSpreadEditChange& e) {
        // The cell must be made the active one first, since the cell type property is read for the
        // column and row set just before. Edits in cells of another type do not mark the dialog
        // changed here.
        TVbxSpreadSheet& s = GetSpreadSheet();
        s.SetProp(kSsCol, e.col);
        s.SetProp(kSsRow, e.row);
        const int32 kind = s.GetPropInt(kSsCellType);
        if (kind == 1 || kind == 2 || kind == 3) SetDirty(true, true);
    });
    sheet.OnBlockSelected([this](const TSpreadBlockSelected& b) { EvSpreadRowSelected(b); });
    // Taken once the sheet and tab parts are set up, because EvSize works out later positions from
    // these rectangles; until then it leaves sizing to the base class.
    RecordLayout();
    // The template gives the first size; the user may size the dialog (its frame) freely.
    if (QWidget* w = GetHandle()) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    SetDirty(false, true);
}

// Makes the dialog taller by what the sheet lacks and never makes it smaller. If the rows need 320
// pixels, the sheet has 240 and the dialog is 400 high, it becomes 480. This relies on EvSize
// giving the extra height to the sheet, which it does only after RecordLayout.
void FSegContDialog::OpenTallEnoughFor(TVbxSpreadSheet& sheet, int32 rows) {
    QWidget* w = GetHandle();
    QWidget* place = GetSpreadSheet().GetHandle();
    if (!w || !place) return;
    const int lacking = sheet.HeightForRows(rows) - place->height();
    if (lacking > 0) w->resize(w->width(), w->height() + lacking);
}

void FSegContDialog::RecordLayout() {
    layout_.dialog = QRect(QPoint(0, 0), GetHandle() ? GetHandle()->size() : QSize());
    layout_.tab = Geometry(GetTabStrip());
    layout_.sheet = Geometry(GetSpreadSheet());
    layout_.divider = Geometry(divider_);
    TWindow* buttons[] = {&GetExitButton(), &applyButton_, &newButton_, &deleteButton_};
    for (int i = 0; i < 4; ++i) layout_.buttons[i] = Geometry(*buttons[i]);
    layout_.recorded = true;
}

// The sheet takes all growth; the tab strip keeps to the bottom edge, the buttons to the right.
void FSegContDialog::EvSize(uint32 sizeType, const TSize& size) {
    if (!layout_.recorded || !GetHandle()) {
        FSpreadDialog::EvSize(sizeType, size);
        return;
    }
    // Positions are computed from the recorded layout and not from the present one, so rounding
    // and clamping do not add up over repeated resizing, and a dialog made tiny gets its
    // arrangement back when enlarged.
    const Layout& l = layout_;
    QWidget* tab = GetTabStrip().GetHandle();
    QWidget* sheet = GetSpreadSheet().GetHandle();
    if (!tab || !sheet) return;
    const int width = size.cx, height = size.cy;
    QRect t = l.tab;
    // Keeps the recorded margin to the right of the tab strip. With a dialog 600 wide (right edge
    // 599) and a strip from 0 to 489, the margin is 110, so at a width of 800 the strip becomes
    // 690 wide.
    t.setWidth(std::max(0, width - (l.dialog.right() - l.tab.right())));
    // The strip follows the bottom edge but never rises above its recorded place, so a low dialog
    // cuts it off instead of pushing it over the sheet.
    t.moveTop(std::max(l.tab.top(), height - l.tab.height()));
    tab->setGeometry(t);
    if (QWidget* d = divider_.GetHandle())
        d->setGeometry(t.right() + 1, l.divider.top(), l.divider.width(),
                       std::max(0, t.top() - l.divider.top()));
    QRect s = l.sheet;
    // Sheet and strip must be computed in this order: the sheet's size comes from the strip's new
    // right edge and top, less the recorded gaps between them.
    s.setWidth(std::max(0, t.right() - s.left() - (l.tab.right() - l.sheet.right())));
    s.setHeight(std::max(0, t.top() - s.top() - (l.tab.top() - l.sheet.bottom())));
    sheet->setGeometry(s);
    if (QWidget* area = GetDlgItem(kIdPageArea)) area->resize(s.width(), area->height());
    if (FChildTabDialog* page = GetCurrentPage())
        if (QWidget* p = page->GetHandle()) p->resize(s.width(), p->height());
    TWindow* buttons[] = {&GetExitButton(), &applyButton_, &newButton_, &deleteButton_};
    // Each button keeps its recorded distance from the strip's right edge and its own top, while
    // all four take the size of the first, the exit button.
    for (int i = 0; i < 4; ++i)
        if (QWidget* b = buttons[i]->GetHandle())
            b->setGeometry(std::max(0, t.right() + (l.buttons[i].left() - l.tab.right())),
                           l.buttons[i].top(), l.buttons[0].width(), l.buttons[0].height());
    FSpreadDialog::EvSize(sizeType, size);
}

bool FSegContDialog::SetDocTitle(const char* title, int index) {
    titleIndex_ = static_cast<int16>(index);
    // A modal dialog shows just its view name; otherwise the document title is joined to it, with
    // a null title treated as empty.
    SetCaption(IsModal() ? std::string(GetViewName())
                         : WindowCaption(GetViewName(), title ? title : ""));
    return true;
}

std::string FSegContDialog::GetPromptTitle() {
    if (IsModal()) return GetViewName();
    return WindowCaption(GetViewName(), FZORView::GetZORDocument().GetTitle());
}

// Tells whether the innermost open transaction is the one this dialog began. If ownTransaction_ is
// 1 and something else has since opened a second level, the depth is 2 and a commit or abort now
// would end the other one. It is also false when there is no database.
bool FSegContDialog::DepthMatches() {
    PtBase* base = FZORView::GetZORDocument().GetDatabase();
    return base && base->GetTransactionDepth() == ownTransaction_;
}

void FSegContDialog::ShowNestingError() {
    MessageBox(this, ApplicationText(25611), "Error", MB_OK | MB_ICONEXCLAMATION);
}

// Opens the transaction that holds the edits and remembers the depth reached, with -1 meaning
// none. On failure ownTransaction_ is left as it was, so a later end of editing does not touch a
// transaction that was never begun.
bool FSegContDialog::BeginOwnTransaction() {
    if (ownTransaction_ != -1) {
        ShowNestingError();
        return false;
    }
    PtBase* base = FZORView::GetZORDocument().GetDatabase();
    if (!base) return false;
    if (const int16 st = base->BeginTransaction(); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    ownTransaction_ = base->GetTransactionDepth();
    return true;
}

// Going from clean to changed opens the transaction; further changes only update the flags. If the
// transaction cannot be opened, the method returns early and the dialog stays clean.
void FSegContDialog::SetDirty(bool changed, bool affectsResults) {
    // Only a first change that leaves results alone sets descriptiveOnly_. One change that affects
    // them clears it, and later descriptive changes cannot set it again while the dialog is dirty.
    // VnCommit reads it to tell the document whether results are affected.
    if (!dirty_ && !affectsResults)
        descriptiveOnly_ = 1;
    else if (changed && affectsResults)
        descriptiveOnly_ = 0;
    if (!dirty_ && changed) {
        FZORDocument& doc = FZORView::GetZORDocument();
        // Another view still holds unapplied changes, so this edit is not accepted: the dialog
        // reloads its values and the other view's frame is brought to the front.
        if (TView* other = doc.QueryUnappliedChanges(true, 25619, this)) {
            // Set before the reload so that a change event raised by refilling the controls does
            // not ask the other views again; VnRevert sets it back to 0.
            dirty_ = 1;
            VnRevert(false);
            if (TWindow* w = other->GetWindow()) {
                TWindow* frame = w->GetParent() ? w->GetParent() : w;
                Ui().BringToTop(frame);
            }
            return;
        }
        if (!BeginOwnTransaction()) return;
    }
    dirty_ = changed ? 1 : 0;
    UpdateButtons();
}

void FSegContDialog::UpdateButtons() {
    if (QWidget* apply = applyButton_.GetHandle()) apply->setEnabled(dirty_ != 0);
    if (QWidget* del = deleteButton_.GetHandle()) {
        // An object not yet assigned to the database offers nothing stored to delete, so the
        // button stays off for it.
        PtObject* current = GetCurrentObject();
        del->setEnabled(current && current->IsAssigned());
    }
}

// Checks the page fields, then the flow sheet if there is one, then the main sheet. It stops at
// the first refusal, so the user is told of one problem at a time.
bool FSegContDialog::PageFieldsValid() {
    if (!FTabDialog::PageFieldsValid()) return false;
    if (FFlowSheet* flows = GetCommandSheet(); flows && flows->Sheet().ReportRefusedCell())
        return false;
    return !GetSpreadSheet().ReportRefusedCell();
}

int FSegContDialog::Transfer(void* buffer, TTransferDirection direction) {
    int result = FSpreadDialog::Transfer(buffer, direction);
    if (direction == tdSetData) UpdateUnitLabels();
    if (FChildTabDialog* page = GetCurrentPage()) {
        // The page must know the object and its place in the list before its fields are filled, or
        // it would show the values of the previous one.
        if (direction == tdSetData)
            page->SetCurrentObject(GetCurrentObject(),
                                   IndexOfObjectInNameList(nameList_, GetCurrentObject()));
        result += page->TransferObject(buffer, direction);
    }
    return result;
}

// True means the caller may go on: nothing was pending, or the edits were stored or dropped.
// Cancel, a failed commit or a failed revert give false, and the caller must then stay with the
// current object.
bool FSegContDialog::QueryApplyChanges(uint32 promptId) {
    if (!dirty_) return true;
    const std::string title = GetPromptTitle();
    switch (MessageBox(this, Format(promptId, title), title, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            return VnCommit(false);
        case IDNO:
            return VnRevert(false);
        default:
            return false;
    }
}

// Checks the fields, moves them into the object, assigns a new object, stores it and ends the
// transaction, in that order. A failure before the commit has succeeded returns false with dirty_
// and ownTransaction_ unchanged, so the user can correct the entry and apply again, or revert.
bool FSegContDialog::VnCommit(bool force) {
    if (!force && !dirty_) return true;
    // A forced commit of a clean dialog has nothing to store.
    if (!dirty_) return true;
    if (!PageFieldsValid()) return false;
    Transfer(nullptr, tdGetData);
    PtObject* current = GetCurrentObject();
    if (!current) return false;
    FZORDocument& doc = FZORView::GetZORDocument();
    // A new object gets its place in the database only now, at the first apply; it has to be
    // assigned before it can be stored.
    if (!current->IsAssigned()) {
        if (const int16 st = current->Assign(doc.GetDatabase()); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return false;
        }
    }
    if (const int16 st = current->Store(); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    if (!DepthMatches()) {
        ShowNestingError();
        return false;
    }
    if (const int16 st = doc.GetDatabase()->CommitTransaction(); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    // Cleared before the notices go out: a view reacting to them may lead back to VnRevert, which
    // must not try to abort a transaction already committed.
    ownTransaction_ = -1;
    const bool affected = descriptiveOnly_ == 0;
    SetDirty(false, true);
    FObject* object = GetCurrentAsFObject();
    if (!object || !IsParallelKind(object->GetKindIndex())) {
        doc.MarkChanged(affected, true);
        if (auto* polyline = dynamic_cast<FPolylineObject*>(object))
            if (FDrawingData* data = doc.GetDrawingData())
                data->UpdateObject(polyline, KX_MODIFY, 0, 0);
    }
    // Sent for the parallel kinds too, although they skip the change mark and the drawing.
    if (object) NotifyObject(object, nullptr, vnObjectChanged, 1, 0);
    return true;
}

// Drops the edits and shows the stored state again. It returns false only when the open
// transaction is not the dialog's own; an error in rereading is reported but still gives true, as
// the transaction has ended by then.
bool FSegContDialog::VnRevert(bool) {
    FZORDocument& doc = FZORView::GetZORDocument();
    if (ownTransaction_ != -1) {
        if (!DepthMatches()) {
            ShowNestingError();
            return false;
        }
        doc.GetDatabase()->AbortTransaction();
    }
    ownTransaction_ = -1;
    PtObject* current = GetCurrentObject();
    // An object that was never assigned has no stored values to read back, so it stays current and
    // only the changed state is cleared.
    if (current && !current->IsAssigned()) {
        SetDirty(false, true);
        return true;
    }
    // The stored values again (also of an object the transaction did not store, such as a
    // line whose new point it stored); one deleted meanwhile is let go.
    if (current && current->IsDeleted()) {
        ReleaseCurrentObject();
    } else if (current && current->IsStored()) {
        if (const int16 st = doc.GetDatabase()->Reread(current); st == PtErrNotFound) {
            ReleaseCurrentObject();
        } else if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            SetDirty(false, true);
            return true;
        }
    }
    // The list is rebuilt because the abort may have undone entries it shows.
    ClearObjectNameList(nameList_);
    PtObject* first = LoadNameList(nameList_);
    // LoadNameList returns the first object with a hold on it. The dialog either takes that hold
    // over by making the object current or gives it back here.
    if (!GetCurrentObject() && first)
        SetCurrentObject(first);
    else if (first)
        first->Release();
    if (!GetCurrentObject()) CreateDefaultObject();
    Transfer(nullptr, tdSetData);
    SetDirty(false, true);
    return true;
}

// Fills the list and returns the first object of the set, or null when the set is empty or cannot
// be made. The caller owns the hold on the returned object.
PtObject* FSegContDialog::LoadNameList(FObjectSelectNameListComboData& list) {
    std::unique_ptr<PtAllSetBase> set(CreateAllSet());
    if (!set) return nullptr;
    FillObjectNameList(list, set.get());
    std::unique_ptr<PtAllSetBase> again(CreateAllSet());
    PtObject* first = nullptr;
    if (again && again->GetMember(first, 0, PtSTART) != PtOK) first = nullptr;
    return first;
}

void FSegContDialog::ReleaseCurrentObject() {
    PtObject* current = GetCurrentObject();
    if (!current) return;
    // Detached before the hold is given up, so nothing called in between finds a current object
    // that may already be gone.
    SetCurrentObject(nullptr);
    // Only the dialog's own hold goes: once the run's database has closed, its objects are no
    // longer assigned, yet another dialog may still hold the same one.
    current->Release();
}

void FSegContDialog::ShowFirstObject() {
    // The first object is loaded before the old one is let go. No Transfer is made here, so the
    // caller has to refill the controls.
    if (PtObject* first = LoadNameList(*GetNameList())) {
        ReleaseCurrentObject();
        SetCurrentObject(first);
    } else {
        CreateDefaultObject();
    }
}

void FSegContDialog::TakePageFields() {
    if (FChildTabDialog* page = GetCurrentPage()) page->TransferObject(nullptr, tdGetData);
}

FPoint* FSegContDialog::NewRowPoint(FPolylineObject* object) {
    // What was typed on the page goes into the object first, so the new point is made from the
    // present entries. This happens even when there is no object to add to.
    TakePageFields();
    if (!object) return nullptr;
    PtHolder<FPreferences> preferences = GetZORDocument()->GetPreferences();
    // None when its number or its own traffic could not be stored (told): the row stops there.
    return object->NewCheckedPoint(preferences.get(), nullptr);
}

// The error is reported under the caller's module and line. Nothing is returned, so a caller that
// depends on success must ask the object whether it is assigned.
void FSegContDialog::AttachToRun(PtObject& object, const char* module, int line) {
    if (PtBase* base = GetZORDocument()->GetDatabase())
        if (const int16 st = object.Assign(base); st != PtOK) ReportDBError(this, st, module, line);
}

void FSegContDialog::DropRoadwayRows(PtObjectId roadway) {
    // Saves what stands in the sheet before the roadway is removed; otherwise the refill below
    // would overwrite typed values. The base class Transfer is named on purpose, which leaves the
    // page fields out of both steps.
    FSpreadDialog::Transfer(nullptr, tdGetData);
    if (PtBase* base = FZORView::GetZORDocument().GetDatabase())
        if (const int16 st = RemoveRoadwayFromSegmentLists(*base, roadway); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    FSpreadDialog::Transfer(nullptr, tdSetData);
}

// Invalid fields stop the addition before anything is begun. When the dialog is already dirty its
// transaction is open, so BeginChange is skipped.
bool FSegContDialog::BeginRowAddition() { return PageFieldsValid() && (dirty_ || BeginChange()); }

// While a flow sheet is present it receives the row and clipboard commands, and the main sheet
// stays untouched.
void FSegContDialog::InsertRow() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->InsertRow();
    if (BeginRowAddition()) FSpreadDialog::InsertRow();
}

void FSegContDialog::AppendRow() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->AppendRow();
    if (BeginRowAddition()) FSpreadDialog::AppendRow();
}

void FSegContDialog::DeleteRow() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->DeleteRow();
    FSpreadDialog::DeleteRow();
}

void FSegContDialog::Copy() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->Copy();
    FSpreadDialog::Copy();
}

void FSegContDialog::Cut() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->Cut();
    FSpreadDialog::Cut();
}

void FSegContDialog::Paste() {
    if (FFlowSheet* flows = GetCommandSheet()) return flows->Paste();
    FSpreadDialog::Paste();
}

bool FSegContDialog::SelectObjectAt(int position, bool notify) {
    if (!PageFieldsValid() || !QueryApplyChanges(25656)) {
        // The page may already show the new choice, so it is set back to the object that remains
        // current.
        if (FChildTabDialog* page = GetCurrentPage())
            page->SetCurrentObject(GetCurrentObject(),
                                   IndexOfObjectInNameList(nameList_, GetCurrentObject()));
        return false;
    }
    return SelectObject(nameList_.At(position), notify);
}

// Loads the new object before releasing the old one, so a failed load leaves the dialog on its
// current object. Pending edits are not asked about here; SelectObjectAt does that first.
bool FSegContDialog::SelectObject(const FObjectRef* ref, bool notify) {
    if (!ref || ref->IsEmpty()) return false;
    PtObject* loaded = nullptr;
    if (const int16 st = ref->Get(loaded); st != PtOK || !loaded) {
        ReportDBError(this, st, kModule, __LINE__);
        if (FChildTabDialog* page = GetCurrentPage())
            page->SetCurrentObject(GetCurrentObject(),
                                   IndexOfObjectInNameList(nameList_, GetCurrentObject()));
        return false;
    }
    ReleaseCurrentObject();
    SetCurrentObject(loaded);
    // Handlers of another view's notice pass false, so a selection that came from outside is not
    // announced again.
    if (notify)
        if (FObject* object = GetCurrentAsFObject())
            NotifyObject(object, nullptr, vnObjectSelected, 1, 0);
    Transfer(nullptr, tdSetData);
    UpdateButtons();
    return true;
}

void FSegContDialog::ShowPointRow(const FPointOnDemand& point) {
    if (point.IsEmpty()) return;
    FRowElementList* rows = GetRowElementSet();
    if (!rows) return;
    FPoint* p = nullptr;
    if (const int16 st = point.Get(p); st != PtOK || !p) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    // Find leaves the list positioned on the point, and GetPos then gives its index. The loaded
    // point serves just this search and is released at once.
    const int16 found = rows->Find(p);
    p->Release();
    if (found != PtOK) return;
    const long position = rows->GetPos();
    if (position < 0) return;
    // List positions count from 0 and sheet rows from 1.
    const int32 row = static_cast<int32>(position + 1);
    TVbxSpreadSheet& s = GetSpreadSheet();
    s.SetProp(kSsCol, int32{0});
    // Scrolls so that the row lands near the middle: row 10 with 8 visible rows puts row 6 at the
    // top, and the lower limit of 1 covers rows near the start.
    s.SetProp(kSsRow, std::max<int32>(1, row - s.GetPropInt(kSsVisibleRows) / 2));
    s.SetProp(kSsAction, kSsActionGotoCell);
    s.SetProp(kSsCol, int32{0});
    // Column 0 to column -1 marks the entire row, the same form EvSpreadRowSelected accepts.
    s.SetProp(kSsCol2, int32{-1});
    s.SetProp(kSsRow, row);
    s.SetProp(kSsRow2, row);
    s.SetProp(kSsAction, kSsActionSelectBlock);
}

void FSegContDialog::EvSpreadRowSelected(const TSpreadBlockSelected& b) {
    // Only a single row selected as a whole counts; blocks of several rows or of some cells are
    // ignored.
    if (b.firstRow != b.lastRow || !(b.firstCol == 0 || b.lastCol == -1)) return;
    FObject* object = GetCurrentAsFObject();
    FRowElementList* rows = GetRowElementSet();
    if (!object || !rows || b.firstRow < 1 || rows->GetNum() < b.firstRow) return;
    int32 r = b.firstRow;
    // The last row stands for the element before it. With 5 elements, rows 4 and 5 both give index
    // 3, while a lone element keeps row 1 and index 0.
    if (r == rows->GetNum() && rows->GetNum() > 1) r -= 1;
    PtObject* element = nullptr;
    if (const int16 st = rows->Get(element, r - 1, PtSTART); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    NotifyObject(object, dynamic_cast<FPoint*>(element), vnObjectSelected, 1, 0);
    element->Release();
}

void FSegContDialog::CmApply() {
    VnCommit(false);
    // The focus moves whether or not the commit succeeded.
    GetExitButton().SetFocus();
}

void FSegContDialog::CmNew() {
    if (!PageFieldsValid() || !QueryApplyChanges(25658)) return;
    CreateDefaultObject();
    Transfer(nullptr, tdSetData);
    UpdateButtons();
}

int16 FSegContDialog::DeleteStoredObject(PtObject& object) {
    if (auto* polyline = dynamic_cast<FPolylineObject*>(&object)) return polyline->DeleteOwned();
    return object.Delete(PtDEEP);
}

void FSegContDialog::CmDelete() {
    // A delete is stored at once: inside another dialog's unapplied changes it would go or stay
    // with them.
    if (!ConfirmNoPendingEdits(kApplyBeforeDeleting)) return;
    PtObject* current = GetCurrentObject();
    if (MessageBox(this, Format(25049, GetObjectName()), "Delete VEK Input Object",
                   MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    // The edits are dropped before the delete, and the current object is fetched again because
    // VnRevert may have released or replaced it.
    if (dirty_) VnRevert(false);
    current = GetCurrentObject();
    const int position = IndexOfObjectInNameList(nameList_, current);
    if (current && position < 0) return;
    FZORDocument& doc = FZORView::GetZORDocument();
    if (current) {
        FObject* object = GetCurrentAsFObject();
        const bool parallel = object && IsParallelKind(object->GetKindIndex());
        // Views and drawing are told while the object still exists, since they are given the
        // object itself.
        if (object) NotifyObject(object, nullptr, vnObjectDeleted, 1, 0);
        if (!parallel)
            if (auto* polyline = dynamic_cast<FPolylineObject*>(object))
                if (FDrawingData* data = doc.GetDrawingData())
                    data->UpdateObject(polyline, KX_DELETE, 0, 0);
        if (current->IsAssigned()) {
            if (!parallel) doc.MarkChanged(true, true);
            // The object goes with what it owns (its points), never with what it shares.
            if (const int16 st = DeleteStoredObject(*current); st != PtOK) {
                ReportDBError(this, st, kModule, __LINE__);
                return;
            }
            // The dialog lets go of the pointer before the object is released, so that no later
            // call reaches it through GetCurrentObject.
            SetCurrentObject(nullptr);
            ReleaseDeleted(this, current, kModule, __LINE__);
        } else {
            // An object never assigned belongs to the dialog alone and is destroyed directly.
            SetCurrentObject(nullptr);
            delete current;
        }
    }
    RemoveFromObjectNameList(nameList_, position, true);
    if (nameList_.Count() == 0) {
        CreateDefaultObject();
        Transfer(nullptr, tdSetData);
        UpdateButtons();
    } else {
        SelectObjectAt(0, true);
        SetDirty(false, true);
    }
}

bool FSegContDialog::CanClose() {
    if (!TDialog::CanClose() || !QueryApplyChanges(25657)) return false;
    if (helpUsed_) {
        WinHelp(this, kHelpFile, HELP_QUIT, 0);
        // Cleared so that the destructor does not close the help a second time.
        helpUsed_ = 0;
    }
    return true;
}

void FSegContDialog::CmClose() {
    // The frame the program put around the dialog closes with it, asking the dialog first.
    if (TWindow* frame = GetParent(); frame && frame->GetHandle()) {
        frame->GetHandle()->close();
        return;
    }
    if (CanClose()) CloseWindow(IDCANCEL);
}

void FSegContDialog::CmHelp() {
    // Remembers whether help really opened; closing the dialog sends the quit request only then.
    helpUsed_ = WinHelp(this, kHelpFile, HELP_CONTEXT, GetResId()) ? 1 : 0;
}

bool FSegContDialog::EvCommand(uint32 id) {
    switch (id) {
        case kIdExitButton:
        case IDCANCEL:  // Escape
            CmClose();
            return true;
        case kIdApplyButton:
            CmApply();
            return true;
        case kIdNewButton:
            CmNew();
            return true;
        case kIdDeleteButton:
            CmDelete();
            return true;
        case kCmDialogHelp:
        case kCmMenuHelp:
            CmHelp();
            return true;
        default:
            return FSpreadDialog::EvCommand(id);
    }
}

// True means that unapplied edits still stand. Without asking, that is simply the dirty state;
// with asking, it is true only if the user cancelled or the edits could not be settled.
bool FSegContDialog::VnQueryApply(const ApplyQueryStruct& q) {
    if (!dirty_) return false;
    if (!q.ask) return true;
    return !QueryApplyChanges(static_cast<uint32>(q.prompt));
}

// Answers as VnQueryApply does, but only for a query about the very object being edited here;
// queries about other objects get false.
bool FSegContDialog::VnQueryObjectEdit(const ObjectEditQueryStruct& q) {
    if (!dirty_ || q.kind != GetObjectType() || q.object.IsEmpty()) return false;
    PtObject* current = GetCurrentObject();
    if (!current || !(q.object == FObjectOnDemand(dynamic_cast<FObject*>(current)))) return false;
    if (!q.ask) return true;
    return !QueryApplyChanges(static_cast<uint32>(q.prompt));
}

bool FSegContDialog::VnObjectSelected(const ViewNotificationStruct& s) {
    if (s.kind != GetObjectType()) return true;
    const int position = FindInObjectNameList(nameList_, RefOf(s.object));
    if (position < 0 || !s.redraw) return true;
    // If the object is already shown, only the row is scrolled to. Nothing is reloaded, so
    // unapplied edits stay and no question is asked.
    if (position == IndexOfObjectInNameList(nameList_, GetCurrentObject())) {
        ShowPointRow(s.point);
    } else if (SelectObjectAt(position, false)) {
        ShowPointRow(s.point);
    }
    return true;
}

bool FSegContDialog::VnObjectCreated(const ViewNotificationStruct& s) {
    if (s.kind != GetObjectType() || s.object.IsEmpty()) return true;
    FObject* loaded = nullptr;
    if (const int16 st = s.object.Get(loaded); st != PtOK || !loaded) {
        ReportDBError(this, st, kModule, __LINE__);
        return true;
    }
    AddToObjectNameList(nameList_, loaded);
    const int position = IndexOfObjectInNameList(nameList_, loaded);
    // The hold from Get is needed only until the list has the object and its position is known.
    loaded->Release();
    if (position >= 0 && s.redraw) SelectObjectAt(position, false);
    return true;
}

bool FSegContDialog::VnObjectDeleted(const ViewNotificationStruct& s) {
    if (s.kind != GetObjectType()) return true;
    const int position = FindInObjectNameList(nameList_, RefOf(s.object));
    if (position < 0) return true;
    // Must be found before the entry is removed, because removal shifts the positions: taking out
    // entry 2 moves entry 3 into its place.
    const bool wasCurrent = position == IndexOfObjectInNameList(nameList_, GetCurrentObject());
    RemoveFromObjectNameList(nameList_, position, true);
    if (!wasCurrent) return true;
    // The object is gone from the run: no edit of it can be applied.
    if (ownTransaction_ != -1 && DepthMatches())
        FZORView::GetZORDocument().GetDatabase()->AbortTransaction();
    ownTransaction_ = -1;
    // Cleared directly so that SelectObjectAt below finds nothing pending and does not offer to
    // apply edits of a deleted object.
    dirty_ = 0;
    ReleaseCurrentObject();
    if (nameList_.Count() == 0) {
        CreateDefaultObject();
        Transfer(nullptr, tdSetData);
    } else {
        SelectObjectAt(0, false);
    }
    SetDirty(false, true);
    return true;
}

bool FSegContDialog::VnObjectChanged(const ViewNotificationStruct& s) {
    if (s.kind != GetObjectType()) return true;
    PtObject* current = GetCurrentObject();
    if (!current || !(s.object == FObjectOnDemand(dynamic_cast<FObject*>(current)))) return true;
    // The stored object was changed elsewhere, so the values here are out of date; they are reread
    // without asking, and any pending edits are lost.
    VnRevert(false);
    ShowPointRow(s.point);
    return true;
}

bool FSegContDialog::VnRefresh(const ViewNotificationStruct&) {
    if (QWidget* w = GetHandle()) w->update();
    return true;
}

bool FSegContDialog::VnUnitsChanging() {
    if (!dirty_) return true;
    const std::string title = GetPromptTitle();
    // There is no Cancel: the edits are stored or dropped before the units change. False comes
    // back only if the chosen step fails.
    if (MessageBox(this, Format(25613, title), title, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return VnCommit(false);
    return VnRevert(false);
}

bool FSegContDialog::VnCheckObject() {
    PtObject* current = GetCurrentObject();
    // Gives up the hold on an object that was deleted from the database while the dialog kept it
    // current.
    if (current && current->IsAssigned() && current->IsDeleted()) ReleaseCurrentObject();
    return true;
}

void TransferNotes(TMultiLineEdit& edit, PtString& notes, TTransferDirection direction) {
    if (direction == tdSetData)
        edit.SetText(notes.str());
    else if (edit.IsModified())
        notes = edit.GetText();
    // Cleared in both directions, so filling the field does not count as an edit and text already
    // taken is not taken twice.
    edit.ClearModify();
}

}  // namespace vek
