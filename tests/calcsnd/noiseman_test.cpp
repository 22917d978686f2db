#include "calcsnd/noiseman.h"

#include <gtest/gtest.h>

#include <sstream>

#include "calcsnd/energy.h"
#include "calcsnd/speedtrk.h"
#include "platform/core/profile.h"
#include "platform/core/vekini.h"
#include "trafficfixture.h"

namespace vek::test {
namespace {

class NoiseManagerRun : public TrafficRunTest {
protected:
    // The first road segment of a new roadway 500 ft long, with its overrides.
    FRoadSegment* Segment(const std::vector<Flow>& flows, int16 device = kControlNone,
                          float32 constraint = 0, int16 percent = 100) {
        FRoadway* roadway =
            Roadway("Road", {{0, 50, 0, flows}, {500, 50, 0, {}}}, device, constraint, percent);
        FRoadSegment* segment = NewRoadSegment(roadway, 0);
        FSpeedTracker(run_.get()).SetSegmentOverrides(segment);
        kept_.emplace_back(segment);
        return segment;
    }

    static void SetAttenuation(FNoiseManager& m, float32 tire, float32 engine, float32 stack) {
        for (int b = 0; b < kNoiseBands; ++b) {
            m.attenuation_[kTireRow][b] = tire;
            m.attenuation_[kEngineRow][b] = engine;
            m.attenuation_[kStackRow][b] = stack;
        }
    }

