// rodsgdlg.h — the modal list of roadway segments: a barrier point's shielded
// or reflected roadway segments, or a receiver's adjusted ones, edited by
// picking segments of the run's roadways. The caller's list is changed in
// place inside a transaction of the dialog's own: OK with changes commits it,
// every other way out undoes all of it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/namelist.h"
#include "nobject/fobject.h"
#include "platform/owl/controls.h"
#include "platform/owl/dialog.h"
#include "resources/ids.h"

namespace vek {

class FScreenEntity;
class FZORDocument;
class TView;
class TWindow;

// What the barrier and receiver dialogs share of their lists of roadway segments.

// A roadway segment of the plan view's selection: a roadway entity with its object and first
// point.
bool IsRoadwaySegmentEntity(const FScreenEntity* entity);
// The list's point refs of the segment that begins at the point: the point and the next one of
// the polyline's list (the same point again at the end). False when the point is not listed.
bool SegmentRefs(FPointOnDemandLSet& points, FPoint* first, FPointOnDemand& a, FPointOnDemand& b);
// The roadway (object) and the road point that begins a roadway segment entity, loaded into the
// holders. The status of the first load that failed, or PtOK.
int16 LoadRoadwaySegment(const FScreenEntity& entity, PtHolder<FPolylineObject>& object,
                         PtHolder<FPoint>& point);
// A new portion attached to the run, stored flat (a deep store would write its roadway with all
// the points once more) and appended to the list; the caller's reference is let go either way.
// The status of the first step that failed, or PtOK.
int16 AppendNewRoadPortion(PtBase* base, PtOnDemandLSet<FRoadPortion>& list, FRoadPortion* portion);
// The plan entities of the list's roadway segments appended to owned; an entry whose roadway or
// road point is gone is passed over, and a failure to load one is reported and ends the walk.
void AppendRoadPortionEntities(TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                               std::vector<std::unique_ptr<FScreenEntity>>& owned,
                               const char* module);
// The run's plan views select (and show) the entities; the sender is told nothing.
void SelectEntitiesInPlan(FZORDocument& document,
                          const std::vector<std::unique_ptr<FScreenEntity>>& owned, TView* sender);

// Shows the status of a road portion's delete (DeleteRoadPortion, DeleteRoadPortionAt): a
// warning (a positive status) as 25622, a failure in the database's box. False on a failure.
bool ReportRoadPortionDelete(TWindow* window, int16 status, const char* module, int line);

// Controls of the segment list dialog.
constexpr int kIdSegmentList = 300;
constexpr int kIdSelectedList = 301;
constexpr int kIdRoadwayCombo = 302;
constexpr int kIdAddSegments = 45;
constexpr int kIdRemoveSegments = 46;
constexpr int kIdRemoveAllSegments = 48;

class FRoadwaySegmentDialog : public TDialog {
public:
    FRoadwaySegmentDialog(TWindow* parent, FZORDocument& document,
                          PtOnDemandLSet<FRoadPortion>& list, const std::string& caption,
                          uint32 resId = kRoadwaySegmentListDialog, TModule* module = nullptr);
    ~FRoadwaySegmentDialog() override;

    virtual void SetDirty(bool modified) { modified_ = modified; }
    // Adds the chosen segments of the current roadway that the list does not hold yet.
    virtual void CmAdd();
    void CmRemove();
    void CmRemoveAll();
    // Commits and answers 1 when the list changed; else aborts and answers 2.
    void CmOk() override;
    // Escape and the close box: with changes, asks whether they are kept.
    void CmCancel() override;
    void CmHelp();
    void EvRoadwaySelChange();
    bool EvCommand(uint32 id) override;

    bool IsDirty() const { return modified_; }
    FRoadway* GetCurrentRoadway() const { return roadway_; }
    TListBox& GetSelectedList() { return selected_; }
    TListBox& GetSegmentList() { return segments_; }
    TComboBox& GetRoadwayCombo() { return roadways_; }

protected:
    void SetupWindow() override;
    // Set data fills the controls from the current roadway and the list.
    void FillControls();
    // A new entry of the list's class for the segment beginning at the road point.
    virtual FRoadPortion* NewEntry(FRoadway* roadway, FRoadPoint* roadPoint);
    // Ends the dialog's transaction: committed (true) or aborted.
    bool EndTransaction(bool commit);
    // Removes the entry of a line of the Selected list, found in the list by reference.
    void RemoveLine(int line);

    FZORDocument& document_;
    PtOnDemandLSet<FRoadPortion>& list_;

private:
    FObjectSelectNameListData selectedData_;
    FObjectSelectNameListComboData roadwayData_;
    FRoadway* roadway_ = nullptr;
    std::string caption_;
    TListBox selected_, segments_;
    TComboBox roadways_;
    bool modified_ = false;
    bool helpUsed_ = false;
    int16 transaction_ = -1;  // the depth of the dialog's transaction while it is open
    // The list as it was: an abort restores the stored objects, this the caller's list.
    std::vector<PtRefBase> saved_;
};

// The receiver's list: entries added carry the factor.
class FRoadwayAdjustmentSegmentDialog : public FRoadwaySegmentDialog {
public:
    FRoadwayAdjustmentSegmentDialog(TWindow* parent, FZORDocument& document,
                                    FRoadAdjustmentOnDemandLSet& list, float32 factor,
                                    const std::string& caption,
                                    uint32 resId = kRoadwaySegmentListDialog,
                                    TModule* module = nullptr);

protected:
    FRoadPortion* NewEntry(FRoadway* roadway, FRoadPoint* roadPoint) override;

private:
    float32 factor_;
};

}  // namespace vek
