// The input tables over small runs without a window: where the rows of a changed, new or
// reverted object go in every section, and the cells of each table as the user reads them.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "calcsnd/calcfixture.h"
#include "nobject/prefer.h"
#include "platform/core/messagebox.h"
#include "resources/ids.h"
#include "tables/barrtbl.h"
#include "tables/bldltbl.h"
#include "tables/cntrtbl.h"
#include "tables/elevltbl.h"
#include "tables/gndztbl.h"
#include "tables/rcvatbl.h"
#include "tables/rcvrtbl.h"
#include "tables/rdwytbl.h"
#include "tables/tablesfixture.h"
#include "tables/treztbl.h"
#include "tests/support/databaserun.h"

namespace vek::test {

// A recording grid holding the template of a table's dialog, as the control holds it.
FRecordingGrid GridOfDialog(uint32 id) {
    // A missing dialog is recorded as a failure but does not end the test. The caller still gets a
    // usable grid of one column with no template.
    const DialogResource* dialog = FindDialogResource(id);
    EXPECT_NE(dialog, nullptr) << id;
    const SpreadSheetResource* sheet = dialog ? dialog->FindSpreadSheet(kIdTableGrid) : nullptr;
    FRecordingGrid grid(sheet ? static_cast<int32>(sheet->columns.size()) : 1);
    if (!sheet) return grid;
    for (size_t c = 0; c < sheet->columns.size(); ++c) grid.widths[c] = sheet->columns[c].width;
    grid.headerRows = sheet->rows;
    std::map<std::pair<int32, int32>, std::string> texts;
    // Texts are keyed by row then column, but the grid keys its borders by column then row. The
    // two numbers are therefore swapped on the border line and must stay swapped.
    for (const SpreadCellResource& cell : sheet->cells) {
        texts[{cell.row, cell.column}] = cell.text;
        if (cell.border) grid.templateBorders[{cell.column, cell.row}] = cell.border;
    }
    // Every template row gets an entry, even one without cells. A row always holds one tab fewer
    // than there are columns and ends in a carriage return: with three columns and only cell 2
    // filled by "x", the entry is a tab, x, a tab and the return.
    for (int32 r = 1; r <= sheet->rows; ++r) {
        std::string text;
        for (int32 c = 1; c <= grid.ColumnCount(); ++c) {
            if (c > 1) text.push_back('\t');
            auto it = texts.find({r, c});
            if (it != texts.end()) text += it->second;
        }
        grid.templateRows[r] = text + "\r";
    }
    return grid;
}

// The cells a row shows in the grid (the padding blanks kept).
std::vector<std::string> GridCells(FSpreadRow& row, int16 units = 0) {
    // A row that writes nothing gives an empty vector, which differs from a row of blank cells.
    // The unit system comes from the stream, so the same row can be read in either units without
    // rebuilding the table.
    spreadstream out(units);
    row.WriteCells(out);
    std::string text = out.Str();
    std::vector<std::string> cells;
    if (text.empty()) return cells;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Only line ends are stripped, so the blanks around a value remain and the tests can compare
    // them. Two tabs in a row give an empty cell between them.
    size_t start = 0;
    for (size_t at; (at = text.find('\t', start)) != std::string::npos; start = at + 1)
        cells.push_back(text.substr(start, at - start));
    // The text after the last tab has no tab behind it and is added here. The count is therefore
    // the number of tabs plus one, which the size checks in the tests depend on.
    cells.push_back(text.substr(start));
    return cells;
}

// The row's line of an export.
std::string ExportLine(FSpreadRow& row, int16 units = 0) {
    // Unlike GridCells, the text is returned unsplit and with its line end, so an expected line
    // must include the final newline.
    exportstream out(units);
    row.WriteCells(out);
    return out.Str();
}

namespace {

using RowKey = std::tuple<int16, PtObjectId, PtObjectId>;

// The table's rows below the header: kind, object and point.
std::vector<RowKey> Layout(const FTableCore& table) {
    // Keys hold ids and not row pointers, so the layouts of two separately built tables over the
    // same run can be compared. CheckPlacement reads position 0 as the kind and position 1 as the
    // object, so the tuple order matters.
    std::vector<RowKey> keys;
    for (int32 i = table.HeaderRows(); i < table.Rows().Count(); ++i) {
        const FSpreadRow* row = table.Rows().At(i);
        keys.emplace_back(row->GetRowKind(), row->GetObjectRef(), row->GetPointRef());
    }
    return keys;
}

// Fixture with one run over the database of the base fixture. The usual path is Build to store a
// sample study, Edit or Preferences to adjust stored objects, Open to set up a table on its
// dialog's template, then RowsOf and GridCells to read the result.
class InputTables : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        db_.BeginTransaction();
    }
    // ASSERT macros in this and the other helpers leave only the helper. The test body goes on
    // after the failure is recorded.
    void Build(const SampleStudy& study) { ASSERT_EQ(BuildSampleRun(run_, study), PtOK); }

