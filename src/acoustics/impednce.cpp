#include "acoustics/impednce.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>

#include "acoustics/acbands.h"
#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "acoustics/bitsmemo.h"
#include "platform/core/messagebox.h"

namespace vek {
namespace {

constexpr double kPi = 3.14159265358979323846;
// 4 ln 1.1: the magnitudes of the boundary-loss grid step by 1.4641.
constexpr double kMagnitudeStep = 0.3812407192173;
constexpr int kMagnitudeOfOne = 27;
constexpr float32 kFirstPhase = -0.208f;
constexpr float32 kPhaseSpan = 1.779f;

struct BoundaryLossCell {
    float32 magnitude;
    float32 phase;
};

std::unique_ptr<HComplex[]> impedanceTable;             // [row * kNumBands + band]
std::unique_ptr<BoundaryLossCell[]> boundaryLossTable;  // [phase * magnitudes + magnitude]

BoundaryLossCell& Cell(int i, int j) { return boundaryLossTable[i * kBoundaryLossMagnitudes + j]; }

// Brings a phase within pi of the reference, so that neighbouring cells on
// either side of +-pi interpolate across the cut instead of through zero.
float32 Unwrapped(float32 phase, float32 reference) {
    constexpr float32 kTwoPi = static_cast<float32>(2 * kPi);
    while (phase - reference > static_cast<float32>(kPi)) phase -= kTwoPi;
    while (reference - phase > static_cast<float32>(kPi)) phase += kTwoPi;
    return phase;
}

// A float index clamped before it becomes an integer, so that an infinite or
// undefined argument cannot make the conversion undefined.
int ClampedIndex(float32 v, int lowest, int highest) {
    if (!(v >= lowest)) return lowest;
    if (v > highest) return highest;
    return static_cast<int>(v);
}

}  // namespace

const float32 kFlowResistivityTable[kFlowResistivityRows] = {
    20000, 5000, 1570, 865, 500, 385, 300, 214, 150,  129,  102,
    81,    64,   50,   40,  30,  22,  16,  10,  5.5f, 0.1f,
};

float32 BoundaryLossPhase(int i) {
    return static_cast<float32>(kFirstPhase + i * static_cast<double>(kPhaseSpan) / 20);
}

double BoundaryLossMagnitude(int j) {
    // Computed once: the fast lookup needs two of them on every call.
    static const auto magnitudes = [] {
        std::array<double, kBoundaryLossMagnitudes> m;
        for (int k = 0; k < kBoundaryLossMagnitudes; ++k)
            m[k] = std::exp((k - kMagnitudeOfOne) * kMagnitudeStep);
        return m;
    }();
    return magnitudes[j];
}

HComplex DelanyBazleyImpedance(double sigma, double f, double zeroBound) {
    if (-zeroBound < sigma && sigma < zeroBound) return 0.0;
    const double x = f / sigma;
    return kAirImpedance * HComplex(1 + 0.051 * std::pow(x, -0.75), 0.077 * std::pow(x, -0.73));
}

// ---- HSurfaceImpedance

HSurfaceImpedance::HSurfaceImpedance(float32 cgsRayls)
    : flowResistivity_(cgsRayls * kCgsToMksRayls),
      nominalFlowResistivity_(cgsRayls * kCgsToMksRayls) {}

HComplex HSurfaceImpedance::AdmittanceOf(const HComplex& z) {
    // A vanishing impedance has no admittance; Rp is then 0 in any case.
    return std::abs(z) < 1e-15 ? HComplex(0.0) : kAirImpedance / z;
}

void HSurfaceImpedance::StoreGeometry(const HComplex& z, float32 angle) {
    impedance_ = z;
    admittance_ = AdmittanceOf(z);
    sine_ = std::sin(angle);
}

void HSurfaceImpedance::SetGeometry(float32 angle, float32 frequency) {
    StoreGeometry(DelanyBazleyImpedance(flowResistivity_, frequency, 1e-15), angle);
}

HComplex HSurfaceImpedance::PlaneWaveReflectionCoefficient() const {
    if (std::abs(impedance_) < 1e-15) return 0.0;
    const HComplex sum = static_cast<double>(sine_) + admittance_;
    if (std::abs(sum) < kHNearZero) return 0.0;
    return (static_cast<double>(sine_) - admittance_) / sum;
}

HComplex HSurfaceImpedance::NumericalDistance(float32 frequency, float32 distance) const {
    const float32 limit = AcousticSettings().MAXIMUM_GROUND_WAVE_DISTANCE;
    const double r = distance >= limit ? limit : distance;
    const double k = WaveNumber(frequency);
    const double s = sine_;
    const HComplex sum = s + admittance_;
    return HComplex(0.0, 0.5) * k * r * sum * sum / (1.0 + s * admittance_);
}

HComplex HSurfaceImpedance::ExactBoundaryLossFactor(HComplex w2) {
    const HAcousticSettings& settings = AcousticSettings();
    if (std::abs(w2) > settings.MAX_NUMERICAL_DISTANCE) w2 = settings.MAX_NUMERICAL_DISTANCE;
    if (std::abs(w2) >= settings.GROUND_WAVE_TRANSION_FREQ) {
        // Asymptotic: F = -sum (2q)! / (q! 2^q (2 w^2)^q).
        HComplex sum = 0.0, power = 1.0;
        double twoPower = 1.0;
        for (int q = 1; q <= settings.NUM_HIGH_GROUND_WAVE_TERMS; ++q) {
            power *= 2.0 * w2;
            twoPower *= 2.0;
            sum += Factorial(2 * q) / (Factorial(q) * twoPower * power);
        }
        return -sum;
    }
    // Series of F(w) = 1 + i sqrt(pi) w e^(-w^2) erfc(-i w).
    HComplex sum = 0.0, power = 1.0;
    for (int n = 1; n <= settings.NUM_LOW_GROUND_WAVE_TERMS; ++n) {
        power *= w2;
        sum += power / (Factorial(n - 1) * (2.0 * n - 1.0));
    }
    const HComplex i(0.0, 1.0);
    return 1.0 + std::exp(-w2) * (i * std::sqrt(kPi * w2) - 2.0 * sum);
}

HComplex HSurfaceImpedance::BoundaryLossFactor(HComplex w2) const {
    return ExactBoundaryLossFactor(w2);
}

HComplex HSurfaceImpedance::ReflectionCoefficient(float32 angle, float32 frequency,
                                                  float32 distance) {
    SetGeometry(std::fabs(angle), frequency);
    const HComplex rp = PlaneWaveReflectionCoefficient();
    const HComplex f = BoundaryLossFactor(NumericalDistance(frequency, distance));
    return rp + (1.0 - rp) * f;
}

std::ostream& operator<<(std::ostream& out, const HSurfaceImpedance& z) {
    return out << z.GetFlowResistivity() << " mks rayls";
}

// ---- HFastSurfaceImpedance

namespace {

// The impedance and admittance of one flow resistivity at one frequency: they
// depend on nothing else (the table holds what the formula gives), so the
// last ones asked for are kept, per thread, for the next reflection.
struct FastImpedanceMemo {
    struct Entry {
        float32 key = -1;
        float32 frequency = -1;
        HComplex impedance;
        HComplex admittance;
    };
    static constexpr int kEntries = 64;
    Entry entries[kEntries];

