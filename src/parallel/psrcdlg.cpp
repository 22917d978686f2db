/*
 * Runs the roadway dialog, whose Traffic tab puts a second sheet, of flows, over the sheet of
 * points. A roadway refers to a traffic object that is stored apart from it, so deleting a
 * roadway, or leaving one that was never stored, deletes that traffic first. The total on a
 * traffic page is stored as soon as it is transferred, and a successful commit of changes then
 * tells the views. The run's entry type decides the Traffic page, the tab's caption and the form
 * of the flow sheet together.
 */
#include "parallel/psrcdlg.h"

#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "dialogs/namelist.h"
#include "dialogs/rodwydlg.h"
#include "dialogs/trfctdlg.h"
#include "nobject/prefer.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "resources/ids.h"

namespace vek {

namespace {
constexpr const char* kModule = "PSOURDLG";
constexpr int kIdPavement = 201;
constexpr int kIdNotes = 202;

// The design the next dialog is bound to, handed over by its opener.
TLDesign* pendingSourceDesign = nullptr;

// A roadway's own traffic goes with it: no other object refers to it. (A deep delete of the
// roadway would reach its design as well.)
int16 DeleteOwnTraffic(TLSource& source) {
    if (source.traffic_.IsEmpty()) return PtOK;
    FTrafficChoice* traffic = nullptr;
    // Gone already with the changes that made it.
    if (const int16 st = source.traffic_.Get(traffic); st == PtErrNotFound) {
        // Emptying the reference makes a repeated call end at the first test instead of searching
        // for the lost object again.
        source.traffic_ = static_cast<FTrafficChoice*>(nullptr);
        return PtOK;
    } else if (st != PtOK) {
        return st;
    }
    // Traffic that is not in the database needs no delete there, so it counts as a success.
    const int16 st = traffic->IsStored() ? traffic->Delete(PtDEEP) : int16{PtOK};
    // The object is let go whatever the delete gave, but the reference is emptied only on success:
    // after a failure the roadway still names its traffic.
    traffic->Release();
    if (st == PtOK) source.traffic_ = static_cast<FTrafficChoice*>(nullptr);
    return st;
}
}  // namespace

// ---- the dialog ----------------------------------------------------------------------------

FParallelSourceDialog::FParallelSourceDialog(FZORDocument& document, TWindow* parent)
    : TDialog(parent, kParallelSourceDialog),
      FParallelMemberDialog<TLSource>(document, parent, kParallelSourceDialog,
                                      std::exchange(pendingSourceDesign, nullptr)),
      flows_(*this, kModule, false,
             {[this](int line) { return LoadTraffic(line); },
              [this] {
                  // The cast gives null for another kind of page and for no page at all, so both
                  // answer false, as does a roadway not yet stored.
                  return member_ && member_->IsStored() &&
                         dynamic_cast<FParallelSourceTrafficChildTabDialog*>(GetCurrentPage());
              },
              [this] { return IsTrafficTab(); }}) {
    Responses().On<vnUserVehiclesChanged>(
        [this](const ViewNotificationStruct&) { return VnUserVehiclesChanged(); });
}

FParallelSourceDialog::~FParallelSourceDialog() {
    // A run destroyed under the dialog has closed its database, which took the new roadway's
    // traffic back with the rest of what was open: the roadway is only let go.
    if (!HasDocument() && member_) std::exchange(member_, nullptr)->Release();
    // Called while this is still a roadway dialog: from the base destructor, virtual calls would
    // no longer reach the overrides of this class.
    ReleaseCurrentObject();
}

// Traffic is deleted only if the old roadway is really being left, was never stored, is not
// deleted already, and the run still has an open database. Setting the same roadway again keeps
// its traffic. A null, or an object of another type, makes next null and so counts as leaving. A
// failed delete is reported but does not stop the change.
void FParallelSourceDialog::SetCurrentObject(PtObject* object) {
    auto* next = dynamic_cast<TLSource*>(object);
    if (member_ && next != member_ && !member_->IsStored() && !member_->IsDeleted() &&
        HasDocument() && GetZORDocument()->GetDatabase())
        // Its traffic was stored when it was made.
        if (const int16 st = DeleteOwnTraffic(*member_); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    member_ = next;
}

void FParallelSourceDialog::SetupWindow() {
    FParallelMemberDialog<TLSource>::SetupWindow();
    flows_.Setup();
    // The first page was made before the traffic sheet had its widths.
    if (IsTrafficTab()) SelectTab(1, true);
    // On any other tab the traffic sheet would cover the points, so it starts hidden.
    if (QWidget* t = flows_.Sheet().GetHandle(); t && !IsTrafficTab()) t->hide();
    UpdateUnitLabels();
}

bool FParallelSourceDialog::VnCommit(bool force) {
    // Both states are read before the base commits, because the commit can change them. For a new
    // roadway wasStored is false here and IsStored is true afterwards, and that difference
    // triggers the refill below.
    const bool changed = IsModified();
    const bool wasStored = member_ && member_->IsStored();
    if (!FParallelMemberDialog<TLSource>::VnCommit(force)) return false;
    if (changed) NotifyTrafficChanged();
    // A roadway stored just now shows its flows.
    if (!wasStored && member_ && member_->IsStored() && IsTrafficTab()) RefreshTrafficSheet();
    return true;
}

void FParallelSourceDialog::NotifyTrafficChanged() {
    if (!member_ || !GetDesign()) return;
    ParallelTrafficChoiceNotificationStruct s;
    s.choice = member_->traffic_;
    s.design = GetDesign();
    s.source = member_;
    GetZORDocument()->Notify<vnParallelTrafficChanged>(s, this);
}

// The traffic goes first. If that fails, the roadway is left in place and the status goes back to
// the caller. An object that is not a roadway is simply deleted.
int16 FParallelSourceDialog::DeleteStoredObject(PtObject& object) {
    auto* source = dynamic_cast<TLSource*>(&object);
    if (!source) return object.Delete();
    if (const int16 st = DeleteOwnTraffic(*source); st != PtOK) return st;
    return FParallelMemberDialog<TLSource>::DeleteStoredObject(object);
}

bool FParallelSourceDialog::VnPreferencesChanged() {
    // The caption is renewed on whatever tab is showing; the page is remade only if it is the
    // traffic page, since its resource and total depend on the entry type.
    SetupTabs();
    if (IsTrafficTab()) SelectTab(1, true);
    return true;
}

bool FParallelSourceDialog::VnUserVehiclesChanged() {
    TWaitCursor wait;
    flows_.FillVehicleTypes();
    return true;
}

void FParallelSourceDialog::UpdateUnitLabels() { flows_.UpdateUnitLabels(GetZORDocument()->units); }

void FParallelSourceDialog::SetupTabs() {
    TVbxTabCtl& tabs = GetTabStrip();
    // Picks the tab that the caption set next belongs to, so this order matters.
    tabs.SetProp(kTabCurrent, int32{1});
    tabs.SetProp(kTabCaption, TrafficEntryTypeName(RunTrafficEntryType(*GetZORDocument())));
}

void FParallelSourceDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    QWidget* points = GetSpreadSheet().GetHandle();
    if (index == 1) {
        // Each entry type's page and the total its shares are of.
        static constexpr struct {
            uint32 page;
            int total;
            // A pointer to member lets one page class edit whichever total the entry type uses.
            int32 FTrafficChoice::*field;
        } kPages[4] = {{kParallelSourceLeqVolumeDialog, 0, nullptr},
                       {kParallelSourceLeqPercentDialog, 209, &FTrafficChoice::totalHourlyVolume_},
                       {kParallelSourceLdnDialog, 211, &FTrafficChoice::ldnAdt_},
                       {kParallelSourceLdenDialog, 210, &FTrafficChoice::cnelAdt_}};
        const int16 type = RunTrafficEntryType(*GetZORDocument());
        // The type indexes the table directly, so it must lie from 0 to 3. Type 1, for example,
        // gives the percentage page with edit 209 bound to totalHourlyVolume_, while type 0 passes
        // id 0 and a null field and gets no total edit.
        page = std::make_unique<FParallelSourceTrafficChildTabDialog>(
            this, kPages[type].page, member_, kPages[type].total, kPages[type].field);
        flows_.Show(points, true, type);
        return;
    }
    flows_.Show(points, false, 0);
    SetHiddenColumns(nullptr, 0);
    if (index == 0)
        page = std::make_unique<FParallelSourceGeometricsDialog>(this, member_);
    else if (index == 2)
        page = std::make_unique<FParallelSourceNotesDialog>(this, kParallelSourceNotesDialog,
                                                            member_, kIdNotes);
    else
        page.reset();
}

void FParallelSourceDialog::EvSize(uint32 sizeType, const TSize& size) {
    FSegContDialog::EvSize(sizeType, size);
    // Has to follow the base call, which handles the new size first, because the traffic sheet is
    // placed over the point sheet.
    flows_.PlaceOver(GetSpreadSheet().GetHandle());
}

void FParallelSourceDialog::InsertRow() {
    if (IsTrafficTab()) flows_.InsertRow();
}

void FParallelSourceDialog::AppendRow() {
    if (IsTrafficTab()) flows_.AppendRow();
}

void FParallelSourceDialog::DeleteRow() {
    if (IsTrafficTab()) flows_.DeleteRow();
}

// Null means either that there is no traffic, which is silent, or that loading failed, which is
// reported with the caller's line. A traffic object that is returned is held and has to be
// released by whoever asked for it.
FTrafficChoice* FParallelSourceDialog::LoadTraffic(int line) {
    if (!member_ || member_->traffic_.IsEmpty()) return nullptr;
    FTrafficChoice* traffic = nullptr;
    if (const int16 st = member_->traffic_.Get(traffic); st != PtOK || !traffic) {
        ReportDBError(this, st, kModule, line);
        return nullptr;
    }
    return traffic;
}

bool FParallelSourceDialog::RefreshTrafficSheet() {
    // The count stays -1 for a missing or unstored roadway, which is no failure and returns true.
    // A failed count also refills with -1, whatever rows holds by then, but returns false.
    int32 rows = -1;
    bool ok = true;
    if (member_ && member_->IsStored()) ok = flows_.CountFlows(member_->traffic_, rows, __LINE__);
    flows_.Refill(ok ? rows : -1);
    return ok;
}

// ---- pages ---------------------------------------------------------------------------------

FParallelSourceGeometricsDialog::FParallelSourceGeometricsDialog(FParallelSourceDialog* parent,
                                                                 TLSource* source)
    : FParallelMemberPointPage<TLSource, FParallelSourceDialog>(
          parent, kParallelSourceGeneralDialog, source, 206, 207, 204, 205),
      pavement_(this, kIdPavement, 31) {
    pavement_.SetValidator(
        std::make_unique<FPictureValidator>("[Average][DGAC][OGAC][PCC]", kStrUnknownPavement));
    Watch(pavement_);
}

int FParallelSourceGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!member_) return 0;
    if (direction == tdSetData) {
        pavement_.SetText(PavementTypeName(member_->pavementType_));
    } else {
        // The exact name; any other text that fits the picture (an empty one) is "Average".
        const int16 type = PavementTypeOfName(pavement_.GetText().substr(0, 39));
        member_->pavementType_ = type < 0 ? kPavementAverage : type;
    }
    pavement_.ClearModify();
    return FParallelMemberPointPage<TLSource, FParallelSourceDialog>::TransferObject(buffer,
                                                                                     direction);
}

