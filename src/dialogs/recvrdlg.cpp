/*
 * Edits a run's receivers one at a time on four pages, with a sheet beside them listing the
 * roadway segments whose levels are adjusted for the receiver. Each row stands for the entry of
 * the receiver's adjustment list one position lower, so after the list changes the sheet has to be
 * refilled. The list changes through a selection made in the plan view, through the segment list
 * dialog, or when a roadway changes or goes. For a plan selection the page stores its factor, the
 * dialog asks the plan view, and the reply handler brings the list in line with what is selected.
 */
#include "dialogs/recvrdlg.h"

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "calcsnd/results.h"
#include "dialogs/barrrdlg.h"
#include "dialogs/rodsgdlg.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "scrnenty/planenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "RECVRDLG";
constexpr int kIdShowButton = 50;
constexpr int kIdSelectButton = 49;
constexpr int kIdEditButton = 22;

// A roadway segment by the ids of its roadway and its first road point.
using SegmentKey = std::pair<PtObjectId, PtObjectId>;

// Built from ids rather than pointers, so it compares directly with the ids that notifications and
// screen entities carry.
SegmentKey KeyOf(const FRoadPortion& p) {
    return {p.RoadwayRef().GetId(), p.RoadPointRef().GetId()};
}

}  // namespace

// A float32 often lies slightly below the decimal typed: 4.35 is held as 4.3499999. The nudge of
// one millionth of the value gives 4.3500042, past the decimal again. It exceeds the rounding
// error of a float32 (about 6e-8 of the value) yet is far below one hundredth for the factors
// entered here. copysign pushes negative values away from zero as well, and zero stays zero.
int32 FieldDecibelsToHundredths(float32 decibels) {
    const double d = static_cast<double>(decibels);
    return DecibelsToHundredths(d + std::copysign(std::fabs(d) * 1e-6, d));
}

FReceiverDialog::FReceiverDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                                 TModule* module)
    : TDialog(parent, resId, module), FObjectInputDialog(document, parent, resId, module) {
    DisableRowCommands();
}

const char* FReceiverDialog::StaticName() { return "Receiver Input"; }

void FReceiverDialog::SetupWindow() {
    ShowFirstObject();
    FSegContDialog::SetupWindow();
    // Roadway name, point name and point number belong to the road objects. ParseRow reads back
    // just the fourth column, so text typed into these three would be lost.
    for (int32 col = 1; col <= 3; ++col) LockColumn(col);
    GetSpreadSheet().OnBlockSelected(
        [this](const TSpreadBlockSelected& b) { EvSpreadRowSelected(b); });
}

void FReceiverDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    static const int all[] = {1, 2, 3, 4};
    // The rows concern the factors page alone; on the other pages all four columns are hidden, and
    // coming back to this one shows them again.
    if (index == kReceiverFactorsTab)
        SetHiddenColumns(nullptr, 0);
    else
        SetHiddenColumns(all);
    switch (index) {
        case 0:
            page = std::make_unique<FReceiverGeometricsDialog>(this, object_);
            break;
        case 1:
            page = std::make_unique<FReceiverLevelsDialog>(this, object_);
            break;
        case kReceiverFactorsTab:
            page = std::make_unique<FReceiverFactorsDialog>(this, object_);
            break;
        case 3:
            page = std::make_unique<FReceiverNotesDialog>(this, object_);
            break;
        default:
            page.reset();
    }
}

// The current receiver is let go before object_ is overwritten, as its pointer would be lost
// afterwards.
void FReceiverDialog::CreateDefaultObject() {
    ReleaseCurrentObject();
    object_ = NewDefaultObject<FReceiver>([](FPreferences& p) { return p.NewReceiver(nullptr); },
                                          kModule, __LINE__);
}

PtAllSetBase* FReceiverDialog::CreateAllSet() { return NewRunSet<FReceiverAllSet>(); }

