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
#include "support/carryrun.h"
#include "support/highwaystudy.h"

namespace vek {
namespace {

using Drawn = std::vector<std::tuple<double, double, double>>;

// The grid file and the points drawn for it.
struct GridMade {
    std::string bytes;
    Drawn points;
};

class ContourPoolTest : public test::ContourRunTest {
protected:
    // A highway of three segments across a square zone, a wall beside it:
    // levels that fall off steeply enough near the road and the wall's ends
    // for subgrids down to the second level.
    static SampleStudy Study() {
        return test::HighwayAndWall(-150, 100, 20, {{-40, 50, 0}, {60, 55, 0}}, 12);
    }
    // The study with a zone of those corners, subgrids allowed down to 10 ft.
    void Build(SampleStudy study, float32 x0, float32 y0, float32 x1, float32 y1) {
        SampleOutline zone;
        zone.type = kTypeContourZone;
        zone.name = "Zone";
        zone.points = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
        study.outlines.push_back(zone);
        ASSERT_EQ(BuildSampleRun(*run_, study), PtOK);
        FContourZoneAllSet zones(&db_);
        FContourZone* z = nullptr;
        ASSERT_EQ(zones.Get(z, 0, PtSTART), PtOK);
        zone_.reset(z);
        zone_->minimumGridSpacing_.SetValue(10);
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
    GridMade Serial() {
        const std::string file = (dir_.path() / "serial.grd").string();
        KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
        {
            FCalcContext context;
            PtHolder<FPreferences> preferences(run_->GetPreferences());
            SoundLevelCalculator level(run_.get(), zone_->gridHeight_.Value(), nullptr,
                                       preferences.get(), context);
            EXPECT_TRUE(BuildContourGrid(zone_.get(), &db_, file, &level, nullptr, area));
        }
        GridMade made{Bytes(file), Points(area)};
        KX_PURGE_DATA_AREA(area);
        return made;
    }
    GridMade Pooled(int workers) {
        EXPECT_TRUE(WriteIniString("CalculationWorkers", std::to_string(workers)));
        const std::string file =
            (dir_.path() / ("pool" + std::to_string(workers) + ".grd")).string();
        KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
        FCalcContext context;
        const FContourKind kind{0, zone_->gridHeight_.Value(), nullptr, nullptr};
        EXPECT_TRUE(
            BuildContourGridOnWorkers(zone_.get(), *run_, file, kind, context, nullptr, area));
        GridMade made{Bytes(file), Points(area)};
        KX_PURGE_DATA_AREA(area);
        return made;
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
    Build(Study(), -120, -40, 120, 200);  // a 40 ft step, subgrids of 20 and 10 ft
    const GridMade serial = Serial();
    // Subgrids of both levels: the second level's are named after the first's.
    ASSERT_GT(SecondLevelSubgrids(serial.bytes), 2);
    ASSERT_FALSE(serial.points.empty());
    for (const int workers : {1, 2, 8}) {
        const GridMade pooled = Pooled(workers);
        EXPECT_TRUE(pooled.bytes == serial.bytes) << workers << " workers";
        EXPECT_TRUE(pooled.points == serial.points) << workers << " workers";
    }
    EXPECT_EQ(db_.RuntimeCount(), 0u);
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
}

// Grid points that read the band 7 the point before them left: a worker
// starts them from a guess, and the walk has a guess they read calculated
// again from the exact value.
TEST_F(ContourPoolTest, PointsThatReadTheCarryGiveTheGridOfOneCalculator) {
    test::ScopedCarryReadingSettings settings;
    const SampleStudy study = test::CarryReadingStudy();
    Build(study, -120, 40, 120, 160);  // a 20 ft step
    zone_->gridHeight_.SetValue(12);
    ASSERT_EQ(zone_->Store(), PtOK);
    {
        // Places of the top grid read the carry.
        FCalcContext context;
        PtHolder<FPreferences> preferences(run_->GetPreferences());
        SoundLevelCalculator level(run_.get(), 12, nullptr, preferences.get(), context);
        const float32 none[2][kSourceHeights] = {};
        int reading = 0;
        for (double y = 40; y <= 160; y += 20) {
            level.GetEngine()->StartCarry(none);
            level.CalculateAt(0, y, 0, nullptr);
            reading += level.GetEngine()->GetCarry().read;
        }
        EXPECT_GT(reading, 0);
    }
    const GridMade serial = Serial();
    for (const int workers : {1, 2, 8})
        EXPECT_TRUE(Pooled(workers).bytes == serial.bytes) << workers << " workers";
    EXPECT_TRUE(boxes_->Boxes().empty()) << boxes_->Boxes().front().text;
}

// A worker calculates a point after whatever point it had before, not the
// one the walk had: the level at a point, from the same carry, must not
// depend on the point calculated before it (here, the order of roadway
// segments of equal free-field energy).
TEST_F(ContourPoolTest, ThePointCalculatedBeforeLeavesTheLevelAsItIs) {
    test::ScopedCarryReadingSettings settings;
    const SampleStudy study = test::CarryReadingStudy();
    Build(study, -120, 40, 120, 160);
    FCalcContext context;
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    const float32 none[2][kSourceHeights] = {};
    SoundLevelCalculator fresh(run_.get(), 12, nullptr, preferences.get(), context);
    fresh.GetEngine()->StartCarry(none);
    const float first = fresh.CalculateAt(-50, 40, 0, nullptr);
    SoundLevelCalculator used(run_.get(), 12, nullptr, preferences.get(), context);
    used.CalculateAt(-40, 40, 0, nullptr);
    used.GetEngine()->StartCarry(none);
    EXPECT_EQ(used.CalculateAt(-50, 40, 0, nullptr), first);
}

// A Cancel in the middle of the first level: the grid is not complete, the
// workers end and the run keeps none of their objects.
TEST_F(ContourPoolTest, CancelEndsTheWorkers) {
    Build(Study(), -120, -40, 120, 200);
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
