/*
 * Runs the sheet of vehicle flows that takes the place of a dialog's points sheet, and moves its
 * rows to and from a traffic choice. Rows load on demand: the sheet asks for them through
 * QueryRows and gives them back through SaveRows before it drops them. Both get the traffic from
 * source_.load and must release it. Edits mark the owner dirty, while added and deleted flows are
 * stored at once inside the owner's change. Setup has to run before Show can choose columns, since
 * it records their widths.
 */
#include "dialogs/flowsheet.h"

#include <QWidget>
#include <algorithm>

#include "dialogs/sgcntdlg.h"
#include "dialogs/sprddlg.h"
#include "dialogs/trfctdlg.h"
#include "nobject/prefer.h"
#include "platform/db/dberror.h"
#include "resources/ids.h"

namespace vek {

namespace {
// The columns each traffic entry type shows besides the vehicle type: 0 the hourly volume and
// speed, 1 the percentage and its speed, 2 Ldn's day and night shares and speed, 3 Lden's.
constexpr int kShownByEntryType[4][5] = {{2, 3}, {4, 5}, {6, 7, 8}, {9, 10, 11, 12}};
// Tells how many places of the matching row above are in use; the others are filled with 0. Type 0
// uses two of five, columns 2 and 3.
constexpr int kShownCount[4] = {2, 2, 3, 4};
}  // namespace

int16 RunTrafficEntryType(FZORDocument& document) {
    PtHolder<FPreferences> preferences = document.GetPreferences();
    const int16 type = preferences ? preferences->trafficEntryType_ : kEntryHourly;
    // The result indexes the column tables, so a value outside 0 to 3 becomes the hourly type, as
    // does a run without preferences.
    return type >= 0 && type <= 3 ? type : kEntryHourly;
}

FFlowSheet::FFlowSheet(FSegContDialog& owner, const char* module, bool affectsResults,
                       Source source)
    : owner_(owner),
      module_(module),
      affectsResults_(affectsResults),
      source_(std::move(source)),
      sheet_(std::make_unique<TVbxSpreadSheet>(&owner, kIdTrafficSheet)) {
    sheet_->OnChange([this](const TSpreadChange&) { owner_.SetDirty(true, affectsResults_); });
    sheet_->OnEditChange([this](const TSpreadEditChange& e) {
        // The cell type belongs to the cell that kSsCol and kSsRow select, so both are set before
        // it is read. Just the types 1 to 3 mark the dialog dirty while the edit is still going
        // on.
        TVbxSpreadSheet& s = *sheet_;
        s.SetProp(kSsCol, e.col);
        s.SetProp(kSsRow, e.row);
        const int32 kind = s.GetPropInt(kSsCellType);
        if (kind == 1 || kind == 2 || kind == 3) owner_.SetDirty(true, affectsResults_);
    });
    sheet_->OnQueryRows([this](TSpreadQueryRows& q) { QueryRows(q); });
    sheet_->OnDiscardRows([this](const TSpreadDiscardRows& d) {
        // A dropped row takes its text along, so changed rows are stored now, provided the page is
        // shown.
        if (source_.pageShown()) SaveRows(d.firstRow, d.rowCount);
    });
}

FFlowSheet::~FFlowSheet() = default;

int16 FFlowSheet::Units() const { return owner_.GetZORDocument()->units; }

void FFlowSheet::Setup() {
    TVbxSpreadSheet& s = *sheet_;
    // Column 0, the row headings, counts too, so that a column's number is also its index in
    // widths_: 12 columns give 13 entries.
    const int32 columns = s.GetPropInt(kSsMaxCols) + 1;
    widths_.assign(static_cast<std::size_t>(columns), 0);
    for (int32 c = 0; c < columns; ++c)
        s.GetProp(kSsColWidth, widths_[static_cast<std::size_t>(c)], c);
    s.SetProp(kSsRowsOnDemand, 1);
    s.SetProp(kSsBufferAround, 5);
    s.SetProp(kSsBufferKeep, 10);
    s.SetProp(kSsBufferSetting1, 0);
    s.SetProp(kSsBufferSetting2, 0);
    // No row count is set yet. The methods that read this property back treat a negative value as
    // 0.
    s.SetProp(kSsOnDemandRows, -1);
    FillVehicleTypes();
}

void FFlowSheet::Show(QWidget* points, bool shown, int16 entryType) {
    QWidget* flows = sheet_->GetHandle();
    if (!shown) {
        if (flows) flows->hide();
        if (points) points->show();
        return;
    }
    if (points) points->hide();
    if (flows) {
        // The flow sheet takes over the exact place of the points, which keep their geometry while
        // hidden.
        if (points) flows->setGeometry(points->geometry());
        flows->show();
    }
    // Without Setup there are no widths to restore, and the columns stay as they are.
    if (widths_.empty()) return;
    if (entryType < 0 || entryType > 3) entryType = 0;
    TVbxSpreadSheet& s = *sheet_;
    s.SetProp(kSsRedraw, 0);
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        // Columns 0 and 1 stay for every type. The others are hidden by a width of 0 and come back
        // with their recorded width: type 2 shows 0, 1, 6, 7 and 8. Redrawing is off meanwhile.
        bool visible = c <= 1;
        for (int i = 0; i < kShownCount[entryType]; ++i)
            if (static_cast<int>(c) == kShownByEntryType[entryType][i]) visible = true;
        s.SetProp(kSsColWidth, visible ? widths_[c] : 0.0f, static_cast<int32>(c));
    }
    s.SetProp(kSsRedraw, 1);
}

