#include "acoustics/impednce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "acoustics/acsettng.h"

namespace vek {
namespace {

// Keeps the engine settings and builds the fast tables for one test.
class FastTables : public ::testing::Test {
protected:
    FastTables() { HFastSurfaceImpedance::BuildTables(); }
    ~FastTables() override {
        HFastSurfaceImpedance::FreeTables();
        AcousticSettings() = saved_;
    }
    HAcousticSettings saved_ = AcousticSettings();
};

void ExpectComplexNear(HComplex actual, HComplex expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.real(), expected.real(), tolerance) << what;
    EXPECT_NEAR(actual.imag(), expected.imag(), tolerance) << what;
}

// 300 cgs rayls at 500 Hz: X = 500 / 300000 = 1/600, 600^0.75 = 121.2326 and
// 600^0.73 = 106.6644, so Z = 407.1 (1 + 0.051 * 121.2326, 0.077 * 106.6644)
// = (2924.1087, 3343.8150).
TEST(SurfaceImpedance, DelanyBazley) {
    ExpectComplexNear(DelanyBazleyImpedance(300000, 500, 1e-5), {2924.108698, 3343.814990}, 1e-4,
                      "300 cgs, 500 Hz");
    // Only the ratio f / sigma counts.
    ExpectComplexNear(DelanyBazleyImpedance(150000, 250, 1e-5), {2924.108698, 3343.814990}, 1e-4,
                      "150 cgs, 250 Hz");
    ExpectComplexNear(DelanyBazleyImpedance(150000, 400, 1e-5), {2176.372508, 2372.655325}, 1e-4,
                      "150 cgs, 400 Hz");
    EXPECT_EQ(DelanyBazleyImpedance(0.000009, 500, 1e-5), HComplex(0.0));
    EXPECT_NE(DelanyBazleyImpedance(0.000009, 500, 1e-15), HComplex(0.0));
}

// Worked out from the formulas for each case: Z, the admittance 407.1 / Z,
// Rp = (s - beta) / (s + beta) with s = sin(angle), w^2 = 0.5i k r (s + beta)^2 /
// (1 + s beta) with k = 0.018212131 f, F by the series (|w^2| < 10) or the
// asymptotic sum, and Q = Rp + (1 - Rp) F. The comment gives |w^2| and the
// closed form F(w) = 1 + i sqrt(pi) w e^(-w^2) erfc(-i w), which the series
// meets to 1e-7 and the 10-term asymptotic sum to about 3e-6 here.
struct GroundCase {
    float cgs, f, angle, distance;
    HComplex rp, q;
};
const GroundCase kGroundCases[] = {
    // |w^2| = 13.763 (asymptotic), F = (-0.0257043, 0.0295817), closed form (-0.0257017, 0.0295819)
    {300, 500, 0.1f, 100, {0.0515401, 0.4529447}, {0.0405595, 0.4926443}},
    // |w^2| = 1.3711 (series), F = (0.1196589, 0.2373848)
    {20000, 1000, 0.05f, 50, {0.8116513, 0.1873770}, {0.8786694, 0.2096667}},
    // |w^2| = 16.39, F = (-0.0112122, 0.0294404)
    {150, 400, 0.3f, 30, {0.4637671, 0.3579956}, {0.4682943, 0.3777964}},
    // 1500 m is limited to 1000 m: |w^2| = 42.741, F = (-0.0107887, 0.0054448)
    {5000, 2000, 0.02f, 1500, {-0.3007265, 0.4386381}, {-0.3123714, 0.4504526}},
    // |w^2| = 0.0036397, F = (0.9631324, 0.0980167)
    {500, 50, 0.01f, 20, {-0.1174162, 0.4708226}, {1.0049520, 0.1268836}},
    // |w^2| = 394.25, F = (-0.0003670, 0.0012154)
    {40, 4000, 0.5f, 10, {-0.2185989, 0.1494114}, {-0.2188645, 0.1509473}},
};

TEST(SurfaceImpedance, ExactReflectionCoefficient) {
    for (const GroundCase& c : kGroundCases) {
        HSurfaceImpedance z(c.cgs);
        const HComplex q = z.ReflectionCoefficient(c.angle, c.f, c.distance);
        ExpectComplexNear(z.PlaneWaveReflectionCoefficient(), c.rp, 2e-6, "Rp");
        ExpectComplexNear(q, c.q, 2e-6, "Q");
        // The grazing angle counts by its size.
        EXPECT_EQ(z.ReflectionCoefficient(-c.angle, c.f, c.distance), q);
    }
}

TEST_F(FastTables, FastReflectionCoefficientFollowsTheExactOne) {
    for (const GroundCase& c : kGroundCases) {
        HGroundSurfaceImpedance z(c.cgs);
        const HComplex q = z.ReflectionCoefficient(c.angle, c.f, c.distance);
        // The impedance comes from the table, and it holds the formula's values.
        ExpectComplexNear(z.PlaneWaveReflectionCoefficient(), c.rp, 2e-6, "Rp");
        // F comes from a bilinear table; the table's resolution bounds the difference.
        EXPECT_LT(std::abs(q - c.q), 5e-3) << c.cgs << " " << c.f;
    }
}

TEST_F(FastTables, ImpedanceTableAndItsMisses) {
    const VFastImpedance& v = TheVFastImpedance();
    const HComplex hit = v.LookUpImpedance(500, 300);
    EXPECT_EQ(hit, DelanyBazleyImpedance(300000, 500, 1e-5));
    // A key or a frequency the table does not hold is computed.
    ExpectComplexNear(v.LookUpImpedance(500, 301), {2930.398601, 3351.947950}, 1e-4, "301 cgs");
    ExpectComplexNear(v.LookUpImpedance(510, 300), DelanyBazleyImpedance(300000, 510, 1e-5), 1e-9,
                      "510 Hz");
    // Every row and band agrees with the formula, 0.1 and 5.5 cgs included.
    for (float key : kFlowResistivityTable)
        for (float f : {50.0f, 1000.0f, 10000.0f})
            ExpectComplexNear(v.LookUpImpedance(f, key),
                              DelanyBazleyImpedance(1000.0f * key, f, 1e-5), 1e-9, "row");
}

// The impedance and admittance a reflection works with are those of the
// table or the formula, exactly, however many grounds and frequencies take
// turns (the last ones asked for are kept), and with or without the table.
TEST_F(FastTables, SetGeometryAnswersTheTableOrTheFormulaExactly) {
    const float grounds[] = {300, 301, 20000, 5.5f, 0.1f, 0, 150, 1570, 77.7f};
    const float frequencies[] = {50, 250, 315, 1000, 5000, 510, 63};
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 2) HFastSurfaceImpedance::FreeTables();
        for (const float f : frequencies)
            for (const float cgs : grounds) {
                HGroundSurfaceImpedance z(cgs);
                z.SetGeometry(0.25f, f);
                const HComplex expected =
                    TheVFastImpedance().LookUpImpedance(f, cgs <= 0 ? 1.0f : cgs);
                EXPECT_EQ(z.GetImpedance(), expected) << cgs << " " << f << " " << pass;
                EXPECT_EQ(z.GetAdmittance(), kAirImpedance / expected) << cgs << " " << f;
                EXPECT_EQ(z.GetSineOfAngle(), std::sin(0.25f));
            }
    }
    HFastSurfaceImpedance::BuildTables();
}

