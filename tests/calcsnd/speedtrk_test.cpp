#include "calcsnd/speedtrk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/energy.h"
#include "trafficfixture.h"

namespace vek::test {
namespace {

// The speed model, worked from its curves (exp and ln natural):
//   crawl on 4 %: 64.606 e^(-0.196 * 4) = 64.606 * 0.456576 = 29.497552.
//   automobile from 0, 500 ft, flat: u = 500 / 3950.05 = 0.126581, u^0.482 = 0.369268,
//     130.278 (1 - e^-0.369268) = 40.224573.
//   heavy truck from 0, 500 ft, flat: 64.427 (1 - e^-sqrt(500 / 1737.23)) = 26.750019.
//   heavy truck from 60, 1000 ft, 4 %: vc = 29.497552, k = 3996.848 e^-0.484 = 2463.3102,
//     u = (ln 45.502448 - ln 30.502448)^(1/1.268) + 1000 / 2463.3102 = 0.870045,
//     29.497552 + e^(-u^1.268) * 45.502448 = 48.668931.
//   from 80 the curve is entered at its start (75): u = 1000 / 2463.3102,
//     29.497552 + e^(-0.405959^1.268) * 45.502448 = 62.577923; after 0 ft 75.
TEST(SpeedModel, Curves) {
    EXPECT_NEAR(CrawlSpeed(4), 29.497552, 1e-4);
    const struct {
        bool accelerate;
        int16 type;
        double grade, distance, speed, expected;
    } cases[] = {
        {true, kAutomobiles, 0, 500, 0, 40.224573},
        {true, kHeavyTrucks, 0, 500, 0, 26.750019},
        {true, kAutomobiles, 0, 500, 140, 140},       // above vmax 130.278: unchanged
        {true, kAutomobiles, 0, 500, -5, 40.224573},  // from below rest: from rest
        {false, kHeavyTrucks, 4, 1000, 60, 48.668931},
        {false, kHeavyTrucks, 4, 1000, 20, 20},  // at or below the crawl speed: unchanged
        {false, kAutomobiles, 4, 1000, 80, 62.577923},
        {false, kHeavyTrucks, 4, 0, 80, 75},
    };
    for (const auto& c : cases) {
        const double v = c.accelerate ? AccelerateSpeed(c.type, c.grade, c.distance, c.speed)
                                      : DecelerateSpeed(c.type, c.grade, c.distance, c.speed);
        EXPECT_NEAR(v, c.expected, 1e-4) << c.accelerate << " " << c.speed;
    }
}

TEST(SpeedModel, GradeAndLength) {
    const struct {
        double z1, x2, z2, grade;
    } cases[] = {
        {0, 100, 4, 4},   {10, 200, 0, -5}, {0, 0, 5, 1000},
        {5, 0, 0, -1000}, {3, 0, 3, 0},     {0, 1, 50, 1000},  // 5000 % held at 1000
    };
    for (const auto& c : cases) {
        FPoint a, b;
        Place(a, 0, 0, c.z1);
        Place(b, c.x2, 0, c.z2);
        EXPECT_DOUBLE_EQ(GradePercent(a, b), c.grade) << c.x2 << " " << c.z2;
    }
    FPoint a, b;
    Place(b, 3, 4, 12);
    EXPECT_DOUBLE_EQ(SegmentLength3D(a, b), 13.0);
}

struct Override {
    int16 type;
    float32 speed;
    int16 kind;
};
struct SegmentOverrides {
    bool present = false;
    int16 controlMask = 0, upgradeMask = 0;
    std::vector<Override> overrides;
};

class SpeedTrackerRun : public TrafficRunTest {
protected:
    // Runs a tracker over the roadways' segments in order and answers what
    // each segment got.
    std::vector<SegmentOverrides> Track(const std::vector<FRoadway*>& roadways) {
        FSpeedTracker tracker(run_.get());
        std::vector<SegmentOverrides> result;
        for (FRoadway* roadway : roadways) {
            tracker.StartRoadway();
            for (long i = 0; i + 1 < roadway->points_.GetNum(); ++i) {
                PtHolder<FRoadSegment> segment(NewRoadSegment(roadway, i));
                tracker.SetSegmentOverrides(segment.get());
                SegmentOverrides s;
                if (FTrafficOverride* o = segment->GetTrafficOverride()) {
                    s.present = true;
                    s.controlMask = o->controlMask_;
                    s.upgradeMask = o->upgradeMask_;
                    for (long j = 0; j < o->theOverrides.GetNum(); ++j) {
                        FVehicleOverride* v = nullptr;
                        EXPECT_EQ(o->theOverrides.Get(v, j, PtSTART), PtOK);
                        s.overrides.push_back({v->type_, v->speed_, v->kind_});
                        v->Release();
                    }
                }
                result.push_back(s);
            }
        }
        return result;
    }

