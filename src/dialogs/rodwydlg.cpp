/*
 * Lets the user edit one roadway: its points as rows of a points sheet, its own properties on tab
 * pages, and the traffic of one segment at a time in a second sheet laid over the first. Data
 * moves through TransferObject, where tdSetData fills the controls from object_ and tdGetData
 * writes them back. The traffic page holds the selected road point, and the dialog finds that
 * point's flows through GetTrafficPage and LoadSegmentTraffic. Edits must therefore be written
 * back before the selection moves. Road points and traffic choices got from the database are held
 * references and are let go with Release.
 */
#include "dialogs/rodwydlg.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/rowtext.h"
#include "dialogs/trfctdlg.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"

namespace vek {

namespace {
// Goes with __LINE__ into the database error reports, to tell where a call failed.
constexpr const char* kModule = "RODWYDLG";

// Pavement names as the points sheet and the General page show them.
constexpr const char* kPavementNames[4] = {"Average", "DGAC", "OGAC", "PCC"};

// The columns each page shows of its sheet.
constexpr int kGeneralHidden[] = {8};
// Columns count from 1 in FormatRow's order: name, number, x, y, z, pavement, on structure, notes.
// Hiding 3 to 8 leaves the name and number.
constexpr int kFlowControlHidden[] = {3, 4, 5, 6, 7, 8};
// Leaves columns 1, 2 and 8: name, number and notes.
constexpr int kNotesHidden[] = {3, 4, 5, 6, 7};
}  // namespace

// The position in kPavementNames is the stored type, so that table's order is part of the data:
// "OGAC" gives 2, while "ogac" or an empty text gives -1. ParseRow and the General page store -1
// as kPavementAverage.
int16 PavementTypeOfName(const std::string& name) {
    for (int16 i = 0; i < 4; ++i)
        if (name == kPavementNames[i]) return i;
    return -1;
}

// TDialog is a virtual base, so this class has to construct it itself. The flow sheet is given
// callbacks instead of a point, because the page and its selected point change while the sheet
// lives on.
FRoadwayDialog::FRoadwayDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                               TModule* module)
    : TDialog(parent, resId, module),
      FObjectInputDialog(document, parent, resId, module),
      flows_(*this, kModule, true,
             {[this](int line) { return LoadSegmentTraffic(line); },
              [this] {
                  // True only while a traffic page is current and both the roadway and its
                  // selected point are stored; a new roadway not yet applied answers false.
                  FRoadwayTrafficChildTabDialog* page = GetTrafficPage();
                  FRoadPoint* point = page ? page->GetSelectedPoint() : nullptr;
                  return object_ && object_->IsStored() && point && point->IsStored();
              },
              [this] { return GetCurrentTab() == 1; }}) {
    Responses().On<vnUserVehiclesChanged>(
        [this](const ViewNotificationStruct&) { return VnUserVehiclesChanged(); });
}

const char* FRoadwayDialog::StaticName() { return "Roadway Input"; }

int16 FRoadwayDialog::GetRunUnits() { return GetZORDocument()->units; }

namespace {
constexpr int32 kStandardVehicleRows = 5;
}  // namespace

void FRoadwayDialog::SetupWindow() {
    ShowFirstObject();
    FSegContDialog::SetupWindow();
    LockColumn(2);
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    // The pavement check replaces the base's change handler.
    sheet.OnChange([this](const TSpreadChange& c) { EvSpreadChange(c.col, c.row); });
    sheet.OnButtonClicked(
        [this](const TSpreadButtonClicked& c) { EvSpreadButtonClicked(c.col, c.row); });

    flows_.Setup();
    // The first page was made before the traffic sheet had its widths.
    if (GetCurrentTab() == 1) SelectTab(1, true);
    // The two sheets share one place, so the traffic sheet starts hidden unless its tab is the
    // current one.
    if (QWidget* t = flows_.Sheet().GetHandle(); t && GetCurrentTab() != 1) t->hide();
    UpdateUnitLabels();
    // The traffic of a point is a row for each of the five standard vehicle types.
    OpenTallEnoughFor(flows_.Sheet(), kStandardVehicleRows);
}

