// Our contour plotter on grid files the program's writer makes: straight lines
// from a plane, rings from a cone, lines that run on across refinements, and
// the program itself from its arguments.
#include "plotter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include "contour/gridfile.h"
#include "contour/plotbounds.h"
#include "platform/core/process.h"
#include "support/tempdir.h"

namespace vek {
namespace {

using Field = std::function<double(double, double)>;

struct Block {
    std::string name, parent;
    int32 ir, jr;
    double x0, y0, spacing;  // of the subgrid's point (0, 0)
};

// A grid file of ni x nj points at spacing d from (0, 0), with 5 x 5 subgrids.
void WriteGrid(const std::string& file, int32 ni, int32 nj, double d, const Field& f,
               const std::vector<Block>& blocks = {}) {
    gridofstream o(file);
    o.SetValueMode(1, 1, 1.0);
    o.WriteTitle();
    o.WriteCase("VEK 1.0a");
    o.WriteText("VEK=SoundLevel");
    o.WriteDecimalMode();
    o.WriteMetric();
    o.WriteSpacing(d, d);
    o.WriteCounts(ni, nj);
    o.WriteReference(1, 1);
    o.WriteOrigin(0, 0);
    o.WriteGridHeader(ni, nj);
    for (int i = 0; i < ni; ++i)
        for (int j = 0; j < nj; ++j) o.WriteValue(f(i * d, j * d));
    for (const Block& b : blocks) {
        o.WriteSubgridHeader(b.name.c_str(), b.parent.c_str(), b.ir, b.jr, 5, 5);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                if (i % 2 || j % 2) o.WriteValue(f(b.x0 + i * b.spacing, b.y0 + j * b.spacing));
    }
    o.WriteEnd();
}

std::vector<plotter::Polyline> Lines(const std::string& file, std::vector<double> levels) {
    plotter::Grid g;
    std::string error;
    EXPECT_TRUE(plotter::ReadGrid(file, g, error)) << error;
    std::vector<plotter::Polyline> lines;
    EXPECT_TRUE(plotter::Contour(g, levels, lines, error)) << error;
    return lines;
}

TEST(ContourPlotter, PlaneGivesStraightLines) {
    test::TempDir dir;
    const std::string file = (dir / "plane.grd").string();
    WriteGrid(file, 5, 5, 10, [](double x, double) { return 50 + x; });
    const auto lines = Lines(file, {65, 75});
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_FALSE(line.closed);
        for (const auto& v : line.vertices) EXPECT_NEAR(v.x, line.level - 50, 1e-9);
        EXPECT_NEAR(std::fabs(line.vertices.front().y - line.vertices.back().y), 40, 1e-9);
    }
}

TEST(ContourPlotter, ConeGivesRings) {
    test::TempDir dir;
    const std::string file = (dir / "cone.grd").string();
    WriteGrid(file, 21, 21, 5, [](double x, double y) { return 100 - std::hypot(x - 50, y - 50); });
    const auto lines = Lines(file, {80, 90});
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.closed);
        EXPECT_GT(line.vertices.size(), 16u);
        for (const auto& v : line.vertices)
            EXPECT_NEAR(std::hypot(v.x - 50, v.y - 50), 100 - line.level, 0.6);
    }
}

// A 5 x 3 grid whose left 2 x 2 cells are refined, and one of those once more:
// each level is one line, running on from the fine cells into the coarse ones.
TEST(ContourPlotter, LinesMeetAcrossRefinements) {
    test::TempDir dir;
    const std::string file = (dir / "refined.grd").string();
    const Field bowl = [](double x, double y) { return x * x / 40 + y; };
    WriteGrid(file, 5, 3, 10, bowl,
              {{"0000", "GRID", 1, 1, 0, 0, 5}, {"0001", "0000", 1, 1, 0, 0, 2.5}});
    const auto lines = Lines(file, {5, 12, 19});
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_FALSE(line.closed);
        // It starts and ends on the grid's outline.
        for (const auto* v : {&line.vertices.front(), &line.vertices.back()})
            EXPECT_TRUE(v->x < 1e-9 || v->y < 1e-9 || v->x > 40 - 1e-9 || v->y > 20 - 1e-9)
                << line.level << ": " << v->x << "," << v->y;
    }
}

