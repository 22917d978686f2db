// Every table of the program against its template: the sample run of every kind calculated from
// the menu, with adjustment factors and a structure barrier, a barrier design of it, a
// parallel-barrier design; each table opened as the user opens it, and its rows held against the
// template's columns: no row writes past the last column, the data rows reach it, each column's
// width holds its data cells and its unit; a table made after a column list writes its numbers at
// their column's decimals and aligns every cell as its column stands.
#include <QApplication>
#include <cctype>

#include "calcsnd/calcsnd.h"
#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "scrnenty/pbarfixture.h"
#include "tables/tbltpl.h"
#include "tables/tblview.h"
#include "tests/support/designrun.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

// The cells of a row's text: its fields between tabs, up to the row's end.
std::vector<std::string> Fields(const std::string& text) {
    // The list starts with one empty cell, so even an empty text gives one field. A tab opens the
    // next cell, so a row that ends its last cell with a tab has an empty field behind it:
    // "a\tb\t\r\n" gives "a", "b" and "".
    std::vector<std::string> cells(1);
    for (char c : text) {
        if (c == '\r' || c == '\n') break;
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back().push_back(c);
    }
    return cells;
}

// The decimals of a number cell ("12.50 " has 2); -1 for a cell that is no number.
int DecimalsOf(const std::string& cell) {
    // Padding spaces on either side are dropped first, as number cells are written with them.
    // "-1.25 " becomes "-1.25" and gives 2, "12" gives 0, and a cell of spaces alone gives -1.
    std::string t = cell;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    if (t.empty()) return -1;
    size_t i = t[0] == '-' ? 1 : 0;
    // Digits are counted ahead of the point only, and at least one is needed: ".5" or a lone "-"
    // is no number.
    size_t digits = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (digits == 0) return -1;
    if (i == t.size()) return 0;
    if (t[i] != '.') return -1;
    const size_t point = i++;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // Anything left behind the decimals makes the cell text, so "3.5 ft" gives -1. For "12.50" the
    // point is at 2 and the size is 5, so 5 - 2 - 1 = 2.
    return i == t.size() ? static_cast<int>(t.size() - point - 1) : -1;
}

// The daily traffic's unit is a character wider than its column: the screen fits the column to
// it, and the template's width stays as users have it.
bool KnownNarrowUnit(const std::string& unit, double width) {
    // The unit has 10 characters against a width of 9. Both must match exactly, so the same unit
    // in a column of another width, or another long unit, is still checked.
    return unit == " veh/24hrs" && width == 9;
}