    static void ExpectOverrides(const SegmentOverrides& s, const std::vector<Override>& expected,
                                int segment) {
        ASSERT_EQ(s.overrides.size(), expected.size()) << "segment " << segment;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.overrides[i].type, expected[i].type) << "segment " << segment;
            EXPECT_NEAR(s.overrides[i].speed, expected[i].speed, 1e-3) << "segment " << segment;
            EXPECT_EQ(s.overrides[i].kind, expected[i].kind) << "segment " << segment;
        }
    }
};

// After a stop sign with a speed constraint of 0 automobiles cruising at 60
// start each 500-ft segment at 0, 40.224573 and 52.495021 mph (the curve from
// rest: 40.224573 after 500 ft, 52.495021 after 1000 ft, 60.689159 after 1500
// ft), and keep their speed from the fourth segment on. A roadway without a
// device and without upgrades gets no overrides; the next roadway starts afresh.
TEST_F(SpeedTrackerRun, AcceleratingAfterAStopSign) {
    const std::vector<Flow> autos = {{kAutomobiles, 1000, 60}};
    FRoadway* stop = Roadway("Stop",
                             {{0, 0, 0, autos},
                              {500, 0, 0, autos},
                              {1000, 0, 0, autos},
                              {1500, 0, 0, autos},
                              {2000, 0, 0, {}}},
                             kControlStop, 0, 100);
    FRoadway* plain = Roadway("Plain", {{0, 100, 0, autos}, {500, 100, 0, {}}});
    const std::vector<SegmentOverrides> s = Track({stop, plain});
    ASSERT_EQ(s.size(), 5u);
    const float32 speeds[3] = {0.0f, 40.224573f, 52.495021f};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s[i].present) << i;
        ExpectOverrides(s[i], {{kAutomobiles, speeds[i], kOverrideControlDevice}}, i);
        EXPECT_EQ(s[i].controlMask, VehicleTypeBit(kAutomobiles));
        EXPECT_EQ(s[i].upgradeMask, 0);
    }
    EXPECT_FALSE(s[3].present);
    EXPECT_FALSE(s[4].present);
}

// A heavy truck cruising at 60 on a 4 % upgrade (segments of 500 ft plan and
// 20 ft rise, 500.39984 ft long; crawl speed 29.497552): 60 at the first steep
// segment, then the deceleration curve gives 53.900752 and 48.661280; on the
// flat it recovers from 44.317718 (after the third steep segment) to 46.549712.
// The flat segment before the upgrade and the automobiles get nothing.
TEST_F(SpeedTrackerRun, SlowingOnAnUpgrade) {
    const std::vector<Flow> flows = {{kAutomobiles, 1000, 60}, {kHeavyTrucks, 100, 60}};
    FRoadway* roadway = Roadway("Hill", {{0, 0, 0, flows},
                                         {500, 0, 0, flows},
                                         {1000, 0, 20, flows},
                                         {1500, 0, 40, flows},
                                         {2000, 0, 60, flows},
                                         {2500, 0, 60, flows},
                                         {3000, 0, 60, {}}});
    const std::vector<SegmentOverrides> s = Track({roadway});
    ASSERT_EQ(s.size(), 6u);
    EXPECT_FALSE(s[0].present);
    const float32 speeds[5] = {60.0f, 53.900752f, 48.661280f, 44.317718f, 46.549712f};
    for (int i = 1; i < 6; ++i) {
        ASSERT_TRUE(s[i].present) << i;
        ExpectOverrides(s[i], {{kHeavyTrucks, speeds[i - 1], kOverrideUpgrade}}, i);
        EXPECT_EQ(s[i].upgradeMask, VehicleTypeBit(kHeavyTrucks));
        EXPECT_EQ(s[i].controlMask, 0);
    }
}