// Names tab 1 after the run's way of entering traffic. Transfer and VnPreferencesChanged call this
// again, so the caption follows a change of that setting.
void FRoadwayDialog::SetupTabs() {
    const int16 type = RunTrafficEntryType(*GetZORDocument());
    TVbxTabCtl& tabs = GetTabStrip();
    tabs.SetProp(kTabCurrent, int32{1});
    tabs.SetProp(kTabCaption, TrafficEntryTypeName(type));
}

// Makes the page for a tab and settles which sheet is seen. Tab 1 lays the traffic sheet over the
// points sheet; the other tabs put it away and choose which point columns to hide. An index other
// than 1, 2 or 3 gets the General page.
void FRoadwayDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    QWidget* points = GetSpreadSheet().GetHandle();
    if (index == 1) {
        const int16 type = RunTrafficEntryType(*GetZORDocument());
        switch (type) {
            case kEntryPercent:
                page = std::make_unique<FRoadwayLeqPercentDialog>(this, object_);
                break;
            case kEntryLdn:
                page = std::make_unique<FRoadwayLdnDialog>(this, object_);
                break;
            case kEntryLden:
                page = std::make_unique<FRoadwayCNELDialog>(this, object_);
                break;
            // Hourly volumes, and also an entry type that none of the cases names.
            default:
                page = std::make_unique<FRoadwayLeqVolumeDialog>(this, object_);
                break;
        }
        flows_.Show(points, true, type);
        return;
    }
    flows_.Show(points, false, 0);
    if (index == 2) {
        SetHiddenColumns(kFlowControlHidden);
        page = std::make_unique<FRoadwayAccelDialog>(this, object_);
    } else if (index == 3) {
        SetHiddenColumns(kNotesHidden);
        page = std::make_unique<FRoadwayNotesDialog>(this, object_);
    } else {
        SetHiddenColumns(kGeneralHidden);
        page = std::make_unique<FRoadwayGeometricsDialog>(this, object_);
    }
}

// Null when there is no page or when it is of another kind, so callers have to test the result
// before use.
FRoadwayTrafficChildTabDialog* FRoadwayDialog::GetTrafficPage() const {
    return dynamic_cast<FRoadwayTrafficChildTabDialog*>(GetCurrentPage());
}

int FRoadwayDialog::Transfer(void* buffer, TTransferDirection direction) {
    if (direction == tdSetData) SetupTabs();
    return FSegContDialog::Transfer(buffer, direction);
}

// Done here and not left to a base: while this body runs, a virtual call still reaches this
// class's SetCurrentObject, which deletes the unused traffic. From a base's destructor it would
// not.
FRoadwayDialog::~FRoadwayDialog() {
    // While the run is there, so that a roadway never applied leaves nothing in it.
    if (HasDocument()) ReleaseCurrentObject();
}

// Before the current roadway is replaced, one that was never stored gives up its default traffic.
// The clean-up is skipped when the same object is set again, when the roadway is stored or
// deleted, when it has no traffic, or when the run or its database is gone.
void FRoadwayDialog::SetCurrentObject(PtObject* object) {
    if (object_ && object != object_ && !object_->IsStored() && !object_->IsDeleted() &&
        !object_->traffic_.IsEmpty() && HasDocument() && GetZORDocument()->GetDatabase()) {
        FTrafficChoice* traffic = nullptr;
        if (const int16 st = object_->traffic_.Get(traffic); st == PtOK && traffic) {
            // Only a stored choice marked as owned is deleted; one with another mark may be in use
            // elsewhere and stays in the database. A failed delete is reported, and the change of
            // object still goes on.
            if (traffic->segmentOwned_ == 1 && traffic->IsStored())
                if (const int16 gone = traffic->Delete(PtDEEP); gone != PtOK)
                    ReportDBError(this, gone, kModule, __LINE__);
            traffic->Release();
        }
        // Cleared even if the load or the delete failed, so the discarded roadway no longer refers
        // to that traffic.
        object_->traffic_.Clear();
    }
    FObjectInputDialog::SetCurrentObject(object);
}

// The old roadway is let go first, which gives SetCurrentObject its chance to remove traffic that
// was never applied, before object_ takes the new one.
void FRoadwayDialog::CreateDefaultObject() {
    ReleaseCurrentObject();
    object_ = NewDefaultObject<FRoadway>([](FPreferences& p) { return p.NewRoadway(nullptr); },
                                         kModule, __LINE__);
}

