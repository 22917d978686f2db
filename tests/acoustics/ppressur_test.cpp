#include "acoustics/ppressur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iterator>
#include <vector>

#include "enginefix.h"

namespace vek {
namespace {

using testing::EdgeEnergy;
using testing::kPi;

class PressureTest : public testing::EngineTest {
protected:
    // The energy ratios of the lines (null-terminated here) for a source at
    // `first` and a receiver at `last`, over bands first..last.
    void Calculate(std::vector<const HRegressionLineSegment*> lines, HPoint first, HPoint last,
                   HVGGroundPoint* receiver, int16 from = 6, int16 to = 20, float trees = 0) {
        lines.push_back(nullptr);
        SoundPressureLevel level(lines.data(), first, last, receiver, nullptr, trees, tables);
        level.SetSource(first);
        level.CalculateSoundPressureLevel(out, from, to);
        paths = level.PathsSummed();
    }
    // Flat ground from 0 to d: source h1 and receiver h2 above it.
    void Flat(float d, float h1, float h2, float cgs = 300, int16 from = 6, int16 to = 20,
              float trees = 0) {
        HVGSourcePoint* s = Source(0, 0, h1, cgs);
        HVGReceiverPoint* r = Receiver(d, 0, h2, cgs);
        Calculate({Line(s, {0, 0}, {d, 0}, {s, r})}, {0, h1}, {d, h2}, r, from, to, trees);
    }
    void NoReflections() { AcousticSettings().MAX_REFLECTION_LEVEL = 0; }

