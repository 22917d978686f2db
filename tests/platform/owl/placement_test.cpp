// Where windows go: new children, cascades and tiles in the client area, and the main window
// on its screen. Every window ends whole inside its room at a size that shows what it holds.
#include "platform/owl/placement.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

QRect Room(const QSize& area) { return QRect(QPoint(0, 0), area); }

// A new child takes its own size clipped to the area, one title bar on from the child before,
// and starts again at the top left before it would cross the right or bottom edge.
TEST(Placement, NewChildOpensWholeInsideTheArea) {
    const QSize area(1000, 700);
    const struct {
        QSize area, wanted;
        int index, step;
        QRect place;
        const char* why;
    } cases[] = {
        {area, {600, 400}, 0, 24, {0, 0, 600, 400}, "the first at the top left"},
        {area, {600, 400}, 3, 24, {72, 72, 600, 400}, "three steps on"},
        // Room for 300 / 24 = 12 steps below: the 13th window starts again.
        {area, {600, 400}, 12, 24, {288, 288, 600, 400}, "the last step that fits"},
        {area, {600, 400}, 13, 24, {0, 0, 600, 400}, "past the bottom: again at the top"},
        {area, {600, 400}, 14, 24, {24, 24, 600, 400}, "and on from there"},
        {area, {1305, 480}, 2, 24, {0, 0, 1000, 480}, "a wide dialog clipped to the area"},
        {area, {1200, 900}, 5, 24, {0, 0, 1000, 700}, "larger both ways: the whole area"},
        {area, {1000, 300}, 4, 24, {0, 0, 1000, 300}, "as wide as the area: no room to step"},
        {area, {600, 400}, 3, 0, {0, 0, 600, 400}, "no step"},
        {{1024 - 8, 768 - 150}, {855, 540}, 1, 24, {24, 24, 855, 540}, "a small screen"},
    };
    for (const auto& c : cases) {
        const QRect r = PlaceInArea(c.area, c.wanted, c.index, c.step);
        EXPECT_EQ(r, c.place) << c.why;
        EXPECT_TRUE(Room(c.area).contains(r)) << c.why;
    }
}

// Cascade gives the windows whose size can change the room the cascade leaves, never less
// than two thirds of the area (it once shrank every window to its title and a few rows);
// a dialog keeps its size; every window stays whole inside the area, the last on top.
TEST(Placement, CascadeKeepsWindowsUsable) {
    const QSize area(1000, 700);
    const int step = 24;
    for (const int n : {1, 3, 10, 20}) {
        std::vector<TCascadeWindow> windows(n, TCascadeWindow{{300, 200}, false});
        windows[n / 2] = {{855, 540}, true};  // an input dialog
        const std::vector<QRect> places = CascadeInArea(area, windows, step);
        ASSERT_EQ(places.size(), windows.size());
        for (int i = 0; i < n; ++i) {
            const QRect& r = places[i];
            EXPECT_TRUE(Room(area).contains(r)) << n << " windows, window " << i;
            if (windows[i].fixedSize) {
                EXPECT_EQ(r.size(), QSize(855, 540)) << n;
            } else {
                EXPECT_GE(r.width(), area.width() * 2 / 3) << n;
                EXPECT_GE(r.height(), area.height() * 2 / 3) << n;
            }
        }
        // The windows that can grow fill what the offsets leave.
        if (n == 3) {
            EXPECT_EQ(places[0], QRect(0, 0, 952, 652));
            EXPECT_EQ(places[2], QRect(48, 48, 952, 652));
        }
    }
    // Twenty windows of two thirds step through the ten places that fit, then start again.
    const std::vector<QRect> many =
        CascadeInArea(area, std::vector<TCascadeWindow>(20, TCascadeWindow{}), step);
    EXPECT_EQ(many[9].topLeft(), QPoint(216, 216));
    EXPECT_EQ(many[10].topLeft(), QPoint(0, 0));
}

// Tile fills the area without overlaps: up to three windows side by side (or one above the
// other), more in a grid, so that none becomes a sliver.
TEST(Placement, TileFillsTheAreaInAGrid) {
    const QSize area(1200, 800);
    const struct {
        int n;
        bool horizontal;
        QSize smallest;
    } cases[] = {
        {1, false, {1200, 800}}, {2, false, {600, 800}}, {2, true, {1200, 400}},
        {3, false, {400, 800}},  {5, false, {400, 400}}, {5, true, {400, 266}},
        {9, false, {400, 266}},  {10, true, {400, 200}},
    };
    for (const auto& c : cases) {
        const std::vector<QRect> tiles = TileInArea(area, c.n, c.horizontal);
        ASSERT_EQ(static_cast<int>(tiles.size()), c.n);
        long covered = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_TRUE(Room(area).contains(tiles[i])) << c.n << " " << i;
            EXPECT_GE(tiles[i].width(), c.smallest.width()) << c.n << " " << i;
            EXPECT_GE(tiles[i].height(), c.smallest.height()) << c.n << " " << i;
            for (std::size_t j = i + 1; j < tiles.size(); ++j)
                EXPECT_FALSE(tiles[i].intersects(tiles[j])) << c.n << ": " << i << ", " << j;
            covered += static_cast<long>(tiles[i].width()) * tiles[i].height();
        }
        EXPECT_EQ(covered, 1200L * 800) << c.n;
    }
    // Two side by side: the first on the left.
    EXPECT_EQ(TileInArea(area, 2, false)[0], QRect(0, 0, 600, 800));
    EXPECT_EQ(TileInArea(area, 2, true)[1], QRect(0, 400, 1200, 400));
    EXPECT_TRUE(TileInArea(area, 0, false).empty());
}

// The main window comes back where it was, moved and clipped onto the screen it finds; with
// no place known it fills the screen's free area.
TEST(Placement, FrameFitsTheScreen) {
    const QRect large(0, 0, 1400, 1000);
    const QRect small(0, 0, 1024, 740);  // a panel takes the bottom
    const QRect beside(1400, 30, 1024, 738);
    const struct {
        QRect wanted, available, place;
        const char* why;
    } cases[] = {
        {{}, large, large, "first start"},
        {{}, small, small, "first start on a small screen"},
        {{100, 50, 1200, 900}, large, {100, 50, 1200, 900}, "where it was"},
        {{300, 200, 1200, 900}, large, {200, 100, 1200, 900}, "moved back inside"},
        {{100, 50, 1200, 900}, small, {0, 0, 1024, 740}, "the screen became smaller"},
        {{900, 600, 600, 400}, small, {424, 340, 600, 400}, "off the bottom right"},
        {{-50, -20, 600, 400}, small, {0, 0, 600, 400}, "off the top left"},
        {{1500, 10, 800, 600}, beside, {1500, 30, 800, 600}, "on a second screen"},
    };
    for (const auto& c : cases) {
        const QRect r = FitFrameToScreen(c.wanted, c.available);
        EXPECT_EQ(r, c.place) << c.why;
        EXPECT_TRUE(c.available.contains(r)) << c.why;
    }
}

}  // namespace
}  // namespace vek
