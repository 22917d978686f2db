// flowsheet.h — the vehicle-flow sheet of an input dialog whose objects carry
// traffic of their own (a roadway segment, a parallel-barrier roadway): a
// second sheet that lies over the points sheet while a traffic page is shown.
// Its rows are one traffic choice's flows, asked for as the sheet shows them
// and stored as it lets them go; its row commands store new flows at once,
// inside the dialog's own transaction, so that a revert takes them back.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nobject/trafic.h"
#include "platform/vbx/vbxspread.h"

class QWidget;

namespace vek {

class FSegContDialog;
class FZORDocument;
class FSpreadColumnTitle;

// The traffic sheet of the input dialogs.
constexpr int kIdTrafficSheet = 144;

// The run's traffic entry type (0 .. 3; the hourly volumes when the preferences are missing).
int16 RunTrafficEntryType(FZORDocument& document);

class FFlowSheet {
public:
    // The dialog's answers: the traffic choice whose flows are shown (held for the caller; none
    // when there is none, failures shown with the line), whether the sheet may fetch rows now
    // (a traffic page is being shown, also while it is being made), and whether the traffic
    // tab is the current one (rows are saved only then).
    struct Source {
        std::function<FTrafficChoice*(int line)> load;
        std::function<bool()> canFetch;
        std::function<bool()> pageShown;
    };
    // affectsResults: whether a change of the flows makes the run's results stale.
    FFlowSheet(FSegContDialog& owner, const char* module, bool affectsResults, Source source);
    ~FFlowSheet();

    TVbxSpreadSheet& Sheet() { return *sheet_; }
    const char* GetModule() const { return module_; }

    // After the dialog's own set-up: the columns' widths kept, rows on demand, nothing shown,
    // the vehicle types of the run in column 1.
    void Setup();
    // Onto the points sheet's place with the columns of the entry type, or hidden.
    void Show(QWidget* points, bool shown, int16 entryType);
    // Keeps the sheet on the points sheet's place when the dialog is sized.
    void PlaceOver(QWidget* points);
    void FillVehicleTypes();
    // The speed columns' headings with the speed unit of the run's units.
    void UpdateUnitLabels(int16 units);

    // Emptied; then the sheet asks again for `rows` rows (-1: nothing to show).
    void Refill(int32 rows);
    bool IsFilling() const { return filling_ != 0; }
    // The number of flows of the choice, 0 without one; false when it could not be loaded.
    bool CountFlows(const PtOnDemand<FTrafficChoice>& traffic, int32& rows, int line);

    // The flow's row text, and a row text stored into a flow, in the run's units.
    std::string FormatTrafficRow(const FVehicleFlowStruct& flow);
    void ParseTrafficRow(const std::string& text, FVehicleFlowStruct* flow);

    void QueryRows(TSpreadQueryRows& request);
    // The rows the user changed among these go into their flows, stored at once.
    void SaveRows(int32 first, int32 count);
    void SaveHeldRows();

    void InsertRow();
    void AppendRow();
    void DeleteRow();
    void Copy() { sheet_->SetProp(kSsAction, kSsActionCopy); }
    void Cut() { sheet_->SetProp(kSsAction, kSsActionCut); }
    void Paste() { sheet_->SetProp(kSsAction, kSsActionPaste); }

private:
    // A new flow stored into the choice at row r (beyond the flows: appended).
    void AddFlowRow(int32 r, bool append);
    void WriteRow(int32 row, const std::string& text);
    int16 Units() const;

    FSegContDialog& owner_;
    const char* module_;
    bool affectsResults_;
    Source source_;
    std::unique_ptr<TVbxSpreadSheet> sheet_;
    std::vector<float> widths_;
    int16 filling_ = 0;
    std::unique_ptr<FSpreadColumnTitle> speedTitles_[4];
};

}  // namespace vek
