// The design tables in the program: the sample run calculated from the menu, a barrier design of
// its wall and receivers, the diagnosis by barrier segment and the barrier descriptions opened
// for the design (as a design's view opens them) and from the Tables menu; a step of a segment
// (28, then 29) repaints the cells; a picture of each.
#include <QApplication>
#include <QTableView>

#include "calcsnd/calcsnd.h"
#include "nobject/barrdesn.h"
#include "nobject/commands.h"
#include "resources/ids.h"
#include "tables/bardtbl.h"
#include "tables/barsegd.h"
#include "tables/sndbybar.h"
#include "tables/tbltpl.h"
#include "tables/tblview.h"
#include "tests/support/designrun.h"
#include "views/viewfixture.h"

namespace vek::test {
namespace {

class DesignTablesInProgram : public ProgramViews {
protected:
    void SetUp() override {
        ProgramViews::SetUp();
        RegisterCalculationCommands(app_->Commands());
        RegisterTableCommands(app_->Commands());
        OpenRun(WriteRun("design", StandardSampleRun()));
        boxes_->QueueAnswer(IDYES);  // save the run first
        EXPECT_TRUE(app_->RouteCommand(kCmCalculateSoundLevels));
        // A design of every barrier and receiver, each segment at its input height.
        design_ = DesignOfEverything(Doc()->GetDatabase(), "Design A");
        ASSERT_NE(design_, nullptr);
    }
    void TearDown() override {
        if (design_) design_->Release();
        ProgramViews::TearDown();
    }
    // Shown at a size that holds its columns, with the rows in view asked for.
    static void Show(FTableView* table) {
        table->GetHandle()->resize(1000, 520);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        table->GetSpreadSheet().FetchVisibleRows();
    }
    static std::string Cell(FTableView* t, int32 col, int32 row) {
        TVbxSpreadSheet& s = t->GetSpreadSheet();
        s.SetProp(kSsCol, col);
        s.SetProp(kSsRow, row);
        return s.GetPropText(kSsText);
    }
    std::vector<FTableView*> Tables() {
        std::vector<FTableView*> tables;
        for (TView* v : Doc()->Views())
            if (auto* t = dynamic_cast<FTableView*>(v)) tables.push_back(t);
        return tables;
    }
    // The design's first segment moved to the step, told as the design's view tells it.
    void Step(int16 step) {
        const PerturbNotificationStruct change = StepDesignSegment(*design_, 0, step);
        ASSERT_FALSE(change.perturb.IsEmpty());
        Doc()->Notify<vnPerturbChanged>(change);
        Doc()->Notify<vnDesignStepsChanged>(ViewNotificationStruct{});
        QApplication::processEvents();
    }

    FBarrierDesign* design_ = nullptr;
};

TEST_F(DesignTablesInProgram, DiagnosisForADesignFollowsAStep) {
    FTableView* table = ShowDiagnosisByBarrierTable(*Doc(), design_);
    ASSERT_NE(table, nullptr);
    Show(table);
    EXPECT_EQ(table->GetParent()->GetCaption().substr(0, 31), "Diagnosis by Barrier Segment : ");
    FRunTableCore& core = table->GetTable();
    EXPECT_EQ(Cell(table, 1, 5).substr(0, 48), " RESULTS: SOUND-LEVEL DIAGNOSIS BY BARRIER SEGME");
    EXPECT_EQ(Cell(table, 2, 8).substr(0, 9), " Design A") << "the design's line of the header";
    const int32 first = core.HeaderRows() + 1;
    ASSERT_GT(core.Rows().Count(), first);
    auto* title = dynamic_cast<FGenericBarrierResultsTitle*>(core.Rows().At(first - 1));
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->Elements().empty()) << "the sample's wall has perturbation results";
    const std::string total = Cell(table, 3, first);
    Save(table->GetHandle()->grab().toImage(), "diagnosis-by-segment.png");

