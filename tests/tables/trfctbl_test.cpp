// The traffic input tables over small runs without a window: rows per roadway point with the
// segment's traffic in each entry type, the vehicle groups of standard and user vehicles, units,
// a point without traffic, and the answers to a segment's new traffic and to new settings.
#include "tables/trfctbl.h"

#include <gtest/gtest.h>

#include "calcsnd/calcfixture.h"
#include "nobject/prefer.h"
#include "resources/ids.h"
#include "tables/tablesfixture.h"
#include "tests/support/databaserun.h"

namespace vek::test {

// These three stay outside the unnamed namespace: declared inside it they would be different
// functions, local to this source, and would not link.
FRecordingGrid GridOfDialog(uint32 id);
// The cells come back as the grid gets them, padding blank included; with units left at 0 speeds
// read in mph.
std::vector<std::string> GridCells(FSpreadRow& row, int16 units = 0);
std::string ExportLine(FSpreadRow& row, int16 units = 0);

namespace {

class TrafficTables : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        db_.BeginTransaction();
        SampleStudy study;
        // Three points make two segments, so the last point starts none and has no traffic of its
        // own.
        study.roadways.push_back({"Main", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}});
        // Volumes for user vehicles 1 to 4; the 0 leaves user 3 without a flow, which the user
        // vehicle test relies on.
        study.roadways.back().userVolumes = {11, 22, 0, 44};
        ASSERT_EQ(BuildSampleRun(run_, study), PtOK);
        std::vector<PtObjectId> ids;
        ASSERT_EQ(db_.ListIds(FRoadway::StaticClassInfo(), ids), PtOK);
        roadway_ = ids.at(0);
    }
    // Gives the grid the shape of the entry type's dialog, then lets the table fill it. The table
    // goes on writing to that grid after SetUp, as RefreshStaleRows does, so callers declare the
    // grid before the table and it is destroyed after it.
    std::unique_ptr<FTrafficInputTable> Open(int16 type, bool user, FRecordingGrid& grid) {
        grid = GridOfDialog(FTrafficInputTable::DialogOf(type));
        auto table = std::make_unique<FTrafficInputTable>(run_, type, user);
        table->SetUp(grid);
        return table;
    }
    // Leaves out the header rows and any row below them that is not a data row. The pointers
    // belong to the table and are good as long as it lives.
    std::vector<FSpreadRow*> DataRows(const FTableCore& table) {
        std::vector<FSpreadRow*> rows;
        for (int32 i = table.HeaderRows(); i < table.Rows().Count(); ++i)
            if (table.Rows().At(i)->GetRowKind() == kRowData) rows.push_back(table.Rows().At(i));
        return rows;
    }
    // The holder takes over the reference that the database hands out; an object of another type
    // gives an empty holder, so T must match the id.
    template <class T>
    PtHolder<T> Load(PtObjectId id) {
        PtObject* object = nullptr;
        EXPECT_EQ(db_.Load(id, object), PtOK);
        return PtHolder<T>(dynamic_cast<T*>(object));
    }
    // The traffic of the segment that starts at the roadway's point k.
    PtHolder<FTrafficChoice> Traffic(long k) {
        PtHolder<FRoadway> roadway = Load<FRoadway>(roadway_);
        PtHolder<FRoadPoint> point = Load<FRoadPoint>(roadway->points_.At(k)->GetId());
        PtHolder<FTrafficChoice> choice;
        EXPECT_EQ(point->traffic_.Get(choice.out()), PtOK);
        return choice;
    }
    // PreferencesChanged takes no arguments, so a test puts the new settings in the run with this
    // before it calls it.
    void Preferences(int16 units, int16 entryType) {
        PtHolder<FPreferences> preferences(run_.GetPreferences());
        preferences->units_ = units;
        preferences->trafficEntryType_ = entryType;
        ASSERT_EQ(preferences->Store(), PtOK);
    }
    FDatabaseRun run_{&db_};
    PtObjectId roadway_ = kNoObject;
};

