// rodwydlg.h — the roadway input dialog: a roadway's road points in the points
// sheet, its general properties, flow control and notes on three pages, and
// on the Traffic page the vehicle flows of one segment at a time in a second
// sheet that lies over the points sheet while the page is shown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/flowsheet.h"
#include "dialogs/objpage.h"
#include "dialogs/sgcntdlg.h"
#include "dialogs/trfctdlg.h"
#include "dialogs/validtrs.h"
#include "nobject/fobject.h"
#include "platform/owl/edit.h"
#include "resources/ids.h"

namespace vek {

// Controls of the roadway dialog and its pages.
constexpr int kIdRoadwayWidth = 203;
constexpr int kIdRoadwayWidthLabel = 209;
constexpr int kIdRoadwayPavement = 220;
constexpr int kIdRoadwayOnStructure = 201;
constexpr int kIdRoadwaySpeed = 206;
constexpr int kIdRoadwaySpeedLabel = 212;
constexpr int kIdRoadwayDevice = 208;
constexpr int kIdRoadwayAffected = 143;
constexpr int kIdRoadwayNotes = 210;
constexpr int kIdSegmentCombo = 222;
constexpr int kIdCopyTraffic = 68;
constexpr int kIdSegmentTotalVolume = 223;
constexpr int kIdSegmentLdnAdt = 225;
constexpr int kIdSegmentLdenAdt = 224;

class FRoadwayTrafficChildTabDialog;

class FRoadwayDialog : public FObjectInputDialog<FRoadway> {
public:
    FRoadwayDialog(FZORDocument& document, TWindow* parent = nullptr, uint32 resId = kRoadwayDialog,
                   TModule* module = nullptr);
    ~FRoadwayDialog() override;

    static const char* StaticName();
    const char* GetViewName() override { return StaticName(); }

    void SetupTabs() override;
    void CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) override;
    int16 GetObjectType() override { return 1; }
    void CreateDefaultObject() override;
    // A new roadway let go without being applied takes its own traffic, stored when it was
    // made, with it.
    void SetCurrentObject(PtObject* object) override;
    void UpdateUnitLabels() override;
    PtAllSetBase* CreateAllSet() override;
    int Transfer(void* buffer, TTransferDirection direction) override;

    // "%s\t%d\t%f\t%f\t%f\t%s\t%d\t%s\r": name, number, x, y, z, pavement, on structure, notes.
    std::string FormatRow(PtObject* element, int32 row) override;
    void ParseRow(const std::string& text, PtObject* element) override;
    FRowElementList* GetRowElementSet() override { return object_ ? &object_->points_ : nullptr; }
    PtObject* CreateRowElement() override;

    // On the Traffic tab the row and clipboard commands act on the traffic sheet.
    FFlowSheet* GetCommandSheet() override { return GetCurrentTab() == 1 ? &flows_ : nullptr; }

    bool VnObjectSelected(const ViewNotificationStruct& s) override;
    bool VnPreferencesChanged() override;
    bool VnUserVehiclesChanged();

    // The traffic sheet: the flows of the segment selected on the Traffic page.
    std::string FormatTrafficRow(const FVehicleFlowStruct& flow) {
        return flows_.FormatTrafficRow(flow);
    }
    void ParseTrafficRow(const std::string& text, FVehicleFlowStruct* flow) {
        flows_.ParseTrafficRow(text, flow);
    }
    void FillVehicleTypeList() { flows_.FillVehicleTypes(); }
    // The sheet emptied and, with a selected point, asking for that segment's flows again.
    bool RefreshTrafficSheet(FRoadPoint* selected);
    // The rows changed in the sheet go into the selected segment's flows.
    void CommitHeldTrafficRows() { flows_.SaveHeldRows(); }

    TVbxSpreadSheet& GetTrafficSheet() { return flows_.Sheet(); }
    FRoadway* GetRoadway() const { return object_; }
    // The current page when it is a traffic page.
    FRoadwayTrafficChildTabDialog* GetTrafficPage() const;
    int16 GetRunUnits();

protected:
    void SetupWindow() override;
    void EvSize(uint32 sizeType, const TSize& size) override;

private:
    void EvSpreadChange(int32 col, int32 row);
    void EvSpreadButtonClicked(int32 col, int32 row);
    // The selected segment's traffic choice (held), or none; failures shown with the line.
    FTrafficChoice* LoadSegmentTraffic(int line);

    FFlowSheet flows_;
    std::unique_ptr<FSpreadColumnTitle> titles_[3];
};