// The fixture opens a run in the program, calculates it, adds the objects some tables need for
// their rows, and hands each opened table to Check. The view, its table and its sheet are read
// together there: the row objects give the text, the sheet gives widths and alignment, and the
// column list, where there is one, says what both should be.
class TablesAgainstTemplates : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        // The tests work through RouteCommand, so the commands have to be registered with the
        // application before a run is opened.
        RegisterCalculationCommands(app_->Commands());
        RegisterTableCommands(app_->Commands());
    }
    void TearDown() override {
        // Both references are given up before the base class takes the program down. Either is
        // still null when a fatal assertion ended the test before it was made.
        if (design_) design_->Release();
        if (parallel_) parallel_->Release();
        ProgramViews::TearDown();
    }
    // The loop goes on to the end instead of stopping at the first table, since earlier tables
    // stay open: the last table in the document's order counts as the newest. Views of other kinds
    // are passed over, and without a table the answer is null.
    FTableView* Newest() {
        FTableView* last = nullptr;
        for (TView* v : Doc()->Views())
            if (auto* t = dynamic_cast<FTableView*>(v)) last = t;
        return last;
    }
    FTableView* FromMenu(uint32 command) {
        // These are EXPECT and not ASSERT because a fatal assertion can only stand in a function
        // that returns void. A null view is caught by Check.
        EXPECT_TRUE(app_->IsCommandEnabled(command)) << command;
        EXPECT_TRUE(app_->RouteCommand(command)) << command;
        QApplication::processEvents();
        return Newest();
    }
    void TrafficEntryType(int16 type) {
        PtHolder<FPreferences> preferences(Doc()->GetPreferences());
        ASSERT_TRUE(preferences);
        // The changed preference is stored at once, so the call has to come before the table that
        // is meant to follow it is opened.
        preferences->trafficEntryType_ = type;
        ASSERT_EQ(preferences->Store(), PtOK);
    }

    // The table's rows against its template's columns.
    static void Check(FTableView* view, const std::string& name) {
        // A fatal assertion here leaves Check only, so the caller's loop goes on to the next
        // table. The trace adds the table's name to the failures that follow.
        ASSERT_NE(view, nullptr) << name;
        SCOPED_TRACE(name);
        // Tall enough that the grid holds every row of the sample.
        view->GetHandle()->resize(1200, 1400);
        // Handling one event may post others, such as layout after a resize, so the queue is run
        // several times before the sheet is read.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        TVbxSpreadSheet& sheet = view->GetSpreadSheet();
        sheet.FetchVisibleRows();
        const int32 firstHeld = sheet.GetPropInt(kSsFirstHeldRow);
        // The held range includes both ends: with row 16 first and 30 rows held, the last is 16 +
        // 30 - 1 = 45.
        const int32 lastHeld = firstHeld + sheet.GetPropInt(kSsHeldRows) - 1;
        FRunTableCore& table = view->GetTable();
        const int32 columns = sheet.GetPropInt(kSsMaxCols);
        // This has to be fatal, as the widths and the column list are indexed by this count below.
        ASSERT_EQ(columns, table.ColumnCount());
        std::vector<double> widths;
        for (int32 c = 1; c <= columns; ++c) {
            float width = 0;
            sheet.GetProp(kSsColWidth, width, c);
            widths.push_back(width);
        }
        // The list is null for a table that is not made after a column list. Such a table is
        // checked for its column count and widths, but not for alignment or decimals.
        const TableColumns* list = table.Columns();
        if (list) {
            ASSERT_EQ(static_cast<int32>(list->size()), columns) << "the list makes the template";
            // The sheet counts columns from 1 and the vectors from 0, hence the c - 1.
            for (int32 c = 1; c <= columns; ++c)
                EXPECT_EQ(widths[size_t(c - 1)], (*list)[size_t(c - 1)].width) << c;
        }
        size_t widestData = 0;
        int dataRows = 0, checkedRows = 0;
        spreadstream out(table.GetUnits());
        out.SetOwner(&table);
        for (int32 r = 1; r <= table.Rows().Count(); ++r) {
            // Rows are numbered from 1 as on the sheet, while the row list is indexed from 0.
            FSpreadRow* row = table.Rows().At(r - 1);
            if (dynamic_cast<FHeaderRow*>(row)) {
                // Of the header rows only the units row is held against the widths; report, title
                // and border rows are skipped.
                if (!dynamic_cast<FUnitsRow*>(row)) continue;
                const auto units = Fields(static_cast<FHeaderRow*>(row)->GetExpandedText());
                // The bound on both sizes keeps an empty field after the last column's tab from
                // being looked up as a column.
                for (size_t c = 0; c < units.size() && c < widths.size(); ++c)
                    if (!KnownNarrowUnit(units[c], widths[c])) {
                        EXPECT_LE(units[c].size(), widths[c])
                            << "unit [" << units[c] << "] " << c + 1;
                    }
                continue;
            }
            // One stream serves all the rows, so it is rewound to make the text begin with this
            // row's cells.
            out.Rewind();
            row->WriteCells(out);
            const auto cells = Fields(out.Str());
            // A row that ends each of its columns' cells has an empty field after the last.
            size_t written = cells.size();
            // With 3 columns, "a\tb\tc\t" splits into 4 fields, the last one empty, and counts as
            // 3. "a\tb\tc\td" also has 4, but the last holds text, so it stays 4 and fails the
            // check.
            if (written > size_t(columns) && cells.back().empty()) --written;
            EXPECT_LE(written, size_t(columns)) << "row " << r << ": " << out.Str();
            // The column limit above holds for every row below the header; widths, alignment and
            // decimals are asked of data rows only.
            if (row->GetRowKind() != kRowData) continue;
            ++dataRows;
            widestData = std::max(widestData, cells.size());
            // Rows are loaded into the sheet on demand, so a cell's alignment is read only for
            // rows the sheet holds now. The text comes from the row objects and is checked for all
            // data rows.
            const bool held = r >= firstHeld && r <= lastHeld;
            checkedRows += held;
            for (size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
                const int32 column = static_cast<int32>(c + 1);
                EXPECT_LE(cells[c].size(), widths[c])
                    << "row " << r << " column " << column << " [" << cells[c] << "]";
                if (!list || !held) continue;
                const TableColumn& described = (*list)[c];
                // The alignment is read for the cell named by the column and row properties, so
                // block mode is switched off and both are set before each reading.
                sheet.SetProp(kSsBlockMode, int32(0));
                sheet.SetProp(kSsCol, column);
                sheet.SetProp(kSsRow, r);
                const int32 align = sheet.GetPropInt(kSsAlign);
                // The sheet's codes are 1 for numbers, 2 for centred marks and 0 for everything
                // else.
                const int32 expected = described.align == CellAlign::kNumber ? 1
                                       : described.align == CellAlign::kMark ? 2
                                                                             : 0;
                EXPECT_EQ(align, expected) << "row " << r << " column " << column;
                const int decimals = DecimalsOf(cells[c]);
                // Only cells with a decimal part are compared, so whole numbers, words and empty
                // cells in a number column pass. "64.9 " in a column of 1 decimal passes, "64.90 "
                // would fail.
                if (described.align == CellAlign::kNumber && decimals > 0) {
                    EXPECT_EQ(decimals, described.decimals)
                        << "row " << r << " column " << column << " [" << cells[c] << "]";
                }
            }
        }
        if (dataRows > 0) {
            EXPECT_EQ(widestData, size_t(columns)) << "the rows reach the last column";
        }
        // Without this a sheet that held no data row would pass with no alignment or decimals
        // compared at all. It also means that a table with a column list must have data rows in
        // this study.
        if (list) {
            EXPECT_GT(checkedRows, 0) << "the grid shows the data rows";
        }
    }

    // The first receiver given a default factor and two of the highway's first segment, the
    // second a default factor only.
    static void AdjustFirstReceivers(PtBase* db) {
        std::vector<PtObjectId> roads, receivers;
        ASSERT_EQ(db->ListIds(FRoadway::StaticClassInfo(), roads), PtOK);
        ASSERT_EQ(db->ListIds(FReceiver::StaticClassInfo(), receivers), PtOK);
        ASSERT_FALSE(roads.empty());
        // The second receiver is needed for the case of a default factor without any segment
        // factors.
        ASSERT_GE(receivers.size(), 2u);
        PtHolder<PtObject> road, point, first, second;
        ASSERT_EQ(db->Load(roads[0], road.out()), PtOK);
        auto* roadway = dynamic_cast<FRoadway*>(road.get());
        ASSERT_EQ(db->Load(roadway->points_.At(0)->GetId(), point.out()), PtOK);
        ASSERT_EQ(db->Load(receivers[0], first.out()), PtOK);
        auto* receiver = dynamic_cast<FReceiver*>(first.get());
        receiver->adjustment_ = -300;
        // Two factors on the same segment, -1.50 and 2.75, give the receiver a negative and a
        // positive one to be listed.
        for (int32 hundredths : {-150, 275}) {
            PtHolder<FRoadAdjustment> adjustment(
                new FRoadAdjustment(roadway, dynamic_cast<FRoadPoint*>(point.get()), hundredths));
            // Each adjustment is assigned to the database and stored before the receiver's list
            // takes it.
            ASSERT_EQ(adjustment->Assign(db), PtOK);
            ASSERT_EQ(adjustment->Store(), PtOK);
            ASSERT_EQ(receiver->adjustments_.Append(adjustment.get()), PtOK);
        }
        // The receiver is stored after both have been appended, so its stored list has the two of
        // them along with the default factor.
        ASSERT_EQ(receiver->Store(), PtOK);
        ASSERT_EQ(db->Load(receivers[1], second.out()), PtOK);
        dynamic_cast<FReceiver*>(second.get())->adjustment_ = 450;
        ASSERT_EQ(second->Store(), PtOK);
    }

    // The highway's first two segments shielded by the first barrier's first segment.
    static void ShieldFirstSegment(PtBase* db) {
        std::vector<PtObjectId> roads, barriers;
        ASSERT_EQ(db->ListIds(FRoadway::StaticClassInfo(), roads), PtOK);
        ASSERT_EQ(db->ListIds(FBarrier::StaticClassInfo(), barriers), PtOK);
        ASSERT_FALSE(roads.empty() || barriers.empty());
        PtHolder<PtObject> road, barrier, wallPoint;
        ASSERT_EQ(db->Load(roads[0], road.out()), PtOK);
        ASSERT_EQ(db->Load(barriers[0], barrier.out()), PtOK);
        auto* roadway = dynamic_cast<FRoadway*>(road.get());
        // The points are reached through their ids: the barrier's first point is loaded as an
        // object of its own, because the shielded list is changed and stored on it.
        ASSERT_EQ(db->Load(dynamic_cast<FBarrier*>(barrier.get())->points_.At(0)->GetId(),
                           wallPoint.out()),
                  PtOK);
        auto* point = dynamic_cast<FBarrierPoint*>(wallPoint.get());
        // The roadway must have at least two points, as those at 0 and 1 are taken. Both portions
        // go into the one barrier point's list, which is stored once after the loop.
        for (long i = 0; i < 2; ++i) {
            PtHolder<PtObject> roadPoint;
            ASSERT_EQ(db->Load(roadway->points_.At(i)->GetId(), roadPoint.out()), PtOK);
            PtHolder<FRoadPortion> portion(
                new FRoadPortion(roadway, dynamic_cast<FRoadPoint*>(roadPoint.get())));
            ASSERT_EQ(portion->Assign(db), PtOK);
            ASSERT_EQ(portion->Store(), PtOK);
            ASSERT_EQ(point->shieldedList_.Append(portion.get()), PtOK);
        }
        ASSERT_EQ(point->Store(), PtOK);
    }

    void CheckEveryTable(const SampleStudy& study);

    FBarrierDesign* design_ = nullptr;
    TLDesign* parallel_ = nullptr;
};

