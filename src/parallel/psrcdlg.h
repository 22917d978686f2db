// psrcdlg.h — the input dialog of a parallel-barrier design's roadways (its
// sources): the name, pavement type and the place of its one point in the
// cross section (Horiz, Z) on the General page, the roadway's own traffic on
// the Traffic page — a page of the run's traffic entry type over the flows in
// a second sheet — and the notes. The sequence number is shown, not entered.
#pragma once
#include <memory>
#include <string>

#include "dialogs/flowsheet.h"
#include "parallel/pmembdlg.h"

namespace vek {

class FParallelSourceDialog : public FParallelMemberDialog<TLSource> {
public:
    // Bound to the design that ShowParallelSourceDialog hands over (none outside it).
    explicit FParallelSourceDialog(FZORDocument& document, TWindow* parent = nullptr);
    ~FParallelSourceDialog() override;

    static const char* StaticName() { return "Parallel Roadways Input"; }
    const char* GetBaseName() const override { return StaticName(); }
    PtOnDemandLSet<TLSource>& MemberList(TLDesign& design) override { return design.sources_; }
    TLSource* NewMember(FPreferences& preferences, TLDesign& design) override {
        return preferences.NewTLSource(&design, nullptr);
    }
    const char* GetModule() const override { return "PSOURDLG"; }

    int16 GetObjectType() override { return 11; }
    // A roadway that never reached the run takes its own traffic with it when it is let go.
    void SetCurrentObject(PtObject* object) override;
    // The roadway goes with its point and its own traffic.
    int16 DeleteStoredObject(PtObject& object) override;
    // Apply: the views told the roadway's traffic changed (48).
    bool VnCommit(bool force) override;
    // The run's preferences changed (50): the traffic tab follows the entry type.
    bool VnPreferencesChanged() override;
    // The user-defined vehicles changed (46): the vehicle-type choices again.
    bool VnUserVehiclesChanged();
    void UpdateUnitLabels() override;

    void SetupTabs() override;
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;

    // On the Traffic tab the row and clipboard commands act on the traffic sheet; elsewhere no
    // point rows are inserted, appended or deleted: a roadway has exactly one point.
    bool RowCommandsOn() override { return IsTrafficTab(); }
    FFlowSheet* GetCommandSheet() override { return IsTrafficTab() ? &flows_ : nullptr; }
    void InsertRow() override;
    void AppendRow() override;
    void DeleteRow() override;

    // The traffic sheet and its rows.
    FFlowSheet& GetFlows() { return flows_; }
    TVbxSpreadSheet& GetTrafficSheet() { return flows_.Sheet(); }
    std::string FormatTrafficRow(const FVehicleFlowStruct& flow) {
        return flows_.FormatTrafficRow(flow);
    }
    void ParseTrafficRow(const std::string& text, FVehicleFlowStruct* flow) {
        flows_.ParseTrafficRow(text, flow);
    }
    // Emptied and asking again for the roadway's flows (none while it is not stored).
    bool RefreshTrafficSheet();

    TLSource* GetSource() const { return GetMember(); }
    bool IsTrafficTab() const { return GetCurrentTab() == 1; }

protected:
    void SetupWindow() override;
    void EvSize(uint32 sizeType, const TSize& size) override;

private:
    // The roadway's traffic choice (held), or none; failures shown with the line.
    FTrafficChoice* LoadTraffic(int line);
    // Tells the views the roadway's traffic changed (48).
    void NotifyTrafficChanged();

    FFlowSheet flows_;
};

using FParallelSourceTabDialog = FParallelMemberTabDialog<TLSource, FParallelSourceDialog>;
using FParallelSourceNotesDialog = FParallelMemberNotesPage<TLSource, FParallelSourceDialog>;

// General: the pavement type besides the roadway's point.
class FParallelSourceGeometricsDialog
    : public FParallelMemberPointPage<TLSource, FParallelSourceDialog> {
public:
    FParallelSourceGeometricsDialog(FParallelSourceDialog* parent, TLSource* source);
    int TransferObject(void* buffer, TTransferDirection direction) override;

private:
    TEdit pavement_;
};

// The traffic pages, one per entry type: the flows in the traffic sheet and, for the percentage
// entry types, the total they are shares of (total hourly volume, Ldn ADT or Lden ADT) in an
// edit.
class FParallelSourceTrafficChildTabDialog : public FParallelSourceTabDialog {
public:
    // totalId 0 and no field: the hourly volumes' page, without a total.
    FParallelSourceTrafficChildTabDialog(FParallelSourceDialog* parent, uint32 resId,
                                         TLSource* source, int totalId = 0,
                                         int32 FTrafficChoice::*total = nullptr);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    TEdit* GetTotalEdit() { return total_.get(); }

private:
    std::unique_ptr<TEdit> total_;
    int32 FTrafficChoice::*field_;
};

// The run's roadway dialog bound to the design, brought to the front, or a new one bound to it;
// null when none could be made.
FParallelSourceDialog* ShowParallelSourceDialog(FZORDocument& document, TLDesign* design);

}  // namespace vek
