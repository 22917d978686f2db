/*
 * Edits one barrier at a time, with its points as rows of a spreadsheet and its own values on
 * tabbed pages. The caption of the shown tab steers much of the code: it picks the page, the
 * hidden columns and the road-portion list that the row buttons work on. Points go to the sheet as
 * tab-separated text through FormatRow and come back through ParseRow, so the two must agree on
 * the field order. Clicks in the sheet reach EvSpreadButtonClicked, which fetches the point and
 * starts the edit, select or show command. A selection request leaves its row and list in two
 * members for VnSelectionReply to pick up.
 */
#include "dialogs/barrrdlg.h"

#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/recvrdlg.h"
#include "dialogs/rodsgdlg.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "platform/core/uiservices.h"
#include "platform/db/dberror.h"
#include "scrnenty/planenty.h"

namespace vek {

namespace {
constexpr const char* kModule = "BARRRDLG";
constexpr int kIdTypeText = 223;
constexpr int kIdTypeCombo = 222;

constexpr const char* kCaptionGeneral = "General";
constexpr const char* kCaptionMore = "More";
constexpr const char* kCaptionStructure = "Structure";
constexpr const char* kCaptionReflections = "Reflections";
constexpr const char* kCaptionNotes = "Notes";

// The clamp runs on the long before the cast, so a typed 70000 ends at the maximum, such as 32767,
// and does not wrap to some unrelated small number.
int16 ClampInt16(long value, long minimum, long maximum) {
    return static_cast<int16>(std::clamp(value, minimum, maximum));
}

}  // namespace

const char* BarrierTypeName(int16 type) {
    switch (type) {
        case kBarrierWall:
            return "Wall";
        case kBarrierBerm:
            return "Berm";
        default:
            return "";
    }
}

FBarrierDialog::FBarrierDialog(FZORDocument& document, TWindow* parent, uint32 resId,
                               TModule* module)
    : TDialog(parent, resId, module), FObjectInputDialog(document, parent, resId, module) {}

const char* FBarrierDialog::StaticName() { return "Barrier Input"; }

void FBarrierDialog::SetupWindow() {
    ShowFirstObject();
    FSegContDialog::SetupWindow();
    LockColumn(kBarrierColNumber);
    TVbxSpreadSheet& sheet = GetSpreadSheet();
    sheet.SetProp(kSsCol, kBarrierColReflections);
    sheet.SetProp(kSsLock, int32{1});
    sheet.OnButtonClicked(
        [this](const TSpreadButtonClicked& e) { EvSpreadButtonClicked(e.col, e.row); });
}

// Kind 1 is handled here by dropping the rows that refer to the id of the deleted object; other
// kinds go on to the base class.
bool FBarrierDialog::VnObjectDeleted(const ViewNotificationStruct& s) {
    if (s.kind != 1) return FSegContDialog::VnObjectDeleted(s);
    DropRoadwayRows(s.object.GetId());
    return true;
}

// Reading a caption moves the strip's kTabCurrent to that tab and leaves it there. An index
// outside the strip gives an empty string, which matches none of the captions: CurrentList then
// answers None and CreateTabPage drops the page.
std::string FBarrierDialog::TabCaption(int16 index) {
    TVbxTabCtl& tabs = GetTabStrip();
    if (index < 0 || index >= tabs.GetPropInt(kTabCount)) return {};
    tabs.SetProp(kTabCurrent, int32{index});
    std::string caption;
    tabs.GetProp(kTabCaption, caption);
    return caption;
}

void FBarrierDialog::SetupTabs() {
    TVbxTabCtl& tabs = GetTabStrip();
    // With no object the strip is laid out as for a wall, with five tabs.
    const bool berm = object_ && object_->barrierType_ == kBarrierBerm;
    const char* wall[] = {kCaptionGeneral, kCaptionMore, kCaptionStructure, kCaptionReflections,
                          kCaptionNotes};
    const char* bermTabs[] = {kCaptionGeneral, kCaptionMore, kCaptionNotes};
    const char** captions = berm ? bermTabs : wall;
    const int32 count = berm ? 3 : 5;
    if (tabs.GetPropInt(kTabCount) != count) tabs.SetProp(kTabCount, count);
    for (int32 i = 0; i < count; ++i) {
        tabs.SetProp(kTabCurrent, i);
        tabs.SetProp(kTabCaption, captions[i]);
    }
}

// The caption decides, not the index: index 2 is Structure on a wall but Notes on a berm.
FBarrierList FBarrierDialog::CurrentList() {
    const std::string caption = TabCaption(GetCurrentTab());
    if (caption == kCaptionStructure) return FBarrierList::Shielded;
    if (caption == kCaptionReflections) return FBarrierList::Reflected;
    return FBarrierList::None;
}

// The numbers in the hidden arrays are kBarrierCol values, so a change to that enum must be
// carried into these lists. General hides 10 to 17 and so shows name through steps down; Structure
// leaves 1, 2, 10 and the buttons 12 to 14. Name and number, columns 1 and 2, stay visible on each
// page.
void FBarrierDialog::CreateTabPage(int16 index, std::unique_ptr<FChildTabDialog>& page) {
    const std::string caption = TabCaption(index);
    const bool berm = object_ && object_->barrierType_ == kBarrierBerm;
    if (caption == kCaptionGeneral) {
        static const int hidden[] = {10, 11, 12, 13, 14, 15, 16, 17};
        SetHiddenColumns(hidden);
        page = std::make_unique<FBarrierGeometricsDialog>(this, object_);
    } else if (caption == kCaptionMore) {
        static const int hidden[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
        SetHiddenColumns(hidden);
        if (berm)
            page = std::make_unique<FBarrierBermPropertiesDialog>(this, object_);
        else
            page = std::make_unique<FBarrierPropertiesDialog>(this, object_);
    } else if (caption == kCaptionStructure) {
        static const int hidden[] = {3, 4, 5, 6, 7, 8, 9, 11, 15, 16, 17};
        SetHiddenColumns(hidden);
        page = std::make_unique<FBarrierShieldedDialog>(this, object_);
    } else if (caption == kCaptionReflections) {
        static const int hidden[] = {3, 4, 5, 6, 7, 8, 9, 10, 17};
        SetHiddenColumns(hidden);
        page = std::make_unique<FBarrierReflectedDialog>(this, object_);
    } else if (caption == kCaptionNotes) {
        static const int hidden[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        SetHiddenColumns(hidden);
        page = std::make_unique<FBarrierNotesDialog>(this, object_);
    } else {
        page.reset();
        return;
    }
    if (caption == kCaptionStructure || caption == kCaptionReflections) {
        // The page is not current yet: the held rows take the buttons of its list.
        const FBarrierList list =
            caption == kCaptionStructure ? FBarrierList::Shielded : FBarrierList::Reflected;
        if (object_ && object_->points_.GetNum() > 0) {
            TVbxSpreadSheet& s = GetSpreadSheet();
            // The sheet holds a window of the rows, and the loop sets buttons just for these. With
            // 35 points, a first held row of 21 and 30 held rows, last is min(50, 35) = 35; with
            // no held rows, last falls below first and the loop does nothing.
            const int32 first = std::max<int32>(1, s.GetPropInt(kSsFirstHeldRow));
            const int32 last = std::min<int32>(first + s.GetPropInt(kSsHeldRows) - 1,
                                               static_cast<int32>(object_->points_.GetNum()));
            for (int32 row = first; row <= last; ++row) {
                FBarrierPoint* p = nullptr;
                // A row whose point cannot be read is passed over without a message and keeps its
                // old buttons. A point that was read is released at the end of the pass.
                if (object_->points_.Get(p, row - 1, PtSTART) != PtOK || !p) continue;
                UpdateRowButtonsFromCell(row, p, list);
                p->Release();
            }
        }
    }
}

int FBarrierDialog::Transfer(void* buffer, TTransferDirection direction) {
    const int result = FSegContDialog::Transfer(buffer, direction);
    if (direction != tdSetData) return result;
    const int16 index = GetCurrentTab();
    // This caption must be read before SetupTabs rewrites the strip, as the comparison below tells
    // whether the index still means the same page. Going from a wall on Structure to a berm keeps
    // index 2, but the caption turns into Notes, so the page is made anew; from Reflections, index
    // 3 is past the count of 3 and becomes 2. More is selected again even with an equal caption,
    // because wall and berm use different page classes for it.
    const std::string before = TabCaption(index);
    SetupTabs();
    const int16 count = static_cast<int16>(GetTabStrip().GetPropInt(kTabCount));
    // A tab the barrier no longer has shows the Notes page, the last one.
    const int16 target = index >= count ? static_cast<int16>(count - 1) : index;
    const std::string after = TabCaption(target);
    if (target != index || after != before || after == kCaptionMore)
        SelectTab(target, true);
    else
        GetTabStrip().SetProp(kTabActive, int32{index});
    return result;
}

void FBarrierDialog::CreateDefaultObject() {
    // The old object is released before object_ is overwritten, or its reference would be lost.
    ReleaseCurrentObject();
    object_ = NewDefaultObject<FBarrier>([](FPreferences& p) { return p.NewBarrier(nullptr); },
                                         kModule, __LINE__);
}

void FBarrierDialog::UpdateUnitLabels() {
    const char* unit = Float32MetersFeet().UnitLabel(GetZORDocument()->units);
    static const int32 columns[] = {kBarrierColHeight, kBarrierColX, kBarrierColY, kBarrierColZ,
                                    kBarrierColIncrement};
    // The titles are made on the first call and kept; later calls just set the unit text. The
    // bound of 5 must match both columns and titles_.
    for (int i = 0; i < 5; ++i) {
        if (!titles_[i])
            titles_[i] = std::make_unique<FSpreadColumnTitle>(columns[i], GetSpreadSheet());
        titles_[i]->SetUnit(unit);
    }
}

PtAllSetBase* FBarrierDialog::CreateAllSet() { return NewRunSet<FBarrierAllSet>(); }

// The 17 fields follow the column order, name first and notes last, with lengths in the units of
// the document. Besides building the text, the method sets the row's buttons when the shown tab
// works on a list.
std::string FBarrierDialog::FormatRow(PtObject* element, int32 row) {
    auto* p = dynamic_cast<FBarrierPoint*>(element);
    if (!p) return {};
    const int16 u = GetZORDocument()->units;
    constexpr const char* format =
        "%s\t%d\t%f\t%f\t%f\t%f\t%f\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%f\t%f\t%s\r";
    auto write = [&](char* out, std::size_t size) {
        return std::snprintf(out, size, format, p->name_.c_str(), p->number_, p->x_.Shown(u),
                             p->y_.Shown(u), p->z_.Shown(u), p->height_.Shown(u), p->increment_.Shown(u),
                             p->stepsUp_, p->stepsDown_, p->onStructure_, p->importantReflections_,
                             "Show", "Select", "Edit", static_cast<double>(p->nrcLeft_),
                             static_cast<double>(p->nrcRight_), p->notes_.c_str());
    };
    // The first call has no buffer and just measures; the second one fills. A row of 60 characters
    // gets a string of 61, with room for the terminating null, which the resize then cuts off. A
    // negative size, the sign of a formatting error, ends as an empty string.
    const int size = write(nullptr, 0);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    write(text.data(), text.size());
    text.resize(text.size() - 1);
    // The flag comes from the point here, not from the cell as in UpdateRowButtonsFromCell,
    // because the text of the row has yet to be handed to the sheet.
    switch (CurrentList()) {
        case FBarrierList::Shielded:
            SetRowButtons(row, p->onStructure_ != 0, p->shieldedList_.GetNum() == 0);
            break;
        case FBarrierList::Reflected:
            SetRowButtons(row, p->importantReflections_ != 0, p->reflectionList_.GetNum() == 0);
            break;
        case FBarrierList::None:
            break;
    }
    return text;
}

// The fields are read left to right; where the tab before a field is missing, reading stops and
// the fields before it stay as read.
void FBarrierDialog::ParseRow(const std::string& text, PtObject* element) {
    auto* p = dynamic_cast<FBarrierPoint*>(element);
    // An element of another class or an empty text changes nothing. A row of a lone carriage
    // return does: it has one empty field and so clears the name.
    if (!p || text.empty()) return;
    const int16 u = GetZORDocument()->units;
    std::string row = text;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields are kept so that positions hold: "A\t\t5" gives "A", "" and "5". The loop
    // yields at least one field, which makes fields[0] below valid.
    while (true) {
        const std::size_t tab = row.find('\t', start);
        fields.push_back(row.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    const std::size_t n = fields.size();
    auto number = [&](std::size_t i) { return std::atof(fields[i].c_str()); };
    auto integer = [&](std::size_t i) { return std::atol(fields[i].c_str()); };
    p->name_ = fields[0];
    // Text that is no number reads as 0 through atol and atof. The clamp turns -5 into 0 and 40000
    // into 32767.
    if (n > 1) p->number_ = ClampInt16(integer(1), 0, 32767);
    if (n > 2) p->x_.Set(u, static_cast<float32>(number(2)));
    if (n > 3) p->y_.Set(u, static_cast<float32>(number(3)));
    if (n > 4) p->z_.Set(u, static_cast<float32>(number(4)));
    if (n > 5) p->height_.Set(u, static_cast<float32>(number(5)));
    if (n > 6) p->increment_.Set(u, static_cast<float32>(number(6)));
    if (n > 7) p->stepsUp_ = ClampInt16(integer(7), 0, 30000);
    if (n > 8) p->stepsDown_ = ClampInt16(integer(8), 0, 30000);
    // A value other than 0 is stored as 1, the text that UpdateRowButtonsFromCell looks for in the
    // check-box cell.
    if (n > 9) p->onStructure_ = integer(9) != 0 ? 1 : 0;
    if (n > 10) p->importantReflections_ = integer(10) != 0 ? 1 : 0;
    // Fields 11 to 13 are skipped: they are the fixed captions Show, Select and Edit, not data of
    // the point.
    if (n > 14) p->nrcLeft_ = static_cast<float32>(number(14));
    if (n > 15) {
        p->nrcRight_ = static_cast<float32>(number(15));
        // Notes follow the 16th tab; a row that ends before it has none.
        std::size_t at = 0;
        // The notes are the whole rest of the row, so tabs inside them survive: "see\tplan" after
        // the 16th tab stays one text, although the split above made two fields of it.
        for (int i = 0; i < 16 && at != std::string::npos; ++i) {
            at = row.find('\t', at);
            if (at != std::string::npos) ++at;
        }
        p->notes_ = at == std::string::npos ? std::string() : row.substr(at);
    }
}

// Where NewRowPoint gives no point for the barrier, a plain one takes its place, so the caller
// gets an element either way.
PtObject* FBarrierDialog::CreateRowElement() {
    FPoint* p = NewRowPoint(object_);
    return p ? p : new FBarrierPoint();
}

// The sheet works on a current cell: column and row are set first, then the property is read. That
// cell stays current afterwards, so code that needs another one must set both again.
bool FBarrierDialog::IsCellLocked(int32 col, int32 row) {
    TVbxSpreadSheet& s = GetSpreadSheet();
    s.SetProp(kSsCol, col);
    s.SetProp(kSsRow, row);
    return s.GetPropInt(kSsLock) != 0;
}

void FBarrierDialog::SetRowButtons(int32 row, bool flag, bool listEmpty) {
    TVbxSpreadSheet& s = GetSpreadSheet();
    // Show, Select and Edit stand side by side in columns 12 to 14, so i picks both the column and
    // the entry. A set flag with an empty list gives false, true, true: there is nothing to show,
    // but the list can still be filled.
    const bool enabled[] = {flag && !listEmpty, flag, flag};
    for (int i = 0; i < 3; ++i) {
        s.SetProp(kSsCol, kBarrierColShow + i);
        s.SetProp(kSsRow, row);
        // The lock is what EvSpreadButtonClicked tests before it acts; the colour makes the same
        // state visible to the user.
        s.SetProp(kSsLock, int32{enabled[i] ? 0 : 1});
        s.SetProp(kSsBackColor, enabled[i] ? kSsEditableBackColor : kSsLockedBackColor);
    }
}

void FBarrierDialog::UpdateRowButtonsFromCell(int32 row, FBarrierPoint* point, FBarrierList list) {
    if (!point || list == FBarrierList::None) return;
    TVbxSpreadSheet& s = GetSpreadSheet();
    const bool shielded = list == FBarrierList::Shielded;
    s.SetProp(kSsCol, shielded ? kBarrierColOnStructure : kBarrierColReflections);
    s.SetProp(kSsRow, row);
    // The flag is taken from the cell and not from the point, so a check box that was just clicked
    // counts at once. The number of list entries comes from the point.
    const bool flag = s.GetPropText(kSsText) == "1";
    const long count = shielded ? point->shieldedList_.GetNum() : point->reflectionList_.GetNum();
    SetRowButtons(row, flag, count == 0);
}

// Rows count from 1 and points from 0, so row 3 reads index 2. The caller must release the point
// it gets, which the callers here leave to PtHolder. A row out of range gives null in silence, a
// failed read gives null after a message.
FBarrierPoint* FBarrierDialog::FetchPoint(int32 row) {
    if (!object_ || row < 1 || row > object_->points_.GetNum()) return nullptr;
    FBarrierPoint* p = nullptr;
    if (const int16 st = object_->points_.Get(p, row - 1, PtSTART); st != PtOK || !p) {
        ReportDBError(this, st, kModule, __LINE__);
        return nullptr;
    }
    return p;
}

void FBarrierDialog::EvSpreadButtonClicked(int32 col, int32 row) {
    if (!object_ || object_->points_.GetNum() == 0) return;
    const bool button =
        col == kBarrierColShow || col == kBarrierColSelect || col == kBarrierColEdit;
    // A disabled button is a locked cell: its click does nothing.
    if (button && IsCellLocked(col, row)) return;
    PtHolder<FBarrierPoint> point(FetchPoint(row));
    if (!point) return;
    // These two columns are check boxes, and their click changes which buttons are enabled. The
    // column names the list here, so this part does not depend on the shown tab.
    if (col == kBarrierColOnStructure || col == kBarrierColReflections) {
        UpdateRowButtonsFromCell(
            row, point.get(),
            col == kBarrierColOnStructure ? FBarrierList::Shielded : FBarrierList::Reflected);
        SetDirty(true, true);
        return;
    }
    const FBarrierList list = CurrentList();
    if (list == FBarrierList::None) return;
    TVbxSpreadSheet& s = GetSpreadSheet();
    s.SetProp(kSsCol, col);
    s.SetProp(kSsRow, row);
    switch (col) {
        case kBarrierColEdit:
            CmEditList(row, point.get(), list);
            break;
        case kBarrierColSelect:
            // The reply to the request fetches the same point again, changes its list and stores
            // it, so this reference is given up first.
            point.reset();
            CmSelectList(row, list);
            break;
        case kBarrierColShow:
            CmShowList(point.get(), list);
            break;
        default:
            break;
    }
}

// The list's own transaction nests in the dialog's: a revert of the dialog undoes it too.
void FBarrierDialog::CmEditList(int32 row, FBarrierPoint* point, FBarrierList list) {
    if (!BeginChange()) return;
    const bool shielded = list == FBarrierList::Shielded;
    FRoadwaySegmentDialog edit(this, *GetZORDocument(),
                               shielded ? point->shieldedList_ : point->reflectionList_,
                               shielded ? "Shielded List" : "Reflection List");
    if (edit.Execute() != IDOK) return;
    // The edit may have filled or emptied the list, which decides the Show button. The dialog is
    // marked dirty only after the point has been stored.
    UpdateRowButtonsFromCell(row, point, list);
    if (const int16 st = point->Store(PtFLAT); st != PtOK) {
        ReportDBError(this, st, kModule, __LINE__);
        return;
    }
    SetDirty(true, true);
}

void FBarrierDialog::CmSelectList(int32 row, FBarrierList list) {
    // One answer fills the list: that of the plan view active last.
    selectRow_ = row;
    selectList_ = list;
    // Both members must be set before this call, because VnSelectionReply reads them when the
    // answer comes in. They are cleared right after it, so an answer that arrives later finds row
    // 0 and is ignored.
    RequestPlanSelection(vnPlanSelectionToBarrier);
    selectRow_ = 0;
    selectList_ = FBarrierList::None;
}

bool FBarrierDialog::VnSelectionReply(int16, const SelectionNotification& reply) {
    const int32 row = selectRow_;
    const FBarrierList list = selectList_;
    if (!reply.entities || row == 0 || list == FBarrierList::None) return true;
    // A reply is dropped when the shown tab does not work on the list that was asked for.
    if (!object_ || object_->points_.GetNum() == 0 || CurrentList() != list) return true;
    // Clearing comes before the work, so a second answer to the same request finds row 0 and
    // cannot replace the list again. The locals keep the values for the rest of the method.
    selectRow_ = 0;
    selectList_ = FBarrierList::None;
    PtHolder<FBarrierPoint> point(FetchPoint(row));
    if (!point) return true;
    TWaitCursor wait;
    if (!BeginChange()) return true;
    AddShieldedRoadsToSelectedBarriers(
        this, list == FBarrierList::Shielded ? point->shieldedList_ : point->reflectionList_,
        *reply.entities, *GetZORDocument());
    UpdateRowButtonsFromCell(row, point.get(), list);
    if (const int16 st = point->Store(PtFLAT); st != PtOK)
        ReportDBError(this, st, kModule, __LINE__);
    return true;
}

void FBarrierDialog::CmShowList(FBarrierPoint* point, FBarrierList list) {
    PtOnDemandLSet<FRoadPortion>& portions =
        list == FBarrierList::Shielded ? point->shieldedList_ : point->reflectionList_;
    std::vector<std::unique_ptr<FScreenEntity>> owned;
    AppendRoadPortionEntities(this, portions, owned, kModule);
    FPointOnDemand a, b;
    // The barrier segment that starts at this point joins the roadway segments in the selection.
    // Where SegmentRefs finds no such segment, the roadway segments are selected alone.
    if (SegmentRefs(object_->points_, point, a, b))
        owned.push_back(std::make_unique<FBarrierScreenEntity>(a, b, object_));
    SelectEntitiesInPlan(*GetZORDocument(), owned, this);
}

bool AddShieldedRoadsToSelectedBarriers(TWindow* window, PtOnDemandLSet<FRoadPortion>& list,
                                        const std::vector<FScreenEntity*>& selection,
                                        FZORDocument& document) {
    // The old portions go first; a failure ends the emptying, the selection is still added.
    while (list.GetNum() > 0)
        if (!ReportRoadPortionDelete(window, DeleteRoadPortionAt(list, 0), kModule, __LINE__))
            break;
    bool found = false;
    PtBase* base = document.GetDatabase();
    for (const FScreenEntity* e : selection) {
        if (!e || e->GetEntityType() != kEntityRoadway) continue;
        // Set before the segment test, so a roadway entity that is not a segment also makes the
        // result true. The result therefore does not tell whether a portion was added.
        found = true;
        if (!IsRoadwaySegmentEntity(e)) continue;
        // The holders live inside the loop body, so their references are released on each way out
        // of a pass, by continue and break as well.
        PtHolder<FPolylineObject> object;
        PtHolder<FPoint> point;
        // A database failure ends the loop, but portions added before it stay in the list.
        if (const int16 st = LoadRoadwaySegment(*e, object, point); st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            break;
        }
        auto* roadway = dynamic_cast<FRoadway*>(object.get());
        auto* roadPoint = dynamic_cast<FRoadPoint*>(point.get());
        if (!roadway || !roadPoint) continue;
        const int16 st = AppendNewRoadPortion(base, list, new FRoadPortion(roadway, roadPoint));
        if (st != PtOK) {
            ReportDBError(window, st, kModule, __LINE__);
            break;
        }
    }
    return found;
}

// --- pages -----------------------------------------------------------------------------

FBarrierTabDialog::FBarrierTabDialog(FBarrierDialog* parent, uint32 resId, FBarrier* barrier)
    : FObjectTabDialog(parent, resId, barrier), typeText_(this, kIdTypeText, 20) {}

// The derived pages move their own fields first and call this method last. That order lets
// ClearEditsModified also cover the edits they have just filled, so loading a barrier does not
// look like typing.
int FBarrierTabDialog::TransferObject(void*, TTransferDirection direction) {
    if (!object_) return 0;
    if (direction == tdSetData) typeText_.SetText(BarrierTypeName(object_->barrierType_));
    ClearEditsModified();
    return FObjectTabDialog::TransferObject(nullptr, direction);
}

FBarrierGeometricsDialog::FBarrierGeometricsDialog(FBarrierDialog* parent, FBarrier* barrier)
    : FBarrierTabDialog(parent, kBarrierGeneralDialog, barrier),
      typeCombo_(this, kIdTypeCombo, 20),
      height_(this, 205, 11, 228, new FFloat32RangeValidator(0, 99999, 11)),
      minimumHeight_(this, 211, 11, 231, new FFloat32RangeValidator(0, 99999, 11)),
      maximumHeight_(this, 206, 11, 229, new FFloat32RangeValidator(0, 99999, 11)),
      increment_(this, 209, 11, 230, new FFloat32RangeValidator(0, 99999, 11)),
      stepsUp_(this, 207, 7),
      stepsDown_(this, 208, 7) {
    // The same limits, 0 to 30000, apply in ParseRow to the steps of a single point.
    for (TEdit* e : {&stepsUp_, &stepsDown_})
        e->SetValidator(TransferValidator<FInt16RangeValidator>(0, 30000, 7));
    for (TEdit* e : {static_cast<TEdit*>(&height_), static_cast<TEdit*>(&minimumHeight_),
                     static_cast<TEdit*>(&maximumHeight_), static_cast<TEdit*>(&increment_),
                     &stepsUp_, &stepsDown_})
        WatchEdit(*e, true);
    // The new type goes into the object before SetupTabs, which reads it from there: choosing Berm
    // on a wall cuts the strip from five tabs to three. General is the first tab in both sets, so
    // the page with this combo box keeps its place. Choosing the type already set does nothing and
    // leaves the dialog's state alone.
    typeCombo_.OnSelChange([this] {
        if (!object_) return;
        const int index = typeCombo_.GetSelIndex();
        if (index < 0 || index == object_->barrierType_) return;
        object_->barrierType_ = static_cast<int16>(index);
        dialog_->SetupTabs();
        dialog_->SetDirty(true, true);
    });
}

void FBarrierGeometricsDialog::SetupWindow() {
    FBarrierTabDialog::SetupWindow();
    // The combo box shows the type on this page, so the text that the base class provides is
    // hidden.
    if (QWidget* w = typeText_.GetHandle()) w->hide();
    // The position in the box is stored as barrierType_, so the strings must be added in the order
    // of the type values.
    typeCombo_.ClearList();
    typeCombo_.AddString(BarrierTypeName(kBarrierWall));
    typeCombo_.AddString(BarrierTypeName(kBarrierBerm));
}

int FBarrierGeometricsDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    const int16 u = dialog_->GetZORDocument()->units;
    height_.TransferValue(object_->defaultHeight_, u, direction);
    minimumHeight_.TransferValue(object_->minimumHeight_, u, direction);
    maximumHeight_.TransferValue(object_->maximumHeight_, u, direction);
    increment_.TransferValue(object_->defaultIncrement_, u, direction);
    stepsUp_.Transfer(&object_->defaultStepsUp_, direction);
    stepsDown_.Transfer(&object_->defaultStepsDown_, direction);
    if (direction == tdSetData) {
        typeCombo_.SetSelIndex(object_->barrierType_);
    } else if (const int index = typeCombo_.GetSelIndex(); index >= 0) {
        // A negative index means that nothing is chosen; the type then stays as it was.
        object_->barrierType_ = static_cast<int16>(index);
    }
    return FBarrierTabDialog::TransferObject(buffer, direction);
}

FBarrierPropertiesDialog::FBarrierPropertiesDialog(FBarrierDialog* parent, FBarrier* barrier)
    : FBarrierTabDialog(parent, kBarrierMoreWallDialog, barrier),
      cost_(this, 202, 11, 224, new FFloat32RangeValidator(0, 999999, 11)),
      additionalCost_(this, 204, 11, 227, new FFloat32RangeValidator(0, 999999, 11)) {
    // Costs alone leave the computed levels valid.
    WatchEdit(cost_, false);
    WatchEdit(additionalCost_, false);
}

int FBarrierPropertiesDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    const int16 u = dialog_->GetZORDocument()->units;
    // Wall and berm keep separate main costs, wallCost_ here and bermCost_ on the berm page, so a
    // change of type does not overwrite the other one.
    cost_.TransferValue(object_->wallCost_, u, direction);
    additionalCost_.TransferValue(object_->additionalCost_, u, direction);
    return FBarrierTabDialog::TransferObject(buffer, direction);
}

FBarrierBermPropertiesDialog::FBarrierBermPropertiesDialog(FBarrierDialog* parent,
                                                           FBarrier* barrier)
    : FBarrierTabDialog(parent, kBarrierMoreBermDialog, barrier),
      cost_(this, 202, 11, 224, new FFloat32RangeValidator(0, 999999, 11)),
      additionalCost_(this, 204, 11, 227, new FFloat32RangeValidator(0, 999999, 11)),
      topWidth_(this, 201, 11, 221, new FFloat32RangeValidator(0, 999999, 11)),
      run_(this, 203, 11),
      rise_(this, 205, 11) {
    for (TEdit* e : {&run_, &rise_})
        e->SetValidator(TransferValidator<FFloat32RangeValidator>(0, 999999, 11));
    for (TEdit* e : {static_cast<TEdit*>(&cost_), static_cast<TEdit*>(&additionalCost_),
                     static_cast<TEdit*>(&topWidth_), &run_, &rise_})
        WatchEdit(*e, true);
}

int FBarrierBermPropertiesDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    const int16 u = dialog_->GetZORDocument()->units;
    cost_.TransferValue(object_->bermCost_, u, direction);
    // This is the same field that the wall page edits, so its value carries over when the type
    // changes.
    additionalCost_.TransferValue(object_->additionalCost_, u, direction);
    // Rise and run go through the plain Transfer without the document's units, unlike the top
    // width.
    rise_.Transfer(&object_->bermRise_, direction);
    run_.Transfer(&object_->bermRun_, direction);
    topWidth_.TransferValue(object_->bermTopWidth_, u, direction);
    return FBarrierTabDialog::TransferObject(buffer, direction);
}

FBarrierShieldedDialog::FBarrierShieldedDialog(FBarrierDialog* parent, FBarrier* barrier)
    : FBarrierTabDialog(parent, kBarrierShieldedDialog, barrier) {}

FBarrierReflectedDialog::FBarrierReflectedDialog(FBarrierDialog* parent, FBarrier* barrier)
    : FBarrierTabDialog(parent, kBarrierReflectedDialog, barrier),
      nrcLeft_(this, 215, 11),
      nrcRight_(this, 214, 11) {
    for (TEdit* e : {&nrcLeft_, &nrcRight_}) {
        e->SetValidator(TransferValidator<FFloat32RangeValidator>(0, 1, 11));
        WatchEdit(*e, true);
    }
}

int FBarrierReflectedDialog::TransferObject(void* buffer, TTransferDirection direction) {
    if (!object_) return 0;
    // These are the defaults kept in the barrier; the coefficients of existing points are edited
    // in columns 15 and 16 of the sheet.
    nrcLeft_.Transfer(&object_->defaultNrcLeft_, direction);
    nrcRight_.Transfer(&object_->defaultNrcRight_, direction);
    return FBarrierTabDialog::TransferObject(buffer, direction);
}

}  // namespace vek