    template <class T>
    std::vector<PtObjectId> Ids() {
        // The tests index this list by the order in which the study added its objects, so ids[0]
        // is taken as the first roadway, barrier and so on.
        std::vector<PtObjectId> ids;
        EXPECT_EQ(db_.ListIds(T::StaticClassInfo(), ids), PtOK);
        return ids;
    }
    template <class T>
    PtHolder<T> Load(PtObjectId id) {
        PtObject* object = nullptr;
        EXPECT_EQ(db_.Load(id, object), PtOK);
        // An object of another type is released here, because the returned holder is then null and
        // could not do it. Callers get a null holder for a failed load as well as for a wrong
        // type.
        auto* typed = dynamic_cast<T*>(object);
        if (!typed && object) object->Release();
        return PtHolder<T>(typed);
    }
    template <class T>
    void Edit(PtObjectId id, const std::function<void(T&)>& change) {
        // The change reaches the database only; an open table is not told. The tests call this
        // before Open, and a later call would need ObjectChanged on the table to show up.
        PtHolder<T> object = Load<T>(id);
        ASSERT_TRUE(object);
        change(*object);
        ASSERT_EQ(object->Store(), PtOK);
    }
    void Preferences(const std::function<void(FPreferences&)>& change) {
        PtHolder<FPreferences> preferences(run_.GetPreferences());
        ASSERT_TRUE(preferences);
        change(*preferences);
        ASSERT_EQ(preferences->Store(), PtOK);
    }
    // Sets the table up on its dialog's template.
    template <class Table>
    std::unique_ptr<Table> Open(uint32 dialog, FRecordingGrid& grid) {
        // The assignment drops everything the grid had recorded. The table goes on writing to this
        // grid after SetUp, for instance from RefreshStaleRows, so the caller's grid has to live
        // as long as the table is used.
        grid = GridOfDialog(dialog);
        auto table = std::make_unique<Table>(run_);
        table->SetUp(grid);
        return table;
    }
    template <class Table>
    std::vector<RowKey> FreshLayout(uint32 dialog) {
        FRecordingGrid grid(1);
        return Layout(*Open<Table>(dialog, grid));
    }
    // The rows of the object in the table (header rows excluded).
    static std::vector<FSpreadRow*> RowsOf(const FTableCore& table, PtObjectId id,
                                           int16 kind = kRowData) {
        // The pointers still belong to the table and come in table order. For data rows the tests
        // rely on element 0 being the row of the object's first point.
        std::vector<FSpreadRow*> rows;
        for (int32 i = table.HeaderRows(); i < table.Rows().Count(); ++i)
            if (table.Rows().At(i)->GetObjectRef() == id &&
                table.Rows().At(i)->GetRowKind() == kind)
                rows.push_back(table.Rows().At(i));
        return rows;
    }

    FDatabaseRun run_{&db_};
};

// CheckPlacement demands exactly three objects of a class, so that the changed one can be the
// first, the middle or the last. Every object has three points, hence several data rows that have
// to move together.
SampleStudy ThreeOfEach() {
    SampleStudy study;
    for (const char* name : {"A", "B", "C"}) {
        study.roadways.push_back({name, {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}});
        study.barriers.push_back(
            {std::string("W") + name, {{0, 50, 0}, {100, 50, 0}, {200, 50, 0}}});
        study.outlines.push_back(
            {kTypeTreeZone, std::string("T") + name, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 20});
        study.outlines.push_back(
            {kTypeContourZone, std::string("C") + name, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}});
    }
    return study;
}

// Notes on the objects of the mask (bit i: object i), segment notes on the first point of every
// object of the second mask.
template <class Object, class Point>
void SetNotes(InputTables& t, const std::vector<PtObjectId>& ids, unsigned notes,
              unsigned segmentNotes, PtBase& db) {
    // Each object's notes are set or cleared, so nothing of an earlier case remains in them. Mask
    // 5 is binary 101: objects 0 and 2 get notes and object 1 loses its own.
    for (size_t i = 0; i < ids.size(); ++i) {
        PtObject* loaded = nullptr;
        ASSERT_EQ(db.Load(ids[i], loaded), PtOK);
        PtHolder<Object> object(dynamic_cast<Object*>(loaded));
        object->notes_ = (notes >> i) & 1 ? "note " + std::to_string(i) : "";
        ASSERT_EQ(object->Store(), PtOK);
        // Tree and contour zones pass void as Point, which removes the segment part at compile
        // time; the second mask then has no effect. Only point 0 is touched, so points appended by
        // earlier cases keep their "new" note.
        if constexpr (!std::is_void_v<Point>) {
            PtObject* p = nullptr;
            ASSERT_EQ(db.Load(object->points_.At(0)->GetId(), p), PtOK);
            PtHolder<Point> point(dynamic_cast<Point*>(p));
            point->notes_ = (segmentNotes >> i) & 1 ? "segment" : "";
            ASSERT_EQ(point->Store(), PtOK);
        }
    }
    (void)t;
}

