/*
 * Backs a graphic view with commands, picking and notifications on top of the window that paints
 * the drawing. The picked entities sit in selection_ and the line describing them in statusText_;
 * commands, mouse events and notifications change these two and then either repaint through
 * Invalidate or redraw just the marks. Marks are erased by repainting the picture under them, so
 * erasing has to come before the selection list is emptied. What is shown depends on
 * displayState_, which filters picking, marks and notifications alike. Objects and points loaded
 * from the database are released by the method that loaded them, after their last use.
 */
#include "views/fobjview.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/gdi/recorddc.h"
#include "platform/owl/help.h"
#include "views/filterdlg.h"
#include "views/printscale.h"
#include "views/skewview.h"
#include "views/viewnames.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr const char* kModule = "FOBJVIEW";
constexpr float32 kClickTolerance = 20.0f;

// The slot is a static inside a function, so it is constructed at first use and can be set even
// while other files' globals are still being initialised.
FInputDialogOpener& OpenerSlot() {
    static FInputDialogOpener opener;
    return opener;
}

bool Contains(const FScreenEntityList& list, const FScreenEntity* entity) {
    return std::find(list.begin(), list.end(), entity) != list.end();
}

// Loads a reference, showing a database failure; null then.
template <class T, class R>
T* Load(const R& ref, int line) {
    // An empty reference gives null silently, a failed read gives null after the error has been
    // shown. On success the caller must call Release on the object once it is done with it.
    T* object = nullptr;
    if (ref.IsEmpty()) return nullptr;
    if (const int16 st = ref.Get(object); st != PtOK) {
        ReportDBError(nullptr, st, kModule, line);
        return nullptr;
    }
    return object;
}
}  // namespace

// The opener that was set before is handed back, so a caller can install its own for a while and
// then restore the old one.
FInputDialogOpener SetInputDialogOpener(FInputDialogOpener opener) {
    return std::exchange(OpenerSlot(), std::move(opener));
}

