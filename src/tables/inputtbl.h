// inputtbl.h — what the input tables share: the rows of an object and one of its points, which
// keep only database ids and load the objects whenever they write, described for a table by what
// they write; the table that keeps its rows in sections (data rows, the objects' note rows, the
// segments' note rows), each section in the order of the table's objects, with the counters that
// say where the next row of each section goes (the parallel-barrier design's tables keep theirs
// so too); the input table over the run's set of one kind, and the one of a row per point.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "nobject/fobject.h"
#include "tables/colcells.h"
#include "tables/runtable.h"

namespace vek {

// Where a point stands in its object's point list; a one-point object has only a first point.
enum FRowPosition : int16 { kFirstPoint = 0, kInnerPoint = 1, kLastPoint = 2 };
FRowPosition PositionOfPoint(long index, long count);

// Loads the object of that id and answers it as a T (held in `held`), or null. An object that is
// gone (deleted while the row was waiting to be written) is no error: the row simply writes
// nothing. Any other failure sets `failed` and is shown in the database error box under the
// module's name (a row without a module name fails quietly).
PtObject* LoadRowObject(PtBase* db, PtObjectId id, PtHolder<PtObject>& held, const char* module,
                        int line, bool& failed);
template <class T>
T* LoadRowObjectAs(PtBase* db, PtObjectId id, PtHolder<PtObject>& held, const char* module,
                   int line, bool& failed) {
    return dynamic_cast<T*>(LoadRowObject(db, id, held, module, line, failed));
}

// A row of one object and one of its points (either may be absent), with the point's position.
class FObjectPointRow : public FObjectDataRow {
public:
    FObjectPointRow(PtBase* db, const char* module, PtObjectId object, PtObjectId point,
                    int16 position)
        : FObjectDataRow(db, object, point), module_(module), position_(position) {}

    int16 GetPosition() const { return position_; }
    const char* GetModuleName() const { return module_; }
    // The point's x, y and, when asked, z, in the stream's units.
    static void PutCoordinateCells(FColumnCells& cells, const FPoint& point, bool withZ);
    // The point's number, then its coordinates as above.
    static void PutPointCells(FColumnCells& cells, const FPoint& point, bool withZ);
    // A named point's name, number, x, y and z.
    static void PutNamedPointCells(FColumnCells& cells, const FNamedPoint& point);
    // A database error in the error box under the row's module name.
    void ReportError(int16 status, int line) const;