// A changed object's rows come back between its neighbours' rows in every section, whichever
// object changed and whichever objects have notes; a new object's rows go to the end of each
// section; a revert gives the order of a fresh table.
template <class Table, class Object, class Point>
void CheckPlacement(InputTables& t, PtBase& db, FRun& run, uint32 dialog, int16 kind,
                    const std::function<PtObjectId()>& create) {
    // The count is checked before create runs. Since create leaves a fourth object in the
    // database, this check can pass only once per class in one test.
    std::vector<PtObjectId> ids;
    ASSERT_EQ(db.ListIds(Object::StaticClassInfo(), ids), PtOK);
    ASSERT_EQ(ids.size(), 3u);
    // Each case gives the two note masks and the index of the changed object. In {5, 2, 1} objects
    // 0 and 2 have notes and object 1 has none; the change turns notes on for object 1, so its
    // note row has to land between those of 0 and 2.
    const struct {
        unsigned notes, segmentNotes;
        size_t changed;
    } cases[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {7, 0, 0}, {7, 7, 1}, {7, 7, 2},
                 {5, 2, 0}, {5, 2, 1}, {2, 5, 2}, {1, 4, 1}, {4, 1, 0}, {6, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "notes " << c.notes << " segment notes "
                                        << c.segmentNotes << " changed " << c.changed);
        SetNotes<Object, Point>(t, ids, c.notes, c.segmentNotes, db);
        // The table is set up before the change, so it holds the old rows and has to update itself
        // from the notification alone.
        FRecordingGrid grid = GridOfDialog(dialog);
        Table table(run);
        table.SetUp(grid);
        // The change: the object gains a point (with a segment note where points have them) and
        // its notes turn on or off.
        {
            PtObject* loaded = nullptr;
            ASSERT_EQ(db.Load(ids[c.changed], loaded), PtOK);
            PtHolder<Object> object(dynamic_cast<Object*>(loaded));
            // The new point is assigned to the database and stored before it is appended. The
            // object is stored after the append, so that it is written with the longer list and
            // the switched notes together.
            PtHolder<FPreferences> preferences(run.GetPreferences());
            PtHolder<FPoint> point(object->NewPoint(preferences.get(), nullptr));
            ASSERT_EQ(point->Assign(&db), PtOK);
            if constexpr (!std::is_void_v<Point>) dynamic_cast<Point&>(*point).notes_ = "new";
            ASSERT_EQ(point->Store(), PtOK);
            FPointOnDemandLSet* list = object->GetPoints();
            ASSERT_EQ(list->Append(point.get()), PtOK);
            // The switch covers both directions: an object that had notes must lose its note row,
            // and one without must gain a row in the right place.
            object->notes_ = object->notes_.IsEmpty() ? "now noted" : "";
            ASSERT_EQ(object->Store(), PtOK);
            ASSERT_EQ(preferences->Store(), PtOK);
        }
        table.ObjectChanged(ids[c.changed]);
        // A second table built from the same database supplies the expected order, so no layout is
        // written out by hand. The comparison is an EXPECT, so the remaining cases still run after
        // a mismatch.
        FRecordingGrid fresh = GridOfDialog(dialog);
        Table other(run);
        other.SetUp(fresh);
        EXPECT_EQ(Layout(table), Layout(other));
    }
    // A new object: its rows at the end of each section, the others' order kept.
    FRecordingGrid grid = GridOfDialog(dialog);
    Table table(run);
    table.SetUp(grid);
    const std::vector<RowKey> before = Layout(table);
    const PtObjectId added = create();
    table.ObjectCreated(added);
    std::vector<RowKey> after = Layout(table);
    // Removing the new object's rows must leave exactly the old layout. This catches any older row
    // that was moved, lost or doubled by the insertion.
    std::vector<RowKey> kept;
    for (const RowKey& key : after)
        if (std::get<1>(key) != added) kept.push_back(key);
    EXPECT_EQ(kept, before);
    // Row kinds grow from section to section. If another object's row follows a new row, its kind
    // must be strictly greater; an equal kind would mean the new object was put before an older
    // one within the same section.
    for (size_t i = 0; i < after.size(); ++i) {
        if (std::get<1>(after[i]) != added) continue;
        // Every row after one of the new object's rows is its own or of a later section.
        for (size_t j = i + 1; j < after.size(); ++j)
            if (std::get<1>(after[j]) != added) {
                EXPECT_GT(std::get<0>(after[j]), std::get<0>(after[i])) << i << " " << j;
            }
    }
    (void)kind;
    // A revert: the order of a fresh table, notes right after the last data row.
    table.Revert();
    FRecordingGrid fresh = GridOfDialog(dialog);
    Table other(run);
    other.SetUp(fresh);
    EXPECT_EQ(Layout(table), Layout(other));
    // Equality with the fresh table would not show a wrong section order shared by both, so the
    // kinds are also checked to be non-decreasing.
    after = Layout(table);
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_LE(std::get<0>(after[i - 1]), std::get<0>(after[i])) << "sections in order";
}

TEST_F(InputTables, RowsOfAChangedNewOrRevertedObjectGoWhereTheSetOrderPutsThem) {
    Build(ThreeOfEach());
    // Returns a creator that CheckPlacement runs later, when this outer call has ended. Its
    // parameter make is therefore captured by copy, while the fixture's members are reached
    // through the fixture itself.
    auto created = [&](auto make) {
        return [&, make] {
            PtHolder<FPreferences> preferences(run_.GetPreferences());
            PtHolder<FPolylineObject> object(make(*preferences));
            EXPECT_EQ(object->Assign(&db_), PtOK);
            for (int i = 0; i < 2; ++i) {
                PtHolder<FPoint> point(object->NewPoint(preferences.get(), nullptr));
                EXPECT_EQ(point->Assign(&db_), PtOK);
                EXPECT_EQ(point->Store(), PtOK);
                EXPECT_EQ(object->GetPoints()->Append(point.get()), PtOK);
            }
            PtString notes = "fresh";
            // The notes are set through the concrete class, so the cast that matches the created
            // object does the work. With notes present, the new object adds a row to the notes
            // section besides its two data rows.
            if (auto* r = dynamic_cast<FRoadway*>(object.get())) r->notes_ = notes;
            if (auto* b = dynamic_cast<FBarrier*>(object.get())) b->notes_ = notes;
            if (auto* z = dynamic_cast<FTreeZone*>(object.get())) z->notes_ = notes;
            if (auto* z = dynamic_cast<FContourZone*>(object.get())) z->notes_ = notes;
            EXPECT_EQ(object->Store(), PtOK);
            EXPECT_EQ(preferences->Store(), PtOK);
            return object->GetId();
        };
    };
    {
        SCOPED_TRACE("roadways");
        CheckPlacement<FRoadwayInputTable, FRoadway, FRoadPoint>(
            *this, db_, run_, kRoadwayTableDialog, 1,
            created([](FPreferences& p) -> FPolylineObject* { return p.NewRoadway(nullptr); }));
    }
    {
        SCOPED_TRACE("barriers");
        CheckPlacement<FBarrierInputTable, FBarrier, FBarrierPoint>(
            *this, db_, run_, kBarrierTableDialog, 2,
            created([](FPreferences& p) -> FPolylineObject* { return p.NewBarrier(nullptr); }));
    }
    {
        SCOPED_TRACE("tree zones");
        CheckPlacement<FTreeZoneInputTable, FTreeZone, void>(
            *this, db_, run_, kTreeZoneTableDialog, 6,
            created([](FPreferences& p) -> FPolylineObject* { return p.NewTreeZone(nullptr); }));
    }
    {
        SCOPED_TRACE("contour zones");
        CheckPlacement<FContourZoneInputTable, FContourZone, void>(
            *this, db_, run_, kContourZoneTableDialog, 7, created([](FPreferences& p) {
                return static_cast<FPolylineObject*>(p.NewContourZone(nullptr));
            }));
    }
}

