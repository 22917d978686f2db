// Every table of a calculated sample run, exported: one line per data row, each with as many
// cells as its table has columns, read back as a comma-separated file is read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "calcsnd/calcfixture.h"
#include "calcsnd/calcsnd.h"
#include "examples/samplerun.h"
#include "nobject/barrdesn.h"
#include "nobject/fobject.h"
#include "platform/db/ptset.h"
#include "resources/ids.h"
#include "scrnenty/pbarfixture.h"
#include "tables/bardtbl.h"
#include "tables/barreflc.h"
#include "tables/barrtbl.h"
#include "tables/barsegd.h"
#include "tables/bldltbl.h"
#include "tables/cntrtbl.h"
#include "tables/elevltbl.h"
#include "tables/gndztbl.h"
#include "tables/paracros.h"
#include "tables/paraloc.h"
#include "tables/pararoad.h"
#include "tables/rcvatbl.h"
#include "tables/rcvrtbl.h"
#include "tables/rdwytbl.h"
#include "tables/sndbybar.h"
#include "tables/sndbyveh.h"
#include "tables/sndrtbl.h"
#include "tables/tablesfixture.h"
#include "tables/treztbl.h"
#include "tables/trfctbl.h"
#include "tests/support/databaserun.h"

namespace vek::test {

// A recording grid holding the template of a table's dialog (inputtbl_test.cpp).
FRecordingGrid GridOfDialog(uint32 id);

namespace {

// The cells of one line as a reader of comma-separated files takes them: a quoted cell runs to
// its closing quote (a doubled quote standing for one), anything else to the next comma.
std::vector<std::string> CsvCells(const std::string& line) {
    std::vector<std::string> cells;
    size_t i = 0;
    // Each pass takes one cell and the end is tested only after the cell is pushed. So an empty
    // line gives one empty cell, and a line ending in a comma gives an empty last cell.
    while (true) {
        std::string cell;
        // Commas inside the quotes belong to the cell. The quotes themselves are dropped, so an
        // empty quoted cell and nothing at all both read as an empty cell.
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != '"') {
                    cell.push_back(line[i]);
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    // Both quotes are used up here, one by this step and one by the loop, so the
                    // second is not taken for the closing one.
                    cell.push_back('"');
                    ++i;
                } else {
                    // Moves past the closing quote, so that the scan for the comma starts after
                    // it.
                    ++i;
                    break;
                }
            }
        }
        while (i < line.size() && line[i] != ',') cell.push_back(line[i++]);
        cells.push_back(cell);
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return cells;
}

// getline drops the line end and gives no extra empty line after a final one: "a\nb\n" is two
// lines. A line break inside a quoted cell would split it, and the line count would no longer
// match the rows.
std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Tries the reader on its own first, since the export test below trusts its cell counts: quoted
// commas, doubled quotes, a trailing comma and an empty line.
TEST(CsvCells, QuotesCommasAndEmptyCells) {
    using Cells = std::vector<std::string>;
    const std::pair<std::string, Cells> cases[] = {
        {"\"R1\",3,60.0", {"R1", "3", "60.0"}},
        {"\"a,b\",\"\",1,", {"a,b", "", "1", ""}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"", {""}},
    };
    for (const auto& [line, cells] : cases) EXPECT_EQ(CsvCells(line), cells) << line;
}