TEST(ContourPlotter, ThreeByThreeWithASubgridAndBadFiles) {
    test::TempDir dir;
    const std::string file = (dir / "small.grd").string();
    WriteGrid(file, 3, 3, 100, [](double x, double y) { return x + y; },
              {{"0000", "GRID", 1, 1, 0, 0, 50}});
    plotter::Grid g;
    std::string error;
    ASSERT_TRUE(plotter::ReadGrid(file, g, error)) << error;
    EXPECT_EQ(g.ni, 3);
    EXPECT_DOUBLE_EQ(g.di, 100);
    ASSERT_EQ(g.subgrids.size(), 1u);
    EXPECT_EQ(g.subgrids[0].parent, "GRID");
    ASSERT_EQ(g.subgrids[0].values.size(), 16u);
    EXPECT_FLOAT_EQ(g.subgrids[0].values[0], 50);  // (0, 1) at (0, 50)

    // No data (-10000) draws nothing, nor do cells of roadway points (120) only, which stand
    // above every level; a subgrid past its parent is refused.
    WriteGrid(file, 3, 3, 100, [](double x, double) { return x > 150 ? -10000.0 : 120.0; });
    EXPECT_TRUE(Lines(file, {50}).empty());
    WriteGrid(file, 3, 3, 100, [](double x, double y) { return x + y; },
              {{"0000", "GRID", 2, 2, 100, 100, 50}});
    ASSERT_TRUE(plotter::ReadGrid(file, g = {}, error));
    std::vector<plotter::Polyline> lines;
    EXPECT_FALSE(plotter::Contour(g, {50}, lines, error));
    // A file cut short has no end record.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 8);
    EXPECT_FALSE(plotter::ReadGrid(file, g = {}, error));
}

// A roadway along the grid row y = 20 (its points 120) with levels falling away from it: the
// cells beside it are traced, the roadway standing for a level above every contour. Each level
// runs on both sides from the grid's left edge to its right; one between the rows' own values
// and the roadway lies where a level rising 3 dB a halving of the distance reaches it.
TEST(ContourPlotter, RoadwayPointsStandAboveEveryLevel) {
    test::TempDir dir;
    const std::string file = (dir / "road.grd").string();
    WriteGrid(file, 9, 5, 10,
              [](double, double y) { return y == 20 ? 120.0 : 80 - std::fabs(y - 20); });
    // Within 3 dB of the row's own value the line bends a little where it passes the cells'
    // centres.
    const struct {
        double level, distance, within;  // from the roadway
    } cases[] = {
        {65, 15, 1e-9},                                      // between the rows' own 60 and 70
        {72, 10 * std::pow(10.0, -(72.0 - 70) / 10), 0.5},   // 6.3 from the roadway
        {75, 10 * std::pow(10.0, -(75.0 - 70) / 10), 1e-9},  // 3.16
        {79, 10 * std::pow(10.0, -(79.0 - 70) / 10), 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto lines = Lines(file, {c.level});
        ASSERT_EQ(lines.size(), 2u);
        for (const auto& line : lines) {
            EXPECT_FALSE(line.closed);
            const double side = line.vertices.front().y < 20 ? -1 : 1;
            for (const auto& v : line.vertices) EXPECT_NEAR(v.y, 20 + side * c.distance, c.within);
            EXPECT_NEAR(std::fabs(line.vertices.front().x - line.vertices.back().x), 80, 1e-9);
        }
    }
}

// A subgrid is refused unless it lies inside its parent, also where its far edge would pass
// the largest 32-bit index and wrap round to a small one.
TEST(ContourPlotter, SubgridsPastTheirParentAreRefused) {
    test::TempDir dir;
    const std::string file = (dir / "past.grd").string();
    constexpr int32 kBig = std::numeric_limits<int32>::max();
    const struct {
        int32 ir, jr;
        bool fits;
    } cases[] = {
        {1, 1, true},        {2, 1, true},     {3, 1, false},
        {kBig, 1, false},    {1, kBig, false}, {kBig - 1, 1, false},
        {kBig, kBig, false}, {0, 1, false},    {1, std::numeric_limits<int32>::min(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ir << ", " << c.jr);
        // A 4 x 3 top grid: a 5 x 5 subgrid covers 2 x 2 of its cells.
        WriteGrid(file, 4, 3, 100, [](double x, double y) { return x + y; },
                  {{"0000", "GRID", c.ir, c.jr, 0, 0, 50}});
        plotter::Grid g;
        std::string error;
        ASSERT_TRUE(plotter::ReadGrid(file, g, error)) << error;
        std::vector<plotter::Polyline> lines;
        EXPECT_EQ(plotter::Contour(g, {150}, lines, error), c.fits) << error;
        if (!c.fits) {
            EXPECT_NE(error.find("does not fit its parent"), std::string::npos) << error;
        }
    }
}

// Each level's lines are handed over as that level is traced, in the order of the levels, so
// that no more than one level is held; the caller may stop the tracing.
TEST(ContourPlotter, LinesAreHandedOverLevelByLevel) {
    test::TempDir dir;
    const std::string file = (dir / "cone.grd").string();
    WriteGrid(file, 21, 21, 5, [](double x, double y) { return 100 - std::hypot(x - 50, y - 50); });
    plotter::Grid g;
    std::string error;
    ASSERT_TRUE(plotter::ReadGrid(file, g, error)) << error;
    const std::vector<double> levels{95, 60, 80};
    std::vector<double> handed;
    std::vector<plotter::Polyline> all;
    ASSERT_TRUE(plotter::ContourEachLevel(
        g, levels,
        [&](std::vector<plotter::Polyline>& lines) {
            handed.push_back(levels[handed.size()]);
            for (const auto& line : lines) EXPECT_EQ(line.level, handed.back());
            all.insert(all.end(), lines.begin(), lines.end());
            return true;
        },
        error));
    EXPECT_EQ(handed, levels);
    std::vector<plotter::Polyline> together;
    ASSERT_TRUE(plotter::Contour(g, levels, together, error));
    ASSERT_EQ(all.size(), together.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k].level, together[k].level);
        EXPECT_EQ(all[k].vertices.size(), together[k].vertices.size());
    }

    int calls = 0;
    EXPECT_FALSE(plotter::ContourEachLevel(
        g, levels, [&](std::vector<plotter::Polyline>&) { return ++calls < 2; }, error));
    EXPECT_EQ(calls, 2);
}