// A ground's reflection coefficient asked again on a thread is the one calculated, to the bit,
// and leaves the impedance, admittance and sine the calculation leaves, whatever grounds and
// arguments came in between; a changed ground-wave distance or magnitude step, or tables built
// again under other term counts, answer anew.
TEST_F(FastTables, AReflectionCoefficientAskedAgainIsTheOneCalculated) {
    const auto expectFresh = [](const char* what) {
        for (int round = 0; round < 2; ++round)
            for (const GroundCase& c : kGroundCases)
                for (const float angle : {c.angle, -c.angle, 0.7f}) {
                    HGroundSurfaceImpedance kept(c.cgs), fresh(c.cgs);
                    const HComplex q = kept.ReflectionCoefficient(angle, c.f, c.distance);
                    const HComplex expected =
                        fresh.HSurfaceImpedance::ReflectionCoefficient(angle, c.f, c.distance);
                    EXPECT_EQ(q, expected) << what << " " << c.cgs << " " << angle;
                    EXPECT_EQ(kept.GetImpedance(), fresh.GetImpedance()) << what;
                    EXPECT_EQ(kept.GetAdmittance(), fresh.GetAdmittance()) << what;
                    EXPECT_EQ(kept.GetSineOfAngle(), fresh.GetSineOfAngle()) << what;
                }
    };
    expectFresh("first");
    HAcousticSettings& s = AcousticSettings();
    s.MAXIMUM_GROUND_WAVE_DISTANCE = 40;
    expectFresh("ground-wave distance");
    s.FOUR_LOG10_1_1 *= 1.5f;
    expectFresh("magnitude step");
    s = saved_;
    s.NUM_HIGH_GROUND_WAVE_TERMS = 1;
    s.NUM_LOW_GROUND_WAVE_TERMS = 2;
    HFastSurfaceImpedance::BuildTables();
    expectFresh("tables built again");
}