// Builds one run in which every table has something to list: a calculated sample run, a barrier
// design over all its barriers and receivers, and a parallel-barrier design. The objects are kept
// between SetUp and TearDown because the table makers in the test use them.
class EveryTable : public CalcRunTest {
protected:
    void SetUp() override {
        CalcRunTest::SetUp();
        run_ = std::make_unique<FDatabaseRun>(&db_, "study");
        ASSERT_EQ(BuildSampleRun(*run_, SampleRunOfEveryKind()), PtOK);
        // Comes after the run is built and before the designs are made; the result tables below
        // take their levels from it.
        CalculateSoundLevels(nullptr, run_.get());
        PtHolder<FPreferences> preferences(run_->GetPreferences());
        ASSERT_TRUE(preferences);
        // A fatal failure in SetUp keeps the test body from running, so the tables are not tried
        // on a run without results.
        ASSERT_EQ(preferences->resultsValid_, 2);
        // Kept because the traffic tables and their dialog both depend on how the run's traffic is
        // entered.
        trafficType_ = preferences->trafficEntryType_;
        // A barrier design of every barrier of the run, and a parallel-barrier design with a
        // cross section, two roadways with traffic and calculated analysis locations.
        design_ = new FBarrierDesign;
        ASSERT_EQ(design_->Assign(&db_), PtOK);
        PtAllSet<FBarrier> barriers(&db_);
        for (long i = 0; i < barriers.GetNum(); ++i) {
            FBarrier* b = nullptr;
            ASSERT_EQ(barriers.Get(b, i, PtSTART), PtOK);
            // The wrapper is assigned and stored before the design lists it. The references from
            // new and from Get are released in the same pass; only the design's own is kept until
            // TearDown.
            auto* wrapper = new FBarrierWrapper(b);
            ASSERT_EQ(wrapper->Assign(&db_), PtOK);
            ASSERT_EQ(wrapper->Store(), PtOK);
            ASSERT_EQ(design_->wrappers_.Append(wrapper), PtOK);
            wrapper->Release();
            b->Release();
        }
        // Without a barrier the loop above would pass without having done anything, and the
        // barrier tables would be empty.
        ASSERT_GT(barriers.GetNum(), 0);
        // The receivers each with a default adjustment factor, in the design too.
        PtAllSet<FReceiver> receivers(&db_);
        for (long i = 0; i < receivers.GetNum(); ++i) {
            FReceiver* r = nullptr;
            ASSERT_EQ(receivers.Get(r, i, PtSTART), PtOK);
            // Set on the receiver itself and stored, so that the adjustments table, which is made
            // without a design, has receivers with a factor to list.
            r->adjustment_ = -3;
            ASSERT_EQ(r->Store(), PtOK);
            ASSERT_EQ(design_->receivers_.Append(r), PtOK);
            r->Release();
        }
        // The first barrier's first point on a structure over the first roadway's first point.
        {
            FBarrier* barrier = nullptr;
            FBarrierPoint* point = nullptr;
            FRoadway* road = nullptr;
            FRoadPoint* roadPoint = nullptr;
            PtAllSet<FRoadway> roadways(&db_);
            ASSERT_EQ(barriers.Get(barrier, 0, PtSTART), PtOK);
            // Point 0 and not the last one: the structure table lists a point only when a segment
            // starts there.
            ASSERT_EQ(barrier->points_.Get(point, 0, PtSTART), PtOK);
            ASSERT_EQ(roadways.Get(road, 0, PtSTART), PtOK);
            ASSERT_EQ(road->points_.Get(roadPoint, 0, PtSTART), PtOK);
            auto* portion = new FRoadPortion(road, roadPoint);
            ASSERT_EQ(portion->Assign(&db_), PtOK);
            ASSERT_EQ(portion->Store(), PtOK);
            ASSERT_EQ(point->shieldedList_.Append(portion), PtOK);
            // The point is stored again because its list of shielded roadway segments has grown.
            ASSERT_EQ(point->Store(), PtOK);
            // The list's type is spelled out because the five pointers have different types, from
            // which a braced list could not deduce one.
            for (PtObject* o : std::initializer_list<PtObject*>{portion, roadPoint, road, point,
                                                               barrier})
                o->Release();
        }
        // Stored once the wrappers and receivers are all in its lists.
        ASSERT_EQ(design_->Store(), PtOK);
        parallel_ = MakePBDesign(&db_, {.surface = {{0, 10, 0.25}, {0, 0}, {100, 0, 0.5}},
                                        .roadways = {{40, 0}, {60, 0.5}},
                                        .locations = {{-50, 5}, {150, 7.5}}});
        TLSource* roadway = nullptr;
        ASSERT_EQ(parallel_->sources_.Get(roadway, 0, PtSTART), PtOK);
        GivePBTraffic(&db_, roadway, {{0, 1000, 65}, {2, 100, 55}});
        roadway->Release();
        TLReceiver* location = nullptr;
        ASSERT_EQ(parallel_->receivers_.Get(location, 0, PtSTART), PtOK);
        // The result is written by hand and the status below marks it valid, so the locations
        // table has a figure to show without a parallel-barrier calculation.
        location->result_ = 3.4f;
        ASSERT_EQ(location->Store(), PtOK);
        location->Release();
        parallel_->calculationStatus_ = kTLResultsValid;
        ASSERT_EQ(parallel_->Store(), PtOK);
    }
    // Also runs when SetUp stopped half way, hence the null checks. The designs are released
    // first, then the run goes, and the base closes down last, since all of them work on its
    // database.
    void TearDown() override {
        if (design_) design_->Release();
        if (parallel_) parallel_->Release();
        run_.reset();
        CalcRunTest::TearDown();
    }

    // Made in SetUp and not with the fixture, because it is built over the database that the
    // base's SetUp comes before.
    std::unique_ptr<FDatabaseRun> run_;
    // This and the parallel design each hold one reference from SetUp on, and are null until then.
    FBarrierDesign* design_ = nullptr;
    TLDesign* parallel_ = nullptr;
    int16 trafficType_ = 0;
};

