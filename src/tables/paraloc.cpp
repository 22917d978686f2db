// paraloc.cpp — the tables of a parallel-barrier design and its analysis location table.
#include "tables/paraloc.h"

#include "platform/db/ptbase.h"

namespace vek {

namespace {
// The design that a member of kind 10, 11 or 12 belongs to.
PtObjectId DesignOf(const PtObject* object) {
    // A failed cast gives null, so an object of another class falls through to kNoObject, which
    // LoadMember then compares with the design's own id.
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
    : FDesignHoldingTable(run, design,
                          {viewName, "PARALLEL BARRIER:", heading, module, memberKind, 1}) {}

// The object returned still carries the hold that the load gave it, so the caller must release it;
// AddObjectRows does so through its PtHolder.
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
        // The hold is given back through object, because member is null when the cast failed.
        object->Release();
        return nullptr;
    }
    return member;
}

// The ids come from the list's references, so no member is loaded here; null entries are skipped,
// and without a design the order is empty.
std::vector<PtObjectId> FParallelDesignTable::ObjectOrder() const {
    std::vector<PtObjectId> ids;
    if (!design_) return ids;
    PtListBase& list = MemberList();
    for (long i = 0; i < list.GetNum(); ++i)
        if (const PtRefBase* ref = list.At(i)) ids.push_back(ref->GetId());
    return ids;
}

// The sections must be started before the first row goes in. Passing false spares a Recount for
// each member, as the rows arrive in list order anyway.
void FParallelDesignTable::FillRows() {
    StartSections();
    for (PtObjectId id : ObjectOrder()) AddObjectRows(id, false);
}

void FParallelDesignTable::AddObjectRows(PtObjectId id, bool created) {
    PtHolder<FPolylineObject> member(LoadMember(id));
    if (!member) return;
    // A new member's rows go to the end of each section.
    if (created) Recount();
    // The note row goes in ahead of the member's data rows although the table shows data first: a
    // row's place comes from its section, not from the order of these two calls.
    AddNoteRow(id, *member);
    AddMemberRows(*member);
}

FRunTableCore::FAfter FParallelDesignTable::ParallelDesignDeleted(
    const ParallelDesignNotificationStruct& s) {
    return DesignGone(s.design);
}

FRunTableCore::FAfter FParallelDesignTable::ParallelDesignReplaced(
    const ParallelDesignReplacedStruct& s) {
    return DesignCopied(s.oldDesign, s.newDesign);
}

// ---- analysis locations --------------------------------------------------------------------

void PutSectionPosition(FColumnCells& cells, const FPoint& point) {
    // Fills two neighbouring columns, x and then y, so a caller must have reached the first of
    // them in its column set.
    const int16 units = cells.GetUnits();
    cells.Number(point.x_.Shown(units)).Number(point.y_.Shown(units));
}

// The row takes its own hold on the design, because WriteCells reads the calculation's status long
// after construction; the destructor gives it back. A null design is allowed and makes the result
// cell show dashes.
FParallelReceiverRow::FParallelReceiverRow(PtBase* db, PtObjectId location, PtObjectId point,
                                           TLDesign* design)
    : FObjectPointRow(db, nullptr, location, point, kFirstPoint), design_(design) {
    if (design_) design_->Hold();
}

FParallelReceiverRow::~FParallelReceiverRow() {
    if (design_) design_->Release();
}

void FParallelReceiverRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> location, point;
    TLReceiver* r = nullptr;
    FPoint* p = nullptr;
    if (!LoadAs(location, point, r, p)) return;
    FColumnCells cells(out, ParallelLocationColumns());
    // The cells are written from left to right and must keep the order of ParallelLocationColumns,
    // which FormatSpreadRow uses as well.
    cells.Text(r->name_.str());
    PutSectionPosition(cells, *p);
    // Only a completed calculation's value counts; a cancelled one leaves old values behind.
    if (design_ && design_->calculationStatus_ == kTLResultsValid &&
        r->result_ != kNoParallelResult)
        cells.Number(r->result_);
    else
        cells.Plain("--- ");
}

void FParallelReceiverRow::FormatSpreadRow(FTableGrid& grid, int32 row) {
    FormatColumns(grid, row, ParallelLocationColumns());
}

// Each row gets the table's design too, since the point and its receiver alone do not tell whether
// the stored result still counts.
void FParallelLocationTable::AddMemberRows(FPolylineObject& member) {
    for (PtObjectId point : PointIds(member))
        InsertData(
            std::make_unique<FParallelReceiverRow>(GetDatabase(), member.GetId(), point, design_));
}

FRunTableCore::FAfter FParallelLocationTable::ParallelDesignCalculated(
    const ParallelDesignNotificationStruct& s) {
    // Designs are compared by id, so a notification that carries another object of the same design
    // still matches. Revert does the whole update here, which leaves nothing for the caller to do
    // afterwards.
    if (design_ && s.design && s.design->GetId() == design_->GetId()) Revert();
    return FAfter::kNothing;
}

}  // namespace vek
