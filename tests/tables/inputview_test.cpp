// The input and traffic tables in the program: the sample run opened offscreen, every table
// opened from the Tables menu with a few of its cells read from the grid and a picture of it;
// two windows of one table both following a roadway changed through the document; a traffic
// table refilling one segment's row and closing when the run's traffic entry type changes.
#include <QApplication>
#include <QTableView>

#include "nobject/commands.h"
#include "nobject/prefer.h"
#include "platform/vbx/cuttexts.h"
#include "resources/ids.h"
#include "tables/tablereading.h"
#include "tables/tbltpl.h"
#include "tables/tblview.h"
#include "tables/trfctbl.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

// Runs menu commands of the application offscreen, then compares what the open grids show with
// what the document's database holds. A test opens a run first, then gets its tables through
// OpenFromMenu, which hands back the newly created view at a fixed size with its visible rows
// filled. Changes go the other way: an object is stored, Doc()->Notify tells the views, and the
// cells are read again. Grid rows and columns count from 1 while Rows().At counts from 0, so grid
// row r is At(r - 1).
class InputTablesInProgram : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        // Comes after the base SetUp because it needs app_; OpenFromMenu relies on these commands
        // being registered.
        RegisterTableCommands(app_->Commands());
    }
    // Collected afresh from the document on each call, in the order of its views, so a closed
    // table drops out of the count. The pointers are borrowed.
    std::vector<FTableView*> Tables() {
        std::vector<FTableView*> tables;
        for (TView* v : Doc()->Views())
            if (auto* t = dynamic_cast<FTableView*>(v)) tables.push_back(t);
        return tables;
    }
    // Opens the table from the menu; the new window, sized and filled as the user sees it.
    FTableView* OpenFromMenu(uint32 command) {
        // Exactly one more table must appear. A command that opens nothing, or only brings an old
        // window forward, gives nullptr, which the tests assert against.
        const size_t before = Tables().size();
        EXPECT_TRUE(app_->IsCommandEnabled(command)) << command;
        EXPECT_TRUE(app_->RouteCommand(command)) << command;
        QApplication::processEvents();
        const auto tables = Tables();
        if (tables.size() != before + 1) return nullptr;
        // The new view is told by its pointer, since two windows of one table have the same view
        // name.
        FTableView* table = nullptr;
        for (FTableView* t : tables)
            if (std::find(seen_.begin(), seen_.end(), t) == seen_.end()) table = t;
        seen_.push_back(table);
        // Sizes go from the outside in: the main window first, so that the 1250 by 620 frame has
        // room, then the 1200 by 560 table inside it.
        table->GetHandle()->window()->resize(1400, 900);
        QApplication::processEvents();
        if (TWindow* frame = table->GetParent(); frame && frame->GetHandle())
            frame->GetHandle()->resize(1250, 620);
        table->GetHandle()->resize(1200, 560);
        // Resizing can post further layout and paint events, so several passes run before the rows
        // are fetched.
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        // Has to follow the resizing, because the height decides which rows are visible.
        table->GetSpreadSheet().FetchVisibleRows();
        return table;
    }
    static std::string Cell(FTableView* t, int32 col, int32 row) {
        TVbxSpreadSheet& s = t->GetSpreadSheet();
        // The grid gives text only for its current cell, so reading one moves the current cell
        // there and leaves it there.
        s.SetProp(kSsCol, col);
        s.SetProp(kSsRow, row);
        return s.GetPropText(kSsText);
    }
    // The first grid row of the object's rows (0 when none).
    static int32 FirstRowOf(FTableView* t, PtObjectId id) {
        return t->GetTable().RowOfObject(id, kNoObject);
    }
    std::vector<FTableView*> seen_;
};

