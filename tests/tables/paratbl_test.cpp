// The tables of a parallel-barrier design over a run's database: the analysis locations with
// their increases, the cross section point by point and the roadways with their traffic; rows
// in design order, notes below, and the design deleted, calculated or replaced.
#include <gtest/gtest.h>

#include "calcsnd/calcfixture.h"
#include "resources/ids.h"
#include "scrnenty/pbarfixture.h"
#include "tables/paracros.h"
#include "tables/paraloc.h"
#include "tables/pararoad.h"
#include "tables/spreadrow.h"
#include "tables/tablesfixture.h"
#include "tests/support/databaserun.h"

namespace vek::test {

// A recording grid holding the template of a table's dialog (inputtbl_test.cpp).
FRecordingGrid GridOfDialog(uint32 id);

namespace {

std::string Text(FSpreadRow* row) {
    spreadstream out(0);
    row->WriteCells(out);
    return out.Str();
}

// The rows of the table below its header block, as the grid would show them.
std::vector<std::string> Body(FTableCore& table) {
    std::vector<std::string> texts;
    for (int32 i = table.HeaderRows(); i < table.Rows().Count(); ++i)
        texts.push_back(Text(table.Rows().At(i)));
    return texts;
}

class ParallelTables : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        LoadApplicationResources();
        run_ = std::make_unique<FDatabaseRun>(&db_);
    }
    void TearDown() override {
        for (TLDesign* d : designs_) d->Release();
        run_.reset();
        CalcRunTest::TearDown();
    }
    TLDesign* Design(const PBDesignSpec& spec) {
        designs_.push_back(MakePBDesign(&db_, spec));
        return designs_.back();
    }
    template <class T>
    T* Member(PtOnDemandLSet<T>& list, long i) {
        T* member = nullptr;
        EXPECT_EQ(list.Get(member, i, PtSTART), PtOK);
        return member;
    }
    void GiveTraffic(TLSource* roadway, std::vector<std::tuple<int16, int32, float>> flows) {
        GivePBTraffic(&db_, roadway, flows);
    }

    std::unique_ptr<FDatabaseRun> run_;
    std::vector<TLDesign*> designs_;
};

// The increase shows only for a design with valid results and a location that has one.
TEST_F(ParallelTables, LocationRowsNotesAndIncreases) {
    TLDesign* design = Design({.locations = {{-50, 5}, {150, 7.5}}});
    TLReceiver* first = Member(design->receivers_, 0);
    first->notes_ = "near the wall";
    first->result_ = 3.4f;
    ASSERT_EQ(first->Store(), PtOK);
    FRecordingGrid grid(4);
    grid.headerRows = 13;
    FParallelLocationTable table(*run_, design);
    table.SetUp(grid);
    EXPECT_EQ(table.GetDesignName(), "D1");
    EXPECT_EQ(Body(table), (std::vector<std::string>{" R1\t-50.0 \t5.00 \t--- \r\n",
                                                     " R2\t150.0 \t7.50 \t--- \r\n",
                                                     "R1  near the wall\t\r\n"}));

    design->calculationStatus_ = kTLResultsValid;
    EXPECT_EQ(table.ParallelDesignCalculated({design}), FRunTableCore::FAfter::kNothing);
    const auto body = Body(table);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0], " R1\t-50.0 \t5.00 \t3.4 \r\n");
    EXPECT_EQ(body[1], " R2\t150.0 \t7.50 \t--- \r\n");  // no value, status 1 or not

    // A changed location keeps its place; one of another design brings no rows.
    first->name_ = "Left";
    ASSERT_EQ(first->Store(), PtOK);
    table.ObjectChanged(first->GetId());
    EXPECT_EQ(Body(table)[0], " Left\t-50.0 \t5.00 \t3.4 \r\n");
    EXPECT_EQ(Body(table)[2], "Left  near the wall\t\r\n");
    first->Release();
    TLDesign* other = Design({.name = "D2", .locations = {{0, 0}}});
    TLReceiver* stranger = Member(other->receivers_, 0);
    table.ObjectCreated(stranger->GetId());
    stranger->Release();
    EXPECT_EQ(Body(table).size(), 3u);

    // A new location of the design goes to the end of the data rows.
    auto* added = new TLReceiver();
    added->name_ = "R9";
    added->design_ = design;
    ASSERT_EQ(added->Assign(&db_), PtOK);
    OnePBPoint(&db_, added, 10, 1, 9);
    ASSERT_EQ(added->Store(), PtOK);
    ASSERT_EQ(design->receivers_.Append(added), PtOK);
    table.ObjectCreated(added->GetId());
    ASSERT_EQ(Body(table).size(), 4u);
    EXPECT_EQ(Body(table)[2], " R9\t10.0 \t1.00 \t--- \r\n");
    added->Release();
}