void FRoadwayDialog::UpdateUnitLabels() {
    const int16 units = GetRunUnits();
    const char* length = Float32MetersFeet().UnitLabel(units);
    for (int i = 0; i < 3; ++i) {
        // Indexes 0 to 2 stand for columns 3 to 5, that is x, y and z. The title objects are made
        // on the first call and kept; later calls only change the unit.
        if (!titles_[i]) titles_[i] = std::make_unique<FSpreadColumnTitle>(i + 3, GetSpreadSheet());
        titles_[i]->SetUnit(length);
    }
    flows_.UpdateUnitLabels(units);
}

PtAllSetBase* FRoadwayDialog::CreateAllSet() { return NewRunSet<FRoadwayAllSet>(); }

std::string FRoadwayDialog::FormatRow(PtObject* element, int32) {
    auto* p = dynamic_cast<FRoadPoint*>(element);
    // Anything but a road point gives an empty row text, which ParseRow in turn ignores.
    if (!p) return {};
    const int16 units = GetRunUnits();
    // The range test guards the table lookup. A type outside 0 to 3 shows as an empty cell, and an
    // empty cell followed by further cells is read back as kPavementAverage.
    const char* pavement =
        p->pavementType_ >= 0 && p->pavementType_ < 4 ? kPavementNames[p->pavementType_] : "";
    return FormatString("%s\t%d\t%f\t%f\t%f\t%s\t%d\t%s\r", p->name_.c_str(), p->number_,
                        p->x_.Shown(units), p->y_.Shown(units), p->z_.Shown(units), pavement,
                        p->onStructure_, p->notes_.c_str());
}

// Reads the cells from left to right straight into the point, so a text that ends early changes
// only what came before its end. For example "A\t3\t10" sets the name to A, the number to 3 and x
// to 10, and leaves y, z, pavement, on structure and notes as they were.
void FRoadwayDialog::ParseRow(const std::string& text, PtObject* element) {
    auto* p = dynamic_cast<FRoadPoint*>(element);
    if (!p || text.empty()) return;
    const int16 units = GetRunUnits();
    const char* s = text.c_str();
    const char* tab = std::strchr(s, '\t');
    // A text without tabs is a name alone; it is cut at the row's closing return.
    if (!tab) {
        p->name_ = std::string(s, std::strcspn(s, "\r"));
        return;
    }
    p->name_ = std::string(s, static_cast<std::size_t>(tab - s));
    s = tab + 1;
    p->number_ = static_cast<int16>(CellNumber(s));
    FCoordinate* coordinates[] = {&p->x_, &p->y_, &p->z_};
    for (FCoordinate* c : coordinates) {
        if (!(s = NextCell(s))) return;
        // The cell is in the run's units, as Shown wrote it, so Set needs the same units to turn
        // it back.
        c->Set(units, static_cast<float>(CellNumber(s)));
    }
    if (!(s = NextCell(s))) return;
    const char* end = std::strchr(s, '\t');
    if (!end) return;  // the pavement cell stands alone: the rest keeps its values
    const int16 type = PavementTypeOfName(std::string(s, static_cast<std::size_t>(end - s)));
    p->pavementType_ = type < 0 ? kPavementAverage : type;
    s = end + 1;
    p->onStructure_ = static_cast<int16>(CellNumber(s));
    // From here on the row counts as complete: a missing notes cell empties the notes, where a
    // missing earlier cell would have kept the old value.
    if ((s = NextCell(s)))
        p->notes_ = std::string(s, std::strcspn(s, "\r"));
    else
        p->notes_ = "";
}

PtObject* FRoadwayDialog::CreateRowElement() {
    FPoint* p = NewRowPoint(object_);
    return object_ ? p : new FRoadPoint();
}

// An unknown pavement name brings a message but is not put back in the cell. The dialog is marked
// as changed in either case, and ParseRow later stores such a name as kPavementAverage.
void FRoadwayDialog::EvSpreadChange(int32 col, int32 row) {
    if (col == 6) {
        TVbxSpreadSheet& s = GetSpreadSheet();
        // The sheet's text property reads the cell named by its column and row properties, so both
        // are set first.
        s.SetProp(kSsCol, col);
        s.SetProp(kSsRow, row);
        if (PavementTypeOfName(s.GetPropText(kSsText)) < 0)
            MessageBox(this, ApplicationText(kStrUnknownPavement), "Unknown Pavement Type", MB_OK);
    }
    SetDirty(true, true);
}