// Every table of the study, opened as the user opens it, against its template.
void TablesAgainstTemplates::CheckEveryTable(const SampleStudy& study) {
    OpenRun(WriteRun("columns", study));
    // The answer is queued before the command is routed, because the question comes up while the
    // command runs.
    boxes_->QueueAnswer(IDYES);  // save the run first
    ASSERT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
    PtBase* db = Doc()->GetDatabase();
    // The calculation comes first, then the factors and the shielding, and the design is made
    // last, when the database has them all.
    AdjustFirstReceivers(db);
    ShieldFirstSegment(db);
    design_ = DesignOfEverything(db, "Design A");
    ASSERT_NE(design_, nullptr);
    parallel_ = MakePBDesign(db, {.surface = {{0, 10, 0.25}, {0, 0}, {100, 0, 0.5}, {100, 10}},
                                  .roadways = {{40, 0}, {60, 0.5}},
                                  .locations = {{-50, 5}, {150, 7.5}}});
    // Get hands out a reference that is released as soon as the traffic is given, while the
    // parallel design itself is kept until TearDown.
    TLSource* roadway = nullptr;
    ASSERT_EQ(parallel_->sources_.Get(roadway, 0, PtSTART), PtOK);
    GivePBTraffic(db, roadway, {{2, 100, 55}, {0, 1000, 65}, {5, 7, 30}});
    roadway->Release();

    const std::pair<uint32, const char*> menu[] = {
        {kCmTableSoundLevels, "Sound Levels"},
        {kCmTableDiagnosisByBarrier, "Diagnosis by Barrier Segment"},
        {kCmTableDiagnosisByVehicle, "Diagnosis by Vehicle Type"},
        {kCmTableBarrierDetails, "Barrier Descriptions"},
        {kCmTableBarrierSegments, "Barrier Segment Descriptions"},
        {kCmTableRoadways, "Roadways"},
        {kCmTableReceivers, "Receivers"},
        {kCmTableAdjustments, "Receiver Adjustment Factors"},
        {kCmTableBarriers, "Barriers"},
        {kCmTableBuildingRows, "Building Rows"},
        {kCmTableTerrainLines, "Terrain Lines"},
        {kCmTableGroundZones, "Ground Zones"},
        {kCmTableTreeZones, "Tree Zones"},
        {kCmTableContourZones, "Contour Zones"},
        {kCmTableReflectorBarriers, "Barrier Noise Reduction Coefficients"},
        {kCmTableStructureBarriers, "Structure Barriers"},
    };
    // Check runs right after each command, while the table just opened is still the last one among
    // the document's views.
    for (const auto& [command, name] : menu) Check(FromMenu(command), name);
    using DesignOpener = FTableView* (*)(FZORDocument&, FBarrierDesign*);
    const std::pair<DesignOpener, const char*> designTables[] = {
        {ShowSoundLevelsTable, "Sound Levels of a design"},
        {ShowDiagnosisByBarrierTable, "Diagnosis by Barrier Segment of a design"},
        {ShowDiagnosisByVehicleTable, "Diagnosis by Vehicle Type of a design"},
        {ShowBarrierDetailsTable, "Barrier Descriptions of a design"},
        {ShowBarrierSegmentDetailsTable, "Barrier Segment Descriptions of a design"},
    };
    // The design's tables are opened by direct calls that return the view, so there is no search
    // for the newest one.
    for (const auto& [open, name] : designTables) Check(open(*Doc(), design_), name);
    // The preference is stored before the two traffic tables are opened, so each of the entry
    // types 0 to 3 is checked with both: 8 tables in all.
    for (int16 type = 0; type <= 3; ++type) {
        TrafficEntryType(type);
        for (uint32 command : {kCmTableVekTraffic, kCmTableUserTraffic})
            Check(FromMenu(command),
                  "traffic " + std::to_string(command) + " of entry type " + std::to_string(type));
    }
    using ParallelOpener = FTableView* (*)(FZORDocument&, TLDesign*);
    const std::pair<ParallelOpener, const char*> parallelTables[] = {
        {ShowParallelLocationTable, "Parallel Barriers: Analysis Locations"},
        {ShowParallelCrossTable, "Parallel Barriers: Cross Section"},
        {ShowPredefinedParallelRoadwayTable, "Parallel Barriers: Roadways"},
        {ShowUserDefinedParallelRoadwayTable, "Parallel Barriers: Roadways, user-defined"},
    };
    for (const auto& [open, name] : parallelTables) Check(open(*Doc(), parallel_), name);
}

TEST_F(TablesAgainstTemplates, EveryTableOfTheSampleRun) {
    CheckEveryTable(SampleRunOfEveryKind());
}

// Metric units are other words in the units rows and other numbers in the cells.
TEST_F(TablesAgainstTemplates, EveryTableOfTheMetricSampleRun) {
    SampleStudy study = SampleRunOfEveryKind();
    // The units are set in the study before the run is written. The last expectation makes sure
    // that the opened document really took them, as the checks would pass in the other units too.
    study.units = 1;
    CheckEveryTable(study);
    EXPECT_EQ(Doc()->GetUnits(), kMetricUnits);
}

}  // namespace
}  // namespace vek::test