    float out[kNumBands];
    long paths = 0;
};

// Bands 7 and up are compared as computed: band 6 is refilled from bands 6
// and 7 (see BandRangeTest).

// Without reflections flat ground passes the free-field wave, weakened only by
// the air: 10^(-a L / 10) over L = sqrt(100^2 + 1) = 100.005 m; and by trees
// over the share of the path the plane gives: 50.0025 m of trees attenuate
// 0.06 dB/m at 1000 Hz, 3.00015 dB.
TEST_F(PressureTest, FlatGroundWithoutReflectionsIsFreeFieldTimesAbsorption) {
    NoReflections();
    for (int b = 6; b <= 20; ++b) tables.absorption[b] = 0.005f * (b - 5);
    Flat(100, 0.5f, 1.5f);
    for (int b = 7; b <= 20; ++b)
        EXPECT_NEAR(out[b], std::pow(10.0, -0.005 * (b - 5) * 100.005 / 10), 1e-5) << b;
    EXPECT_EQ(paths, 1);

    for (float& a : tables.absorption) a = 0;
    Flat(100, 0.5f, 1.5f, 300, 6, 20, 0.5f);
    EXPECT_NEAR(out[13], std::pow(10.0, -0.300015), 1e-5);
}

// Over hard ground the direct wave and the image source's wave interfere:
// |e^(ikR1)/R1 + Q e^(ikR2)/R2|^2 R1^2 with R1 = sqrt(40^2 + 1), R2 =
// sqrt(40^2 + 3^2) and Q the ground's spherical-wave coefficient at the
// grazing angle atan(3/40) over the path R2.
TEST_F(PressureTest, UniformHardGroundGivesTwoRayInterference) {
    Flat(40, 1, 2, 20000);
    const double r1 = std::sqrt(1601.0), r2 = std::sqrt(1609.0);
    const float grazing = static_cast<float>(std::atan(3.0 / 40));
    double lowest = 10, highest = 0;
    for (int b = 7; b <= 20; ++b) {
        const double f = kBandCalculationFrequency[b];
        const double k = 2 * kPi * f / 345;
        HGroundSurfaceImpedance ground(20000);
        const std::complex<double> q =
            ground.ReflectionCoefficient(grazing, static_cast<float>(f), static_cast<float>(r2));
        const std::complex<double> i(0, 1);
        const double expected =
            std::norm(std::exp(i * k * r1) / r1 + q * std::exp(i * k * r2) / r2) * r1 * r1;
        EXPECT_NEAR(out[b], expected, 1e-3 * expected + 1e-3) << b;
        lowest = std::min(lowest, static_cast<double>(out[b]));
        highest = std::max(highest, static_cast<double>(out[b]));
    }
    // Near doubling of the pressure in phase, near cancellation out of phase.
    EXPECT_GT(highest, 3.0);
    EXPECT_LT(lowest, 0.2);
    EXPECT_EQ(paths, 2);
}

// A thin wall 5 m high between a source and a receiver 1 m high, 20 m apart:
// with reflections off only the path over the top is left, and it carries
// the edge's share: with L = |ST| + |TR| = 10.779615 + 10.761046 (the top at
// x = 10.01) and R = 20, K = sqrt(k (L^2 - R^2) / 2L) and the Fresnel
// integrals at X = K sqrt(2/pi) as the table gives them, |c0 F|^2 (R/L)^2.
TEST_F(PressureTest, ThinWallWithoutReflectionsPassesTheDiffractedPathAlone) {
    NoReflections();
    HVGSourcePoint* s = Source(0, 0, 1);
    HVGBarrierPoint* w = Wall(10, 0, 5);
    HVGReceiverPoint* r = Receiver(20, 0, 1);
    Calculate({Line(s, {0, 0}, {10, 0}, {s}), Line(w, {10, 0}, {20, 0}, {w, r})}, {0, 1}, {20, 1},
              r);
    EXPECT_EQ(paths, 1);
    const double l = 10.779615 + 10.761046;
    for (int b = 7; b <= 20; ++b) {
        const double k = 2 * kPi * kBandCalculationFrequency[b] / 345;
        const double expected = EdgeEnergy(k, 20, l);
        EXPECT_NEAR(out[b], expected, 1e-3 * expected) << b;
    }
    // The wall shields: about 14 dB at 250 Hz, more above.
    EXPECT_LT(out[7], 0.05f);
    EXPECT_LT(out[20], out[7]);
}

// The terms a thread keeps for the paths that ask again never stand in for terms of other
// trees, bands or tables: each row over a wall with its ground reflections is the row the same
// calculation gives first after other tables emptied what was kept, in any order.
TEST_F(PressureTest, RowsDoNotDependOnWhatTheThreadCalculatedBefore) {
    const auto row = [&](float trees, int16 from, int16 to) {
        HVGSourcePoint* s = Source(0, 0, 1);
        HVGBarrierPoint* w = Wall(10, 0, 5);
        HVGReceiverPoint* r = Receiver(20, 0, 1);
        Calculate({Line(s, {0, 0}, {10, 0}, {s}), Line(w, {10, 0}, {20, 0}, {w, r})}, {0, 1},
                  {20, 1}, r, from, to, trees);
        return std::vector<float>(out + from, out + to + 1);
    };
    const HBandTables first = tables;
    HBandTables other = tables;
    for (int b = 0; b < kNumBands; ++b) {
        other.waveNumber[b] *= 1.01f;
        other.absorption[b] = 0.002f * b;
    }
    // Emptied by a calculation under other tables, then this calculation first.
    const auto fresh = [&](const HBandTables& t, float trees, int16 from, int16 to) {
        tables = &t == &first ? other : first;
        row(0, 6, 20);
        tables = t;
        return row(trees, from, to);
    };
    const struct {
        float trees;
        int16 from, to;
    } cases[] = {{0, 6, 20}, {0.5f, 6, 20}, {0, 6, 12}, {0, 13, 20}, {0.5f, 9, 16}};
    std::vector<std::vector<float>> kept;
    tables = first;
    for (const auto& c : cases) kept.push_back(row(c.trees, c.from, c.to));
    tables = other;
    const std::vector<float> otherRow = row(0, 6, 20);
    for (std::size_t i = std::size(cases); i-- > 0;) {
        const auto& c = cases[i];
        EXPECT_EQ(fresh(first, c.trees, c.from, c.to), kept[i]) << i;
    }
    EXPECT_EQ(fresh(other, 0, 6, 20), otherRow);
    EXPECT_NE(otherRow, kept[0]);
}

// Along flat ground with the source and receiver on it every detour is 0:
// all 2^(4 - 2) paths over the two ground breaks survive.
TEST_F(PressureTest, FlatProfileKeepsEveryPath) {
    NoReflections();
    HVGSourcePoint* s = Source(0, 0, 0);
    HVGGroundPoint* g1 = Ground(10, 0);
    HVGGroundPoint* g2 = Ground(20, 0);
    HVGReceiverPoint* r = Receiver(30, 0, 0);
    Calculate({Line(s, {0, 0}, {10, 0}, {s}), Line(g1, {10, 0}, {20, 0}, {g1}),
               Line(g2, {20, 0}, {30, 0}, {g2, r})},
              {0, 0}, {30, 0}, r);
    EXPECT_EQ(paths, 4);
}

// A vertex on the straight line from the source to the receiver (K = 0)
// passes one half of the wave. The path leaves the vertex 0.0996687 rad
// (atan 0.1) above the ground it came over, which reflects it: a quarter of
// the energy times |Q|^2 of that ground at that angle over the 20 m path.
TEST_F(PressureTest, VertexOnTheDirectLineCarriesHalfTheWave) {
    NoReflections();
    HVGSourcePoint* s = Source(0, 0, 1);
    HVGGroundPoint* top = Ground(10, 1);
    HVGReceiverPoint* r = Receiver(20, 0, 1);
    Calculate({Line(s, {0, 0}, {10, 1}, {s}), Line(top, {10, 1}, {20, 0}, {top, r})}, {0, 1},
              {20, 1}, r);
    EXPECT_EQ(paths, 1);
    for (int b = 7; b <= 20; ++b) {
        HGroundSurfaceImpedance ground(300);
        const HComplex q =
            ground.ReflectionCoefficient(0.0996687f, kBandCalculationFrequency[b], 20);
        EXPECT_NEAR(out[b], 0.25 * std::norm(q), 1e-5) << b;
    }
}

// A building row 0.3 m above the line of sight (at x = 10, N from its path
// difference) attenuates the path by its spectrum, capped per band; a second
// row adds 1.5 dB to the stronger one. Worked out: one row 0.327637 (50 Hz),
// 0.306672 (250 Hz), 0.273430 (630 Hz), 0.247326 (1000 Hz); with a second
// row 0.2 m above the line at x = 15: 0.231949, 0.217107, 0.193574, 0.175094.
// Band 6 is then refilled as e6 + 0.64 (e7 - e6): 0.314219 and 0.222450.
TEST_F(PressureTest, BuildingRowsOnThePath) {
    NoReflections();
    const int bands[] = {6, 7, 11, 13};
    const float one[] = {0.314219f, 0.306672f, 0.273430f, 0.247326f};
    const float two[] = {0.222450f, 0.217107f, 0.193574f, 0.175094f};
    HVGSourcePoint* s = Source(0, 0, 1);
    HVGReceiverPoint* r = Receiver(20, 0, 1);
    Calculate({Line(s, {0, 0}, {20, 0}, {s, Building(10, 0, 1.3f, 0), r})}, {0, 1}, {20, 1}, r);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[bands[i]], one[i], 1e-4) << bands[i];
    Calculate(
        {Line(s, {0, 0}, {20, 0}, {s, Building(10, 0, 1.3f, 0), Building(15, 0, 1.2f, 0), r})},
        {0, 1}, {20, 1}, r);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[bands[i]], two[i], 1e-4) << bands[i];
    // A row far above the line is capped: 10.33 dB at 1000 Hz.
    Calculate({Line(s, {0, 0}, {20, 0}, {s, Building(10, 0, 8, 0), r})}, {0, 1}, {20, 1}, r);
    EXPECT_NEAR(out[13], std::pow(10.0, -1.033), 1e-5);
}

