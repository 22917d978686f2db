// The grids of a contour calculation: refinement tests, names, the checks of a
// point against roadways and zone edges, and whole grids into the file.
#include "contour/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "calcsnd/calcctx.h"
#include "contour/contcalc.h"
#include "contour/gridfile.h"
#include "contour/surfmesh.h"
#include "contourfixture.h"
#include "examples/samplerun.h"
#include "kxcad/kxentity.h"
#include "nobject/fobject.h"
#include "nobject/prefer.h"
#include "platform/core/progress.h"

#include "support/fulldisk.h"

namespace vek {
namespace {

TEST(ContourGrid, LevelLimitFromTheMinimumSpacing) {
    EXPECT_EQ(ContourLevelLimit(800, 200), 2);
    EXPECT_EQ(ContourLevelLimit(399, 200), 0);
    EXPECT_EQ(ContourLevelLimit(400, 200), 1);
    EXPECT_EQ(ContourLevelLimit(1e9, 1), 10);
}

TEST(ContourGrid, SubgridNamesCount75ValuesAPlace) {
    std::array<char, 5> name{'0', '0', '0', '0', '\0'};
    for (int k = 1; k < 76; ++k) AdvanceSubgridName(name);
    EXPECT_STREQ(name.data(), "0010");  // the 76th name
    name = {'0', '0', '0', '9', '\0'};
    AdvanceSubgridName(name);
    EXPECT_STREQ(name.data(), "000:");
    name = {'z', 'z', 'z', 'z', '\0'};
    AdvanceSubgridName(name);
    EXPECT_STREQ(name.data(), "0000");
}

TEST(ContourGrid, RefinementFollowsTheDeviationFromLinear) {
    auto block = [](std::function<float(int, int)> f) {
        static float v[5][5];
        for (int a = 0; a < 5; ++a)
            for (int b = 0; b < 5; ++b) v[a][b] = f(a, b);
        return v;
    };
    // A plane: every midpoint is the mean of its ends, whatever the tolerance.
    EXPECT_FALSE(DeviatesFromLinear(block([](int a, int b) { return 50.0f + 3 * a - 7 * b; }), 0));
    // Corners 60 and 64 on a diagonal: a centre of 61 deviates by exactly 1, 60.9 by 1.1.
    auto diagonal = [&](float centre) {
        return block([=](int a, int b) {
            if (a == 2 && b == 2) return centre;
            if ((a == 0 && b == 0) || (a == 0 && b == 4) || (a == 4 && b == 0)) return 60.0f;
            if (a == 4 && b == 4) return 64.0f;
            return a == 4 || b == 4 ? 62.0f : 60.0f;
        });
    };
    EXPECT_FALSE(DeviatesFromLinear(diagonal(61.0f), 1));
    EXPECT_TRUE(DeviatesFromLinear(diagonal(60.9f), 1));
}

TEST(ContourGrid, PointsOnSegmentsAndTheirShift) {
    const FPlanSegment s{0, 0, 100, 0};
    KX_POLY_3D p;
    p.x = 50;
    EXPECT_TRUE(PointOnSegment(p, s));
    ShiftPointOffSegment(p, s);
    // Perpendicular to the edge, 0.01 ft: (dy, -dx) / len.
    EXPECT_NEAR(p.x, 50, 1e-12);
    EXPECT_NEAR(p.y, -0.01, 1e-12);
    EXPECT_FALSE(PointOnSegment(p, s));
    KX_POLY_3D q;
    ShiftPointOffSegment(q, {5, 5, 5, 5});  // no length: no shift, no division by zero
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

// Values from a formula, counted.
class FormulaCalculator : public ContourCalculator {
public:
    explicit FormulaCalculator(std::function<float(double, double)> f) : f_(std::move(f)) {}
    float CalculateAt(double x, double y, double, FProgressDialog*) override {
        ++calls;
        return f_(x, y);
    }
    int16 GetKind() const override { return kContourSoundLevel; }
    int calls = 0;

private:
    std::function<float(double, double)> f_;
};

class GridBuildTest : public test::ContourRunTest {
protected:
    FContourZone* Zone(double w, double h, double minimum) {
        auto* zone = test::StoreOutline<FContourZone, FPoint>(
            &db_, {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}});
        zone->minimumGridSpacing_.SetValue(static_cast<float>(minimum));
        zone->Store();
        return zone;
    }
    // The records of the file: tag and length.
    std::vector<std::pair<std::string, int32>> Records(const std::string& file) {
        GridReader reader(file);
        std::vector<std::pair<std::string, int32>> out;
        while (reader.ReadRecordHeader()) out.emplace_back(reader.Tag(), reader.Length());
        return out;
    }
    std::string file_ = (dir_.path() / "temp.grd").string();
};

TEST_F(GridBuildTest, PlaneGivesTopGridOnly) {
    PtHolder<FContourZone> zone(Zone(600, 300, 10));
    FormulaCalculator plane([](double x, double y) { return float(50 + x / 100 + y / 50); });
    HeadlessProgressDialog progress(0, 100, "Contour Calculation");
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_TRUE(BuildContourGrid(zone.get(), &db_, file_, &plane, &progress, area));
    const auto records = Records(file_);
    ASSERT_EQ(records.size(), 12u);
    EXPECT_EQ(records[10], (std::pair<std::string, int32>{"GRID", 91}));
    EXPECT_EQ(records[11].first, "ENDF");
    // Every point of 13 x 7 is inside or near the zone: 91 values and 91 grid points drawn.
    EXPECT_EQ(plane.calls, 91);
    EXPECT_EQ(LL_GET_LIST_COUNT(area->entities), 91);
    KX_PURGE_DATA_AREA(area);
}

TEST_F(GridBuildTest, ConeRefinesDepthFirstAndARoadwayPointIs120) {
    PtHolder<FContourZone> zone(Zone(600, 300, 10));
    // A roadway through the grid line y = 150: its points get 120 without a calculation.
    PtHolder<FRoadway> road(
        test::StoreOutline<FRoadway, FRoadPoint>(&db_, {{-100, 150, 0}, {700, 150, 0}}));
    FormulaCalculator cone(
        [](double x, double y) { return float(80 - std::hypot(x - 300, y - 100) / 10); });
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_TRUE(BuildContourGrid(zone.get(), &db_, file_, &cone, nullptr, area));
    const auto records = Records(file_);
    ASSERT_GT(records.size(), 13u);
    int subgrids = 0;
    for (const auto& r : records)
        if (r.first == "SUBG") {
            ++subgrids;
            EXPECT_EQ(r.second, 22);
        }
    EXPECT_GT(subgrids, 0);
    EXPECT_EQ(records.back().first, "ENDF");
    // Every drawn value on y = 150 is the roadway's 120, and no other is; the
    // calculator was asked for every other point.
    int onRoad = 0, drawn = 0;
    LL_SET_LIST_CURRPNTR(area->entities, 0);
    do {
        const auto* e = static_cast<const KX_ENTITY*>(LL_GET_LIST_DATA(area->entities));
        const auto* pt = static_cast<const KX_PNT_ENT*>(KX_GET_ENTITY_DATA(e));
        ++drawn;
        EXPECT_EQ(pt->point.y == 150, pt->point.z == 120.0) << pt->point.x << "," << pt->point.y;
        onRoad += pt->point.y == 150;
    } while (LL_SET_LIST_CURRPNTR(area->entities, 2) == 2);
    EXPECT_GE(onRoad, 13);
    EXPECT_EQ(cone.calls, drawn - onRoad);
    KX_PURGE_DATA_AREA(area);
}

// A roadway entered by hand, 24 ft wide, across the grid at no grid line and bending inside the
// zone: the points the engine cannot place a receiver on (the calculator gives them no value),
// on its pavement and beside its bend, are on the roadway and get 120 without a calculation;
// every other point is calculated and has a level.
TEST_F(GridBuildTest, PointsTheEngineFindsOnAPavementAre120) {
    PtHolder<FContourZone> zone(Zone(600, 300, 10));
    SampleStudy study;
    SampleRoadway road;
    road.name = "Entered";
    road.points = {{103.37f, -41.62f, 0}, {312.81f, 188.25f, 0}, {790.4f, 233.9f, 0}};
    road.widthFeet = 24;
    study.roadways.push_back(road);
    ASSERT_EQ(BuildSampleRun(*run_, study), PtOK);
    FormulaCalculator flat([](double, double) { return 60.0f; });
    KX_DATA_AREA* area = KX_CREATE_DATA_AREA();
    ASSERT_TRUE(BuildContourGrid(zone.get(), &db_, file_, &flat, nullptr, area));
    FCalcContext context;
    PtHolder<FPreferences> preferences(run_->GetPreferences());
    SoundLevelCalculator level(run_.get(), 5, nullptr, preferences.get(), context);
    int onRoad = 0, drawn = 0;
    for (const LL_LIST_ITEM* i = area->entities->head; i; i = i->next) {
        const auto* pt = static_cast<const KX_PNT_ENT*>(
            KX_GET_ENTITY_DATA(static_cast<const KX_ENTITY*>(i->data)));
        ++drawn;
        const bool noValue =
            level.CalculateAt(pt->point.x, pt->point.y, 0, nullptr) == kGridNoValue;
        EXPECT_EQ(pt->point.z == kGridOnRoadway, noValue) << pt->point.x << "," << pt->point.y;
        onRoad += pt->point.z == kGridOnRoadway;
    }
    EXPECT_GT(onRoad, 20);
    EXPECT_EQ(flat.calls, drawn - onRoad);
    KX_PURGE_DATA_AREA(area);
}

// 6001 x 7 = 42,007 points, more than a 16-bit count holds: every point is
// computed and written, and the gauge runs to its end.
TEST_F(GridBuildTest, TopGridBeyond32767Points) {
    PtHolder<FContourZone> zone(Zone(6000, 6, 200));
    class Gauge : public HeadlessProgressDialog {
    public:
        Gauge() : HeadlessProgressDialog(0, 100, "") {}
        int16 StepAndPoll(int16 p, int16 e, bool r) override {
            highest = std::max(highest, p);
            return HeadlessProgressDialog::StepAndPoll(p, e, r);
        }
        int16 highest = 0;
    } progress;
    FormulaCalculator plane([](double x, double) { return float(50 + x / 1000); });
    ASSERT_TRUE(BuildContourGrid(zone.get(), &db_, file_, &plane, &progress, nullptr));
    EXPECT_EQ(plane.calls, 42007);
    EXPECT_EQ(progress.Maximum(), INT16_MAX);
    EXPECT_EQ(progress.highest, INT16_MAX);
    const auto records = Records(file_);
    ASSERT_GE(records.size(), 11u);
    EXPECT_EQ(records[10], (std::pair<std::string, int32>{"GRID", 42007}));
}

// A disk that fills while the grid is written: the build fails with the system's cause, and no
// cut grid is left for the plotter, wherever the file was cut.
TEST_F(GridBuildTest, FullDiskFailsTheBuildWithItsCauseAndLeavesNoGrid) {
    PtHolder<FContourZone> zone(Zone(600, 300, 10));
    FormulaCalculator cone(
        [](double x, double y) { return float(80 - std::hypot(x - 300, y - 100) / 10); });
    ASSERT_TRUE(BuildContourGrid(zone.get(), &db_, file_, &cone, nullptr, nullptr));
    const auto whole = std::filesystem::file_size(file_);
    ASSERT_GT(whole, 1000u);
    for (const auto limit : {std::uintmax_t{0}, std::uintmax_t{100}, whole / 2, whole - 1}) {
        SCOPED_TRACE(limit);
        std::filesystem::remove(file_);
        std::string error;
        bool built = true;
        {
            test::ScopedFileSizeLimit disk(limit);
            built = BuildContourGrid(zone.get(), &db_, file_, &cone, nullptr, nullptr, &error);
        }
        EXPECT_FALSE(built);
        EXPECT_EQ(error, test::ScopedFileSizeLimit::Cause());
        EXPECT_FALSE(std::filesystem::exists(file_));
    }
}

TEST_F(GridBuildTest, CancelDuringTheTopGridLeavesNoEnd) {
    PtHolder<FContourZone> zone(Zone(600, 300, 200));
    test::CancelAfterPolls progress(10);
    FormulaCalculator flat([](double, double) { return 60.0f; });
    EXPECT_FALSE(BuildContourGrid(zone.get(), &db_, file_, &flat, &progress, nullptr));
    EXPECT_EQ(flat.calls, 11);
    EXPECT_TRUE(Records(file_).empty());
}

}  // namespace
}  // namespace vek