    Step(0);  // the first segment taken away
    EXPECT_NE(Cell(table, 3, first), total) << "the total repainted after 29";
    EXPECT_FALSE(core.Rows().At(first - 1)->Is(kRowStale));
}

TEST_F(DesignTablesInProgram, DescriptionsForADesignAndFromTheMenu) {
    FTableView* a = ShowBarrierDetailsTable(*Doc(), design_);
    FTableView* b = ShowBarrierDetailsTable(*Doc(), design_);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "each opening its own window";
    Show(a);
    FRunTableCore& core = a->GetTable();
    const int32 first = core.HeaderRows() + 1;
    EXPECT_EQ(Cell(a, 1, 5).substr(0, 30), " RESULTS: BARRIER DESCRIPTIONS");
    EXPECT_EQ(Cell(a, 2, first), "W");
    const std::string area = Cell(a, 7, first);
    EXPECT_FALSE(area.empty());
    EXPECT_EQ(Cell(a, 10, first + 1), " Total Cost");
    Save(a->GetHandle()->grab().toImage(), "barrier-descriptions.png");
    Step(0);
    EXPECT_NE(Cell(a, 7, first), area) << "the segment taken away repaints the barrier's area";
    EXPECT_EQ(Cell(a, 11, first + 1), Cell(a, 11, first)) << "the total is the one barrier's";

    // The menu opens one more, without a design, at input heights.
    EXPECT_TRUE(app_->IsCommandEnabled(kCmTableBarrierDetails));
    EXPECT_TRUE(app_->RouteCommand(kCmTableBarrierDetails));
    EXPECT_TRUE(app_->IsCommandEnabled(kCmTableDiagnosisByBarrier));
    EXPECT_TRUE(app_->RouteCommand(kCmTableDiagnosisByBarrier));
    int withoutDesign = 0;
    for (FTableView* t : Tables())
        if (auto* d = dynamic_cast<FDesignTableCore*>(&t->GetTable()); d && !d->GetDesign())
            ++withoutDesign;
    EXPECT_EQ(Tables().size(), 4u);
    EXPECT_EQ(withoutDesign, 2);

    // The design deleted: its tables close, the others stay.
    Doc()->Notify<vnBarrierDesignDeleted>(BarrierDesignNotificationStruct{design_});
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(Tables().size(), 2u);
}

// The segment descriptions follow the step of their segment; the diagnosis by vehicle type shows
// the design's receivers, five rows each; both also open from the menu without a design.
TEST_F(DesignTablesInProgram, SegmentDescriptionsAndDiagnosisByVehicle) {
    FTableView* segments = ShowBarrierSegmentDetailsTable(*Doc(), design_);
    ASSERT_NE(segments, nullptr);
    Show(segments);
    const int32 first = segments->GetTable().HeaderRows() + 1;
    EXPECT_EQ(Cell(segments, 1, 5).substr(0, 38), " RESULTS: BARRIER-SEGMENT DESCRIPTIONS");
    EXPECT_EQ(Cell(segments, 2, first), "W");
    const std::string height = Cell(segments, 6, first);
    Save(segments->GetHandle()->grab().toImage(), "barrier-segments.png");
    Step(0);
    EXPECT_EQ(Cell(segments, 6, first), "0.00 ") << "was " << height;

    FTableView* vehicles = ShowDiagnosisByVehicleTable(*Doc(), design_);
    ASSERT_NE(vehicles, nullptr);
    Show(vehicles);
    const int32 row = vehicles->GetTable().HeaderRows() + 1;
    EXPECT_EQ(Cell(vehicles, 4, row), " Autos");
    EXPECT_EQ(Cell(vehicles, 4, row + 4), " Motorcycles");
    Save(vehicles->GetHandle()->grab().toImage(), "diagnosis-by-vehicle.png");

    EXPECT_TRUE(app_->RouteCommand(kCmTableBarrierSegments));
    EXPECT_TRUE(app_->RouteCommand(kCmTableDiagnosisByVehicle));
    EXPECT_EQ(Tables().size(), 4u);

    // The input tables of the barriers' segments, from the menu.
    for (uint32 id : {kCmTableReflectorBarriers, kCmTableStructureBarriers}) {
        EXPECT_TRUE(app_->IsCommandEnabled(id));
        EXPECT_TRUE(app_->RouteCommand(id));
    }
    ASSERT_EQ(Tables().size(), 6u);
    FTableView* coefficients = nullptr;
    for (FTableView* t : Tables())
        if (std::string(t->GetViewName()) == "Barrier Noise Reduction Coefficients")
            coefficients = t;
    ASSERT_NE(coefficients, nullptr);
    Show(coefficients);
    const int32 wallRow = coefficients->GetTable().HeaderRows() + 1;
    EXPECT_EQ(Cell(coefficients, 7, wallRow), " ---");
    Save(coefficients->GetHandle()->grab().toImage(), "barrier-coefficients.png");
}

}  // namespace
}  // namespace vek::test