    // The object (on the first point) and the point, each when its id is set. False when a load
    // failed; a missing object or point leaves its pointer null.
    bool LoadReferences(PtHolder<PtObject>& object, PtHolder<PtObject>& point) const;
    // The same as their classes; false when the row has nothing to write (a failed load, no
    // point, or no object on the first point).
    template <class O, class P>
    bool LoadAs(PtHolder<PtObject>& object, PtHolder<PtObject>& point, O*& o, P*& p) const {
        if (!LoadReferences(object, point)) return false;
        o = dynamic_cast<O*>(object.get());
        p = dynamic_cast<P*>(point.get());
        return p && (position_ != kFirstPoint || o);
    }

private:
    const char* module_;
    int16 position_;
};

// What a table's point rows of objects of class O with points of class P write, after the
// table's columns, which also say how the grid aligns them. The object's own cells are filled on
// its first row only: write is given the object there and null on every other row, with the
// row's position.
template <class O, class P = FPoint>
struct FPointRowKind {
    void (*write)(FColumnCells& cells, const O* object, const P& point, int16 position);
    const TableColumns* columns;
    // A quiet row writes nothing when its objects cannot be read, without an error box.
    bool quiet = false;
};

// A point row of that kind, loaded whenever it writes.
template <class O, class P = FPoint>
class FPointRowOf : public FObjectPointRow {
public:
    FPointRowOf(PtBase* db, const char* module, PtObjectId object, PtObjectId point, int16 position,
                const FPointRowKind<O, P>& kind)
        : FObjectPointRow(db, kind.quiet ? nullptr : module, object, point, position),
          kind_(kind) {}
    void WriteCells(tablestream& out) override {
        PtHolder<PtObject> held, heldPoint;
        O* object = nullptr;
        P* point = nullptr;
        if (!LoadAs(held, heldPoint, object, point)) return;
        FColumnCells cells(out, *kind_.columns);
        kind_.write(cells, GetPosition() == kFirstPoint ? object : nullptr, *point, GetPosition());
    }
    void FormatSpreadRow(FTableGrid& grid, int32 row) override {
        FormatColumns(grid, row, *kind_.columns);
    }

private:
    FPointRowKind<O, P> kind_;
};

// The object's name cell (empty without the object).
template <class O>
void PutObjectName(FColumnCells& cells, const O* object) {
    if (object)
        cells.Text(object->name_.str());
    else
        cells.Empty();
}

// The point row of an outline (a building row, terrain line, ground, tree or contour zone): the
// object's name and its own cells, which Cells writes (given null past the object's first row,
// where it leaves them empty), an empty column, then the point's number and coordinates.
template <class O, void (*Cells)(FColumnCells&, const O*), bool WithZ>
void WriteOutlineRow(FColumnCells& cells, const O* object, const FPoint& point, int16) {
    PutObjectName(cells, object);
    if constexpr (Cells != nullptr) Cells(cells, object);
    cells.Empty();
    FObjectPointRow::PutPointCells(cells, point, WithZ);
}

// An object's note row: its name, two blanks and its notes, read whenever it is written.
class FObjectNoteRow : public FSpreadRow {
public:
    FObjectNoteRow(PtBase* db, const char* module, PtObjectId object)
        : db_(db), module_(module), object_(object) {}
    PtObjectId GetObjectRef() const override { return object_; }
    int16 GetRowKind() const override { return kRowNote; }
    void WriteCells(tablestream& out) override;

private:
    PtBase* db_;
    const char* module_;
    PtObjectId object_;
};

// A segment's note row: the object's name, "::", the point's name, two blanks and the point's
// segment notes. Kind 3.
class FSegmentNoteRow : public FObjectPointRow {
public:
    FSegmentNoteRow(PtBase* db, const char* module, PtObjectId object, PtObjectId point)
        : FObjectPointRow(db, module, object, point, kFirstPoint) {}
    int16 GetRowKind() const override { return kRowSegmentNote; }
    void WriteCells(tablestream& out) override;
    // The point's segment notes.
    virtual std::string SegmentNotes(const PtObject& point) const = 0;
};

// The segment note row of points of class P, which keep the notes of the segment they start.
template <class P>
class FSegmentNoteRowOf : public FSegmentNoteRow {
public:
    using FSegmentNoteRow::FSegmentNoteRow;
    std::string SegmentNotes(const PtObject& point) const override {
        const auto* p = dynamic_cast<const P*>(&point);
        return p ? p->notes_.str() : std::string();
    }
};

// A table whose rows stand in three sections below the header: data rows, the objects' note rows
// and the segments' note rows, each section in the order of the table's objects, with the
// counters that say where the next row of each section goes.
class FSectionedTable : public FRunTableCore {
public:
    using FRunTableCore::FRunTableCore;

    // After a changed object's rows were removed: the counters are set where the objects' order
    // puts its rows, between the rows of the objects before and after it in every section.
    void UpdateObjectRows(PtObjectId object) override;

    int32 GetDataEnd() const { return dataEnd_ + noteCount_ + segmentNoteCount_; }
    int32 DataEnd() const { return dataEnd_; }
    int32 NoteCount() const { return noteCount_; }
    int32 SegmentNoteCount() const { return segmentNoteCount_; }

protected:
    // The ids of the table's objects in the order their rows stand; errors in the box.
    virtual std::vector<PtObjectId> ObjectOrder() const = 0;

