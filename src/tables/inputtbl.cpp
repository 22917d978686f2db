// inputtbl.cpp — the rows and sections of the input tables.
#include "tables/inputtbl.h"

#include "platform/db/dberror.h"

namespace vek {

// Loads, writes and places the rows of tables laid out as header, data rows, object notes and
// segment notes. Rows hold ids and load their objects at each write, so they keep no copies of
// names or coordinates. Three counters give the insert positions: StartSections sets them for a
// fill, Recount for a created object and UpdateObjectRows for a changed one, and the Insert
// methods advance them. FInputTable::FillRows walks ObjectOrder and adds each object through
// AddRows.
FRowPosition PositionOfPoint(long index, long count) {
    if (index == 0) return kFirstPoint;
    return index == count - 1 ? kLastPoint : kInnerPoint;
}

PtObject* LoadRowObject(PtBase* db, PtObjectId id, PtHolder<PtObject>& held, const char* module,
                        int line, bool& failed) {
    if (!db || id == kNoObject) return nullptr;
    const int16 st = db->Load(id, held.out());
    if (st == PtOK) return held.get();
    // Gone since the row was made: its notification is on the way, and a repaint meanwhile
    // must not open a box for every cell it asks for.
    if (st != PtErrNotFound) {
        if (module) ReportDBError(nullptr, st, module, line);
        // Set even without a module name, so a quiet row still knows its load went wrong.
        failed = true;
    }
    return nullptr;
}

bool FObjectPointRow::LoadReferences(PtHolder<PtObject>& object, PtHolder<PtObject>& point) const {
    bool failed = false;
    // Past the first point the object stays null, which LoadAs accepts; segment note rows pass
    // kFirstPoint, so they always ask for their owner.
    if (position_ == kFirstPoint) LoadRowObject(db_, object_, object, module_, __LINE__, failed);
    // Skipped after a failure, so one row raises at most one error box per write.
    if (!failed) LoadRowObject(db_, point_, point, module_, __LINE__, failed);
    return !failed;
}

void FObjectPointRow::PutCoordinateCells(FColumnCells& cells, const FPoint& point, bool withZ) {
    const int16 units = cells.GetUnits();
    cells.Number(point.x_.Shown(units)).Number(point.y_.Shown(units));
    if (withZ) cells.Number(point.z_.Shown(units));
}

void FObjectPointRow::PutPointCells(FColumnCells& cells, const FPoint& point, bool withZ) {
    cells.Int(point.number_);
    PutCoordinateCells(cells, point, withZ);
}

void FObjectPointRow::PutNamedPointCells(FColumnCells& cells, const FNamedPoint& point) {
    cells.Text(point.name_.str());
    PutPointCells(cells, point, true);
}

void FObjectPointRow::ReportError(int16 status, int line) const {
    ReportDBError(nullptr, status, module_, line);
}

void FObjectNoteRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> held;
    bool failed = false;
    auto* object = LoadRowObjectAs<FPolylineObject>(db_, object_, held, module_, __LINE__, failed);
    if (!object) return;
    PtString name, notes;
    object->GetName(name);
    object->GetNotes(notes);
    WriteNoteCells(out, name.str(), notes.str());
}

void FSegmentNoteRow::WriteCells(tablestream& out) {
    PtHolder<PtObject> object, point;
    FPolylineObject* owner = nullptr;
    FNamedPoint* named = nullptr;
    if (!LoadAs(object, point, owner, named)) return;
    PtString name;
    owner->GetName(name);
    out.PutText(name.str() + "::" + named->name_.str() + "  " + SegmentNotes(*named));
    out.EndCell();
    out.EndRow();
}

std::vector<PtObjectId> FInputTable::ObjectOrder() const { return RunIds(objects_); }

std::vector<PtObjectId> FSectionedTable::PointIds(FPolylineObject& object) {
    std::vector<PtObjectId> ids;
    if (FPointOnDemandLSet* points = object.GetPoints()) {
        ids.reserve(static_cast<size_t>(points->GetNum()));
        for (long i = 0; i < points->GetNum(); ++i)
            if (const PtRefBase* ref = points->At(i)) ids.push_back(ref->GetId());
    }
    return ids;
}