// The first point's row carries the roadway's own cells as well as those of the segment starting
// there. Inner rows carry only segment cells, the last row none of either, and a roadway of one
// point shows both groups in its single row.
TEST_F(InputTables, RoadwayRowsCarryRoadwayAndSegmentColumnsByPosition) {
    SampleStudy study;
    study.roadways.push_back({"Main", {{0, 0, 1.234f}, {100, 0, 0}, {200, 0, 0}}});
    study.roadways.push_back({"Single", {{5, 5, 0}}});
    study.roadways.back().controlDevice = kControlToll;
    Build(study);
    const auto ids = Ids<FRoadway>();
    Edit<FRoadway>(ids[0], [](FRoadway& r) {
        r.speedConstraint_.SetValue(30);  // no device: not shown
        r.percentAffected_ = 40;
    });
    Edit<FRoadway>(ids[1], [](FRoadway& r) {
        r.speedConstraint_.SetValue(25);
        r.percentAffected_ = 60;
    });
    FRecordingGrid grid(1);
    auto table = Open<FRoadwayInputTable>(kRoadwayTableDialog, grid);
    EXPECT_EQ(table->GetViewName(), "Roadway Input Table");
    // One more than the 14 rows of the dialog's template, which EmptyRunsShowTheEmptyLine checks
    // for the same dialog.
    EXPECT_EQ(table->HeaderRows(), 15);
    const auto main = RowsOf(*table, ids[0]);
    ASSERT_EQ(main.size(), 3u);
    const auto first = GridCells(*main[0]);
    ASSERT_EQ(first.size(), 13u);
    EXPECT_EQ(first[0], " Main");
    // The study sets no such value, so this is a default, in feet. The same row written in metric
    // further down gives 24 x 0.3048 = 7.3152, shown as 7.3.
    EXPECT_EQ(first[1], "24.0 ");
    EXPECT_EQ(first[7], "1.23 ");
    EXPECT_EQ(first[8], "") << "device None: no flow control";
    EXPECT_EQ(first[9], "");
    EXPECT_EQ(first[10], "");
    EXPECT_EQ(first[11], " Average");
    // A single blank is not the same as an empty cell: the blank appears where a segment starts,
    // while the last point's row has an empty string in this column.
    EXPECT_EQ(first[12], " ");
    const auto inner = GridCells(*main[1]);
    EXPECT_EQ(inner[0], "");
    EXPECT_EQ(inner[1], "");
    EXPECT_EQ(inner[11], " Average");
    const auto last = GridCells(*main[2]);
    EXPECT_EQ(last[11], "") << "the last point starts no segment";
    EXPECT_EQ(last[12], "");
    const auto single = RowsOf(*table, ids[1]);
    ASSERT_EQ(single.size(), 1u);
    const auto one = GridCells(*single[0]);
    EXPECT_EQ(one[0], " Single");
    EXPECT_EQ(one[8], " Toll");
    EXPECT_EQ(one[9], "25.00 ");
    EXPECT_EQ(one[10], "60 ");
    EXPECT_EQ(one[11], " Average") << "a one-point roadway has both column groups";
    // Metric: lengths in metres and the units row in m and km/h.
    Preferences([](FPreferences& p) { p.units_ = kMetricUnits; });
    run_.GetPreferences();  // the run takes its units from the preferences again
    EXPECT_EQ(GridCells(*main[0], kMetricUnits)[1], "7.3 ");
    FRecordingGrid metric(1);
    auto again = Open<FRoadwayInputTable>(kRoadwayTableDialog, metric);
    spreadstream out(kMetricUnits);
    // The stream needs the table as its owner before the header row is written. The row is written
    // in metric first and its expanded text read afterwards. Index 13 counts from 0, so it is the
    // fourteenth header row.
    out.SetOwner(again.get());
    again->Rows().At(13)->WriteCells(out);
    auto* units = dynamic_cast<FHeaderRow*>(again->Rows().At(13));
    ASSERT_NE(units, nullptr);
    EXPECT_NE(units->GetExpandedText().find("km/h"), std::string::npos);
    EXPECT_NE(units->GetExpandedText().find(" m"), std::string::npos);
}

