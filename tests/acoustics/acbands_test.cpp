#include "acoustics/acbands.h"

#include <gtest/gtest.h>

#include <cmath>

#include "acoustics/acsettng.h"

namespace vek {
namespace {

TEST(Bands, FrequencyTables) {
    EXPECT_EQ(kBandNominalFrequency[0], 50.0f);
    EXPECT_EQ(kBandNominalFrequency[k1000HzBand], 1000.0f);
    EXPECT_EQ(kBandNominalFrequency[23], 10000.0f);
    // Band 6 is calculated at 50 Hz, and only bands 6 to 20 have a frequency.
    EXPECT_EQ(kBandCalculationFrequency[6], 50.0f);
    for (int b = 7; b <= 20; ++b) EXPECT_EQ(kBandCalculationFrequency[b], kBandNominalFrequency[b]);
    for (int b : {0, 1, 2, 3, 4, 5, 21, 22, 23}) EXPECT_EQ(kBandCalculationFrequency[b], 0.0f);
}

TEST(Bands, WaveNumbers) {
    EXPECT_FLOAT_EQ(WaveNumber(345.0f / 6.2831853f), 1.0f);  // k = 2 pi f / 345
    const HAFastWaveNumber k;
    EXPECT_EQ(HAFastWaveNumber::Shared(), k.Data());
    EXPECT_EQ(k[0], 0.0f);
    EXPECT_EQ(k[23], 0.0f);
    EXPECT_NEAR(k[6], 50 * 2 * 3.14159265 / 345, 1e-5);
    EXPECT_NEAR(k[13], 1000 * 2 * 3.14159265 / 345, 1e-4);
}

TEST(Bands, FreeFieldPressure) {
    // Band 13 at 10 m: k r = 182.12130, f / (k r) = 5.4908461, e^(i k r) = (0.995855, -0.090952).
    const std::complex<double> p = FreeFieldPressure(13, 10.0f);
    EXPECT_NEAR(std::abs(p), 5.4908461, 1e-5);
    EXPECT_NEAR(p.real(), 5.4908461 * 0.995855, 1e-3);
    EXPECT_NEAR(p.imag(), 5.4908461 * -0.090952, 1e-3);
}

// The bands without a frequency have no free field (0, not 0 / 0), and a
// distance below the engine's shortest is held there (not f / 0).
TEST(Bands, FreeFieldPressureOutsideItsRange) {
    for (int b : {-1, 0, 5, 21, 23, 24}) EXPECT_EQ(FreeFieldPressure(b, 10.0f), 0.0) << b;
    // Band 13 at 0.1 m: f / (k r) = 1000 / (18.212131 * 0.1) = 549.08461.
    const std::complex<double> shortest = FreeFieldPressure(13, 0.1f);
    EXPECT_NEAR(std::abs(shortest), 549.08461, 1e-3);
    for (float r : {0.0f, -0.0f, -5.0f, 0.05f, std::nanf("")})
        EXPECT_EQ(FreeFieldPressure(13, r), shortest) << r;
    for (int b = kFirstCalculatedBand; b <= kLastCalculatedBand; ++b)
        EXPECT_TRUE(std::isfinite(std::abs(FreeFieldPressure(b, 0.0f)))) << b;
}

TEST(ClosedForms, FresnelNumber) {
    const struct {
        float p, d;
        bool below;
        float expected;
    } cases[] = {
        {10.3f, 10.0f, false, 1.7391304f},  // 2 * 0.3 * 1000 / 345
        {10.3f, 10.0f, true, -1.7391304f},
        {9.5f, 10.0f, false, -1.0e30f},    // a negative path difference is invalid
        {10.000005f, 10.0f, false, 0.0f},  // inside +-1e-5
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FresnelNumber(c.p, c.d, c.below, 1000.0f), c.expected,
                    std::fabs(c.expected) * 1e-5 + 1e-6)
            << c.p << " " << c.d << " " << c.below;
}

TEST(ClosedForms, EdgeFresnelNumber) {
    // A(0,0) B(10,5) C(20,0) at 500 Hz: p - d = 2 sqrt(125) - 20 = 2.3606798, N = 6.842550.
    EXPECT_NEAR(EdgeFresnelNumber({0, 0}, {10, 5}, {20, 0}, 500), 6.842550f, 1e-4);
    // B below the line of sight: the same detour, negative.
    EXPECT_NEAR(EdgeFresnelNumber({0, 0}, {10, -5}, {20, 0}, 500), -6.842550f, 1e-4);
    // The points must follow each other in x.
    EXPECT_EQ(EdgeFresnelNumber({0, 0}, {-1, 5}, {20, 0}, 500), -1.0e30f);
    EXPECT_EQ(EdgeFresnelNumber({0, 0}, {25, 5}, {20, 0}, 500), -1.0e30f);
}

// 0 dB up to N = -0.25, 4.77 - 9.54 sqrt(|N|) to 0, 10 log10(20 N + 3) above, 25 dB cap.
TEST(ClosedForms, BarrierAttenuation) {
    const struct {
        float n, expected;
    } cases[] = {
        {-1.0e30f, -1.0e30f},  // the sentinel passes through
        {-1.0f, 0.0f},        {-0.25f, 0.0f},     {-0.1f, 1.7531871f},  // 4.77 - 9.54 * 0.31622777
        {0.0f, 4.77f},        {0.5f, 11.139434f},                       // 10 log10(13)
        {1.0f, 13.617278f},                                             // 10 log10(23)
        {15.6f, 24.983106f},  // 10 log10(315), just below the cap
        {15.7f, 25.0f},       {20.0f, 25.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BarrierAttenuation(c.n), c.expected, std::fabs(c.expected) * 1e-6 + 1e-5)
            << c.n;
}

TEST(ClosedForms, TwoEdgeAttenuation) {
    // B(10,8) dominates: N_B = 12.599732, A1 = 10 log10(254.99465) = 24.065311; from B,
    // edge C(20,5) has N = 0.2318469, A2 = 10 log10(7.636938) = 8.829192. s = 10, L = 30:
    // X = 6 e^-0.5 + 1.3 (e^-11.6667 - 1) = 2.339195; A1 + A2 - (1 - e^-4.414596) X = 30.583611.
    EXPECT_NEAR(TwoEdgeAttenuation({0, 0}, {10, 8}, {20, 5}, {30, 0}, 500), 30.583611f, 1e-3);
    // Edges in one place (s = 0, X = 6): A2 is the second edge at N = 0, 4.77 dB, and
    // the result is A1 + 4.77 - 6 (1 - e^-2.385) = 20.298231 - 0.677466 = 19.620765.
    EXPECT_NEAR(TwoEdgeAttenuation({0, 0}, {10, 5}, {10, 5}, {30, 0}, 500), 19.620765f, 1e-3);
    // An edge out of order makes the pair invalid, as does a path without horizontal length.
    EXPECT_EQ(TwoEdgeAttenuation({0, 0}, {-5, 8}, {20, 5}, {30, 0}, 500), -1.0e30f);
    EXPECT_EQ(TwoEdgeAttenuation({0, 0}, {0, 8}, {0, 5}, {0, 0}, 500), -1.0e30f);
}

TEST(ClosedForms, CriticalFrequency) {
    // 0.3 * 345 / (2 * 0.5)
    EXPECT_NEAR(CriticalFrequency(10.5f, 10.0f), 103.5f, 1e-3);
    EXPECT_EQ(CriticalFrequency(10.000001f, 10.0f), 0.0f);
    HAcousticSettings& s = AcousticSettings();
    const float saved = s.CRITIAL_FRESNEL_NUMBER;
    s.CRITIAL_FRESNEL_NUMBER = 0.6f;  // the formula reads the setting in force
    EXPECT_NEAR(CriticalFrequency(10.5f, 10.0f), 207.0f, 1e-3);
    s.CRITIAL_FRESNEL_NUMBER = saved;
}

TEST(ClosedForms, BuildingRowAttenuation) {
    // A(0,0) B(10,5) C(20,0) at 1000 Hz: N = 13.685100, A = 10 log10(276.702) = 24.420123.
    EXPECT_NEAR(BuildingRowAttenuation({0, 0}, {10, 5}, {20, 0}, 0.0f, 1000), 24.420123f, 1e-3);
    // With gaps 0.1: -10 log10(10^-2.4420123 + 0.1) = 9.845816, bounded by 10 dB.
    EXPECT_NEAR(BuildingRowAttenuation({0, 0}, {10, 5}, {20, 0}, 0.1f, 1000), 9.845816f, 1e-3);
    for (float h : {0.5f, 2.0f, 10.0f, 50.0f})
        EXPECT_LE(BuildingRowAttenuation({0, 0}, {10, h}, {20, 0}, 0.1f, 4000), 10.0f) << h;
    // A grazing row (N = 0, 4.77 dB) with gaps of 2 would give -3.68 dB: answered as 0.
    EXPECT_EQ(BuildingRowAttenuation({0, 0}, {10, 0}, {20, 0}, 2.0f, 1000), 0.0f);
}

TEST(ClosedForms, DiffractionParameter) {
    // sqrt((12 - 10) * 2 * (12 + 10) / 24)
    EXPECT_NEAR(DiffractionParameter(2, 10, 12), 1.9148542f, 1e-6);
    EXPECT_EQ(DiffractionParameter(2, 10, 10), 0.0f);
    EXPECT_EQ(DiffractionParameter(2, 10, 9), -1.0e30f);
    EXPECT_EQ(DiffractionParameter(2, -1, 0.000001f), -1.0e30f);
    EXPECT_EQ(DiffractionParameter(2, -5, -1), -1.0e30f);
}

TEST(ClosedForms, FoliageAttenuation) {
    const struct {
        float d;
        int band;
        float expected;
    } cases[] = {
        {15, 20, 2.0f},   {50, 13, 3.0f},  // 50 m * 0.06 dB/m
        {250, 23, 24.0f}, {9.9f, 23, 0.0f}, {10, 0, 0.0f},   {10, 6, 1.0f},
        {20, 6, 0.8f},    {199, 9, 9.95f},  {200, 9, 10.0f}, {100, 2, 2.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FoliageAttenuation(c.d, c.band), c.expected, 1e-5) << c.d << " " << c.band;
}

// Pure-tone absorption in dB per metre, worked out from the standard's formula
// (and, for the first two, its tables: 4.66 and 33.1 dB/km).
TEST(ClosedForms, AtmosphericAbsorption) {
    const struct {
        float t, h, f;
        double expected;
    } cases[] = {
        {293.15f, 50, 1000, 0.0046647319}, {283.15f, 70, 4000, 0.033058598},
        {293.15f, 50, 50, 7.8081272e-05},  {273.15f, 20, 2000, 0.034693967},
        {303.15f, 80, 500, 0.0029021264},  {293.15f, 10, 8000, 0.17583521},
        {288.15f, 70, 250, 0.0011243331},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AtmosphericAbsorption(c.t, c.h, 1.0f, c.f), c.expected, c.expected * 1e-5)
            << c.t << " " << c.h << " " << c.f;
    EXPECT_NEAR(AtmosphericAbsorption(293.15f, 50, 250.0f, 1000), 250 * 0.0046647319, 1e-5);
    EXPECT_EQ(AtmosphericAbsorption(0.000001f, 50, 1.0f, 1000), -1.0e30f);
}

TEST(ClosedForms, AbsorptionPerBand) {
    HAcousticSettings& s = AcousticSettings();
    const HAcousticSettings saved = s;
    s.TEMPERATURE = 293.15f;
    s.RELATIVEHUMIDITY = 50;
    float absorption[kNumBands];
    FillAtmosphericAbsorption(absorption);
    for (int b : {0, 1, 2, 3, 4, 5, 21, 22, 23}) EXPECT_EQ(absorption[b], 0.0f) << b;
    EXPECT_NEAR(absorption[13], 0.0046647319, 1e-7);
    EXPECT_NEAR(absorption[6], 7.8081272e-05, 1e-9);  // band 6 absorbs as 50 Hz
    s = saved;
}

}  // namespace
}  // namespace vek
