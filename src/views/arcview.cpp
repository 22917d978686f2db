/*
 * Shows one roadway as a profile, with station across and elevation up, and lets the user set
 * elevations or insert points with mouse or puck. SetRoadway holds the roadway and builds the
 * drawing data that painting, snapping and hit tests use. Both input devices end in
 * ApplyProfilePoint, which stores the point inside an undoable edit, regrades the unfixed
 * neighbours when the shell's button is on, and then updates the drawings and the other views. The
 * first device to enter a point locks out the other. The cross hair is drawn inverted, so its last
 * position and whether it is still on the screen must be tracked exactly.
 */
#include "views/arcview.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "nobject/fobject.h"
#include "nobject/fpoint.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"
#include "scrnenty/fkxdata.h"
#include "views/viewnames.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr const char* kModule = "ARCVIEW";
// Profiles look straight at the plane of station and elevation from very far away.
constexpr double kProfileLens = 1000000.0;
constexpr uint32 kApplyBeforeRegistering = 25619;
constexpr uint32 kNoInsertLocation = 25063;
constexpr uint32 kProfileNotRegistered = 25602;
constexpr uint32 kRegisterProfileHelp = 184;
constexpr float32 kSnapTolerance = 20.0f;

// Elevation is left out on purpose: the grade is measured along the plan, so the z values being
// replaced must not influence the spacing.
double PlanDistance(const FGradePoint& a, const FGradePoint& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The unfixed points strictly between a and b (a < b) on the straight grade between them.
void GradeBetween(std::vector<FGradePoint>& points, std::size_t a, std::size_t b,
                  std::vector<std::size_t>& changed) {
    // For points at plan distances 0, 10 and 40 with end elevations 100 and 180, length is 40 and
    // the middle point gets 100 + 80 * 10 / 40 = 120.
    double length = 0;
    for (std::size_t i = a; i < b; ++i) length += PlanDistance(points[i], points[i + 1]);
    const double za = points[a].z, zb = points[b].z;
    double s = 0;
    for (std::size_t i = a + 1; i < b; ++i) {
        s += PlanDistance(points[i - 1], points[i]);
        // The distance is added before this test, so a fixed point still counts towards the
        // stations of the points behind it.
        if (points[i].fixed) continue;
        // Points that all share one plan position have no grade: they take the first end's.
        points[i].z = length > 1e-7 ? za + (zb - za) * s / length : za;
        changed.push_back(i);
    }
}

bool IsFixed(const FRoadPoint* p) { return p && p->elevationFixed_ == 1; }

// One runner serves all profile views. It is empty until SetProfileRegistrationRunner installs
// one, and the callers test for that.
FProfileRegistrationRunner& RegistrationSlot() {
    static FProfileRegistrationRunner runner;
    return runner;
}
}  // namespace

// The former runner is handed back so that the caller can reinstall it later.
FProfileRegistrationRunner SetProfileRegistrationRunner(FProfileRegistrationRunner runner) {
    return std::exchange(RegistrationSlot(), std::move(runner));
}

// Regrades from the given point to the nearest fixed point on each side. With points 0 and 5 fixed
// and index 2, it changes 1, 3 and 4. A side without a fixed point keeps its elevations, and the
// point at index is never changed, whatever its own flag says. The result lists the changed
// indices; an index out of range gives an empty list.
std::vector<std::size_t> RegradeAround(std::vector<FGradePoint>& points, std::size_t index) {
    std::vector<std::size_t> changed;
    if (index >= points.size()) return changed;
    // Testing before the decrement lets the unsigned counter stop at 0 without wrapping, and index
    // 0 runs no pass at all.
    for (std::size_t i = index; i-- > 0;)
        if (points[i].fixed) {
            GradeBetween(points, i, index, changed);
            break;
        }
    for (std::size_t i = index + 1; i < points.size(); ++i)
        if (points[i].fixed) {
            GradeBetween(points, index, i, changed);
            break;
        }
    return changed;
}

// ---- construction --------------------------------------------------------------------------