// Moves the flow sheet onto the points without changing which of the two is visible, unlike Show.
void FFlowSheet::PlaceOver(QWidget* points) {
    QWidget* flows = sheet_->GetHandle();
    if (!points || !flows) return;
    flows->setGeometry(points->geometry());
    sheet_->SetProp(kSsResized, 0);
    sheet_->SetProp(kSsResized, 1);
    flows->update();
}

void FFlowSheet::FillVehicleTypes() {
    SetVehicleTypeChoices(*sheet_, VehicleTypeChoices(*owner_.GetZORDocument()));
}

void FFlowSheet::UpdateUnitLabels(int16 units) {
    const char* speed = Float32KilometersMilesPerHour().UnitLabel(units);
    // These are the speed columns, the last one of each entry type's set. Their title objects are
    // made at the first call and afterwards just get the new unit.
    const int32 columns[4] = {3, 5, 8, 12};
    for (int i = 0; i < 4; ++i) {
        if (!speedTitles_[i])
            speedTitles_[i] = std::make_unique<FSpreadColumnTitle>(columns[i], *sheet_);
        speedTitles_[i]->SetUnit(speed);
    }
}

std::string FFlowSheet::FormatTrafficRow(const FVehicleFlowStruct& flow) {
    return FormatFlowRow(flow, Units());
}

void FFlowSheet::ParseTrafficRow(const std::string& text, FVehicleFlowStruct* flow) {
    ParseFlowRow(text, flow, Units());
}

// No traffic at all is a success with 0 rows. False means the traffic could not be loaded; the
// error is then reported with the caller's line number, and rows is 0.
bool FFlowSheet::CountFlows(const PtOnDemand<FTrafficChoice>& traffic, int32& rows, int line) {
    rows = 0;
    if (traffic.IsEmpty()) return true;
    FTrafficChoice* choice = nullptr;
    if (const int16 st = traffic.Get(choice); st != PtOK || !choice) {
        ReportDBError(&owner_, st, module_, line);
        return false;
    }
    rows = static_cast<int32>(choice->flows_.GetNum());
    choice->Release();
    return true;
}

void FFlowSheet::Refill(int32 rows) {
    // Refilling may make the sheet drop its old rows. While this is set, SaveRows ignores them, so
    // they cannot be written into the traffic now being shown.
    filling_ = 1;
    RefillOnDemand(*sheet_, rows);
    filling_ = 0;
}

// The program's own text in a row does not count as the user's change.
void FFlowSheet::WriteRow(int32 row, const std::string& text) {
    // kSsClip writes into the selected block, so the row must be selected first.
    SelectRowBlock(*sheet_, row);
    sheet_->SetProp(kSsClip, text);
    sheet_->SetRowUnchanged(row);
}

// A row past the flows is blank and does not count as loaded.
void FFlowSheet::QueryRows(TSpreadQueryRows& request) {
    if (!source_.canFetch()) return;
    FTrafficChoice* traffic = source_.load(__LINE__);
    if (!traffic) return;
    AnswerRowQuery(
        *sheet_, traffic->flows_, request, false,
        [this](FVehicleFlowStruct* flow, int32) { return FormatTrafficRow(*flow); },
        [this](int32 row, const std::string& text) { WriteRow(row, text); }, &owner_, module_);
    traffic->Release();
}

// Rows still in the sheet's buffer have not been through a discard, so their changes are stored
// from here.
void FFlowSheet::SaveHeldRows() {
    SaveRows(sheet_->GetPropInt(kSsFirstHeldRow), sheet_->GetPropInt(kSsHeldRows));
}

// As for the points, only the rows the user changed are stored.
void FFlowSheet::SaveRows(int32 first, int32 count) {
    if (!source_.pageShown() || filling_) return;
    FTrafficChoice* traffic = source_.load(__LINE__);
    if (!traffic) return;
    SaveChangedRows(
        *sheet_, traffic->flows_, first, count,
        [this](const std::string& text, FVehicleFlowStruct* flow) { ParseTrafficRow(text, flow); },
        &owner_, module_);
    traffic->Release();
}