void FRoadwayDialog::EvSpreadButtonClicked(int32 col, int32 row) {
    if (!object_ || object_->points_.GetNum() < 1) return;
    // Sheet rows count from 1 and list positions from 0, so row 1 loads position 0. The point is
    // loaded only to see that it can be and is released at once; on failure the click does not
    // mark the dialog as changed.
    if (row >= 1 && row <= object_->points_.GetNum()) {
        FRoadPoint* p = nullptr;
        if (const int16 st = object_->points_.Get(p, row - 1, PtSTART); st != PtOK) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        p->Release();
    }
    // Column 7 holds the on-structure box, the only button column that counts as an edit.
    if (col == 7) SetDirty(true, true);
}

void FRoadwayDialog::EvSize(uint32 sizeType, const TSize& size) {
    FSegContDialog::EvSize(sizeType, size);
    // Comes after the base has handled the new size, since the traffic sheet takes its place from
    // the points sheet.
    flows_.PlaceOver(GetSpreadSheet().GetHandle());
}

bool FRoadwayDialog::VnObjectSelected(const ViewNotificationStruct& s) {
    if (s.kind != GetObjectType()) return true;
    FRoadwayTrafficChildTabDialog* page = GetTrafficPage();
    // When the notice is about the roadway already shown, the page's edits are written back first;
    // the base's handling would otherwise fill the controls again over them.
    if (page && object_ && s.object == FObjectOnDemand(object_))
        page->TransferObject(nullptr, tdGetData);
    const bool result = FSegContDialog::VnObjectSelected(s);
    // The page is asked for again because the base's handling may have replaced it, which would
    // leave the earlier pointer stale.
    if ((page = GetTrafficPage())) page->SelectSegmentOfPoint(s.point);
    return result;
}

bool FRoadwayDialog::VnPreferencesChanged() {
    SetupTabs();
    // The class of the traffic page depends on the entry type, so an open one is made anew to
    // match the new preferences.
    if (GetCurrentTab() == 1) SelectTab(1, true);
    return true;
}

bool FRoadwayDialog::VnUserVehiclesChanged() {
    TWaitCursor wait;
    FillVehicleTypeList();
    return true;
}

// Without a point, rows stays -1 and the answer is true, so the sheet is merely emptied. A failed
// count also refills with -1 but answers false, which makes the page's TransferObject stop and
// return 0.
bool FRoadwayDialog::RefreshTrafficSheet(FRoadPoint* selected) {
    int32 rows = -1;
    const bool ok = !selected || flows_.CountFlows(selected->traffic_, rows, __LINE__);
    flows_.Refill(ok ? rows : -1);
    return ok;
}

FTrafficChoice* FRoadwayDialog::LoadSegmentTraffic(int line) {
    FRoadwayTrafficChildTabDialog* page = GetTrafficPage();
    FRoadPoint* point = page ? page->GetSelectedPoint() : nullptr;
    // No traffic page, no selected point or an empty reference is an ordinary state and gives null
    // without a message; only a failed load is reported. A choice that is returned is held, and
    // the caller must release it.
    if (!object_ || !point || point->traffic_.IsEmpty()) return nullptr;
    FTrafficChoice* traffic = nullptr;
    if (const int16 st = point->traffic_.Get(traffic); st != PtOK || !traffic) {
        ReportDBError(this, st, kModule, line);
        return nullptr;
    }
    return traffic;
}

// --- pages -----------------------------------------------------------------------------

FRoadwayGeometricsDialog::FRoadwayGeometricsDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTabDialog(owner, kRoadwayGeneralDialog, roadway),
      width_(this, kIdRoadwayWidth, 12, kIdRoadwayWidthLabel,
             new FFloat32RangeValidator(0, 999999, 11)),
      pavement_(this, kIdRoadwayPavement, 31),
      onStructure_(this, kIdRoadwayOnStructure) {
    // These words have to agree with kPavementNames, where TransferObject looks up the text.
    pavement_.SetValidator(
        std::make_unique<FPictureValidator>("[Average][DGAC][OGAC][PCC]", kStrUnknownPavement));
    WatchEdit(width_);
    WatchEdit(pavement_);
    SetCommandHandler(kIdRoadwayOnStructure, [this] { dialog_->SetDirty(true, true); });
}

int FRoadwayGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        const int16 units = dialog_->GetRunUnits();
        result += static_cast<int>(width_.TransferValue(object_->width_, units, direction));
        if (direction == tdSetData) {
            const int16 type = object_->defaultPavementType_;
            pavement_.SetText(PavementTypeName(type));
            onStructure_.SetCheck(object_->defaultOnStructure_ != 0 ? BF_CHECKED : BF_UNCHECKED);
        } else {
            // The longest known name has 7 characters, so the cut at 38 cannot change a valid one.
            // A text that is not in the table is stored as kPavementAverage.
            const int16 type = PavementTypeOfName(pavement_.GetText().substr(0, 38));
            object_->defaultPavementType_ = type < 0 ? kPavementAverage : type;
            object_->defaultOnStructure_ = onStructure_.GetCheck() == BF_CHECKED ? 1 : 0;
        }
        result += 2;
    }
    // The text just transferred is no edit of the user's, so the modified marks are taken off in
    // both directions.
    width_.ClearModify();
    pavement_.ClearModify();
    return result + FRoadwayTabDialog::TransferObject(buffer, direction);
}

FRoadwayAccelDialog::FRoadwayAccelDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTabDialog(owner, kRoadwayFlowControlDialog, roadway),
      speed_(this, kIdRoadwaySpeed, 12, kIdRoadwaySpeedLabel,
             new FFloat32RangeValidator(0, 999999, 11)),
      device_(this, kIdRoadwayDevice, 13),
      affected_(this, kIdRoadwayAffected, 4) {
    affected_.SetValidator(std::make_unique<FInt16RangeValidator>(0, 100, 3));
    WatchEdit(speed_);
    WatchEdit(affected_);
    device_.OnSelChange([this] { dialog_->SetDirty(true, true); });
}

void FRoadwayAccelDialog::SetupWindow() {
    FRoadwayTabDialog::SetupWindow();
    // Entries are added in the order of the device values because TransferObject uses the combo's
    // index as the stored value and the reverse. A sorted or reordered list would store the wrong
    // device.
    for (int16 i = kControlNone; i <= kControlOnramp; ++i) device_.AddString(ControlDeviceName(i));
}

int FRoadwayAccelDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        const int16 units = dialog_->GetRunUnits();
        result +=
            static_cast<int>(speed_.TransferValue(object_->speedConstraint_, units, direction));
        if (direction == tdSetData) {
            affected_.SetText(std::to_string(object_->percentAffected_));
            device_.SetSelIndex(object_->controlDevice_);
        } else {
            // The upper limit is applied again on reading, whatever the validator let through: 250
            // is stored as 100.
            object_->percentAffected_ = static_cast<int16>(std::min(EditCount(affected_), 100));
            // Nothing chosen keeps the stored device.
            if (const int sel = device_.GetSelIndex(); sel >= 0)
                object_->controlDevice_ = static_cast<int16>(sel);
        }
    }
    speed_.ClearModify();
    affected_.ClearModify();
    return result + FRoadwayTabDialog::TransferObject(buffer, direction);
}

// --- traffic pages ---------------------------------------------------------------------

FRoadwayTrafficChildTabDialog::FRoadwayTrafficChildTabDialog(FRoadwayDialog* owner, uint32 resId,
                                                             FRoadway* roadway)
    : FRoadwayTabDialog(owner, resId, roadway), segments_(this, kIdSegmentCombo, 51) {
    segments_.OnSelChange([this] { EvSegmentSelChange(); });
}

FRoadwayTrafficChildTabDialog::~FRoadwayTrafficChildTabDialog() { ReleaseSelected(); }

void FRoadwayTrafficChildTabDialog::SetupWindow() {
    FRoadwayTabDialog::SetupWindow();
    SetTrafficButtonFace(*this, kIdCopyTraffic, kBitmapCopyTraffic);
}

