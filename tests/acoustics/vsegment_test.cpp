#include "acoustics/vsegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace vek {
namespace {

constexpr long double kPi = kVPi;

// An angle lands in [0, 2 pi) exactly as the remainder of the whole turns
// leaves it, bit for bit, within one turn either way and beyond it.
TEST(VSegment, WrapAngleIsTheRemainderOfWholeTurns) {
    const long double turn = kVTwoPi;
    const long double cases[] = {0.0L,
                                 -0.0L,
                                 1.0L,
                                 -1.0L,
                                 kPi,
                                 turn,
                                 -turn,
                                 std::nextafter(turn, 0.0L),
                                 std::nextafter(-turn, 0.0L),
                                 std::nextafter(turn, 10.0L),
                                 7 * kPi,
                                 -7 * kPi,
                                 1.0e6L,
                                 -1.0e-300L};
    for (const long double x : cases) {
        long double expected = std::fmod(x, turn);
        if (expected < 0) expected += turn;
        const long double got = WrapAngle(x);
        EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << static_cast<double>(x);
        EXPECT_TRUE(got >= 0 && got <= turn) << static_cast<double>(x);
    }
}

// Direction angles in [-pi/2, 3pi/2); the normal follows the slope only,
// except for vertical segments.
TEST(VSegment, Angles) {
    const struct {
        VPoint end;
        long double angle, normal;
    } cases[] = {
        {{0, 1}, kPi / 2, kPi},         {{0, -1}, 3 * kPi / 2, 0},
        {{1, 0}, 0, kPi / 2},           {{-1, 0}, kPi, kPi / 2},
        {{1, 1}, kPi / 4, 3 * kPi / 4}, {{-1, -1}, 5 * kPi / 4, 3 * kPi / 4},
        {{1, -1}, -kPi / 4, kPi / 4},   {{-1, 1}, 3 * kPi / 4, kPi / 4},
    };
    for (const auto& c : cases) {
        const VSegment s({0, 0}, c.end);
        EXPECT_NEAR(static_cast<double>(s.Angle()), static_cast<double>(c.angle), 1e-12) << c.end;
        EXPECT_NEAR(static_cast<double>(s.NormalAngle()), static_cast<double>(c.normal), 1e-12)
            << c.end;
        EXPECT_EQ(s.Descending(), c.end.X() < 0 ? 1 : 0) << c.end;
    }
    // Flipping turns the normal by half a circle and back.
    VSegment ground({0, 0}, {10, 0});
    ground.Flip();
    EXPECT_NEAR(static_cast<double>(ground.NormalAngle()), 3 * 3.14159265358979 / 2, 1e-12);
    EXPECT_EQ(ground.Flipped(), 1);
    ground.Flip();
    EXPECT_NEAR(static_cast<double>(ground.NormalAngle()), 3.14159265358979 / 2, 1e-12);
}

// A slope's angle is its arc tangent in extended precision to the bit, however often and in
// whatever order slopes of the same digits and other signs or exponents are asked for: the
// angles a thread keeps are kept by the slope's whole value.
TEST(VSegment, AnglesOfSlopesAskedAgainAreTheirArcTangents) {
    std::vector<long double> slopes;
    for (const long double m : {0.5L, 0.75L, 1.0L / 3, 0.1L})
        for (const long double scale : {1.0L, 2.0L, 1024.0L, 1.0L / 4096, 1e300L, 1e-300L})
            for (const long double sign : {1.0L, -1.0L}) slopes.push_back(sign * m * scale);
    const auto expectAngles = [](const std::vector<long double>& order) {
        for (const long double slope : order) {
            const long double angle = VSegment({0, 0}, {1, slope}).Angle();
            const long double expected = std::atan(slope);
            EXPECT_EQ(angle, expected) << static_cast<double>(slope);
        }
    };
    expectAngles(slopes);
    expectAngles({slopes.rbegin(), slopes.rend()});
    expectAngles(slopes);
}

// The x axis mirrors (x, y) to (x, -y); a point above is in front (side 0),
// below behind (1), whichever way the segment runs; flipping swaps the sides.
TEST(VSegment, MirrorImageAndSide) {
    const VSegment axis({0, 0}, {10, 0});
    int16 side = 7;
    EXPECT_EQ(axis.Mirror({5, 3}, side), VPoint(5, -3));
    EXPECT_EQ(side, 0);
    EXPECT_EQ(axis.Mirror({5, -2}, side), VPoint(5, 2));
    EXPECT_EQ(side, 1);
    // A point on an end is its own image and leaves the side as it was.
    side = 7;
    EXPECT_EQ(axis.Mirror({10, 0}, side), VPoint(10, 0));
    EXPECT_EQ(axis.Mirror({0, 0}, side), VPoint(0, 0));
    EXPECT_EQ(side, 7);

    const VSegment reversed({10, 0}, {0, 0});
    EXPECT_EQ(reversed.Mirror({5, 3}, side), VPoint(5, -3));
    EXPECT_EQ(side, 0);
    VSegment flipped = axis;
    flipped.Flip();
    flipped.Mirror({5, 3}, side);
    EXPECT_EQ(side, 1);

    // y = x mirrors (2, 0) to (0, 2); the point lies below the line.
    const VSegment diagonal({0, 0}, {1, 1});
    EXPECT_EQ(diagonal.Mirror({2, 0}, side), VPoint(0, 2));
    EXPECT_EQ(side, 1);
}

TEST(VSegment, Intersections) {
    const VSegment a({0, 0}, {2, 2});
    EXPECT_TRUE(a.Intersects(VSegment({0, 2}, {2, 0})));
    EXPECT_EQ(a.Intersection(VSegment({0, 2}, {2, 0})), VPoint(1, 1));

    const struct {
        VSegment first, second;
        bool crosses;
        const char* what;
    } cases[] = {
        {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, false, "parallel"},
        {{{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, false, "collinear and overlapping"},
        {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, true, "touching at an end"},
        {{{0, 0}, {1, 0}}, {{1.1L, -1}, {1.1L, 1}}, false, "stopping short"},
        {{{1, 1}, {1, 1}}, {{0, 0}, {2, 2}}, false, "a point"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.first.Intersects(c.second), c.crosses) << c.what;
        if (!c.crosses) {
            EXPECT_EQ(c.first.Intersection(c.second), UndefinedVPoint()) << c.what;
        }
    }
}

// Mirrored in the ground a segment above it comes out below, one region up,
// turned round (it now faces down) and with its descending flag inverted.
TEST(VSegment, MirrorSegment) {
    const VSegment axis({0, 0}, {10, 0});
    VSegment above({2, 1}, {4, 1}, 2, 0);
    above.ComputeLength();
    const VSegment image = above.MirrorSegment(axis);
    EXPECT_EQ(image.Start(), VPoint(2, -1));
    EXPECT_EQ(image.End(), VPoint(4, -1));
    EXPECT_EQ(image.Region(), 3);
    EXPECT_NEAR(static_cast<double>(image.Length()), 2.0, 1e-12);
    EXPECT_EQ(image.Descending(), 1);
    EXPECT_EQ(image.MirroredBehind(), 0);
    EXPECT_EQ(image.Flipped(), 1);
    EXPECT_NEAR(static_cast<double>(image.NormalAngle()), 3 * 3.14159265358979 / 2, 1e-12);

    const VSegment below({2, -1}, {4, -1});
    EXPECT_EQ(below.MirrorSegment(axis).MirroredBehind(), 1);
    // Ending on the mirror's start: the start's side decides.
    const VSegment toStart({-3, -1}, {0, 0});
    EXPECT_EQ(toStart.MirrorSegment(axis).MirroredBehind(), 1);
}

// Ground faces a ray that comes down onto it, not one that leaves it upwards.
TEST(VSegment, FacesAgainst) {
    const VSegment ground({0, 0}, {10, 0});
    EXPECT_TRUE(ground.FacesAgainst(VSegment({0, 3}, {10, 0})));
    EXPECT_FALSE(ground.FacesAgainst(VSegment({0, 0}, {10, 3})));
}

TEST(VPoint, EqualityWithinTolerance) {
    EXPECT_EQ(VPoint(1, 2), VPoint(1 + 5e-11L, 2 - 5e-11L));
    EXPECT_NE(VPoint(1, 2), VPoint(1 + 1e-9L, 2));
    EXPECT_EQ(UndefinedVPoint(), VPoint(kVUndefined, kVUndefined));
    EXPECT_NEAR(static_cast<double>(VPoint(0, 0).Distance({3, 4})), 5.0, 1e-15);
}

}  // namespace
}  // namespace vek