// r is a row of the sheet, counted from 1; an append ignores the value passed and works out its
// own. The sheet changes after all storing has succeeded, so a failure leaves its rows as they
// were.
void FFlowSheet::AddFlowRow(int32 r, bool append) {
    // The new flow is stored inside the dialog's transaction, so that a revert takes it back.
    if (!owner_.PageFieldsValid()) return;
    if (!owner_.BeginChange(affectsResults_)) return;
    FTrafficChoice* traffic = source_.load(__LINE__);
    if (!traffic) return;
    TVbxSpreadSheet& s = *sheet_;
    const int32 m = std::max<int32>(s.GetPropInt(kSsOnDemandRows), 0);
    if (append) r = static_cast<int32>(traffic->flows_.GetNum()) + 1;
    PtHolder<FVehicleFlowStruct> flow(new FVehicleFlowStruct());
    // The order counts: the flow joins the database and is stored before the list takes it, and
    // the traffic is stored last, with its list already changed.
    int16 st = flow->Assign(owner_.GetZORDocument()->GetDatabase());
    if (st == PtOK) st = flow->Store();
    if (st == PtOK) {
        // A row beyond the stored flows turns into an append: with 2 flows, row 5 becomes row 3.
        // Row 2 is inserted at index 1, since the list counts from 0.
        if (traffic->flows_.GetNum() < r) {
            r = static_cast<int32>(traffic->flows_.GetNum()) + 1;
            st = traffic->flows_.Append(flow.get());
        } else {
            st = traffic->flows_.Insert(flow.get(), r - 1);
        }
    }
    if (st == PtOK) st = traffic->Store();
    if (st != PtOK) {
        ReportDBError(&owner_, st, module_, __LINE__);
        traffic->Release();
        return;
    }
    s.SetProp(kSsOnDemandRows, m + 1);
    const std::string text = FormatTrafficRow(*flow);
    traffic->Release();
    ShowAddedRow(s, r, text, append, [this](int32 row, const std::string& t) { WriteRow(row, t); });
}

void FFlowSheet::InsertRow() {
    TVbxSpreadSheet& s = *sheet_;
    int32 r = s.GetPropInt(kSsSelBlockRow);
    // An empty sheet has no row to select, so the first flow goes to row 1. In a filled sheet,
    // nothing is inserted without a selected row.
    if (std::max<int32>(s.GetPropInt(kSsOnDemandRows), 0) == 0) r = 1;
    if (r < 1) return;
    AddFlowRow(r, false);
}

void FFlowSheet::AppendRow() { AddFlowRow(0, true); }

// No confirmation: the flow goes at once, and a revert brings it back.
void FFlowSheet::DeleteRow() {
    TVbxSpreadSheet& s = *sheet_;
    const int32 r = s.GetPropInt(kSsSelBlockRow);
    const int32 m = std::max<int32>(s.GetPropInt(kSsOnDemandRows), 0);
    if (r < 1 || r > m) return;
    FTrafficChoice* traffic = source_.load(__LINE__);
    if (!traffic) return;
    // A row the sheet shows but the traffic does not hold has nothing stored to remove, and just
    // leaves the sheet.
    if (traffic->flows_.GetNum() >= r) {
        if (!owner_.BeginChange(affectsResults_)) {
            traffic->Release();
            return;
        }
        FVehicleFlowStruct* flow = nullptr;
        if (const int16 st = traffic->flows_.Get(flow, r - 1, PtSTART); st != PtOK) {
            ReportDBError(&owner_, st, module_, __LINE__);
            traffic->Release();
            return;
        }
        // The flow leaves the list before it is deleted, so the list does not keep an entry for a
        // deleted object. The traffic is stored afterwards with the shorter list.
        int16 st = traffic->flows_.Remove(flow);
        if (st == PtOK) st = flow->Delete();
        // Both branches give up the reference that Get returned; a deleted flow goes through
        // ReleaseDeleted, which can report an error.
        if (st == PtOK)
            ReleaseDeleted(&owner_, flow, module_, __LINE__);
        else
            flow->Release();
        if (st == PtOK) st = traffic->Store();
        if (st != PtOK) {
            ReportDBError(&owner_, st, module_, __LINE__);
            traffic->Release();
            return;
        }
    }
    traffic->Release();
    // Reached after the stored flow is gone, or when there was none, so the sheet's row count and
    // its visible rows shrink together.
    s.SetProp(kSsOnDemandRows, m - 1);
    s.SetProp(kSsRow, r);
    s.SetProp(kSsAction, kSsActionDeleteRow);
}

}  // namespace vek