TEST_F(FastTables, FlowResistivityZeroIsOneCgsRayl) {
    HGroundSurfaceImpedance zero(0.0f), one(1.0f);
    zero.SetGeometry(0.1f, 500);
    one.SetGeometry(0.1f, 500);
    EXPECT_EQ(zero.GetImpedance(), one.GetImpedance());
    EXPECT_EQ(zero.ReflectionCoefficient(0.1f, 500, 100),
              one.ReflectionCoefficient(0.1f, 500, 100));
    // The exact model keeps a vanishing impedance: Rp = 0 and no undefined admittance.
    HSurfaceImpedance exact;
    const HComplex q = exact.ReflectionCoefficient(0.1f, 500, 100);
    EXPECT_EQ(exact.PlaneWaveReflectionCoefficient(), HComplex(0.0));
    EXPECT_TRUE(std::isfinite(q.real()) && std::isfinite(q.imag()));
}

TEST_F(FastTables, PathsBeyondTheGroundWaveDistance) {
    HGroundSurfaceImpedance z(300);
    const HComplex at1000 = z.ReflectionCoefficient(0.1f, 500, 1000);
    EXPECT_EQ(z.ReflectionCoefficient(0.1f, 500, 5000), at1000);
    // |w^2| = 137.63 at 1000 m: Q = (0.0502082, 0.4565554) by the asymptotic sum.
    EXPECT_LT(std::abs(at1000 - HComplex(0.0502082, 0.4565554)), 1e-3);
    AcousticSettings().MAXIMUM_GROUND_WAVE_DISTANCE = 100;
    EXPECT_LT(std::abs(z.ReflectionCoefficient(0.1f, 500, 5000) - kGroundCases[0].q), 5e-3);
}

TEST(BoundaryLossFactor, SeriesAndAsymptoticSum) {
    // |w^2| = 9.99 is still the 30-term series, which meets the closed form
    // 1 + i sqrt(pi) w e^(-w^2) erfc(-i w) = (-0.0608289, 0.0002569).
    ExpectComplexNear(HSurfaceImpedance::ExactBoundaryLossFactor(9.99), {-0.0608289, 0.0002569},
                      1e-6, "series at 9.99");
    // At 10 the 10-term asymptotic sum takes over:
    // -(1/20 + 3/400 + 15/8000 + ... + 654729075/1.024e13) = -0.0608050, real.
    ExpectComplexNear(HSurfaceImpedance::ExactBoundaryLossFactor(10.0), {-0.0608049812, 0.0}, 1e-9,
                      "asymptotic at 10");
    // w^2 beyond MAX_NUMERICAL_DISTANCE is taken at 8000 + 0i.
    EXPECT_EQ(HSurfaceImpedance::ExactBoundaryLossFactor(HComplex(0, 9000)),
              HSurfaceImpedance::ExactBoundaryLossFactor(8000.0));
    ExpectComplexNear(HSurfaceImpedance::ExactBoundaryLossFactor(0.0), 1.0, 1e-15, "w2 = 0");
}