    static double Sum(const FNoiseManager::FEnergies& e, int16 type, int band = -1) {
        double sum = 0;
        for (int s = 0; s < 2; ++s)
            for (int b = 0; b < kNoiseBands; ++b)
                if (band < 0 || b == band) sum += e[type][s][b];
        return sum;
    }
};

// Steady emissions of the segment's traffic per type, sub-source and band.
// Automobiles 1000/h at 65 on Average, 1000 Hz: level 69.022840 dB (as in the
// emission tests), e = 10^6.9022840 * 1000 / 65 * 0.0296 = 3636322.37;
// F(1000) = 0.373239 - 0.349617 (1 + e^-0.095489)^-2.583128 = 0.307431,
// p = 1 / 1.307431 = 0.764859: tire 0.54 e p = 1501887.05, engine 1.0 e (1 - p)
// = 855050.05. With every attenuation 1 and both factors 1 the energy at the
// receiver is the sum of the emissions; only the first automobile flow counts;
// a type without volume keeps its speed and volume but brings nothing.
TEST_F(NoiseManagerRun, EnergiesWithoutAttenuation) {
    FRoadSegment* segment = Segment({{kAutomobiles, 1000, 65},
                                     {kHeavyTrucks, 500, 55},
                                     {kMediumTrucks, 0, 50},
                                     {kAutomobiles, 9000, 20}});
    FNoiseManager m(run_.get());
    EXPECT_EQ(m.LoadSegment(segment), VehicleTypeBit(kHeavyTrucks));
    EXPECT_NEAR(m.SteadyEnergy()[kAutomobiles][0][kNoise1000HzBand], 1501887.05, 0.05);
    EXPECT_NEAR(m.SteadyEnergy()[kAutomobiles][1][kNoise1000HzBand], 855050.05, 0.05);
    EXPECT_EQ(m.GetSpeed(kAutomobiles), 65);
    EXPECT_EQ(m.GetVolume(kAutomobiles), 1000);
    EXPECT_EQ(m.GetSpeed(kMediumTrucks), 50);
    EXPECT_EQ(Sum(m.SteadyEnergy(), kMediumTrucks), 0.0);

    SetAttenuation(m, 1, 1, 1);
    double total = 0, band = 0;
    for (int16 t = 0; t < kVehicleTypeCount; ++t) {
        EXPECT_NEAR(m.VehicleEnergy(t), Sum(m.SteadyEnergy(), t), 1e-9 * m.TotalEnergy()) << t;
        total += Sum(m.SteadyEnergy(), t);
        band += Sum(m.SteadyEnergy(), t, kNoise1000HzBand);
    }
    EXPECT_GT(total, 0);
    EXPECT_NEAR(m.TotalEnergy(), total, 1e-12 * total);
    EXPECT_NEAR(m.BandEnergy(), band, 1e-12 * band);
}

// The upper sub-source of heavy trucks, and of a user vehicle based on them,
// is the exhaust stack: the engine row never reaches them. The factors scale
// every energy; a failed attenuation makes the total invalid but not the band.
TEST_F(NoiseManagerRun, StackRowFactorsAndFailedAttenuation) {
    run_->SetUserVehicle(kUser1 + 1, kHeavyTrucks, 35.87985f, 21.019665f, 74.298135f);
    FRoadSegment* segment = Segment({{kAutomobiles, 1000, 65},
                                     {kHeavyTrucks, 500, 55},
                                     {kUser1 + 1, 500, 55},
                                     {kUser1, 500, 55}});  // an empty slot: nothing
    FNoiseManager m(run_.get());
    EXPECT_EQ(m.LoadSegment(segment), VehicleTypeBit(kHeavyTrucks) | VehicleTypeBit(kUser1 + 1));
    EXPECT_EQ(Sum(m.SteadyEnergy(), kUser1), 0.0);

    SetAttenuation(m, 1, 0, 1);
    EXPECT_NEAR(m.VehicleEnergy(kHeavyTrucks), Sum(m.SteadyEnergy(), kHeavyTrucks), 1e-3);
    EXPECT_NEAR(m.VehicleEnergy(kUser1 + 1), Sum(m.SteadyEnergy(), kUser1 + 1), 1e-3);
    double tires = 0;
    for (double e : m.SteadyEnergy()[kAutomobiles][0]) tires += e;
    EXPECT_NEAR(m.VehicleEnergy(kAutomobiles), tires, 1e-3);

    m.receiverFactor_ = 2;
    m.geometryFactor_ = 0.25;
    const double band = m.BandEnergy();
    SetAttenuation(m, 1, 1, 1);
    EXPECT_NEAR(m.VehicleEnergy(kHeavyTrucks), 0.5 * Sum(m.SteadyEnergy(), kHeavyTrucks), 1e-3);
    m.attenuationStatus_ = 9;
    EXPECT_EQ(m.TotalEnergy(), -1.0);
    EXPECT_GT(m.BandEnergy(), band);
}

// After a stop sign (constraint 0) that affects 40 % of the automobiles
// cruising at 60, 60 % stay steady and 40 % accelerate with full-open throttle.
//   steady 1000 Hz: level 67.419775 dB, e = 10^6.7419775 * 1000 * 0.6 / 60 * 0.0296,
//     tire 0.54 e p = 674907.21 (p = 0.764859 as above).
//   accelerating over the whole 500-ft segment: from 0 to 40.224573, average
//     20.112287 mph; level with C = 67: 67.300797 dB, spectral terms -7712.922230,
//     50083.786759, -133638.348856, 186905.622378, -144448.798338, 58533.273915,
//     -9731.819413 = -9.205784 dB; e = 10^5.8095013 * 1000 * 0.4 / 20.112287 * 0.0296
//     = 379657.10, tire 156807.35, engine 89273.12.
TEST_F(NoiseManagerRun, ControlDeviceSplitsSteadyAndAccelerating) {
    FRoadSegment* segment = Segment({{kAutomobiles, 1000, 60}}, kControlStop, 0, 40);
    FNoiseManager m(run_.get());
    m.LoadSegment(segment);
    EXPECT_NEAR(m.SteadyEnergy()[kAutomobiles][0][kNoise1000HzBand], 674907.21, 0.05);
    m.ComputeAcceleratingEmissions(0.0f, 1.0f);
    EXPECT_NEAR(m.GetControlSpeed(kAutomobiles), 20.112287, 1e-4);
    EXPECT_EQ(m.GetUpgradeSpeed(kAutomobiles), 0.0);
    EXPECT_NEAR(m.AcceleratingEnergy()[kAutomobiles][0][kNoise1000HzBand], 156807.35, 0.5);
    EXPECT_NEAR(m.AcceleratingEnergy()[kAutomobiles][1][kNoise1000HzBand], 89273.12, 0.5);

    SetAttenuation(m, 1, 1, 1);
    EXPECT_NEAR(m.TotalEnergy(),
                Sum(m.SteadyEnergy(), kAutomobiles) + Sum(m.AcceleratingEnergy(), kAutomobiles),
                1e-3);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Repeat(const std::string& cell, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += cell;
    return s;
}

// The blocks of "emit.csv".
TEST_F(NoiseManagerRun, EmissionFileBlocks) {
    FRoadSegment* segment =
        Segment({{kAutomobiles, 1000, 60}, {kHeavyTrucks, 100, 55}}, kControlStop, 0, 40);
    FNoiseManager m(run_.get());
    m.LoadSegment(segment);
    m.ComputeAcceleratingEmissions(0.0f, 1.0f);
    SetAttenuation(m, 1, 0.5f, 0.25f);
    m.WriteSegmentReport(nullptr);  // nothing, and no harm

    std::ostringstream out;
    m.WriteSegmentReport(&out);
    const std::vector<std::string> s = Lines(out.str());
    ASSERT_EQ(s.size(), 9u + 27u + 1u);
    EXPECT_EQ(s[0], "\"Roadway:\",0,50,0,\"\",500,50,0,\"Road::point\"");
    EXPECT_EQ(s[1], "\"Grade\":,0");
    EXPECT_EQ(s[2], "\"Traffic Control:\",\"Stop\",0,40");
    EXPECT_EQ(s[3],
              "\"\",\"Autos\",\"MTrucks\",\"HTrucks\",\"Buses\",\"Motorcycles\",\"User 1\","
              "\"User 2\",\"User 3\",\"User 4\",");
    EXPECT_EQ(s[4], "\"speed:\",60,0,55,0,0,0,0,0,0,");
    EXPECT_EQ(s[5], "\"volume:\",1000,0,100,0,0,0,0,0,0,");
    EXPECT_EQ(s[6], "\"override:\",\"Y\",\"\",\"Y\",\"\",\"\",\"\",\"\",\"\",\"\",");
    EXPECT_EQ(s[7], "\"Receiver adjustment:\",1");
    EXPECT_EQ(s[8], "\"Steady emissions\",\"Throttle Normal\"");
    EXPECT_EQ(s[9].rfind("\"Autos\",\"tire\",", 0), 0u);
    EXPECT_EQ(s[10].rfind("\"\",\"engine\",", 0), 0u);
    EXPECT_EQ(s[11], "\"\",\"stack\"," + Repeat("0,", 24));
    EXPECT_EQ(s[16], "\"\",\"engine\"," + Repeat("0,", 24));  // heavy trucks
    EXPECT_EQ(s[36], "");

    std::ostringstream acc;
    m.geometryFactor_ = 0.5;
    m.WriteAcceleratingReport(&acc);
    const std::vector<std::string> a = Lines(acc.str());
    ASSERT_EQ(a.size(), 6u + 27u + 1u);
    EXPECT_EQ(a[0], "\"Geometry factor\",0.5");
    EXPECT_EQ(a[1], "\"Accelerating traffic:\"");
    EXPECT_EQ(a[2], s[3]);
    EXPECT_EQ(a[3].rfind("\"control speeds:\",20.1123,0,", 0), 0u);
    EXPECT_EQ(a[5], "\"Accelerating emissions\"");

    std::ostringstream att;
    m.WriteAttenuationMatrix(&att);
    const std::vector<std::string> t = Lines(att.str());
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], "\"Attenuation Matrix\",\"tire\"," + Repeat("1,", 24));
    EXPECT_EQ(t[1], "\"\",\"engine\"," + Repeat("0.5,", 24));
    EXPECT_EQ(t[2], "\"\",\"stack\"," + Repeat("0.25,", 24));