TEST_F(InputTables, ReceiverLevelsAreWholeDecibelsAndTheMetricNamesTheHeader) {
    SampleStudy study;
    study.receivers.push_back({"R1", {10, 20, 3.456f}, 5});
    Build(study);
    const auto ids = Ids<FReceiver>();
    Edit<FReceiver>(ids[0], [](FReceiver& r) {
        r.existingLevel_ = 65.6f;
        r.notes_ = "by the school";
        r.sequenceNumber_ = 7;
    });
    // Has to be stored before Open, since the metric chosen here is expected in the title rows of
    // the table.
    Preferences([](FPreferences& p) { p.trafficEntryType_ = 2; });
    FRecordingGrid grid(1);
    auto table = Open<FReceiverInputTable>(kReceiverTableDialog, grid);
    const auto rows = RowsOf(*table, ids[0]);
    ASSERT_EQ(rows.size(), 1u);
    const auto cells = GridCells(*rows[0]);
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[0], " R1");
    EXPECT_EQ(cells[1], "7 ");
    EXPECT_EQ(cells[3], "10.0 ");
    EXPECT_EQ(cells[5], "3.46 ");
    EXPECT_EQ(cells[6], "5.00 ");
    EXPECT_EQ(cells[7], "66 ");
    // The stored level is 65.6. Cutting off the decimals would show 65, so the cell proves
    // rounding to the nearest whole decibel.
    EXPECT_EQ(cells[8], "66 ");
    EXPECT_EQ(cells[9], "10 ");
    EXPECT_EQ(cells[10], "8 ");
    const auto notes = RowsOf(*table, ids[0], kRowNote);
    ASSERT_EQ(notes.size(), 1u);
    // A note row is one text: the object's name, two blanks and the note.
    EXPECT_EQ(GridCells(*notes[0])[0], "R1  by the school");
    // Both "%c" cells of the title rows read the run's metric.
    auto* title = dynamic_cast<FHeaderRow*>(table->Rows().At(11));
    ASSERT_NE(title, nullptr);
    const std::string& text = title->GetExpandedText();
    size_t first = text.find("Ldn");
    ASSERT_NE(first, std::string::npos) << text;
    // The second search starts three characters on, past the first "Ldn", so that it cannot find
    // the same occurrence again.
    EXPECT_NE(text.find("Ldn", first + 3), std::string::npos) << text;
}

TEST_F(InputTables, AdjustmentRowsForSegmentsOrTheDefaultFactor) {
    SampleStudy study;
    study.roadways.push_back({"Main", {{0, 0, 0}, {100, 0, 0}}});
    for (const char* name : {"Three", "Default", "None", "Incomplete"})
        study.receivers.push_back({name, {10, 20, 0}});
    Build(study);
    const auto receivers = Ids<FReceiver>();
    PtHolder<FRoadway> road = Load<FRoadway>(Ids<FRoadway>()[0]);
    PtHolder<FRoadPoint> point = Load<FRoadPoint>(road->points_.At(0)->GetId());
    // Factors are given in hundredths and shown with one decimal, so -150 reads -1.5. The flag
    // chooses between an adjustment tied to the road and point loaded above and one tied to
    // neither.
    auto adjust = [&](PtObjectId receiver, std::vector<std::pair<bool, int32>> adjustments,
                      int32 fallback) {
        Edit<FReceiver>(receiver, [&](FReceiver& r) {
            r.adjustment_ = fallback;
            for (auto [complete, hundredths] : adjustments) {
                PtHolder<FRoadAdjustment> a(
                    complete ? new FRoadAdjustment(road.get(), point.get(), hundredths)
                             : new FRoadAdjustment());
                // The incomplete adjustment is built without a factor and gets it here; for a
                // complete one the assignment repeats the constructor's value.
                a->adjustment_ = hundredths;
                ASSERT_EQ(a->Assign(&db_), PtOK);
                ASSERT_EQ(a->Store(), PtOK);
                ASSERT_EQ(r.adjustments_.Append(a.get()), PtOK);
            }
        });
    };
    // Four cases: segment adjustments with a default beside them, a default alone, neither, and
    // two incomplete adjustments with a default.
    adjust(receivers[0], {{true, -150}, {true, 200}, {true, 0}}, -300);
    adjust(receivers[1], {}, -500);
    adjust(receivers[2], {}, 0);
    adjust(receivers[3], {{false, 100}, {false, 100}}, 250);
    FRecordingGrid grid(1);
    auto table = Open<FReceiverAdjustmentTable>(kAdjustmentTableDialog, grid);
    const auto three = RowsOf(*table, receivers[0]);
    // The adjustment with factor 0 counts too. A zero is left out only when it is the receiver's
    // default, as the third receiver shows.
    ASSERT_EQ(three.size(), 3u);
    const std::string number = std::to_string(Load<FReceiver>(receivers[0])->sequenceNumber_);
    EXPECT_EQ(GridCells(*three[0]),
              (std::vector<std::string>{" Three", number + " ", "-3.0 ", " Main",
                                        " " + point->name_.str(),
                                        std::to_string(point->number_) + " ", "-1.5 "}));
    EXPECT_EQ(GridCells(*three[1])[0], "") << "only the first row names the receiver";
    EXPECT_EQ(GridCells(*three[1])[2], "");
    EXPECT_EQ(GridCells(*three[1])[6], "2.0 ");
    const auto fallback = RowsOf(*table, receivers[1]);
    ASSERT_EQ(fallback.size(), 1u);
    const auto cells = GridCells(*fallback[0]);
    EXPECT_EQ(cells[2], "-5.0 ");
    for (size_t c = 3; c < 7; ++c) EXPECT_EQ(cells[c], "") << c;
    EXPECT_TRUE(RowsOf(*table, receivers[2]).empty()) << "a default of 0 gives no row";
    // Only incomplete adjustments: the default factor stands in for them.
    const auto incomplete = RowsOf(*table, receivers[3]);
    ASSERT_EQ(incomplete.size(), 1u);
    // The cell shows the default of 250 hundredths, not the 100 stored in the incomplete
    // adjustments. Two of those still give one row between them.
    EXPECT_EQ(GridCells(*incomplete[0])[2], "2.5 ");
    EXPECT_EQ(GridCells(*incomplete[0])[3], "");
    // Three rows for the first receiver, one for the second, none for the third and one for the
    // fourth make five.
    EXPECT_EQ(table->Rows().Count(), table->HeaderRows() + 5);
}