void FSectionedTable::StartSections() {
    dataEnd_ = Rows().Count();
    noteCount_ = 0;
    segmentNoteCount_ = 0;
}

void FInputTable::FillRows() {
    StartSections();
    AddLeadingRows();
    for (PtObjectId id : ObjectOrder()) AddObjectRows(id, false);
}

// The passes share i and must run in section order, as each starts where the previous kind
// stopped. One header, 4 data and 2 note rows give dataEnd_ 5, noteCount_ 2 and segmentNoteCount_
// 0.
void FSectionedTable::Recount() {
    const FSpreadRowList& rows = Rows();
    int32 i = 0;
    auto pass = [&](int16 kind) {
        const int32 from = i;
        while (i < rows.Count() && rows.At(i)->GetRowKind() == kind) ++i;
        return i - from;
    };
    pass(kRowHeader);
    pass(kRowData);
    dataEnd_ = i;
    noteCount_ = pass(kRowNote);
    segmentNoteCount_ = pass(kRowSegmentNote);
}

void FInputTable::AddObjectRows(PtObjectId id, bool created) {
    // Without this, a created object's rows would go wherever the last insert or update left the
    // counters.
    if (created) Recount();
    PtHolder<PtObject> held;
    bool failed = false;
    auto* object = LoadRowObjectAs<FPolylineObject>(GetDatabase(), id, held, GetModuleName(),
                                                    __LINE__, failed);
    if (object) AddRows(id, *object);
}

void FSectionedTable::UpdateObjectRows(PtObjectId changed) {
    const FSpreadRowList& rows = Rows();
    const int32 n = rows.Count();
    int32 a = 0;
    while (a < n && rows.At(a)->GetRowKind() == kRowHeader) ++a;
    // Rows of no object at the head of the data (the default ground zone) stay first.
    while (a < n && rows.At(a)->GetRowKind() == kRowData && rows.At(a)->GetObjectRef() == kNoObject)
        ++a;
    int32 b = a;
    while (b < n && rows.At(b)->GetRowKind() == kRowData) ++b;
    int32 c = b;
    while (c < n && rows.At(c)->GetRowKind() == kRowNote) ++c;
    // Advances a section's cursor over the rows of one object; an object without rows in that
    // section leaves it where it is.
    auto past = [&](int32& at, int16 kind, PtObjectId id) {
        while (at < n && rows.At(at)->GetRowKind() == kind && rows.At(at)->GetObjectRef() == id)
            ++at;
    };
    for (PtObjectId id : ObjectOrder()) {
        // The cursors stop at the changed object's place; if it is not in the order, they end
        // behind the last object.
        if (id == changed) break;
        past(a, kRowData, id);
        past(b, kRowNote, id);
        past(c, kRowSegmentNote, id);
    }
    // From here the counts are distances between insert points, not section sizes. With one
    // header, A with 2 points and C with 3, a note each, and B changed between them, the cursors
    // end at 3, 7 and 8, so the counters become 3, 4 and 1.
    dataEnd_ = a;
    noteCount_ = b - a;
    segmentNoteCount_ = c - b;
}

void FSectionedTable::InsertData(std::unique_ptr<FSpreadRow> row) {
    // Inserting here also moves the note positions down one, as they are sums starting from
    // dataEnd_.
    InsertRow(dataEnd_++, std::move(row));
}

void FSectionedTable::InsertNote(std::unique_ptr<FSpreadRow> row) {
    InsertRow(dataEnd_ + noteCount_++, std::move(row));
}

void FSectionedTable::InsertSegmentNote(std::unique_ptr<FSpreadRow> row) {
    InsertRow(dataEnd_ + noteCount_ + segmentNoteCount_++, std::move(row));
}

void FSectionedTable::AddNoteRow(PtObjectId id, FPolylineObject& object) {
    PtString notes;
    object.GetNotes(notes);
    if (!notes.str().empty())
        InsertNote(std::make_unique<FObjectNoteRow>(GetDatabase(), GetModuleName(), id));
}

}  // namespace vek