std::string FReceiverDialog::FormatRow(PtObject* element, int32) {
    auto* a = dynamic_cast<FRoadAdjustment*>(element);
    // An entry whose roadway or road point cannot be had gives an empty row; VnObjectChanged is
    // where such entries leave the list.
    if (!a || !a->GetRoadway() || !a->GetRoadPoint()) return {};
    const FRoadPoint* p = a->GetRoadPoint();
    // Roadway "A" with point "p3", number 3 and a factor of 1.5 gives "A\tp3\t3\t1.500000\r". The
    // lambda runs twice with the same arguments, so the measured and the written length agree.
    auto write = [&](char* out, std::size_t size) {
        return std::snprintf(out, size, "%s\t%s\t%d\t%f\r", a->GetRoadway()->name_.c_str(),
                             p->name_.c_str(), p->number_, a->GetAdjustment());
    };
    // Measured first because the names may be of any length. A negative result from snprintf
    // counts as 0, which leaves a one-byte buffer and so an empty row.
    const int size = write(nullptr, 0);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    write(text.data(), text.size());
    text.resize(text.size() - 1);
    return text;
}

void FReceiverDialog::ParseRow(const std::string& text, PtObject* element) {
    auto* a = dynamic_cast<FRoadAdjustment*>(element);
    if (!a) return;
    // Steps past three tabs to reach the factor, the one value taken from a row. With fewer tabs
    // the entry keeps the factor it has; atof stops at the closing "\r".
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        at = text.find('\t', at);
        if (at == std::string::npos) return;
        ++at;
    }
    a->SetAdjustment(std::atof(text.c_str() + at));
}

PtObject* FReceiverDialog::CreateRowElement() {
    TakePageFields();
    return new FRoadAdjustment();
}

bool FReceiverDialog::EvCommand(uint32 id) {
    // Reported as handled so that the base does not act on them: a row stands for a roadway
    // segment and cannot be made or removed by itself in the sheet.
    if (id == kCmInsertRow || id == kCmDeleteRow || id == kCmAppendRow) return true;
    return FSegContDialog::EvCommand(id);
}

// Rows the user changed are taken first: a refill would drop what they hold.
void FReceiverDialog::RefillRows() {
    FSpreadDialog::Transfer(nullptr, tdGetData);
    FSpreadDialog::Transfer(nullptr, tdSetData);
}

