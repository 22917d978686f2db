/*
 * Lets the user pick roadway segments, each identified by its starting road point, and keeps the
 * picks as stored entries in the caller's list. SetupWindow fills the controls, begins a database
 * transaction and copies the list's items; adding and removing then change database and list at
 * once, and EndTransaction commits, or aborts and puts the copy back. The Selected control and
 * selectedData_ hold the same lines in the same order, so one index serves both. The adjustment
 * variant differs only in the entry that NewEntry makes. The free functions resolve segments to
 * references or objects, append and delete entries, and show entries in the plan view.
 */
#include "dialogs/rodsgdlg.h"

#include <algorithm>
#include <set>

#include "dialogs/recvrdlg.h"
#include "document/poetdoc.h"
#include "document/zordoc.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/owl/help.h"
#include "scrnenty/planenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "RODSGDLG";
constexpr const char* kHelpFile = "vek.hlp";
constexpr uint32 kCmSegmentHelp = 998;
}  // namespace

FRoadwaySegmentDialog::FRoadwaySegmentDialog(TWindow* parent, FZORDocument& document,
                                             PtOnDemandLSet<FRoadPortion>& list,
                                             const std::string& caption, uint32 resId,
                                             TModule* module)
    : TDialog(parent, resId, module),
      document_(document),
      list_(list),
      caption_(caption),
      selected_(this, kIdSelectedList),
      segments_(this, kIdSegmentList),
      roadways_(this, kIdRoadwayCombo) {
    roadways_.OnSelChange([this] { EvRoadwaySelChange(); });
}

FRoadwaySegmentDialog::~FRoadwaySegmentDialog() {
    // However the dialog ends, its transaction does not outlive it.
    if (transaction_ != -1) EndTransaction(false);
    if (roadway_) roadway_->Release();
    if (helpUsed_) WinHelp(this, kHelpFile, HELP_QUIT, 0);
}

// The base call comes first because the controls must exist before they are filled. The
// transaction is begun last, after the initial reads, and the copy in saved_ is taken before the
// user can change anything.
void FRoadwaySegmentDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetCaption(caption_);
    modified_ = false;
    ClearObjectNameList(selectedData_);
    for (long i = 0; i < list_.GetNum(); ++i) {
        FRoadPortion* entry = nullptr;
        if (const int16 st = list_.Get(entry, i, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        AddToObjectNameList(selectedData_, entry);
        entry->Release();
    }
    if (PtBase* base = document_.GetDatabase()) {
        FRoadwayAllSet all(base);
        FillObjectNameList(roadwayData_, &all);
        FRoadwayAllSet first(base);
        // The reference obtained here is kept in roadway_ until another roadway is chosen or the
        // dialog is destroyed. After a failed load roadway_ is null, and FillControls then leaves
        // the segment list empty.
        if (first.GetNum() > 0 && first.Get(roadway_, 0, PtSTART) != PtOK) roadway_ = nullptr;
    }
    FillControls();
    selected_.Transfer(selectedData_, tdSetData);
    if (PtBase* base = document_.GetDatabase()) {
        if (const int16 st = base->BeginTransaction(); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
        } else {
            // The depth identifies this dialog's own transaction, so EndTransaction can tell
            // whether it is still the innermost one.
            transaction_ = base->GetTransactionDepth();
            saved_ = list_.Items();
        }
    }
}

void FRoadwaySegmentDialog::FillControls() {
    roadways_.Transfer(roadwayData_, tdSetData);
    segments_.ClearList();
    if (!roadway_) return;
    roadways_.SetSelIndex(IndexOfObjectInNameList(roadwayData_, roadway_));
    // Every point but the last begins a segment.
    const long count = roadway_->points_.GetNum();
    for (long i = 0; i + 1 < count; ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = roadway_->points_.Get(p, i, PtSTART); st != PtOK) {
            // Reaching the end of the set just stops the filling; other failures are reported
            // first.
            if (st != kEndOfSet) ReportDBError(this, st, kModule, __LINE__);
            break;
        }
        segments_.AddString(std::to_string(p->number_));
        p->Release();
    }
}

