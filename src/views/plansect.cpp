// The plan view's cut lines: two clicks draw a straight line across the plan,
// which opens a skew section of what it crosses or becomes the cross section of
// a new parallel-barrier design.
#include "views/plansect.h"

#include "nobject/prefer.h"
#include "parallel/pbarsect.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/owl/help.h"
#include "resources/ids.h"
#include "scrnenty/skewsect.h"
#include "views/pbaropen.h"
#include "views/planview.h"
#include "views/skewview.h"
#include "views/viewshell.h"

namespace vek {

namespace {
constexpr uint32 kSkewHelpContext = 263;
constexpr uint32 kParallelHelpContext = 304;
constexpr uint32 kNoObjectsInView = 25002;
constexpr uint32 kNoObjectsInSection = 25004;
constexpr uint32 kApplyBeforeSkew = 25620;
constexpr uint32 kApplyBeforeParallel = 25662;
constexpr const char* kSkewCaption = "Skew Error";
constexpr const char* kParallelCaption = "Parallel Barrier Error";

void SectionError(TWindow* owner, uint32 id, const char* caption) {
    MessageBox(owner, ApplicationText(id), caption, MB_OK | MB_ICONEXCLAMATION);
}
}  // namespace

FPlanSectionInput::FPlanSectionInput(FPlanView& view) : view_(view) {
    // The handlers capture this object, so it has to stay alive while the view can still dispatch
    // commands; the view keeps it among its extensions.
    view.SetCommandHandler(kCmNewSkewView, [this] { CmNewSkewSection(); });
    view.SetCommandEnabler(kCmNewSkewView, [](TCommandEnabler& ce) { ce.Enable(true); });
    // The design goes to the parallel-barrier view: without one the command waits for it.
    view.SetCommandHandler(kCmParallelNew, [this] { CmNewParallelDesign(); });
    view.SetCommandEnabler(kCmParallelNew,
                           [](TCommandEnabler& ce) { ce.Enable(CanShowParallelBarrierView()); });
    // The right button is object entry's.
    using S = FPlanSectionInput;
    // clang-format off
    view.SetInputTools<S>(*this, {
        // mode                          move             release           right press
        {FInputMode::SkewArmed,          &S::PointerMove, &S::SkewStart,     nullptr},
        {FInputMode::SkewFirstPoint,     &S::BandMove,    &S::SkewEnd,       nullptr},
        {FInputMode::ParallelArmed,      &S::PointerMove, &S::ParallelStart, nullptr},
        {FInputMode::ParallelFirstPoint, &S::BandMove,    &S::ParallelEnd,   nullptr},
    });
    // clang-format on
}


void FPlanSectionInput::SetSectionCursor() { view_.SetCursor(TCursorId::Section); }

// Both commands start here. The mode set below selects the row of the input table that receives
// the next mouse events, so the chosen command is remembered nowhere else.
void FPlanSectionInput::Arm(FInputMode mode, uint32 helpContext) {
    if (PtHolder<FPreferences> preferences = view_.GetZORDocument().GetPreferences()) {
        if (preferences->popupHelp_) WinHelp(&view_, "vek.hlp", HELP_CONTEXTPOPUP, helpContext);
        preferences.reset();
    }
    view_.SetInputMode(mode);
    SetSectionCursor();
}

void FPlanSectionInput::CmNewSkewSection() { Arm(FInputMode::SkewArmed, kSkewHelpContext); }
void FPlanSectionInput::CmNewParallelDesign() {
    Arm(FInputMode::ParallelArmed, kParallelHelpContext);
}

// ---- the two clicks ------------------------------------------------------------------------

void FPlanSectionInput::PointerMove(uint32 keys, const TPoint& point) {
    view_.FObjectView::EvMouseMove(keys, point);
}

// The band is drawn by inversion, so inverting the same line a second time removes it. With the
// band at (50,50) and the pointer now at (60,40), the first call takes away the line to (50,50),
// the second draws the one to (60,40), and that becomes the band end. The stored end must match
// the line on screen, or the next move leaves a stray line behind.
void FPlanSectionInput::BandMove(uint32 keys, const TPoint& point) {
    PointerMove(keys, point);
    view_.InvertLine(view_.GetLastPoint(), view_.GetBandEnd());
    view_.InvertLine(view_.GetLastPoint(), point);
    view_.SetBandEnd(point);
}

// The released point, moved onto the object it snaps to; the pointer (and the band, once the
// first point is in) follows it there.
TPoint FPlanSectionInput::Snapped(const TPoint& point, Handler follow) {
    TPoint at = point;
    FPoint snappedTo;
    if (view_.SnapToObject(at.x, at.y, snappedTo)) {
        (this->*follow)(0, at);
        view_.MovePointerTo(at.x, at.y);
    }
    return at;
}

// Last point and band end start out equal, so the first BandMove begins from a band of no length.
// The mode changes last, once both are in place for the handlers of the next row.
void FPlanSectionInput::Start(const TPoint& point, FInputMode next) {
    const TPoint at = Snapped(point, &FPlanSectionInput::PointerMove);
    view_.SetLastPoint(at);
    view_.SetBandEnd(at);
    view_.SetInputMode(next);
}

void FPlanSectionInput::SkewStart(uint32, const TPoint& point) {
    Start(point, FInputMode::SkewFirstPoint);
}

void FPlanSectionInput::ParallelStart(uint32, const TPoint& point) {
    Start(point, FInputMode::ParallelFirstPoint);
}

// True hands the caller a hold on two new points. On false nothing was allocated and both pointers
// are as the caller passed them, so there is nothing to release.
bool FPlanSectionInput::End(const TPoint& point, FPoint*& start, FPoint*& end) {
    const TPoint at = Snapped(point, &FPlanSectionInput::BandMove);
    // The band goes (after the snap moved it): the line is complete.
    view_.InvertLine(view_.GetLastPoint(), view_.GetBandEnd());
    // Stored after the band was inverted away: without a snap, the line on screen still ended at
    // the last move, which may differ from the release point.
    view_.SetBandEnd(at);
    // Line input ends before the conversion below, so a point off the drawing also cancels the
    // line instead of leaving the mode armed.
    view_.SetInputMode(FInputMode::None);
    if (FViewShell* shell = GetViewShell()) shell->ReleaseSnapButton();
    FKXPoint a, b;
    if (!view_.DeviceToWorld(view_.GetLastPoint().x, view_.GetLastPoint().y, a) ||
        !view_.DeviceToWorld(view_.GetBandEnd().x, view_.GetBandEnd().y, b)) {
        view_.SetCursor(TCursorId::Arrow);
        return false;
    }
    start = new FPoint;
    end = new FPoint;
    start->x_.SetValue(a.x);
    start->y_.SetValue(a.y);
    end->x_.SetValue(b.x);
    end->y_.SetValue(b.y);
    return true;
}

// The builder borrows the points by reference, so both holds stay here and are released after it
// returns.
void FPlanSectionInput::SkewEnd(uint32, const TPoint& point) {
    FPoint *start = nullptr, *end = nullptr;
    if (!End(point, start, end)) return;
    {
        TWaitCursor wait;
        CreateSkewSection(*start, *end);
        start->Release();
        end->Release();
    }
    view_.SetCursor(TCursorId::Arrow);
}

// Unlike in SkewEnd, the holds pass to the builder, so they must not be released here.
void FPlanSectionInput::ParallelEnd(uint32, const TPoint& point) {
    FPoint *start = nullptr, *end = nullptr;
    if (!End(point, start, end)) return;
    {
        TWaitCursor wait;
        CreateParallelDesign(start, end);
    }
    view_.SetCursor(TCursorId::Arrow);
}

// ---- the builders --------------------------------------------------------------------------

void FPlanSectionInput::CreateSkewSection(const FPoint& start, const FPoint& end) {
    FScreenEntityList inView;
    // The selection is erased from the screen while its entries still exist, and is then emptied.
    // What lies in view is gathered in a local list, so the user's selection stays empty, also
    // when the command is refused below.
    view_.EraseSelection();
    view_.ReplaceSelection({});
    if (!view_.ConfirmNoPendingEdits(kApplyBeforeSkew)) {
        view_.SetCursor(TCursorId::Arrow);
        return;
    }
    // Only what lies wholly inside the window takes part.
    view_.SelectAllInView(inView, 0, -1);
    if (inView.empty()) {
        SectionError(&view_, kNoObjectsInView, kSkewCaption);
        view_.SetCursor(TCursorId::Arrow);
        return;
    }
    // The list is on the heap because the section view takes it over. If no view could be made,
    // the unique_ptr frees it at the end of this method.
    auto crossings =
        std::make_unique<FSkewCrossingList>(IntersectEntities(&view_, inView, start, end));
    if (crossings->empty()) {
        SectionError(&view_, kNoObjectsInSection, kSkewCaption);
    } else if (FSkewView* section = NewSkewView(view_.GetZORDocument())) {
        section->SetSkewSection(std::move(crossings), start, end, 1);
    }
    view_.SetCursor(TCursorId::Arrow);
}

void FPlanSectionInput::CreateParallelDesign(FPoint* start, FPoint* end) {
    // For failures before the builder is called, while both points still belong to this method. A
    // message of 0 shows no box.
    const auto giveUp = [&](uint32 message) {
        if (message) SectionError(&view_, message, kParallelCaption);
        start->Release();
        end->Release();
        view_.SetCursor(TCursorId::Arrow);
        view_.Invalidate();
    };
    FScreenEntityList inView;
    view_.EraseSelection();
    view_.ReplaceSelection({});
    if (!view_.ConfirmNoPendingEdits(kApplyBeforeParallel)) {
        start->Release();
        end->Release();
        view_.SetCursor(TCursorId::Arrow);
        return;
    }
    view_.SelectAllInView(inView, 0, -1);
    if (inView.empty()) return giveUp(kNoObjectsInView);
    // Tested before the builder runs, so a line that crosses nothing makes no design.
    const FSkewCrossingList crossings = IntersectEntities(&view_, inView, *start, *end);
    if (crossings.empty()) return giveUp(kNoObjectsInSection);
    FZORDocument& run = view_.GetZORDocument();
    // From this call on the points are no longer released here, neither after success nor after a
    // null result.
    TLDesign* design =
        BuildParallelCrossSection(run, &view_, SectionCrossings(crossings), start, end);
    if (!design) {
        view_.SetCursor(TCursorId::Arrow);
        view_.Invalidate();
        return;
    }
    ShowParallelBarrierView(run, design, true);
    // The design exists whether or not a view opened for it, so it is added to the drawing data
    // and announced in both cases. Both calls use the raw pointer, so the hold is released after
    // them.
    if (view_.theZORKXData) view_.theZORKXData->UpdateObject(design, KX_ADD, 1, 1);
    view_.NotifyObject(design, nullptr, vnObjectCreated, 1, 0);
    design->Release();
    view_.SetCursor(TCursorId::Arrow);
}

}  // namespace vek
