/*
 * Edits the traffic choices of a run. A choice's vehicle flows are rows of one sheet, turned into
 * tab-separated text and back here, while the tab pages show its name, totals and notes; changing
 * the tab mostly means hiding other columns of the same sheet. The dialog has one current choice,
 * either shared (segmentOwned_ 0) or a private copy (1), and that flag governs naming, New, Delete
 * and assignment. A commit with changes notifies the document's views. Assignment asks the plan
 * views for their selection, and the reply goes through VnSelectionReply to each selected roadway
 * segment.
 */
#include "dialogs/trfctdlg.h"

#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/dlgtpl.h"
#include "dialogs/rowtext.h"
#include "dialogs/validtrs.h"
#include "document/poetdoc.h"
#include "document/zordoc.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "platform/owl/pixmaps.h"
#include "platform/vbx/vbxspread.h"
#include "resources/ids.h"
#include "scrnenty/scrnenty.h"

namespace vek {

namespace {
int16 Percent(const char* s) {
    // The clamp works on the long, before the narrowing: 70000 gives 100, whereas narrowing first
    // would wrap it to 4464.
    return static_cast<int16>(std::clamp<long>(CellInteger(s), 0, 100));
}

}  // namespace

const char* TrafficEntryTypeName(int16 type) {
    return kTrafficEntryTypeNames[type >= 0 && type < 4 ? type : 0];
}

int16 VehicleTypeOfName(const std::string& name) {
    // The name of kNoVehicleType itself is not compared: falling out of the loop gives the same
    // answer for it as for an unknown name.
    for (int16 type = 0; type < kNoVehicleType; ++type)
        if (name == VehicleTypeName(type)) return type;
    return kNoVehicleType;
}

std::string FormatFlowRow(const FVehicleFlowStruct& f, int16 units) {
    // The order of these twelve cells is also the order of the sheet's columns. ParseFlowRow's
    // table, kPageHidden and the speed columns in UpdateUnitLabels all depend on it, so a cell
    // moved here must be moved there too.
    return FormatString("%s\t%ld\t%.2f\t%d\t%.2f\t%d\t%d\t%.2f\t%d\t%d\t%d\t%.2f\r",
                        VehicleTypeName(f.vehicleType_), static_cast<long>(f.hourlyVolume_),
                        f.hourlySpeed_.Shown(units), f.percentOfTotal_, f.percentSpeed_.Shown(units),
                        f.ldnDayPercent_, f.ldnNightPercent_, f.ldnSpeed_.Shown(units),
                        f.cnelDayPercent_, f.cnelEveningPercent_, f.cnelNightPercent_,
                        f.cnelSpeed_.Shown(units));
}

const char* ReadVehicleTypeCell(const char* s, int16& type) {
    const char* tab = std::strchr(s, '\t');
    if (!tab) return nullptr;
    type = VehicleTypeOfName(std::string(s, static_cast<std::size_t>(tab - s)));
    return tab + 1;
}

void ParseFlowRow(const std::string& text, FVehicleFlowStruct* f, int16 units) {
    if (!f || text.empty()) return;
    const char* s = ReadVehicleTypeCell(text.c_str(), f->vehicleType_);
    if (!s) return;
    f->hourlyVolume_ = static_cast<int32>(std::clamp<long>(CellInteger(s), 0, kMaxHourlyVolume));
    // The cells after the volume, in row order: a speed or a percentage each.
    struct Cell {
        // Exactly one of the two pointers is set in each entry; the loop below tests this one to
        // choose between a speed and a percentage.
        Float32KilometersMilesPerHour* speed;
        int16* percent;
    };
    // Entry 0 is the third cell of the row, since the type and the volume are read before the
    // table. The order must match FormatFlowRow.
    const Cell cells[] = {{&f->hourlySpeed_, nullptr},      {nullptr, &f->percentOfTotal_},
                          {&f->percentSpeed_, nullptr},     {nullptr, &f->ldnDayPercent_},
                          {nullptr, &f->ldnNightPercent_},  {&f->ldnSpeed_, nullptr},
                          {nullptr, &f->cnelDayPercent_},   {nullptr, &f->cnelEveningPercent_},
                          {nullptr, &f->cnelNightPercent_}, {&f->cnelSpeed_, nullptr}};
    // A short row changes only the cells it has: a type, 500 and 60.00 set the type, the volume
    // and the hourly speed, then the missing tab ends the loop and the percentage and all after it
    // keep their old values.
    for (const Cell& cell : cells) {
        if (!(s = NextCell(s))) return;
        if (cell.speed)
            cell.speed->Set(units, static_cast<float>(CellNumber(s)));
        else
            *cell.percent = Percent(s);
    }
}

std::string VehicleTypeChoices(FZORDocument& document) {
    std::string list;
    for (int16 type = kAutomobiles; type <= kMotorcycles; ++type)
        list += std::string(VehicleTypeName(type)) + "\t";
    // Flags are collected first and the names added afterwards, so two elements for the same user
    // vehicle give one choice, and the choices come out in type order whatever the order of the
    // set.
    bool defined[4] = {};
    if (FEmission* emission = document.GetEmission()) {
        PtOnDemandLSet<FEmissionElementStruct> walk = emission->elements_;
        for (long i = 0; i < walk.GetNum(); ++i) {
            FEmissionElementStruct* e = nullptr;
            if (walk.Get(e, i, PtSTART) != PtOK || !e) continue;
            if (e->vehicleType_ >= kUser1 && e->vehicleType_ <= kUser4 &&
                e->emission_.similarType_ != kNoVehicleType)
                defined[e->vehicleType_ - kUser1] = true;
            e->Release();
        }
        emission->Release();
    }
    for (int16 slot = 0; slot < 4; ++slot)
        if (defined[slot])
            list += std::string(VehicleTypeName(static_cast<int16>(kUser1 + slot))) + "\t";
    return list + VehicleTypeName(kNoVehicleType) + "\t";
}

void SetVehicleTypeChoices(TVbxSpreadSheet& sheet, const std::string& choices) {
    // Column and row are set first because they select the cells that the list is written to; row
    // -1 stands for all rows.
    sheet.SetProp(kSsCol, int32{1});
    sheet.SetProp(kSsRow, int32{-1});
    sheet.SetProp(kSsComboList, choices);
}

// --- the traffic input dialog ------------------------------------------------------------

namespace {
constexpr const char* kTrafficModule = "TRFCTDLG";

// The columns each page collapses: Leq(h) volumes show 1-3, percentages 1, 4, 5, Ldn 1, 6-8,
// Lden 1, 9-12, Notes none.
constexpr int kPageHidden[5][12] = {{4, 5, 6, 7, 8, 9, 10, 11, 12},
                                    {2, 3, 6, 7, 8, 9, 10, 11, 12},
                                    {2, 3, 4, 5, 9, 10, 11, 12},
                                    {2, 3, 4, 5, 6, 7, 8},
                                    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
// How many entries of each kPageHidden line count. Shorter lines are filled up with zeros, as the
// last three of the first line, and those must not be passed on as columns; a change to a line
// needs its count changed too.
constexpr int kPageHiddenCount[5] = {9, 9, 8, 7, 12};

}  // namespace

FTrafficDialog::FTrafficDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                               TModule* module)
    : TDialog(parent, resId, module), FObjectInputDialog(document, parent, resId, module) {
    Responses().On<vnUserVehiclesChanged>(
        [this](const ViewNotificationStruct&) { return VnUserVehiclesChanged(); });
}

FTrafficDialog::~FTrafficDialog() {
    // A run destroyed under the dialog has closed its database, which dropped the unstored
    // choice's flows with the rest of the open transaction.
    if (HasDocument()) DropUnstoredChoice();
}

const char* FTrafficDialog::StaticName() { return "Traffic Input"; }

const char* FTrafficDialog::GetViewName() {
    return viewName_.empty() ? StaticName() : viewName_.c_str();
}

// Works on object_, so it has to run before ReleaseCurrentObject wherever the current choice is
// replaced. A stored choice is left alone, because its flows belong to the run.
void FTrafficDialog::DropUnstoredChoice() {
    if (!object_ || object_->IsStored()) return;
    // Its flows were stored when it was made.
    PtOnDemandLSet<FVehicleFlowStruct> walk = object_->flows_;
    for (long i = 0; i < walk.GetNum(); ++i) {
        FVehicleFlowStruct* f = nullptr;
        if (walk.Get(f, i, PtSTART) != PtOK || !f) continue;
        if (f->IsStored()) f->Delete();
        f->Release();
    }
    // The set is emptied too, so that the choice no longer refers to the flows just deleted.
    object_->flows_.Clear();
}

void FTrafficDialog::SetupWindow() {
    // A source's copy handed over before set-up stays; otherwise the first shared choice, or a
    // new one when the run has none.
    if (!object_ || object_->segmentOwned_ == 0) {
        // The choice is settled before the base set-up, since a page is given object_ as it stands
        // when the page is made.
        PtObject* first = LoadNameList(*GetNameList());
        if (first) {
            DropUnstoredChoice();
            ReleaseCurrentObject();
            // The hold that LoadNameList left on the first choice passes to the dialog here, which
            // is why no Release follows.
            SetCurrentObject(first);
        } else if (!object_) {
            CreateDefaultObject();
        }
    }
    FSegContDialog::SetupWindow();
    SetVehicleTypeChoices(GetSpreadSheet(), VehicleTypeChoices(*GetZORDocument()));
    if (IsParallelSourceMode()) GetTabStrip().SetProp(kTabCount, int32{1});
    UpdateButtons();
}

PtObject* FTrafficDialog::LoadNameList(FObjectSelectNameListComboData& list) {
    PtBase* base = GetZORDocument()->GetDatabase();
    if (!base) return nullptr;
    FTrafficChoiceAllSet set(base);
    PtObject* first = nullptr;
    for (long i = 0; i < set.GetNum(); ++i) {
        PtObject* object = nullptr;
        if (set.GetMember(object, i, PtSTART) != PtOK || !object) continue;
        auto* choice = dynamic_cast<FTrafficChoice*>(object);
        // Private copies and shared choices after the first go on to the Release below. A null
        // result therefore means that no shared choice could be read, and SetupWindow then makes
        // one if it has none.
        if (choice && choice->segmentOwned_ == 0) {
            AddToObjectNameList(list, choice);
            if (!first) {
                first = choice;
                continue;  // held for the caller
            }
        }
        object->Release();
    }
    return first;
}

void FTrafficDialog::CreateDefaultObject() {
    // A private copy stays current: a new shared choice must not take the place of the traffic
    // being edited for a segment or source.
    if (object_ && object_->segmentOwned_ == 1) return;
    DropUnstoredChoice();
    ReleaseCurrentObject();
    object_ = NewDefaultObject<FTrafficChoice>(
        [](FPreferences& p) {
            FTrafficChoice* choice = p.NewTrafficChoice(nullptr);
            if (choice) choice->segmentOwned_ = 0;  // a shared choice
            return choice;
        },
        kTrafficModule, __LINE__);
}

PtAllSetBase* FTrafficDialog::CreateAllSet() { return NewRunSet<FTrafficChoiceAllSet>(); }

void FTrafficDialog::UpdateUnitLabels() {
    const char* speed = Float32KilometersMilesPerHour().UnitLabel(GetZORDocument()->units);
    // The four speed cells of FormatFlowRow, counted from 1: hourly, percentage, Ldn and Lden
    // speed.
    const int32 columns[4] = {3, 5, 8, 12};
    for (int i = 0; i < 4; ++i) {
        // Each title is made on the first call and kept, so a later change of units only replaces
        // the unit in it.
        if (!speedTitles_[i])
            speedTitles_[i] = std::make_unique<FSpreadColumnTitle>(columns[i], GetSpreadSheet());
        speedTitles_[i]->SetUnit(speed);
    }
}

void FTrafficDialog::UpdateButtons() {
    // The base sets the buttons first; for a private copy New and Delete are then disabled over
    // whatever it decided.
    FSegContDialog::UpdateButtons();
    if (object_ && object_->segmentOwned_ == 1)
        for (int id : {kIdNewButton, kIdDeleteButton})
            if (QWidget* w = GetDlgItem(id)) w->setEnabled(false);
}

std::string FTrafficDialog::FormatRow(PtObject* element, int32) {
    auto* flow = dynamic_cast<FVehicleFlowStruct*>(element);
    return flow ? FormatFlowRow(*flow, GetZORDocument()->units) : std::string();
}

void FTrafficDialog::ParseRow(const std::string& text, PtObject* element) {
    ParseFlowRow(text, dynamic_cast<FVehicleFlowStruct*>(element), GetZORDocument()->units);
}

void FTrafficDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    // With the strip cut down to one tab, whatever index arrives means the hourly volume page.
    if (IsParallelSourceMode()) index = 0;
    // Index 5, Assignment, has no line in the table, so the sheet keeps the columns that the page
    // before it left showing.
    if (index >= 0 && index < 5) SetHiddenColumns(kPageHidden[index], kPageHiddenCount[index]);
    switch (index) {
        case 1:
            page = std::make_unique<FTrafficTotalDialog>(this, kTrafficLeqPercentDialog, object_,
                                                         kIdTrafficTotalVolume,
                                                         &FTrafficChoice::totalHourlyVolume_);
            break;
        case 2:
            page = std::make_unique<FTrafficTotalDialog>(
                this, kTrafficLdnDialog, object_, kIdTrafficLdnAdt, &FTrafficChoice::ldnAdt_);
            break;
        case 3:
            page = std::make_unique<FTrafficTotalDialog>(
                this, kTrafficLdenDialog, object_, kIdTrafficLdenAdt, &FTrafficChoice::cnelAdt_);
            break;
        case 4:
            page = std::make_unique<FTrafficNotesDialog>(this, object_);
            break;
        case 5:
            page = std::make_unique<FTrafficDefaultsDialog>(this, object_);
            break;
        default:
            page = std::make_unique<FTrafficTabDialog>(this, kTrafficLeqVolumeDialog, object_);
            break;
    }
}