// Only types with an override on a segment count as overridden there. After a
// signal with constraint 30, heavy trucks cruising at 28 never accelerate; on
// the 5 % upgrade (crawl 24.247349) they slow from 28 to 26.862662 and recover
// to 34.321423 on the first flat segment. The automobiles (cruise 60) are at
// 30, 39.728331 and 52.197150 at the starts of the first three segments. On the
// third neither type of trucks may be in a mask: they keep their steady traffic.
TEST_F(SpeedTrackerRun, MasksHoldOnlyOverriddenTypes) {
    const std::vector<Flow> flows = {{kAutomobiles, 1000, 60}, {kHeavyTrucks, 100, 28}};
    FRoadway* roadway = Roadway("Signal",
                                {{0, 0, 0, flows},
                                 {500, 0, 25, flows},
                                 {1000, 0, 25, flows},
                                 {1500, 0, 25, flows},
                                 {2000, 0, 25, {}}},
                                kControlSignal, 30, 100);
    const std::vector<SegmentOverrides> s = Track({roadway});
    ASSERT_EQ(s.size(), 4u);
    const int16 autos = VehicleTypeBit(kAutomobiles), trucks = VehicleTypeBit(kHeavyTrucks);
    ExpectOverrides(s[0], {{kAutomobiles, 30.0f, kOverrideControlDevice}, {kHeavyTrucks, 28.0f, 1}},
                    0);
    EXPECT_EQ(s[0].controlMask, autos);
    EXPECT_EQ(s[0].upgradeMask, trucks);
    ExpectOverrides(s[1],
                    {{kAutomobiles, 39.728331f, kOverrideControlDevice},
                     {kHeavyTrucks, 26.862662f, kOverrideUpgrade}},
                    1);
    EXPECT_EQ(s[1].controlMask, autos);
    EXPECT_EQ(s[1].upgradeMask, trucks);
    ExpectOverrides(s[2], {{kAutomobiles, 52.197150f, kOverrideControlDevice}}, 2);
    EXPECT_EQ(s[2].controlMask, autos);
    EXPECT_EQ(s[2].upgradeMask, 0);
    EXPECT_FALSE(s[3].present);
}

// The masks of the run's vehicle types and of those with an exhaust stack; a
// user vehicle accelerates like its similar type.
TEST_F(SpeedTrackerRun, VehicleTypeMasks) {
    run_->SetUserVehicle(kUser1 + 1, kHeavyTrucks, 30, 25, 70);
    run_->SetUserVehicle(kUser1 + 2, kAutomobiles, 30, 25, 70);
    int16 mask = 0x1000;
    GetVehicleTypeMask(mask, run_.get());
    EXPECT_EQ(mask, 0x1000 | 0x1F | 0x40 | 0x80);
    int16 stack = 0;
    GetStackMask(run_.get(), stack);
    EXPECT_EQ(stack, 0x04 | 0x40);
    EXPECT_NEAR(AccelerateSpeed(kUser1 + 1, 0, 500, 0), 26.750019, 1e-4);
}

}  // namespace
}  // namespace vek::test