TEST_F(EveryTable, ExportsLinesOfAsManyCellsAsTheTableHasColumns) {
    FRun& run = *run_;
    using Make = std::function<std::unique_ptr<FTableCore>()>;
    // Holds what one table needs: a name for the failure text, the dialog that gives the grid its
    // columns, and a function that makes the table when its turn comes.
    struct Case {
        const char* name;
        uint32 dialog;
        Make make;
    };
    // The unnamed pointer serves only to name T; callers pass a typed null and it is never read.
    // This form is for tables made from the run alone.
    auto input = [&]<class T>(const char* name, uint32 dialog, T*) {
        return Case{name, dialog, [&run] { return std::make_unique<T>(run); }};
    };
    // For tables that take a barrier design or null. withDesign is captured by value because the
    // maker is called after this function has returned; run outlives the makers and is captured by
    // reference.
    auto designed = [&]<class T>(const char* name, uint32 dialog, T*, bool withDesign) {
        return Case{name, dialog, [&run, this, withDesign] {
                        return std::make_unique<T>(run, withDesign ? design_ : nullptr);
                    }};
    };
    // For tables that need the parallel-barrier design, which is passed each time.
    auto parallel = [&]<class T>(const char* name, uint32 dialog, T*) {
        return Case{name, dialog, [&run, this] { return std::make_unique<T>(run, parallel_); }};
    };
    // The same dialog serves both traffic tables below. It must match the type given to them, or
    // the grid's columns would be those of another layout.
    const uint32 trafficDialog = FTrafficInputTable::DialogOf(trafficType_);
    // The sound levels table is here twice, without and with the design, as the design may change
    // which cells a row has to fill.
    const Case cases[] = {
        designed("sound levels", kSoundLevelsDialog, (FSoundResultsByReceiverTable*)nullptr, false),
        designed("sound levels of the design", kSoundLevelsDialog,
                 (FSoundResultsByReceiverTable*)nullptr, true),
        designed("diagnosis by barrier", kDiagnosisByBarrierDialog,
                 (FSoundResultsByBarrierTable*)nullptr, true),
        designed("diagnosis by vehicle", kDiagnosisByVehicleDialog,
                 (FSoundResultsByVehicleTable*)nullptr, false),
        designed("barrier descriptions", kBarrierDetailsDialog, (FBarrierDetailsTable*)nullptr,
                 true),
        designed("barrier segments", kBarrierSegmentsDialog,
                 (FBarrierSegmentDetailsTable*)nullptr, true),
        input("reflecting barriers", kReflectorBarrierDialog, (FReflectorBarrierTable*)nullptr),
        input("structure barriers", kStructureBarrierDialog, (FStructureBarrierTable*)nullptr),
        input("roadways", kRoadwayTableDialog, (FRoadwayInputTable*)nullptr),
        input("receivers", kReceiverTableDialog, (FReceiverInputTable*)nullptr),
        input("adjustments", kAdjustmentTableDialog, (FReceiverAdjustmentTable*)nullptr),
        input("barriers", kBarrierTableDialog, (FBarrierInputTable*)nullptr),
        input("building rows", kBuildingTableDialog, (FBuildingLineInputTable*)nullptr),
        input("terrain lines", kTerrainLineTableDialog, (FElevationLineInputTable*)nullptr),
        input("ground zones", kGroundZoneTableDialog, (FGroundZoneInputTable*)nullptr),
        input("tree zones", kTreeZoneTableDialog, (FTreeZoneInputTable*)nullptr),
        input("contour zones", kContourZoneTableDialog, (FContourZoneInputTable*)nullptr),
        {"traffic", trafficDialog,
         [&run, this] { return std::make_unique<FTrafficInputTable>(run, trafficType_, false); }},
        {"user-defined traffic", trafficDialog,
         [&run, this] { return std::make_unique<FTrafficInputTable>(run, trafficType_, true); }},
        parallel("analysis locations", kParallelLocationTableDialog,
                 (FParallelLocationTable*)nullptr),
        parallel("cross section", kParallelCrossTableDialog, (FParallelCrossInputTable*)nullptr),
        parallel("parallel roadways", kParallelRoadwayTableDialog,
                 (FPredefinedParallelRoadwayTable*)nullptr),
        parallel("parallel roadways, user-defined vehicles", kParallelRoadwayTableDialog,
                 (FUserDefinedParallelRoadwayTable*)nullptr),
    };
    for (const Case& c : cases) {
        // A fresh grid and table for each case, so nothing carries over from the one before.
        FRecordingGrid grid = GridOfDialog(c.dialog);
        std::unique_ptr<FTableCore> table = c.make();
        table->SetUp(grid);
        int32 dataRows = 0;
        // Counts the rows that ought to be exported: data rows that stand for an object. Headings,
        // totals and blank closing rows fail one test or the other.
        for (int32 i = 0; i < table->Rows().Count(); ++i)
            if (table->Rows().At(i)->GetRowKind() == kRowData &&
                table->Rows().At(i)->GetObjectRef() != kNoObject)
                ++dataRows;
        const std::vector<std::string> lines = Lines(table->ExportText());
        // Guards the next check, which an empty table with an empty export would pass with 0 = 0.
        EXPECT_GT(dataRows, 0) << c.name << ": the sample run fills every table";
        // EXPECT and not ASSERT, so one failing table does not hide the cases after it.
        EXPECT_EQ(static_cast<int32>(lines.size()), dataRows) << c.name;
        // Empty cells count as well: a row that left out its unused columns, commas included,
        // would come out short here.
        for (const std::string& line : lines)
            EXPECT_EQ(static_cast<int32>(CsvCells(line).size()), grid.ColumnCount())
                << c.name << ": " << line;
    }
}

}  // namespace
}  // namespace vek::test
