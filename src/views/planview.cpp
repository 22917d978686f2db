/*
 * Runs the plan view, whose commands turn the current selection into barrier designs, shielding
 * and adjustment lists, defaults or reversed roadways, and start plan registration. A command
 * usually checks the selection, makes sure no window holds unapplied edits, loads the database
 * object behind an entity, stores the change and tells the other views. The selection holds
 * pointers to screen entities, so it is emptied before the drawing data is replaced or dropped,
 * and copied where notifications could change it. Deletions are announced before the object goes,
 * because views may still load it. Contours and cut lines are extensions that live within the
 * view's lifetime.
 */
#include "views/planview.h"

#include <algorithm>
#include <initializer_list>

#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "nobject/tldesign.h"
#include "platform/core/hook.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/core/vekini.h"
#include "platform/db/dberror.h"
#include "platform/owl/application.h"
#include "resources/ids.h"
#include "views/arcview.h"
#include "views/barrview.h"
#include "views/bdopndlg.h"
#include "views/dxfpath.h"
#include "views/pbaropen.h"
#include "views/plansect.h"
#include "views/rgstrdlg.h"
#include "views/viewnames.h"
#include "views/zpuckdlg.h"

namespace vek {

namespace {
constexpr const char* kModule = "PLANVIEW";
// Plan views look straight down from far away.
constexpr double kPlanLens = 100000.0;
constexpr int16 kEntityParallelDesign = 13;
constexpr int16 kRemove = 2;

constexpr uint32 kSelectReceiverAndBarrier = 25001;
constexpr uint32 kOneRoadwayForProfile = 25062;
constexpr uint32 kShieldQuestion = 25098;
constexpr uint32 kSelectRoadAndBarrierSegments = 25099;
constexpr uint32 kNotAWall = 25600;
constexpr uint32 kApplyBeforeDesign = 25621;
constexpr uint32 kSelectOneRoadway = 25641;
constexpr uint32 kOnlyRoadways = 25642;
constexpr uint32 kSelectOneObject = 25643;
constexpr uint32 kApplyBeforeDefault = 25644;
constexpr uint32 kSelectRoadAndReceivers = 25645;
constexpr uint32 kApplyBeforeLists = 25659;

constexpr const char* kShieldCaption = "Specify Shielded Roadways";
constexpr const char* kAdjustCaption = "Specify Adjustments";
constexpr const char* kReverseCaption = "Reverse Direction Error";
constexpr const char* kDefaultCaption = "Set Default Error";

// The plan views' activations, counted: a new view or one given the focus takes the next.
uint32 theActivations = 0;

// The text with each "%s" in turn replaced by the next argument.
std::string Format(std::string text, std::initializer_list<std::string> arguments) {
    // The search resumes behind the inserted text, so a "%s" inside an object's name is left
    // alone. "Replace %s with %s?" with "A%s" and "B" first becomes "Replace A%s with %s?", goes
    // on from position 11 and ends as "Replace A%s with B?".
    std::size_t from = 0;
    for (const std::string& argument : arguments) {
        const std::size_t at = text.find("%s", from);
        // Surplus arguments are dropped, and placeholders without an argument stay in the text.
        if (at == std::string::npos) break;
        text.replace(at, 2, argument);
        from = at + argument.size();
    }
    return text;
}

void Warn(TWindow* owner, const std::string& text, const char* caption) {
    MessageBox(owner, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

std::string NameOf(const FObject& object) {
    PtString name;
    object.GetDisplayName(name);
    return name.str();
}

// A linear search by identity. It keeps a building or roadway that was selected through several
// entities from entering a design's list twice.
bool ListHolds(const PtListBase& list, PtObjectId id) {
    for (long i = 0; i < list.GetNum(); ++i)
        if (list.At(i)->GetId() == id) return true;
    return false;
}

// A reference of the list's class to the entity's object, without loading it.
template <class T>
PtOnDemand<T> RefTo(const FScreenEntity& entity) {
    // The assignment goes through the untyped base, so nothing checks that the object really is a
    // T. Callers test the entity type first.
    PtOnDemand<T> ref;
    static_cast<PtRefBase&>(ref) = entity.ObjectRef();
    return ref;
}

// The wrappers that a design not kept had stored, with their perturbations.
void DiscardWrappers(FBarrierDesign& design, TWindow* owner) {
    // Deletion is flat, so the perturbations are deleted one by one before the wrapper whose list
    // leads to them. Delete removes the stored object, while Release gives back the hold that Get
    // returned; both are needed.
    for (long i = 0; i < design.wrappers_.GetNum(); ++i) {
        FBarrierWrapper* wrapper = nullptr;
        if (const int16 st = design.wrappers_.Get(wrapper, i, PtSTART); st != PtOK) {
            ReportDBError(owner, st, kModule, __LINE__);
            // A wrapper that cannot be loaded is reported and passed over, so that the remaining
            // ones are still deleted.
            continue;
        }
        for (long j = 0; j < wrapper->perturbs_.GetNum(); ++j) {
            FPerturb* perturb = nullptr;
            if (wrapper->perturbs_.Get(perturb, j, PtSTART) != PtOK) continue;
            perturb->Delete(PtFLAT);
            perturb->Release();
        }
        if (const int16 st = wrapper->Delete(PtFLAT); st != PtOK)
            ReportDBError(owner, st, kModule, __LINE__);
        wrapper->Release();
    }
    // Emptied at the end, so the design keeps no references to deleted wrappers.
    design.wrappers_.Clear();
}

using ContourPart = THook<struct PlanViewContourPartHook, FPlanViewPartMaker>;
}  // namespace

// The constructor looks at the installed maker once, so a change here affects plan views made
// afterwards and not those already open.
FPlanViewPartMaker SetContourPartMaker(FPlanViewPartMaker maker) {
    return ContourPart::Install(std::move(maker));
}

FPlanView::FPlanView(FZORDocument& document, TWindow* parent)
    : FInputObjectView(document, parent, 0, 0, 1, kPlanLens) {
    // What is shown and what can be shown are separate: DXF objects, contours and the DXF
    // background are made available below but are not switched on here.
    displayState_.SetAllObjectsShown(1);
    availability_.SetAllObjectsShown(1);
    availability_.SetDXFObjectsShown(1);
    availability_.SetContoursShown(1);
    availability_.SetDXFBackgroundShown(1);
    AttachParasite(drawingData_);
    // The highest number belongs to the plan view made or focused last. Two new views get 1 and 2;
    // giving the first one the focus raises it to 3. VnQueryPlanSelection sends the number along
    // with its answer.
    activeOrder_ = ++theActivations;
    Responses().On<vnQueryPlanSelection>(
        [this](const PlanSelectionQueryStruct& q) { return VnQueryPlanSelection(q); });
    Responses().On<vnSelectInPlan>(
        [this](const SelectionNotification& s) { return VnSelectInPlan(s); });
    RegisterCommands();
    // Its parts, with their commands: the contours first, then the cut lines.
    if (const FPlanViewPartMaker& contours = ContourPart::Installed())
        extensions_.push_back(contours(*this));
    extensions_.push_back(std::make_unique<FPlanSectionInput>(*this));
}

FPlanView::~FPlanView() {
    // The cut-line extension keeps a reference to this view, so the extensions are destroyed while
    // the view and its drawing data still exist.
    extensions_.clear();
    DropDrawingData(drawingData_);
}

void FPlanView::ShowContours() {
    // Contours take the place of the receivers, so the receivers go off together with their text
    // and point numbers. The flags must be final before SetupLayers below receives them.
    displayState_.SetContoursShown(1);
    displayState_.SetReceiversShown(0);
    displayState_.SetReceiverTextShown(0);
    displayState_.SetReceiverPointNumbersShown(0);
    ShowKinds();
    if (theZORKXData) theZORKXData->SetupLayers(displayState_, this, KX_MODIFY);
    // Every view of the run draws the same layer: all of them repaint.
    ViewNotificationStruct payload;
    payload.redraw = 1;
    GetZORDocument().Notify<vnRefresh>(payload);
    Invalidate();
}

const char* FPlanView::StaticName() { return kPlanViewName; }
const char* FPlanView::GetViewName() { return kPlanViewName; }

void FPlanView::RegisterCommands() {
    // An empty enabler means that the command is available at any time. A given one is asked each
    // time the command's state is needed, so the DXF registration becomes available as soon as
    // something has been imported.
    const auto command = [this](uint32 id, std::function<void()> handler,
                                std::function<bool()> enabled) {
        SetCommandHandler(id, std::move(handler));
        SetCommandEnabler(id, [enabled = std::move(enabled)](TCommandEnabler& ce) {
            ce.Enable(!enabled || enabled());
        });
    };
    command(kCmDesignNew, [this] { CreateBarrierDesign(); }, {});
    command(kCmNewProfileView, [this] { CmNewRoadwayProfile(); }, {});
    command(kCmDesignOpen, [this] { CmOpenBarrierDesign(); }, {});
    command(kCmDesignDelete, [this] { CmDeleteBarrierDesign(); }, {});
    command(kCmRegisterPlanTyped, [this] { CmRegisterPlanTyped(); }, {});
    command(kCmRegisterPlanExisting, [this] { CmRegisterPlanExisting(); }, {});
    command(kCmRegisterPlanMatchLine, [this] { CmRegisterPlanMatch(); }, {});
    command(
        kCmRegisterDxfTyped, [this] { CmRegisterDXFTyped(); },
        [this] { return WasDXFImported() || WereDXFObjectsImported(); });
    // The view opens with the parallel-barrier analysis, which installs its maker.
    command(
        kCmParallelOpen, [this] { CmOpenParallelDesign(); }, CanShowParallelBarrierView);
    command(kCmParallelDelete, [this] { CmDeleteParallelDesign(); }, {});
    command(kCmReverseDirection, [this] { CmReverseDirection(); }, {});
    command(kCmSetDefaultObject, [this] { CmSetDefaultObject(); }, {});
    command(kCmRotateClockwise, [this] { TurnStepBack(); }, {});
    command(kCmRotateCounterClockwise, [this] { TurnStepForward(); }, {});
}

void FPlanView::EvSetFocus() {
    activeOrder_ = ++theActivations;
    FObjectView::EvSetFocus();
}

// Erasing comes first because it needs the entries that clear() removes.
void FPlanView::DropSelection() {
    EraseSelection();
    selection_.clear();
}

// False tells the caller to give up: some dialog still holds unapplied changes, and it has been
// brought to the front for the user to settle.
bool FPlanView::NoDialogKeepsChanges() {
    TView* dialog = GetZORDocument().QueryUnappliedChanges(true, 25619, this);
    if (!dialog) return true;
    Ui().BringToTop(dialog->GetWindow());
    return false;
}

// ---- notifications -------------------------------------------------------------------------

bool FPlanView::VnRevert(bool clear) {
    // The run rebuilt its drawing data: show the new one, at the same place.
    selection_.clear();
    KeepView();
    AttachParasite(drawingData_);
    return FInputObjectView::VnRevert(clear);
}

bool FPlanView::CanClose() {
    // The first extension that refuses ends the question; later extensions and the base class are
    // then not asked.
    for (const auto& extension : extensions_)
        if (!extension->CanClose()) return false;
    return FInputObjectView::CanClose();
}

bool FPlanView::VnCheckObject() {
    // The run's drawing data goes next; nothing may draw the old one meanwhile.
    selection_.clear();
    DropDrawingData(drawingData_);
    return true;
}

bool FPlanView::VnObjectDeleted(const ViewNotificationStruct& payload) {
    // Parallel designs are handled here, while other kinds go to the base class.
    if (payload.kind != kEntityParallelDesign) return FInputObjectView::VnObjectDeleted(payload);
    selection_.clear();
    // The object is loaded in order to take it out of the drawing data, which works because
    // CmDeleteParallelDesign sends the notification before it deletes the design.
    if (!payload.object.IsEmpty()) {
        FObject* object = nullptr;
        if (const int16 st = payload.object.Get(object); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
        } else {
            // The cast guards against a reference to another class, and without drawing data there
            // is nothing to take out. The hold is released in either case.
            if (auto* design = dynamic_cast<TLDesign*>(object); design && theZORKXData)
                theZORKXData->UpdateObject(design, kRemove, 1, 0);
            object->Release();
        }
    }
    if (payload.redraw && IsKindShown(kEntityParallelDesign)) {
        statusText_.clear();
        ShowStatusText();
        Invalidate();
    }
    return true;
}

bool FPlanView::VnSelectInPlan(const SelectionNotification& payload) {
    // An absent or empty list counts as handled and leaves the current selection alone.
    if (!payload.entities || payload.entities->empty()) return true;
    DropSelection();
    // The sender's entities are not taken over. Their object and point references are looked up in
    // this view's own drawing data, and whatever matches becomes the selection. Without a match
    // the selection stays empty.
    if (theZORKXData)
        for (const FScreenEntity* e : *payload.entities)
            theZORKXData->FindEntityOfObjectPoint(selection_, e->ObjectRef(), e->FirstPointRef());
    if (!selection_.empty()) {
        statusText_.clear();
        ShowStatusText();
        if (payload.redraw) Invalidate();
    }
    return true;
}

bool FPlanView::VnQueryPlanSelection(const PlanSelectionQueryStruct& query) {
    if (query.replyCode != vnPlanSelectionToBarrier &&
        query.replyCode != vnPlanSelectionToReceiver && query.replyCode != vnPlanSelectionToTraffic)
        return false;
    // A list of its own, the entities shared: the answer's handlers may change this view's
    // selection meanwhile.
    const FScreenEntityList entities = GetSelection();
    SelectionNotification reply;
    // The reply points at the local list, so a receiver must be done with it, or have copied it,
    // by the time NotifyViews returns.
    reply.entities = &entities;
    reply.redraw = 1;
    reply.requester = query.requester;
    reply.activeOrder = activeOrder_;
    GetDocument().NotifyViews(query.replyCode, TNotifyItem(reply), this);
    return true;
}

// ---- registration --------------------------------------------------------------------------

void FPlanView::LoadRegistration() {
    // Without preferences the view keeps the registration it has.
    PtHolder<FPreferences> preferences = GetZORDocument().GetPreferences();
    if (!preferences) return;
    SetRegistration(preferences->planRegistration_.m);
}

// The pick mode set by StartPick decides which dialog receives the three points: 2 is the existing
// plan, 3 the typed DXF registration. With another mode the method answers IDCANCEL and opens
// nothing.
int FPlanView::RunRegistrationDialog(const FPoint& p1, const FPoint& p2, const FPoint& p3) {
    FZORDocument& run = GetZORDocument();
    if (GetPickMode() == 2) {
        FRegisterPlanExistingDialog dialog(this, &run, p1, p2, p3);
        return dialog.Execute();
    }
    if (GetPickMode() != 3) return IDCANCEL;
    FRegisterDXFTypedDialog dialog(this, &run, p1, p2, p3);
    const int result = dialog.Execute();
    // Imported data is transformed after OK alone, and objects and background separately, since
    // either may have been imported without the other.
    if (result == IDOK) {
        if (WereDXFObjectsImported()) TransformDXFObjects(this, run);
        if (WasDXFImported())
            TransformDXFBackground(this, run, dynamic_cast<FKXData*>(run.GetDrawingData()));
    }
    return result;
}

void FPlanView::CmRegisterPlanTyped() {
    if (!NoDialogKeepsChanges()) return;
    FRegisterPlanTypedDialog dialog(this, &GetZORDocument());
    // The registration is read back from the preferences after OK; after a cancel the view's
    // present one stays.
    if (dialog.Execute() == IDOK) LoadRegistration();
}

void FPlanView::CmRegisterPlanMatch() {
    if (!NoDialogKeepsChanges()) return;
    FRegisterPlanMatchDialog dialog(this, &GetZORDocument());
    if (dialog.Execute() == IDOK) LoadRegistration();
}

void FPlanView::CmRegisterPlanExisting() {
    // No dialog opens yet. This starts the picking of points, and RunRegistrationDialog later
    // recognises the purpose by the same mode 2.
    if (NoDialogKeepsChanges()) StartPick(2, 184);
}

void FPlanView::CmRegisterDXFTyped() {
    if (NoDialogKeepsChanges()) StartPick(3, 183);
}

// ---- barrier designs -----------------------------------------------------------------------

int16 FPlanView::AddSelectedReceivers(FBarrierDesign& design, const FScreenEntityList& selection) {
    // References are appended without loading the receivers, so there is no database call here
    // that could fail and the status is PtOK.
    for (const FScreenEntity* e : selection)
        if (e->GetEntityType() == kEntityReceiver && !e->ObjectRef().IsEmpty())
            design.receivers_.Append(RefTo<FReceiver>(*e));
    return PtOK;
}

int16 FPlanView::AddSelectedBarriers(FBarrierDesign& design, const FScreenEntityList& selection,
                                     FZORDocument& run, TWindow* owner) {
    // Read at every design, so that an edit of vek.ini counts at once.
    const bool bermsFirst = GetDiagnosticsBermOrder() != 0;
    for (const FScreenEntity* e : selection) {
        if (e->GetEntityType() != kEntityBarrier || e->ObjectRef().IsEmpty()) continue;
        // A barrier may be selected through several of its segments. The wrappers already in the
        // design are compared by barrier identity, so it gets one wrapper however many segments
        // are selected.
        const PtObjectId barrierId = e->ObjectRef().GetId();
        bool listed = false;
        for (long i = 0; i < design.wrappers_.GetNum() && !listed; ++i) {
            FBarrierWrapper* wrapper = nullptr;
            const int16 st = design.wrappers_.Get(wrapper, i, PtSTART);
            // The end of the set is no error here; it means that the barrier is not listed yet.
            if (st == kEndOfSet) break;
            if (st != PtOK) {
                ReportDBError(owner, st, kModule, __LINE__);
                return st;
            }
            listed = wrapper->barrier_.GetId() == barrierId;
            wrapper->Release();
        }
        if (listed) continue;
        int16 loaded = PtOK;
        auto* barrier = LoadObjectAs<FBarrier>(e->ObjectRef(), owner, kModule, __LINE__, &loaded);
        if (!barrier) return loaded;
        // The kind is read while the barrier is still held. With berms first, the selection W1,
        // B1, W2, B2 (W wall, B berm) grows as W1; B1 W1; B1 W1 W2; B2 B1 W1 W2. With walls first
        // it ends as W2 W1 B1 B2.
        const bool berm = barrier->barrierType_ == kBarrierBerm;
        auto* wrapper = new FBarrierWrapper(barrier);
        barrier->Release();
        // Each step runs only if the one before succeeded. The wrapper is stored now, before the
        // design itself, which is why an abandoned design has to go through DiscardWrappers.
        int16 st = wrapper->BuildStatus();
        if (st == PtOK) st = wrapper->Assign(run.GetDatabase());
        if (st == PtOK) st = wrapper->Store(PtDEEP);
        if (st != PtOK) {
            ReportDBError(owner, st, kModule, __LINE__);
            wrapper->Release();
            return st;
        }
        // The kind that goes to the head ends up in the reverse of its selection order.
        if (berm == bermsFirst)
            design.wrappers_.Insert(wrapper, 0);
        else
            design.wrappers_.Append(wrapper);
        // The list has the wrapper by now, so the hold that came from new is given back.
        wrapper->Release();
    }
    return PtOK;
}

int16 FPlanView::AddSelectedBuildingRows(FBarrierDesign& design,
                                         const FScreenEntityList& selection) {
    for (const FScreenEntity* e : selection)
        if (e->GetEntityType() == kEntityBuilding && !e->ObjectRef().IsEmpty() &&
            !ListHolds(design.buildings_, e->ObjectRef().GetId()))
            design.buildings_.Append(RefTo<FBuilding>(*e));
    return PtOK;
}

int16 FPlanView::AddSelectedRoadways(FBarrierDesign& design, const FScreenEntityList& selection) {
    for (const FScreenEntity* e : selection)
        if (e->GetEntityType() == kEntityRoadway && !e->ObjectRef().IsEmpty() &&
            !ListHolds(design.roadways_, e->ObjectRef().GetId()))
            design.roadways_.Append(RefTo<FRoadway>(*e));
    return PtOK;
}

int16 FPlanView::FillDesignFromSelection(FBarrierDesign& design, const FScreenEntityList& selection,
                                         FZORDocument& run, TWindow* owner) {
    // The first failure stops the chain and leaves the design partly filled. Wrappers stored up to
    // then remain, and discarding them is the caller's task.
    int16 st = AddSelectedReceivers(design, selection);
    if (st == PtOK) st = AddSelectedBarriers(design, selection, run, owner);
    if (st == PtOK) st = AddSelectedBuildingRows(design, selection);
    if (st == PtOK) st = AddSelectedRoadways(design, selection);
    if (st != PtOK) return st;
    // Missing preferences are not a failure: the design then keeps the subsource height it was
    // created with.
    if (PtHolder<FPreferences> preferences = run.GetPreferences()) {
        design.subsourceHeight_ = preferences->subsourceHeight_.Value();
        preferences.reset();
    }
    return PtOK;
}

void FPlanView::CreateBarrierDesign() {
    // Asked before anything is created, because filling the design already writes wrappers to the
    // database.
    if (!ConfirmNoPendingEdits(kApplyBeforeDesign)) return;
    SetCursor(TCursorId::Wait);
    FZORDocument& run = GetZORDocument();
    auto* design = new FBarrierDesign;
    if (FillDesignFromSelection(*design, selection_, run, this) != PtOK) {
        // What was stored for it goes again: the run keeps no half-made design.
        DiscardWrappers(*design, this);
        design->Release();
    } else if (design->wrappers_.GetNum() > 0 && design->receivers_.GetNum() > 0) {
        // The design is assigned to the database before it is named and shown. If that fails, the
        // wrappers already stored for it are discarded as well.
        if (const int16 st = design->Assign(run.GetDatabase()); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            DiscardWrappers(*design, this);
        } else {
            design->name_ = kDesignNeverNamed;
            ShowBarrierDesign(run, design);
        }
        design->Release();
    } else {
        // A selection of barriers without receivers has stored wrappers by the time it is refused,
        // so this branch has to discard them too. With receivers alone there are none and the call
        // does nothing but clear the list.
        Warn(this, ApplicationText(kSelectReceiverAndBarrier), "Barrier Design Error");
        DiscardWrappers(*design, this);
        design->Release();
    }
    SetCursor(TCursorId::Arrow);
}

template <class Design, bool Deleting>
Design* FPlanView::ChooseDesign() {
    PtOnDemand<Design> chosen;
    // The dialog writes the choice into the reference passed to it; the design itself is loaded
    // further down, after the checks.
    FDesignChoiceDialog<Design, Deleting> dialog(this, chosen, &GetZORDocument());
    if (dialog.Execute() != IDOK || chosen.IsEmpty()) return nullptr;
    // Only a deletion requires that no dialog holds changes, and the question comes after the
    // choice, so cancelling the list does not raise it.
    if (Deleting && !NoDialogKeepsChanges()) return nullptr;
    Design* design = nullptr;
    if (const int16 st = chosen.Get(design); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return nullptr;
    }
    // The caller receives a hold and must release it. Null means that the user gave up, that
    // changes are pending, or that a load error was already reported.
    return design;
}

void FPlanView::CmOpenBarrierDesign() {
    if (FBarrierDesign* design = ChooseDesign<FBarrierDesign, false>()) {
        ShowBarrierDesign(GetZORDocument(), design);
        design->Release();
    }
}

void FPlanView::CmOpenParallelDesign() {
    if (TLDesign* design = ChooseDesign<TLDesign, false>()) {
        ShowParallelBarrierView(GetZORDocument(), design);
        design->Release();
    }
}

namespace {
// Deletes a design the views were told of; a hold left by another owner is reported.
void DeleteDesign(PtObject* design, TWindow* owner, FZORDocument& run) {
    // A failed deletion is reported, but the hold is still given back and the run still marked as
    // changed.
    if (const int16 st = design->Delete(PtFLAT); st != PtOK)
        ReportDBError(owner, st, kModule, __LINE__);
    ReleaseDeleted(owner, design, kModule, __LINE__);
    run.MarkChanged(false, true);
}
}  // namespace

void FPlanView::CmDeleteBarrierDesign() {
    FBarrierDesign* design = ChooseDesign<FBarrierDesign, true>();
    if (!design) return;
    FZORDocument& run = GetZORDocument();
    // The views are told while the design still exists, so they can let go of it before it is
    // deleted.
    run.Notify<vnBarrierDesignDeleted>(BarrierDesignNotificationStruct{design}, this);
    DeleteDesign(design, this, run);
}

void FPlanView::CmDeleteParallelDesign() {
    TLDesign* design = ChooseDesign<TLDesign, true>();
    if (!design) return;
    FZORDocument& run = GetZORDocument();
    // The order matters: the selection may contain the design's entities, so it goes before they
    // leave the drawing data. Both notifications precede the deletion because a plan view loads
    // the design again in VnObjectDeleted.
    DropSelection();
    if (theZORKXData) theZORKXData->UpdateObject(design, kRemove, 1, 1);
    NotifyObject(design, nullptr, vnObjectDeleted, 1, 0);
    run.Notify<vnParallelDesignDeleted>(ParallelDesignNotificationStruct{design}, this);
    DeleteDesign(design, this, run);
}

// ---- roadway profile -----------------------------------------------------------------------

void FPlanView::CmNewRoadwayProfile() {
    // The last selected entity serves as the sample. The others must share its type and object, so
    // several segments of one roadway pass, while a second roadway or a receiver among them is
    // refused.
    const FScreenEntity* last = selection_.empty() ? nullptr : selection_.back();
    const bool one = last && last->GetEntityType() == kEntityRoadway &&
                     std::none_of(selection_.begin(), selection_.end(), [last](auto* e) {
                         return OtherEntityType(*e, *last) || OtherObject(*e, *last);
                     });
    if (!one) {
        Warn(this, ApplicationText(kOneRoadwayForProfile), "Arc View Error");
        return;
    }
    FPolylineObject* object = nullptr;
    if (const int16 st = last->ObjectRef().Get(object); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return;
    }
    if (auto* roadway = dynamic_cast<FRoadway*>(object))
        ShowRoadwayProfile(GetZORDocument(), roadway);
    // Released whether or not the object turned out to be a roadway.
    object->Release();
}

// ---- shielding and adjustment lists --------------------------------------------------------

void FPlanView::CmShieldedRoadways(const FShieldSegments& shield) {
    const std::string missing = ApplicationText(kSelectRoadAndBarrierSegments);
    if (selection_.empty()) {
        Warn(this, missing, kShieldCaption);
        return;
    }
    if (!ConfirmNoPendingEdits(kApplyBeforeLists)) return;
    if (MessageBox(this, ApplicationText(kShieldQuestion), kShieldCaption,
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // At this point the selection is known to be non-empty; it must also contain a roadway, as
    // there would be nothing to shield otherwise. That barriers are present is found out by the
    // loop.
    if (std::none_of(selection_.begin(), selection_.end(),
                     [](auto* e) { return e->GetEntityType() == kEntityRoadway; })) {
        Warn(this, missing, kShieldCaption);
        return;
    }
    FZORDocument& run = GetZORDocument();
    SetCursor(TCursorId::Wait);
    bool met = false;
    // A copy: the notifications below may change the selection.
    const FScreenEntityList selection = selection_;
    for (const FScreenEntity* e : selection) {
        if (e->GetEntityType() != kEntityBarrier || e->FirstPointRef().IsEmpty() ||
            e->ObjectRef().IsEmpty())
            continue;
        // Set as soon as a usable barrier segment is found, even if it is then refused or fails.
        // The warning after the loop therefore appears only when the selection had no such
        // segment.
        met = true;
        FPoint* loaded = nullptr;
        if (const int16 st = e->FirstPointRef().Get(loaded); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        // The holders release the point and the barrier on each continue and break below.
        PtHolder<FPoint> pointHold(loaded);
        FPolylineObject* object = nullptr;
        if (const int16 st = e->ObjectRef().Get(object); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        PtHolder<FPolylineObject> barrierHold(object);
        auto* point = dynamic_cast<FBarrierPoint*>(loaded);
        auto* barrier = dynamic_cast<FBarrier*>(object);
        if (!point || !barrier) {
            ReportDBError(this, PtErrWrongClass, kModule, __LINE__);
            break;
        }
        // A berm is named in a warning and skipped; the remaining segments are still handled.
        if (barrier->barrierType_ == kBarrierBerm) {
            PtString pointName;
            point->GetName(pointName);
            Warn(this, Format(ApplicationText(kNotAWall), {NameOf(*barrier), pointName.str()}),
                 kShieldCaption);
            continue;
        }
        // The callback works on this point's own list of shielded roadways. When it answers false,
        // the point is neither marked nor stored.
        if (!shield(this, point->shieldedList_, selection, run)) continue;
        point->onStructure_ = 1;
        if (const int16 st = point->Store(PtDEEP); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            // A database error ends the loop, but points stored before it keep their new lists.
            // The run is marked and the views refreshed for them below.
            break;
        }
        NotifyObject(barrier, nullptr, vnObjectChanged, 0, 0);
    }
    SetCursor(TCursorId::Arrow);
    run.MarkChanged(true, true);
    if (met)
        NotifyViews(vnRefresh, 1, 1);
    else
        Warn(this, missing, kShieldCaption);
}

void FPlanView::CmAdjustmentFactors(const FAskAdjustmentFactor& ask,
                                    const FAdjustSegments& adjust) {
    if (selection_.empty()) {
        Warn(this, ApplicationText(kSelectRoadAndReceivers), kAdjustCaption);
        return;
    }
    if (!ConfirmNoPendingEdits(kApplyBeforeLists)) return;
    double factor = 0;
    // Nothing has been changed up to here, so cancelling the question for the factor leaves the
    // receivers as they were.
    if (ask(this, factor) != IDOK) return;
    SetAdjustmentsFromSelection(factor, adjust);
}

// True needs at least one receiver and no database error. A receiver that the callback declines is
// skipped without turning the result false.
bool FPlanView::SetAdjustmentsFromSelection(double factor, const FAdjustSegments& adjust) {
    FZORDocument& run = GetZORDocument();
    SetCursor(TCursorId::Wait);
    bool met = false, complete = true;
    const FScreenEntityList selection = selection_;
    for (const FScreenEntity* e : selection) {
        if (e->GetEntityType() != kEntityReceiver || e->ObjectRef().IsEmpty()) continue;
        met = true;
        FPolylineObject* object = nullptr;
        if (const int16 st = e->ObjectRef().Get(object); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            complete = false;
            break;
        }
        PtHolder<FPolylineObject> hold(object);
        auto* receiver = dynamic_cast<FReceiver*>(object);
        if (!receiver || !adjust(this, receiver->adjustments_, factor, selection, run)) continue;
        // The factor is set after the callback accepted the list, so list and factor are stored
        // together or not at all for a declined receiver.
        receiver->SetAdjustmentFactor(factor);
        if (const int16 st = receiver->Store(PtDEEP); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            complete = false;
            break;
        }
        NotifyObject(receiver, nullptr, vnObjectChanged, 0, 0);
    }
    SetCursor(TCursorId::Arrow);
    run.MarkChanged(true, true);
    if (met)
        NotifyViews(vnRefresh, 1, 1);
    else
        Warn(this, ApplicationText(kSelectRoadAndReceivers), kAdjustCaption);
    return met && complete;
}

// ---- reverse direction ---------------------------------------------------------------------

int16 FPlanView::ReversePointList(FPointOnDemandLSet& points) {
    // Moving the entry at each position to the end, from last to first, reverses the list in
    // place: A B C D stays as it is for position 3, then becomes A B D C, A D C B and D C B A.
    // Walking downwards works because the entries below the position have not moved yet. An empty
    // list passes straight through.
    for (long pos = points.GetNum() - 1; pos >= 0; --pos) {
        // The reference is taken before the entry is removed, since it is the only thing left to
        // append. A failure between the two steps leaves the list one entry short, and
        // ReverseRoadway then restores it.
        FPointOnDemand point;
        if (const int16 st = points.Get(point, pos, PtSTART); st != PtOK) return st;
        if (const int16 st = points.RemoveAt(pos); st != PtOK) return st;
        if (const int16 st = points.Append(point); st != PtOK) return st;
    }
    return PtOK;
}

bool FPlanView::ReverseRoadway(FZORDocument& run, TView* owner, FRoadway& roadway,
                               TWindow* boxOwner) {
    // False here means that nothing was touched. The edit must be open before the points are
    // reordered and stored, so that a failure can be rolled back.
    if (!run.BeginUndoableEdit(owner)) return false;
    FPointOnDemandLSet* points = roadway.GetPoints();
    // The order as it was, for a failure half-way: the roadway in memory stays as stored.
    const std::vector<PtRefBase> before = points->Items();
    int16 st = ReversePointList(*points);
    if (st == PtOK) st = roadway.Store(PtDEEP);
    if (st == PtOK) return true;
    ReportDBError(boxOwner, st, kModule, __LINE__);
    // Two things are put back: the point order in memory from the saved copy, and the database by
    // aborting the edit.
    points->Items() = before;
    run.AbortUndoableEdit(owner);
    return false;
}

void FPlanView::CmReverseDirection() {
    const FScreenEntity* first = selection_.empty() ? nullptr : selection_.front();
    // Compares objects, not types, so several segments of the same object count as one. Whether
    // that object is a roadway is tested next and has a message of its own.
    if (!first || std::any_of(selection_.begin(), selection_.end(),
                              [first](auto* e) { return OtherObject(*e, *first); })) {
        Warn(this, ApplicationText(kSelectOneRoadway), kReverseCaption);
        return;
    }
    if (first->GetEntityType() != kEntityRoadway) {
        Warn(this, ApplicationText(kOnlyRoadways), kReverseCaption);
        return;
    }
    if (!ConfirmNoPendingEdits(kStrApplyBeforeEditing)) return;
    FPolylineObject* object = nullptr;
    if (const int16 st = first->ObjectRef().Get(object); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    PtHolder<FPolylineObject> hold(object);
    auto* roadway = dynamic_cast<FRoadway*>(object);
    if (!roadway) return;
    // The selected entities belong to the drawing that is about to be rebuilt, so they are dropped
    // first. The variable first must not be used after this; the roadway itself is kept by hold.
    DropSelection();
    if (!ReverseRoadway(GetZORDocument(), this, *roadway, this)) {
        // The selection is gone even though the reversal failed, so the view still has to repaint.
        Invalidate();
        return;
    }
    if (theZORKXData) theZORKXData->UpdateObject(roadway, KX_MODIFY, 1, 1);
    NotifyObject(roadway, nullptr, vnObjectChanged, 1, 0);
    SetDirty(1, 1);
    Invalidate();
}

// ---- default objects -----------------------------------------------------------------------

bool FPlanView::AskSetDefault(FObject* object, FObject* current,
                              const std::function<void()>& setSlot, uint32 replacePrompt,
                              uint32 makePrompt) {
    // The prompts receive their names in a fixed order: when a default exists, the current one
    // comes first and the new one second; otherwise there is just the new one.
    const std::string text =
        current ? Format(ApplicationText(replacePrompt), {NameOf(*current), NameOf(*object)})
                : Format(ApplicationText(makePrompt), {NameOf(*object)});
    if (MessageBox(this, text, "Set Default", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    // The slot is set in memory alone; the caller stores the preferences when the answer is true.
    setSlot();
    return true;
}

void FPlanView::CmSetDefaultObject() {
    const FScreenEntity* first = selection_.empty() ? nullptr : selection_.front();
    if (!first || first->ObjectRef().IsEmpty() ||
        std::any_of(selection_.begin(), selection_.end(),
                    [first](auto* e) { return OtherObject(*e, *first); })) {
        Warn(this, ApplicationText(kSelectOneObject), kDefaultCaption);
        return;
    }
    FZORDocument& run = GetZORDocument();
    if (TView* dialog = run.QueryUnappliedChanges(true, kApplyBeforeDefault, this)) {
        Ui().BringToTop(dialog->GetWindow());
        return;
    }
    FPolylineObject* object = nullptr;
    if (const int16 st = first->ObjectRef().Get(object); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    PtHolder<FPolylineObject> hold(object);
    // Held until the method returns, because p, the current defaults and the setters all work on
    // this object.
    PtHolder<FPreferences> preferences = run.GetPreferences();
    if (!preferences) return;
    FPreferences& p = *preferences;
    bool set = false;
    // The default slot of the kind, with its two questions.
    const auto ask = [&](auto* typed, auto* current, auto setter, uint32 replace, uint32 make) {
        // A null here means that the object's class does not fit its entity type. No question is
        // asked, set stays false and nothing is stored.
        if (!typed) return;
        set = AskSetDefault(
            object, current, [&] { (p.*setter)(typed); }, replace, make);
    };
    // Each case supplies the class, the current default, the setter and two prompts: the first for
    // replacing a default, the second for making one where none exists. Kinds without a slot fall
    // through to default and change nothing.
    switch (first->GetEntityType()) {
        case kEntityReceiver:
            ask(dynamic_cast<FReceiver*>(object), p.GetDefaultReceiver(),
                &FPreferences::SetDefaultReceiver, 25088, 25089);
            break;
        case kEntityRoadway:
            ask(dynamic_cast<FRoadway*>(object), p.GetDefaultRoadway(),
                &FPreferences::SetDefaultRoadway, 25090, 25091);
            break;
        case kEntityBarrier:
            ask(dynamic_cast<FBarrier*>(object), p.GetDefaultBarrier(),
                &FPreferences::SetDefaultBarrier, 25078, 25079);
            break;
        case kEntityBuilding:
            ask(dynamic_cast<FBuilding*>(object), p.GetDefaultBuilding(),
                &FPreferences::SetDefaultBuilding, 25080, 25081);
            break;
        case kEntityTerrainLine:
            ask(dynamic_cast<FElevationLine*>(object), p.GetDefaultElevationLine(),
                &FPreferences::SetDefaultElevationLine, 25084, 25085);
            break;
        case kEntityGroundZone:
            ask(dynamic_cast<FGroundZone*>(object), p.GetDefaultGroundZone(),
                &FPreferences::SetDefaultGroundZone, 25086, 25087);
            break;
        case kEntityTreeZone:
            ask(dynamic_cast<FTreeZone*>(object), p.GetDefaultTreeZone(),
                &FPreferences::SetDefaultTreeZone, 25092, 25093);
            break;
        case kEntityContourZone:
            ask(dynamic_cast<FContourZone*>(object), p.GetDefaultContourZone(),
                &FPreferences::SetDefaultContourZone, 25082, 25083);
            break;
        default:
            break;
    }
    if (!set) return;
    if (const int16 st = p.Store(PtDEEP); st != PtOK) ReportDBError(this, st, kModule, __LINE__);
    SetDirty(1, 1);
}

// ---- puck and keys -------------------------------------------------------------------------

void FPlanView::PuckButton10(int32, int32) {
    // The button acts on the object whose points are being entered and is ignored in other input
    // modes.
    FPolylineObject* object = GetInputObject();
    if (GetInputMode() != FInputMode::ObjectPoints || !object) return;
    // Every path from here on runs to EnableTablet at the end. A return added in between would
    // leave the tablet switched off.
    DisableTablet();
    ErasePuckBand();
    Float32MetersFeet value(0.0f);
    FZPuckDialog dialog(this, value, &GetZORDocument());
    if (dialog.Execute() == IDOK) {
        FPointOnDemandLSet* points = object->GetPoints();
        FPoint* last = nullptr;
        // A missing or empty point list is treated as kEndOfSet, so it ends in the error report
        // and points is not dereferenced afterwards.
        int16 st = points && points->GetNum() > 0 ? points->Get(last, points->GetNum() - 1, PtSTART)
                                                  : int16{kEndOfSet};
        if (st == PtOK) {
            last->z_.SetValue(value.Value());
            st = last->Store(PtDEEP);
            last->Release();
        }
        if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
        } else {
            SetDirty(1, 1);
            // The drawing data is updated from the second point on; with a single point the new
            // height is stored and announced only. The selection is cleared first because the
            // update may replace the object's entities.
            if (points->GetNum() > 1) {
                selection_.clear();
                if (theZORKXData) theZORKXData->UpdateObject(object, KX_MODIFY, 1, 1);
            }
            NotifyObject(object, nullptr, vnObjectChanged, 1, 0);
        }
    }
    EnableTablet();
}

const FViewKeys& FPlanView::Keys() {
    // The turns of commands 245 and 243.
    static const FViewKeys keys = {
        {VK_LEFT, MK_CONTROL, kKeyTurnClockwise, [](FKXCADWindow& w) { w.TurnStepBack(); }},
        {VK_RIGHT, MK_CONTROL, kKeyTurnCounterClockwise,
         [](FKXCADWindow& w) { w.TurnStepForward(); }},
    };
    return keys;
}

void FPlanView::EvKeyDown(uint32 key, uint32 repeat, uint32 keys) {
    // Shift does not matter to the turns.
    if ((keys & MK_CONTROL) && RunViewKey(Keys(), *this, key, keys & ~MK_SHIFT)) return;
    FInputObjectView::EvKeyDown(key, repeat, keys);
}

}  // namespace vek