FArcView::FArcView(FZORDocument& document, TWindow* parent)
    : FInputObjectView(document, parent, 0, 0, 1, kProfileLens) {
    coordinateStyle_ = 0;  // "H" and "Z"
    using A = FArcView;
    // clang-format off
    SetInputTools<A>(*this, {
        // mode                         move            release            right press
        {FInputMode::ProfilePointInput, &A::ProfileMove, &A::ProfileRelease, &A::ProfileRightPress},
    });
    // clang-format on
    displayState_.SetRoadwaysShown(1);
    displayState_.SetDXFObjectsShown(1);
    displayState_.SetDXFBackgroundShown(1);
    // Copied after the three calls above, so that what is available matches what is shown at the
    // start.
    availability_ = displayState_;
    const auto never = [](TCommandEnabler& ce) { ce.Enable(false); };
    // These commands get an empty handler and an enabler that is always off, so they stay disabled
    // in a profile.
    for (const uint32 id :
         {kCmAddPointInSegment, kCmSubdivideSegment, kCmDivideObject, kCmCombineObjects,
          kCmEditDelete, kCmDeleteStartPoint, kCmDeleteEndPoint}) {
        SetCommandHandler(id, [] {});
        SetCommandEnabler(id, never);
    }
    // The button's own state is what the regrading reads.
    SetCommandHandler(kCmInterpolateZ, [] {});
    SetCommandEnabler(kCmInterpolateZ, [this](TCommandEnabler& ce) {
        ce.Enable(GetInputMode() == FInputMode::ProfilePointInput);
    });
    // Registration with existing input needs its dialog: without one nothing could be stored.
    SetCommandHandler(kCmRegisterProfileExisting, [this] { CmRegisterProfileExisting(); });
    // The slot is looked up at each query, so a runner installed after the view was made still
    // enables the command.
    SetCommandEnabler(kCmRegisterProfileExisting, [](TCommandEnabler& ce) {
        ce.Enable(static_cast<bool>(RegistrationSlot()));
    });
    SetCommandHandler(kCmRegisterProfileTyped, [this] { CmRegisterProfileTyped(); });
    SetCommandEnabler(kCmRegisterProfileTyped, [](TCommandEnabler& ce) { ce.Enable(true); });
    SetCommandHandler(kCmRegisterProfileMatch, [this] { CmRegisterProfileMatch(); });
    SetCommandEnabler(kCmRegisterProfileMatch, [](TCommandEnabler& ce) { ce.Enable(true); });
}

FArcView::~FArcView() {
    if (FViewShell* shell = GetViewShell()) shell->ReleaseInterpolateZButton();
    // The global pointer is cleared before drawingData_ is destroyed, so it never points at the
    // deleted object.
    theZORKXData = nullptr;
    ResetViewport();
    ForgetRoadway();
    drawingData_.reset();
}

const char* FArcView::StaticName() { return kRoadwayProfileViewName; }
const char* FArcView::GetViewName() { return kRoadwayProfileViewName; }

// Gives back the reference taken by Hold in SetRoadway. Clearing the pointer makes a second call
// harmless.
void FArcView::ForgetRoadway() {
    if (roadway_) roadway_->Release();
    roadway_ = nullptr;
}

// Accepts null, and also the roadway already shown. In the latter case no second Hold is taken and
// just the drawing data is rebuilt, which is what VnRevert relies on.
void FArcView::SetRoadway(FRoadway* roadway) {
    if (roadway != roadway_ && roadway_) ForgetRoadway();
    DropDrawingData(drawingData_);
    if (roadway != roadway_) {
        if (roadway) roadway->Hold();
        roadway_ = roadway;
    }
    // Built after roadway_ has been replaced, because the constructor is given that member. The
    // selection is cleared below because its entities came from the old data.
    drawingData_ = std::make_unique<FKXDataArcView>(&GetZORDocument(), this, roadway_, this);
    theZORKXData = drawingData_.get();
    selection_.clear();
    Invalidate();
}

// ---- re-checks and notifications -----------------------------------------------------------