TEST_F(TrafficTables, ThreePointsGiveThreeRowsTheLastWithNameAndNumberOnly) {
    {
        // The first segment: automobiles alone, 1200 an hour at 55 mph.
        PtHolder<FTrafficChoice> choice = Traffic(0);
        while (choice->flows_.GetNum() > 1) ASSERT_EQ(choice->flows_.RemoveAt(1), PtOK);
        // With index 1 removed until one flow is left, flow 0 is the survivor; the check below
        // makes sure it is the automobiles.
        PtHolder<FVehicleFlowStruct> flow;
        ASSERT_EQ(choice->flows_.Get(flow.out(), 0, PtSTART), PtOK);
        ASSERT_EQ(flow->vehicleType_, kAutomobiles);
        flow->hourlyVolume_ = 1200;
        flow->hourlySpeed_.SetValue(55);
        // The flow and the choice are stored separately: one carries the new volume and speed, the
        // other the shortened list of flows.
        ASSERT_EQ(flow->Store(), PtOK);
        ASSERT_EQ(choice->Store(), PtOK);
    }
    FRecordingGrid grid(1);
    auto table = Open(kTrafficLeq, false, grid);
    EXPECT_EQ(table->GetViewName(), "Traffic Input Table, LAeq1h Volumes, VEK Vehicles");
    const auto rows = DataRows(*table);
    ASSERT_EQ(rows.size(), 3u);
    PtHolder<FRoadPoint> a = Load<FRoadPoint>(rows[0]->GetPointRef());
    // Name and number are read back from the point, since the sample run assigns them. The empty
    // second cell stands between the roadway's name and the point's.
    const std::string first =
        "\"Main\",\"\",\"" + a->name_.str() + "\"," + std::to_string(a->number_) + ",";
    EXPECT_EQ(ExportLine(*rows[0]), first + "1200,55,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\n");
    // Four leading cells come before the vehicle groups, so cell 4 is the first group's volume and
    // cell 5 its speed; 55 mph is 88.5 km/h, shown as 89.
    EXPECT_EQ(GridCells(*rows[0], kMetricUnits)[5], "89 ") << "55 mph in km/h";
    // B: the second segment's traffic as the sample made it (buses and motorcycles none).
    EXPECT_EQ(
        GridCells(*rows[1]),
        (std::vector<std::string>{"", " ", GridCells(*rows[1])[2], GridCells(*rows[1])[3], "1000 ",
                                  "60 ", "50 ", "60 ", "50 ", "60 ", "0 ", "0 ", "0 ", "0 "}));
    PtHolder<FRoadPoint> c = Load<FRoadPoint>(rows[2]->GetPointRef());
    EXPECT_EQ(ExportLine(*rows[2]),
              "\"\",\"\",\"" + c->name_.str() + "\"," + std::to_string(c->number_) +
                  ",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\n")
        << "the last point has no traffic: its traffic cells are empty";
}

TEST_F(TrafficTables, UserVehiclesFillFourGroupsAndTheFifthStaysEmpty) {
    FRecordingGrid grid(1);
    auto table = Open(kTrafficLeq, true, grid);
    // The digit picks the vehicle group; there are four user vehicles for five groups, so group 5
    // has no type and its heading below expands to "<unknown>".
    EXPECT_EQ(table->GetHeaderValue('1'), kUser1);
    EXPECT_EQ(table->GetHeaderValue('5'), kNoVehicleType);
    auto* names = dynamic_cast<FHeaderRow*>(table->Rows().At(10));
    ASSERT_NE(names, nullptr);
    EXPECT_NE(names->GetExpandedText().find("User 1"), std::string::npos);
    EXPECT_NE(names->GetExpandedText().find("<unknown>"), std::string::npos);
    const auto cells = GridCells(*DataRows(*table)[0]);
    ASSERT_GE(cells.size(), 14u);
    // Each group takes two cells, volume then speed, so the volumes of groups 1 to 5 are at 4, 6,
    // 8, 10 and 12.
    EXPECT_EQ(cells[4], "11 ");
    EXPECT_EQ(cells[6], "22 ");
    EXPECT_EQ(cells[8], "") << "user 3 has no flow";
    EXPECT_EQ(cells[10], "44 ");
    EXPECT_EQ(cells[12], "");
    EXPECT_EQ(cells[13], "");
    FRecordingGrid standard(1);
    // The temporary table lives to the end of the full expression, long enough for its row to be
    // read.
    EXPECT_EQ(GridCells(*DataRows(*Open(kTrafficLeq, false, standard))[0])[4], "1000 ")
        << "user flows pass the standard table by";
}