// Button 68 is the page's own: the program's command of that number is another.
bool FRoadwayTrafficChildTabDialog::EvCommand(uint32 id) {
    if (id == static_cast<uint32>(kIdCopyTraffic)) {
        CmCopyTraffic();
        return true;
    }
    return FRoadwayTabDialog::EvCommand(id);
}

// The page keeps one reference to the selected point. Setting the pointer to null lets this be
// called again without a second release, as happens when EvSegmentSelChange is followed by
// SelectPointAt and later by the destructor.
void FRoadwayTrafficChildTabDialog::ReleaseSelected() {
    if (selected_) selected_->Release();
    selected_ = nullptr;
}

bool FRoadwayTrafficChildTabDialog::SelectPointAt(long position, int line) {
    // The old point goes first, so any failure below leaves nothing selected instead of a point
    // that no longer fits the list.
    ReleaseSelected();
    if (!object_ || position < 0 || position >= object_->points_.GetNum()) return false;
    FRoadPoint* p = nullptr;
    if (const int16 st = object_->points_.Get(p, position, PtSTART); st != PtOK || !p) {
        ReportDBError(this, st, kModule, line);
        return false;
    }
    selected_ = p;
    return true;
}

int FRoadwayTrafficChildTabDialog::TransferObject(void* buffer, TTransferDirection direction) {
    // The segment list is rebuilt only on a full fill. While selecting_ is set, the list and the
    // selected point stay, and just the sheet and the remaining controls are refreshed.
    if (direction == tdSetData && !selecting_ && object_) {
        segments_.ClearList();
        const long n = object_->points_.GetNum();
        // A segment is named by its first point, so the last point gets no entry: 4 points give
        // entries 0, 1 and 2. The combo's index is thereby also the position of the point in the
        // roadway.
        for (long i = 0; i + 1 < n; ++i) {
            FRoadPoint* p = nullptr;
            if (const int16 st = object_->points_.Get(p, i, PtSTART); st != PtOK || !p) {
                ReportDBError(this, st, kModule, __LINE__);
                segments_.AddString("");  // keeps the entries at their points' positions
                continue;
            }
            segments_.AddString(p->name_.str());
            p->Release();
        }
        ReleaseSelected();
        if (n > 0) {
            if (!SelectPointAt(0, __LINE__)) return 0;
            segments_.SetSelIndex(0);
        }
    }
    if (direction == tdSetData) {
        if (!dialog_->RefreshTrafficSheet(selected_)) return 0;
    } else {
        // The rows go to the point selected at this moment, so this has to run before selected_
        // changes.
        dialog_->CommitHeldTrafficRows();
    }
    return FRoadwayTabDialog::TransferObject(buffer, direction);
}

void FRoadwayTrafficChildTabDialog::RefreshForSelection() {
    // Tells TransferObject to leave the list alone; a rebuild would select the first segment again
    // and lose the user's choice.
    selecting_ = 1;
    TransferObject(nullptr, tdSetData);
    selecting_ = 0;
}

void FRoadwayTrafficChildTabDialog::EvSegmentSelChange() {
    const int index = segments_.GetSelIndex();
    if (index < 0) return;
    if (selected_) {
        // The edits of the segment being left are saved while its point is still selected; after
        // the release they would have no point to go to.
        TransferObject(nullptr, tdGetData);
        ReleaseSelected();
    }
    if (!SelectPointAt(index, __LINE__)) return;
    RefreshForSelection();
    dialog_->NotifyObject(object_, selected_, vnObjectSelected, 1, 0);
}

// Drops the present selection without saving, so edits must already be written back, as
// VnObjectSelected does for the roadway on show. A point that cannot be loaded or is not in this
// roadway leaves no segment selected.
void FRoadwayTrafficChildTabDialog::SelectSegmentOfPoint(const FPointOnDemand& point) {
    ReleaseSelected();
    if (!object_) return;
    long position = 0;
    if (!point.IsEmpty()) {
        FPoint* p = nullptr;
        if (const int16 st = point.Get(p); st != PtOK || !p) {
            ReportDBError(this, st, kModule, __LINE__);
            return;
        }
        const bool found = object_->points_.Find(dynamic_cast<FRoadPoint*>(p)) == PtOK;
        // Find leaves the list standing at the match, and GetPos reads that position, so no other
        // call on the list may come between them.
        position = found ? object_->points_.GetPos() : -1;
        p->Release();
        if (position < 0) return;
    }
    if (!SelectPointAt(position, __LINE__)) return;
    // The last point ends the last segment.
    segments_.SetSelIndex(std::min<int>(static_cast<int>(position), segments_.GetCount() - 1));
    RefreshForSelection();
}