    static int Slot(float32 key, float32 frequency) {
        std::uint32_t k, f;
        std::memcpy(&k, &key, sizeof k);
        std::memcpy(&f, &frequency, sizeof f);
        return static_cast<int>(((k * 2654435761u) ^ (f * 40503u)) >> 26) & (kEntries - 1);
    }
};

thread_local FastImpedanceMemo fastImpedanceMemo;

bool SameBits(float32 a, float32 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bumped whenever the tables are built or freed: a reflection coefficient kept from before
// was read from other tables. Never 0: it begins the memo's keys.
std::atomic<std::uint32_t> tablesEpoch{1};

// A ground reflection coefficient with the impedance, admittance and sine its calculation
// leaves.
struct KeptReflection {
    HComplex coefficient;
    HComplex impedance;
    HComplex admittance;
    float32 sine = 0;
};

// The ground reflection coefficients a thread calculated, by the tables' epoch, the flow
// resistivity, angle, frequency and distance, and the two settings the fast path reads.
thread_local HBitsMemo<7, KeptReflection, 1024> reflectionMemo;

}  // namespace

void HFastSurfaceImpedance::SetGeometry(float32 angle, float32 frequency) {
    const float32 key = flowResistivity_ <= 0 ? 1.0f : flowResistivity_ / kCgsToMksRayls;
    FastImpedanceMemo::Entry& e =
        fastImpedanceMemo.entries[FastImpedanceMemo::Slot(key, frequency)];
    if (!SameBits(e.key, key) || !SameBits(e.frequency, frequency)) {
        e.impedance = TheVFastImpedance().LookUpImpedance(frequency, key);
        e.admittance = AdmittanceOf(e.impedance);
        e.key = key;
        e.frequency = frequency;
    }
    impedance_ = e.impedance;
    admittance_ = e.admittance;
    sine_ = std::sin(angle);
}

HComplex HFastSurfaceImpedance::ReflectionCoefficient(float32 angle, float32 frequency,
                                                      float32 distance) {
    if (!boundaryLossTable)
        return HSurfaceImpedance::ReflectionCoefficient(angle, frequency, distance);
    const HAcousticSettings& settings = AcousticSettings();
    const std::uint32_t key[7] = {tablesEpoch.load(std::memory_order_relaxed),
                                  FloatBits(flowResistivity_),
                                  FloatBits(std::fabs(angle)),
                                  FloatBits(frequency),
                                  FloatBits(distance),
                                  FloatBits(settings.MAXIMUM_GROUND_WAVE_DISTANCE),
                                  FloatBits(settings.FOUR_LOG10_1_1)};
    bool found = false;
    auto& e = reflectionMemo.Find(key, found);
    KeptReflection& kept = e.value;
    if (found) {
        impedance_ = kept.impedance;
        admittance_ = kept.admittance;
        sine_ = kept.sine;
        return kept.coefficient;
    }
    kept.coefficient = HSurfaceImpedance::ReflectionCoefficient(angle, frequency, distance);
    kept.impedance = impedance_;
    kept.admittance = admittance_;
    kept.sine = sine_;
    reflectionMemo.Keep(e, key);
    return kept.coefficient;
}

HComplex HFastSurfaceImpedance::BoundaryLossFactor(HComplex w2) const {
    VEK_ASSERT(boundaryLossTable != nullptr);
    if (!boundaryLossTable) return ExactBoundaryLossFactor(w2);

    const float32 m = static_cast<float32>(std::abs(w2));
    const float32 phi = static_cast<float32>(std::arg(w2));

    // Floor, not truncation: magnitudes below 1 have a negative logarithm and
    // must fall into the cell below, not be extrapolated from the cell above.
    int j = 0;
    if (m >= 1e-15f) {
        const float32 step = AcousticSettings().FOUR_LOG10_1_1;
        j = ClampedIndex(std::floor(std::log10(m) / step) + kMagnitudeOfOne, 0,
                         kBoundaryLossMagnitudes - 1);
    }
    if (j == kBoundaryLossMagnitudes - 1) return 0.0;
    const int i = ClampedIndex((phi - kFirstPhase) * 20 / kPhaseSpan, 0, kBoundaryLossPhases - 2);

    const double mj = BoundaryLossMagnitude(j), mj1 = BoundaryLossMagnitude(j + 1);
    const float32 u = static_cast<float32>((m - mj) / (mj1 - mj));
    const float32 ti = BoundaryLossPhase(i), ti1 = BoundaryLossPhase(i + 1);
    const float32 t = (phi - ti) / (ti1 - ti);

    const BoundaryLossCell& c00 = Cell(i, j);
    const BoundaryLossCell& c01 = Cell(i, j + 1);
    const BoundaryLossCell& c11 = Cell(i + 1, j + 1);
    const BoundaryLossCell& c10 = Cell(i + 1, j);
    const float32 w00 = (1 - u) * (1 - t), w01 = u * (1 - t), w11 = u * t, w10 = (1 - u) * t;
    const float32 magnitude =
        w00 * c00.magnitude + w01 * c01.magnitude + w11 * c11.magnitude + w10 * c10.magnitude;
    const float32 ref = c00.phase;
    const float32 phase = w00 * ref + w01 * Unwrapped(c01.phase, ref) +
                          w11 * Unwrapped(c11.phase, ref) + w10 * Unwrapped(c10.phase, ref);
    return HComplex(magnitude * std::cos(phase), magnitude * std::sin(phase));
}

void HFastSurfaceImpedance::BuildTables() {
    tablesEpoch.fetch_add(1, std::memory_order_relaxed);
    TheVFastImpedance().BuildImpedanceTable();
    boundaryLossTable.reset(new BoundaryLossCell[kBoundaryLossPhases * kBoundaryLossMagnitudes]);
    for (int i = 0; i < kBoundaryLossPhases; ++i) {
        const double theta = BoundaryLossPhase(i);
        for (int j = 0; j < kBoundaryLossMagnitudes; ++j) {
            const HComplex w2 = std::polar(BoundaryLossMagnitude(j), theta);
            // The exact factor directly: the table the override reads is being built.
            const HComplex f = ExactBoundaryLossFactor(w2);
            Cell(i, j) = {static_cast<float32>(std::abs(f)), static_cast<float32>(std::arg(f))};
        }
    }
}

void HFastSurfaceImpedance::FreeTables() {
    tablesEpoch.fetch_add(1, std::memory_order_relaxed);
    TheVFastImpedance().FreeImpedanceTable();
    boundaryLossTable.reset();
}

bool HFastSurfaceImpedance::TablesBuilt() { return impedanceTable && boundaryLossTable; }

// ---- HBarrierSurfaceImpedance

HBarrierSurfaceImpedance::HBarrierSurfaceImpedance(float32 nrc) {
    float32 cgs = 0.1f;
    // The index is taken from the 32-bit value, so an NRC whose 32-bit form
    // lies just below its decimal value takes the row below (0.35 gives 6).
    if (nrc >= 0.0f && nrc <= 1.0f)
        cgs = kFlowResistivityTable[static_cast<int>(static_cast<long double>(nrc) * 100 / 5)];
    flowResistivity_ = nominalFlowResistivity_ = cgs * kCgsToMksRayls;
}

HComplex HBarrierSurfaceImpedance::ReflectionCoefficient(float32 angle, float32 frequency,
                                                         float32) {
    if (19999999.999999 <= flowResistivity_ && flowResistivity_ <= 20000000.000001) return 1.0;
    if (flowResistivity_ <= 200.0f) return 0.0;
    SetGeometry(std::fabs(angle), frequency);
    return PlaneWaveReflectionCoefficient();
}

// ---- VFastImpedance

void VFastImpedance::BuildImpedanceTable() {
    impedanceTable.reset(new HComplex[kFlowResistivityRows * kNumBands]);
    for (int k = 0; k < kFlowResistivityRows; ++k)
        for (int b = 0; b < kNumBands; ++b)
            impedanceTable[k * kNumBands + b] = DelanyBazleyImpedance(
                static_cast<double>(kCgsToMksRayls * kFlowResistivityTable[k]),
                kBandNominalFrequency[b], kHNearZero);
}

void VFastImpedance::FreeImpedanceTable() { impedanceTable.reset(); }

HComplex VFastImpedance::LookUpImpedance(float32 frequency, float32 key) const {
    int band = -1, row = -1;
    for (int b = 0; b < kNumBands && band < 0; ++b)
        if (kBandNominalFrequency[b] == frequency) band = b;
    for (int k = 0; k < kFlowResistivityRows && row < 0; ++k)
        if (kFlowResistivityTable[k] == key) row = k;
    if (impedanceTable && band >= 0 && row >= 0) return impedanceTable[row * kNumBands + band];
    return DelanyBazleyImpedance(static_cast<double>(kCgsToMksRayls * key), frequency, kHNearZero);
}

VFastImpedance& TheVFastImpedance() {
    static VFastImpedance instance;
    return instance;
}

}  // namespace vek