FObjectView::FObjectView(FZORDocument& document, TWindow* parent, double dx, double dy, double dz,
                         double lens)
    : FZORView(document), FKXCADWindow(parent, dx, dy, dz, lens) {
    iconId_ = 1006;
    shrinkToView_ = 0;
    const auto always = [](TCommandEnabler& ce) { ce.Enable(true); };
    // Binds a handler to a command that is enabled at all times. Commands that depend on what is
    // shown are bound in the loop further down with their own enabler.
    const auto command = [this, &always](uint32 id, std::function<void()> handler) {
        SetCommandHandler(id, std::move(handler));
        SetCommandEnabler(id, always);
    };
    command(kCmShowHide, [this] { CmShowHide(); });
    command(kCmZoomIn, [this] { ArmZoomWindow(); });
    command(kCmZoomOut, [this] { ZoomOut(); });
    command(kCmCenterView, [this] { CenterOnSelection(); });
    command(kCmPanLeft, [this] { PanLeft(); });
    command(kCmPanRight, [this] { PanRight(); });
    command(kCmPanUp, [this] { PanUp(); });
    command(kCmPanDown, [this] { PanDown(); });
    command(kCmSelectEverything, [this] { CmSelectAll(); });
    // The choice between inside and outside holds for one rectangle only: SelectInRect sets
    // rectangleMode_ back to 1 after using it.
    command(kCmSelectInsideRect, [this] { rectangleMode_ = 1; });
    command(kCmSelectOutsideRect, [this] { rectangleMode_ = 0; });
    command(kCmDeselectEverything, [this] { CmDeselectAll(); });
    command(199, [] {});
    command(201, [] {});
    command(kCmFullView, [this] { FullView(); });
    // The view keeps no snap state of its own. PickAt asks the shell for it at each click, so
    // there is nothing to do here.
    command(kCmSnap, [] {});
    command(kCmRedrawView, [this] { Invalidate(); });
    command(kCmRecalcFullView, [this] { CmRecalculateFullView(); });
    // The result is remembered in helpOpened_, which CanClose reads to decide whether there is a
    // help window to shut.
    command(kCmHelpTopic, [this] {
        helpOpened_ = WinHelp(this, "vek.hlp", HELP_CONTEXT, GetViewKind()) ? 1 : 0;
    });
    command(kCmSetPrintScale, [this] { RunPrintScaleDialog(this, GetZORDocument()); });
    SetCommandEnabler(kCmFilePrintPreview, always);
    // Select and Deselect by kind, enabled while the view shows the kind.
    const struct {
        uint32 select, deselect;
        int16 kind;
    } kinds[] = {
        {kCmSelectRoadways, kCmDeselectRoadways, kEntityRoadway},
        {kCmSelectReceivers, kCmDeselectReceivers, kEntityReceiver},
        {kCmSelectBarriers, kCmDeselectBarriers, kEntityBarrier},
        {kCmSelectBuildingRows, kCmDeselectBuildingRows, kEntityBuilding},
        {kCmSelectTerrainLines, kCmDeselectTerrainLines, kEntityTerrainLine},
        {kCmSelectGroundZones, kCmDeselectGroundZones, kEntityGroundZone},
        {kCmSelectTreeZones, kCmDeselectTreeZones, kEntityTreeZone},
        {kCmSelectContourZones, kCmDeselectContourZones, kEntityContourZone},
        {kCmSelectDxfObjects, kCmDeselectDxfObjects, kEntityDXF},
    };
    for (const auto& k : kinds) {
        // The handlers outlive this constructor while the kinds table does not, so the kind is
        // copied and captured by value. A reference to the table row would dangle by the time a
        // command runs.
        const int16 kind = k.kind;
        // The state is asked when the enabler runs, not when it is set, so the menu follows later
        // changes of displayState_.
        const auto shown = [this, kind](TCommandEnabler& ce) { ce.Enable(IsKindShown(kind)); };
        SetCommandHandler(k.select, [this, kind] { CmSelectKind(kind); });
        SetCommandEnabler(k.select, shown);
        SetCommandHandler(k.deselect, [this, kind] { CmDeselectKind(kind); });
        SetCommandEnabler(k.deselect, shown);
    }
    // The Input menu: roadways, receivers, barriers, building rows, terrain lines, ground,
    // tree and contour zones.
    const struct {
        uint32 id;
        int16 kind;
    } inputs[] = {
        {kCmInputRoadways, kEntityRoadway},         {kCmInputReceivers, kEntityReceiver},
        {kCmInputBarriers, kEntityBarrier},         {kCmInputBuildingRows, kEntityBuilding},
        {kCmInputTerrainLines, kEntityTerrainLine}, {kCmInputGroundZones, kEntityGroundZone},
        {kCmInputTreeZones, kEntityTreeZone},       {kCmInputContourZones, kEntityContourZone},
    };
    for (const auto& in : inputs) command(in.id, [this, kind = in.kind] { CmInputDialog(kind); });

    // Answers whether the given window is this view. Both sides are compared as TWindow pointers,
    // since the class has several bases and their addresses within one object can differ.
    Responses().On<vnIsWindow>(
        [this](const TWindow& window) { return &window == static_cast<TWindow*>(this); });
    Responses().On<vnCenterOnObject>(
        [this](const ViewNotificationStruct& p) { return VnCenterOnObject(p); });
}

FObjectView::~FObjectView() = default;

const char* FObjectView::GetViewType() { return kObjectViewType; }

// Type codes count from 1 and the table from 0: code 1 reads entry 0, the last valid code equals
// the table's size, and 0, negative or larger codes give an empty string.
const char* FObjectView::GetTypeName(int16 typeCode) {
    if (typeCode < 1 || typeCode > static_cast<int16>(std::size(kObjectTypeNames))) return "";
    return kObjectTypeNames[typeCode - 1];
}