void FRoadwayTrafficChildTabDialog::CmCopyTraffic() {
    if (!selected_) {
        MessageBox(this, ApplicationText(kStrSelectSegmentFirst), "Error", MB_OK);
        return;
    }
    const std::string question =
        FormatString(ApplicationText(kStrCopyTrafficQuestion).c_str(), selected_->name_.c_str());
    if (MessageBox(this, question, "Copy Traffic", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    // Asked only after the user has agreed, and before the first write; a refusal leaves the
    // traffic untouched.
    if (!dialog_->BeginChange()) return;
    TWaitCursor wait;
    // Pending edits are written back first, so the copies carry what the user sees on the page.
    TransferObject(nullptr, tdGetData);
    if (selected_->traffic_.IsEmpty() || !object_) return;
    FTrafficChoice* source = nullptr;
    if (const int16 st = selected_->traffic_.Get(source); st != PtOK || !source) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    const long n = object_->points_.GetNum();
    // Goes over all the points, including the last one, which begins no segment. A point that
    // fails to load is reported and passed over, and the others still get their copy.
    for (long i = 0; i < n; ++i) {
        FRoadPoint* p = nullptr;
        if (const int16 st = object_->points_.Get(p, i, PtSTART); st != PtOK || !p) {
            ReportDBError(this, st, kModule, __LINE__);
            continue;
        }
        // The selected point is left out because it is the source of the copy.
        if (p != selected_) GiveSegmentTraffic(*object_, *p, *source, this, kModule);
        p->Release();
    }
    source->Release();
}

FRoadwayLeqVolumeDialog::FRoadwayLeqVolumeDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTrafficChildTabDialog(owner, kRoadwayLeqVolumeDialog, roadway) {}

int FRoadwayTotalTrafficDialog::TransferObject(void* buffer, TTransferDirection direction) {
    // The base goes first for two reasons: on a fill it may select another point, whose total is
    // then shown, and on reading back it saves the held rows before the total is stored.
    int result = FRoadwayTrafficChildTabDialog::TransferObject(buffer, direction);
    if (!object_) return 0;
    if (selected_ && !selected_->traffic_.IsEmpty()) {
        FTrafficChoice* traffic = nullptr;
        if (const int16 st = selected_->traffic_.Get(traffic); st != PtOK || !traffic) {
            ReportDBError(this, st, kModule, __LINE__);
            return 0;
        }
        // The choice is stored only when the transfer answers true; otherwise it is just released.
        if (total_.TransferTotal(*traffic, direction)) {
            if (const int16 st = traffic->Store(); st != PtOK) {
                ReportDBError(this, st, kModule, __LINE__);
                traffic->Release();
                return 0;
            }
        }
        traffic->Release();
        result += static_cast<int>(sizeof(int32));
    }
    total_.ClearModify();
    return result;
}

// This page and the two below differ only in their dialog resource, their edit control and the
// member of FTrafficChoice that the shared total code reads and writes.
FRoadwayLeqPercentDialog::FRoadwayLeqPercentDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTotalTrafficDialog(owner, kRoadwayLeqPercentDialog, roadway, kIdSegmentTotalVolume,
                                 &FTrafficChoice::totalHourlyVolume_) {}

FRoadwayLdnDialog::FRoadwayLdnDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTotalTrafficDialog(owner, kRoadwayLdnDialog, roadway, kIdSegmentLdnAdt,
                                 &FTrafficChoice::ldnAdt_) {}

// Made by CreateTabPage for the kEntryLden type.
FRoadwayCNELDialog::FRoadwayCNELDialog(FRoadwayDialog* owner, FRoadway* roadway)
    : FRoadwayTotalTrafficDialog(owner, kRoadwayLdenDialog, roadway, kIdSegmentLdenAdt,
                                 &FTrafficChoice::cnelAdt_) {}

}  // namespace vek
