/*
 * Shows a barrier design in perspective and lets the user step along its segments, raise or lower
 * them, calculate lines of sight and store the result under a name. SetCurrentDesign takes a hold
 * on the design and builds drawing data for it. The flag setUpPending_ then has a later Paint fit
 * the viewport to the drawing. selection_ holds plain pointers into that drawing data, so it is
 * emptied when the data is replaced. Perturb stores step changes at once and marks the view dirty,
 * while VnCommit stores the design itself and clears the mark. Dialogs and tables are reached
 * through a replaceable set of services shared by all views.
 */
#include "views/barrview.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calcsnd/los.h"
#include "nobject/barrdesn.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"
#include "scrnenty/bdenty.h"
#include "views/viewnames.h"

namespace vek {

namespace {
constexpr const char* kModule = "BARRVIEW";
// The line numbers this module's database boxes show: users quote them and support knows a
// failure by them, so they are fixed numbers, never __LINE__, and stay as they are whatever
// this file's own lines become.
constexpr int kLineSelectedObject = 1396;
// Stepping back has separate numbers for finding the point and for loading the new pair; stepping
// forward reports both failures under kLineStepNext.
constexpr int kLineStepPreviousIndex = 577;
constexpr int kLineStepPreviousPoints = 583;
constexpr int kLineStepNext = 635;
constexpr int kLineWrapper = 1316;
constexpr int kLinePerturb = 1428;
constexpr int kLinePerturbStore = 838;
constexpr int kLineDesignStore = 1290;
constexpr int kLineCopyAssign = 1087;
constexpr int kLineCopyStore = 1091;
constexpr int kLineDesignReread = 1101;
constexpr int kLineDesignReload = 1239;
constexpr int kLineDesignDelete = 1183;
constexpr const char* kErrorCaption = "Barrier View Error";
constexpr uint32 kSelectOneSegment = 25012;
constexpr uint32 kSelectSomeSegments = 25614;
constexpr uint32 kApplyBeforeRemember = 25619;
constexpr double kLens = 100.0;

// A function-local static is built on first use, so a caller running during program start-up still
// finds a constructed set. Until something is installed its members are empty, which the enablers
// and commands test for.
FBarrierViewServices& Services() {
    static FBarrierViewServices services;
    return services;
}

// The tolerance grows with the coordinate and keeps a fixed part so that it is not zero at the
// origin: for 1000 it is 0.0001 + 0.0000001 = 0.0001001. It absorbs the rounding of view bounds
// that were cast to float32.
double Tol(double v) { return std::fabs(v) * 1e-7 + 1e-7; }

// Copies just the reference part, so nothing is loaded and the object's type is not checked here.
// The caller must know that the object really is a To.
template <class To, class From>
PtOnDemand<To> RefAs(const From& from) {
    PtOnDemand<To> ref;
    static_cast<PtRefBase&>(ref) = from;
    return ref;
}

// The position of the point in the barrier's list, or -1.
long IndexOfPoint(FBarrier& barrier, const PtRefBase& point, int16& status) {
    // A result of -1 means either that the point is not in the list or that a read failed. Only
    // status separates the two, so callers test it before the index.
    status = PtOK;
    const long count = barrier.points_.GetNum();
    for (long i = 0; i < count; ++i) {
        FBarrierPointOnDemand ref;
        if (const int16 st = barrier.points_.Get(ref, i, PtSTART); st != PtOK) {
            status = st;
            return -1;
        }
        if (ref.GetId() == point.GetId()) return i;
    }
    return -1;
}
}  // namespace

// Hands back the services that were installed before, so a caller can put them back later.
FBarrierViewServices SetBarrierViewServices(FBarrierViewServices services) {
    return std::exchange(Services(), std::move(services));
}
const FBarrierViewServices& BarrierViewServices() { return Services(); }

// Deletes the stored perturbations of a wrapper before the wrapper, because they are reached
// through its list. Records that were never stored are just released. A record that cannot be read
// is passed over so that the remaining ones are still removed, and the list is cleared after the
// loop because the index walks it.
void DiscardDesignRecords(FBarrierDesign& design, TWindow* owner) {
    for (long i = 0; i < design.wrappers_.GetNum(); ++i) {
        FBarrierWrapper* wrapper = nullptr;
        if (const int16 st = design.wrappers_.Get(wrapper, i, PtSTART); st != PtOK) {
            // A wrapper already gone from the database leaves nothing to delete, so that case
            // raises no box.
            if (st != PtErrNotFound) ReportDBError(owner, st, kModule, __LINE__);
            continue;
        }
        for (long j = 0; j < wrapper->perturbs_.GetNum(); ++j) {
            FPerturb* perturb = nullptr;
            if (wrapper->perturbs_.Get(perturb, j, PtSTART) != PtOK) continue;
            if (perturb->IsStored()) perturb->Delete(PtFLAT);
            perturb->Release();
        }
        if (wrapper->IsStored())
            if (const int16 st = wrapper->Delete(PtFLAT); st != PtOK)
                ReportDBError(owner, st, kModule, __LINE__);
        wrapper->Release();
    }
    design.wrappers_.Clear();
}

// ---- the view ------------------------------------------------------------------------------

FBarrierElevationView::FBarrierElevationView(FZORDocument& document, TWindow* parent)
    : FPerspectiveView(document, parent, 1.0, -1.0, 1.0, kLens) {
    displayState_.SetBarriersShown(1);
    displayState_.SetRoadwaysShown(1);
    displayState_.SetBuildingRowsShown(1);
    displayState_.SetReceiversShown(1);
    displayState_.SetAttitudeShown(1);
    // Copied after the five flags are set, so both states start out equal.
    availability_ = displayState_;
    RegisterCommands();
}

// The drawing data goes first because it was built with a pointer to the design, which may not
// outlive the release in DropDesign.
FBarrierElevationView::~FBarrierElevationView() {
    DropDrawingData(drawingData_);
    DropDesign();
}

const char* FBarrierElevationView::StaticName() { return kBarrierViewName; }

// The returned pointer stays good until the next call on the same thread, which overwrites the
// string. A design named A gives the view name followed by -A; without a design the view name
// stands alone.
const char* FBarrierElevationView::GetViewName() {
    static thread_local std::string name;
    name = kBarrierViewName;
    if (design_) name += "-" + design_->name_.str();
    return name.c_str();
}

FKXDataBarrierDesign* FBarrierElevationView::GetDesignData() const {
    return dynamic_cast<FKXDataBarrierDesign*>(drawingData_.get());
}

// design_ is emptied before any record is deleted, so code that calls back into the view meanwhile
// finds no design, and a second call does nothing. The records are removed only while the database
// is open. The release at the end matches the hold taken in SetCurrentDesign.
void FBarrierElevationView::DropDesign() {
    if (!design_) return;
    FBarrierDesign* design = std::exchange(design_, nullptr);
    // A design never remembered leaves nothing behind in the run.
    if (!design->IsStored() && design->GetBase() && design->GetBase()->GetState() == PtBase::kOpen)
        DiscardDesignRecords(*design, this);
    design->Release();
}

// Passing the design already shown keeps the existing hold and rebuilds the drawing, which is how
// revert and object changes refresh the view. Another design replaces the old one and gets a hold
// of its own, so the caller still releases its own. Null leaves drawing data without a design.
void FBarrierElevationView::SetCurrentDesign(FBarrierDesign* design) {
    if (design != design_ && design_) DropDesign();
    DropDrawingData(drawingData_);
    if (design != design_) {
        design_ = design;
        if (design_) design_->Hold();
    }
    drawingData_ = std::make_unique<FKXDataBarrierDesign>(&GetZORDocument(), this, design_, this);
    theZORKXData = drawingData_.get();
    // The old entries point at entities of the drawing data dropped above.
    selection_.clear();
    SetDocTitle(GetDocument().GetTitle().c_str(), 0);
}

void FBarrierElevationView::RegisterCommands() {
    const auto always = [](TCommandEnabler& ce) { ce.Enable(true); };
    SetCommandHandler(kCmDesignOpen, [this] { CmOpenDesign(); });
    // The enablers look the service up each time they are asked, so a dialog installed after this
    // view was made still enables its command.
    SetCommandEnabler(kCmDesignOpen, [](TCommandEnabler& ce) {
        ce.Enable(static_cast<bool>(Services().chooseDesign));
    });
    SetCommandHandler(kCmDesignRemember, [this] { VnCommit(false); });
    SetCommandEnabler(kCmDesignRemember, [this](TCommandEnabler& ce) { ce.Enable(dirty_ != 0); });
    SetCommandHandler(kCmDesignRememberAs, [this] { CmRememberAs(); });
    SetCommandEnabler(kCmDesignRememberAs, [](TCommandEnabler& ce) {
        ce.Enable(static_cast<bool>(Services().askDesignName));
    });
    SetCommandHandler(kCmNextSegment, [this] { NextSegment(); });
    SetCommandEnabler(kCmNextSegment, always);
    SetCommandHandler(kCmPreviousSegment, [this] { PreviousSegment(); });
    SetCommandEnabler(kCmPreviousSegment, always);
    SetCommandHandler(kCmPerturbUp, [this] { Perturb(false); });
    SetCommandEnabler(kCmPerturbUp, always);
    SetCommandHandler(kCmPerturbDown, [this] { Perturb(true); });
    SetCommandEnabler(kCmPerturbDown, always);
    SetCommandHandler(kCmLineOfSight, [this] { CmLineOfSight(); });
    SetCommandEnabler(kCmLineOfSight, always);
    using S = FBarrierViewServices;
    // Each row ties a command to a member of the services rather than to a function, so the opener
    // installed at the moment of use is the one called. needsResults marks tables that stay greyed
    // until the run holds results.
    const struct {
        uint32 id;
        S::TableOpener S::*opener;
        bool needsResults;
    } tables[] = {
        {kCmTableSoundLevels, &S::soundLevels, true},
        {kCmTableDiagnosisByBarrier, &S::diagnosisByBarrier, true},
        {kCmTableDiagnosisByVehicle, &S::diagnosisByVehicle, true},
        {kCmTableBarrierDetails, &S::barrierDetails, false},
        {kCmTableBarrierSegments, &S::barrierSegmentDetails, false},
    };
    for (const auto& t : tables) {
        // The lambdas outlive this local table, so they capture the opener or the row by value; a
        // reference would dangle once the method returns.
        SetCommandHandler(t.id, [this, opener = t.opener] { OpenTable(opener); });
        SetCommandEnabler(t.id, [this, t](TCommandEnabler& ce) {
            ce.Enable(static_cast<bool>(Services().*t.opener) &&
                      (!t.needsResults || RunHoldsResults()));
        });
    }
    // Perturb sends this notice after changing steps, and a view receiving it refreshes.
    Responses().On<vnDesignStepsChanged>(
        [this](const ViewNotificationStruct& s) { return VnRefresh(s); });
}

// The answer concerns the document manager's current document, the same one OpenTable hands to the
// opener, not necessarily the one this view belongs to. Without a current run or preferences the
// answer is false; flag values 1 and 2 both count as holding results.
bool FBarrierElevationView::RunHoldsResults() {
    TDocManager* manager = GetDocument().GetDocManager();
    auto* run = manager ? dynamic_cast<FZORDocument*>(manager->GetCurrentDoc()) : nullptr;
    PtHolder<FPreferences> preferences;
    if (run) preferences = run->GetPreferences();
    if (!preferences) return false;
    const int16 flag = preferences->resultsValid_;
    return flag == 1 || flag == 2;
}

void FBarrierElevationView::OpenTable(
    const FBarrierViewServices::TableOpener FBarrierViewServices::*opener) {
    const auto& open = Services().*opener;
    TDocManager* manager = GetDocument().GetDocManager();
    auto* run = manager ? dynamic_cast<FZORDocument*>(manager->GetCurrentDoc()) : nullptr;
    // Checked here as well as in the enabler, which does not look for a current run when the table
    // needs no results. design_ is passed on even when it is null.
    if (!run || !open) return;
    open(*run, design_);
}

// ---- painting ------------------------------------------------------------------------------

void FBarrierElevationView::Paint(gdi::TDC& dc, bool erase, const gdi::RECT& rect) {
    // The set-up waits for a paint because it needs a window and drawing data. It is skipped when
    // the viewport is already set up.
    if (setUpPending_ && !viewportReady_ && theZORKXData) {
        SetupViewport();
        if (viewportReady_ && viewport_) {
            // The angles are saved before the viewport is rebuilt and applied again afterwards.
            // The box is kept in locals because FitTurnedBox alters lower_ and upper_ while it
            // still measures the original box.
            const FViewAngles angles = angles_;
            FKXPoint lower = lower_, upper = upper_;
            BuildDrawing(lower, upper);
            lower_ = lower;
            upper_ = upper;
            // The eye looks at the middle of the exaggerated height.
            viewport_->target.z = (upper.z + lower.z) / 2.0;
            ResetViewportKeepingZoom();
            ZoomToBox(lower, upper);
            ApplyViewAngles(angles.polar, angles.azimuth);
            FitTurnedBox(lower, upper);
        }
    }
    FPerspectiveView::Paint(dc, erase, rect);
    setUpPending_ = 0;
}

// The zoom set from the design's box before the turn fits the box seen from above; seen from
// the view's angles its ends can lie off screen. The zoom rectangle is widened or narrowed
// about its centre until the box's eight corners, as the window maps them now, fill the
// client area within a margin. The mapping is not linear in the rectangle's size (the
// drawing's height stays in the projected window), hence the few rounds.
void FBarrierElevationView::FitTurnedBox(const FKXPoint& lower, const FKXPoint& upper) {
    const double width = GetHandle()->width(), height = GetHandle()->height();
    // Written as a negated comparison so that a window without size ends the fit before anything
    // is divided by its width or height.
    if (!(width > 0) || !(height > 0)) return;
    constexpr double kMargin = 0.05;
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        // The extents start inside out, so corners on the client area pull them to their real
        // values.
        double left = width, right = 0, top = height, bottom = 0;
        // The three low bits of i pick lower or upper for x, y and z: i = 5 (binary 101) gives
        // upper x, lower y and upper z.
        for (int i = 0; i < 8; ++i) {
            const KX_PNT_3D corner{(i & 1) ? upper.x : lower.x, (i & 2) ? upper.y : lower.y,
                                   (i & 4) ? upper.z : lower.z};
            int32 x = 0, y = 0;
            if (!WorldToDevice(corner, x, y)) return;
            left = std::min(left, double(x)), right = std::max(right, double(x));
            top = std::min(top, double(y)), bottom = std::max(bottom, double(y));
        }
        // How far the farthest corner lies from the middle, against the room there is.
        const double reach = std::max({(width / 2 - left) / (width / 2 * (1 - 2 * kMargin)),
                                       (right - width / 2) / (width / 2 * (1 - 2 * kMargin)),
                                       (height / 2 - top) / (height / 2 * (1 - 2 * kMargin)),
                                       (bottom - height / 2) / (height / 2 * (1 - 2 * kMargin))});
        // A reach of 1 puts the farthest corner exactly on the margin. In a window 1000 wide, left
        // = 50 gives 450 / 450 = 1, while left = -400 gives 900 / 450 = 2 and doubles the
        // rectangle.
        const bool inside = left >= 0 && top >= 0 && right < width && bottom < height;
        // A zero reach, with every corner on the middle, would shrink the rectangle to nothing,
        // and an infinite or undefined one would spoil the bounds.
        if (!(reach > 0) || !std::isfinite(reach)) return;
        // Any reach above 0.9 and up to 1 is accepted, so the rounds end without chasing
        // differences of a pixel.
        if (inside && reach > 0.9 && reach <= 1.0) return;
        const double cx = (lower_.x + upper_.x) / 2.0, cy = (lower_.y + upper_.y) / 2.0;
        // Both halves are scaled about the unchanged centre: x from 0 to 200 with a reach of 1.5
        // has centre 100 and half width 150, and becomes -50 to 250.
        const double hw = (upper_.x - lower_.x) / 2.0 * reach,
                     hh = (upper_.y - lower_.y) / 2.0 * reach;
        lower_.x = static_cast<float32>(cx - hw), lower_.y = static_cast<float32>(cy - hh);
        upper_.x = static_cast<float32>(cx + hw), upper_.y = static_cast<float32>(cy + hh);
        // The new rectangle must take effect now, since the next round measures the corners
        // through the window's mapping.
        ApplyCorners();
    }
}

