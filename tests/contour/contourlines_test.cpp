// Contour lines from the grid the program calculates, drawn by our plotter, over a roadway
// entered by hand: they reach the roadway, end only on the zone's outline, and lie where the
// calculator finds their level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "calcsnd/calcctx.h"
#include "contour/contcalc.h"
#include "contour/contpool.h"
#include "contour/grid.h"
#include "contourfixture.h"
#include "examples/samplerun.h"
#include "nobject/prefer.h"
#include "plotter.h"

namespace vek {
namespace {

class ContourLines : public test::ContourRunTest {};

// A roadway 24 ft wide entered by hand across a 600 x 400 ft zone, at no grid line and with
// corners no grid point lies on; grids refined down to 10 ft at the most.
TEST_F(ContourLines, AHandEnteredRoadwaysLinesEndOnlyOnTheZone) {
    SampleStudy study;
    SampleRoadway road;
    road.name = "Entered";
    road.points = {{-103.37f, -41.62f, 0}, {312.81f, 188.25f, 0}, {790.4f, 233.9f, 0}};
    road.widthFeet = 24;
    study.roadways.push_back(road);
    study.outlines.push_back(
        {kTypeContourZone, "Zone", {{0, 0, 0}, {600, 0, 0}, {600, 400, 0}, {0, 400, 0}}, 0});
    ASSERT_EQ(BuildSampleRun(*run_, study), PtOK);
    FContourZoneAllSet zones(&db_);
    FContourZone* found = nullptr;
    ASSERT_EQ(zones.Get(found, 0, PtSTART), PtOK);
    PtHolder<FContourZone> zone(found);
    zone->minimumGridSpacing_.SetValue(10);
    ASSERT_EQ(zone->Store(), PtOK);

    const std::string file = (dir_.path() / "entered.grd").string();
    FCalcContext context;
    const FContourKind kind{0, zone->gridHeight_.Value(), nullptr, nullptr};
    ASSERT_TRUE(
        BuildContourGridOnWorkers(zone.get(), *run_, file, kind, context, nullptr, nullptr));
    plotter::Grid grid;
    std::string error;
    ASSERT_TRUE(plotter::ReadGrid(file, grid, error)) << error;
    // The places of the grid's roadway points, and its finest spacing.
    std::vector<plotter::Vertex> onRoad;
    double finest = grid.di;
    {
        struct Origin {
            double x, y, spacing;
        };
        std::map<std::string, Origin> origins{{"GRID", {grid.xr, grid.yr, grid.di}}};
        for (int i = 0; i < grid.ni; ++i)
            for (int j = 0; j < grid.nj; ++j)
                if (grid.values[i * grid.nj + j] == 120.0)
                    onRoad.push_back({grid.xr + i * grid.di, grid.yr + j * grid.dj});
        for (const auto& sub : grid.subgrids) {
            const Origin& parent = origins[sub.parent];
            const Origin o{parent.x + (sub.ir - 1) * parent.spacing,
                           parent.y + (sub.jr - 1) * parent.spacing, parent.spacing / 2};
            origins[sub.name] = o;
            finest = std::min(finest, o.spacing);
            std::size_t k = 0;
            for (int i = 0; i < sub.n; ++i)
                for (int j = 0; j < sub.m; ++j)
                    if ((i % 2 || j % 2) && sub.values[k++] == 120.0)
                        onRoad.push_back({o.x + i * o.spacing, o.y + j * o.spacing});
        }
    }
    // Within a cell of a roadway point the grid holds no level to place a line by.
    auto besideRoadway = [&](double x, double y) {
        return std::any_of(onRoad.begin(), onRoad.end(), [&](const plotter::Vertex& r) {
            return std::hypot(x - r.x, y - r.y) <= finest * std::sqrt(2.0);
        });
    };
    EXPECT_LT(finest, 20);  // refined twice: a quarter of the top grid's step
    std::vector<plotter::Polyline> lines;
    ASSERT_TRUE(plotter::Contour(grid, {60, 65, 70, 75, 80}, lines, error)) << error;
    ASSERT_FALSE(lines.empty());

    PtHolder<FPreferences> preferences(run_->GetPreferences());
    SoundLevelCalculator level(run_.get(), zone->gridHeight_.Value(), nullptr, preferences.get(),
                               context);
    int sampled = 0;
    for (const auto& line : lines) {
        SCOPED_TRACE(line.level);
        if (!line.closed) {
            // On the zone's outline (or past it, in its margin), never in open ground.
            for (const auto* end : {&line.vertices.front(), &line.vertices.back()}) {
                const double inside = std::min({end->x, 600 - end->x, end->y, 400 - end->y});
                EXPECT_TRUE(inside < 0.01 || besideRoadway(end->x, end->y))
                    << end->x << "," << end->y;
            }
        }
        for (std::size_t k = 0; k < line.vertices.size(); k += 4) {
            const auto& v = line.vertices[k];
            if (v.x < 0 || v.x > 600 || v.y < 0 || v.y > 400 || besideRoadway(v.x, v.y)) continue;
            ++sampled;
            EXPECT_NEAR(level.CalculateAt(v.x, v.y, 0, nullptr), line.level, 0.5)
                << v.x << "," << v.y;
        }
    }
    EXPECT_GT(sampled, 20);
}

}  // namespace
}  // namespace vek
