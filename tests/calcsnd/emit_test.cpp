#include "calcsnd/emit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calcsnd/energy.h"
#include "calcsnd/speeds.h"
#include "trafficfixture.h"

namespace vek::test {
namespace {

// The level of a standard type and its 1000-Hz level (level + spectral shape).
//
// Automobiles, Average pavement, normal throttle, 65 mph:
//   65^4.174087 = 36919692.41, 10^0.1148546 = 1.302731, 10^5.0128316 = 102998.67
//   E = 36919692.41 * 1.302731 + 102998.67 = 48199410.11 -> 76.830417 dB.
//   At 1000 Hz (x = 3) the terms (d0 + 65 d1) 3^i are -8151.129554, 51653.867400,
//   -134136.607995, 181660.323132, -135071.487225, 52274.187459, -8236.960794,
//   summing to -7.807577 dB: 69.022840 dB.
// Heavy trucks, Average, normal, 55 mph:
//   55^3.587985 = 1755477.33, 10^2.1019665 = 126.463879, 10^7.4298135 = 26903792.21
//   E = 248908265.03 -> 83.960393 dB. Terms at 1000 Hz: -11474.110786, 77209.770828,
//   -213591.357603, 309756.521061, -248164.424973, 104182.833663, -17927.355861,
//   summing to -8.123671 dB: 75.836722 dB.
TEST(Emission, LevelAnd1000HzLevel) {
    const struct {
        int16 type;
        double speed, level, level1k;
    } cases[] = {
        {kAutomobiles, 65, 76.830417, 69.022840},
        {kHeavyTrucks, 55, 83.960393, 75.836722},
    };
    for (const auto& c : cases) {
        const FLevelCoefficients level =
            StandardLevelCoefficients(c.type, kPavementAverage, kThrottleNormal);
        const FSpectralCoefficients& spectral =
            StandardSpectralCoefficients(c.type, kPavementAverage, kThrottleNormal);
        EXPECT_NEAR(EmissionLevel(level, c.speed), c.level, 1e-5) << c.type;
        EXPECT_NEAR(EmissionLevel(level, c.speed) + SpectralShape(spectral, c.speed, 1000.0),
                    c.level1k, 1e-5)
            << c.type;
    }
}

// Each row of the tables goes with the combinations the tables give it,
// including the two places where they break their own pattern.
TEST(Emission, CoefficientLookup) {
    const struct {
        int16 type, pavement, throttle;
        double B, C;
        int pair;  // a spectral pair that tells the row apart
        double d0, d1;
        double splitL;
    } cases[] = {
        {kBuses, kPavementAverage, kThrottleFullOpen, 38.006239, 74, 0, 4621.365424, -123.140566,
         0.579261},
        {kBuses, kPavementAverage, kThrottleNormal, 38.006238, 68.002978, 6, 14.139828, -0.2825557,
         0.563097},
        {kBuses, kPavementDGAC, kThrottleFullOpen, 37.318967, 74, 0, 4621.365424, -123.140566,
         0.579261},
        {kHeavyTrucks, kPavementAverage, kThrottleFullOpen, 21.019665, 80, 5, 196.811136, 4.33716,
         0.577394},
        {kHeavyTrucks, kPavementOGAC, kThrottleFullOpen, 19.107151, 80, 5, 196.811136, 4.337165,
         0.577394},
        {kHeavyTrucks, kPavementPCC, kThrottleNormal, 21.822818, 74.298135, 0, 87.378338,
         -224.132311, 0.594848},
        {kMediumTrucks, kPavementPCC, kThrottleFullOpen, 22.141611, 74, 0, -8997.974274, 96.301703,
         0.579261},
        {kMediumTrucks, kPavementDGAC, kThrottleNormal, 19.903775, 68.002978, 0, -230.440015,
         -82.783198, 0.566933},
        {kAutomobiles, kPavementOGAC, kThrottleFullOpen, -1.065026, 67, 0, -9549.987851,
         -146.173482, 0.373239},
        {kMotorcycles, kPavementPCC, kThrottleNormal, 10.013879, 56.086099, 0, 7546.65902,
         -8.870177, 0.391352},
    };
    for (const auto& c : cases) {
        FEmissionCoefficients e;
        ASSERT_TRUE(GetEmissionCoefficients(c.type, c.pavement, c.throttle, e));
        EXPECT_DOUBLE_EQ(e.level.B, c.B) << c.type << c.pavement << c.throttle;
        EXPECT_DOUBLE_EQ(e.level.C, c.C) << c.type << c.pavement << c.throttle;
        EXPECT_DOUBLE_EQ(e.spectral->d[c.pair][0], c.d0) << c.type << c.pavement << c.throttle;
        EXPECT_DOUBLE_EQ(e.spectral->d[c.pair][1], c.d1) << c.type << c.pavement << c.throttle;
        EXPECT_DOUBLE_EQ(e.split->L, c.splitL) << c.type << c.throttle;
    }
    FEmissionCoefficients e;
    EXPECT_FALSE(GetEmissionCoefficients(kNoVehicleType, 0, 0, e));
    EXPECT_FALSE(GetEmissionCoefficients(kAutomobiles, 4, 0, e));  // no such pavement
    EXPECT_FALSE(GetEmissionCoefficients(kAutomobiles, 0, 2, e));  // no such throttle
}

// The volume rule and the speed of each entry type.
TEST(Emission, HourlyVolumesByEntryType) {
    FTrafficChoice choice;
    choice.totalHourlyVolume_ = 2000;
    choice.ldnAdt_ = 24000;
    choice.cnelAdt_ = 24000;
    FVehicleFlowStruct flow(kAutomobiles);
    flow.hourlyVolume_ = 1234;
    flow.hourlySpeed_.SetValue(61);
    flow.percentOfTotal_ = 25;
    flow.percentSpeed_.SetValue(62);
    flow.ldnDayPercent_ = 80;
    flow.ldnNightPercent_ = 20;
    flow.ldnSpeed_.SetValue(63);
    flow.cnelDayPercent_ = 70;
    flow.cnelEveningPercent_ = 10;
    flow.cnelNightPercent_ = 20;
    flow.cnelSpeed_.SetValue(64);
    const struct {
        int16 entryType;
        double volume, speed;
    } cases[] = {
        {0, 1234, 61},
        {1, 25 * 2000 / 100.0, 62},                             // 500
        {2, (80 + 10 * 20) * 24000 / 2400.0, 63},               // 2800
        {3, (70 + 3.162 * 10 + 10 * 20) * 24000 / 2400.0, 64},  // 3016.2
    };
    for (const auto& c : cases) {
        const FHourlyVolumeOperation volume = GetHourlyVolumeOperation(c.entryType);
        const FFlowSpeedMember speed = GetFlowSpeedMember(c.entryType);
        ASSERT_TRUE(volume && speed) << c.entryType;
        EXPECT_NEAR(volume(flow, choice), c.volume, 1e-9) << c.entryType;
        EXPECT_EQ((flow.*speed).Value(), c.speed) << c.entryType;
    }
    EXPECT_EQ(GetHourlyVolumeOperation(4), nullptr);
    EXPECT_EQ(GetFlowSpeedMember(-1), nullptr);
}

class EmissionRun : public TrafficRunTest {
protected:
    // The road segment from the first to the second point of a new roadway.
    FRoadSegment* Segment(const std::vector<Flow>& flows, int16 pavement = kPavementAverage) {
        FRoadway* roadway = Roadway("Roadway1", {{0, 0, 0, flows, pavement}, {100, 0, 0, {}}});
        FRoadSegment* segment = NewRoadSegment(roadway, 0);
        kept_.emplace_back(segment);
        return segment;
    }
};

// The similar type gives spectrum, split and stack; the element's slope,
// reference level and minimum level are A, B and C. An element whose
// similar type is no standard type leaves its slot undefined; of two
// elements for one slot the later counts.
TEST_F(EmissionRun, UserDefinedVehicles) {
    run_->SetUserVehicle(kUser1 + 1, kHeavyTrucks, 30.0f, 25.0f, 70.0f);
    FEmissionCoefficients e;
    ASSERT_TRUE(GetEmissionCoefficients(kUser1 + 1, kPavementDGAC, kThrottleNormal, e));
    EXPECT_DOUBLE_EQ(e.level.A, 30.0);
    EXPECT_DOUBLE_EQ(e.level.B, 25.0);
    EXPECT_DOUBLE_EQ(e.level.C, 70.0);
    EXPECT_EQ(e.spectral,
              &StandardSpectralCoefficients(kHeavyTrucks, kPavementDGAC, kThrottleNormal));
    EXPECT_EQ(e.split, &StandardSplitCoefficients(kHeavyTrucks, kThrottleNormal));
    EXPECT_TRUE(HasExhaustStack(kUser1 + 1));
    // 10 log10(60^3 * 10^2.5 + 10^7) = 10 log10(68305197.46 + 10000000) = 78.937906 dB
    EXPECT_NEAR(EmissionLevel(e.level, 60), 78.937906, 1e-5);

    run_->SetUserVehicle(kUser1, 7, 30.0f, 25.0f, 70.0f);
    EXPECT_FALSE(GetEmissionCoefficients(kUser1, kPavementAverage, kThrottleNormal, e));
    EXPECT_FALSE(HasExhaustStack(kUser1));

    // A second element for slot 8 after the run's own: the later one wins.
    FEmission* emission = run_->GetEmission();
    auto* extra = new FEmissionElementStruct();
    extra->vehicleType_ = kUser4;
    extra->emission_ = {kBuses, 20.0f, 40.0f, 60.0f};
    ASSERT_EQ(extra->Assign(&db_), PtOK);
    ASSERT_EQ(extra->Store(), PtOK);
    emission->elements_.Append(extra);
    extra->Release();
    emission->Release();
    run_->SetUserVehicle(kUser4, kAutomobiles, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(GetUserVehicle(kUser4).baseType, kBuses);
    EXPECT_DOUBLE_EQ(GetUserVehicle(kUser4).C, 60.0);
}

// The lower, upper and stack levels of a traffic choice at the 500-Hz split,
// from hourly volumes and speeds; the second automobile flow is not counted.
//   Automobiles 1000/h at 65: E = 1000/65 * 48199410.11 = 741529386.2;
//     F(500) = 0.373239 - 0.349617 (1 + e^(-13.195596 * 2.69897 + 39.491299))^-2.583128
//            = 0.373224, g = 1 / 1.373224 = 0.728213.
//   Heavy trucks 500/h at 55: E = 500/55 * 248908265.03 = 2262802409.4;
//     F(500) = 0.594848 (the power term vanishes), g = 0.627019.
//   lower = 10 log10(741529386.2 * 0.728213 + 2262802409.4 * 0.627019) = 92.919927
//   upper = 10 log10(741529386.2 * 0.271787) = 83.043567
//   stack = 10 log10(2262802409.4 * 0.372981) = 89.263333
TEST_F(EmissionRun, SubsourceLevelsAt500Hz) {
    run_->SetEntryType(kEntryLdn);  // not consulted: always the hourly values
    FTrafficChoice* traffic =
        Traffic({{kAutomobiles, 1000, 65}, {kHeavyTrucks, 500, 55}, {kAutomobiles, 9000, 30}});
    PtOnDemand<FTrafficChoice> ref(traffic);
    double lower = -1, upper = -1, stack = -1;
    TrafficSubsourceLevels(ref, kPavementAverage, lower, upper, stack);
    EXPECT_NEAR(lower, 92.919927, 1e-5);
    EXPECT_NEAR(upper, 83.043567, 1e-5);
    EXPECT_NEAR(stack, 89.263333, 1e-5);

    TrafficSubsourceLevels(PtOnDemand<FTrafficChoice>(), kPavementAverage, lower, upper, stack);
    EXPECT_EQ(lower + upper + stack, 0.0);
}

// 1000-Hz traffic energy of a segment: (V / s) 0.0296 10^(L/10).
//   Automobiles 1000/h at 65: 10^6.9022840 * 1000/65 * 0.0296 = 3636322.37.
//   Medium trucks 200/h at 50: level 78.612742, spectral terms -4649.300832,
//   30364.534791, -82292.278104, 117370.551204, -92607.875505, 38299.190634,
//   -6493.824837 = -9.002649 dB: 10^6.9610093 * 200/50 * 0.0296 = 1082333.30.
// Only the first flow of a type counts; a flow without volume is nothing.
TEST_F(EmissionRun, SegmentTrafficEnergyCountsFirstFlowOfType) {
    FRoadSegment* segment = Segment({{kAutomobiles, 1000, 65},
                                     {kBuses, 0, 50},
                                     {kAutomobiles, 5000, 20},
                                     {kMediumTrucks, 200, 50}});
    EXPECT_NEAR(SegmentTrafficEnergy1k(segment, kEntryHourly), 3636322.37 + 1082333.30, 0.05);
}

// A flow with traffic and a speed of 0 is an input error: it contributes
// nothing (no division by its speed) and is named to the user.
TEST_F(EmissionRun, ZeroSpeedWithTrafficIsAnInputError) {
    FRoadSegment* segment = Segment({{kAutomobiles, 100, 0}, {kMediumTrucks, 200, 50}});
    const double energy = SegmentTrafficEnergy1k(segment, kEntryHourly);
    EXPECT_TRUE(std::isfinite(energy));
    EXPECT_NEAR(energy, 1082333.30, 0.05);

    std::vector<std::string> problems;
    EXPECT_EQ(CheckTrafficSpeeds(segment, kEntryHourly, problems), PtOK);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "Bad traffic speed: Roadway1::point vehicle=Automobile volume=LAeq1h Hourly");
    ReportBadTrafficSpeeds(problems);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_EQ(boxes_->Boxes()[0].caption, "Calculate Sound");
    EXPECT_NE(boxes_->Boxes()[0].text.find(problems[0]), std::string::npos);
}

// A level beyond 300 dB is an internal error and is not carried on: a user
// vehicle with a slope of 500 reaches 10 log10(65^50) = 906 dB.
TEST_F(EmissionRun, LevelOutOfBoundsIsNotUsed) {
    run_->SetUserVehicle(kUser1, kAutomobiles, 500.0f, 0.0f, 0.0f);
    FRoadSegment* segment = Segment({{kUser1, 100, 65}});
    EXPECT_EQ(SegmentTrafficEnergy1k(segment, kEntryHourly), 0.0);
    ASSERT_EQ(boxes_->Boxes().size(), 1u);
    EXPECT_NE(boxes_->Boxes()[0].text.find("Lemis < 300.0"), std::string::npos);
}

// The share of an infinite line the segment (0,0)-(100,0) stands for.
TEST_F(EmissionRun, GeometryFactor) {
    FRoadSegment* segment = Segment({});
    const struct {
        double x, y, factor, tolerance;
    } cases[] = {
        // on the line beyond the end: |100 - 200| / (200 * 100) * 15.9
        {200, 0, 0.0795, 1e-9},
        // 50 ft off the middle: (pi/2) / 3.1415926 * 50/50
        {50, 50, 1.5707963267948966 / 3.1415926, 1e-7},
        // on its start: no angle, no distance
        {0, 0, 0.0, 0.0},
        // 50 ft off the start, square to it: atan(100 / 50) / 3.1415926 * 50 / 50
        {0, 50, 1.1071487177940904 / 3.1415926, 1e-7},
    };
    for (const auto& c : cases) {
        FPoint p;
        Place(p, c.x, c.y);
        EXPECT_NEAR(SegmentGeometryFactor(*segment, p), c.factor, c.tolerance) << c.x << "," << c.y;
    }
    // The half from 0.5 to 1 seen from (50, 50): 45 degrees at 50 ft, 0.25.
    FPoint p;
    Place(p, 50, 50);
    EXPECT_NEAR(SegmentPortionFactor(*segment, p, 0.5, 1.0), 0.25, 1e-7);

    // 50 ft from the middle of a segment 200000 ft long: theta = pi - 2 atan(50 / 100000).
    auto* a = Stored(new FPoint);
    auto* b = Stored(new FPoint);
    Place(*a, -100000, 0);
    Place(*b, 100000, 0);
    const FSegment longSegment(a, b);
    Place(p, 0, 50);
    EXPECT_NEAR(SegmentGeometryFactor(longSegment, p),
                (3.141592653589793 - 2 * std::atan(0.0005)) / 3.1415926, 1e-6);
}

// The average speed of an override over a flat segment 100 ft long: an
// automobile from 0 reaches 130.278 (1 - e^-(100/3950.05)^0.482):
//   (100/3950.05)^0.482 = e^(0.482 ln 0.0253161) = 0.169996; 1 - e^-0.169996 = 0.156331,
//   speed 20.3665 mph, average (0 + 20.3665) / 2 = 10.1833; held at a cruise of 15: 7.5.
TEST_F(EmissionRun, AverageOverrideSpeed) {
    FRoadSegment* segment = Segment({});
    const FVehicleOverride o(kAutomobiles, 0.0f, kOverrideControlDevice);
    EXPECT_NEAR(AverageOverrideSpeed(o, *segment, 60), 10.1833, 1e-3);
    EXPECT_NEAR(AverageOverrideSpeed(o, *segment, 15), 7.5, 1e-9);
    EXPECT_NEAR(PortionAverageOverrideSpeed(o, *segment, 60, 0, 1), 10.1833, 1e-3);
}

}  // namespace
}  // namespace vek::test
