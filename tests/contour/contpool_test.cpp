// The contour grid on several workers: whatever their number, the grid file
// holds the bytes and the drawing the points that one calculator taking the
// points in turn gives, subgrids and their names among them; a Cancel ends
// the workers and leaves nothing of theirs in the run.
#include "contour/contpool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "contour/contcalc.h"
#include "contour/grid.h"
#include "contourfixture.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "platform/core/vekini.h"

namespace vek {
namespace {

using Drawn = std::vector<std::tuple<double, double, double>>;

class ContourPoolTest : public test::ContourRunTest {
protected:
    // A highway of three segments across a square zone, a wall beside it:
    // levels that fall off steeply enough near the road and the wall's ends
    // for subgrids down to the second level.
    void SetUp() override {
        test::ContourRunTest::SetUp();
        SampleStudy study;
        SampleRoadway road;
        road.name = "Highway";
        for (int i = 0; i <= 3; ++i) road.points.push_back({float32(-150 + 100 * i), 20, 0});
        study.roadways.push_back(road);
        SampleBarrier wall;
        wall.name = "Wall";
        wall.points = {{-40, 50, 0}, {60, 55, 0}};
        wall.heightFeet = 12;
        study.barriers.push_back(wall);
        SampleOutline zone;
        zone.type = kTypeContourZone;
        zone.name = "Zone";
        zone.points = {{-120, -40, 0}, {120, -40, 0}, {120, 200, 0}, {-120, 200, 0}};
        study.outlines.push_back(zone);
        ASSERT_EQ(BuildSampleRun(*run_, study), PtOK);
        FContourZoneAllSet zones(&db_);
        FContourZone* z = nullptr;
        ASSERT_EQ(zones.Get(z, 0, PtSTART), PtOK);
        zone_.reset(z);
        zone_->minimumGridSpacing_.SetValue(10);  // two halvings of the 40 ft step
        ASSERT_EQ(zone_->Store(), PtOK);
    }
    void TearDown() override {
        zone_.reset();
        test::ContourRunTest::TearDown();
    }

    std::string Bytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static Drawn Points(KX_DATA_AREA* area) {
        Drawn out;
        for (const LL_LIST_ITEM* i = area->entities->head; i; i = i->next) {
            const auto* e = static_cast<const KX_ENTITY*>(i->data);
            if (e->type == KX_POINT) {
                const auto* p = static_cast<const KX_PNT_ENT*>(e->data);
                out.emplace_back(p->point.x, p->point.y, p->point.z);
            }
        }
        return out;
    }
    // The subgrids of the file whose parent is a subgrid (tag, length, name, parent).
    static int SecondLevelSubgrids(const std::string& bytes) {
        int n = 0;
        for (std::size_t at = bytes.find("SUBG"); at != std::string::npos;
             at = bytes.find("SUBG", at + 4))
            n += bytes.compare(at + 12, 4, "GRID") != 0;
        return n;
    }

    PtHolder<FContourZone> zone_;
};

TEST_F(ContourPoolTest, EveryWorkerCountWritesTheGridOfOneCalculator) {
    const std::string serialFile = (dir_.path() / "serial.grd").string();
    KX_DATA_AREA* serialArea = KX_CREATE_DATA_AREA();
    {
        FCalcContext context;
        PtHolder<FPreferences> preferences(run_->GetPreferences());
        SoundLevelCalculator level(run_.get(), zone_->gridHeight_.Value(), nullptr,
                                   preferences.get(), context);
        ASSERT_TRUE(BuildContourGrid(zone_.get(), &db_, serialFile, &level, nullptr, serialArea));
    }
    const std::string serial = Bytes(serialFile);
    const Drawn serialPoints = Points(serialArea);
    KX_PURGE_DATA_AREA(serialArea);
    // Subgrids of both levels: the second level's are named after the first's.
    ASSERT_GT(SecondLevelSubgrids(serial), 2);
    ASSERT_FALSE(serialPoints.empty());

    for (const int workers : {1, 2, 8}) {
        ASSERT_TRUE(WriteIniString("CalculationWorkers", std::to_string(workers)));
        const std::string file =
            (dir_.path() / ("pool" + std::to_string(workers) + ".grd")).string();
        KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
        FCalcContext context;
        const FContourKind kind{0, zone_->gridHeight_.Value(), nullptr, nullptr};
        EXPECT_TRUE(
            BuildContourGridOnWorkers(zone_.get(), *run_, file, kind, context, nullptr, area));
        EXPECT_TRUE(Bytes(file) == serial) << workers << " workers";
        EXPECT_TRUE(Points(area) == serialPoints) << workers << " workers";
        KX_PURGE_DATA_AREA(area);
    }
    EXPECT_EQ(db_.RuntimeCount(), 0u);
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
}

// A Cancel in the middle of the first level: the grid is not complete, the
// workers end and the run keeps none of their objects.
TEST_F(ContourPoolTest, CancelEndsTheWorkers) {
    ASSERT_TRUE(WriteIniString("CalculationWorkers", "4"));
    test::CancelAfterPolls progress(10);
    FCalcContext context;
    const FContourKind kind{0, zone_->gridHeight_.Value(), nullptr, nullptr};
    const std::string file = (dir_.path() / "cancelled.grd").string();
    EXPECT_FALSE(
        BuildContourGridOnWorkers(zone_.get(), *run_, file, kind, context, &progress, nullptr));
    EXPECT_EQ(db_.RuntimeCount(), 0u);
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
}

}  // namespace
}  // namespace vek
