// The geometry of the graphic edit commands, without a run or a window.
#include "views/editgeom.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(EditGeometry, MidpointAveragesAllThreeCoordinates) {
    const FEditXYZ m = SegmentMidpoint({0, 0, 10}, {100, 0, 20});
    EXPECT_DOUBLE_EQ(m.x, 50.0);
    EXPECT_DOUBLE_EQ(m.y, 0.0);
    EXPECT_DOUBLE_EQ(m.z, 15.0);
}

TEST(EditGeometry, SubdivisionByCountOrByLength) {
    struct Case {
        int count;
        double length;
        std::vector<double> xs;
    } cases[] = {
        {4, -1.0, {25, 50, 75}},
        {2, -1.0, {50}},
        {-1, 30.0, {30, 60, 90}},
        // The point on the end is dropped.
        {-1, 25.0, {25, 50, 75}},
        // Within 1.0 of the end in every coordinate is as good as on it.
        {-1, 33.1, {33.1, 66.2}},
        // Count 0 or 1 falls back to the length, here none.
        {1, -1.0, {}},
        {0, 0.0, {}},
        {-1, 200.0, {}},
    };
    for (const Case& c : cases) {
        const auto points = SubdivisionPoints({0, 0, 0}, {100, 0, 0}, c.count, c.length);
        ASSERT_EQ(points.size(), c.xs.size()) << c.count << " " << c.length;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.xs[i], 1e-9) << c.count << " " << c.length;
            EXPECT_DOUBLE_EQ(points[i].y, 0.0);
        }
    }
    // Along the slope in all three coordinates; an empty segment gets nothing.
    const auto sloped = SubdivisionPoints({0, 0, 0}, {30, 40, 120}, 2, -1);
    ASSERT_EQ(sloped.size(), 1u);
    EXPECT_DOUBLE_EQ(sloped[0].z, 60.0);
    EXPECT_TRUE(SubdivisionPoints({5, 5, 5}, {5, 5, 5}, 4, -1).empty());
    // A tiny length on a long segment stays within what a list can hold.
    EXPECT_LE(SubdivisionPoints({0, 0, 0}, {1e6, 0, 0}, -1, 1e-3).size(), 32000u);
}

TEST(EditGeometry, EndsAndDivision) {
    EXPECT_EQ(EndPointOfSegment(4, 0, 1), FSegmentEnd::First);
    EXPECT_EQ(EndPointOfSegment(4, 2, 3), FSegmentEnd::Last);
    EXPECT_EQ(EndPointOfSegment(4, 1, 2), FSegmentEnd::None);
    EXPECT_EQ(CheckDivide(4, 2), 0u);      // at segment 2
    EXPECT_EQ(CheckDivide(4, 1), 25635u);  // at the first segment
    EXPECT_EQ(CheckDivide(2, 1), 25636u);  // a single segment
}

FCombineSide Side(long n, long first, const FEditXYZ& a, const FEditXYZ& b) {
    return {n, first, first + 1, a, b};
}

TEST(EditGeometry, CombinationChoosesTheEndsAndTheirOrder) {
    // Roadway A runs (0,0)-(100,0)-(200,0); roadway B starts at A's end.
    const FCombineSide aEnd = Side(3, 1, {100, 0, 0}, {200, 0, 0});
    const FCombineSide bStart = Side(3, 0, {200.3, 0, 0}, {300, 0, 0});
    FCombinePlan plan = PlanCombine(1, aEnd, bStart);
    EXPECT_EQ(plan.message, 0u);
    EXPECT_FALSE(plan.aAtStart);
    EXPECT_TRUE(plan.bAtStart);
    EXPECT_TRUE(plan.aFirst);
    EXPECT_EQ(plan.firstDirection, 1);
    EXPECT_EQ(plan.secondDirection, 1);
    EXPECT_FALSE(plan.askHeight);

    // B's end meets A's start: B comes first.
    plan = PlanCombine(1, Side(3, 0, {0, 0, 0}, {100, 0, 0}), Side(3, 1, {-100, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(plan.message, 0u);
    EXPECT_FALSE(plan.aFirst);

    // Two barriers at their starts are refused; two terrain lines are joined with A reversed.
    const FCombineSide aStart = Side(3, 0, {0, 0, 0}, {100, 0, 0});
    const FCombineSide bStart2 = Side(3, 0, {0, 0, 5}, {0, 100, 0});
    EXPECT_EQ(PlanCombine(2, aStart, bStart2).message, 25633u);
    plan = PlanCombine(4, aStart, bStart2);
    EXPECT_EQ(plan.message, 0u);
    EXPECT_TRUE(plan.aAtStart && plan.bAtStart);
    EXPECT_EQ(plan.firstDirection, -1);
    EXPECT_EQ(plan.secondDirection, 1);
    // Same x and y at another height asks first.
    EXPECT_TRUE(plan.askHeight);

    // Ends meeting: B is taken backwards.
    plan = PlanCombine(4, aEnd, Side(3, 1, {250, 0, 0}, {200, 0, 0}));
    EXPECT_EQ(plan.secondDirection, -1);

    // A middle segment of a long object has no end to join.
    EXPECT_EQ(PlanCombine(1, Side(4, 1, {100, 0, 0}, {200, 0, 0}), bStart).message, 25632u);
}

TEST(EditGeometry, TwoPointObjectsJoinAtTheirNearestEnds) {
    struct Case {
        FEditXYZ b1, b2;
        bool aStart, bStart;
    } cases[] = {
        {{-10, 0, 0}, {-50, 0, 0}, true, true},
        {{-50, 0, 0}, {-10, 0, 0}, true, false},
        {{110, 0, 0}, {150, 0, 0}, false, true},
        {{150, 0, 0}, {110, 0, 0}, false, false},
        // Equally near: the earlier pair wins.
        {{50, 10, 0}, {50, -10, 0}, true, true},
    };
    const FCombineSide a = Side(2, 0, {0, 0, 0}, {100, 0, 0});
    for (const Case& c : cases) {
        const FCombinePlan plan = PlanCombine(4, a, Side(2, 0, c.b1, c.b2));
        EXPECT_EQ(plan.aAtStart, c.aStart) << c.b1.x;
        EXPECT_EQ(plan.bAtStart, c.bStart) << c.b1.x;
    }
    // Only A short: B's end decides H, then A's nearer end.
    const FCombinePlan plan = PlanCombine(4, a, Side(3, 1, {200, 0, 0}, {120, 0, 0}));
    EXPECT_FALSE(plan.aAtStart);
    EXPECT_FALSE(plan.bAtStart);
}

TEST(EditGeometry, CombinedOrderKeepsASharedVertexOnce) {
    const std::vector<FEditXYZ> a{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    const std::vector<FEditXYZ> b{{200.4, 0.4, 0.4}, {300, 0, 0}};
    auto order = CombinedOrder(a, 1, b, 1);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[2].from, 1);
    EXPECT_EQ(order[2].pos, 0);
    // Apart by 0.5 in one coordinate: both stay.
    const std::vector<FEditXYZ> apart{{200.5, 0, 0}, {300, 0, 0}};
    EXPECT_EQ(CombinedOrder(a, 1, apart, 1).size(), 5u);
    // Backward takes the list from its end.
    order = CombinedOrder(a, -1, apart, 1);
    EXPECT_EQ(order[0].pos, 2);
    EXPECT_EQ(order[2].pos, 0);
    order = CombinedOrder(a, 1, {{300, 0, 0}, {200, 0, 0}}, -1);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[2].from, 1);
    EXPECT_EQ(order[2].pos, 1);
}

}  // namespace
}  // namespace vek