TEST_F(InputTables, GroundZonesFollowTheDefaultTypeAndShowStoredResistivity) {
    SampleStudy study;
    study.outlines.push_back({kTypeGroundZone, "G1", {{0, 0, 0}, {50, 0, 0}, {50, 50, 0}}});
    Build(study);
    const auto zones = Ids<FGroundZone>();
    // The zone gets a type and a resistivity unlike those of the default row, so a row that took
    // its values from the preferences would be noticed.
    Edit<FGroundZone>(zones[0], [](FGroundZone& z) {
        z.groundType_ = kGroundCustom;
        z.flowResistivity_ = 777;
    });
    Preferences([](FPreferences& p) { p.defaultGroundType_ = 4; });
    FRecordingGrid grid(1);
    auto table = Open<FGroundZoneInputTable>(kGroundZoneTableDialog, grid);
    FSpreadRow* defaultRow = table->Rows().At(table->HeaderRows());
    EXPECT_EQ(GridCells(*defaultRow),
              (std::vector<std::string>{" Default Ground Zone", " Lawn", "300 ", "", "", "", ""}));
    // Formatting goes to a separate grid, so only what this row sets is recorded there. The row is
    // formatted as grid row 1, hence the key of column 1, row 1.
    FRecordingGrid emphasis(1);
    defaultRow->FormatSpreadRow(emphasis, 1);
    // The extra parentheses are required: the preprocessor would otherwise split the macro's
    // argument at the comma inside the braces.
    EXPECT_TRUE((emphasis.cellBold[{1, 1}])) << "the default row's label is emphasised";
    const auto rows = RowsOf(*table, zones[0]);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(GridCells(*rows[0])[1], " Custom");
    EXPECT_EQ(GridCells(*rows[0])[2], "777 ");
    EXPECT_EQ(GridCells(*rows[1])[1], "");
    EXPECT_EQ(GridCells(*rows[0]).size(), 7u) << "x and y only";
    // Lawn to Field in the settings: the resident default row is written again at once.
    table->QueryRows(1, table->Rows().Count());
    // The query above has made the rows resident. Clearing the recorded text afterwards means that
    // whatever is found below was written by the refresh.
    grid.rowText.clear();
    Preferences([](FPreferences& p) { p.defaultGroundType_ = 5; });
    // PreferencesChanged only reports what is to be done; the rows are rewritten by the
    // RefreshStaleRows call that follows. Asked again without a new change, it answers kNothing.
    EXPECT_EQ(table->PreferencesChanged(), FRunTableCore::FAfter::kRefreshStale);
    table->RefreshStaleRows();
    // Grid rows count from 1 and table rows from 0, so the default row at index HeaderRows() is
    // grid row HeaderRows() + 1.
    const int32 at = table->HeaderRows() + 1;
    ASSERT_EQ(grid.rowText.count(at), 1u);
    EXPECT_NE(grid.rowText[at].find("Field\t150 "), std::string::npos) << grid.rowText[at];
    EXPECT_EQ(table->PreferencesChanged(), FRunTableCore::FAfter::kNothing) << "no change";
    // Editing the zone puts its rows right after the default row.
    table->ObjectChanged(zones[0]);
    EXPECT_EQ(table->Rows().At(table->HeaderRows())->GetRowKind(), kRowData);
    EXPECT_EQ(table->Rows().At(table->HeaderRows())->GetObjectRef(), kNoObject);
    EXPECT_EQ(table->Rows().At(table->HeaderRows() + 1)->GetObjectRef(), zones[0]);
    // Without zones: the default row and no empty-table line.
    table->ObjectDeleted(zones[0]);
    // Only the table is told of the deletion. The default row remains and takes the place of the
    // empty line other input tables show.
    EXPECT_EQ(table->Rows().Count(), table->HeaderRows() + 1);
}