TEST_F(InputTablesInProgram, EveryTableOpensFromTheMenuWithItsRows) {
    OpenRun(WriteRun("tables", SampleRunOfEveryKind()));
    // The order matters: the checks after the loop pick the two traffic tables by their position
    // here, 9 and 10 counted from 0.
    const struct {
        uint32 command;
        const char* view;
        const char* heading;
        int16 kind;           // of the first row below the header
        int32 column;         // a cell of that row
        const char* text;     // its text begins so
        const char* picture;  // saved when set
    } tables[] = {
        {kCmTableRoadways, "Roadway Input Table", "ROADWAYS", kRowData, 4, " point",
         "roadway-table.png"},
        {kCmTableReceivers, "Receiver Input Table", "RECEIVERS", kRowData, 1, " ", nullptr},
        {kCmTableAdjustments, "Receiver Adjustment Factors Input Table",
         "RECEIVER ADJUSTMENT FACTORS", kRowEmptyLine, 1, "  <<  This table is empty", nullptr},
        {kCmTableBarriers, "Barrier Input Table", "BARRIERS", kRowData, 2, "W",
         "barrier-table.png"},
        {kCmTableBuildingRows, "Building Row Input Table", "BUILDING ROWS", kRowData, 1, " ",
         nullptr},
        {kCmTableTerrainLines, "Terrain Line Input Table", "TERRAIN LINES", kRowData, 1, " ",
         nullptr},
        {kCmTableGroundZones, "Ground Zone Input Table", "GROUND ZONES", kRowData, 1,
         " Default Ground Zone", "groundzone-table.png"},
        {kCmTableTreeZones, "Tree Zone Input Table", "TREE ZONES", kRowData, 1, " ", nullptr},
        {kCmTableContourZones, "Contour Zone Input Table", "CONTOUR ZONES", kRowData, 1, " ",
         nullptr},
        {kCmTableVekTraffic, "Traffic Input Table, LAeq1h Volumes, VEK Vehicles",
         "TRAFFIC FOR LAeq1h Volumes", kRowData, 5, "", "traffic-table.png"},
        {kCmTableUserTraffic, "Traffic Input Table, LAeq1h Volumes, User-defined Vehicles",
         "TRAFFIC FOR LAeq1h Volumes", kRowData, 13, "", nullptr},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.view);
        FTableView* table = OpenFromMenu(t.command);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(std::string(table->GetViewName()), t.view);
        ASSERT_NE(table->GetParent(), nullptr);
        // Compares the view name and the separator only, leaving the rest of the caption free.
        // "Barrier Input Table" has 19 characters, so 22 are compared.
        EXPECT_EQ(table->GetParent()->GetCaption().substr(0, std::string(t.view).size() + 3),
                  std::string(t.view) + " : ");
        EXPECT_NE(Cell(table, 1, 5).find(std::string("INPUT: ") + t.heading), std::string::npos)
            << Cell(table, 1, 5);
        // With 13 header rows the first row below them is grid row 14, which is At(13) in the next
        // check.
        const int32 first = table->GetTable().HeaderRows() + 1;
        EXPECT_EQ(table->GetTable().Rows().At(first - 1)->GetRowKind(), t.kind);
        EXPECT_EQ(Cell(table, t.column, first).substr(0, std::string(t.text).size()), t.text)
            << Cell(table, t.column, first);
        if (t.picture) Save(table->GetHandle()->grab().toImage(), t.picture);
    }
    // The traffic tables' cells: the highway's first point with its automobiles' volume and speed.
    FTableView* traffic = Tables()[9];
    const int32 first = traffic->GetTable().HeaderRows() + 1;
    // Number cells end in a blank, which is part of the exact comparison.
    EXPECT_EQ(Cell(traffic, 5, first), "2000 ");
    EXPECT_EQ(Cell(traffic, 6, first), "65 ");
    // Row 11 lies in the header and names the vehicle groups. A group takes two columns, volume
    // and speed, starting at column 5, so the fifth begins at 5 + 4 * 2 = 13.
    EXPECT_EQ(Cell(traffic, 13, 11).substr(0, 11), " Motorcycle");
    FTableView* user = Tables()[10];
    EXPECT_EQ(Cell(user, 13, 11).substr(0, 10), " <unknown>") << "the fifth group of users";
    EXPECT_EQ(Cell(user, 13, first), "");
}