bool FTrafficDialog::VnCommit(bool force) {
    // Asked before the base commit runs, so the answer describes the state the user left. A forced
    // commit without changes still goes through the base but notifies nobody.
    const bool changed = IsModified();
    if (!force && !changed) return true;
    if (!FSegContDialog::VnCommit(force)) return false;
    if (!changed || !object_) return true;
    FZORDocument& doc = *GetZORDocument();
    if (IsParallelSourceMode()) {
        TLDesign* design = nullptr;
        TLSource* source = nullptr;
        if (const int16 st = design_.Get(design); st != PtOK || !design) {
            ReportDBError(this, st, kTrafficModule, __LINE__);
            // The base commit has already succeeded at this point, so the answer stays true; only
            // the notification is not sent.
            return true;
        }
        // A design without a source is allowed: the notification then carries a null source. What
        // is fetched here stays held until Notify has returned.
        if (!source_.IsEmpty()) {
            if (const int16 st = source_.Get(source); st != PtOK || !source) {
                ReportDBError(this, st, kTrafficModule, __LINE__);
                design->Release();
                return true;
            }
        }
        ParallelTrafficChoiceNotificationStruct s;
        s.choice = object_;
        s.design = design;
        s.source = source;
        doc.Notify<vnParallelTrafficChanged>(s, this);
        if (source) source->Release();
        design->Release();
    } else {
        TrafficChoiceNotificationStruct s;
        s.choice = object_;
        doc.Notify<vnTrafficChanged>(s, this);
    }
    return true;
}