TEST_F(InputTables, BarrierRowsBermsWallsAndSegmentNotes) {
    SampleStudy study;
    study.barriers.push_back({"B1", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 12});
    study.barriers.push_back({"B2", {{0, 50, 0}, {100, 50, 0}}, 8});
    Build(study);
    const auto ids = Ids<FBarrier>();
    Edit<FBarrier>(ids[0], [](FBarrier& b) {
        b.barrierType_ = kBarrierBerm;
        b.bermCost_.SetValue(12.5f);
        // A wall cost is stored on the berm so that the blank cell checked below shows that the
        // barrier type decides, not whether a cost is present.
        b.wallCost_.SetValue(99);
        b.bermTopWidth_.SetValue(6);
    });
    Edit<FBarrier>(ids[1], [](FBarrier& b) { b.wallCost_.SetValue(30); });
    PtHolder<FBarrier> b1 = Load<FBarrier>(ids[0]);
    const PtObjectId middle = b1->points_.At(1)->GetId();
    // The middle point starts the second segment, so its marks, steps and note are expected on the
    // barrier's second data row.
    Edit<FBarrierPoint>(middle, [](FBarrierPoint& p) {
        p.notes_ = "note";
        p.onStructure_ = 1;
        p.stepsUp_ = 2;
    });
    const std::string middleName = Load<FBarrierPoint>(middle)->name_.str();
    FRecordingGrid grid(1);
    auto table = Open<FBarrierInputTable>(kBarrierTableDialog, grid);
    const auto rows = RowsOf(*table, ids[0]);
    ASSERT_EQ(rows.size(), 3u);
    const auto berm = GridCells(*rows[0]);
    ASSERT_EQ(berm.size(), 21u);
    EXPECT_EQ(berm[1], "B");
    EXPECT_EQ(berm[4], "") << "a berm has no wall cost";
    EXPECT_EQ(berm[5], "12.50 ");
    EXPECT_EQ(berm[6], "6.0 ");
    EXPECT_EQ(berm[7], " 2.0:1.0");
    EXPECT_EQ(berm[15], "12.00 ");
    const auto inner = GridCells(*rows[1]);
    // Cells 0 to 8 belong to the barrier as a whole and are filled only on its first row.
    for (size_t c = 0; c < 9; ++c) EXPECT_EQ(inner[c], "") << c;
    EXPECT_EQ(inner[17], "2 ");
    EXPECT_EQ(inner[19], "Y");
    EXPECT_EQ(inner[20], " ");
    EXPECT_EQ(GridCells(*rows[2]).size(), 16u) << "the last point's row ends after column 16";
    FRecordingGrid aligned(1);
    rows[1]->FormatSpreadRow(aligned, 1);
    // Formatting counts columns from 1 and GridCells from 0. Columns 2, 20 and 21 are thus cells
    // 1, 19 and 20, and column 20 is the one showing Y above.
    EXPECT_EQ(aligned.centredCells, (std::set<std::pair<int32, int32>>{{2, 1}, {20, 1}, {21, 1}}))
        << "the type letter and the Y marks";
    EXPECT_FALSE((aligned.numericCells[{11, 1}]));
    EXPECT_TRUE((aligned.numericCells[{19, 1}]));
    const auto wall = GridCells(*RowsOf(*table, ids[1])[0]);
    EXPECT_EQ(wall[1], "W");
    EXPECT_EQ(wall[4], "30.00 ");
    EXPECT_EQ(wall[5], "");
    EXPECT_EQ(wall[7], "");
    const auto notes = RowsOf(*table, ids[0], kRowSegmentNote);
    ASSERT_EQ(notes.size(), 1u);
    // A segment note names the barrier and the point, joined by two colons, before the two blanks
    // and the text.
    EXPECT_EQ(GridCells(*notes[0])[0], "B1::" + middleName + "  note");
    EXPECT_EQ(table->Rows().At(table->Rows().Count() - 1), notes[0]) << "after all other rows";
}