// 66 closes the tables of that design only; 68 moves them to the copy.
TEST_F(ParallelTables, DesignDeletedOrReplaced) {
    TLDesign* design = Design({.locations = {{1, 2}}});
    TLDesign* other = Design({.name = "D2"});
    FRecordingGrid grid(4);
    grid.headerRows = 13;
    FParallelLocationTable table(*run_, design);
    table.SetUp(grid);
    EXPECT_EQ(table.ParallelDesignDeleted({other}), FRunTableCore::FAfter::kNothing);

    auto* copy = new TLDesign(*design);
    copy->name_ = "D1 copy";
    ASSERT_EQ(copy->Store(PtDEEP), PtOK);
    EXPECT_EQ(table.ParallelDesignReplaced({design, copy}), FRunTableCore::FAfter::kNothing);
    EXPECT_EQ(table.GetDesignName(), "D1 copy");
    EXPECT_EQ(table.GetDesign(), copy);
    ASSERT_EQ(Body(table).size(), 1u);
    EXPECT_EQ(Body(table)[0], " R1\t1.0 \t2.00 \t--- \r\n");

    EXPECT_EQ(table.ParallelDesignDeleted({copy}), FRunTableCore::FAfter::kClose);
    EXPECT_EQ(table.GetDesign(), nullptr);
    copy->Release();
}

// The name stands in the first point's row, the NRC is missing only in the last; segment
// notes follow the cross section's own note.
TEST_F(ParallelTables, CrossSectionPointByPoint) {
    TLDesign* design = Design({.surface = {{0, 10, 0.25}, {0, 0}, {100, 0, 0.5}, {100, 10}}});
    TLSurface* surface = Member(design->surfaces_, 0);
    surface->notes_ = "concrete";
    ASSERT_EQ(surface->Store(), PtOK);
    for (long i : {2, 3}) {
        TLSurfacePoint* p = Member(surface->points_, i);
        p->notes_ = i == 2 ? "grass" : "top";
        ASSERT_EQ(p->Store(), PtOK);
        p->Release();
    }
    surface->Release();
    FRecordingGrid grid(6);
    grid.headerRows = 13;
    FParallelCrossInputTable table(*run_, design);
    table.SetUp(grid);
    EXPECT_EQ(Body(table), (std::vector<std::string>{
                               " S1\t\t1 \t0.0 \t10.00 \t0.25\r\n", "\t\t2 \t0.0 \t0.00 \t0.00\r\n",
                               "\t\t3 \t100.0 \t0.00 \t0.50\r\n", "\t\t4 \t100.0 \t10.00 \t\r\n",
                               "S1  concrete\t\r\n", "S1::3  grass\r\n", "S1::4  top\r\n"}));
    EXPECT_EQ(table.GetTableHeading(), "CROSS SECTION");
}