TEST(BoundaryLossFactor, TermCountsComeFromTheSettings) {
    HAcousticSettings& s = AcousticSettings();
    const HAcousticSettings saved = s;
    s.NUM_HIGH_GROUND_WAVE_TERMS = 1;  // -(2! / (1! 2 (2 w^2))) = -1/20 at w^2 = 10
    EXPECT_NEAR(HSurfaceImpedance::ExactBoundaryLossFactor(10.0).real(), -0.05, 1e-15);
    s.GROUND_WAVE_TRANSION_FREQ = 20;  // 10 is now in the series
    s.NUM_LOW_GROUND_WAVE_TERMS = 1;   // S = w^2: F = 1 + e^-10 (i sqrt(10 pi) - 20)
    const HComplex f = HSurfaceImpedance::ExactBoundaryLossFactor(10.0);
    EXPECT_NEAR(f.real(), 1 - 20 * std::exp(-10.0), 1e-12);
    EXPECT_NEAR(f.imag(), std::sqrt(10 * 3.14159265358979) * std::exp(-10.0), 1e-12);
    s = saved;
}

// The fast factor against the exact one over the whole grid: bilinear
// interpolation in magnitude and phase stays within about 1.4 % of |F| = 1.
TEST_F(FastTables, FastFactorOverTheGrid) {
    const HFastSurfaceImpedance fast;
    double worst = 0;
    for (double decade = -4.4; decade < 3.8; decade += 0.0137)
        for (double phase = -0.2; phase < 1.48; phase += 0.0231) {
            const HComplex w2 = std::polar(std::pow(10.0, decade), phase);
            worst = std::max(worst, std::abs(fast.BoundaryLossFactor(w2) -
                                             HSurfaceImpedance::ExactBoundaryLossFactor(w2)));
        }
    EXPECT_LT(worst, 0.02);
}

// Where F points near -1 its phase lies on either side of +-pi in neighbouring
// cells; interpolating the raw phases went through 0 and turned F's sign.
TEST_F(FastTables, FastFactorAcrossThePhaseCut) {
    const HFastSurfaceImpedance fast;
    for (double magnitude : {50.0, 100.0, 1000.0}) {
        // Between phase rows 2 and 3 (-0.0301 and 0.0589), where F ~ -1 / (2 w^2).
        const HComplex w2 = std::polar(magnitude, 0.0144);
        const HComplex exact = HSurfaceImpedance::ExactBoundaryLossFactor(w2);
        const HComplex f = fast.BoundaryLossFactor(w2);
        EXPECT_LT(f.real(), 0) << magnitude;
        EXPECT_LT(std::abs(f - exact), 0.05 * std::abs(exact)) << magnitude;
    }
}

// Magnitudes below 1 fall into the cell below them: just above a grid node
// the answer is the node's value, not an extrapolation from the next cell.
TEST_F(FastTables, FastFactorBelowMagnitudeOne) {
    const HFastSurfaceImpedance fast;
    for (int j : {5, 10, 20, 26, 30}) {
        const HComplex w2 = std::polar(BoundaryLossMagnitude(j) * 1.0001,
                                       static_cast<double>(BoundaryLossPhase(5)));
        EXPECT_LT(
            std::abs(fast.BoundaryLossFactor(w2) - HSurfaceImpedance::ExactBoundaryLossFactor(w2)),
            2e-5)
            << j;
    }
}

TEST_F(FastTables, FastFactorAtTheEndsOfTheGrid) {
    const HFastSurfaceImpedance fast;
    // 1.4641^72 is the last magnitude: from there on F = 0.
    EXPECT_EQ(fast.BoundaryLossFactor(BoundaryLossMagnitude(99) * 1.001), HComplex(0.0));
    EXPECT_EQ(fast.BoundaryLossFactor(1e30), HComplex(0.0));
    // Below 1e-15 the first column serves; F is then close to 1.
    EXPECT_LT(std::abs(fast.BoundaryLossFactor(1e-16) - 1.0), 0.02);
    EXPECT_LT(std::abs(fast.BoundaryLossFactor(0.0) - 1.0), 0.02);
    // Undefined arguments give an undefined answer, not a read outside the table.
    const HComplex nan = fast.BoundaryLossFactor(HComplex(std::nan(""), 0));
    EXPECT_TRUE(std::isnan(nan.real()) || nan == HComplex(0.0));
}