void FTrafficDialog::ShowParallelSourceTraffic(FTrafficChoice* traffic, TLDesign* design,
                                               TLSource* source) {
    // The user can refuse here, and then the dialog keeps its current choice and mode.
    if (!QueryApplyChanges(kStrApplyParallelTraffic) || !traffic) return;
    DropUnstoredChoice();
    ReleaseCurrentObject();
    if (traffic->IsAssigned()) traffic->Hold();  // the dialog's own hold
    SetCurrentObject(traffic);
    // The open page has its own pointer to the choice and writes its fields back before it goes,
    // so it must be moved to the new choice before SelectTab replaces it. Index -1 says that there
    // is no list entry to select.
    if (FChildTabDialog* page = GetCurrentPage()) page->SetCurrentObject(traffic, -1);
    // A design that is not empty is what switches IsParallelSourceMode on, so this has to come
    // before SelectTab and UpdateButtons.
    design_ = design;
    source_ = source;
    viewName_ = std::string("Parallel Barrier ") + StaticName() + "-" +
                (design ? design->name_.str() : std::string());
    // Before the window exists these steps are left to SetupWindow, which keeps a private copy
    // handed over early and sets the tab count itself.
    if (GetHandle()) {
        GetTabStrip().SetProp(kTabCount, int32{1});
        SelectTab(0, true);
        Transfer(nullptr, tdSetData);
        SetDocTitle(GetZORDocument()->GetTitle().c_str(), 0);
        UpdateButtons();
    }
}