// The base of the roadway's pages: the roadway's name in combo box 200.
class FRoadwayTabDialog : public FObjectTabDialog<FRoadwayDialog, FRoadway> {
public:
    FRoadwayTabDialog(FRoadwayDialog* owner, uint32 resId, FRoadway* roadway)
        : FObjectTabDialog(owner, resId, roadway, kIdNameCombo, 51) {}
};

// General: width, pavement type and on-structure flag, the defaults of new points.
class FRoadwayGeometricsDialog : public FRoadwayTabDialog {
public:
    FRoadwayGeometricsDialog(FRoadwayDialog* owner, FRoadway* roadway);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    FFloat32EditConverter& GetWidthEdit() { return width_; }
    TEdit& GetPavementEdit() { return pavement_; }
    TCheckBox& GetOnStructureBox() { return onStructure_; }

private:
    FFloat32EditConverter width_;
    TEdit pavement_;
    TCheckBox onStructure_;
};

// Flow Control: the speed constraint, the control device and the share of vehicles it affects.
class FRoadwayAccelDialog : public FRoadwayTabDialog {
public:
    FRoadwayAccelDialog(FRoadwayDialog* owner, FRoadway* roadway);
    int TransferObject(void* buffer, TTransferDirection direction) override;
    FFloat32EditConverter& GetSpeedEdit() { return speed_; }
    TComboBox& GetDeviceCombo() { return device_; }
    TEdit& GetAffectedEdit() { return affected_; }

protected:
    void SetupWindow() override;

private:
    FFloat32EditConverter speed_;
    TComboBox device_;
    TEdit affected_;
};

using FRoadwayNotesDialog =
    FObjectNotesDialog<FRoadwayTabDialog, kRoadwayNotesDialog, kIdRoadwayNotes>;

// Traffic: one segment at a time, named by the point it starts at, its flows in the traffic
// sheet; Copy All gives every other segment a copy of the selected segment's traffic.
class FRoadwayTrafficChildTabDialog : public FRoadwayTabDialog {
public:
    FRoadwayTrafficChildTabDialog(FRoadwayDialog* owner, uint32 resId, FRoadway* roadway);
    ~FRoadwayTrafficChildTabDialog() override;
    int TransferObject(void* buffer, TTransferDirection direction) override;

    void EvSegmentSelChange();
    void CmCopyTraffic();
    // Selects the segment that starts at the point (the roadway's first when the reference is
    // empty) and shows its flows. The last point names the last segment.
    void SelectSegmentOfPoint(const FPointOnDemand& point);

    FRoadPoint* GetSelectedPoint() const { return selected_; }
    TComboBox& GetSegmentCombo() { return segments_; }
    bool EvCommand(uint32 id) override;

protected:
    void SetupWindow() override;
    void ReleaseSelected();
    // Loads the roadway's point at the position (held) as the selected one; false on failure.
    bool SelectPointAt(long position, int line);
    // The sheet refreshed for the selected segment without rebuilding the segment list.
    void RefreshForSelection();

    TComboBox segments_;
    FRoadPoint* selected_ = nullptr;
    int16 selecting_ = 0;
};

class FRoadwayLeqVolumeDialog : public FRoadwayTrafficChildTabDialog {
public:
    FRoadwayLeqVolumeDialog(FRoadwayDialog* owner, FRoadway* roadway);
};

// A traffic page with one 32-bit total of the segment's traffic choice: the total hourly volume
// or an ADT.
class FRoadwayTotalTrafficDialog : public FTrafficTotalPage<FRoadwayTrafficChildTabDialog> {
public:
    using FTrafficTotalPage::FTrafficTotalPage;
    int TransferObject(void* buffer, TTransferDirection direction) override;
};

class FRoadwayLeqPercentDialog : public FRoadwayTotalTrafficDialog {
public:
    FRoadwayLeqPercentDialog(FRoadwayDialog* owner, FRoadway* roadway);
};

class FRoadwayLdnDialog : public FRoadwayTotalTrafficDialog {
public:
    FRoadwayLdnDialog(FRoadwayDialog* owner, FRoadway* roadway);
};

class FRoadwayCNELDialog : public FRoadwayTotalTrafficDialog {
public:
    FRoadwayCNELDialog(FRoadwayDialog* owner, FRoadway* roadway);
};

// The run's pavement type names; the type of a name compared whole and in its case (-1: none).
int16 PavementTypeOfName(const std::string& name);

}  // namespace vek