// NRC 0.05 k picks row k of the table; 32-bit coefficients just below their
// decimal value pick the row below.
TEST(BarrierImpedance, NoiseReductionCoefficient) {
    const struct {
        float nrc, mks;
    } cases[] = {
        {0.0f, 20000000}, {0.05f, 5000000}, {0.30f, 300000},      {0.35f, 300000},
        {0.40f, 150000},  {0.5f, 102000},   {0.95f, 10000},       {1.0f, 100},
        {1.5f, 100},      {-0.1f, 100},     {std::nanf(""), 100},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(HBarrierSurfaceImpedance(c.nrc).GetFlowResistivity(), c.mks) << c.nrc;
}

TEST_F(FastTables, BarrierReflectionCoefficient) {
    EXPECT_EQ(HBarrierSurfaceImpedance(0.0f).ReflectionCoefficient(0.7f, 1000, 10), HComplex(1.0));
    for (float nrc : {1.0f, 1.5f, -0.1f})
        EXPECT_EQ(HBarrierSurfaceImpedance(nrc).ReflectionCoefficient(0.7f, 1000, 10),
                  HComplex(0.0))
            << nrc;
    // NRC 0.5, 102 cgs rayls at 1000 Hz: Z = (1073.4792, 917.2125), s = sin 0.7 = 0.6442177,
    // Rp = (0.4251815, 0.3091522), whatever the distance.
    HBarrierSurfaceImpedance half(0.5f);
    ExpectComplexNear(half.ReflectionCoefficient(-0.7f, 1000, 10), {0.4251815, 0.3091522}, 2e-6,
                      "NRC 0.5");
    EXPECT_EQ(half.ReflectionCoefficient(0.7f, 1000, 900),
              half.ReflectionCoefficient(0.7f, 1000, 1));
}

// A copy, constructed or assigned, is the original member by member: both
// flow resistivities and what the last SetGeometry computed, for every kind.
template <class Impedance>
void ExpectCopiesEqual(Impedance z, const char* kind) {
    z.SetGeometry(0.3f, 500);
    const Impedance copy(z);
    Impedance assigned;
    assigned = z;
    const Impedance* copies[] = {&copy, &assigned};
    for (const Impedance* c : copies) {
        EXPECT_EQ(c->GetFlowResistivity(), z.GetFlowResistivity()) << kind;
        EXPECT_EQ(c->GetNominalFlowResistivity(), z.GetNominalFlowResistivity()) << kind;
        EXPECT_EQ(c->GetImpedance(), z.GetImpedance()) << kind;
        EXPECT_EQ(c->GetAdmittance(), z.GetAdmittance()) << kind;
        EXPECT_EQ(c->GetSineOfAngle(), z.GetSineOfAngle()) << kind;
    }
    EXPECT_NE(copy.GetImpedance(), HComplex(0.0)) << kind;  // there was something to copy
}

TEST_F(FastTables, CopiesAndPrinting) {
    HGroundSurfaceImpedance z(300);
    EXPECT_FLOAT_EQ(z.GetNominalFlowResistivity(), 300000);
    z.SetFlowResistivity(150000);
    ExpectCopiesEqual<HSurfaceImpedance>(z, "exact");
    ExpectCopiesEqual<HGroundSurfaceImpedance>(z, "ground");
    ExpectCopiesEqual<HBarrierSurfaceImpedance>(HBarrierSurfaceImpedance(0.5f), "barrier");

    std::ostringstream out;
    out << HGroundSurfaceImpedance(300);
    EXPECT_EQ(out.str(), "300000 mks rayls");
}

}  // namespace
}  // namespace vek