// With type name T, object name N and point number 3 the text is "T : N::3"; without a point it
// ends in "::". A null object leaves the text empty, because it is cleared before the test.
void FObjectView::BuildDescription(FObject* object, FPoint* point, std::string& text) {
    text.clear();
    if (!object) return;
    PtString name;
    object->GetDisplayName(name);
    // A skew section's cut line is known by its name alone.
    if (dynamic_cast<FSkewViewLine*>(object)) {
        text = std::string(name);
        return;
    }
    text = std::string(GetTypeName(object->GetTypeCode())) + " : " + std::string(name) + "::";
    if (point) text += std::to_string(point->number_);
}

// The caption belongs to the parent window, so a view without a parent sets none. The object kinds
// are handed to the shell here for the first time and again on each focus change.
void FObjectView::SetupWindow() {
    FKXCADWindow::SetupWindow();
    ShowKinds();
    if (GetParent())
        GetParent()->SetCaption(WindowCaption(GetViewName(), GetDocument().GetTitle()));
}

// A null title still reaches the base class but leaves the caption as it was.
bool FObjectView::SetDocTitle(const char* title, int index) {
    FZORView::SetDocTitle(title, index);
    if (GetParent() && title) GetParent()->SetCaption(WindowCaption(GetViewName(), title));
    return true;
}

int16 FObjectView::GetUnitSystem() {
    // Without a preferences object the answer is 0, the same as the base window's default.
    PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences();
    if (!preferences) return 0;
    const int16 units = preferences->units_;
    return units;
}

bool FObjectView::IsKindShown(int16 kind) const { return displayState_.IsKindShown(kind) != 0; }

// Without a shell the text just stays in statusText_, where a later call, for example on gaining
// focus, can still show it.
void FObjectView::ShowStatusText() {
    if (FViewShell* shell = GetViewShell()) shell->SetStatusText(statusText_);
}

bool FObjectView::RepaintFor(const ViewNotificationStruct& payload) {
    if (payload.redraw) Invalidate();
    return true;
}

// CanClose returns this method's answer after a No, so returning true is what lets the window
// close once the changes are dropped.
bool FObjectView::VnRevert(bool) {
    SetDirty(0, 1);
    // What was selected may be gone with the reverted changes: nothing stays named.
    statusText_.clear();
    ShowStatusText();
    Invalidate();
    return true;
}

bool FObjectView::VnCommit(bool) {
    SetDirty(0, 1);
    return true;
}

// ---- selection marks -----------------------------------------------------------------------

namespace {
// The pens of the selection's marks: a bold line over a marked segment, thin handles.
constexpr int32 kMarkLineWidth = 3;
constexpr int32 kMarkHandleWidth = 1;

// The two contexts of the marks: a 3-wide pen for the line between the corners, a 1-wide one
// for the handles, both with the raster operation given.
struct MarkContexts {
    // Two contexts are taken so that both pens can stay selected while DrawHandles draws with
    // either. A context may be null; the pens are created regardless and are deleted by the
    // destructor in both cases.
    MarkContexts(FEntityView& view, int rop) : view_(view) {
        line = view.GetClientDC();
        handle = view.GetClientDC();
        linePen_ = gdi::CreatePen(gdi::PS_SOLID, kMarkLineWidth, gdi::RGB(0, 0, 0));
        handlePen_ = gdi::CreatePen(gdi::PS_SOLID, kMarkHandleWidth, gdi::RGB(0, 0, 0));
        if (line) {
            line->SetROP2(rop);
            oldLine_ = line->SelectObject(linePen_);
        }
        if (handle) {
            handle->SetROP2(rop);
            oldHandle_ = handle->SelectObject(handlePen_);
        }
    }
    ~MarkContexts() {
        // The old pens go back in first: a GDI pen must not be deleted while a context still has
        // it selected, and the contexts must not be released with these pens in them.
        if (line) line->SelectObject(oldLine_);
        if (handle) handle->SelectObject(oldHandle_);
        view_.ReleaseClientDC(handle);
        view_.ReleaseClientDC(line);
        gdi::DeleteObject(linePen_);
        gdi::DeleteObject(handlePen_);
    }
    gdi::TDC* line = nullptr;
    gdi::TDC* handle = nullptr;

private:
    FEntityView& view_;
    gdi::HGDIOBJ linePen_, handlePen_, oldLine_ = nullptr, oldHandle_ = nullptr;
};
}  // namespace

