/*
 * Checks the arithmetic and copying of points held in memory, with no database behind them. A
 * small builder makes barrier points whose step numbers are turned into heights, and whose copies
 * are compared member by member. Plain, named and road points are checked for their defaults and
 * for the corners of a box around two points. The last table covers the conversion from decibels
 * to whole hundredths, which the receiver and road adjustments then repeat through their setters
 * and getters.
 */
#include "nobject/fpoint.h"

#include <gtest/gtest.h>

#include "nobject/fobject.h"

namespace vek::test {
namespace {

// The point is returned by value and may pass through the copy constructor. The four members set
// here are among those a copy keeps.
FBarrierPoint MakeBarrierPoint(float height, float increment, int16 down, int16 up) {
    FBarrierPoint p;
    p.height_.SetValue(height);
    p.increment_.SetValue(increment);
    p.stepsDown_ = down;
    p.stepsUp_ = up;
    return p;
}

// Steps 1 to down + up + 1, step down + 1 the point's own height; above the top
// the top; step 0 (and below) no barrier.
TEST(BarrierPoint, PerturbedHeights) {
    const FBarrierPoint p = MakeBarrierPoint(10, 1, 2, 3);
    const struct {
        int16 step;
        float height, delta;
    } cases[] = {
        {-1, 0, -10}, {0, 0, -10}, {1, 8, -2}, {2, 9, -1}, {3, 10, 0},
        {4, 11, 1},   {5, 12, 2},  {6, 13, 3}, {7, 13, 3}, {100, 13, 3},
    };
    // With 2 steps down, step 6 is offset 6 - 2 - 1 = 3 and gives 10 + 3 x 1 = 13. The delta is
    // that result minus the point's own 10, so step 0, with height 0, gives -10.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(p.GetPerturbedHeight(c.step), c.height) << c.step;
        EXPECT_FLOAT_EQ(p.GetPerturbationDelta(c.step), c.delta) << c.step;
    }
    // Step counts whose sum does not fit an int16 still count.
    const FBarrierPoint wide = MakeBarrierPoint(10, 0.5f, 32767, 32767);
    EXPECT_FLOAT_EQ(wide.GetPerturbedHeight(32767), 10 + 0.5f * -1);  // offset 32767 - 32767 - 1
}

TEST(BarrierPoint, CopyTakesTheValuesButNotTheNameNotesOrLists) {
    FBarrierPoint p = MakeBarrierPoint(12, 2, 1, 4);
    p.x_.SetValue(1);
    p.y_.SetValue(2);
    p.z_.SetValue(3);
    p.number_ = 9;
    p.name_ = "point9";
    p.notes_ = "gate";
    p.nrcLeft_ = 0.4f;
    p.nrcRight_ = 0.7f;
    p.importantReflections_ = 1;
    p.onStructure_ = 1;
    FRoadPortion portion;
    p.shieldedList_.Append(&portion);
    const FBarrierPoint c(p);
    EXPECT_FLOAT_EQ(c.x_.Value() + c.y_.Value() + c.z_.Value(), 6);
    EXPECT_FLOAT_EQ(c.height_.Value(), 12);
    EXPECT_FLOAT_EQ(c.increment_.Value(), 2);
    EXPECT_EQ(c.stepsDown_, 1);
    EXPECT_EQ(c.stepsUp_, 4);
    EXPECT_FLOAT_EQ(c.nrcLeft_, 0.4f);
    EXPECT_FLOAT_EQ(c.nrcRight_, 0.7f);
    EXPECT_EQ(c.importantReflections_, 1);
    EXPECT_EQ(c.onStructure_, 1);
    EXPECT_EQ(c.name_, "point");
    EXPECT_EQ(c.notes_, "");
    EXPECT_EQ(c.shieldedList_.GetNum(), 0);
    // portion is declared after p and so is destroyed first. Clearing the list here keeps p from
    // holding a pointer to a dead local.
    p.shieldedList_.Clear();
}

TEST(Points, DefaultsNamesAndExtents) {
    FPoint a;
    EXPECT_EQ(a.number_, 0);
    PtString name = "x";
    a.GetName(name);
    EXPECT_EQ(name, "");
    a.x_.SetValue(5);
    a.y_.SetValue(-1);
    a.z_.SetValue(2);
    a.number_ = 4;
    const FNamedPoint fromPlain(a);
    EXPECT_EQ(fromPlain.number_, 0);
    EXPECT_EQ(fromPlain.name_, "point");
    EXPECT_FLOAT_EQ(fromPlain.x_.Value(), 5);
    const FRoadPoint road;
    EXPECT_EQ(road.name_, "point");
    EXPECT_EQ(road.pavementType_, kPavementAverage);
    EXPECT_EQ(road.onStructure_ + road.elevationFixed_, 0);
    EXPECT_TRUE(road.traffic_.IsEmpty());

    FPoint b;
    b.x_.SetValue(3);
    b.y_.SetValue(4);
    b.z_.SetValue(9);
    FPoint lo, hi;
    // Each coordinate is chosen on its own: (5, -1, 2) and (3, 4, 9) give the minimum (3, -1, 2),
    // which is neither input point.
    lo.SetMinimum(a, b);
    hi.SetMaximum(a, b);
    EXPECT_FLOAT_EQ(lo.x_.Value(), 3);
    EXPECT_FLOAT_EQ(lo.y_.Value(), -1);
    EXPECT_FLOAT_EQ(lo.z_.Value(), 2);
    EXPECT_FLOAT_EQ(hi.x_.Value(), 5);
    EXPECT_FLOAT_EQ(hi.y_.Value(), 4);
    EXPECT_FLOAT_EQ(hi.z_.Value(), 9);
}

// Hundredths are truncated toward zero; 0.29 dB is 28.999999999999996
// hundredths in binary and must still store as 29.
TEST(Adjustments, DecibelsToHundredths) {
    // Results beyond an int32 stop at its limits, as 1e12 and -1e12 show. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int.
    const struct {
        double decibels;
        int32 hundredths;
    } cases[] = {
        {2.345, 234},   {-1.257, -125},     {0.29, 29},
        {-0.29, -29},   {0.57, 57},         {1.15, 115},
        {0, 0},         {0.005, 0},         {-0.009, 0},
        {99.999, 9999}, {1e12, 2147483647}, {-1e12, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecibelsToHundredths(c.decibels), c.hundredths) << c.decibels;

    FReceiver r;
    r.SetAdjustmentFactor(2.345);
    EXPECT_EQ(r.adjustment_, 234);
    r.SetAdjustmentFactor(-1.257);
    EXPECT_EQ(r.adjustment_, -125);
    // The getter reads back the stored hundredths, so the third decimal of -1.257 is lost for
    // good.
    EXPECT_DOUBLE_EQ(r.GetAdjustmentFactor(), -1.25);
    FRoadAdjustment a;
    a.SetAdjustment(0.29);
    EXPECT_EQ(a.adjustment_, 29);
    EXPECT_DOUBLE_EQ(a.GetAdjustment(), 0.29);
}

}  // namespace
}  // namespace vek::test