void FTrafficDialog::CmAssignTraffic() {
    if (object_ && object_->segmentOwned_ == 0) RequestPlanSelection(vnPlanSelectionToTraffic);
}

bool FTrafficDialog::VnSelectionReply(int16 replyCode, const SelectionNotification& selection) {
    // A reply to some other request answers false and is not acted on.
    return replyCode == vnPlanSelectionToTraffic && VnAssignTraffic(selection);
}

bool FTrafficDialog::VnAssignTraffic(const SelectionNotification& selection) {
    // Nothing selected, or no choice to give, still answers true: the reply was meant for this
    // dialog and is dealt with.
    if (!selection.entities || selection.entities->empty() || !object_) return true;
    if (MessageBox(this, ApplicationText(kStrAssignTrafficQuestion), "Assign Traffic Choice",
                   MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return true;
    FZORDocument& doc = *GetZORDocument();
    // No segment is changed while a view still has unapplied edits. The view that refuses is
    // brought to the front, by its parent window if it has one.
    if (TView* refusing = doc.QueryUnappliedChanges(true, kStrApplyBeforeAssign, nullptr)) {
        if (TWindow* w = refusing->GetWindow())
            Ui().BringToTop(w->GetParent() ? w->GetParent() : w);
        return true;
    }
    TWaitCursor wait;
    bool assigned = false;
    for (FScreenEntity* entity : *selection.entities) {
        // A plan selection can hold entities of other kinds; only roadway entities with both an
        // object and a first point are taken, and the others are passed over.
        if (!entity || entity->GetEntityType() != kEntityRoadway || entity->ObjectRef().IsEmpty() ||
            entity->FirstPointRef().IsEmpty())
            continue;
        FPolylineObject* object = nullptr;
        if (const int16 st = entity->ObjectRef().Get(object); st != PtOK || !object) {
            ReportDBError(this, st, kTrafficModule, __LINE__);
            // An error ends the loop but does not undo the segments already done, and the document
            // is still marked changed for them below.
            break;
        }
        FPoint* point = nullptr;
        if (const int16 st = entity->FirstPointRef().Get(point); st != PtOK || !point) {
            ReportDBError(this, st, kTrafficModule, __LINE__);
            object->Release();
            break;
        }
        auto* roadway = dynamic_cast<FRoadway*>(object);
        auto* roadPoint = dynamic_cast<FRoadPoint*>(point);
        // The operator |= calls AssignToSegment for every segment; a form with || would stop
        // calling it after the first success.
        if (roadway && roadPoint) assigned |= AssignToSegment(*roadway, *roadPoint);
        point->Release();
        object->Release();
    }
    if (assigned) doc.MarkChanged(true, true);
    return true;
}

bool FTrafficDialog::AssignToSegment(FRoadway& roadway, FRoadPoint& point) {
    // Relies on the check of object_ in VnAssignTraffic, its caller.
    return GiveSegmentTraffic(roadway, point, *object_, this, kTrafficModule);
}

bool FTrafficDialog::VnUserVehiclesChanged() {
    TWaitCursor wait;
    SetVehicleTypeChoices(GetSpreadSheet(), VehicleTypeChoices(*GetZORDocument()));
    return true;
}

// --- pages -----------------------------------------------------------------------------

void FTrafficTabDialog::SetCurrentObject(PtObject* object, int nameIndex) {
    auto* choice = dynamic_cast<FTrafficChoice*>(object);
    // Two uses in one: another choice only replaces the pointer and leaves the controls to the
    // next transfer, while the same choice with an index of 0 or more selects its entry in the
    // combo box. A private copy has no entry to select.
    if (choice != object_)
        object_ = choice;
    else if (nameIndex >= 0 && object_ && object_->segmentOwned_ == 0)
        nameCombo_.SetSelIndex(nameIndex);
}

int FTrafficTabDialog::TransferObject(void*, TTransferDirection direction) {
    if (!object_) return 0;
    if (object_->segmentOwned_ == 1) {
        // A private copy is named after its segment or source, not in the list.
        if (direction == tdSetData) {
            nameCombo_.ClearList();
            nameCombo_.SetText(object_->name_.str());
        }
        if (QWidget* w = nameCombo_.GetHandle()) w->setEnabled(false);
        // Get data ends here too, so the text in the combo box never renames a private copy.
        return 0;
    }
    // Enabled again because the same page may have shown a private copy before this choice.
    if (QWidget* w = nameCombo_.GetHandle()) w->setEnabled(true);
    return FObjectTabDialog::TransferObject(nullptr, direction);
}

int32 EditCount(const TEdit& edit) {
    // An edit without a number reads as 0, and a negative number is raised to 0.
    const long v = std::atol(edit.GetText().c_str());
    return static_cast<int32>(std::clamp<long>(v, 0, 999999));
}

// The member pointer picks the total, so one class serves the hourly volume and both ADT values.
// The limit of 7 leaves room for six digits and the terminator, which fits the validator's top of
// 999999.
FTrafficTotalEdit::FTrafficTotalEdit(TDialog* page, int id, int32 FTrafficChoice::*field)
    : TEdit(page, id, 7), field_(field) {
    SetValidator(std::make_unique<FInt32RangeValidator>(0, 999999, 7));
}

bool FTrafficTotalEdit::TransferTotal(FTrafficChoice& choice, TTransferDirection direction) {
    if (direction == tdSetData) {
        SetText(std::to_string(choice.*field_));
        return false;
    }
    // Only a typed total is stored: a page left unchanged writes nothing.
    if (!IsModified()) return false;
    choice.*field_ = EditCount(*this);
    return true;
}

int FTrafficTotalDialog::TransferObject(void* buffer, TTransferDirection direction) {
    int result = 0;
    if (object_) {
        total_.TransferTotal(*object_, direction);
        result = static_cast<int>(sizeof(int32));
    }
    // Must follow TransferTotal, which on get data stores the total only while the edit still
    // counts as modified; cleared earlier, a typed total would be lost.
    total_.ClearModify();
    return result + FTrafficTabDialog::TransferObject(buffer, direction);
}

FTrafficDefaultsDialog::FTrafficDefaultsDialog(FTrafficDialog* owner, FTrafficChoice* choice)
    : FTrafficTabDialog(owner, kTrafficAssignmentDialog, choice) {}

void SetTrafficButtonFace(TDialog& page, int buttonId, uint32 bitmapId) {
    if (auto* button = qobject_cast<QPushButton*>(page.GetDlgItem(buttonId))) {
        const QIcon face = BitmapIcon(bitmapId);
        if (!face.isNull()) {
            button->setIcon(face);
            button->setIconSize(QSize(24, 24));
        }
    }
}

void FTrafficDefaultsDialog::SetupWindow() {
    FTrafficTabDialog::SetupWindow();
    SetTrafficButtonFace(*this, kIdAssignTraffic, kBitmapAssignTraffic);
}

int FTrafficDefaultsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    // Set on every transfer, in either direction, so the button follows the choice now shown;
    // without a choice it is disabled.
    if (QWidget* button = GetDlgItem(kIdAssignTraffic))
        button->setEnabled(object_ && object_->segmentOwned_ == 0);
    return FTrafficTabDialog::TransferObject(buffer, direction);
}

// Button 66 is the page's own: the program's command of that number is another.
bool FTrafficDefaultsDialog::EvCommand(uint32 id) {
    if (id == static_cast<uint32>(kIdAssignTraffic)) {
        dialog_->CmAssignTraffic();
        return true;
    }
    return FTrafficTabDialog::EvCommand(id);
}

FTrafficDialog* OpenTrafficDialog(FZORDocument& document) {
    // The cast gives null both when no dialog was made and when the one made is of another class,
    // so callers have to test the result.
    return dynamic_cast<FTrafficDialog*>(CreateInputDialog(document, FTrafficDialog::StaticName()));
}

}  // namespace vek