// Loads the newly chosen roadway before letting go of the current one, so a failed load leaves
// roadway_ usable. On success the loaded reference passes to roadway_ and is not released here.
void FRoadwaySegmentDialog::EvRoadwaySelChange() {
    const FObjectRef* ref = roadwayData_.At(roadways_.GetSelIndex());
    FRoadway* chosen = nullptr;
    PtObject* loaded = nullptr;
    if (ref && ref->Get(loaded) == PtOK) chosen = dynamic_cast<FRoadway*>(loaded);
    if (!chosen) {
        if (loaded) loaded->Release();
        ReportDBError(this, PtErrNotFound, kModule, __LINE__);
        // The combo box has already moved to the new name; it is set back so that it agrees with
        // roadway_, whose points CmAdd reads.
        roadways_.SetSelIndex(IndexOfObjectInNameList(roadwayData_, roadway_));
        return;
    }
    if (roadway_) roadway_->Release();
    roadway_ = chosen;
    FillControls();  // the Selected list and its selection stay as they are
}

// Makes the entry that CmAdd stores and appends; a derived dialog overrides it to preset more
// fields. The caller owns the returned reference.
FRoadPortion* FRoadwaySegmentDialog::NewEntry(FRoadway* roadway, FRoadPoint* roadPoint) {
    return new FRoadPortion(roadway, roadPoint);
}

void FRoadwaySegmentDialog::CmAdd() {
    std::vector<int> lines = segments_.GetSelIndices();
    if (lines.empty() || !roadway_) {
        MessageBox(this, ApplicationText(25046), "Add Error", MB_OK | MB_ICONSTOP);
        return;
    }
    std::sort(lines.begin(), lines.end());
    // The road points the list already names, by id.
    std::set<PtObjectId> listed;
    // Entries that cannot be loaded are passed over, so their road points do not count as listed.
    for (long i = 0; i < list_.GetNum(); ++i) {
        PtHolder<FRoadPortion> entry;
        if (list_.Get(entry.out(), i, PtSTART) == PtOK)
            listed.insert(entry->RoadPointRef().GetId());
    }
    PtBase* base = document_.GetDatabase();
    for (int line : lines) {
        PtHolder<FRoadPoint> point;
        if (const int16 st = roadway_->points_.Get(point.out(), line, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            continue;
        }
        // A road point already listed is skipped silently, which keeps one entry per segment even
        // when the user adds the same lines twice.
        if (listed.count(point->GetId())) continue;
        FRoadPortion* entry = NewEntry(roadway_, point.get());
        point.reset();
        // Without a database the status becomes an error, so the entry takes the same
        // report-and-release path as a failed store.
        int16 st = base ? entry->Assign(base) : int16{PtErrNotAssigned};
        if (st == PtOK) st = entry->Store(PtFLAT);
        if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            entry->Release();
            continue;
        }
        const int before = selectedData_.GetCount();
        AddToObjectNameList(selectedData_, entry);
        // The name list may not take the entry; comparing the counts shows whether it did, and
        // only then does the control get a line, so the two stay in step.
        if (selectedData_.GetCount() > before)
            selected_.AddString(selectedData_.GetStrings().back());
        listed.insert(entry->RoadPointRef().GetId());
        st = list_.Append(entry);
        entry->Release();
        modified_ = true;
        if (st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            break;
        }
    }
    segments_.SetSelIndex(-1);
    modified_ = true;
}

// Accepts null. Both references must be set because LoadRoadwaySegment loads the point and the
// object through them.
bool IsRoadwaySegmentEntity(const FScreenEntity* e) {
    return e && e->GetEntityType() == kEntityRoadway && !e->FirstPointRef().IsEmpty() &&
           !e->ObjectRef().IsEmpty();
}

// Finds the segment that begins at the given point and hands out references to its two ends,
// without loading the points. With points P, Q, R, starting at Q gives Q and R; starting at R,
// which has no successor, gives R twice. False when the point is not in the set. The set is left
// positioned at the start point, which AppendRoadPortionEntities reads afterwards.
bool SegmentRefs(FPointOnDemandLSet& points, FPoint* first, FPointOnDemand& a, FPointOnDemand& b) {
    if (points.Find(first) != PtOK) return false;
    const long pos = points.GetPos();
    const PtRefBase* here = points.At(pos);
    const PtRefBase* next = points.At(pos + 1);
    if (!here) return false;
    static_cast<PtRefBase&>(a) = *here;
    static_cast<PtRefBase&>(b) = next ? *next : *here;
    return true;
}

