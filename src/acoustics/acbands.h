// acbands.h — the 24 one-third-octave bands, their per-band tables, and the
// closed-form propagation formulas several engine modules share: free-field
// pressure, Fresnel numbers, barrier, two-edge and building-row attenuation,
// foliage and atmospheric absorption. Metres, hertz, dB, kelvin.
#pragma once
#include <complex>
#include <memory>

#include "acoustics/hconst.h"
#include "acoustics/hpoint.h"
#include "platform/core/types.h"

namespace vek {

constexpr int kNumBands = 24;
constexpr int kFirstCalculatedBand = 6;
constexpr int kLastCalculatedBand = 20;
constexpr int k1000HzBand = 13;
// The shortest source-receiver distance the engine works with, metres.
constexpr float32 kShortestDistance = 0.1f;

// Nominal centre frequencies: they name a band and find the band of a frequency.
extern const float32 kBandNominalFrequency[kNumBands];
// What the engine computes with: 0 for the bands filled from their neighbours,
// and band 6 computed at 50 Hz.
extern const float32 kBandCalculationFrequency[kNumBands];

// Foliage attenuation per band: below 10 m, 10 to 20 m (dB), 20 to 200 m (dB
// per metre), 200 m and more (dB), for the octave that holds the band.
extern const float32 kFoliageAttenuation[kNumBands][4];

// 2 pi f / 345.
float32 WaveNumber(float32 f);

// The wave numbers of the bands' calculation frequencies. One set serves the
// engine: building one publishes it, destroying it withdraws it.
class HAFastWaveNumber {
public:
    HAFastWaveNumber();
    ~HAFastWaveNumber();
    HAFastWaveNumber(const HAFastWaveNumber&) = delete;
    HAFastWaveNumber& operator=(const HAFastWaveNumber&) = delete;

    float32 operator[](int band) const { return k_[band]; }
    const float32* Data() const { return k_.get(); }
    // The wave numbers in force, or null.
    static const float32* Shared();

private:
    std::unique_ptr<float32[]> k_;
};

// Fills the absorption per metre of every band at the engine settings'
// TEMPERATURE and RELATIVEHUMIDITY (0 for the bands without a frequency).
void FillAtmosphericAbsorption(float32 absorption[kNumBands]);

// (f / (k r)) e^(i k r) at band b's calculation frequency: the free-field
// reference of bands 6 to 20; 0 for the other bands, which have no frequency,
// and r held at kShortestDistance, so that no answer is infinite or undefined.
HComplex FreeFieldPressure(int band, float32 r);

// 2 (p - d) f / 345, negative when the edge lies below the line of sight;
// 0 for a vanishing path difference, invalid for a negative one.
float32 FresnelNumber(float32 pathLength, float32 directLength, bool below, float32 f);
// The Fresnel number of edge B on the path from A to C, which follow each other in x.
float32 EdgeFresnelNumber(const HPoint& a, const HPoint& b, const HPoint& c, float32 f);
// Attenuation of one edge, 0 dB up to N = -0.25, 25 dB from N = 15.7.
float32 BarrierAttenuation(float32 n);
// Attenuation of the path from A over edges B and C to D.
float32 TwoEdgeAttenuation(const HPoint& a, const HPoint& b, const HPoint& c, const HPoint& d,
                           float32 f);
// The frequency at which the path difference reaches the critical Fresnel number.
float32 CriticalFrequency(float32 pathLength, float32 directLength);
// Attenuation of a building row over B on the path from A to C with a gap fraction.
float32 BuildingRowAttenuation(const HPoint& a, const HPoint& b, const HPoint& c, float32 gaps,
                               float32 f);
float32 DiffractionParameter(float32 k, float32 r0, float32 r);
// Foliage attenuation of d metres through trees in band b.
float32 FoliageAttenuation(float32 d, int band);
// Pure-tone absorption at the reference pressure over a distance, in dB.
float32 AtmosphericAbsorption(float32 t, float32 humidity, float32 distance, float32 f);

}  // namespace vek