// A reflective barrier puts the source one region up: with no reflection
// allowed nothing reaches the receiver, and the filled bands take the floors.
TEST_F(PressureTest, ReflectiveBarrierWithoutReflectionsPassesNothing) {
    NoReflections();
    HVGSourcePoint* s = Source(0, 0, 1);
    HVGReflectiveBarrierPoint* w = ReflectiveWall(10, 0, 3);
    HVGReceiverPoint* r = Receiver(20, 0, 1);
    Calculate({Line(s, {0, 0}, {10, 0}, {s}), Line(w, {10, 0}, {20, 0}, {w, r})}, {0, 1}, {20, 1},
              r);
    EXPECT_EQ(paths, 0);
    for (int b = 0; b <= 20; ++b) EXPECT_EQ(out[b], 0.0f) << b;
    for (int b = 21; b <= 23; ++b) EXPECT_EQ(out[b], 1.0e-15f) << b;
}

// Bands computed and filled: over 10 m of air absorbing a dB/m a band keeps
// 10^(-a); with 1 dB/m at band 6 and 0.5 at band 7 the bands below follow
// e6 + f^2 (e7 - e6) / 62500 (0.113730 at 63 Hz, 0.238386 at 200 Hz, band 0
// 0.1); with 0.1 at band 19 and 0.3 at band 20 the top bands take band 19's
// 0.794328, nearer 1 than band 20's 0.501187.
class BandRangeTest : public PressureTest {
protected:
    BandRangeTest() {
        NoReflections();
        for (int b = 6; b <= 20; ++b) tables.absorption[b] = 0.05f;
        tables.absorption[6] = 1.0f;
        tables.absorption[7] = 0.5f;
        tables.absorption[19] = 0.1f;
        tables.absorption[20] = 0.3f;
    }
    void Run(int16 from, int16 to) {
        for (float& v : out) v = -7;
        Flat(10, 1, 1, 300, from, to);
    }
};