bool FArcView::CheckRoadway() {
    // True means the view can go on, even with no roadway left: one that has lost its database or
    // id, or is no longer found, is simply let go. False is kept for a read error, which has been
    // reported by then.
    if (!roadway_) return true;
    if (!roadway_->GetBase() || roadway_->GetId() == kNoObject) {
        ForgetRoadway();
        return true;
    }
    const int16 st = roadway_->GetBase()->Reread(roadway_);
    if (st == PtOK) return true;
    if (st == PtErrNotFound) {
        ForgetRoadway();
        return true;
    }
    ReportDBError(this, st, kModule, __LINE__);
    return false;
}

bool FArcView::VnCheckObject() {
    CheckRoadway();
    return true;
}

bool FArcView::VnRevert(bool) {
    selection_.clear();
    DropDrawingData(drawingData_);
    // After a read error the view stays without drawing data, which is why the other methods test
    // drawingData_ before using it.
    if (!CheckRoadway()) return true;
    SetRoadway(roadway_);
    KeepView();
    Invalidate();
    return true;
}

// A newly created roadway cannot be the one already shown here, so there is nothing to update.
bool FArcView::VnObjectCreated(const ViewNotificationStruct&) { return true; }

bool FArcView::VnObjectDeleted(const ViewNotificationStruct& payload) {
    return UpdateRoadway(payload, KX_DELETE);
}

bool FArcView::VnObjectChanged(const ViewNotificationStruct& payload) {
    return UpdateRoadway(payload, KX_MODIFY);
}

// Reacts only to the shown roadway, compared by id, and answers true in every case. The selection
// is cleared before the update because the update may replace the entities it refers to.
bool FArcView::UpdateRoadway(const ViewNotificationStruct& payload, int16 action) {
    if (!IsKindShown(payload.kind) || payload.kind != kEntityRoadway || payload.object.IsEmpty() ||
        !roadway_ || payload.object.GetId() != roadway_->GetId() || !drawingData_)
        return true;
    selection_.clear();
    drawingData_->UpdateObject(roadway_, action, 1, 0);
    if (payload.redraw) {
        crossHairGone_ = true;
        Invalidate();
    }
    return true;
}

// ---- profile point input -------------------------------------------------------------------

void FArcView::CmNewRoadway() {
    // A roadway deleted elsewhere shows nothing any more, until the next re-check drops it.
    if (!roadway_ || roadway_->IsDeleted()) return;
    // The command is a toggle: given again during input, it removes the cross hair, leaves the
    // mode and clears the fixed flags.
    if (GetInputMode() == FInputMode::ProfilePointInput) {
        DrawCrossHair({0, 0});
        StartObjectInput(nullptr, FInputMode::None);
        ClearFixedElevations();
        return;
    }
    // Flags left from an earlier input would act as end points for the regrading, so they are
    // cleared before new input starts.
    ClearFixedElevations();
    StartObjectInput(nullptr, FInputMode::ProfilePointInput);
    // This stands for no earlier press, so that the first one is not taken for the repeated press
    // that ends puck input.
    puckLast_ = {-1, -1};
    selection_.clear();
    if (drawingData_)
        drawingData_->FindEntitiesOfObject(selection_, FPolylineObjectOnDemand(roadway_));
    crossHair_ = {0, 0};
    crossHairGone_ = true;
    Invalidate();
}

// A point that cannot be read is reported and leaves a null in its place, so positions still match
// the list. The caller must pass the result to ReleasePoints, which skips the nulls.
std::vector<FRoadPoint*> FArcView::LoadPoints() {
    std::vector<FRoadPoint*> points;
    FRoadPointOnDemandLSet* list = roadway_ ? roadway_->GetPoints() : nullptr;
    if (!list) return points;
    const long n = list->GetNum();
    points.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = list->Get(p, i, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            p = nullptr;
        }
        points.push_back(p);
    }
    return points;
}

void FArcView::ReleasePoints(std::vector<FRoadPoint*>& points) {
    for (FRoadPoint* p : points)
        if (p) p->Release();
    points.clear();
}