// Every table prints as it reads on screen (the narrow ones at the screen's size, the traffic
// tables, wider than the page, made smaller), and no line crosses a heading on screen.
TEST_F(InputTablesInProgram, EveryTablePrintsAndShowsItsHeadingsWhole) {
    OpenRun(WriteRun("tables", SampleRunOfEveryKind()));
    const uint32 commands[] = {kCmTableRoadways,    kCmTableReceivers,    kCmTableAdjustments,
                               kCmTableBarriers,    kCmTableBuildingRows, kCmTableTerrainLines,
                               kCmTableGroundZones, kCmTableTreeZones,    kCmTableContourZones,
                               kCmTableVekTraffic,  kCmTableUserTraffic};
    for (uint32 command : commands) {
        FTableView* table = OpenFromMenu(command);
        ASSERT_NE(table, nullptr) << command;
        SCOPED_TRACE(table->GetViewName());
        // The command number keeps the output files of the different tables apart.
        const std::string name = "printed-table-" + std::to_string(command);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the faults themselves.
        EXPECT_EQ(PrintedTableFaults(*app_, *table, RunPath(name + ".pdf"), name),
                  std::vector<std::string>{});
        // The table's widget can hold more than one Qt view; hidden ones are skipped, as the user
        // sees no text in them.
        for (QTableView* v : table->GetHandle()->findChildren<QTableView*>())
            if (v->isVisible()) {
                EXPECT_EQ(CrossedTexts(*v), std::vector<std::string>{});
            }
    }
}

TEST_F(InputTablesInProgram, TwoWindowsOfOneTableFollowARoadwayChangedThroughTheDocument) {
    OpenRun(WriteRun("follow", GeneratedHighwayStudy(3, 3, 4)));
    FTableView* one = OpenFromMenu(kCmTableRoadways);
    // The same command a second time must make a second window, not return to the first.
    FTableView* two = OpenFromMenu(kCmTableRoadways);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, two);
    std::vector<PtObjectId> roadways;
    ASSERT_EQ(Doc()->GetDatabase()->ListIds(FRoadway::StaticClassInfo(), roadways), PtOK);
    // With a single roadway, keeping its place among the others would prove nothing.
    ASSERT_GE(roadways.size(), 2u);
    // Taken from the first window only, yet expected of both, since they show the same data.
    const int32 before = FirstRowOf(one, roadways[0]);
    const int32 rows = one->GetTable().Rows().Count();
    PtObject* loaded = nullptr;
    ASSERT_EQ(Doc()->GetDatabase()->Load(roadways[0], loaded), PtOK);
    PtHolder<FRoadway> roadway(dynamic_cast<FRoadway*>(loaded));
    roadway->name_ = "Renamed";
    // The changed name rewrites existing rows, whereas the note adds one, so both kinds of update
    // are covered.
    roadway->notes_ = "widened in 2027";
    // Stored before the notification, so that a table which reads the database when told finds the
    // new values.
    ASSERT_EQ(roadway->Store(), PtOK);
    ViewNotificationStruct s;
    s.kind = roadway->GetKindIndex();
    s.object.SetReference(roadway.get());
    Doc()->Notify<vnObjectChanged>(s, nullptr);
    QApplication::processEvents();
    for (FTableView* t : {one, two}) {
        t->GetSpreadSheet().FetchVisibleRows();
        EXPECT_EQ(FirstRowOf(t, roadways[0]), before) << "back in its place";
        EXPECT_EQ(Cell(t, 1, before), " Renamed");
        EXPECT_EQ(t->GetTable().Rows().Count(), rows + 1) << "and a note row";
        // The row count is also the grid number of the last row, where the added note is expected.
        const int32 last = t->GetTable().Rows().Count();
        EXPECT_EQ(t->GetTable().Rows().At(last - 1)->GetRowKind(), kRowNote);
        // A note row joins name and note with two blanks and lacks the leading blank of the data
        // row's name.
        EXPECT_EQ(Cell(t, 1, last), "Renamed  widened in 2027");
    }
    Save(two->GetHandle()->grab().toImage(), "roadway-table-followed.png");
}