// Output past the writer's bound is refused with the bound named, and leaves no file behind;
// within it the writer writes what it always wrote.
TEST(ContourPlotter, OutputPastItsBoundLeavesNothing) {
    test::TempDir dir;
    const std::string grid = (dir / "cone.grd").string();
    WriteGrid(grid, 21, 21, 5, [](double x, double y) { return 100 - std::hypot(x - 50, y - 50); });
    const auto lines = Lines(grid, {80, 90});
    std::string error;
    const std::string whole = (dir / "whole.dxf").string();
    ASSERT_TRUE(plotter::WriteDXF(whole, lines, 1.25, error)) << error;
    const auto size = static_cast<int64_t>(std::filesystem::file_size(whole));
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const struct {
        int64_t bound;
        bool written;
    } cases[] = {{size, true}, {size - 1, false}, {size / 2, false}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        const std::string file = (dir / "bounded.dxf").string();
        std::filesystem::remove(file);
        plotter::DXFWriter out(file, 1.25, c.bound);
        bool taken = true;
        for (const auto& line : lines) taken = taken && out.Write(line);
        EXPECT_EQ(out.Close(error), c.written) << error;
        EXPECT_EQ(taken, c.written || c.bound >= size - 24);  // only the end past the bound
        if (c.written) {
            EXPECT_EQ(read(file), read(whole));
        } else {
            EXPECT_TRUE(out.TooLarge());
            EXPECT_NE(error.find(std::to_string(c.bound)), std::string::npos) << error;
            EXPECT_FALSE(std::filesystem::exists(file));
        }
        EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    }
}

// Levels times grid cells past the bound: refused before any tracing, with an exit code of
// its own and no output.
TEST(ContourPlotter, ProgramRefusesMoreLevelsTimesCellsThanItsBound) {
    test::TempDir dir;
    const std::string grid = (dir / "wide.grd").string();
    const std::string out = (dir / "out.dxf").string();
    const std::string cfg = (dir / "vek.cfg").string();
    // 1001 x 1001 points: a million cells, so 100 levels are the most.
    WriteGrid(grid, 1001, 1001, 1, [](double x, double y) { return x + y; });
    const auto run = [&](int levels) {
        std::ofstream config(cfg);
        config << ">6\n4\n>8\n" << out << "\n>13\n1\n1\n";
        for (int k = 0; k < levels; ++k) config << "1\n " << 10 * k + 5 << "\n1\n";
        config << "-9999\n";
        config.close();
        std::filesystem::remove(out);
        FOutsideProcess plot;
        EXPECT_TRUE(plot.Start({VEK_CONTOUR_PLOTTER, "/bat", "/anylevel", "/config", cfg, grid}));
        while (!plot.HasExited()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return plot.ExitCode();
    };
    ASSERT_EQ(kMaxContourLevelCells, 100'000'000);
    EXPECT_EQ(run(101), kPlotterExitTooManyLevelCells);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));
}

// The program as the contour calculation starts it: output on layers per
// level, then renamed to the ">8" name; failures exit non-zero.
TEST(ContourPlotter, ProgramWritesItsDXF) {
    test::TempDir dir;
    const std::string grid = (dir / "my run; 2 temp.grd").string();
    const std::string out = (dir / "nm plot.dxf").string();
    const std::string cfg = (dir / "vek.cfg").string();
    WriteGrid(grid, 5, 5, 10, [](double x, double) { return 50 + x; });
    std::ofstream(cfg) << ">6\n4\n>8\n" << out << "\n>13\n1\n1\n1\n 6.500000e+01\n1\n-9999\n";
    FOutsideProcess plot;
    ASSERT_TRUE(plot.Start({VEK_CONTOUR_PLOTTER, "/bat", "/anylevel", "/config", cfg, grid}))
        << plot.Error();
    while (!plot.HasExited()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(plot.ExitCode(), 0);
    std::ifstream in(out, std::ios::binary);
    const std::string dxf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(dxf.find("POLYLINE\r\n  8\r\nContour_65\r\n 66\r\n1\r\n"), std::string::npos);
    EXPECT_NE(dxf.find("TEXT\r\n  8\r\nContour_65\r\n"), std::string::npos);
    EXPECT_NE(dxf.find(" 30\r\n65\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));

    FOutsideProcess bad;
    ASSERT_TRUE(bad.Start({VEK_CONTOUR_PLOTTER, "/bat", "/anylevel", "/config", cfg,
                           (dir / "missing.grd").string()}));
    while (!bad.HasExited()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(bad.ExitCode(), 0);
}

}  // namespace
}  // namespace vek