// ---- keys ----------------------------------------------------------------------------------

void FBarrierElevationView::EvKeyDown(uint32 key, uint32 repeat, uint32 keys) {
    // Shift going down arrives as a key of its own with the shift bit set. Without this line it
    // would bring up the message below whenever no design is shown.
    if (key == VK_SHIFT) return;
    if (!(keys & MK_SHIFT)) {
        FPerspectiveView::EvKeyDown(key, repeat, keys);
        return;
    }
    if (!design_) {
        MessageBox(this, ApplicationText(kSelectOneSegment), kErrorCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // With the Ctrl bit removed, Ctrl+Shift+arrow acts like Shift+arrow.
    RunViewKey(Keys(), *this, key, keys & ~MK_CONTROL);
}

// The table is built once and shared by all views of this kind. Its casts are unchecked, so it may
// be run only on a barrier elevation view, as EvKeyDown does by passing itself.
const FViewKeys& FBarrierElevationView::Keys() {
    static const FViewKeys keys = {
        {VK_LEFT, MK_SHIFT, kKeyPreviousSegment,
         [](FKXCADWindow& w) { static_cast<FBarrierElevationView&>(w).PreviousSegment(); }},
        {VK_RIGHT, MK_SHIFT, kKeyNextSegment,
         [](FKXCADWindow& w) { static_cast<FBarrierElevationView&>(w).NextSegment(); }},
        {VK_UP, MK_SHIFT, kKeyPerturbUp,
         [](FKXCADWindow& w) { static_cast<FBarrierElevationView&>(w).Perturb(false); }},
        {VK_DOWN, MK_SHIFT, kKeyPerturbDown,
         [](FKXCADWindow& w) { static_cast<FBarrierElevationView&>(w).Perturb(true); }},
    };
    return keys;
}

// ---- segments ------------------------------------------------------------------------------

void FBarrierElevationView::NextSegment() { StepSegment(true); }
void FBarrierElevationView::PreviousSegment() { StepSegment(false); }

// A segment is known by the position of its first point, so a step moves that position by one and
// selects the pair starting there. With four points the segments start at 0, 1 and 2; going on
// from 2 gives from = 3, and 3 + 1 >= 4 ends the step silently. Going back from 0 gives -1 and
// ends likewise.
void FBarrierElevationView::StepSegment(bool next) {
    if (selection_.size() != 1 || selection_.front()->GetEntityType() != kEntityBarrier) {
        MessageBox(this, ApplicationText(kSelectOneSegment), kErrorCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    FScreenEntity* entity = selection_.front();
    FPolylineObject* object = nullptr;
    if (const int16 st = entity->ObjectRef().Get(object); st != PtOK) {
        ReportDBError(this, st, kModule, kLineSelectedObject);
        return;
    }
    auto* barrier = dynamic_cast<FBarrier*>(object);
    if (!barrier) {
        object->Release();
        return;
    }
    // From here every return releases the barrier through the holder; the branch above, for an
    // object of another type, has to release by hand.
    PtHolder<FBarrier> hold(barrier);
    int16 status = PtOK;
    const long at = IndexOfPoint(*barrier, entity->FirstPointRef(), status);
    if (status != PtOK) {
        ReportDBError(this, status, kModule, next ? kLineStepNext : kLineStepPreviousIndex);
        return;
    }
    if (at < 0) return;
    const long count = barrier->points_.GetNum();
    const long from = next ? at + 1 : at - 1;
    if (from < 0 || from + 1 >= count) return;  // the barrier ends here
    FBarrierPointOnDemand first, second;
    int16 st = barrier->points_.Get(first, from, PtSTART);
    if (st == PtOK) st = barrier->points_.Get(second, from + 1, PtSTART);
    if (st != PtOK) {
        ReportDBError(this, st, kModule, next ? kLineStepNext : kLineStepPreviousPoints);
        return;
    }
    SelectSegment(first, second, barrier);
}

// Selects the entity drawn for this barrier between these two points, in that order, and brings it
// into view when needed. If the drawing has no such entity, the previous selection stays.
void FBarrierElevationView::SelectSegment(const FBarrierPointOnDemand& first,
                                          const FBarrierPointOnDemand& second, FBarrier* barrier) {
    if (!drawingData_) return;
    FScreenEntity* found = nullptr;
    const FPolylineObjectOnDemand object(barrier);
    for (FScreenEntity* e : drawingData_->Entities())
        if (e->GetEntityType() == kEntityBarrier && e->ObjectRef() == object &&
            e->FirstPointRef().GetId() == first.GetId() &&
            e->SecondPointRef().GetId() == second.GetId()) {
            found = e;
            break;
        }
    if (!found) return;
    // The old selection is erased while selection_ still lists it.
    EraseSelection();
    selection_.assign(1, found);
    // Tests the plan position only; elevation plays no part in whether the segment counts as
    // visible.
    const auto inside = [this](const KX_PNT_3D& p) {
        return p.x >= lower_.x - Tol(lower_.x) && p.x <= upper_.x + Tol(upper_.x) &&
               p.y >= lower_.y - Tol(lower_.y) && p.y <= upper_.y + Tol(upper_.y);
    };
    FPoint* p1 = nullptr;
    FPoint* p2 = nullptr;
    // Stays false when either end cannot be read or lies outside, so a segment that is only partly
    // in view is centred too.
    bool visible = false;
    if (RefAs<FPoint>(first).Get(p1) == PtOK) {
        if (RefAs<FPoint>(second).Get(p2) == PtOK) {
            visible = inside(ToKX(*p1)) && inside(ToKX(*p2));
            p2->Release();
        }
        p1->Release();
    }
    if (visible) {
        Invalidate();
        return;
    }
    ViewNotificationStruct payload;
    payload.kind = kEntityBarrier;
    payload.object.SetReference(barrier);
    static_cast<PtRefBase&>(payload.point) = first;
    payload.redraw = 1;
    VnCenterOnObject(payload);
}

// ---- perturbation --------------------------------------------------------------------------

void FBarrierElevationView::Perturb(bool down) {
    // Moves every selected barrier segment one step up or down. Each change is stored and
    // announced on its own, and the work common to all of them follows once after the loop.
    if (selection_.empty()) {
        MessageBox(this, ApplicationText(kSelectSomeSegments), kErrorCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    SetCursor(TCursorId::Wait);
    int segments = 0;
    int changed = 0;
    // The loop runs over a copy, so a view that answers the notices below by altering selection_
    // cannot disturb it.
    const FScreenEntityList selected = selection_;
    for (FScreenEntity* entity : selected) {
        auto* segment = dynamic_cast<FBDBarrierScreenEntity*>(entity);
        if (!segment || entity->GetEntityType() != kEntityBarrier) continue;
        // Counted apart from the changes, so that the end can tell a selection without barrier
        // segments, which gets the message, from segments that did not move, which get a beep.
        ++segments;
        // The segment's wrapper and perturbation; a missing one ends the command, with what
        // was changed so far kept and made known below.
        FBarrierWrapper* wrapper = nullptr;
        FPerturb* perturb = nullptr;
        FPoint* first = nullptr;
        bool found = false;
        // The wrapper is found by the segment's barrier and the perturbation by the segment's
        // first point. Objects that do not match are released on the spot; first, wrapper and
        // perturb stay held until the end of the pass.
        if (design_ && segment->FirstPointRef().Get(first) == PtOK) {
            for (long i = 0; !found && i < design_->wrappers_.GetNum(); ++i) {
                FBarrierWrapper* w = nullptr;
                if (const int16 st = design_->wrappers_.Get(w, i, PtSTART); st != PtOK) {
                    ReportDBError(this, st, kModule, kLineWrapper);
                    break;
                }
                if (w->barrier_.GetId() != segment->ObjectRef().GetId()) {
                    w->Release();
                    continue;
                }
                wrapper = w;
                for (long j = 0; j < wrapper->perturbs_.GetNum(); ++j) {
                    FPerturb* p = nullptr;
                    if (const int16 st = wrapper->perturbs_.Get(p, j, PtSTART); st != PtOK) {
                        ReportDBError(this, st, kModule, kLinePerturb);
                        break;
                    }
                    if (p->first_.GetId() == first->GetId()) {
                        perturb = p;
                        found = true;
                        break;
                    }
                    p->Release();
                }
                // The search ends with the first wrapper of this barrier, even when its list has
                // no perturbation for the point.
                break;
            }
        }
        if (!found) {
            if (wrapper) wrapper->Release();
            if (first) first->Release();
            break;
        }
        auto* point = dynamic_cast<FBarrierPoint*>(first);
        // Steps run from 0 to the sum of both counts plus one: 3 up and 2 down give a top of 6. At
        // 6 a further step up changes nothing, and a step of 8, above the top, is brought to 6. A
        // point that is not a barrier point has a top of 0.
        const int top = point ? point->stepsUp_ + point->stepsDown_ + 1 : 0;
        const int16 before = perturb->step_;
        int next = before;
        if (!down)
            next = before < top ? before + 1 : top;
        else
            next = before >= 1 ? before - 1 : 0;
        if (next != before) {
            perturb->step_ = static_cast<int16>(next);
            // On a failed store the old step goes back into the object, so the drawing and later
            // commands do not build on a value the database lacks. Segments changed earlier in the
            // loop keep their new steps.
            if (const int16 st = perturb->Store(); st != PtOK) {
                ReportDBError(this, st, kModule, kLinePerturbStore);
                perturb->step_ = before;
                perturb->Release();
                wrapper->Release();
                first->Release();
                break;
            }
            ++changed;
            const int16 units = GetZORDocument().GetUnits();
            // The segment is taken out of the drawing and added again, so that it is drawn at its
            // new step.
            segment->UpdateWithUnits(this, drawingData_->GetDataArea(), KX_DELETE, units, 0);
            segment->UpdateWithUnits(this, drawingData_->GetDataArea(), KX_ADD, units, 0);
            SetDirty(1, 0);
            PerturbNotificationStruct payload;
            payload.design.SetReference(design_);
            payload.wrapper.SetReference(wrapper);
            payload.perturb.SetReference(perturb);
            // The perturbation already carries the new step, so receivers learn the old one from
            // here.
            payload.previousStep = before;
            GetDocument().NotifyViews(vnPerturbChanged, TNotifyItem(payload), this);
        }
        perturb->Release();
        wrapper->Release();
        first->Release();
    }
    // Run once for the whole selection: ten changed segments cause one line of sight update and
    // one notice instead of ten.
    if (changed) {
        RefreshLOSEntities();
        NotifyViews(vnDesignStepsChanged, 1, 1);
        SetCursor(TCursorId::Arrow);
        return;
    }
    SetCursor(TCursorId::Arrow);
    if (!segments) {
        MessageBox(this, ApplicationText(kSelectSomeSegments), kErrorCaption,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    Ui().Beep();
}

void FBarrierElevationView::RefreshLOSEntities() {
    if (!design_ || !drawingData_ || design_->losLines_.GetNum() == 0) return;
    // The status is brought up to date before the entities are drawn again, as they would
    // otherwise show the state from before the step.
    UpdateLineOfSightStatus(design_, nullptr);
    KX_DATA_AREA* area = drawingData_->GetDataArea();
    for (FScreenEntity* e : drawingData_->Entities())
        if (e->GetEntityType() == kEntityLineOfSight) {
            e->Update(this, area, KX_DELETE, 0);
            e->Update(this, area, KX_ADD, 0);
        }
}

// ---- line of sight -------------------------------------------------------------------------

void FBarrierElevationView::CmLineOfSight() {
    // Replaces the line of sight and roadway entities with ones built from a new calculation. The
    // barrier entities stay as they are.
    FKXDataBarrierDesign* data = GetDesignData();
    if (!design_ || !data) return;
    SetCursor(TCursorId::Wait);
    EraseSelection();
    // Emptied before the entities go, since it may point at some of them.
    selection_.clear();
    // The entities are gathered in a list of their own first, because erasing them while walking
    // the data's list would upset the walk.
    FScreenEntityList old;
    for (FScreenEntity* e : data->Entities())
        if (e->GetEntityType() == kEntityLineOfSight || e->GetEntityType() == kEntityRoadway)
            old.push_back(e);
    data->EraseEntities(old, 0);
    CalculateLineOfSight(this, design_, &GetZORDocument());
    SetCursor(TCursorId::Wait);
    Ui().PumpWaitingMessages();
    UpdateLineOfSightStatus(design_, nullptr);
    data->BuildLOSEntities();
    data->BuildRoadwayEntities();
    // The messages handled during the pump above may have selected something again.
    selection_.clear();
    SetDirty(1, 0);
    SetCursor(TCursorId::Arrow);
    Invalidate();
}

// ---- remembering ---------------------------------------------------------------------------

bool FBarrierElevationView::VnCommit(bool) {
    // Unapplied changes stop the command before anything is stored, and a view without a design
    // counts as remembered. The changed marks are cleared only after a successful store.
    if (GetZORDocument().QueryUnappliedChanges(true, kApplyBeforeRemember, this)) return false;
    if (!design_) return true;
    if (const int16 st = design_->Store(); st != PtOK) {
        ReportDBError(this, st, kModule, kLineDesignStore);
        // Nothing was remembered: the view and its changes stay.
        return false;
    }
    GetZORDocument().MarkChanged(false, true);
    SetDirty(0, 0);
    return true;
}

// A design that still has its initial name is asked for one first; cancelling that dialog answers
// false, just as a failed store does.
bool FBarrierElevationView::RememberOnClose() {
    if (design_ && design_->name_.str() == kDesignNeverNamed) return CmRememberAs();
    return VnCommit(false);
}

bool FBarrierElevationView::CmRememberAs() {
    const auto& ask = Services().askDesignName;
    if (!ask || !design_) return false;
    std::string name;
    if (!ask(this, GetZORDocument(), design_, name)) return false;
    // A design never named simply takes the name and is stored itself. One that already has a name
    // stays under it, and a copy gets the new name and takes its place in this view.
    const bool rename = design_->name_.str() == kDesignNeverNamed;
    if (rename) {
        design_->name_ = name.c_str();
    } else {
        if (GetZORDocument().QueryUnappliedChanges(true, kApplyBeforeRemember, this)) return false;
        auto* copy = new FBarrierDesign(*design_);
        copy->name_ = name.c_str();
        int16 st = copy->IsAssigned() ? int16{PtOK} : copy->Assign(design_->GetBase());
        // Keeps track of which step ran last, so that the single error box below shows the number
        // belonging to the failure.
        int line = kLineCopyAssign;
        if (st == PtOK) {
            st = copy->Store();
            line = kLineCopyStore;
        }
        if (st != PtOK) {
            // Told once; the view stays on the design it showed and nothing of the copy stays.
            ReportDBError(this, st, kModule, line);
            copy->Release();
            return false;
        }
        // The unsaved changes now live in the copy, so the old design is read back to its stored
        // state for others that still hold it.
        FBarrierDesign* old = design_;
        if (old->IsStored())
            if (const int16 st = old->GetBase()->Reread(old); st != PtOK)
                ReportDBError(this, st, kModule, kLineDesignReread);
        // Sent before SetCurrentDesign, which gives up this view's hold on the old design; the
        // payload's plain pointer might otherwise outlive it.
        BarrierDesignReplacedStruct payload{old, copy};
        GetDocument().NotifyViews(vnBarrierDesignReplaced, TNotifyItem(payload), this);
        SetCurrentDesign(copy);
        // Gives up the creator's hold; the view has taken its own.
        copy->Release();
    }
    setUpPending_ = 1;
    SetDocTitle(GetDocument().GetTitle().c_str(), 0);
    selection_.clear();
    // A copy was remembered whole by its one store; storing it again could fail and leave it
    // remembered while the user hears it was not.
    bool remembered = true;
    if (rename) {
        remembered = VnCommit(false);
    } else {
        GetZORDocument().MarkChanged(false, true);
        SetDirty(0, 0);
    }
    Invalidate();
    return remembered;
}

void FBarrierElevationView::CmOpenDesign() {
    const auto& choose = Services().chooseDesign;
    if (!choose) return;
    // The design comes back held and is released below whether or not a view could be made. It
    // opens in a new view, leaving this one on its own design.
    FBarrierDesign* design = choose(this, GetZORDocument());
    if (!design) return;
    if (FBarrierElevationView* view = NewBarrierElevationView(GetZORDocument()))
        view->SetCurrentDesign(design);
    design->Release();
}

// ---- revert and the design's checks --------------------------------------------------------

bool FBarrierElevationView::ReloadDesign(int16& status) {
    // Needs a design. One without a database has nothing to read and counts as reloaded; on false,
    // status tells a design that is gone from a failed read.
    status = PtOK;
    if (!design_->GetBase()) return true;
    status = design_->GetBase()->Reread(design_);
    return status == PtOK;
}

bool FBarrierElevationView::VnRevert(bool) {
    selection_.clear();
    // A design never stored has no earlier state to return to, so its contents stay and just the
    // dirty mark is cleared.
    if (design_ && !design_->IsStored()) {
        SetDirty(0, 0);
        return true;
    }
    if (design_) {
        int16 st = PtOK;
        if (!ReloadDesign(st)) {
            // A design no longer in the database is dropped and the view goes on empty. Any other
            // failure keeps the design and the drawing as they are.
            if (st != PtErrNotFound) {
                ReportDBError(this, st, kModule, kLineDesignReload);
                SetDirty(0, 0);
                return true;
            }
            DropDesign();
        }
    }
    // Rebuilds the drawing from the reloaded design, or without one if it was dropped above.
    SetCurrentDesign(design_);
    SetDirty(0, 0);
    setUpPending_ = 1;
    Invalidate();
    return true;
}

bool FBarrierElevationView::VnCheckObject() {
    if (!design_ || !design_->IsStored()) return true;
    int16 st = PtOK;
    if (ReloadDesign(st)) return true;
    if (st == PtErrNotFound) {
        // The other views are told while this view still holds the design, because the payload
        // carries a plain pointer to it.
        BarrierDesignNotificationStruct payload{design_};
        GetDocument().NotifyViews(vnBarrierDesignDeleted, TNotifyItem(payload), this);
        DropDesign();
        return true;
    }
    ReportDBError(this, st, kModule, kLineDesignDelete);
    return true;
}

namespace {
bool Shows(FKXData* data, const ViewNotificationStruct& payload) {
    if (!data) return false;
    FScreenEntityList found;
    data->FindEntitiesOfObject(found, RefAs<FPolylineObject>(payload.object));
    return !found.empty();
}
}  // namespace

// The whole drawing is rebuilt from the design when the object appears in it, rather than taking
// out single entities. Objects not drawn here leave the view alone, and an empty reference is
// answered with false.
bool FBarrierElevationView::VnObjectDeleted(const ViewNotificationStruct& payload) {
    if (payload.object.IsEmpty()) return false;
    if (design_ && Shows(drawingData_.get(), payload)) {
        SetCurrentDesign(design_);
        selection_.clear();
        setUpPending_ = 1;
        if (payload.redraw) Invalidate();
    }
    return true;
}

// A change needs the same rebuild as a deletion, since the drawing is made anew from the design in
// both cases.
bool FBarrierElevationView::VnObjectChanged(const ViewNotificationStruct& payload) {
    return VnObjectDeleted(payload);
}

bool FBarrierElevationView::VnUnitsChanged() {
    selection_.clear();
    if (FKXDataBarrierDesign* data = GetDesignData()) data->BuildBarrierEntities(KX_MODIFY);
    return true;
}

// ---- creation ------------------------------------------------------------------------------

FBarrierElevationView* NewBarrierElevationView(FZORDocument& document) {
    return InitNewView(document, new FBarrierElevationView(document));
}

// The view takes its own hold on the design, so the caller keeps its hold and must still release
// it. False means no view was made and the design was not touched.
bool ShowBarrierDesign(FZORDocument& run, FBarrierDesign* design) {
    FBarrierElevationView* view = NewBarrierElevationView(run);
    if (!view) return false;
    view->SetCurrentDesign(design);
    return true;
}

}  // namespace vek