    // Every section empty, behind the rows there are (the start of a fill).
    void StartSections();
    // The counters taken from the rows, so that the rows of a created object go to the end of
    // each section.
    void Recount();
    void InsertData(std::unique_ptr<FSpreadRow> row);
    void InsertNote(std::unique_ptr<FSpreadRow> row);
    void InsertSegmentNote(std::unique_ptr<FSpreadRow> row);
    // The object's note row, when its notes are not empty.
    void AddNoteRow(PtObjectId id, FPolylineObject& object);
    // One data row per point of the object, made by makeRow(point, position); with a class of
    // points that keep segment notes, the points are loaded and every point with segment notes
    // adds its NoteRow(db, module, object, point).
    template <class SegmentPoint = void, class NoteRow = FSegmentNoteRowOf<SegmentPoint>,
              class MakeRow>
    void AddPointRows(PtObjectId id, FPolylineObject& object, MakeRow makeRow) {
        PtBase* db = GetDatabase();
        const char* module = GetModuleName();
        const std::vector<PtObjectId> points = PointIds(object);
        const long n = static_cast<long>(points.size());
        for (long i = 0; i < n; ++i) {
            const PtObjectId pointId = points[size_t(i)];
            InsertData(makeRow(pointId, PositionOfPoint(i, n)));
            if constexpr (!std::is_void_v<SegmentPoint>) {
                PtHolder<PtObject> held;
                bool failed = false;
                auto* point =
                    LoadRowObjectAs<SegmentPoint>(db, pointId, held, module, __LINE__, failed);
                if (failed) return;
                if (point && !point->notes_.IsEmpty())
                    InsertSegmentNote(std::make_unique<NoteRow>(db, module, id, pointId));
            }
        }
    }
    // The ids of the object's points, in point order (none when it has no point list).
    static std::vector<PtObjectId> PointIds(FPolylineObject& object);

private:
    int32 dataEnd_ = 0;
    int32 noteCount_ = 0;
    int32 segmentNoteCount_ = 0;
};

// An input table over the run's objects of one kind: data rows first, then the objects' note
// rows, then (for roadways and barriers) the segments' note rows.
class FInputTable : public FSectionedTable {
public:
    // objects: the class of the run's set the table lists.
    FInputTable(FRun& run, const PtClassInfo& objects, const FTableNames& names)
        : FSectionedTable(run, names), objects_(objects) {}

    // Every object of the set, in set order.
    void FillRows() override;
    // One object's rows; a created one's go to the end of each section.
    void AddObjectRows(PtObjectId object, bool created) override;

protected:
    // The rows of one loaded object, put in through the three Insert operations.
    virtual void AddRows(PtObjectId id, FPolylineObject& object) = 0;
    // Rows that stand before every object's data rows (the ground zone table's default row).
    virtual void AddLeadingRows() {}
    // The ids of the run's objects of the table's kind, in set order.
    std::vector<PtObjectId> ObjectOrder() const override;

private:
    const PtClassInfo& objects_;
};

// An input table of the objects of class O: each object's note row and one row of that kind
// per point; with SegmentNotes, the segments' note rows of the points that have notes follow.
template <class O, class P = FPoint, bool SegmentNotes = false>
class FPointInputTable : public FInputTable {
public:
    FPointInputTable(FRun& run, const FTableNames& names, const FPointRowKind<O, P>& rows)
        : FInputTable(run, O::StaticClassInfo(), names), rows_(rows) {}
    const TableColumns* Columns() const override { return rows_.columns; }

protected:
    void AddRows(PtObjectId id, FPolylineObject& object) override {
        AddNoteRow(id, object);
        auto row = [&](PtObjectId point, int16 position) {
            return std::make_unique<FPointRowOf<O, P>>(GetDatabase(), GetModuleName(), id, point,
                                                       position, rows_);
        };
        if constexpr (SegmentNotes)
            AddPointRows<P>(id, object, row);
        else
            AddPointRows(id, object, row);
    }

private:
    FPointRowKind<O, P> rows_;
};

}  // namespace vek