void FObjectView::DrawSelection() {
    if (selection_.empty() || !IsViewportReady()) return;
    // R2_MASKPEN combines pen and screen with a bitwise AND, so the black pen gives black over any
    // colour. Drawing the same marks twice therefore changes nothing, unlike the inverting ink
    // used for the band.
    MarkContexts dcs(*this, gdi::R2_MASKPEN);
    for (FScreenEntity* e : selection_)
        if (IsKindShown(e->GetEntityType())) e->DrawHandles(this, dcs.line, dcs.handle);
}

namespace {
// Where the marks of the entities lie on the device (right and bottom outside): what their
// handles draw, recorded with the marks' pens and reached out by the bolder pen. False when
// they draw nothing.
bool MarksBox(FEntityView& view, const FScreenEntityList& entities, gdi::RECT& box) {
    // The entities draw into recording contexts, so nothing reaches the screen and the box comes
    // from the very code that draws the marks. Kinds that are not shown must be filtered out by
    // the caller.
    gdi::TRecordingDC line, handle;
    const gdi::HGDIOBJ linePen = gdi::CreatePen(gdi::PS_SOLID, kMarkLineWidth, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ handlePen =
        gdi::CreatePen(gdi::PS_SOLID, kMarkHandleWidth, gdi::RGB(0, 0, 0));
    const gdi::HGDIOBJ oldLine = line.SelectObject(linePen);
    const gdi::HGDIOBJ oldHandle = handle.SelectObject(handlePen);
    for (FScreenEntity* e : entities) e->DrawHandles(&view, &line, &handle);
    line.SelectObject(oldLine);
    handle.SelectObject(oldHandle);
    gdi::DeleteObject(linePen);
    gdi::DeleteObject(handlePen);
    bool any = false;
    for (const gdi::TDC* dc : {&line, &handle})
        for (const auto& p : static_cast<const gdi::TRecordingDC*>(dc)->Primitives())
            for (const gdi::POINT& q : p.points) {
                // The first point starts the box; starting from zero would stretch it to the
                // window's origin.
                if (!any) box = {q.x, q.y, q.x, q.y};
                any = true;
                box.left = std::min(box.left, q.x), box.top = std::min(box.top, q.y);
                box.right = std::max(box.right, q.x), box.bottom = std::max(box.bottom, q.y);
            }
    // A pen reaches half its width beyond a line's ends and sides; one more pixel for the
    // rounding of its cap.
    constexpr int32 reach = kMarkLineWidth / 2 + 2;
    // With a pen of 3 the reach is 3 / 2 + 2 = 3. A line from (100, 50) to (120, 50) gives left
    // 97, top 47, right 124 and bottom 54; right and bottom get one more because they lie outside
    // the box.
    box = {box.left - reach, box.top - reach, box.right + reach + 1, box.bottom + reach + 1};
    return any;
}
}  // namespace

// A copy is passed because TakeMarksOff exchanges selection_ while it works, and the list of marks
// to remove must not change with it.
void FObjectView::EraseSelection() { TakeMarksOff(FScreenEntityList(selection_)); }

void FObjectView::EraseEntityMarks(FScreenEntity* entity) {
    if (entity) TakeMarksOff({entity});
}

// The picture is painted again where the marks lay, with the marks of the rest of the
// selection: painting white over a mark would cut the lines and labels it lay over.
void FObjectView::TakeMarksOff(const FScreenEntityList& gone) {
    // Before the viewport is set up no marks have been drawn, since DrawSelection makes the same
    // test.
    if (gone.empty() || !IsViewportReady()) return;
    FScreenEntityList shown;
    for (FScreenEntity* e : gone)
        if (IsKindShown(e->GetEntityType())) shown.push_back(e);
    gdi::RECT box;
    // Entities of hidden kinds carry no marks. If only those are given, nothing is recorded and no
    // repaint is done.
    if (!MarksBox(*this, shown, box)) return;
    FScreenEntityList kept;
    for (FScreenEntity* e : selection_)
        if (!Contains(gone, e)) kept.push_back(e);
    // RepaintArea draws the marks of the selection as it stands, so selection_ is swapped for the
    // reduced list just for that call. With A, B, C selected and B to go, the repaint marks A and
    // C, and afterwards selection_ is A, B, C again. Taking B out of the selection is left to the
    // caller.
    std::swap(selection_, kept);
    RepaintArea(box);
    std::swap(selection_, kept);
}

// ---- picking -------------------------------------------------------------------------------

void FObjectView::SelectInRect(const FKXPoint& lower, const FKXPoint& upper) {
    // Entities found are put into selection_ itself, which is not emptied here. The rectangle mode
    // is passed on and then reset to 1, so an outside selection has to be chosen anew for each
    // band.
    if (theZORKXData)
        theZORKXData->FindEntitiesInRect(this, selection_, lower, upper, displayState_,
                                         rectangleMode_, -1);
    rectangleMode_ = 1;
    // The status bar names what the band took (its first segment or receiver), never what
    // was selected before it.
    statusText_.clear();
    // The last argument keeps this quiet: the status text is set, but other views are not told
    // about a band selection.
    if (!selection_.empty()) DescribeSelection(selection_.front(), false, false);
    ShowStatusText();
}

// The first steps of a click and a double click: the nearest shown entity within 20 pixels
// (snapping with the tool bar's button), the selection emptied unless Shift was held, and the
// status text.
FScreenEntity* FObjectView::PickAt(const FKXPoint& point, uint32 keys) {
    // Callers must have checked theZORKXData. The shell is optional, and without one there is no
    // snapping.
    const FViewShell* shell = GetViewShell();
    const int16 snap = shell && shell->IsSnapOn() ? 1 : 0;
    FScreenEntity* found =
        theZORKXData->FindNearestEntity(this, point, displayState_, kClickTolerance, snap, -1);
    if (!selection_.empty() && !(keys & MK_SHIFT)) {
        // The marks are erased first, because EraseSelection reads from selection_ which entities
        // to take off.
        EraseSelection();
        selection_.clear();
    }
    statusText_.clear();
    return found;
}

// Only a click with Shift can deselect an entity. Without Shift, PickAt has already emptied the
// selection, so clicking a selected entity selects it again, alone, and clicking empty space
// leaves nothing selected. The answer false asks for no repaint of the whole window.
bool FObjectView::ClickAt(const FKXPoint& point, uint32 keys) {
    if (!theZORKXData) return false;
    FScreenEntity* found = PickAt(point, keys);
    if (found) {
        if (Contains(selection_, found)) {
            // Erasing leaves selection_ as it was, so the entity has to be removed from the list
            // in a second step.
            EraseEntityMarks(found);
            RemoveSelectionMark(found);
        } else {
            selection_.push_back(found);
            DescribeSelection(found, false);
        }
    }
    ShowStatusText();
    return false;
}

// Works on whole objects. If one entity of the object is already selected, the object leaves the
// selection entirely; otherwise all its entities join. With Shift held and one of three segments
// selected, a double click on another segment leaves none of the three selected. An entity without
// an object is ignored.
bool FObjectView::DoubleClickAt(const FKXPoint& point, uint32 keys) {
    if (!theZORKXData) return false;
    FScreenEntity* found = PickAt(point, keys);
    if (found && !found->ObjectRef().IsEmpty()) {
        const bool selected = std::any_of(selection_.begin(), selection_.end(), [&](auto* e) {
            return e->ObjectRef() == found->ObjectRef();
        });
        if (selected) {
            theZORKXData->RemoveEntitiesOfObject(this, selection_, found->ObjectRef());
        } else {
            FScreenEntityList all;
            theZORKXData->FindEntitiesOfObject(all, found->ObjectRef());
            for (FScreenEntity* e : all)
                if (!Contains(selection_, e)) selection_.push_back(e);
            DescribeSelection(found, true);
        }
    }
    ShowStatusText();
    return false;
}

// Fills statusText_ from the database and, with notify, tells the other views. If the object or a
// wanted point cannot be loaded, it stops with the status text unchanged and sends nothing.
void FObjectView::DescribeSelection(FScreenEntity* entity, bool wholeObject, bool notify) {
    if (!entity || entity->ObjectRef().IsEmpty()) return;
    FPolylineObject* object = Load<FPolylineObject>(entity->ObjectRef(), __LINE__);
    if (!object) return;
    FPoint* point = nullptr;
    // For a whole object the point is left out, so the description ends without a number and the
    // notification carries a null point.
    if (!wholeObject && !entity->FirstPointRef().IsEmpty()) {
        point = Load<FPoint>(entity->FirstPointRef(), __LINE__);
        if (!point) {
            object->Release();
            return;
        }
    }
    BuildDescription(object, point, statusText_);
    // The notification is given both pointers, so they are released only after it returns.
    if (notify) NotifyObject(object, point, vnObjectSelected, 1, 0);
    if (point) point->Release();
    object->Release();
}

// Adds to selection_ without emptying it; callers that want a fresh selection clear it first. A
// payload with a point is looked up by object and point together, one without a point takes every
// entity of the object that is not yet in the list.
void FObjectView::SelectFromPayload(const ViewNotificationStruct& payload) {
    if (!theZORKXData) return;
    const PtObjectId object = payload.object.GetId();
    if (!payload.point.IsEmpty()) {
        theZORKXData->FindEntityOfObjectPointId(selection_, object, payload.point.GetId());
        return;
    }
    for (FScreenEntity* e : theZORKXData->Entities())
        if (e->ObjectRef().GetId() == object && !Contains(selection_, e)) selection_.push_back(e);
}

void FObjectView::DescribePayload(const ViewNotificationStruct& payload) {
    statusText_.clear();
    FObject* object = Load<FObject>(payload.object, __LINE__);
    if (!object) return;
    // A point that fails to load does not stop the text here, unlike in DescribeSelection: the
    // object is still described, without a number.
    FPoint* point = payload.point.IsEmpty() ? nullptr : Load<FPoint>(payload.point, __LINE__);
    BuildDescription(object, point, statusText_);
    if (point) point->Release();
    object->Release();
}

// ---- notifications -------------------------------------------------------------------------

bool FObjectView::VnObjectSelected(const ViewNotificationStruct& payload) {
    if (!IsKindShown(payload.kind)) return true;
    EraseSelection();
    selection_.clear();
    SelectFromPayload(payload);
    if (!selection_.empty()) {
        DescribePayload(payload);
        ShowStatusText();
        DrawSelection();
    }
    return true;
}

bool FObjectView::VnCenterOnObject(const ViewNotificationStruct& payload) {
    ViewNotificationStruct quiet = payload;
    quiet.redraw = 0;
    VnObjectSelected(quiet);
    if (!selection_.empty()) {
        // The label position of the first selected entity is moved to the middle of the visible
        // rectangle. With corners (0, 0) and (1000, 1000) and a label at (200, 300), the target is
        // (500, 500) and the drawing shifts by (300, 200).
        float32 x = 0, y = 0;
        selection_.front()->GetLabelPosition(this, x, y);
        const FKXPoint from{0, x, y, 0};
        const FKXPoint to{0, (lower_.x + upper_.x) / 2, (lower_.y + upper_.y) / 2, 0};
        PanBy(from, to);
        Invalidate();
    }
    return true;
}

bool FObjectView::VnObjectCreated(const ViewNotificationStruct& payload) {
    // The payload used for selecting has an empty point, so all entities of the new object are
    // selected, while the status text can still name the point of the original payload.
    if (payload.redraw)
        ShowObjectOfPayload(payload, ViewNotificationStruct{payload.kind, payload.object, {}, 1});
    return true;
}

// The selection holds pointers it does not own, so it is dropped whole, whatever kind was deleted
// and even when no redraw is asked for.
bool FObjectView::VnObjectDeleted(const ViewNotificationStruct& payload) {
    statusText_.clear();
    selection_.clear();
    if (payload.redraw && IsKindShown(payload.kind)) {
        ShowStatusText();
        Invalidate();
    }
    return true;
}

// Old entity pointers are dropped before the object is looked up again, so the selection then
// holds the entities now in the drawing data.
bool FObjectView::VnObjectChanged(const ViewNotificationStruct& payload) {
    statusText_.clear();
    selection_.clear();
    if (payload.redraw) ShowObjectOfPayload(payload, payload);
    return true;
}

// Takes two payloads because text and selection may differ: the first is described, the second
// picks the entities. For a hidden kind nothing is selected or repainted, and the status bar shows
// statusText_ as the caller left it.
void FObjectView::ShowObjectOfPayload(const ViewNotificationStruct& payload,
                                      const ViewNotificationStruct& selected) {
    if (IsKindShown(payload.kind)) {
        SelectFromPayload(selected);
        DescribePayload(payload);
        ShowStatusText();
        Invalidate();
    } else {
        ShowStatusText();
    }
}

// Only the text is cleared; the selection survives and its marks come back with the repaint.
bool FObjectView::VnRefresh(const ViewNotificationStruct&) {
    statusText_.clear();
    ShowStatusText();
    Invalidate();
    return true;
}

bool FObjectView::VnCheckObject() {
    selection_.clear();
    Invalidate();
    return true;
}

// ---- focus and closing ---------------------------------------------------------------------

void FObjectView::EvSetFocus() {
    FKXCADWindow::EvSetFocus();
    ShowKinds();
    ShowStatusText();
}

void FObjectView::EvKillFocus() {
    FKXCADWindow::EvKillFocus();
    if (FViewShell* shell = GetViewShell()) {
        shell->HideObjectKinds();
        shell->SetStatusText("");
    }
}

// The base window may refuse first, and a view without changes closes unasked. Yes closes only if
// RememberOnClose agrees, No reverts and closes, and Cancel keeps the window open.
bool FObjectView::CanClose() {
    if (!FKXCADWindow::CanClose()) return false;
    if (!VnIsDirty()) return true;
    const std::string* text = ApplicationModule().FindString(GetCloseQuestionId());
    const std::string caption = std::string(GetViewName()) + ":" + GetDocument().GetTitle();
    const int answer =
        MessageBox(this, text ? *text : "", caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return RememberOnClose();
    if (answer == IDNO) return VnRevert(false);
    if (helpOpened_) {
        WinHelp(this, "vek.hlp", HELP_QUIT, 0);
        helpOpened_ = 0;
    }
    return false;
}

// ---- commands ------------------------------------------------------------------------------

void FObjectView::ShowKinds() {
    if (FViewShell* shell = GetViewShell()) shell->ShowObjectKinds(displayState_);
}

// Switches on the matching DXF display and records how the import was made. The layers are set up
// before Invalidate so that the repaint uses the new state.
void FObjectView::ShowImportedDXF(bool background) {
    if (background)
        displayState_.SetDXFBackgroundShown(1);
    else
        displayState_.SetDXFObjectsShown(1);
    dxfImported_ = true;
    dxfAsObjects_ = !background;
    ShowKinds();
    if (theZORKXData) theZORKXData->SetupLayers(displayState_, this, KX_MODIFY);
    Invalidate();
}

std::unique_ptr<FKXDataParasite> FObjectView::MakeParasite() {
    // The cast gives null when the document has no drawing data or data of another class, and the
    // result is then null too, so callers must test it. A parasite that is returned belongs to the
    // caller.
    auto* host = dynamic_cast<FKXData*>(GetZORDocument().GetDrawingData());
    return host ? std::make_unique<FKXDataParasite>(this, this, host) : nullptr;
}

void FObjectView::CmShowHide() {
    // The dialog edits a copy, so leaving it with any result but 1 changes nothing.
    FDisplayState edited = displayState_;
    FFilterDialog dialog(this, edited, availability_);
    if (dialog.Execute() != 1) return;
    displayState_ = edited;
    ShowKinds();
    if (theZORKXData) theZORKXData->SetupLayers(displayState_, this, KX_MODIFY);
    // Emptying the selection means that no entity of a kind just hidden stays selected out of
    // sight.
    selection_.clear();
    Invalidate();
}

void FObjectView::FullView() {
    if (!theZORKXData) return;
    // These are copies, because FitExtents changes the corners in place and the drawing data must
    // keep its own extents.
    FKXPoint lower = theZORKXData->GetMin(), upper = theZORKXData->GetMax();
    FitExtents(lower, upper);
    ZoomToBox(lower, upper);
    Invalidate();
}

void FObjectView::CmRecalculateFullView() {
    // The extents are computed first because FullView reads them through GetMin and GetMax.
    if (theZORKXData) theZORKXData->RecomputeExtents();
    FullView();
}

// The view is not moved here. The first selected entity's object is sent out as vnCenterOnObject,
// and VnCenterOnObject does the panning in a view that receives it. If the point cannot be loaded,
// nothing is sent.
void FObjectView::CenterOnSelection() {
    if (selection_.empty()) return;
    FScreenEntity* first = selection_.front();
    FPoint* point = nullptr;
    if (!first->FirstPointRef().IsEmpty()) {
        point = Load<FPoint>(first->FirstPointRef(), __LINE__);
        if (!point) return;
    }
    FPolylineObject* object = Load<FPolylineObject>(first->ObjectRef(), __LINE__);
    if (object) NotifyObject(object, point, vnCenterOnObject, 1, 1);
    if (object) object->Release();
    if (point) point->Release();
}

// The window's handle supplies the size, so without a handle or drawing data the list stays as it
// is. The mode is fixed at 1, so a pending choice of outside selection has no effect here.
void FObjectView::SelectAllInView(FScreenEntityList& list, int16, int16 typeFilter) {
    if (!theZORKXData || !GetHandle()) return;
    const FKXPoint a{0, 0, 0, 0};
    const FKXPoint b{0, static_cast<float32>(GetHandle()->width()),
                     static_cast<float32>(GetHandle()->height()), 0};
    theZORKXData->FindEntitiesInRect(this, list, a, b, displayState_, 1, typeFilter);
}

void FObjectView::CmSelectAll() {
    SelectAllInView(selection_, 0, -1);
    rectangleMode_ = 1;
    Invalidate();
}

// Adds to what is already selected, skipping entities that are in the list, and takes no account
// of the visible rectangle.
void FObjectView::CmSelectKind(int16 kind) {
    if (!theZORKXData) return;
    FScreenEntityList of;
    theZORKXData->FindEntitiesOfType(of, kind);
    for (FScreenEntity* e : of)
        if (!Contains(selection_, e)) selection_.push_back(e);
    Invalidate();
}

// Works on the selection list alone through a static function, so no drawing data is needed.
void FObjectView::CmDeselectKind(int16 kind) {
    FKXData::RemoveEntitiesOfType(selection_, kind);
    Invalidate();
}

void FObjectView::CmDeselectAll() {
    FKXData::FlushList(selection_);
    Invalidate();
}

// The input dialog opens whether or not something is selected. If the selection holds an entity of
// this kind, the first one's object is then passed on, so that the dialog starts with it.
void FObjectView::CmInputDialog(int16 kind) {
    if (!OpenerSlot()) return;
    FZORView* dialog = OpenerSlot()(GetZORDocument(), kind);
    if (!dialog || selection_.empty()) return;
    const auto it = std::find_if(selection_.begin(), selection_.end(),
                                 [kind](auto* e) { return e->GetEntityType() == kind; });
    if (it == selection_.end() || (*it)->ObjectRef().IsEmpty()) return;
    FPolylineObject* object = Load<FPolylineObject>((*it)->ObjectRef(), __LINE__);
    if (!object) return;
    ViewNotificationStruct payload;
    payload.kind = kind;
    payload.object = object;
    payload.redraw = 1;
    // The call goes directly to the new dialog and not to the other views. The payload names no
    // point, and the object is released only after the call has used it.
    dialog->VnObjectSelected(payload);
    object->Release();
}

}  // namespace vek