void FArcView::ClearFixedElevations() {
    if (FViewShell* shell = GetViewShell()) shell->ReleaseInterpolateZButton();
    FRoadPointOnDemandLSet* list = roadway_ ? roadway_->GetPoints() : nullptr;
    if (!list) return;
    const long n = list->GetNum();
    for (long i = 0; i < n; ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = list->Get(p, i, PtSTART); st != PtOK) {
            // One box, not one per point of a long roadway.
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        // Only the points set in the last input are written again.
        if (p->elevationFixed_ != 0) {
            // The flag is cleared in the loaded point first and then stored. Each way out after a
            // successful Get releases the point once.
            p->elevationFixed_ = 0;
            if (const int16 st = p->Store(PtDEEP); st != PtOK) {
                ReportDBError(this, st, kModule, __LINE__);
                p->Release();
                return;
            }
        }
        p->Release();
    }
}

// Having nothing to do counts as success, so callers can treat any other status as a failed edit.
// The points are loaded again here and released before returning.
int16 FArcView::InterpolateElevations(const FRoadPoint* point) {
    const FViewShell* shell = GetViewShell();
    if (!shell || !shell->IsInterpolateZOn() || !roadway_ || !point) return PtOK;
    std::vector<FRoadPoint*> points = LoadPoints();
    // The points that could be read (each one that could not was reported), in list order.
    std::vector<FRoadPoint*> readable;
    std::vector<FGradePoint> grade;
    std::size_t index = points.size();
    // The point is recognised by its address, so the caller must pass the instance the list hands
    // out. Without a match, index keeps its starting value, which is never below readable.size(),
    // and nothing is regraded.
    for (FRoadPoint* p : points) {
        if (!p) continue;
        if (p == point) index = readable.size();
        readable.push_back(p);
        grade.push_back(
            {p->x_.Value(), p->y_.Value(), p->z_.Value(), IsFixed(p) ? int16{1} : int16{0}});
    }
    int16 st = PtOK;
    if (index < readable.size()) {
        // Kept because RegradeAround overwrites grade, and the old elevations are needed if a
        // store fails.
        const std::vector<FGradePoint> read = grade;
        const std::vector<std::size_t> changed = RegradeAround(grade, index);
        for (std::size_t n = 0; n < changed.size() && st == PtOK; ++n) {
            readable[changed[n]]->z_.SetValue(static_cast<float32>(grade[changed[n]].z));
            st = readable[changed[n]]->Store(PtDEEP);
        }
        // A half-done regrade is none: each point it reached has its elevation as read.
        if (st != PtOK)
            for (const std::size_t i : changed)
                readable[i]->z_.SetValue(static_cast<float32>(read[i].z));
    }
    ReleasePoints(points);
    return st;
}

