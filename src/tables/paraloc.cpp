// paraloc.cpp — the tables of a parallel-barrier design and its analysis location table.
#include "tables/paraloc.h"

#include "platform/db/ptbase.h"

namespace vek {

namespace {
// The design that a member of kind 10, 11 or 12 belongs to.
PtObjectId DesignOf(const PtObject* object) {
    if (auto* r = dynamic_cast<const TLReceiver*>(object)) return r->design_.GetId();
    if (auto* s = dynamic_cast<const TLSource*>(object)) return s->design_.GetId();
    if (auto* w = dynamic_cast<const TLSurface*>(object)) return w->design_.GetId();
    return kNoObject;
}
}  // namespace

// ---- a design's table ----------------------------------------------------------------------

FParallelDesignTable::FParallelDesignTable(FRun& run, TLDesign* design, const char* viewName,
                                           const char* heading, const char* module,
                                           int16 memberKind)
    : FRunTableCore(run, {viewName, "PARALLEL BARRIER:", heading, module, memberKind, 1}) {
    HoldDesign(design);
}

FParallelDesignTable::~FParallelDesignTable() { HoldDesign(nullptr); }

void FParallelDesignTable::HoldDesign(TLDesign* design) {
    if (design) design->Hold();
    if (design_) design_->Release();
    design_ = design;
}

std::string FParallelDesignTable::GetDesignName() const {
    return design_ ? design_->name_.str() : std::string();
}

int FParallelDesignTable::Section(int16 kind) {
    switch (kind) {
        case kRowData:
            return 0;
        case kRowNote:
            return 1;
        case kRowSegmentNote:
            return 2;
        default:
            return -1;
    }
}

FPolylineObject* FParallelDesignTable::LoadMember(PtObjectId id) {
    PtBase* db = GetDatabase();
    if (!design_ || !db || id == kNoObject) return nullptr;
    PtObject* object = nullptr;
    if (const int16 st = db->Load(id, object); st != PtOK) {
        ReportError(st, __LINE__);
        return nullptr;
    }
    auto* member = dynamic_cast<FPolylineObject*>(object);
    // Members of other designs, and objects of other kinds, have no rows here.
    if (!member || member->GetKindIndex() != MemberKind() || DesignOf(member) != design_->GetId()) {
        object->Release();
        return nullptr;
    }
    return member;
}

void FParallelDesignTable::Recount() {
    const FSpreadRowList& rows = Rows();
    int32 i = 0;
    while (i < rows.Count() && rows.At(i)->GetRowKind() == kRowHeader) ++i;
    int32 counts[3] = {0, 0, 0};
    for (int section = 0; section < 3; ++section)
        while (i < rows.Count() && Section(rows.At(i)->GetRowKind()) == section) {
            ++counts[section];
            ++i;
        }
    dataMark_ = i - counts[1] - counts[2];
    noteOffset_ = counts[1];
    segmentNoteOffset_ = counts[2];
}

void FParallelDesignTable::FillRows() {
    dataMark_ = Rows().Count();
    noteOffset_ = segmentNoteOffset_ = 0;
    if (!design_) return;
    PtListBase& list = MemberList();
    for (long i = 0; i < list.GetNum(); ++i)
        if (const PtRefBase* ref = list.At(i)) AddObjectRows(ref->GetId(), false);
}

void FParallelDesignTable::AddObjectRows(PtObjectId id, bool created) {
    PtHolder<FPolylineObject> member(LoadMember(id));
    if (!member) return;
    // A new member's rows go to the end of each section.
    if (created) Recount();
    PtString notes;
    member->GetNotes(notes);
    if (!notes.IsEmpty()) {
        PtString name;
        member->GetName(name);
        InsertRow(dataMark_ + noteOffset_,
                  std::make_unique<FNoteRow>(id, kNoObject, name.str(), notes.str()));
        ++noteOffset_;
    }
    AddMemberRows(*member);
}

void FParallelDesignTable::UpdateObjectRows(PtObjectId id) {
    const FSpreadRowList& rows = Rows();
    int32 positions[3] = {0, 0, 0};
    int32 i = 0;
    while (i < rows.Count() && rows.At(i)->GetRowKind() == kRowHeader) ++i;
    positions[0] = i;
    for (int section = 1; section < 3; ++section) {
        int32 p = positions[section - 1];
        while (p < rows.Count() && Section(rows.At(p)->GetRowKind()) == section - 1) ++p;
        positions[section] = p;
    }
    // Past the rows of the members before it, section by section.
    if (design_) {
        PtListBase& list = MemberList();
        for (long m = 0; m < list.GetNum(); ++m) {
            const PtRefBase* ref = list.At(m);
            if (!ref || ref->GetId() == id) break;
            for (int section = 0; section < 3; ++section) {
                int32& p = positions[section];
                while (p < rows.Count() && Section(rows.At(p)->GetRowKind()) == section &&
                       rows.At(p)->GetObjectRef() == ref->GetId())
                    ++p;
            }
        }
    }
    dataMark_ = positions[0];
    noteOffset_ = positions[1] - positions[0];
    segmentNoteOffset_ = positions[2] - positions[1];
}

FRunTableCore::FAfter FParallelDesignTable::ParallelDesignDeleted(
    const ParallelDesignNotificationStruct& s) {
    if (!design_ || !s.design || s.design->GetId() != design_->GetId()) return FAfter::kNothing;
    HoldDesign(nullptr);
    return FAfter::kClose;
}

FRunTableCore::FAfter FParallelDesignTable::ParallelDesignReplaced(
    const ParallelDesignReplacedStruct& s) {
    if (!design_ || !s.oldDesign || !s.newDesign ||
        (s.oldDesign != design_ && s.oldDesign->GetId() != design_->GetId()))
        return FAfter::kNothing;
    HoldDesign(s.newDesign);
    Revert();
    return FAfter::kNothing;
}

// ---- analysis locations --------------------------------------------------------------------

FParallelReceiverRow::FParallelReceiverRow(PtBase* db, PtObjectId location, PtObjectId point,
                                           TLDesign* design)
    : db_(db), location_(location), point_(point), design_(design) {
    if (design_) design_->Hold();
}

FParallelReceiverRow::~FParallelReceiverRow() {
    if (design_) design_->Release();
}

void FParallelReceiverRow::WriteCells(tablestream& out) {
    if (!db_) return;
    PtHolder<PtObject> location, point;
    if (db_->Load(location_, location.out()) != PtOK || db_->Load(point_, point.out()) != PtOK)
        return;  // a row whose objects are gone writes nothing
    auto* r = dynamic_cast<TLReceiver*>(location.get());
    auto* p = dynamic_cast<FPoint*>(point.get());
    if (!r || !p) return;
    const int16 units = out.GetUnits();
    out.PadCell().PutName(r->name_.str());
    out.EndCell();
    out.SetPrecision(1);
    out.Float(p->x_.Get(units)).PadCell().EndCell();
    out.SetPrecision(2);
    out.Float(p->y_.Get(units)).PadCell().EndCell();
    out.SetPrecision(1);
    // Only a completed calculation's value counts; a cancelled one leaves old values behind.
    if (design_ && design_->calculationStatus_ == kTLResultsValid &&
        r->result_ != kNoParallelResult) {
        out.Float(r->result_).PadCell();
    } else {
        out.PutText("--- ");
    }
    out.EndRow();  // the last cell ends the row
}

void FParallelReceiverRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    for (int32 c = 2; c <= 4; ++c) grid.SetCellNumeric(c, row, true);
}

void FParallelLocationTable::AddMemberRows(FPolylineObject& member) {
    FPointOnDemandLSet* points = member.GetPoints();
    if (!points) return;
    for (long i = 0; i < points->GetNum(); ++i)
        if (const PtRefBase* point = points->At(i))
            InsertRow(dataMark_++, std::make_unique<FParallelReceiverRow>(
                                       GetDatabase(), member.GetId(), point->GetId(), design_));
}

FRunTableCore::FAfter FParallelLocationTable::ParallelDesignCalculated(
    const ParallelDesignNotificationStruct& s) {
    if (design_ && s.design && s.design->GetId() == design_->GetId()) Revert();
    return FAfter::kNothing;
}

}  // namespace vek
