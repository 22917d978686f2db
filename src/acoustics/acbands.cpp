/*
 * Holds the frequency band tables and the formulas for sound loss on a path: edges, building rows,
 * foliage and air. Edge losses go from path lengths to a Fresnel number and from there to an
 * attenuation. kHUndefined marks a geometry without a result and is passed along, so callers must
 * test for it before doing arithmetic. The one piece of shared state is the pointer to the wave
 * number table of the newest HAFastWaveNumber.
 */
#include "acoustics/acbands.h"

#include <cmath>

#include "acoustics/acsettng.h"

namespace vek {
namespace {

// Not owned: it points into a living HAFastWaveNumber and is null when none has published a table.
const float32* sharedWaveNumbers = nullptr;

bool NearZero(double v) { return -kHNearZero < v && v < kHNearZero; }

bool ValidBand(int band) { return 0 <= band && band < kNumBands; }

bool CalculatedBand(int band) {
    return kFirstCalculatedBand <= band && band <= kLastCalculatedBand;
}

}  // namespace

const float32 kBandNominalFrequency[kNumBands] = {
    50,  63,   80,   100,  125,  160,  200,  250,  315,  400,  500,  630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
};

// A 0 marks a band that is not calculated; FillAtmosphericAbsorption tests for it.
const float32 kBandCalculationFrequency[kNumBands] = {
    0,   0,    0,    0,    0,    0,    50,   250,  315,  400, 500, 630,
    800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 0,   0,   0,
};

// Foliage of the octave bands 63 Hz to 8 kHz, three bands each.
const float32 kFoliageAttenuation[kNumBands][4] = {
    {0, 0, 0.02f, 4.0f},  {0, 0, 0.02f, 4.0f},  {0, 0, 0.02f, 4.0f},  {0, 0, 0.03f, 6.0f},
    {0, 0, 0.03f, 6.0f},  {0, 0, 0.03f, 6.0f},  {0, 1, 0.04f, 8.0f},  {0, 1, 0.04f, 8.0f},
    {0, 1, 0.04f, 8.0f},  {0, 1, 0.05f, 10.0f}, {0, 1, 0.05f, 10.0f}, {0, 1, 0.05f, 10.0f},
    {0, 1, 0.06f, 12.0f}, {0, 1, 0.06f, 12.0f}, {0, 1, 0.06f, 12.0f}, {0, 1, 0.08f, 16.0f},
    {0, 1, 0.08f, 16.0f}, {0, 1, 0.08f, 16.0f}, {0, 2, 0.09f, 18.0f}, {0, 2, 0.09f, 18.0f},
    {0, 2, 0.09f, 18.0f}, {0, 3, 0.12f, 24.0f}, {0, 3, 0.12f, 24.0f}, {0, 3, 0.12f, 24.0f},
};

float32 WaveNumber(float32 f) { return f * 0.018212131f; }

HAFastWaveNumber::HAFastWaveNumber() : k_(new float32[kNumBands]) {
    for (int b = 0; b < kNumBands; ++b) k_[b] = WaveNumber(kBandCalculationFrequency[b]);
    sharedWaveNumbers = k_.get();
}

HAFastWaveNumber::~HAFastWaveNumber() {
    // Only the publisher withdraws its table: when an older object dies after a newer one was
    // made, the newer table stays shared.
    if (sharedWaveNumbers == k_.get()) sharedWaveNumbers = nullptr;
}

const float32* HAFastWaveNumber::Shared() { return sharedWaveNumbers; }

void FillAtmosphericAbsorption(float32 absorption[kNumBands]) {
    const HAcousticSettings& s = AcousticSettings();
    for (int b = 0; b < kNumBands; ++b) {
        const float32 f = kBandCalculationFrequency[b];
        // Distance 1 makes each entry the absorption per unit of distance, to be multiplied by the
        // path length.
        absorption[b] =
            f == 0 ? 0.0f : AtmosphericAbsorption(s.TEMPERATURE, s.RELATIVEHUMIDITY, 1.0f, f);
    }
}

HComplex FreeFieldPressure(int band, float32 r) {
    if (!CalculatedBand(band)) return 0.0;
    // Written with a negation so that a NaN distance is also replaced.
    if (!(r >= kShortestDistance)) r = kShortestDistance;
    const double f = kBandCalculationFrequency[band];
    const double k = WaveNumber(kBandCalculationFrequency[band]);
    // k is proportional to f, so the magnitude is about 54.9 / r in every band; only the phase
    // depends on the band.
    return (f / (k * r)) * std::exp(HComplex(0.0, 1.0) * k * static_cast<double>(r));
}

float32 FresnelNumber(float32 p, float32 d, bool below, float32 f) {
    const float32 delta = p - d;
    // Tested before the sign, so a difference slightly below zero from rounding counts as grazing,
    // not as undefined.
    if (NearZero(delta)) return 0.0f;
    if (delta < 0) return kHUndefined;
    const float32 s = below ? -1.0f : 1.0f;
    return s * 2.0f * delta * f / kSpeedOfSound;
}

float32 EdgeFresnelNumber(const HPoint& a, const HPoint& b, const HPoint& c, float32 f) {
    // The points must come in order of X, with the edge b between the ends.
    if (a.X() > b.X() || b.X() > c.X()) return kHUndefined;
    const HSegment ab(a, b), bc(b, c), ac(a, c);
    const float32 p = ab.Length() + bc.Length();
    const float32 d = ac.Length();
    // B below the line of sight from A to C.
    const bool below = ab.Slope() < ac.Slope();
    return FresnelNumber(p, d, below, f);
}

float32 BarrierAttenuation(float32 n) {
    // Must come first, or the undefined marker would be taken for an ordinary number. The pieces
    // below meet: n = -0.25 gives 4.77 - 9.54 * 0.5 = 0, and n = 0 gives 4.77 from either formula.
    if (n <= kHUndefined) return kHUndefined;
    if (n <= -0.25f) return 0.0f;
    if (n >= 15.7f) return 25.0f;
    if (n <= 0) return 4.77f - 9.54f * std::sqrt(std::fabs(n));
    return 10.0f * std::log10(20.0f * n + 3.0f);
}

float32 TwoEdgeAttenuation(const HPoint& a, const HPoint& b, const HPoint& c, const HPoint& d,
                           float32 f) {
    const float32 nb = EdgeFresnelNumber(a, b, d, f);
    const float32 nc = EdgeFresnelNumber(a, c, d, f);
    if (nb == kHUndefined || nc == kHUndefined) return kHUndefined;
    const float32 s = c.X() - b.X();
    const float32 l = d.X() - a.X();
    if (NearZero(l)) return kHUndefined;
    // The dominant edge alone, then the other edge seen from the dominant one.
    float32 a1, a2;
    // The edge with the larger number dominates, and a tie goes to c. If b dominates, c is judged
    // on the path from b to d; otherwise b on the path from a to c. b must not lie beyond c.
    if (nb > nc) {
        a1 = BarrierAttenuation(nb);
        a2 = BarrierAttenuation(EdgeFresnelNumber(b, c, d, f));
    } else {
        a1 = BarrierAttenuation(nc);
        a2 = BarrierAttenuation(EdgeFresnelNumber(a, b, c, f));
    }
    // The correction shrinks as the edges move apart: x is 6 for s = 0 and about 0.04 for s = l,
    // where the two losses nearly add up.
    const float32 x =
        6.0f * std::exp(-3.0f * s / (2.0f * l)) + 1.3f * (std::exp(-35.0f * s / l) - 1.0f);
    return a1 + a2 - (1.0f - std::exp(-a2 / 2.0f)) * x;
}

float32 CriticalFrequency(float32 p, float32 d) {
    const float32 delta = p - d;
    if (NearZero(delta)) return 0.0f;
    // FresnelNumber solved for the frequency, at the Fresnel number from the settings.
    return AcousticSettings().CRITIAL_FRESNEL_NUMBER * kSpeedOfSound / (delta * 2.0f);
}

float32 BuildingRowAttenuation(const HPoint& a, const HPoint& b, const HPoint& c, float32 gaps,
                               float32 f) {
    const float32 p = HSegment(a, b).Length() + HSegment(b, c).Length();
    const float32 att = BarrierAttenuation(FresnelNumber(p, HSegment(a, c).Length(), false, f));
    if (att == kHUndefined) return 0.0f;
    // The gaps let through their share of the unshielded energy.
    const float32 v = -10.0f * std::log10(std::pow(10.0f, -att / 10.0f) + gaps);
    return v < 0 ? 0.0f : v;
}

float32 DiffractionParameter(float32 k, float32 r0, float32 r) {
    // Keeps the divisor away from zero and the root's argument from going negative, given a k that
    // is not negative.
    if (NearZero(r) || r - r0 < 0 || r < 0) return kHUndefined;
    return std::sqrt((r - r0) * k * (r + r0) / (2.0f * r));
}

float32 FoliageAttenuation(float32 d, int band) {
    if (!ValidBand(band)) return 0.0f;
    // The third column is a rate per unit of distance, the others are totals. For {0, 1, 0.05,
    // 10}, d = 15 gives 1, d = 100 gives 5 and d = 200 gives 10.
    const float32* row = kFoliageAttenuation[band];
    if (d < 10) return row[0];
    if (d < 20) return row[1];
    if (d < 200) return row[2] * d;
    return row[3];
}

// ISO pure-tone absorption with the ambient pressure equal to the reference
// pressure, in extended precision.
float32 AtmosphericAbsorption(float32 t, float32 humidity, float32 distance, float32 f) {
    if (NearZero(t)) return kHUndefined;
    const long double T = t, F = f;
    const long double T0 = 293.15L, T01 = 273.16L;
    const long double c = -6.8346L * std::pow(T01 / T, 1.261L) + 4.6151L;
    // Turns relative humidity in percent into the molar share of water vapour; t is in kelvin. At
    // t = 273.16 the exponent is -2.2195, so 50 percent gives h of about 0.30.
    const long double h = humidity * std::pow(10.0L, c);
    const long double frO = 24.0L + 4.04e4L * h * (0.02L + h) / (0.391L + h);
    const long double tr = T / T0;
    const long double frN = std::pow(tr, -0.5L) *
                            (9.0L + 280.0L * h * std::exp(-4.17L * (std::pow(tr, -1.0L / 3) - 1)));
    const long double alpha =
        8.686L * F * F *
        (1.84e-11L * std::sqrt(tr) +
         std::pow(tr, -2.5L) * (0.01275L * std::exp(-2239.1L / T) / (frO + F * F / frO) +
                                0.1068L * std::exp(-3352.0L / T) / (frN + F * F / frN)));
    return static_cast<float32>(alpha) * distance;
}

}  // namespace vek
