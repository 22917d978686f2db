// ppressur.h — the sound reaching the receiver of one propagation plane, per
// band, relative to free field: every ray path over the profile and every
// reflection of the source in profile segments, summed coherently.
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <unordered_map>
#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/hconst.h"
#include "acoustics/hpoint.h"
#include "acoustics/loslink.h"
#include "acoustics/pgeometry.h"
#include "platform/core/types.h"

namespace vek {

class HRegressionLineSegment;
class HSurfaceImpedance;
class HVGGroundPoint;

// The per-band values a calculation looks up: wave numbers of the
// calculation frequencies and the atmospheric absorption per metre (dB).
struct HBandTables {
    float32 waveNumber[kNumBands];
    float32 absorption[kNumBands];

    // From the engine settings in force.
    static HBandTables FromSettings();
};

// The complex factor of one vertex: the complementary Fresnel integral at
// the Fresnel parameter K, with the phase and spreading of the detour.
HComplex DiffractionFactor(double k, double r, double l, double fresnelParameter);
// The Fresnel parameter of a vertex seen at remaining distance rr and
// travelled distance rs, R across it, with departure and arrival angles and
// the wedge angle beta; -1.0e30 where the vertex is no wedge.
double FresnelParameter(double k, double rr, double rs, double r, double departure, double arrival,
                        double beta);

// Building-row attenuation is capped per band, dB.
extern const float32 kBuildingCap[kNumBands];

class SoundPressureLevel {
public:
    // Builds the ray geometry from the null-terminated regression lines; first
    // is the source, last the receiver.
    SoundPressureLevel(const HRegressionLineSegment* const* elements, const HPoint& first,
                       const HPoint& last, HVGGroundPoint* lastProfilePoint, std::ostream* trace,
                       float32 treeFraction, const HBandTables& tables);
    SoundPressureLevel(const SoundPressureLevel&) = delete;
    SoundPressureLevel& operator=(const SoundPressureLevel&) = delete;
    ~SoundPressureLevel();

    // Moves the source to one of the source heights.
    void SetSource(const HPoint& source);
    // Energy ratios into out[first..last], clamped to the calculated bands, and
    // the bands below and above filled from them when the range reaches them.
    void CalculateSoundPressureLevel(float32 out[kNumBands], int16 first, int16 last);

    const ReflectGeometry& Geometry() const { return *geometry_; }
    int16 DeflectionCount() const { return deflectionCount_; }
    const HBandRange& Bands() const { return bands_; }
    // Paths summed in the last calculation, over every reflected geometry.
    long PathsSummed() const { return pathsSummed_; }

private:
    void ReflectAndSum(int16 a, const ReflectGeometry& g);
    // The links of the geometry in hand; those leaving deflections past rebuildThrough_ are
    // still the ones the last geometry built.
    void BuildLinks(const ReflectGeometry& g);
    void SumPaths(const ReflectGeometry& g);
    void SumPath(const ReflectGeometry& g, const Path& path);
    // The free-field pressure per band (from kFirstCalculatedBand) at distance r.
    const HComplex* FreeField(float32 r) const;
    // The reflection factors per band at vertex b of the triple a, b, c of
    // the geometry in hand: they depend on the triple alone, not on the path
    // that runs through it, so each is calculated once per geometry.
    const HComplex* TripleReflection(int16 a, int16 b, int16 c, HSurfaceImpedance* face,
                                     float32 angle, float32 distance);

    int16 deflectionCount_ = 0;
    int16 segmentCount_ = 0;
    float32 treeFraction_;
    std::ostream* trace_;
    const HBandTables& tables_;
    std::vector<Deflection> deflections_;
    std::unique_ptr<ReflectGeometry> geometry_;
    std::unique_ptr<Pathmaker> pathmaker_;
    std::vector<int16> mask_;
    std::vector<int16> candidates_;
    HBandRange bands_;
    HComplex sum_[kNumBands];
    HComplex work_[kNumBands];
    LOSlink scratch_;
    // The highest deflection whose links the next geometry builds again. A mirror at segment
    // a moves the source and the segments before a and nothing after, and a link depends only
    // on the segments from the one before its start on: the links leaving deflections past
    // every mirror taken or dropped since the last build are the same to the bit.
    int16 rebuildThrough_ = 0;
    long pathsSummed_ = 0;
    // Per triple (a n + b) n + c: the generation its factors were calculated
    // in, and where they are; SumPaths starts a generation.
    std::vector<std::uint32_t> tripleStamp_;
    std::vector<std::int32_t> tripleSlot_;
    std::vector<std::array<HComplex, kNumBands>> tripleFactors_;
    std::uint32_t tripleGeneration_ = 0;
    // The factors of one face at one angle over one reflected length are the same in every
    // geometry of a calculation (a mirror leaves the triples past it as they were): where
    // they are in tripleFactors_, found by the face and the two numbers' bits.
    struct ReflectionKey {
        const HSurfaceImpedance* face;
        std::uint32_t angle, distance;
        bool operator==(const ReflectionKey&) const = default;
    };
    struct ReflectionKeyHash {
        std::size_t operator()(const ReflectionKey& k) const;
    };
    std::unordered_map<ReflectionKey, std::int32_t, ReflectionKeyHash> reflectionSlots_;
    // The free-field pressure per band at the source's distance of the geometry in hand,
    // where every path of the geometry starts.
    HComplex freeField_[kNumBands];
};

}  // namespace vek
