/*
 * Lets the user enter polyline objects point by point with the mouse or a tablet puck, pick three
 * registration points, and drag selected points with Ctrl held. A creation tool makes an object
 * and hands it to StartObjectInput; each click or puck press then goes through AddInputPoint,
 * which stores the point and its object at once, until EndObjectInput keeps or discards the
 * result. The first device to give a point owns the entry through m_bMouseInput or m_bPuckInput,
 * and each device has its own last, previous and band positions. The rubber band is drawn by
 * inversion, so drawing it again between the same ends removes it.
 */
#include "views/iobjview.h"

#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "kxcad/kxentity.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "nobject/storegroup.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"
#include "resources/ids.h"
#include "views/viewnames.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr const char* kModule = "IOBJVIEW";
constexpr const char* kInputErrorCaption = "Object Input Error";
constexpr uint32 kPlanNotRegistered = 25601;
constexpr uint32 kMouseEntering = 25603;
constexpr uint32 kPuckEntering = 25604;
constexpr uint32 kTooFewPointsEntered = 26081;
constexpr uint32 kApplyBeforeMoving = 25672;
// SnapToObject and StartPointDrag search with the same reach, so a Ctrl-press finds a point from
// as far away as a snap does.
constexpr float32 kSnapTolerance = 20.0f;
// Stands for "no distance": far above what two device positions can give, so an end that could not
// be measured loses against one that could.
constexpr double kUnmeasured = 3.37e38;
constexpr int kEscape = 27;
const TPoint kNoPoint{-1, -1};

// A relative part plus a small absolute one, so that it does not vanish at zero: 0 gives
// 0.0000001, 1000 gives 0.0001001.
double Tolerance(double v) { return std::fabs(v) * 1e-7 + 1e-7; }

// A new object of the kind a creation tool enters, from the run's factory.
FPolylineObject* NewEntryObject(FPreferences& preferences, int16 typeCode) {
    // A type without a creation tool gives null, which CreationTool passes on as nothing to enter.
    switch (typeCode) {
        case kTypeBarrier:
            return preferences.NewBarrier(nullptr);
        case kTypeReceiver:
            return preferences.NewReceiver(nullptr);
        case kTypeBuilding:
            return preferences.NewBuilding(nullptr);
        case kTypeTreeZone:
            return preferences.NewTreeZone(nullptr);
        case kTypeGroundZone:
            return preferences.NewGroundZone(nullptr);
        case kTypeElevationLine:
            return preferences.NewElevationLine(nullptr);
        case kTypeRoadway:
            return preferences.NewRoadway(nullptr);
        case kTypeContourZone:
            return preferences.NewContourZone(nullptr);
        default:
            return nullptr;
    }
}

