/*
 * Shows one parallel-barrier design in a window and carries out the commands that edit, remember,
 * copy, open and calculate it. SetCurrentDesign swaps the design and rebuilds the drawing data
 * from it, so the loading paths all end there. Changes to members arrive as notifications, pass
 * through UpdateMember and set the dirty flag, which enables Remember and holds back Calculate.
 * VnCommit stores the design and clears the flag, while VnRevert reads the stored state back. The
 * view owns one reference to design_, which may be null.
 */
#include "parallel/pbarview.h"

#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "parallel/pbarcalc.h"
#include "parallel/precvdlg.h"
#include "parallel/psrcdlg.h"
#include "parallel/psurdlg.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"
#include "scrnenty/pbarenty.h"
#include "tables/tbltpl.h"
#include "views/bdopndlg.h"
#include "views/pbaropen.h"
#include "views/planview.h"
#include "views/viewnames.h"

namespace vek {

namespace {
constexpr const char* kModule = "PBARVIEW";
constexpr uint32 kNotRemembered = 26130;  // "Current data has not been remembered. ..."
constexpr uint32 kApplyBeforeRemember = 25619;
// The cross section is seen straight on from far away, as the plan from above.
constexpr double kSectionLens = 100000.0;
// A roadway placed on a vertex of the cross section sits this far (ft) above it.
constexpr double kAboveVertex = 0.1;

// The name of a design that was never remembered.
constexpr const char* kNeverRemembered = "unsaved";

// The window is made with its drawing data, so that its first paint shows the design.
FParallelBarrierView* NewViewOn(FZORDocument& document, TLDesign* design);

// The design that a member of kind 10, 11 or 12 belongs to (empty for any other object).
TLDesignOnDemand DesignOf(FObject* object) {
    // A member's design comes back as an on-demand reference, not as a loaded object. An object of
    // any other kind falls through to the empty reference, which BelongsToDesign reads as "not
    // ours".
    if (auto* r = dynamic_cast<TLReceiver*>(object)) return r->design_;
    if (auto* s = dynamic_cast<TLSource*>(object)) return s->design_;
    if (auto* w = dynamic_cast<TLSurface*>(object)) return w->design_;
    return {};
}
}  // namespace

FParallelBarrierView::FParallelBarrierView(FZORDocument& document, TWindow* parent)
    : FInputObjectView(document, parent, 0, 0, 1, kSectionLens) {
    // Barriers stand for the cross section, roadways for roadways, receivers for the
    // analysis locations.
    displayState_ = FDisplayState();
    displayState_.SetBarriersShown(1);
    displayState_.SetRoadwaysShown(1);
    displayState_.SetReceiversShown(1);
    displayState_.SetParallelBarrierView(1);
    // Copied only after the three kinds are switched on, so that what is shown at the start is
    // also marked as available.
    availability_ = displayState_;
    availability_.SetParallelBarrierView(1);

    SetCommandHandler(kCmParallelRemember, [this] { CmRemember(); });
    SetCommandEnabler(kCmParallelRemember, [this](TCommandEnabler& ce) { ce.Enable(VnIsDirty()); });
    SetCommandHandler(kCmParallelCalculate, [this] { CmCalculate(); });
    SetCommandEnabler(kCmParallelCalculate, [this](TCommandEnabler& ce) {
        // One location and one roadway are the least that enable the command: 1 location with 0
        // roadways leaves it disabled. The upper limits and the cross section are left to the
        // input check that runs first in CalculateParallelDesign.
        ce.Enable(design_ && design_->receivers_.GetNum() > 0 && design_->sources_.GetNum() > 0);
    });
    // The design's tables and the analysis-location dialog, bound to the design.
    const auto hasDesign = [this](TCommandEnabler& ce) { ce.Enable(design_ != nullptr); };
    using Opener = FTableView* (*)(FZORDocument&, TLDesign*);
    const struct {
        uint32 id;
        Opener open;
    } tables[] = {
        {kCmTableParallelLocations, &ShowParallelLocationTable},
        {kCmTableParallelCrossSection, &ShowParallelCrossTable},
        {kCmTableParallelVekRoadways, &ShowPredefinedParallelRoadwayTable},
        {kCmTableParallelUserRoadways, &ShowUserDefinedParallelRoadwayTable},
    };
    for (const auto& t : tables) {
        // The opener is captured by value because the tables array ends with the constructor,
        // while the handler runs long after. The handler tests design_ again, since the enabler
        // only governs whether the command is offered.
        SetCommandHandler(t.id, [this, open = t.open] {
            if (design_) open(GetZORDocument(), design_);
        });
        SetCommandEnabler(t.id, hasDesign);
    }
    SetCommandHandler(kCmParallelLocations, [this] { CmLocationsDialog(); });
    SetCommandEnabler(kCmParallelLocations, hasDesign);
    SetCommandHandler(kCmParallelRoadways, [this] { CmRoadwaysDialog(); });
    SetCommandEnabler(kCmParallelRoadways, hasDesign);
    SetCommandHandler(kCmParallelCrossSection, [this] { CmCrossSectionDialog(); });
    SetCommandEnabler(kCmParallelCrossSection, hasDesign);
    SetCommandHandler(kCmParallelRememberAs, [this] { CmRememberAs(); });
    SetCommandEnabler(kCmParallelRememberAs, hasDesign);
    SetCommandHandler(kCmParallelOpen, [this] { CmOpenDesign(); });
    SetCommandEnabler(kCmParallelOpen, hasDesign);
    // New members need a design to belong to.
    const struct {
        uint32 id;
        void (FParallelBarrierView::*tool)();
        int16 kind;
    } tools[] = {
        {kCmNewParallelRoadway, &FParallelBarrierView::CmNewSourceByMouse, kEntityTLSource},
        {kCmNewParallelCrossSection, &FParallelBarrierView::CmNewSurfaceByMouse, kEntityTLSurface},
        {kCmNewParallelLocation, &FParallelBarrierView::CmNewReceiverByMouse, kEntityTLReceiver},
    };
    for (const auto& t : tools) {
        SetCommandHandler(t.id, [this, tool = t.tool] { (this->*tool)(); });
        // A tool is offered only while its kind is shown, so hiding the roadways also disables
        // drawing a new one. The kind is captured by value, as the array does not outlive the
        // constructor.
        SetCommandEnabler(t.id, [this, kind = t.kind](TCommandEnabler& ce) {
            ce.Enable(design_ && IsKindShown(kind));
        });
    }
    // The plan's creation of barriers, receivers and roadways has no place here.
    for (const uint32 id : {kCmNewBarrier, kCmNewReceiver, kCmNewRoadway})
        SetCommandEnabler(id, [](TCommandEnabler& ce) { ce.Enable(false); });

    Responses().On<vnParallelDesignDeleted>(
        [this](const ParallelDesignNotificationStruct& p) { return VnParallelDesignDeleted(p); });
}

FParallelBarrierView::~FParallelBarrierView() {
    // The drawing data was built from the design's pointer, so it goes before the view gives up
    // its reference.
    DropDrawingData(drawingData_);
    if (design_) design_->Release();
    design_ = nullptr;
}

// ---- the design ----------------------------------------------------------------------------

void FParallelBarrierView::SetCurrentDesign(TLDesign* design) {
    // Passing the design already shown changes no reference and only rebuilds the drawing, which
    // VnRevert relies on after re-reading it. A different design gets a reference of the view's
    // own, so the caller still has to release its own. Null leaves the view without a design.
    if (design_ && design_ != design) {
        design_->Release();
        design_ = nullptr;
    }
    DropDrawingData(drawingData_);
    if (design && design != design_) {
        design->Hold();
        design_ = design;
    }
    // Made for a null design too, so the view has drawing data in either case once this has run.
    drawingData_ = std::make_unique<FKXDataParallelDesign>(&GetZORDocument(), this, design_, this);
    drawingData_->DefineLineTypes();
    theZORKXData = drawingData_.get();
    selection_.clear();
    SetDocTitle(GetDocument().GetTitle().c_str(), titleIndex_);
    Invalidate();
}

// The member is cleared first, so SetCurrentDesign does not release the design itself. The
// reference is given up last, when the drawing data made from the design is already gone.
void FParallelBarrierView::DropDesign() {
    if (!design_) return;
    TLDesign* design = design_;
    design_ = nullptr;
    SetCurrentDesign(nullptr);
    design->Release();
}

// The text is kept in viewName_ because the caller gets a bare pointer into it, good until the
// next call changes the string. A design named "Cut 1" adds "-Cut 1" to the base name; with no
// design the base name stands alone.
const char* FParallelBarrierView::GetViewName() {
    viewName_ = kParallelBarrierViewName;
    if (design_) viewName_ += "-" + design_->name_.str();
    return viewName_.c_str();
}

// What the view has not remembered (the members of its design, a calculation's results) is
// already stored inside the run's standing transaction, so the run counts as changed: a save,
// or a long operation's guard, keeps it instead of dropping the transaction as empty. A design
// of its own leaves the run's sound results valid.
void FParallelBarrierView::SetDirty(int16 dirty, int16) {
    dirty_ = dirty;
    // Only setting the flag reaches the run. Clearing it leaves the run's own changed mark as it
    // was, because other changes may still be waiting to be saved.
    if (dirty) GetZORDocument().MarkChanged(false, false);
}

// The two designs are compared as references, without loading the member's owner. An object that
// cannot be read is reported and counts as not belonging. The owner is copied out before the
// object is released.
bool FParallelBarrierView::BelongsToDesign(const FObjectOnDemand& ref) {
    if (!design_ || ref.IsEmpty()) return false;
    FObject* object = nullptr;
    if (const int16 st = ref.Get(object); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return false;
    }
    const TLDesignOnDemand owner = DesignOf(object);
    object->Release();
    return !owner.IsEmpty() && owner == TLDesignOnDemand(design_);
}

// ---- notifications -------------------------------------------------------------------------

bool FParallelBarrierView::UpdateMember(const ViewNotificationStruct& payload, int16 uflag) {
    // Without an object, only a change is answered true; an addition or deletion is answered
    // false.
    if (payload.object.IsEmpty()) return uflag == KX_MODIFY;
    // Members of other designs are answered true but left alone, so editing design B does not make
    // a view of design A dirty.
    if (!drawingData_ || !BelongsToDesign(payload.object)) return true;
    // The selection is erased from the screen before it is emptied, since afterwards there is
    // nothing left to say what to erase.
    EraseSelection();
    selection_.clear();
    FObject* object = nullptr;
    if (const int16 st = payload.object.Get(object); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return true;
    }
    if (auto* member = dynamic_cast<FPolylineObject*>(object)) {
        const int16 shown = IsKindShown(payload.kind) && payload.redraw ? 1 : 0;
        drawingData_->UpdateObject(member, uflag, 1, shown);
    }
    object->Release();
    SetDirty(1, 1);
    Invalidate();
    return true;
}

bool FParallelBarrierView::VnObjectCreated(const ViewNotificationStruct& payload) {
    return UpdateMember(payload, KX_ADD);
}
bool FParallelBarrierView::VnObjectDeleted(const ViewNotificationStruct& payload) {
    return UpdateMember(payload, KX_DELETE);
}
bool FParallelBarrierView::VnObjectChanged(const ViewNotificationStruct& payload) {
    return UpdateMember(payload, KX_MODIFY);
}

bool FParallelBarrierView::VnParallelDesignDeleted(const ParallelDesignNotificationStruct& p) {
    // Nothing may go on showing, or remember again, a design that is gone.
    if (design_ && p.design == design_) DropDesign();
    return true;
}

// For a remembered design there are three ways out. A successful re-read rebuilds the drawing from
// the same pointer; a design no longer found is announced and dropped, and the view goes on empty;
// any other error is told and leaves the design on show. All of them clear the dirty flag.
bool FParallelBarrierView::VnRevert(bool) {
    selection_.clear();
    // A design never remembered has no remembered state to go back to.
    if (!design_ || !design_->IsStored() || neverRemembered_) {
        SetDirty(0, 0);
        return true;
    }
    if (const int16 st = GetZORDocument().GetDatabase()->Reread(design_); st != PtOK) {
        if (st != PtErrNotFound) {
            ReportDBError(this, st, kModule, __LINE__);
            SetDirty(0, 0);
            return true;
        }
        // It is no longer in the run: the other views hear of it, this one lets it go.
        TLDesign* gone = design_;
        // This extra reference keeps the object alive through both notifications and DropDesign,
        // which gives up the view's own reference.
        gone->Hold();
        NotifyObject(gone, nullptr, vnObjectDeleted, 1, 0);
        GetDocument().Notify<vnParallelDesignDeleted>(ParallelDesignNotificationStruct{gone}, this);
        DropDesign();
        gone->Release();
    }
    SetCurrentDesign(design_);
    SetDirty(0, 0);
    ResetViewport();
    Invalidate();
    return true;
}

// Unlike VnRevert, this neither rebuilds the drawing nor touches the dirty flag when the re-read
// succeeds, and it tells no other view when the design is gone.
bool FParallelBarrierView::VnCheckObject() {
    if (design_ && design_->IsStored()) {
        const int16 st = GetZORDocument().GetDatabase()->Reread(design_);
        if (st == PtErrNotFound)
            DropDesign();
        else if (st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    }
    return true;
}

// Answers false only when the question about unapplied changes stops it. A failed store is told
// and still answers true, but it leaves the dirty flag and neverRemembered_ unchanged, so Remember
// stays enabled for another try.
bool FParallelBarrierView::VnCommit(bool) {
    FZORDocument& run = GetZORDocument();
    if (run.QueryUnappliedChanges(true, kApplyBeforeRemember, this)) return false;
    if (!design_) return true;
    design_->remembered_ = 1;  // changed since the last calculation
    if (const int16 st = design_->Store(PtDEEP); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return true;
    }
    run.MarkChanged(false, true);
    SetDirty(0, 0);
    neverRemembered_ = 0;
    return true;
}

// The flag keeps VnRevert from re-reading the design and makes CmRememberAs rename it instead of
// copying it. It lasts until VnCommit has stored the design.
void FParallelBarrierView::MarkUnremembered() {
    neverRemembered_ = 1;
    SetDirty(1, 1);
}

// ---- commands ------------------------------------------------------------------------------

void FParallelBarrierView::CmRemember() { VnCommit(false); }

void FParallelBarrierView::CmCalculate() {
    if (!design_) return;
    // Unremembered changes stop the command here. The same question is handed on as a hook,
    // because the check's guard can make the view dirty after this test.
    if (VnIsDirty()) {
        MessageBox(this, ApplicationText(kNotRemembered), kParallelDesignCaption, MB_OK);
        return;
    }
    FParallelCalculateView hooks;
    hooks.isDirty = [this] { return VnIsDirty(); };
    hooks.calculated = [this](TLDesign* design) {
        GetDocument().Notify<vnParallelDesignCalculated>(ParallelDesignNotificationStruct{design},
                                                         this);
    };
    // An aborted calculation counts too, for it has already changed the design's status. As the
    // view is now dirty, the design must be remembered before it can be calculated again.
    if (CalculateParallelDesign(this, &GetZORDocument(), design_, hooks) != kParallelNotCalculated)
        SetDirty(1, 0);
}

void FParallelBarrierView::CmLocationsDialog() {
    if (design_)
        ShowSelectionIn(ShowParallelReceiverDialog(GetZORDocument(), design_), kEntityTLReceiver);
}

void FParallelBarrierView::CmRoadwaysDialog() {
    if (design_)
        ShowSelectionIn(ShowParallelSourceDialog(GetZORDocument(), design_), kEntityTLSource);
}

// The member of that kind selected here is the one the dialog shows.
void FParallelBarrierView::ShowSelectionIn(FSegContDialog* dialog, int16 entityType) {
    // The opener's answer may be null. Only the first selected entity of the wanted kind is used:
    // with two roadways selected, the dialog is given the first of them.
    if (!dialog) return;
    for (FScreenEntity* entity : GetSelection()) {
        if (entity->GetEntityType() != entityType) continue;
        FObjectRef ref;
        static_cast<PtRefBase&>(ref) = entity->ObjectRef();
        dialog->SelectObject(&ref, false);
        break;
    }
}

void FParallelBarrierView::CmCrossSectionDialog() {
    if (design_)
        ShowSelectionIn(ShowParallelSurfaceDialog(GetZORDocument(), design_), kEntityTLSurface);
}

void FParallelBarrierView::CmRememberAs() {
    if (!design_) return;
    FZORDocument& run = GetZORDocument();
    TLDesignOnDemand open(design_);
    FParallelDesignSaveAsDialog dialog(this, open, &run);
    if (dialog.Execute() != IDOK || dialog.accepted != 1) return;
    // A design never stored (also one from the plan's cut line, named by its counter) is
    // renamed: a copy would leave the members already stored for it without their design.
    if (design_->name_.str() == kNeverRemembered || !design_->IsStored() || neverRemembered_) {
        design_->name_ = dialog.name.c_str();
    } else {
        // The copy is taken before the old design is re-read, because re-reading would overwrite
        // the unremembered values that the copy has to carry.
        auto* copy = new TLDesign(*design_);
        copy->name_ = dialog.name.c_str();
        if (!copy->IsAssigned())
            if (const int16 st = copy->Assign(design_->GetBase()); st != PtOK)
                ReportDBError(this, st, kModule, __LINE__);
        if (const int16 st = copy->Store(PtDEEP); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
        // The old design keeps what it had when it was last remembered.
        TLDesign* old = design_;
        if (old->IsStored())
            if (const int16 st = run.GetDatabase()->Reread(old); st != PtOK)
                ReportDBError(this, st, kModule, __LINE__);
        // Sent while design_ still holds the old design; SetCurrentDesign below releases it.
        GetDocument().Notify<vnParallelDesignReplaced>(ParallelDesignReplacedStruct{old, copy},
                                                       this);
        SetCurrentDesign(copy);
        copy->Release();
    }
    // Serves both branches: a renamed design has its new name only in memory until this store.
    VnCommit(false);
    SetDocTitle(GetDocument().GetTitle().c_str(), titleIndex_);
    selection_.clear();
    Invalidate();
}

void FParallelBarrierView::CmOpenDesign() {
    FZORDocument& run = GetZORDocument();
    TLDesignOnDemand chosen;
    FParallelDesignDialog dialog(this, chosen, &run);
    if (dialog.Execute() != IDOK || chosen.IsEmpty()) return;
    TLDesign* design = nullptr;
    if (const int16 st = chosen.Get(design); st != PtOK || !design) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    // The choice opens in a window of its own, so this view keeps its design and any unremembered
    // changes. The new view takes its own reference, and the one from Get is released here.
    NewViewOn(run, design);
    design->Release();
}

void FParallelBarrierView::NewMemberByMouse(int16 typeCode) {
    // Choosing the tool whose input is already running switches it off. Choosing another tool
    // starts that one instead.
    if (FPolylineObject* input = GetInputObject(); input && input->GetTypeCode() == typeCode) {
        StartObjectInput(nullptr, FInputMode::None);
        return;
    }
    if (!design_) return;
    PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences();
    if (!preferences) return;
    // Its numbering and its own traffic go in with it or not at all.
    auto* object = static_cast<FPolylineObject*>(preferences->NewWhole([&]() -> PtObject* {
        switch (typeCode) {
            case kTypeTLSource:
                return preferences->NewTLSource(design_, nullptr);
            case kTypeTLSurface:
                return preferences->NewTLSurface(design_, nullptr);
            default:
                return preferences->NewTLReceiver(design_, nullptr);
        }
    }));
    preferences.reset();
    if (object) StartObjectInput(object, FInputMode::ObjectStarted);
}

void FParallelBarrierView::CmNewSourceByMouse() { NewMemberByMouse(kTypeTLSource); }
void FParallelBarrierView::CmNewSurfaceByMouse() { NewMemberByMouse(kTypeTLSurface); }
void FParallelBarrierView::CmNewReceiverByMouse() { NewMemberByMouse(kTypeTLReceiver); }

int16 FParallelBarrierView::AddInputPoint(const FPoint& given) {
    FPoint point;
    point.number_ = given.number_;
    point.CopyCoordinates(given);
    FPolylineObject* input = GetInputObject();
    // Only roadways are lifted onto the cross section, and only their height changes; x stays
    // where the user clicked. Surfaces are tried in order and the first hit wins, a vertex before
    // the segment itself. With a vertex at height 12.0 the roadway goes to 12.1. Where no surface
    // lies at the clicked x, the point is used as given.
    if (input && input->GetKindIndex() == kEntityTLSource && drawingData_) {
        int32 sx = 0, sy = 0;
        ProjectPoint(given, sx, sy);
        for (FScreenEntity* entity : drawingData_->Entities()) {
            if (entity->GetEntityType() != kEntityTLSurface) continue;
            auto* segment = static_cast<FPBSurfaceScreenEntity*>(entity);
            const FPointOnDemand end = segment->PointAtScreenX(this, sx, sy);
            if (!end.IsEmpty()) {
                FPoint* vertex = nullptr;
                if (const int16 st = end.Get(vertex); st != PtOK) {
                    ReportDBError(this, st, kModule, __LINE__);
                    return 0;
                }
                point.y_.SetValue(static_cast<float32>(vertex->y_.Value() + kAboveVertex));
                vertex->Release();
                break;
            }
            if (segment->ContainsScreenX(this, sx, sy)) {
                // The starting value is the clicked height plus 0.1, so a click at 5.0 passes in
                // 5.1; the point then takes whatever ElevationAtX leaves in the variable.
                double elevation = given.y_.Value() + kAboveVertex;
                segment->ElevationAtX(given.x_.Value(), elevation);
                point.y_.SetValue(static_cast<float32>(elevation));
                break;
            }
        }
    }
    const int16 result = FInputObjectView::AddInputPoint(point);
    // Fetched again, because adding the point may have changed which object is being entered.
    input = GetInputObject();
    if (input && input->GetKindIndex() == kEntityTLReceiver &&
        GetPointCount() >= input->GetMaxPoints()) {
        // The next click places the next location.
        EndObjectInput(0);
        // The finished input has to be ended first: NewMemberByMouse would take a location still
        // being entered as a request to switch the tool off.
        CmNewReceiverByMouse();
    }
    return result;
}

// ---- opening -------------------------------------------------------------------------------

namespace {
FParallelBarrierView* NewViewOn(FZORDocument& document, TLDesign* design) {
    auto* view = new FParallelBarrierView(document);
    view->SetCurrentDesign(design);
    // InitNewView's answer replaces the pointer and may be null, so from here on only that answer
    // is used.
    view = InitNewView(document, view);
    if (view) view->SetDocTitle(document.GetTitle().c_str(), 0);
    return view;
}
}  // namespace

// Opened without a design, so the commands bound to one stay disabled until SetCurrentDesign
// supplies it.
FParallelBarrierView* NewParallelBarrierView(FZORDocument& document) {
    return NewViewOn(document, nullptr);
}

std::unique_ptr<TDocTemplate> MakeParallelBarrierViewTemplate() {
    return std::make_unique<TDocViewTemplate<FZORDocument, FParallelBarrierView>>(
        kParallelBarrierViewName, "*", "", "RUN", dtAutoDelete | dtHidden);
}

void InstallParallelBarrierViews() {
    SetParallelBarrierViewMaker(
        [](FZORDocument& document, TLDesign* design, bool unremembered) -> FZORView* {
            FParallelBarrierView* view = NewViewOn(document, design);
            // A design that is attached but not stored, such as one just built from a cut line, is
            // marked even if the caller did not ask for it. Otherwise the view would look clean
            // and Remember would be disabled.
            if (view && design && (unremembered || !design->IsStored())) view->MarkUnremembered();
            return view;
        });
}

}  // namespace vek
