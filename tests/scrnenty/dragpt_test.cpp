/*
 * Checks point dragging on a plan of one open roadway and one closed ground zone: which vertices a
 * press takes, which of them move, what is drawn meanwhile and what the plan holds afterwards. The
 * fixture builds the drawing before each test, and SegmentAt finds the segment to press by its
 * first point. StartDrag fills an FDragList, which Taken and Lines turn into plain numbers to
 * compare. The expected pixels equal plan coordinates, so a press at (202, 101) lies beside the
 * vertex at (200, 100). Moved points reach the screen entities only once the drawing data is built
 * again.
 */
#include "scrnenty/dragpt.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/gdi/recorddc.h"
#include "scrnenty/runfixture.h"

namespace vek::test {
namespace {

using Kind = gdi::TRecordedPrimitive::Kind;

// A roadway of four points along y = 100 and a square ground zone above it.
SampleStudy DragStudy() {
    SampleStudy study;
    SampleRoadway road;
    road.name = "Main";
    road.points = {{100, 100, 3}, {200, 100, 3}, {300, 100, 3}, {400, 100, 3}};
    study.roadways = {road};
    SampleOutline ground;
    ground.type = kTypeGroundZone;
    ground.name = "Field";
    // The four corners are listed once, without repeating the first; the edge from (100, 400) back
    // to (100, 300) comes from the zone being a closed kind.
    ground.points = {{100, 300, 0}, {200, 300, 0}, {200, 400, 0}, {100, 400, 0}};
    study.outlines = {ground};
    return study;
}

class PointDrag : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        data_ = Build(DragStudy());
        // A fatal failure in SetUp keeps the test body from running, so the tests need no check of
        // their own that the drawing exists.
        ASSERT_NE(data_, nullptr);
    }
    // The segment of that kind whose first point lies at (x, y).
    FZORObjectScreenEntity* SegmentAt(int16 type, double x, double y) {
        FScreenEntityList found;
        Data()->FindEntitiesOfType(found, type);
        for (FScreenEntity* e : found) {
            auto* segment = dynamic_cast<FZORObjectScreenEntity*>(e);
            // Exact comparison of doubles works because the test coordinates are whole numbers,
            // also after the drag of (10, 5). Only first points match, so the roadway's end at
            // (400, 100) cannot be asked for.
            if (segment && segment->Corner1().x == x && segment->Corner1().y == y) return segment;
        }
        ADD_FAILURE() << "no segment at " << x << ", " << y;
        return nullptr;
    }
    // Index, moves (1) or stays (0), of every drag point of the list's only item.
    std::vector<std::pair<int, int>> Taken(const FDragList& list) {
        std::vector<std::pair<int, int>> taken;
        EXPECT_EQ(list.Items().size(), 1u);
        // EXPECT_EQ lets the function run on, so an empty list must leave here before Items()[0]
        // is read.
        if (list.Items().empty()) return taken;
        for (const auto& p : list.Items()[0]->Points())
            taken.emplace_back(p->m_nIndex, p->m_bStays ? 0 : 1);
        return taken;
    }
    // The lines drawn, as from-to pairs, after a drag of (10, 5) pixels.
    std::vector<std::array<int32, 4>> Lines(const FDragList& list) {
        gdi::TRecordingDC dc;
        DrawDragLines(&view_, dc, list, 0, 0, 10, 5);
        std::vector<std::array<int32, 4>> lines;
        for (const auto& line : dc.OfKind(Kind::Line)) {
            // R2_NOT inverts the pixels under the line, so drawing the same line a second time
            // restores the screen.
            EXPECT_EQ(line.rop, gdi::R2_NOT);
            lines.push_back(
                {line.points[0].x, line.points[0].y, line.points[1].x, line.points[1].y});
        }
        return lines;
    }
    FKXData* data_ = nullptr;
};