void FReceiverDialog::EvSpreadRowSelected(const TSpreadBlockSelected& b) {
    // Only one whole row counts: a block over several rows is ignored, and so is one that neither
    // starts in the header column 0 nor has -1, all columns, as its last column.
    if (b.firstRow != b.lastRow || !(b.firstCol == 0 || b.lastCol == -1)) return;
    // Sheet rows count from 1 and list entries from 0, so row 3 is entry 2. Rows outside the list,
    // the heading row among them, have no segment to announce.
    if (!object_ || b.firstRow < 1 || b.firstRow > object_->adjustments_.GetNum()) return;
    PtHolder<FRoadAdjustment> a;
    if (const int16 st = object_->adjustments_.Get(a.out(), b.firstRow - 1, PtSTART); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    if (a->GetRoadway() && a->GetRoadPoint())
        NotifyObject(a->GetRoadway(), a->GetRoadPoint(), vnObjectSelected, 1, 0);
}

bool FReceiverDialog::VnObjectSelected(const ViewNotificationStruct& s) {
    // Kind 1 is handled here because its object id is matched with roadway ids; other kinds go to
    // the base. This is the counterpart of EvSpreadRowSelected: a segment picked elsewhere is
    // looked up in the list and its row selected. A segment that is not listed leaves the sheet as
    // it is.
    if (s.kind != 1) return FSegContDialog::VnObjectSelected(s);
    if (GetCurrentTab() != kReceiverFactorsTab || !object_ || s.object.IsEmpty() ||
        s.point.IsEmpty())
        return true;
    FRoadAdjustmentOnDemandLSet& list = object_->adjustments_;
    const SegmentKey wanted{s.object.GetId(), s.point.GetId()};
    for (long i = 0; i < list.GetNum(); ++i) {
        PtHolder<FRoadAdjustment> a;
        if (const int16 st = list.Get(a.out(), i, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return true;
        }
        if (KeyOf(*a) != wanted) continue;
        const int32 row = static_cast<int32>(i + 1);
        TVbxSpreadSheet& sheet = GetSpreadSheet();
        // The cell is made current before the block is marked. The block then runs from column 0
        // to -1, the same whole-row form EvSpreadRowSelected accepts; kSsRow still holds the row
        // from the first step.
        sheet.SetProp(kSsCol, int32{0});
        sheet.SetProp(kSsRow, row);
        sheet.SetProp(kSsAction, kSsActionGotoCell);
        sheet.SetProp(kSsCol, int32{0});
        sheet.SetProp(kSsCol2, int32{-1});
        sheet.SetProp(kSsRow2, row);
        sheet.SetProp(kSsAction, kSsActionSelectBlock);
        break;
    }
    return true;
}

bool FReceiverDialog::VnObjectDeleted(const ViewNotificationStruct& s) {
    if (s.kind != 1) return FSegContDialog::VnObjectDeleted(s);
    DropRoadwayRows(s.object.GetId());
    return true;
}

bool FReceiverDialog::VnObjectChanged(const ViewNotificationStruct& s) {
    if (s.kind != 1) return FSegContDialog::VnObjectChanged(s);
    if (!object_) return true;
    FRoadAdjustmentOnDemandLSet& list = object_->adjustments_;
    bool removed = false, noted = false;
    // A changed roadway may have lost road points, so the whole list is checked and entries
    // without a roadway or point are removed. The index advances just for entries that stay, since
    // after a removal the next entry stands at the same position.
    for (long i = 0; i < list.GetNum();) {
        // A plain pointer instead of a holder, because the two outcomes differ: an entry that
        // stays is released at the end of the step, while a removed one is handed to
        // DeleteRoadPortion and must not be released here too.
        FRoadAdjustment* a = nullptr;
        if (const int16 st = list.Get(a, i, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        if (!a->GetRoadway() || !a->GetRoadPoint()) {
            list.RemoveAt(i);
            removed = true;
            if (!ReportRoadPortionDelete(this, DeleteRoadPortion(a), kModule, __LINE__)) break;
            continue;
        }
        // The entry itself is intact, but the names and numbers its row shows come from the
        // roadway and may be different now.
        if (a->RoadwayRef().GetId() == s.object.GetId()) noted = true;
        a->Release();
        ++i;
    }
    // The shortened list is written at once for a receiver already in the database. One that is
    // still new is not stored from here.
    if (removed && object_->IsAssigned())
        if (const int16 st = object_->Store(PtFLAT); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    // A roadway without entries in this list costs no refill.
    if (removed || noted) RefillRows();
    return true;
}

void FReceiverDialog::RequestSelection() {
    // Replies count only while the request call runs. The flag is taken back afterwards, so a
    // selection reply that arrives at another time, or that another window asked for, leaves the
    // list alone.
    awaitingSelection_ = true;
    RequestPlanSelection(vnPlanSelectionToReceiver);
    awaitingSelection_ = false;
}

bool FReceiverDialog::VnSelectionReply(int16, const SelectionNotification& reply) {
    // One answer to one request, that of the plan view active last.
    if (!awaitingSelection_ || !reply.entities || !object_) return true;
    if (GetCurrentTab() != kReceiverFactorsTab) return true;
    // Cleared before the work starts, so that a further plan view answering the same request finds
    // the flag down and changes nothing.
    awaitingSelection_ = false;
    TWaitCursor wait;
    // Comes before the list is touched, so that the changes belong to the dialog's transaction;
    // when it cannot be opened the list stays as it was.
    if (!BeginChange()) return true;
    FSpreadDialog::Transfer(nullptr, tdGetData);  // factors typed in the sheet stay
    // The factor is read from the receiver, not from the page's field; CmSelect has put the
    // field's value there before asking for the selection.
    AddRoadAdjustmentsToSelectedReceivers(this, object_->adjustments_,
                                          object_->GetAdjustmentFactor(), *reply.entities,
                                          *GetZORDocument());
    RefillRows();
    return true;
}

bool AddRoadAdjustmentsToSelectedReceivers(TWindow* window, FRoadAdjustmentOnDemandLSet& list,
                                           double factor,
                                           const std::vector<FScreenEntity*>& selection,
                                           FZORDocument& document) {
    return AddRoadAdjustmentsToSelectedReceivers(window, list, factor, selection,
                                                 document.GetDatabase());
}

// Keyed by roadway and road point ids, so that long lists and selections are not walked
// against each other.
bool AddRoadAdjustmentsToSelectedReceivers(TWindow* window, FRoadAdjustmentOnDemandLSet& list,
                                           double factor,
                                           const std::vector<FScreenEntity*>& selection,
                                           PtBase* base) {
    // The roadways and road points met stay loaded for the call: every entry refers to one,
    // and loading a roadway again for each entry would cost more than all the rest.
    std::vector<PtHolder<PtObject>> kept;
    std::set<PtObjectId> keptIds;
    auto keep = [&](PtObject* o) {
        // An id already in the set ends the call, so a roadway with 200 listed segments is held
        // once, not 200 times.
        if (!o || !keptIds.insert(o->GetId()).second) return;
        o->Hold();
        kept.emplace_back(o);
    };
    // Runs parallel to the list: keys[i] belongs to entry i. Each append and each removal below
    // must be made in both, since pass 2 decides by keys[i] which entry to delete.
    std::vector<SegmentKey> keys;  // of the list's entries, by position
    std::set<SegmentKey> listed, selected;
    for (long i = 0; i < list.GetNum(); ++i) {
        PtHolder<FRoadAdjustment> a;
        // Ends the call before anything was added or removed: without the complete set of keys
        // neither pass could decide rightly.
        if (const int16 st = list.Get(a.out(), i, PtSTART); st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            return true;
        }
        keep(a->GetRoadway());
        keep(a->GetRoadPoint());
        keys.push_back(KeyOf(*a));
        listed.insert(keys.back());
    }
    // Pass 1: the selected segments not yet listed are appended with the factor.
    for (const FScreenEntity* e : selection) {
        if (!IsRoadwaySegmentEntity(e)) continue;
        const SegmentKey key{e->ObjectRef().GetId(), e->FirstPointRef().GetId()};
        // Noted before the test for listed segments, because pass 2 must also keep those already
        // in the list. They keep the factor they have; the given factor goes to new entries alone.
        selected.insert(key);
        if (listed.count(key)) continue;
        PtHolder<FPolylineObject> object;
        PtHolder<FPoint> point;
        if (const int16 st = LoadRoadwaySegment(*e, object, point); st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            break;
        }
        keep(object.get());
        auto* roadway = dynamic_cast<FRoadway*>(object.get());
        auto* roadPoint = dynamic_cast<FRoadPoint*>(point.get());
        if (!roadway || !roadPoint) continue;
        auto* a = new FRoadAdjustment(roadway, roadPoint, 0);
        a->SetAdjustment(factor);
        if (const int16 st = AppendNewRoadPortion(base, list, a); st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            break;
        }
        // A segment that occurs twice in the selection is found here the second time and gets no
        // second entry.
        listed.insert(key);
        keys.push_back(key);
    }
    // Pass 2: what the selection does not hold leaves the list and the run.
    for (long i = 0; i < list.GetNum() && i < static_cast<long>(keys.size());) {
        // With A and B listed and B and C selected, pass 1 has made the list A, B, C and this pass
        // takes out A, leaving B and C. A selection without roadway segments therefore empties the
        // list.
        if (selected.count(keys[static_cast<std::size_t>(i)])) {
            ++i;
            continue;
        }
        // The deletion moves the following entries down by one, so i stays and the key is erased
        // at the same position. After a failure the loop ends, as list and keys might no longer
        // match.
        if (!ReportRoadPortionDelete(window, DeleteRoadPortionAt(list, i), kModule, __LINE__))
            break;
        keys.erase(keys.begin() + i);
    }
    return true;
}

// --- pages -----------------------------------------------------------------------------

FReceiverTabDialog::FReceiverTabDialog(FReceiverDialog* parent, uint32 resId, FReceiver* receiver)
    : FObjectTabDialog(parent, resId, receiver), sequence_(this, 203, 10) {
    sequence_.SetValidator(TransferValidator<FInt32RangeValidator>(0, 30000, 10));
}

void FReceiverTabDialog::SetupWindow() {
    FChildTabDialog::SetupWindow();
    // Shown, never entered.
    if (QWidget* w = sequence_.GetHandle()) w->setEnabled(false);
}

int FReceiverTabDialog::TransferObject(void*, TTransferDirection direction) {
    if (!object_) return 0;
    // Derived pages transfer their own fields first and call this last. It clears the modified
    // marks of the edits, so a page that needs to know what was edited has to ask before calling
    // it.
    sequence_.Transfer(&object_->sequenceNumber_, direction);
    sequence_.ClearModify();
    ClearEditsModified();
    return FObjectTabDialog::TransferObject(nullptr, direction);
}

FReceiverGeometricsDialog::FReceiverGeometricsDialog(FReceiverDialog* parent, FReceiver* receiver)
    : FReceiverTabDialog(parent, kReceiverGeneralDialog, receiver),
      x_(this, 221, 14, 214, new FFloat32RangeValidator(-100000000, 100000000, 14)),
      y_(this, 223, 14, 213, new FFloat32RangeValidator(-100000000, 100000000, 14)),
      z_(this, 222, 14, 211, new FFloat32RangeValidator(-100000000, 100000000, 14)),
      height_(this, 209, 11, 212, new FFloat32RangeValidator(0, 99999, 11)),
      dwellingUnits_(this, 230, 7) {
    dwellingUnits_.SetValidator(TransferValidator<FInt16RangeValidator>(0, 30000, 7));
    // The receiver's position and height enter the calculation, so an edit of these fields is
    // watched as one that affects the results.
    for (TEdit* e : {static_cast<TEdit*>(&x_), static_cast<TEdit*>(&y_), static_cast<TEdit*>(&z_),
                     static_cast<TEdit*>(&height_)})
        WatchEdit(*e, true);
    // The number of dwellings is reported, not computed with.
    WatchEdit(dwellingUnits_, false);
}

int FReceiverGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    const int16 u = dialog_->GetZORDocument()->units;
    // A receiver without a point gets one here, before its coordinates are shown; the Get of entry
    // 0 below would otherwise fail.
    if (direction == tdSetData && object_->points_.GetNum() == 0) {
        // Stored with the receiver when it is applied.
        auto* point = new FPoint();
        object_->points_.Append(point);
        point->Release();
    }
    // Read before any transfer, since the base transfer at the end clears the modified marks.
    const bool moved = x_.IsModified() || y_.IsModified() || z_.IsModified();
    PtHolder<FPoint> point;
    if (const int16 st = object_->points_.Get(point.out(), 0, PtSTART); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return 0;
    }
    x_.TransferValue(point->x_, u, direction);
    y_.TransferValue(point->y_, u, direction);
    z_.TransferValue(point->z_, u, direction);
    // The point is a database object of its own, so new coordinates are stored through it and not
    // through the receiver. It is written only if a coordinate was edited and it is already in the
    // database.
    if (direction == tdGetData && moved && point->IsAssigned())
        if (const int16 st = point->Store(PtFLAT); st != PtOK)
            ReportDBError(this, st, kModule, __LINE__);
    height_.TransferValue(object_->height_, u, direction);
    dwellingUnits_.Transfer(&object_->dwellingUnits_, direction);
    return FReceiverTabDialog::TransferObject(buffer, direction);
}

FReceiverLevelsDialog::FReceiverLevelsDialog(FReceiverDialog* parent, FReceiver* receiver)
    : FReceiverTabDialog(parent, kReceiverLevelsDialog, receiver),
      existing_(this, 210, 11),
      criteria_(this, 201, 10),
      goal_(this, 207, 11),
      increase_(this, 206, 11) {
    existing_.SetValidator(TransferValidator<FFloat32RangeValidator>(0, 999999, 11));
    criteria_.SetValidator(TransferValidator<FInt32RangeValidator>(0, 999999, 10));
    goal_.SetValidator(TransferValidator<FFloat32RangeValidator>(0, 999999, 11));
    increase_.SetValidator(TransferValidator<FFloat32RangeValidator>(0, 999999, 11));
    // Levels and criteria judge the computed levels; they do not change them.
    for (TEdit* e : {&existing_, &criteria_, &goal_, &increase_}) WatchEdit(*e, false);
}

int FReceiverLevelsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    existing_.Transfer(&object_->existingLevel_, direction);
    // Shown and typed as a whole number.
    int32 criteria = static_cast<int32>(std::trunc(object_->impactCriteria_));
    // The field works on an int32 and the receiver holds a float32, hence the local: 66.7 is shown
    // as 66, and get data writes back the whole number in the field.
    criteria_.Transfer(&criteria, direction);
    if (direction == tdGetData) object_->impactCriteria_ = static_cast<float32>(criteria);
    goal_.Transfer(&object_->noiseReductionGoal_, direction);
    increase_.Transfer(&object_->substantialIncrease_, direction);
    return FReceiverTabDialog::TransferObject(buffer, direction);
}

FReceiverFactorsDialog::FReceiverFactorsDialog(FReceiverDialog* parent, FReceiver* receiver)
    : FReceiverTabDialog(parent, kReceiverFactorsDialog, receiver),
      factor_(this, 201, 11),
      show_(this, kIdShowButton) {
    factor_.SetValidator(TransferValidator<FFloat32RangeValidator>(0, 300, 11, "%.1f"));
    WatchEdit(factor_, true);
}

float32 FReceiverFactorsDialog::FieldFactor() {
    // strtod reads the leading number, and empty text gives 0. Nothing is checked against the
    // range here, which is why CmSelect and CmEdit validate the field first.
    return static_cast<float32>(std::strtod(factor_.GetText().c_str(), nullptr));
}

int FReceiverFactorsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    // The field shows decibels while the receiver keeps hundredths: 4.5 in the field is stored as
    // 450.
    if (direction == tdSetData) {
        float32 v = static_cast<float32>(object_->GetAdjustmentFactor());
        factor_.Transfer(&v, direction);
    } else {
        object_->adjustment_ = FieldDecibelsToHundredths(FieldFactor());
    }
    const int result = FReceiverTabDialog::TransferObject(buffer, direction);
    // Comes after the transfer, so that the button follows the list of the receiver now shown.
    UpdateShowButton();
    return result;
}

void FReceiverFactorsDialog::UpdateShowButton() {
    // Without a listed segment there is nothing to show. The control has no widget before its
    // window exists, and the call then does nothing.
    if (QWidget* w = show_.GetHandle())
        w->setEnabled(object_ && object_->adjustments_.GetNum() > 0);
}

bool FReceiverFactorsDialog::EvCommand(uint32 id) {
    switch (id) {
        case kIdShowButton:
            CmShow();
            return true;
        case kIdSelectButton:
            CmSelect();
            return true;
        case kIdEditButton:
            CmEdit();
            return true;
        default:
            return FReceiverTabDialog::EvCommand(id);
    }
}

void FReceiverFactorsDialog::CmShow() {
    if (!object_) return;
    std::vector<std::unique_ptr<FScreenEntity>> owned;
    // The listed segments and then the receiver itself are gathered, so that the plan shows the
    // receiver together with the roads its factors apply to.
    AppendRoadPortionEntities(this, object_->adjustments_, owned, kModule);
    const PtRefBase* at = object_->points_.At(0);
    // A receiver without a point cannot be drawn, so nothing is selected, not even the segments
    // already gathered.
    if (!at) {
        ReportDBError(this, PtErrNotFound, kModule, __LINE__);
        return;
    }
    FPointOnDemand point;
    // Copies the reference and not the point, so the screen entity refers to the receiver's own
    // first point.
    static_cast<PtRefBase&>(point) = *at;
    owned.push_back(std::make_unique<FReceiverScreenEntity>(object_, point));
    SelectEntitiesInPlan(*dialog_->GetZORDocument(), owned, dialog_);
    UpdateShowButton();
}

void FReceiverFactorsDialog::CmSelect() {
    if (!object_) return;
    if (!factor_.IsValid(true)) return;
    // Must precede the request: the reply is handled inside RequestSelection and gives new entries
    // the receiver's stored factor. By the next line the list is final and the button can be
    // updated.
    object_->adjustment_ = FieldDecibelsToHundredths(FieldFactor());
    dialog_->RequestSelection();
    UpdateShowButton();
}

// The list's own transaction nests in the dialog's: a revert of the dialog undoes it too.
void FReceiverFactorsDialog::CmEdit() {
    if (!object_ || !factor_.IsValid(true)) return;
    if (!dialog_->BeginChange()) return;
    // Has to run before the segment dialog opens: the entries must hold the typed factors before
    // rows and entries can shift against each other.
    dialog_->RefillRows();  // factors typed in the sheet stay
    FRoadwayAdjustmentSegmentDialog edit(this, *dialog_->GetZORDocument(), object_->adjustments_,
                                         FieldFactor(), "Adjustment List");
    // Anything but OK leaves the rows as the refill above made them, so neither a further refill
    // nor a change mark is needed.
    if (edit.Execute() != IDOK) return;
    UpdateShowButton();
    // Listed segments and their factors enter the calculation, so the change is marked as
    // affecting the results too.
    dialog_->SetDirty(true, true);
    dialog_->RefillRows();
}

}  // namespace vek