TEST_F(InputTablesInProgram, TrafficTableRefillsOneSegmentAndClosesOnAnotherEntryType) {
    OpenRun(WriteRun("traffic", StandardSampleRun()));
    FTableView* table = OpenFromMenu(kCmTableVekTraffic);
    ASSERT_NE(table, nullptr);
    FRunTableCore& core = table->GetTable();
    const int32 first = core.HeaderRows() + 1;
    FSpreadRow* row = core.Rows().At(first - 1);
    ASSERT_TRUE(row->Is(kRowResident));
    PtObject* loaded = nullptr;
    // The row refers to both its point and its roadway; the notification below needs the two
    // objects.
    ASSERT_EQ(Doc()->GetDatabase()->Load(row->GetPointRef(), loaded), PtOK);
    PtHolder<FRoadPoint> point(dynamic_cast<FRoadPoint*>(loaded));
    ASSERT_EQ(Doc()->GetDatabase()->Load(row->GetObjectRef(), loaded), PtOK);
    PtHolder<FRoadway> roadway(dynamic_cast<FRoadway*>(loaded));
    {
        PtHolder<FTrafficChoice> choice;
        ASSERT_EQ(point->traffic_.Get(choice.out()), PtOK);
        PtHolder<FVehicleFlowStruct> flow;
        ASSERT_EQ(choice->flows_.Get(flow.out(), 0, PtSTART), PtOK);
        // Makes sure the flow being changed is the one shown in column 5; another vehicle type
        // would leave that cell alone.
        ASSERT_EQ(flow->vehicleType_, kAutomobiles);
        flow->hourlyVolume_ = 4321;
        ASSERT_EQ(flow->Store(), PtOK);
    }
    // Storing alone must not alter the grid, which shows that the new volume below comes from the
    // notification.
    EXPECT_EQ(Cell(table, 5, first), "2000 ") << "not yet told";
    TrafficChoiceNotificationStruct s;
    s.choice = point->traffic_;
    s.roadway = roadway.get();
    s.point = point.get();
    Doc()->Notify<vnTrafficChanged>(s, nullptr);
    // Read without processing events first, so the row has to be refilled within the Notify call
    // itself.
    EXPECT_EQ(Cell(table, 5, first), "4321 ");
    // Other settings: the table stays; another entry type: it closes.
    Doc()->Notify<vnPreferencesChanged>(nullptr);
    QApplication::processEvents();
    // The entry type has not changed yet, so a table that closed on any settings notification
    // would fail here.
    EXPECT_EQ(Tables().size(), 1u);
    {
        PtHolder<FPreferences> preferences(Doc()->GetPreferences());
        // Must differ from the type the table was opened with; the view name at the end of the
        // test shows that 2 leads to the Ldn tables.
        preferences->trafficEntryType_ = 2;
        ASSERT_EQ(preferences->Store(), PtOK);
    }
    Doc()->Notify<vnPreferencesChanged>(nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    // processEvents leaves deferred deletions pending, so they are delivered explicitly before the
    // tables are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The table has closed, so table, core and row must not be used from here on.
    EXPECT_EQ(Tables().size(), 0u);
    // The commands now open the Ldn table.
    FTableView* ldn = OpenFromMenu(kCmTableUserTraffic);
    ASSERT_NE(ldn, nullptr);
    // The entry type is part of the view name, so the same command that gave the LAeq1h table
    // earlier now gives this one.
    EXPECT_EQ(std::string(ldn->GetViewName()), "Traffic Input Table, Ldn, User-defined Vehicles");
}

}  // namespace
}  // namespace vek::test