TEST_F(BandRangeTest, FullRangeIsExtrapolated) {
    for (auto [from, to] : {std::pair<int16, int16>{6, 20}, {3, 23}, {12, 9}}) {
        Run(from, to);
        EXPECT_NEAR(out[0], 0.1f, 1e-6) << from;
        EXPECT_NEAR(out[1], 0.113730f, 2e-6) << from;
        EXPECT_NEAR(out[6], 0.238386f, 1e-6) << from;
        EXPECT_NEAR(out[7], 0.316228f, 1e-6) << from;
        EXPECT_NEAR(out[13], 0.891251f, 1e-6) << from;
        for (int b = 21; b <= 23; ++b) EXPECT_NEAR(out[b], 0.794328f, 1e-6) << b;
    }
}

TEST_F(BandRangeTest, PartRangesFillOnlyTheirBands) {
    Run(9, 12);
    for (int b = 0; b < kNumBands; ++b) {
        if (b >= 9 && b <= 12)
            EXPECT_NEAR(out[b], 0.891251f, 1e-6) << b;
        else
            EXPECT_EQ(out[b], -7.0f) << b;
    }
    // A high pass fills the top bands, a low pass the bottom ones.
    Run(14, 20);
    EXPECT_EQ(out[13], -7.0f);
    EXPECT_NEAR(out[22], 0.794328f, 1e-6);
    Run(6, 13);
    EXPECT_EQ(out[14], -7.0f);
    EXPECT_EQ(out[21], -7.0f);
    EXPECT_NEAR(out[0], 0.1f, 1e-6);
}

TEST_F(BandRangeTest, EqualAnchorsFillTheLowBandsAlike) {
    tables.absorption[6] = 0.5f;
    Run(6, 20);
    for (int b = 0; b <= 6; ++b) EXPECT_NEAR(out[b], 0.316228f, 1e-6) << b;
}

// The vertex factor: one half on the shadow boundary, nothing for the
// sentinels, and the asymptotic form taking over from the table at X = 20.
TEST(DiffractionFactor, Values) {
    HFastFresnelLookupTable table;
    const HComplex half = DiffractionFactor(18.2, 20, 20, 0);
    EXPECT_NEAR(half.real(), 0.5, 1e-6);
    EXPECT_NEAR(half.imag(), 0.0, 1e-6);
    EXPECT_EQ(DiffractionFactor(18.2, 20, 20, 2e6), HComplex(0.0));
    EXPECT_EQ(DiffractionFactor(18.2, 20, 20, -1.0e30), HComplex(0.0));
    EXPECT_EQ(DiffractionFactor(18.2, 20, 0.000001, 1), HComplex(0.0));
    // The table (at a node) and, beyond X = 20, the asymptotic form: far in
    // the shadow |c0 F| falls as 1 / (pi X sqrt 2).
    for (double x : {4.0, 10.0, 19.0, 25.0, 60.0}) {
        const double d = std::abs(DiffractionFactor(18.2, 20, 20, x / std::sqrt(2 / kPi)));
        if (x <= 25) {
            const std::complex<double> cs = testing::FresnelCS(x);
            const double exact = std::hypot(0.5 - cs.real(), 0.5 - cs.imag()) / std::sqrt(2.0);
            EXPECT_NEAR(d, exact, 2e-3 * exact) << x;
        }
        EXPECT_NEAR(d, 1 / (kPi * x * std::sqrt(2.0)), 0.05 / (kPi * x)) << x;
    }
}

// Flat value sqrt(k (L^2 - R^2) / 2L) = 1.914854 for k = 2, 6 + 6 round and
// R = 10; the wedge form at beta = 1.5 with departure - arrival = 3 gives
// 0.251009; blends at 0.75 (1.080983) and 2.45 (1.085563).
TEST(FresnelParameter, FlatWedgeAndBlends) {
    EXPECT_NEAR(FresnelParameter(2, 6, 6, 10, 4, 1, 0.3), 1.914854, 1e-5);
    EXPECT_NEAR(FresnelParameter(2, 6, 6, 10, 4, 1, 3.0), 1.914854, 1e-5);
    EXPECT_NEAR(FresnelParameter(2, 6, 6, 10, 4, 1, 1.5), 0.251009, 1e-5);
    EXPECT_NEAR(FresnelParameter(2, 6, 6, 10, 4, 1, 0.75), 1.080983, 1e-5);
    EXPECT_NEAR(FresnelParameter(2, 6, 6, 10, 4, 1, 2.45), 1.085563, 1e-5);
    EXPECT_EQ(FresnelParameter(2, 6, 6, 10, 4, 1, 2 * kPi), kHUndefined);
    EXPECT_EQ(FresnelParameter(2, 0, 0, 10, 4, 1, 0.3), kHUndefined);
    EXPECT_EQ(FresnelParameter(2, 4, 4, 10, 4, 1, 0.3),
              kHUndefined);  // the way round shorter than R
}

}  // namespace
}  // namespace vek