    // Without a traffic override only the geometry line.
    FNoiseManager plain(run_.get());
    plain.LoadSegment(Segment({{kAutomobiles, 1000, 60}}));
    std::ostringstream geometry;
    plain.WriteAcceleratingReport(&geometry);
    EXPECT_EQ(geometry.str(), "\"Geometry factor\",1\n");
}

// [Diagnostics] emission = 2 switches the steady flows to full-open throttle:
// automobiles at 65 then have C = 67, level 77.251623 dB and 69.444046 dB at
// 1000 Hz, tire 0.54 e p = 1654846.89 (e = 10^6.9444046 * 1000 / 65 * 0.0296).
TEST_F(NoiseManagerRun, FullThrottleForDiagnostics) {
    ScopedWindowsDir windows;
    ASSERT_TRUE(WritePrivateProfileString("Diagnostics", "emission", "2", kVekIniFile));
    FRoadSegment* segment = Segment({{kAutomobiles, 1000, 65}});
    FNoiseManager m(run_.get());
    EXPECT_EQ(m.IsFullThrottle(), 1);
    m.LoadSegment(segment);
    EXPECT_NEAR(m.SteadyEnergy()[kAutomobiles][0][kNoise1000HzBand], 1654846.89, 0.05);
    std::ostringstream out;
    m.WriteSegmentReport(&out);
    EXPECT_NE(out.str().find("\"Steady emissions\",\"Throttle Full Open\"\n"), std::string::npos);
}

}  // namespace
}  // namespace vek::test