// Five vehicle columns of the hourly traffic: the first flow of a type shows, the variant's
// types only.
TEST_F(ParallelTables, RoadwaysWithTheirTraffic) {
    TLDesign* design = Design({.roadways = {{40, 0}, {60, 0.5}}});
    TLSource* first = Member(design->sources_, 0);
    GiveTraffic(first, {{2, 100, 55}, {2, 999, 60}, {0, 1000, 65}, {5, 7, 30}});
    first->Release();
    FRecordingGrid grid(15);
    grid.headerRows = 14;
    FPredefinedParallelRoadwayTable table(*run_, design);
    table.SetUp(grid);
    EXPECT_EQ(Body(table),
              (std::vector<std::string>{
                  " W1\t1 \t Average\t40.0 \t0.00 \t1000 \t65 \t\t\t100 \t55 \t\t\t\t\r\n",
                  " W2\t2 \t Average\t60.0 \t0.50 \t\t\t\t\t\t\t\t\t\t\r\n"}));
    EXPECT_EQ(table.GetHeaderValue('1'), 0);
    EXPECT_EQ(table.GetHeaderValue('5'), 4);

    FUserDefinedParallelRoadwayTable users(*run_, design);
    FRecordingGrid grid2(15);
    grid2.headerRows = 14;
    users.SetUp(grid2);
    EXPECT_EQ(Body(users)[0], " W1\t1 \t Average\t40.0 \t0.00 \t7 \t30 \t\t\t\t\t\t\t\t\r\n");
    EXPECT_EQ(users.GetHeaderValue('1'), 5);
    EXPECT_EQ(users.GetHeaderValue('5'), 9);  // "<unknown>", its cells always empty
}

// In a metric run the three tables show metres and km/h, in their rows and their units rows.
TEST_F(ParallelTables, MetricRunsShowMetresAndKilometresPerHour) {
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    ASSERT_TRUE(preferences);
    preferences->units_ = kMetricUnits;
    ASSERT_EQ(preferences->Store(), PtOK);
    preferences = run_->GetPreferences();
    ASSERT_EQ(run_->GetUnits(), kMetricUnits);
    TLDesign* design = Design(
        {.surface = {{0, 10, 0.25}, {100, 10}}, .roadways = {{40, 5}}, .locations = {{-50, 5}}});
    TLSource* roadway = Member(design->sources_, 0);
    GiveTraffic(roadway, {{0, 1000, 62.1371f}});
    roadway->Release();
    const auto metric = [](FTableCore& table) {
        std::vector<std::string> texts;
        for (int32 i = table.HeaderRows(); i < table.Rows().Count(); ++i) {
            spreadstream out(table.GetUnits());
            table.Rows().At(i)->WriteCells(out);
            texts.push_back(out.Str());
        }
        return texts;
    };
    // The expanded units row of the header block.
    const auto units = [](FTableCore& table) {
        std::string text;
        for (int32 i = 0; i < table.HeaderRows(); ++i)
            if (auto* row = dynamic_cast<FHeaderRow*>(table.Rows().At(i)))
                if (row->GetExpandedText().find(" m") != std::string::npos)
                    text = row->GetExpandedText();
        return text;
    };

    FRecordingGrid locationGrid = GridOfDialog(kParallelLocationTableDialog);
    FParallelLocationTable locations(*run_, design);
    locations.SetUp(locationGrid);
    EXPECT_EQ(metric(locations), (std::vector<std::string>{" R1\t-15.2 \t1.52 \t--- \r\n"}));
    EXPECT_EQ(units(locations).rfind("\t m\t m\t dB\r", 0), 0u) << units(locations);

    FRecordingGrid crossGrid = GridOfDialog(kParallelCrossTableDialog);
    FParallelCrossInputTable cross(*run_, design);
    cross.SetUp(crossGrid);
    EXPECT_EQ(metric(cross), (std::vector<std::string>{" S1\t\t1 \t0.0 \t3.05 \t0.25\r\n",
                                                       "\t\t2 \t30.5 \t3.05 \t\r\n"}));
    EXPECT_EQ(units(cross).rfind("\t\t \t m\t m\t\r", 0), 0u) << units(cross);

    FRecordingGrid roadGrid = GridOfDialog(kParallelRoadwayTableDialog);
    FPredefinedParallelRoadwayTable roads(*run_, design);
    roads.SetUp(roadGrid);
    EXPECT_EQ(metric(roads),
              (std::vector<std::string>{
                  " W1\t1 \t Average\t12.2 \t1.52 \t1000 \t100 \t\t\t\t\t\t\t\t\r\n"}));
    const std::string roadUnits = units(roads);
    EXPECT_NE(roadUnits.find(" veh/hr\t km/h"), std::string::npos) << roadUnits;
    EXPECT_EQ(roadUnits.find("mph"), std::string::npos) << roadUnits;
}

}  // namespace
}  // namespace vek::test