TEST_F(PointDrag, PressNearOneEndTakesThatVertexAndItsNeighbours) {
    using Taking = std::vector<std::pair<int, int>>;
    using Drawn = std::vector<std::array<int32, 4>>;
    // One press and its outcome. In taken, the point before vertex 0 of a closed outline keeps the
    // index -1, yet its line starts at (100, 400), the place of vertex 3.
    struct Case {
        const char* what;
        int16 type;
        double x, y;           // the segment's first point
        int32 pressX, pressY;  // within 5 pixels of one of its ends
        Taking taken;
        Drawn lines;
    } cases[] = {
        {"inner vertex of an open roadway",
         kEntityRoadway,
         200,
         100,
         202,
         101,
         {{0, 0}, {1, 1}, {2, 0}},
         {{100, 100, 210, 105}, {210, 105, 300, 100}}},
        {"second end of a segment",
         kEntityRoadway,
         100,
         100,
         197,
         100,
         {{0, 0}, {1, 1}, {2, 0}},
         {{100, 100, 210, 105}, {210, 105, 300, 100}}},
        {"first vertex of an open roadway has one neighbour",
         kEntityRoadway,
         100,
         100,
         101,
         100,
         {{0, 1}, {1, 0}},
         {{110, 105, 200, 100}}},
        {"last vertex of an open roadway",
         kEntityRoadway,
         300,
         100,
         399,
         100,
         {{2, 0}, {3, 1}},
         {{300, 100, 410, 105}}},
        {"vertex 0 of a closed zone stretches to n - 1 and 1",
         kEntityGroundZone,
         100,
         300,
         100,
         302,
         {{-1, 0}, {0, 1}, {1, 0}},
         {{100, 400, 110, 305}, {110, 305, 200, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FZORObjectScreenEntity* entity = SegmentAt(c.type, c.x, c.y);
        ASSERT_NE(entity, nullptr);
        FDragList list;
        // The pressed segment is also the whole selection, and still only one of its vertices
        // moves. A press at (197, 100) is 3 pixels from vertex 1, which goes to (210, 105) while
        // vertices 0 and 2 hold the far ends of the two lines.
        StartDrag(&view_, {entity}, c.pressX, c.pressY, *entity, list);
        EXPECT_EQ(Taken(list), c.taken);
        EXPECT_EQ(Lines(list), c.lines);
    }
}

// The press at (150, 100) is 50 pixels from both ends of its segment, so it takes no single vertex
// and the whole selection moves.
TEST_F(PointDrag, PressInTheMiddleMovesEverySelectedPointOnceAndKeepsTheSelection) {
    FZORObjectScreenEntity* first = SegmentAt(kEntityRoadway, 100, 100);
    FZORObjectScreenEntity* second = SegmentAt(kEntityRoadway, 200, 100);
    ASSERT_TRUE(first && second);
    FScreenEntityList selection{first, second};
    FDragList list;
    // A list from an earlier drag is emptied first.
    StartDrag(&view_, selection, 399, 100, *SegmentAt(kEntityRoadway, 300, 100), list);
    StartDrag(&view_, selection, 150, 100, *first, list);
    // The shared point 1 is taken once; point 3 stays as the neighbour of point 2.
    EXPECT_EQ(Taken(list), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 0}}));
    EXPECT_EQ(Lines(list), (std::vector<std::array<int32, 4>>{
                               {110, 105, 210, 105}, {210, 105, 310, 105}, {310, 105, 400, 100}}));

    // The store has to be filled while the selected entities still exist. After the rebuild it
    // finds their successors in the same order, and the pointers in selection, first and second
    // may no longer be used.
    const FScreenSegStore store(selection);
    EXPECT_EQ(store.Size(), 2u);
    list.Offset(10, 5);
    Doc()->BuildDrawingData();  // the old entities are gone
    FScreenEntityList after;
    store.FindEntities(*Data(), after);
    ASSERT_EQ(after.size(), 2u);
    auto* a = dynamic_cast<FZORObjectScreenEntity*>(after[0]);
    auto* b = dynamic_cast<FZORObjectScreenEntity*>(after[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetEntityType(), kEntityRoadway);
    EXPECT_DOUBLE_EQ(a->Corner1().x, 110);
    EXPECT_DOUBLE_EQ(a->Corner1().y, 105);
    EXPECT_DOUBLE_EQ(a->Corner2().x, 210);  // moved once, not twice
    EXPECT_DOUBLE_EQ(b->Corner1().x, 210);
    EXPECT_DOUBLE_EQ(b->Corner2().x, 310);
    EXPECT_DOUBLE_EQ(b->Corner2().y, 105);
    EXPECT_DOUBLE_EQ(b->Corner2().z, 3);  // elevations stay
    FZORObjectScreenEntity* last = SegmentAt(kEntityRoadway, 310, 105);
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->Corner2().x, 400);  // the neighbour stayed
}

TEST_F(PointDrag, ClosedOutlineIndicesWrapAndOpenOnesDoNot) {
    // Each item is made from one segment but stands for the whole object, hence four points rather
    // than two.
    FDragItem ground(SegmentAt(kEntityGroundZone, 100, 300)->ObjectRef());
    FDragItem road(SegmentAt(kEntityRoadway, 100, 100)->ObjectRef());
    EXPECT_EQ(ground.PointCount(), 4);
    EXPECT_EQ(ground.IsClosed(), 1);
    // With four points, -1 wraps to 3 and 4 wraps to 0. The open roadway returns both unchanged,
    // and MakeDragPoint then refuses them as out of range.
    EXPECT_EQ(ground.WrapIndex(-1), 3);
    EXPECT_EQ(ground.WrapIndex(4), 0);
    EXPECT_EQ(ground.WrapIndex(2), 2);
    EXPECT_EQ(road.WrapIndex(-1), -1);
    EXPECT_EQ(road.WrapIndex(4), 4);
    FPointOnDemand point;
    EXPECT_FALSE(road.MakeDragPoint(4, point));
    EXPECT_FALSE(road.MakeDragPoint(-1, point));
    ASSERT_TRUE(road.MakeDragPoint(3, point));
    // IndexOfPoint is the way back from a made point to the index it was made from.
    EXPECT_EQ(road.IndexOfPoint(point), 3);
}

}  // namespace
}  // namespace vek::test