// Loads the start point, then the object; the object is not tried when the point fails, and the
// first failing status is returned.
int16 LoadRoadwaySegment(const FScreenEntity& e, PtHolder<FPolylineObject>& object,
                         PtHolder<FPoint>& point) {
    int16 st = e.FirstPointRef().Get(point.out());
    if (st == PtOK) st = e.ObjectRef().Get(object.out());
    return st;
}

// Takes over the caller's reference: the portion is released on every path, so the caller must not
// use it afterwards. Each step runs only if the one before it succeeded.
int16 AppendNewRoadPortion(PtBase* base, PtOnDemandLSet<FRoadPortion>& list,
                           FRoadPortion* portion) {
    int16 st = base ? portion->Assign(base) : int16{PtErrNotAssigned};
    if (st == PtOK) st = portion->Store(PtFLAT);
    if (st == PtOK) st = list.Append(portion);
    portion->Release();
    return st;
}

// Entries without a roadway or start point, or whose point is no longer in the roadway, are
// skipped without a message. A load error ends the loop, but the entities made so far stay in
// owned.
void AppendRoadPortionEntities(TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                               std::vector<std::unique_ptr<FScreenEntity>>& owned,
                               const char* module) {
    const long count = list.GetNum();
    for (long i = 0; i < count; ++i) {
        PtHolder<FRoadPortion> portion;
        if (const int16 st = list.Get(portion.out(), i, PtSTART); st != PtOK) {
            ReportDBError(window, st, module, __LINE__);
            break;
        }
        FRoadway* roadway = portion->GetRoadway();
        FRoadPoint* start = portion->GetRoadPoint();
        FPointOnDemand a, b;
        // The position was set by SegmentRefs in the condition above; the flag is 1 only for the
        // roadway's first segment, whose start is at position 0.
        if (roadway && start && SegmentRefs(roadway->points_, start, a, b))
            owned.push_back(std::make_unique<FRoadwayScreenEntity>(
                a, b, roadway, static_cast<int16>(roadway->points_.GetPos() == 0)));
    }
}

// The notification points to a local vector of borrowed pointers, so it is valid only during the
// call; owned keeps the entities.
void SelectEntitiesInPlan(FZORDocument& document,
                          const std::vector<std::unique_ptr<FScreenEntity>>& owned, TView* sender) {
    std::vector<FScreenEntity*> entities;
    for (const auto& e : owned) entities.push_back(e.get());
    SelectionNotification show{&entities, 1};
    document.Notify<vnSelectInPlan>(show, sender);
}

// Zero and positive statuses count as deleted, though a warning may be shown; only a negative
// status is an error and returns false.
bool ReportRoadPortionDelete(TWindow* window, int16 status, const char* module, int line) {
    WarnLinkRemains(window, status, module, line);
    if (status >= 0) return true;
    ReportDBError(window, status, module, line);
    return false;
}

// Takes one line out of the name list, the control and the database list. The id is read first
// because the reference belongs to the name list entry about to be removed.
void FRoadwaySegmentDialog::RemoveLine(int line) {
    const FObjectRef* ref = selectedData_.At(line);
    const PtObjectId id = ref ? ref->GetId() : kNoObject;
    RemoveFromObjectNameList(selectedData_, line, true);
    selected_.DeleteString(line);
    // By reference: a line's position differs from its entry's once an entry is not listed.
    for (long i = 0; i < list_.GetNum(); ++i) {
        const PtRefBase* at = list_.At(i);
        if (!at || at->GetId() != id) continue;
        ReportRoadPortionDelete(this, DeleteRoadPortionAt(list_, i), kModule, __LINE__);
        return;
    }
}