TEST_F(TrafficTables, PercentLdnAndLdenGroupsInTheirHeadingsOrderAndAPointWithoutTraffic) {
    {
        PtHolder<FTrafficChoice> choice = Traffic(0);
        // One choice and one flow hold the figures of all three entry types side by side, so a
        // single edit serves every case, and the differing values show when a table reads another
        // type's field.
        choice->totalHourlyVolume_ = 900;
        choice->ldnAdt_ = 24000;
        choice->cnelAdt_ = 30000;
        PtHolder<FVehicleFlowStruct> flow;
        ASSERT_EQ(choice->flows_.Get(flow.out(), 0, PtSTART), PtOK);
        flow->percentOfTotal_ = 90;
        flow->percentSpeed_.SetValue(50);
        flow->ldnDayPercent_ = 80;
        flow->ldnNightPercent_ = 10;
        flow->ldnSpeed_.SetValue(45);
        flow->cnelDayPercent_ = 70;
        flow->cnelEveningPercent_ = 12;
        flow->cnelNightPercent_ = 8;
        flow->cnelSpeed_.SetValue(40);
        ASSERT_EQ(flow->Store(), PtOK);
        ASSERT_EQ(choice->Store(), PtOK);
    }
    // The counts are four leading cells, one total and five groups: 4 + 1 + 5 x 2 = 15 for
    // percent, 5 x 3 for day, night and speed makes 20, and 5 x 4 with the evening makes 25.
    const struct {
        int16 type;
        std::vector<std::string> first;  // cells 5 on of the first row
        size_t count;
    } cases[] = {
        {kTrafficLeqPercent, {"900 ", "90 ", "50 "}, 15},
        {kTrafficLdn, {"24000 ", "80 ", "10 ", "45 "}, 20},
        {kTrafficLden, {"30000 ", "70 ", "12 ", "8 ", "40 "}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        FRecordingGrid grid(1);
        auto table = Open(c.type, false, grid);
        EXPECT_EQ(grid.ColumnCount(), static_cast<int32>(c.count));
        const auto cells = GridCells(*DataRows(*table)[0]);
        ASSERT_GE(cells.size(), c.count);
        // Cell 4 is the total, and the first group's cells follow it in the order of the headings.
        for (size_t k = 0; k < c.first.size(); ++k) EXPECT_EQ(cells[4 + k], c.first[k]) << k;
    }
    // The second point loses its traffic: no total, no groups.
    {
        PtHolder<FRoadway> roadway = Load<FRoadway>(roadway_);
        PtHolder<FRoadPoint> point = Load<FRoadPoint>(roadway->points_.At(1)->GetId());
        point->traffic_.Clear();
        ASSERT_EQ(point->Store(), PtOK);
    }
    FRecordingGrid grid(1);
    auto table = Open(kTrafficLdn, false, grid);
    const auto cells = GridCells(*DataRows(*table)[1]);
    ASSERT_EQ(cells.size(), 20u);
    // Cells 0 to 3 name the roadway and the point and may be filled; the total and all five groups
    // must be empty, not 0.
    for (size_t k = 4; k < 20; ++k) EXPECT_EQ(cells[k], "") << k;
}

TEST_F(TrafficTables, NewTrafficRefillsTheResidentRowAndAnotherEntryTypeCloses) {
    FRecordingGrid grid(1);
    auto table = Open(kTrafficLeq, false, grid);
    const auto rows = DataRows(*table);
    EXPECT_EQ(table->TrafficChanged(roadway_, rows[1]->GetPointRef()),
              FRunTableCore::FAfter::kNothing)
        << "not in the grid: nothing to write";
    // Grid rows count from 1, so this asks for every row, headers included, and makes them
    // resident.
    table->QueryRows(1, table->Rows().Count());
    // The same call now marks the row stale and leaves the writing to RefreshStaleRows.
    EXPECT_EQ(table->TrafficChanged(roadway_, rows[1]->GetPointRef()),
              FRunTableCore::FAfter::kRefreshStale);
    EXPECT_TRUE(rows[1]->Is(kRowStale));
    EXPECT_FALSE(rows[0]->Is(kRowStale));
    // Drops what the query wrote, so that the count below is of the refresh alone.
    grid.rowText.clear();
    table->RefreshStaleRows();
    EXPECT_EQ(grid.rowText.size(), 1u) << "only that segment's row";

    // The entry type the table was opened with leaves it as it is; another one has different
    // columns and a different dialog, so the table asks to be closed rather than refilled.
    Preferences(0, kTrafficLeq);
    EXPECT_EQ(table->PreferencesChanged(), FRunTableCore::FAfter::kNothing);
    Preferences(0, kTrafficLden);
    EXPECT_EQ(table->PreferencesChanged(), FRunTableCore::FAfter::kClose);
}

}  // namespace
}  // namespace vek::test