void InputError(TWindow* owner, uint32 id) {
    MessageBox(owner, ApplicationText(id), kInputErrorCaption, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

FInputObjectView::FInputObjectView(FZORDocument& document, TWindow* parent, double dx, double dy,
                                   double dz, double lens)
    : FObjectView(document, parent, dx, dy, dz, lens), FDigitizerWindow(this) {
    // Pairs each creation command with its tool and with the entity kind that must be shown for
    // the command to be enabled; a new tool needs a row here and a case in NewEntryObject.
    const struct {
        uint32 id;
        void (FInputObjectView::*tool)();
        int16 kind;
    } tools[] = {
        {kCmNewTreeZone, &FInputObjectView::CmNewTreeZone, kEntityTreeZone},
        {kCmNewGroundZone, &FInputObjectView::CmNewGroundZone, kEntityGroundZone},
        {kCmNewTerrainLine, &FInputObjectView::CmNewTerrainLine, kEntityTerrainLine},
        {kCmNewBuildingRow, &FInputObjectView::CmNewBuildingRow, kEntityBuilding},
        {kCmNewBarrier, &FInputObjectView::CmNewBarrier, kEntityBarrier},
        {kCmNewReceiver, &FInputObjectView::CmNewReceiver, kEntityReceiver},
        {kCmNewRoadway, &FInputObjectView::CmNewRoadway, kEntityRoadway},
        {kCmNewContourZone, &FInputObjectView::CmNewContourZone, kEntityContourZone},
    };
    // The lambdas copy the method pointer and the kind, because the table is gone once the
    // constructor returns while the handlers live on.
    for (const auto& t : tools) {
        SetCommandHandler(t.id, [this, tool = t.tool] { (this->*tool)(); });
        SetCommandEnabler(
            t.id, [this, kind = t.kind](TCommandEnabler& ce) { ce.Enable(IsKindShown(kind)); });
    }
    // No zooming or panning while an object is entered: the band hangs on device positions.
    for (const uint32 id : {kCmZoomIn, kCmZoomOut, kCmPanDown, kCmPanRight, kCmPanUp, kCmPanLeft})
        SetCommandEnabler(
            id, [this](TCommandEnabler& ce) { ce.Enable(m_nInputMode == FInputMode::None); });
    RegisterEditCommands();
    // A Ctrl-press on a selected point starts a drag (EvLButtonDown).
    using V = FInputObjectView;
    // clang-format off
    SetMouseTools<V>(*this, {
        // mode                          press    move           release                   timer
        {FMouseMode::PointDrag,          nullptr, &V::FollowDrag, &V::DragRelease,          nullptr},
        {FMouseMode::PointDragCancelled, nullptr, nullptr,        &V::CancelledDragRelease, nullptr},
    });
    // clang-format on
}

FInputObjectView::~FInputObjectView() {
    // An object under entry has its points stored already; the view lets go of it.
    if (m_pInputObject) m_pInputObject->Release();
    m_pInputObject = nullptr;
}

const char* FInputObjectView::GetViewType() { return kInputObjectViewType; }

void FInputObjectView::SetupWindow() {
    FObjectView::SetupWindow();
    SetupDigitizer();
    LoadRegistration();
}

void FInputObjectView::SetDirty(int16 dirty, int16 warn) {
    // A zero dirty is ignored, so this method can mark the run changed but not clear the mark.
    if (!dirty) return;
    // The object under entry decides this, so callers must set the mark while m_pInputObject is
    // still held; DiscardInputObject does so before EndObjectInput lets go. Outside an entry the
    // cast of a null pointer gives null and warn stays as passed.
    if (dynamic_cast<FContourZone*>(m_pInputObject)) warn = 0;
    GetZORDocument().MarkChanged(warn != 0, true);
}

// The input mode reads None for the length of the base class's painting and is put back
// afterwards. The band's end then returns to its anchor, so that the next mouse move does not
// "erase", and thereby draw, a line that is no longer there.
void FInputObjectView::Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) {
    const FInputMode mode = m_nInputMode;
    m_nInputMode = FInputMode::None;
    FObjectView::Paint(dc, erase, rect);
    m_nInputMode = mode;
    // The repaint took the band off the screen.
    m_ptBandEnd = m_ptLast;
}

// ---- pointer and band ----------------------------------------------------------------------

void FInputObjectView::MovePointerTo(int32 x, int32 y) {
    // The position is in client coordinates while QCursor wants global ones, hence the mapping.
    if (QWidget* w = GetHandle()) QCursor::setPos(w->mapToGlobal(QPoint(x, y)));
}

// Inverting the same line twice restores the pixels, so one call draws and the next call with the
// same ends erases. The ends must therefore be remembered exactly as they were drawn.
void FInputObjectView::InvertLine(const TPoint& from, const TPoint& to) {
    DrawInverted([&](gdi::TDC& dc) {
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    });
}

// The stale flag says that no puck line is on the screen. Setting it here keeps a second call from
// bringing the line back.
void FInputObjectView::ErasePuckBand() {
    if (!m_bPuckBandStale) InvertLine(m_ptPuckLast, m_ptPuckCurrent);
    m_bPuckBandStale = 1;
}

void FInputObjectView::EraseBand() {
    // Only the device that owns the entry has a band. Nothing is recorded here, so the caller has
    // to reset the ends or end the entry afterwards; a second call would draw the line again.
    if (m_bMouseInput)
        InvertLine(m_ptLast, m_ptBandEnd);
    else if (m_bPuckInput && !m_bPuckBandStale)
        InvertLine(m_ptPuckLast, m_ptPuckCurrent);
}

// ---- creation tools ------------------------------------------------------------------------

void FInputObjectView::CreationTool(int16 typeCode) {
    // Choosing the tool of the kind already under entry switches it off: the entry ends as if
    // finished and no new object is made.
    if (m_pInputObject && m_pInputObject->GetTypeCode() == typeCode) {
        StartObjectInput(nullptr, FInputMode::None);
        return;
    }
    PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences();
    if (!preferences) return;
    // The object's number and its own traffic go in together or not at all; without them there
    // is nothing to enter (the failure was told).
    auto* object = static_cast<FPolylineObject*>(preferences->NewWhole(
        [&]() -> PtObject* { return NewEntryObject(*preferences, typeCode); }));
    // The hold on the preferences is given up before the entry starts; the object's own hold
    // passes to StartObjectInput and is released when the entry ends.
    preferences.reset();
    StartObjectInput(object, object ? FInputMode::ObjectStarted : FInputMode::None);
}

void FInputObjectView::CmNewBarrier() { CreationTool(kTypeBarrier); }
void FInputObjectView::CmNewReceiver() { CreationTool(kTypeReceiver); }
void FInputObjectView::CmNewBuildingRow() { CreationTool(kTypeBuilding); }
void FInputObjectView::CmNewTreeZone() { CreationTool(kTypeTreeZone); }
void FInputObjectView::CmNewGroundZone() { CreationTool(kTypeGroundZone); }
void FInputObjectView::CmNewTerrainLine() { CreationTool(kTypeElevationLine); }
void FInputObjectView::CmNewRoadway() { CreationTool(kTypeRoadway); }
void FInputObjectView::CmNewContourZone() { CreationTool(kTypeContourZone); }

void FInputObjectView::StartObjectInput(FPolylineObject* object, FInputMode mode) {
    // The band goes first, because EndObjectInput clears the device flags by which EraseBand finds
    // its line.
    if (m_nInputMode == FInputMode::ObjectPoints) EraseBand();
    // Switching from one tool to another keeps the new tool's button down.
    if (m_pInputObject || mode == FInputMode::None) EndObjectInput(object ? 0 : 1);
    m_pInputObject = object;
    // The object gets its database assignment here but is not stored until its first point
    // arrives, so an entry ended without a point has nothing to delete. A failed assignment
    // releases the object and then resets tools, cursor and mode through EndObjectInput with no
    // object held.
    if (object && !object->IsAssigned()) {
        if (const int16 st = object->Assign(GetZORDocument().GetDatabase()); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            object->Release();
            m_pInputObject = nullptr;
            EndObjectInput(1);
            return;
        }
    }
    m_nInputMode = mode;
    if (mode == FInputMode::None) return;
    m_nPointCount = 0;
    // No point has been entered yet, so the anchors lie at (-1, -1), which keeps the first click
    // from being taken for a repeat of the last point.
    m_ptLast = m_ptPuckLast = kNoPoint;
    m_ptPrevious = m_ptLast;
    m_ptPuckPrevious = m_ptPuckLast;
    m_ptBandEnd = m_ptPuckCurrent = kNoPoint;
    m_bPuckBandStale = 0;
    SetInputCursor(true);
    // Neither device owns the entry yet; the first click or puck press claims it.
    m_bMouseInput = 0;
    m_bPuckInput = 0;
    EnableTablet();
}

// Updates the drawing data before telling the other views. Callers pass draw 0 where an Invalidate
// follows and repaints everything, and 1 where the change must show at once, as in UndoLastPoint.
void FInputObjectView::Announce(FPolylineObject* object, FPoint* point, int16 draw) {
    if (theZORKXData) theZORKXData->UpdateObject(object, KX_MODIFY, 1, draw);
    NotifyObject(object, point, vnObjectChanged, 1, 0);
}

// Every way out of an entry comes through here, also with no object held, when it only resets the
// state. A nonzero releaseTools lets the creation buttons up; 0 keeps them down for a switch of
// tools or for the next receiver.
void FInputObjectView::EndObjectInput(int16 releaseTools) {
    bool stored = false;
    if (m_pInputObject) {
        FPolylineObject* object = m_pInputObject;
        // Three outcomes: an object never stored is just released, a stored one with too few
        // points is discarded, and otherwise it is stored and becomes the selection. With a
        // minimum of 2, one click leads to the discard. An object whose points were all undone is
        // already stored, so it does not take the first branch.
        if (m_nPointCount == 0 && !object->IsStored()) {
            // Not stored: nothing but the view may hold it; the box shows the whole count.
            if (object->HoldCount() != 1)
                WarnLinkRemains(this, object->HoldCount(), kModule, __LINE__);
        } else if (m_nPointCount < object->GetMinPoints()) {
            DiscardInputObject(object);
        } else {
            if (const int16 st = object->Store(PtDEEP); st != PtOK)
                ReportDBError(this, st, kModule, __LINE__);
            Announce(object, nullptr, 0);
            selection_.clear();
            if (theZORKXData)
                theZORKXData->FindEntitiesOfObject(selection_, FPolylineObjectOnDemand(object));
            BuildDescription(object, nullptr, statusText_);
            ShowStatusText();
            stored = true;
        }
        object->Release();
    }
    // Dropped only after the branches above, since DiscardInputObject and SetDirty still look at
    // the object under entry.
    m_pInputObject = nullptr;
    m_nInputMode = FInputMode::None;
    m_nPointCount = 0;
    SetCursor(TCursorId::Arrow);
    DisableTablet();
    if (FViewShell* shell = GetViewShell()) {
        if (releaseTools) shell->ReleaseCreateButtons();
        shell->ReleaseSnapButton();
    }
    if (stored) Invalidate();
    m_bMouseInput = 0;
    m_bPuckInput = 0;
}

void FInputObjectView::DiscardInputObject(FPolylineObject* object) {
    // Its first point stored and announced it: it leaves the run, the drawing and the views.
    selection_.clear();
    // The views and the drawing hear of the deletion while the object and its points still exist;
    // the database deletions follow.
    NotifyObject(object, nullptr, vnObjectDeleted, 0, 0);
    if (theZORKXData) theZORKXData->UpdateObject(object, KX_DELETE, 1, 1);
    if (FPointOnDemandLSet* points = object->GetPoints()) {
        // Points leave from the end of the list. The loop ends only as the list shrinks, so a
        // failure must break out: going on with a point that could not be removed would fetch the
        // same one again.
        while (points->GetNum() > 0) {
            FPoint* point = nullptr;
            int16 st = points->Get(point, points->GetNum() - 1, PtSTART);
            if (st == PtOK) st = points->Remove();
            // The point leaves the list before its own record is deleted, and it is released
            // whether or not that succeeds.
            if (st == PtOK && point->IsStored()) st = point->Delete();
            if (point) point->Release();
            if (st != PtOK) {
                ReportDBError(this, st, kModule, __LINE__);
                break;
            }
        }
    }
    if (object->IsStored())
        if (const int16 st = object->Delete(); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    SetDirty(1, 1);
    // The placeholders are replaced by search rather than by a format call, so a text lacking one
    // of them is still shown as it stands.
    std::string text = ApplicationText(kTooFewPointsEntered);
    const std::size_t kindAt = text.find("%s");
    if (kindAt != std::string::npos) text.replace(kindAt, 2, GetTypeName(object->GetTypeCode()));
    const std::size_t countAt = text.find("%d");
    if (countAt != std::string::npos)
        text.replace(countAt, 2, std::to_string(object->GetMinPoints()));
    statusText_ = text;
    ShowStatusText();
    Invalidate();
}

// ---- points --------------------------------------------------------------------------------

int16 FInputObjectView::SnapToObject(int32& x, int32& y, FPoint& point) {
    // Returns 1 and overwrites x, y and point with the chosen end of the nearest entity; returns 0
    // and leaves all three untouched when snap is off or no end can be measured.
    const FViewShell* shell = GetViewShell();
    if (!shell || !shell->IsSnapOn() || !theZORKXData) return 0;
    const FKXPoint at{0, static_cast<float32>(x), static_cast<float32>(y), 0};
    FScreenEntity* entity =
        theZORKXData->FindNearestEntity(this, at, displayState_, kSnapTolerance, 1, -1);
    if (!entity) return 0;
    double d[2] = {kUnmeasured, kUnmeasured};
    FPoint corners[2];
    int32 cx[2] = {0, 0}, cy[2] = {0, 0};
    const FPointOnDemand* refs[2] = {&entity->FirstPointRef(), &entity->SecondPointRef()};
    for (int i = 0; i < 2; ++i) {
        // An end that is empty, cannot be loaded or cannot be projected keeps its unmeasured
        // distance, and the other end can still be chosen.
        if (refs[i]->IsEmpty() || entity->ObjectRef().IsEmpty()) continue;
        FPoint* corner = nullptr;
        if (refs[i]->Get(corner) != PtOK || !corner) continue;
        corners[i].number_ = corner->number_;
        corners[i].CopyCoordinates(*corner);
        corner->Release();
        if (!ProjectPoint(corners[i], cx[i], cy[i])) continue;
        d[i] = std::hypot(static_cast<double>(cx[i] - x), static_cast<double>(cy[i] - y));
    }
    const auto unmeasured = [](double v) {
        return std::fabs(v - kUnmeasured) <= Tolerance(kUnmeasured);
    };
    if (unmeasured(d[0]) && unmeasured(d[1])) return 0;
    // The nearer end wins, and a tie goes to the second. With the click at (100, 100) and ends at
    // (103, 104) and (112, 105) the distances are 5 and 13, so the first is taken. An unmeasured
    // second end loses in the same way.
    const int chosen = d[1] - Tolerance(d[1]) > d[0] ? 0 : 1;
    point.number_ = corners[chosen].number_;
    point.CopyCoordinates(corners[chosen]);
    x = cx[chosen];
    y = cy[chosen];
    return 1;
}

int16 FInputObjectView::AddInputPoint(const FPoint& given) {
    FZORDocument& run = GetZORDocument();
    // A dialog with unapplied changes stops the entry before this point is made: the given
    // position is not added, and the dialog comes to the front.
    if (TView* dialog = run.QueryUnappliedChanges(true, kStrApplyBeforeEditing, this)) {
        // The entry ends where it is: the points kept are stored, drawn and announced.
        EndObjectInput(1);
        Invalidate();
        Ui().BringToTop(dialog->GetWindow());
        return 1;
    }
    if (!m_pInputObject) return 1;
    FPointOnDemandLSet* points = m_pInputObject->GetPoints();
    // The point's number, its own traffic, the point and the object go in together: a click
    // whose store fails leaves nothing of itself, told once, and the entry goes on.
    FStoreGroup group(run.GetDatabase());
    if (const int16 st = group.Status(); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return 0;
    }
    PtHolder<FPreferences> preferences = run.GetPreferences();
    FPoint* point = m_pInputObject->NewCheckedPoint(preferences.get(), nullptr);
    // A null point with a failed factory status has been reported already and leaves the entry
    // running for another click; a null point without one ends the entry.
    const bool told = preferences && preferences->factoryStatus_ != PtOK;
    preferences.reset();
    if (!point) {
        if (!told) EndObjectInput(1);
        return 0;
    }
    point->CopyCoordinates(given);
    // A failure after this must also undo the change in memory, which the store group does not
    // cover: the copy puts the point list back as it was before Append.
    const std::vector<PtRefBase> before = points ? points->Items() : std::vector<PtRefBase>();
    const auto fail = [&](int16 st, int line) {
        ReportDBError(this, st, kModule, line);
        point->Release();
        if (points) points->Items() = before;
        return int16{0};
    };
    if (const int16 st = point->Assign(run.GetDatabase()); st != PtOK) return fail(st, __LINE__);
    if (const int16 st = point->Store(PtDEEP); st != PtOK) return fail(st, __LINE__);
    if (!points) return fail(PtErrBadArgument, __LINE__);
    if (const int16 st = points->Append(point); st != PtOK) return fail(st, __LINE__);
    if (const int16 st = m_pInputObject->Store(PtDEEP); st != PtOK) return fail(st, __LINE__);
    if (const int16 st = group.Commit(); st != PtOK) return fail(st, __LINE__);
    point->Release();
    // Counted only after the commit, so a click that failed does not bring the object nearer to
    // its minimum or maximum.
    ++m_nPointCount;
    SetDirty(1, 1);
    // The first point makes the object known to the other views as created. Later points update
    // the drawing and go out as changes, with the new last point in the message.
    if (m_nInputMode == FInputMode::ObjectStarted) {
        NotifyObject(m_pInputObject, nullptr, vnObjectCreated, 1, 0);
    } else {
        selection_.clear();
        if (theZORKXData) theZORKXData->UpdateObject(m_pInputObject, KX_MODIFY, 1, 1);
        FPoint* last = nullptr;
        if (points->Get(last, points->GetNum() - 1, PtSTART) == PtOK) {
            NotifyObject(m_pInputObject, last, vnObjectChanged, 1, 0);
            last->Release();
        }
    }
    m_nInputMode = FInputMode::ObjectPoints;
    if (m_nPointCount >= m_pInputObject->GetMaxPoints()) {
        const int16 kind = m_pInputObject->GetKindIndex();
        // A full receiver is finished with its button kept down and the next one is started at
        // once, so receivers can be placed click after click until the user ends the tool.
        if (kind == kEntityReceiver) {
            EndObjectInput(0);
            CmNewReceiver();
        } else if (kind != 10) {
            EndObjectInput(1);
        }
        return 1;
    }
    return 0;
}

void FInputObjectView::UndoLastPoint() {
    if (m_nInputMode != FInputMode::ObjectPoints || !m_pInputObject) return;
    // Last equal to previous means that the latest point has already been taken back, so only one
    // point can be undone in a row. After A, B and C, one undo removes C and sets both to B; a
    // second does nothing until a new point is entered.
    if (m_bMouseInput && m_ptLast == m_ptPrevious) return;
    if (m_bPuckInput && m_ptPuckLast == m_ptPuckPrevious) return;
    // Must come before the anchors change, as the line can only be removed between the ends it was
    // drawn with.
    EraseBand();
    FPointOnDemandLSet* points = m_pInputObject->GetPoints();
    if (!points || points->GetNum() == 0) return;
    FPoint* last = nullptr;
    if (const int16 st = points->Get(last, points->GetNum() - 1, PtSTART); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    // The point leaves the list, then the database, and then the object is stored with the
    // shortened list. Each step runs only if the one before it succeeded.
    int16 st = points->Remove();
    if (st == PtOK) st = last->Delete();
    last->Release();
    if (st == PtOK) st = m_pInputObject->Store(PtDEEP);
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    SetDirty(1, 1);
    if (points->GetNum() > 0) {
        selection_.clear();
        m_ptLast = m_ptBandEnd = m_ptPrevious;
        m_ptPuckLast = m_ptPuckCurrent = m_ptPuckPrevious;
    } else {
        // With no point left the entry is back at its start, with anchors that no click can match.
        // The object stays under entry and the next point begins it anew.
        m_nInputMode = FInputMode::ObjectStarted;
        m_nPointCount = 0;
        m_ptLast = m_ptBandEnd = m_ptPrevious = kNoPoint;
        m_ptPuckLast = m_ptPuckCurrent = m_ptPuckPrevious = kNoPoint;
    }
    Announce(m_pInputObject, nullptr, 1);
}

// ---- mouse ---------------------------------------------------------------------------------

const FMouseTool::Handler* FInputObjectView::InputAnswer(
    FMouseTool::Handler FInputTool::*event) const {
    // Null when the current mode has no tool or the tool does not handle this event; the mouse
    // handlers then go on with their own behaviour. The result points into inputTools_, so it is
    // good only while that entry stays.
    const auto it = inputTools_.find(m_nInputMode);
    if (it == inputTools_.end() || !(it->second.*event)) return nullptr;
    return &(it->second.*event);
}

void FInputObjectView::EvLButtonDown(uint32 keys, const TPoint& point) {
    // During an entry or a pick the press does nothing, because points are taken on the release.
    if (m_nInputMode != FInputMode::None || m_nPickMode != -1) return;
    if (keys & MK_CONTROL)
        StartPointDrag(point);
    else
        FObjectView::EvLButtonDown(keys, point);
}

void FInputObjectView::EvLButtonUp(uint32 keys, const TPoint& point) {
    if (const FMouseTool::Handler* release = InputAnswer(&FInputTool::release)) {
        (*release)(keys, point);
        return;
    }
    // Object entry and the picks take the release, but for the one a cancelled drag swallows.
    if ((m_nInputMode == FInputMode::None && m_nPickMode == -1) ||
        mouseMode_ == FMouseMode::PointDragCancelled) {
        FObjectView::EvLButtonUp(keys, point);
        return;
    }
    TPoint at = point;
    FPoint world;
    // On a snap, at and world move to the found end. The mouse move is run first, so that the band
    // already reaches the snapped place when the pointer jumps there.
    const auto takePoint = [&]() {
        const int16 snapped = SnapToObject(at.x, at.y, world);
        if (snapped) {
            EvMouseMove(0, at);
            MovePointerTo(at.x, at.y);
        }
        return snapped;
    };
    if (m_nPickMode >= 2 && m_nPickMode <= 4) {
        if (!takePoint()) {
            FKXPoint w;
            if (DeviceToWorld(at.x, at.y, w)) {
                world.x_.SetValue(w.x);
                world.y_.SetValue(w.y);
            }
        }
        RecordPick(world);
        return;
    }
    if (m_nInputMode != FInputMode::ObjectStarted && m_nInputMode != FInputMode::ObjectPoints)
        return;
    if (m_bPuckInput) {
        InputError(this, kPuckEntering);
        return;
    }
    m_bMouseInput = 1;
    const int16 snapped = takePoint();
    // A click on the last point finishes the object. The test comes after snapping, so clicks at
    // (100, 100) and (104, 98) that both snap to (102, 101) count as the same place.
    if (at == m_ptLast) {
        EndObjectInput(1);
        return;
    }
    if (!snapped) {
        FKXPoint w;
        if (!DeviceToWorld(at.x, at.y, w)) return;
        world.x_.SetValue(w.x);
        world.y_.SetValue(w.y);
        world.z_.SetValue(0);
    }
    AddInputPoint(world);
    if (m_pInputObject) {
        const int16 kind = m_pInputObject->GetKindIndex();
        if (kind == kEntityReceiver || kind == 10) MovePointerTo(at.x, at.y);
    }
    // Runs also when AddInputPoint has just started the next receiver, replacing its empty anchor.
    // A second click on the same spot therefore ends the receiver tool.
    m_ptPrevious = m_ptLast;
    m_ptLast = at;
    m_ptBandEnd = at;
}

void FInputObjectView::EvMouseMove(uint32 keys, const TPoint& point) {
    if (const FMouseTool::Handler* move = InputAnswer(&FInputTool::move)) {
        (*move)(keys, point);
        return;
    }
    // PuckMove moves the pointer itself, so mouse moves are ignored during puck entry; otherwise
    // they would draw a second band.
    if (m_bPuckInput) return;
    FObjectView::EvMouseMove(keys, point);
    if (m_nInputMode == FInputMode::ObjectPoints) {
        // Old line off, new line on. Right after a point both ends are the same, so there is
        // nothing to take off.
        InvertLine(m_ptLast, m_ptBandEnd);
        InvertLine(m_ptLast, point);
        m_ptBandEnd = point;
    }
}

void FInputObjectView::EvRButtonDown(uint32 keys, const TPoint& point) {
    if (const FMouseTool::Handler* press = InputAnswer(&FInputTool::rightPress)) {
        (*press)(keys, point);
        return;
    }
    if (m_nInputMode == FInputMode::None) {
        FObjectView::EvRButtonDown(keys, point);
        return;
    }
    if (!IsTabletEnabled() && m_bPuckInput) return;
    // The right button finishes an entry made with the mouse, or one that has no points yet. A
    // puck entry that has points is finished by PuckFinishObject.
    if (m_bMouseInput || m_nInputMode == FInputMode::ObjectStarted) EndObjectInput(1);
}

const FViewKeys& FInputObjectView::Keys() {
    static const FViewKeys keys = {
        {kEscape, 0, kKeyUndoLastPoint,
         [](FKXCADWindow& w) { static_cast<FInputObjectView&>(w).UndoLastPoint(); }},
    };
    return keys;
}

void FInputObjectView::EvKeyDown(uint32 key, uint32 repeat, uint32 keys) {
    if (m_nInputMode == FInputMode::ObjectPoints) {
        // Ctrl is masked out so that holding it makes no difference to the key lookup. In the
        // other entry modes keys are swallowed, and with no entry they go to the base view.
        RunViewKey(Keys(), *this, key, keys & ~MK_CONTROL);
        return;
    }
    if (m_nInputMode == FInputMode::None) FObjectView::EvKeyDown(key, repeat, keys);
}

// ---- puck ----------------------------------------------------------------------------------

void FInputObjectView::PuckAddPoint(int32 x, int32 y) {
    if (m_nInputMode != FInputMode::ObjectStarted && m_nInputMode != FInputMode::ObjectPoints)
        return;
    if (m_bMouseInput) {
        InputError(this, kMouseEntering);
        return;
    }
    // Puck positions mean nothing until the plan is registered, so an unregistered plan ends the
    // entry before the error box opens.
    if (PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences()) {
        const int16 registered = preferences->planRegistered_;
        preferences.reset();
        if (!registered) {
            EndObjectInput(1);
            InputError(this, kPlanNotRegistered);
            return;
        }
    }
    m_bPuckInput = 1;
    FPoint world;
    TPoint at;
    if (!PuckPressPoint(x, y, world, at)) return;
    // The puck's position is moved to the snapped end as well, so that the band follows before the
    // segment is drawn.
    if (SnapToObject(at.x, at.y, world)) MovePuckTo(world);
    if (at == m_ptPuckLast) {
        EndObjectInput(1);
        Ui().Beep();
        return;
    }
    // The finished segment is drawn over the inverted band in solid black. The old pen goes back
    // into the device context before it is released.
    if (m_nInputMode == FInputMode::ObjectPoints) {
        gdi::TDC* dc = GetClientDC();
        if (dc) {
            const gdi::HGDIOBJ pen = dc->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
            dc->MoveTo(m_ptPuckLast.x, m_ptPuckLast.y);
            dc->LineTo(at.x, at.y);
            dc->SelectObject(pen);
            ReleaseClientDC(dc);
        }
    }
    AddInputPoint(world);
    Ui().Beep();
    m_ptPuckPrevious = m_ptPuckLast;
    m_ptPuckLast = m_ptPuckCurrent = at;
}

bool FInputObjectView::PuckPressPoint(int32 x, int32 y, FPoint& world, TPoint& at) {
    TabletToWorld(x, y, world);
    return ProjectPoint(world, at.x, at.y);
}

void FInputObjectView::MovePuckTo(const FPoint& world) {
    // The tablet position is cut to whole units toward zero, so 153.9 becomes 153.
    FPoint back;
    WorldToTablet(world, back);
    PuckMove(static_cast<int32>(back.x_.Value()), static_cast<int32>(back.y_.Value()));
}

bool FInputObjectView::PuckToWorld(int32 x, int32 y, FPoint& world) const {
    // World is filled in whether or not the point is inside; PuckMove needs the outside position
    // to pan to it. The tolerance counts points on the very edge as inside: with an upper x of
    // 1000, 1000.0001 still is.
    TabletToWorld(x, y, world);
    const double wx = world.x_.Value(), wy = world.y_.Value();
    return wx >= lower_.x - Tolerance(lower_.x) && wx <= upper_.x + Tolerance(upper_.x) &&
           wy >= lower_.y - Tolerance(lower_.y) && wy <= upper_.y + Tolerance(upper_.y);
}

void FInputObjectView::PuckMove(int32 x, int32 y) {
    if (m_bMouseInput) return;
    FPoint world;
    const bool inside = PuckToWorld(x, y, world);
    const double wx = world.x_.Value(), wy = world.y_.Value();
    if (inside) {
        if (FViewShell* shell = GetViewShell())
            shell->ShowCursorPosition(static_cast<float32>(wx), static_cast<float32>(wy),
                                      coordinateStyle_ == 1, GetUnitSystem());
        TPoint at;
        if (!ProjectPoint(world, at.x, at.y)) return;
        MovePointerTo(at.x, at.y);
        if (m_nInputMode == FInputMode::ObjectPoints && !(at == m_ptPuckCurrent)) {
            if (!m_bPuckBandStale) InvertLine(m_ptPuckLast, m_ptPuckCurrent);
            InvertLine(m_ptPuckLast, at);
            m_ptPuckCurrent = at;
        }
        m_bPuckBandStale = 0;
        return;
    }
    // The view follows the puck: its position comes to the centre.
    const FKXPoint centre{0, (lower_.x + upper_.x) / 2.0f, (lower_.y + upper_.y) / 2.0f, 0};
    // Both device positions must be taken before PanBy changes the view. With the centre at x 400
    // and the puck at 850, the last point moves by -450 along with the drawing.
    int32 cx = 0, cy = 0, px = 0, py = 0;
    WorldToDevice({centre.x, centre.y, 0}, cx, cy);
    WorldToDevice({wx, wy, 0}, px, py);
    const FKXPoint puck{0, static_cast<float32>(wx), static_cast<float32>(wy), 0};
    PanBy(puck, centre);
    Invalidate();
    // The last point moves on the screen as far as the pan moved the puck's own position.
    m_ptPuckLast.x += cx - px;
    m_ptPuckLast.y += cy - py;
    m_ptPuckCurrent = {cx, cy};
    // The repaint removes the band, so the next move must draw without erasing first.
    m_bPuckBandStale = 1;
}

void FInputObjectView::PuckFinishObject() {
    if (m_nInputMode != FInputMode::None && m_bPuckInput) EndObjectInput(1);
}

void FInputObjectView::PuckButton13Pressed() {
    if (m_nInputMode == FInputMode::ObjectPoints) UndoLastPoint();
}

void FInputObjectView::ToggleSnap() {
    FViewShell* shell = GetViewShell();
    if (!shell) return;
    if (shell->IsSnapOn())
        shell->ReleaseSnapButton();
    else
        shell->PressSnapButton();
}

// ---- unapplied changes and picks -----------------------------------------------------------

void FInputObjectView::StartPick(int16 pickMode, uint32 helpContext) {
    if (PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences()) {
        if (preferences->popupHelp_) WinHelp(this, "vek.hlp", HELP_CONTEXTPOPUP, helpContext);
        preferences.reset();
    }
    m_nPickMode = pickMode;
    m_nPickCount = 0;
    SetCursor(TCursorId::Cross);
}

void FInputObjectView::RecordPick(const FPoint& point) {
    // The count stands at 3 while the registration dialog runs, so a further pick in that time is
    // ignored and cannot write past the third point.
    if (m_nPickCount < 0 || m_nPickCount > 2) return;
    FPoint& pick = m_pickPoints[m_nPickCount++];
    pick.number_ = point.number_;
    pick.CopyCoordinates(point);
    if (m_nPickCount < 3) return;
    // Remembered before the dialog, since a retry starts the same pick again from the first point.
    const int16 mode = m_nPickMode;
    const int answer = RunRegistrationDialog(m_pickPoints[0], m_pickPoints[1], m_pickPoints[2]);
    if (answer == IDRETRY) {
        StartPick(mode, mode == 2 ? 184 : 183);
        return;
    }
    if (mode == 2 && answer == IDOK) LoadRegistration();
    EndPick();
}

void FInputObjectView::EndPick() {
    m_nPickCount = 0;
    // With -1 the left button works for selection and drags again.
    m_nPickMode = -1;
    SetCursor(TCursorId::Arrow);
}

// ---- point drags ---------------------------------------------------------------------------

void FInputObjectView::StartPointDrag(const TPoint& point) {
    if (!theZORKXData) return;
    const FViewShell* shell = GetViewShell();
    const FKXPoint at{0, static_cast<float32>(point.x), static_cast<float32>(point.y), 0};
    FScreenEntity* entity = theZORKXData->FindNearestEntity(this, at, displayState_, kSnapTolerance,
                                                            shell && shell->IsSnapOn() ? 1 : 0, -1);
    // Only a point that is already selected can be dragged; a Ctrl-press elsewhere changes
    // nothing.
    if (!entity || std::find(selection_.begin(), selection_.end(), entity) == selection_.end())
        return;
    if (!m_pDragList) m_pDragList = std::make_unique<FDragList>();
    StartDrag(this, selection_, point.x, point.y, *entity, *m_pDragList);
    if (m_pDragList->IsEmpty()) return;
    // A click pending before the press is forgotten: its timer would turn the drag into a pan.
    KillTimer(kClickTimer);
    // The anchor stays at the press for the whole drag and only the band end follows the mouse.
    // The two being equal means that no outline has been drawn yet.
    m_ptLast = m_ptBandEnd = point;
    buttonState_ = FButtonState::PointDrag;
    mouseMode_ = FMouseMode::PointDrag;
    // The selection marks would stay behind at the old place during the drag; a cancelled drag
    // draws them again.
    EraseSelection();
}

void FInputObjectView::DrawDrag(const TPoint& current) {
    if (!m_pDragList) return;
    gdi::TDC* dc = GetClientDC();
    if (!dc) return;
    DrawDragLines(this, *dc, *m_pDragList, m_ptLast.x, m_ptLast.y, current.x, current.y);
    ReleaseClientDC(dc);
}

void FInputObjectView::FollowDrag(uint32 keys, const TPoint& point) {
    if (keys & MK_CONTROL) {
        // Drawing the outline a second time at its old place takes it off.
        if (!(m_ptBandEnd == m_ptLast)) DrawDrag(m_ptBandEnd);
        DrawDrag(point);
    } else {
        // Ctrl let go: the drag is off, nothing moves.
        if (!(m_ptBandEnd == m_ptLast)) DrawDrag(m_ptBandEnd);
        DrawSelection();
        buttonState_ = FButtonState::Up;
        // The button is still down at this moment. This mode has no move handler, and its release
        // handler only returns to Idle, so the coming release is not taken for a click.
        mouseMode_ = FMouseMode::PointDragCancelled;
    }
    m_ptBandEnd = point;
}

void FInputObjectView::DragRelease(uint32 keys, const TPoint& point) {
    // Ctrl must still be held on release for the move to count; otherwise the outline is removed
    // and the objects stay where they were.
    if (keys & MK_CONTROL) {
        DropDrag(m_ptLast, point);
    } else {
        if (!(m_ptBandEnd == m_ptLast)) DrawDrag(m_ptBandEnd);
        DrawSelection();
    }
    EndMouse();
}

void FInputObjectView::CancelledDragRelease(uint32, const TPoint&) {
    mouseMode_ = FMouseMode::Idle;
}

void FInputObjectView::DropDrag(const TPoint& anchor, const TPoint& release) {
    if (!m_pDragList || !theZORKXData) return;
    if (!ConfirmNoPendingEdits(kApplyBeforeMoving)) {
        Invalidate();
        return;
    }
    // The move is measured in world units between press and release, and both must convert before
    // an edit is opened.
    FKXPoint from, to;
    if (!DeviceToWorld(anchor.x, anchor.y, from) || !DeviceToWorld(release.x, release.y, to))
        return;
    FZORDocument& run = GetZORDocument();
    // The edit is opened first, so that its Undo also takes back the results-valid flag that
    // marking the run changed clears.
    if (!run.BeginUndoableEdit(this)) {
        Invalidate();
        return;
    }
    SetDirty(1, 1);
    // Widened to double before subtracting, so the difference is not rounded again: a press at x
    // 100 and a release at 130 move the points by 30.
    m_pDragList->Offset(static_cast<double>(to.x) - from.x, static_cast<double>(to.y) - from.y);
    // The selection holds plain entity pointers, so it is recorded and emptied before the objects
    // are updated in the drawing, and its entities are looked up again afterwards.
    const FScreenSegStore store(selection_);
    selection_.clear();
    for (const auto& item : m_pDragList->Items()) {
        FPolylineObject* object = nullptr;
        // An object that cannot be loaded is reported and skipped; the others are still redrawn
        // and announced.
        if (const int16 st = item->Object().Get(object); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            continue;
        }
        Announce(object, nullptr, 0);
        object->Release();
    }
    store.FindEntities(*theZORKXData, selection_);
    Invalidate();
}

}  // namespace vek