void FRoadwaySegmentDialog::CmRemove() {
    std::vector<int> lines = selected_.GetSelIndices();
    if (lines.empty()) {
        MessageBox(this, ApplicationText(25047), "Remove Error", MB_OK | MB_ICONSTOP);
        return;
    }
    // From the last, so that the lines still to go keep their positions.
    std::sort(lines.rbegin(), lines.rend());
    for (int line : lines) RemoveLine(line);
    modified_ = true;
}

void FRoadwaySegmentDialog::CmRemoveAll() {
    // With nothing to remove, modified_ keeps its value, so OK on an untouched dialog still ends
    // as a cancel.
    if (selectedData_.GetCount() == 0) return;
    while (selectedData_.GetCount() > 0) RemoveLine(0);
    modified_ = true;
}

// Ends the dialog's transaction at most once and returns true only if the requested commit or
// abort succeeded.
bool FRoadwaySegmentDialog::EndTransaction(bool commit) {
    PtBase* base = document_.GetDatabase();
    const int16 depth = transaction_;
    // Cleared before anything else, so a later call, such as the destructor's, finds nothing left
    // to end.
    transaction_ = -1;
    if (!base || depth == -1 || base->GetTransactionDepth() != depth) return false;
    const int16 st = commit ? base->CommitTransaction() : base->AbortTransaction();
    if (st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        // A commit that failed leaves nothing half done.
        if (commit && base->GetTransactionDepth() == depth) base->AbortTransaction();
    }
    // Aborting undoes the database but not the list in memory, so its items are put back from the
    // copy taken in SetupWindow.
    if (st != PtOK || !commit) list_.Items() = saved_;
    return st == PtOK;
}

// IDOK is returned only after a successful commit, so the caller can take it to mean that the list
// has changed.
void FRoadwaySegmentDialog::CmOk() {
    if (modified_ && EndTransaction(true)) {
        CloseWindow(IDOK);
        return;
    }
    // Nothing changed, or the commit failed and was undone: the caller stores nothing.
    if (transaction_ != -1) EndTransaction(false);
    CloseWindow(IDCANCEL);
}

// Asks only if something was changed. Yes goes through CmOk, which still ends with IDCANCEL if the
// commit fails; No discards the changes; any other answer keeps the dialog and its transaction
// open.
void FRoadwaySegmentDialog::CmCancel() {
    if (modified_) {
        switch (MessageBox(this, ApplicationText(25045), "Save Changes",
                           MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES:
                CmOk();
                return;
            case IDNO:
                break;
            default:
                return;
        }
    }
    EndTransaction(false);
    CloseWindow(IDCANCEL);
}

void FRoadwaySegmentDialog::CmHelp() {
    helpUsed_ = true;
    WinHelp(this, kHelpFile, HELP_CONTEXT, GetResId());
}

bool FRoadwaySegmentDialog::EvCommand(uint32 id) {
    switch (id) {
        case IDCANCEL:  // the Cancel button undoes everything without asking
            EndTransaction(false);
            CloseWindow(IDCANCEL);
            return true;
        case kIdAddSegments:
            CmAdd();
            return true;
        case kIdRemoveSegments:
            CmRemove();
            return true;
        case kIdRemoveAllSegments:
            CmRemoveAll();
            return true;
        case kCmSegmentHelp:
            CmHelp();
            return true;
        default:
            return TDialog::EvCommand(id);
    }
}

FRoadwayAdjustmentSegmentDialog::FRoadwayAdjustmentSegmentDialog(
    TWindow* parent, FZORDocument& document, FRoadAdjustmentOnDemandLSet& list, float32 factor,
    const std::string& caption, uint32 resId, TModule* module)
    : FRoadwaySegmentDialog(parent, document, list, caption, resId, module), factor_(factor) {}

// Gives each new entry the dialog's factor, converted from decibels to the hundredths that
// adjustment_ holds: 0.7 dB becomes 70. Entries already in the list keep their own adjustment,
// since CmAdd skips their road points.
FRoadPortion* FRoadwayAdjustmentSegmentDialog::NewEntry(FRoadway* roadway, FRoadPoint* roadPoint) {
    auto* entry = new FRoadAdjustment(roadway, roadPoint, 0);
    entry->adjustment_ = FieldDecibelsToHundredths(factor_);
    return entry;
}

}  // namespace vek