FParallelSourceTrafficChildTabDialog::FParallelSourceTrafficChildTabDialog(
    FParallelSourceDialog* parent, uint32 resId, TLSource* source, int totalId,
    int32 FTrafficChoice::*total)
    : FParallelSourceTabDialog(parent, resId, source), field_(total) {
    // total_ then stays null, which TransferObject takes as the sign that there is no total to
    // move.
    if (!totalId || !field_) return;
    total_ = std::make_unique<TEdit>(this, totalId, 7);
    total_->SetValidator(std::make_unique<FInt32RangeValidator>(0, 999999, 7));
    Watch(*total_);
}

int FParallelSourceTrafficChildTabDialog::TransferObject(void* buffer,
                                                         TTransferDirection direction) {
    if (direction == tdSetData) {
        if (!dialog_->RefreshTrafficSheet()) return 0;
    } else {
        // Rows the sheet still holds are saved before the total is handled.
        dialog_->GetFlows().SaveHeldRows();
    }
    int result = FParallelSourceTabDialog::TransferObject(buffer, direction);
    if (!total_ || !member_ || member_->traffic_.IsEmpty()) return result;
    FTrafficChoice* traffic = nullptr;
    if (const int16 st = member_->traffic_.Get(traffic); st != PtOK || !traffic) {
        ReportDBError(this, st, kModule, __LINE__);
        return 0;
    }
    int16 st = PtOK;
    if (direction == tdSetData) {
        total_->SetText(std::to_string(traffic->*field_));
    } else if (total_->IsModified()) {
        // Stored at once, as the flows are.
        const long v = std::atol(total_->GetText().c_str());
        // Text without a number reads as 0, and the clamp holds the range whatever the edit lets
        // through: 1200000 is stored as 999999 and -5 as 0.
        traffic->*field_ = static_cast<int32>(std::clamp<long>(v, 0, 999999));
        st = traffic->Store();
    }
    total_->ClearModify();
    // Let go before the status is tested, so that the failure return releases the object too.
    traffic->Release();
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return 0;
    }
    return result + static_cast<int>(sizeof(int32));
}

// ---- opening -------------------------------------------------------------------------------

FParallelSourceDialog* ShowParallelSourceDialog(FZORDocument& document, TLDesign* design) {
    return ShowParallelMemberDialog<FParallelSourceDialog>(document, design, pendingSourceDesign);
}

}  // namespace vek