TEST_F(InputTables, ZoneBuildingAndTerrainCellsInEitherUnits) {
    SampleStudy study;
    // The values are chosen to show rounding: 100.04 appears as 100.0 with one decimal and 5.127
    // as 5.13 with two. The second point's 10 feet become 3.048 metres, shown as 3.05.
    study.outlines.push_back({kTypeElevationLine, "TL1", {{100.04f, 20, 5.127f}, {0, 0, 10}}});
    study.outlines.push_back({kTypeContourZone, "CZ", {{100, 0, 0}, {0, 0, 0}, {0, 100, 0}}});
    study.outlines.push_back({kTypeBuilding, "Homes", {{0, 0, 1}, {10, 0, 1}}, 25});
    study.outlines.push_back({kTypeTreeZone, "Woods", {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, 30});
    Build(study);
    Edit<FContourZone>(Ids<FContourZone>()[0], [](FContourZone& z) {
        z.gridHeight_.SetValue(10);
        z.tolerance_ = 3;
    });
    FRecordingGrid grid(1);
    auto terrain = Open<FElevationLineInputTable>(kTerrainLineTableDialog, grid);
    const auto line = RowsOf(*terrain, Ids<FElevationLine>()[0]);
    ASSERT_EQ(line.size(), 2u);
    PtHolder<FNamedPoint> p = Load<FNamedPoint>(line[0]->GetPointRef());
    // An export line quotes texts, leaves numbers bare and drops the padding blanks of the grid.
    // An empty text cell still appears as a pair of quotes, which keeps the columns in place.
    EXPECT_EQ(ExportLine(*line[0]),
              "\"TL1\",\"\"," + std::to_string(p->number_) + ",100.0,20.0,5.13\n");
    EXPECT_EQ(GridCells(*line[1])[0], "") << "only the first point names the line";
    EXPECT_EQ(GridCells(*line[1], kMetricUnits)[5], "3.05 ");

    // Open replaces the shared grid's contents with the next dialog's template, so the terrain
    // table should not be asked to write to it from here on.
    auto contour = Open<FContourZoneInputTable>(kContourZoneTableDialog, grid);
    const auto zone = RowsOf(*contour, Ids<FContourZone>()[0]);
    ASSERT_EQ(zone.size(), 3u);
    const auto metric = GridCells(*zone[0], kMetricUnits);
    EXPECT_EQ(metric[1], "3.05 ");
    // The tolerance is not a converted length: 3 stays 3 in metric, while the grid height of 10
    // feet beside it becomes 3.05.
    EXPECT_EQ(metric[3], "3 ");
    EXPECT_EQ(metric[6], "30.5 ");
    EXPECT_EQ(GridCells(*zone[1])[1], "");

    auto building = Open<FBuildingLineInputTable>(kBuildingTableDialog, grid);
    const auto homes = RowsOf(*building, Ids<FBuilding>()[0]);
    ASSERT_EQ(homes.size(), 2u);
    EXPECT_EQ(GridCells(*homes[0])[1], "25.00 ");
    EXPECT_EQ(GridCells(*homes[0])[2], "20 ");
    EXPECT_EQ(GridCells(*homes[1])[2], "");
    EXPECT_EQ(GridCells(*homes[1])[7], "1.00 ");

    auto trees = Open<FTreeZoneInputTable>(kTreeZoneTableDialog, grid);
    const auto woods = RowsOf(*trees, Ids<FTreeZone>()[0]);
    ASSERT_EQ(woods.size(), 3u) << "the closing segment adds no row";
    // The stored 30 feet are 9.144 metres, shown with two decimals.
    EXPECT_EQ(GridCells(*woods[0], kMetricUnits)[1], "9.14 ");
}

// A row whose object was deleted meanwhile writes nothing, and says nothing about it.
TEST_F(InputTables, RowOfADeletedObjectWritesNothingWithoutABox) {
    SampleStudy study;
    study.outlines.push_back({kTypeTreeZone, "Woods", {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, 30});
    Build(study);
    FRecordingGrid grid(1);
    auto table = Open<FTreeZoneInputTable>(kTreeZoneTableDialog, grid);
    const auto zone = Ids<FTreeZone>()[0];
    const auto rows = RowsOf(*table, zone);
    ASSERT_EQ(rows.size(), 3u);
    {
        // The zone is deleted in the database without telling the table, which therefore keeps
        // three rows pointing to an id that no longer loads.
        PtHolder<FTreeZone> z = Load<FTreeZone>(zone);
        ASSERT_EQ(z->Delete(), PtOK);
    }
    // Must exist before the rows are queried, so that a message box raised by a repaint would be
    // recorded. Repeating the repaint also covers a box that would come up only on a later
    // attempt.
    ScopedScriptedMessageBoxes boxes;
    for (int repaint = 0; repaint < 3; ++repaint) table->QueryRows(1, table->Rows().Count());
    EXPECT_EQ(ExportLine(*rows[0]), "");
    EXPECT_TRUE(boxes->Boxes().empty());
    // Once told, the table drops the three rows, and as no zone is left the empty line takes their
    // place.
    table->ObjectDeleted(zone);
    EXPECT_EQ(table->Rows().At(table->Rows().Count() - 1)->GetRowKind(), kRowEmptyLine);
}

// Every input table: no objects, the header block and the empty-table line (ground zones: the
// default row instead); headings and names from the table.
TEST_F(InputTables, EmptyRunsShowTheEmptyLine) {
    // The header count is that of the dialog's template, not of the table's own header block,
    // which has one row more.
    const struct {
        uint32 dialog;
        std::function<std::unique_ptr<FInputTable>(FRun&)> make;
        const char* heading;
        int32 headerRows;
    } tables[] = {
        {kRoadwayTableDialog, [](FRun& r) { return std::make_unique<FRoadwayInputTable>(r); },
         "ROADWAYS", 14},
        {kReceiverTableDialog, [](FRun& r) { return std::make_unique<FReceiverInputTable>(r); },
         "RECEIVERS", 14},
        {kAdjustmentTableDialog,
         [](FRun& r) { return std::make_unique<FReceiverAdjustmentTable>(r); },
         "RECEIVER ADJUSTMENT FACTORS", 13},
        {kBarrierTableDialog, [](FRun& r) { return std::make_unique<FBarrierInputTable>(r); },
         "BARRIERS", 14},
        {kBuildingTableDialog, [](FRun& r) { return std::make_unique<FBuildingLineInputTable>(r); },
         "BUILDING ROWS", 12},
        {kTerrainLineTableDialog,
         [](FRun& r) { return std::make_unique<FElevationLineInputTable>(r); }, "TERRAIN LINES",
         12},
        {kTreeZoneTableDialog, [](FRun& r) { return std::make_unique<FTreeZoneInputTable>(r); },
         "TREE ZONES", 12},
        {kContourZoneTableDialog,
         [](FRun& r) { return std::make_unique<FContourZoneInputTable>(r); }, "CONTOUR ZONES", 12},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.heading);
        FRecordingGrid grid = GridOfDialog(t.dialog);
        EXPECT_EQ(grid.headerRows, t.headerRows);
        auto table = t.make(run_);
        table->SetUp(grid);
        EXPECT_EQ(table->GetTableHeading(), t.heading);
        // For 14 template rows the table has 16: indexes 0 to 14 are the header block and index 15
        // is the empty line.
        ASSERT_EQ(table->Rows().Count(), t.headerRows + 2);
        EXPECT_EQ(table->Rows().At(t.headerRows + 1)->GetRowKind(), kRowEmptyLine);
        auto* heading = dynamic_cast<FHeaderRow*>(table->Rows().At(4));
        ASSERT_NE(heading, nullptr);
        // The 8 is the length of " INPUT: " with both its blanks. Only this prefix and the heading
        // are compared, so the rest of the header row may hold other text.
        EXPECT_EQ(heading->GetExpandedText().substr(0, 8 + std::string(t.heading).size()),
                  std::string(" INPUT: ") + t.heading);
    }
}

}  // namespace
}  // namespace vek::test