// Here world.x is the station and world.y the elevation. A hit on an existing point changes that
// point's elevation, and a hit elsewhere on a segment inserts a new point there.
void FArcView::ApplyProfilePoint(const FKXPoint& world) {
    DrawCrossHair({0, 0});
    FZORDocument& run = GetZORDocument();
    // A dialog with unapplied changes ends the input and is brought to the front, before any edit
    // has begun.
    if (TView* dialog = run.QueryUnappliedChanges(true, kStrApplyBeforeEditing, this)) {
        StartObjectInput(nullptr, FInputMode::None);
        Invalidate();
        Ui().BringToTop(dialog->GetWindow());
        return;
    }
    if (!roadway_ || !drawingData_) return;
    int32 dx = 0, dy = 0;
    if (!WorldToDevice({world.x, world.y, 0}, dx, dy)) return;
    FArcViewRoadwayScreenEntity* segment = nullptr;
    const FPointOnDemand* existing = nullptr;
    for (FScreenEntity* e : drawingData_->Entities()) {
        auto* profile = dynamic_cast<FArcViewRoadwayScreenEntity*>(e);
        if (!profile) continue;
        // An existing point wins over the segment it lies on, so a click on a point does not
        // insert a second one beside it. The search ends at the first entity that matches.
        existing = profile->PointAtScreenX(this, dx, dy);
        if (existing || profile->ContainsScreenX(this, dx, dy)) {
            segment = profile;
            break;
        }
    }
    if (!segment) {
        MessageBox(this, ApplicationText(kNoInsertLocation), "Point Input Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!run.BeginUndoableEdit(this)) return;
    if (existing) {
        FPoint* loaded = nullptr;
        if (const int16 st = existing->Get(loaded); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        auto* point = dynamic_cast<FRoadPoint*>(loaded);
        if (!point) {
            loaded->Release();
            ReportDBError(this, PtErrWrongClass, kModule, __LINE__);
            return;
        }
        // A failed store, of the point or of a point it regrades, leaves the point as stored
        // and ends the edit.
        const float32 z = point->z_.Value();
        // Both old values are read before the change, since the failure path below must restore
        // them in the loaded object.
        const int16 fixed = point->elevationFixed_;
        point->z_.SetValue(world.y);
        point->elevationFixed_ = 1;
        int16 st = point->Store(PtDEEP);
        // The regrade runs only after the point itself is stored, and st carries the first failure
        // of the two into one common path.
        if (st == PtOK) st = InterpolateElevations(point);
        if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            point->z_.SetValue(z);
            point->elevationFixed_ = fixed;
            point->Release();
            run.AbortUndoableEdit(this);
            return;
        }
        point->Release();
    } else {
        // The point's number and its own traffic are part of the edit: a failure anywhere
        // takes all of it back.
        PtHolder<FPreferences> preferences = run.GetPreferences();
        FPoint* made = roadway_->NewCheckedPoint(preferences.get(), nullptr);
        // The preferences are needed only to make the point, so they are released before the edit
        // goes on.
        preferences.reset();
        auto* point = dynamic_cast<FRoadPoint*>(made);
        if (!point) {
            if (made) made->Release();
            run.AbortUndoableEdit(this);
            return;
        }
        // A station just past the segment's end (device and world differ a little there)
        // has no plan position: the insertion is abandoned and nothing is stored.
        if (!segment->InterpolatePointAtX(this, world.x, *point)) {
            point->Release();
            run.AbortUndoableEdit(this);
            Invalidate();
            return;
        }
        point->z_.SetValue(world.y);
        point->elevationFixed_ = 1;
        FRoadPointOnDemandLSet* list = roadway_->GetPoints();
        // Insert changes the loaded list, so its references are copied first and fail can put them
        // back before the edit is aborted.
        const std::vector<PtRefBase> stored = list->Items();
        // The line is a parameter so that the report names the failing step and not this lambda.
        // It also releases the point, so each caller must return at once.
        const auto fail = [&](int16 st, int line) {
            ReportDBError(this, st, kModule, line);
            point->Release();
            list->Items() = stored;
            run.AbortUndoableEdit(this);
        };
        // The order matters: the point is assigned to the database and stored before the list
        // refers to it, and the roadway is stored with the new list before the regrade, which
        // looks the point up in that list.
        if (const int16 st = point->Assign(run.GetDatabase()); st != PtOK)
            return fail(st, __LINE__);
        if (const int16 st = point->Store(PtDEEP); st != PtOK) return fail(st, __LINE__);
        // The new point goes in front of the segment's second point: if that one is at index 3,
        // the new point takes 3 and the old one moves to 4. If it is not found, the point is added
        // at the end.
        const PtObjectId before = segment->SecondPointRef().GetId();
        long at = list->GetNum();
        for (long i = 0; i < list->GetNum(); ++i)
            if (const PtRefBase* ref = list->At(i); ref && ref->GetId() == before) {
                at = i;
                break;
            }
        if (const int16 st = list->Insert(point, at); st != PtOK) return fail(st, __LINE__);
        if (const int16 st = roadway_->Store(PtDEEP); st != PtOK) return fail(st, __LINE__);
        if (const int16 st = InterpolateElevations(point); st != PtOK) return fail(st, __LINE__);
        point->Release();
    }
    selection_.clear();
    drawingData_->UpdateObject(roadway_, KX_MODIFY, 1, 0);
    // The document's own drawing data is updated before the notification goes out, so views that
    // answer by redrawing find the new shape.
    if (auto* runData = dynamic_cast<FKXData*>(run.GetDrawingData()))
        runData->UpdateObject(roadway_, KX_MODIFY, 1, 0);
    NotifyObject(roadway_, nullptr, vnObjectChanged, 1, 0);
    // Looked up again because UpdateObject may have made new entities for the roadway.
    drawingData_->FindEntitiesOfObject(selection_, FPolylineObjectOnDemand(roadway_));
    crossHairGone_ = true;
    Invalidate();
    SetDirty(1, 1);
}

// ---- cross hair ----------------------------------------------------------------------------

void FArcView::DrawCrossHair(const TPoint& point) {
    // Drawing inverted twice restores the picture, so the old cross is drawn again to erase it,
    // unless crossHairGone_ says a repaint already removed it. A zero in either coordinate means
    // no cross, which is why callers pass {0, 0} to remove it.
    if (QWidget* w = GetHandle()) {
        const int width = w->width(), height = w->height();
        DrawInverted([&](gdi::TDC& dc) {
            const auto cross = [&](const TPoint& p) {
                dc.MoveTo(0, p.y);
                dc.LineTo(width, p.y);
                dc.MoveTo(p.x, 0);
                dc.LineTo(p.x, height);
            };
            if (crossHair_.x != 0 && crossHair_.y != 0 && !crossHairGone_) cross(crossHair_);
            if (point.x != 0 && point.y != 0) cross(point);
        });
    }
    crossHair_ = point;
}

void FArcView::Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) {
    FInputObjectView::Paint(dc, erase, rect);
    // The picture drawn afresh holds no cross hair.
    crossHairGone_ = true;
}

// Moves the position to the station of the nearest segment end but keeps the elevation pointed at.
// With the pointer at station 103 and elevation 50, and a corner at station 100 and elevation 48,
// the result is 100 and 50. Equal distances choose the first corner.
bool FArcView::SnapStation(TPoint& at, FKXPoint& world) {
    const FViewShell* shell = GetViewShell();
    if (!shell || !shell->IsSnapOn() || !drawingData_) return false;
    const FKXPoint device{0, static_cast<float32>(at.x), static_cast<float32>(at.y), 0};
    FScreenEntity* e =
        drawingData_->FindNearestEntity(this, device, displayState_, kSnapTolerance, 1, -1);
    auto* profile = dynamic_cast<FArcViewRoadwayScreenEntity*>(e);
    if (!profile) return false;
    const bool second =
        profile->DistanceToCorner2(this, at.x, at.y) < profile->DistanceToCorner1(this, at.x, at.y);
    const KX_PNT_3D corner = second ? profile->Corner2() : profile->Corner1();
    world.x = static_cast<float32>(corner.x);
    int32 x = 0, y = 0;
    if (!WorldToDevice({world.x, world.y, 0}, x, y)) return false;
    at = {x, y};
    return true;
}

// ---- mouse ---------------------------------------------------------------------------------

// Profile point input: the cross hair follows the pointer, a click sets or inserts a point and
// the right button ends the input (the mouse's only while the puck entered nothing).
void FArcView::ProfileMove(uint32, const TPoint& point) {
    if (IsPuckInput()) return;
    FKXPoint world;
    if (FViewShell* shell = GetViewShell(); shell && DeviceToWorld(point.x, point.y, world))
        shell->ShowCursorPosition(world.x, world.y, false, GetUnitSystem());
    DrawCrossHair(point);
    // Cleared only after drawing, because DrawCrossHair reads the flag to decide whether an old
    // cross must be erased.
    crossHairGone_ = false;
}

void FArcView::EvLButtonDown(uint32 keys, const TPoint& point) {
    // During profile input a press does nothing, since the point is applied on release.
    if (GetInputMode() == FInputMode::None && GetPickMode() == -1)
        FKXCADWindow::EvLButtonDown(keys, point);
}

void FArcView::ProfileRelease(uint32, const TPoint& point) {
    if (IsPuckInput()) return;
    // From here on PuckAddPoint ignores the puck during this input.
    SetMouseInput(1);
    FKXPoint world;
    if (!DeviceToWorld(point.x, point.y, world)) return;
    TPoint at = point;
    if (SnapStation(at, world)) {
        DrawCrossHair(at);
        crossHairGone_ = false;
        MovePointerTo(at.x, at.y);
    }
    // After a snap, world already holds the corner's station, so the stored point agrees with the
    // cross hair.
    ApplyProfilePoint(world);
}

void FArcView::ProfileRightPress(uint32, const TPoint&) {
    if (IsPuckInput()) return;
    DrawCrossHair({0, 0});
    EndObjectInput(1);
}

// ---- puck ----------------------------------------------------------------------------------

void FArcView::PuckAddPoint(int32 x, int32 y) {
    if (GetInputMode() != FInputMode::ProfilePointInput) {
        FInputObjectView::PuckAddPoint(x, y);
        return;
    }
    if (IsMouseInput()) return;
    if (PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences()) {
        // The value is copied out so that the preferences can be released before the input is
        // ended and the message box waits for the user.
        const int16 registered = preferences->profileRegistered_;
        preferences.reset();
        if (!registered) {
            DrawCrossHair({0, 0});
            EndObjectInput(1);
            MessageBox(this, ApplicationText(kProfileNotRegistered), "Object Input Error",
                       MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    SetPuckInput(1);
    FPoint world;
    TPoint at;
    if (!PuckPressPoint(x, y, world, at)) return;
    FKXPoint w{0, world.x_.Value(), world.y_.Value(), 0};
    if (SnapStation(at, w)) {
        FPoint snapped;
        snapped.x_.SetValue(w.x);
        snapped.y_.SetValue(w.y);
        MovePuckTo(snapped);
    }
    // A second press at the same device position ends the input, so pressing twice at (200, 150)
    // enters one point and finishes. The comparison uses the position after snapping.
    if (at == puckLast_) {
        DrawCrossHair({0, 0});
        EndObjectInput(1);
    } else {
        ApplyProfilePoint(w);
        puckLast_ = at;
    }
    Ui().Beep();
}

void FArcView::PuckFinishObject() {
    // The puck can finish only an input in which it has entered something. Otherwise the mouse's
    // input goes on.
    if (GetInputMode() == FInputMode::None || !IsPuckInput()) return;
    DrawCrossHair({0, 0});
    EndObjectInput(1);
}

void FArcView::PuckMove(int32 x, int32 y) {
    FPoint world;
    const bool inside = PuckToWorld(x, y, world);
    const double wx = world.x_.Value(), wy = world.y_.Value();
    if (!inside) {
        // The view follows the puck: its position comes to the centre.
        const FKXPoint centre{0, (lower_.x + upper_.x) / 2.0f, (lower_.y + upper_.y) / 2.0f, 0};
        // With lower_.x 0 and upper_.x 200, the centre is at 100, and the puck's station is moved
        // there. The repaint removes the cross hair, so the flag is set and the method returns
        // without drawing one.
        PanBy({0, static_cast<float32>(wx), static_cast<float32>(wy), 0}, centre);
        Invalidate();
        crossHairGone_ = true;
        return;
    }
    if (FViewShell* shell = GetViewShell())
        shell->ShowCursorPosition(static_cast<float32>(wx), static_cast<float32>(wy), false,
                                  GetUnitSystem());
    TPoint at;
    if (!ProjectPoint(world, at.x, at.y)) return;
    DrawCrossHair(at);
    crossHairGone_ = false;
    MovePointerTo(at.x, at.y);
}

// ---- registration --------------------------------------------------------------------------

void FArcView::CmRegisterProfileExisting() {
    // Picking starts only when no dialog holds unapplied changes.
    if (GetZORDocument().QueryUnappliedChanges(true, kApplyBeforeRegistering, this)) return;
    StartPick(2, kRegisterProfileHelp);
}

int FArcView::RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) {
    // Without a runner the answer is the same as for a cancelled dialog, so callers need no
    // separate case.
    const FProfileRegistrationRunner& runner = RegistrationSlot();
    return runner ? runner(*this, GetZORDocument(), p1, p2, p3) : IDCANCEL;
}

void FArcView::LoadRegistration() {
    PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences();
    // Without preferences the view keeps the registration it has.
    if (!preferences) return;
    SetRegistration(preferences->profileRegistration_.m);
}

// ---- creation ------------------------------------------------------------------------------

FArcView* NewArcView(FZORDocument& document) {
    return InitNewView(document, new FArcView(document));
}

bool ShowRoadwayProfile(FZORDocument& run, FRoadway* roadway) {
    FArcView* view = NewArcView(run);
    if (!view) return false;
    // The view takes its own hold on the roadway, so the caller's reference stays the caller's to
    // release.
    view->SetRoadway(roadway);
    return true;
}

}  // namespace vek
