/*
 * Computes, band by band, the sound energy at the receiver relative to the free field, by adding
 * the complex pressures of the paths over one profile. CalculateSoundPressureLevel sets the bands
 * and clears the sums, then ReflectAndSum walks the combinations of mirrored segments. For a
 * geometry it reaches, BuildLinks refreshes the lines of sight, the pathmaker lists the paths and
 * SumPaths adds them. These geometries share one set of deflections, renewed only as far as
 * rebuildThrough_ says, so the order of the recursion matters. Costly factors are kept in a memo
 * per thread and in tables for one calculation.
 */
#include "acoustics/ppressur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "acoustics/acmath.h"
#include "acoustics/acsettng.h"
#include "acoustics/bitsmemo.h"
#include "acoustics/impednce.h"

namespace vek {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn10 = 2.30258509299404568402;
// Most energy a band may have relative to the free field; a ratio of 4 is about 6 dB.
constexpr float32 kEnergyCap = 4.0f;
// Decibels added for each building row on a path after the first.
constexpr float32 kPerFurtherRow = 1.5f;
constexpr double kNoSound = 1.0e6;

// Decibels to the amplitude factor.
double Amplitude(double db) { return std::exp(db / 20.0 * kLn10); }

// The constants of the vertex factor, computed once.
struct DiffractionConstants {
    HComplex c0;
    double c1, c2, c3, c4;
    DiffractionConstants() {
        c0 = std::exp(HComplex(0.0, -kPi / 4)) / std::sqrt(kPi);
        // c1 to c4 are the first two coefficients each of the large-argument series of the Fresnel
        // auxiliary functions, scaled by f = sqrt(pi / 2).
        const double f = std::sqrt(2 * kPi) / 2;
        c1 = f / kPi;
        c2 = f * 3 / (kPi * kPi * kPi);
        c3 = f / (kPi * kPi);
        c4 = f * 15 / (kPi * kPi * kPi * kPi);
    }
};

const DiffractionConstants& Constants() {
    static const DiffractionConstants constants;
    return constants;
}

// The values of the calculated bands, first to last of a key's band range.
using HBandValues = HComplex[kLastCalculatedBand - kFirstCalculatedBand + 1];

// The first word of every key: the band range, never 0.
std::uint32_t BandWord(const HBandRange& bands) {
    // Bands 6 to 20 give 0x10614; bit 16 keeps the word from being 0. Both band numbers must stay
    // below 256 so that their fields do not overlap.
    return 0x10000u | static_cast<std::uint32_t>(bands.first) << 8 |
           static_cast<std::uint32_t>(bands.last);
}

// What the paths of one thread's calculations ask again: the vertex factors v D(k, r, l, K) by
// the distances, angles and sign they are calculated from; the amplitude factors of the air and
// the trees by a path's length and tree fraction; the free-field pressure at a distance. The
// first two hold for the wave numbers and absorption they were calculated with: a calculation
// with other tables empties them.
struct PathTermMemo {
    HBitsMemo<8, HBandValues, 512> vertex;
    HBitsMemo<3, HBandValues, 256> path;
    HBitsMemo<2, HBandValues, 128> freeField;
    float32 waveNumber[kNumBands] = {};
    float32 absorption[kNumBands] = {};

    // Must run before the first lookup of a calculation. The free-field values stay, as they
    // depend on band and distance alone.
    void Use(const HBandTables& tables) {
        if (std::memcmp(waveNumber, tables.waveNumber, sizeof waveNumber) == 0 &&
            std::memcmp(absorption, tables.absorption, sizeof absorption) == 0)
            return;
        std::memcpy(waveNumber, tables.waveNumber, sizeof waveNumber);
        std::memcpy(absorption, tables.absorption, sizeof absorption);
        vertex.Clear();
        path.Clear();
    }
};

PathTermMemo& Memo() {
    // One memo per thread, so lookups need no lock and entries must not be handed to another
    // thread.
    thread_local PathTermMemo memo;
    return memo;
}

}  // namespace

// Most attenuation in dB that building rows may give a path, by band; SumPath clamps to it.
const float32 kBuildingCap[kNumBands] = {
    5.30f, 5.43f,  5.59f,  5.77f,  5.99f,  6.28f,  6.59f,  6.94f,  7.37f,  7.86f,  8.38f,  8.98f,
    9.65f, 10.33f, 11.05f, 11.89f, 12.69f, 13.52f, 14.40f, 15.33f, 16.23f, 17.17f, 18.15f, 19.08f,
};

HBandTables HBandTables::FromSettings() {
    HBandTables t;
    for (int b = 0; b < kNumBands; ++b) t.waveNumber[b] = WaveNumber(kBandCalculationFrequency[b]);
    FillAtmosphericAbsorption(t.absorption);
    return t;
}

double FresnelParameter(double k, double rr, double rs, double r, double departure, double arrival,
                        double beta) {
    const double lp = rr + rs;
    // A path without length would divide by zero below, and a wedge that fills the whole circle
    // leaves no space outside it.
    if (std::fabs(lp) < kHNearZero || std::fabs(2 * kPi - beta) < kHNearZero) return kHUndefined;
    auto flat = [&] {
        return static_cast<double>(DiffractionParameter(
            static_cast<float32>(k), static_cast<float32>(r), static_cast<float32>(lp)));
    };
    // Very sharp and nearly flat wedges use the plain parameter, those from 1 to 2 radians the
    // wedge formula. The two are blended in between, so the result does not jump at a limit: at
    // beta = 0.75 or 2.45, h is 0.5 and both count half.
    if (beta <= 0.5 || beta >= 2.9) return flat();
    auto wedge = [&] {
        // Held at 2 radians, so over the upper blend the wedge angle in this formula stays fixed
        // while its weight fades.
        const double b = std::min(beta, 2.0);
        const double nu = (2 * kPi - b) / kPi;
        double s = std::sin(kPi / nu);
        if (std::fabs(s) < 1.0e-15) s = 1.0e-15;
        return std::sqrt(k * rr * rs / (2 * lp)) *
               std::fabs(nu * (std::cos(kPi / nu) - std::cos((departure - arrival) / nu)) / s);
    };
    if (beta <= 1.0) {
        const double h = (beta - 0.5) / 0.5;
        return (1 - h) * flat() + h * wedge();
    }
    if (beta >= 2.0) {
        const double h = (beta - 2.0) / 0.9;
        return (1 - h) * wedge() + h * flat();
    }
    return wedge();
}

HComplex DiffractionFactor(double k, double r, double l, double fresnel) {
    // Too large a parameter means no sound, and l is a divisor below. A negative parameter gives 0
    // as well, because fg then keeps its starting value.
    if (fresnel > kNoSound || std::fabs(l) < kHNearZero) return 0.0;
    const DiffractionConstants& c = Constants();
    HComplex fg = 0.0;
    if (fresnel >= 0) {
        const double x = fresnel * std::sqrt(2 / kPi);
        // Beyond x = 20, a parameter of about 25, the series replaces the table. Here phi equals
        // fresnel squared, so the phase it brings in is cancelled by the same term in the returned
        // exponent.
        if (x > 20) {
            const double phi = kPi * x * x / 2;
            const double x4 = x * x * x * x;
            const double a1 = c.c1 - c.c2 / x4;
            const double a2 = c.c3 - c.c4 / x4;
            const double x3 = x * x * x;
            fg = HComplex(-a1 * std::sin(phi) / x + a2 * std::cos(phi) / x3,
                          a1 * std::cos(phi) / x + a2 * std::sin(phi) / x3);
        } else {
            fg = HFastFresnelLookupTable::Lookup(x);
        }
    }
    return c.c0 * fg * std::exp(HComplex(0.0, k * (l - r) - fresnel * fresnel)) * (r / l);
}

SoundPressureLevel::SoundPressureLevel(const HRegressionLineSegment* const* elements,
                                       const HPoint& first, const HPoint& last,
                                       HVGGroundPoint* lastProfilePoint, std::ostream* trace,
                                       float32 treeFraction, const HBandTables& tables)
    : treeFraction_(treeFraction), trace_(trace), tables_(tables) {
    geometry_ =
        std::make_unique<ReflectGeometry>(elements, first, last, lastProfilePoint, deflections_);
    // Read after the geometry has filled deflections_. The vector's size is used because the
    // geometry reports one deflection even when it is empty.
    deflectionCount_ = static_cast<int16>(deflections_.size());
    segmentCount_ = geometry_->SegmentCount();
    mask_.assign(deflectionCount_, 0);
    candidates_.reserve(deflectionCount_);
    pathmaker_ = std::make_unique<Pathmaker>(deflectionCount_);
    for (int b = 0; b < kNumBands; ++b) sum_[b] = work_[b] = 0.0;
}

SoundPressureLevel::~SoundPressureLevel() = default;

void SoundPressureLevel::SetSource(const HPoint& source) {
    // The geometry and the first deflection both hold the source, so both are set; the segments do
    // not move. The links follow in the next calculation, which starts with a full rebuild.
    geometry_->SetSource(VPoint(source));
    if (!deflections_.empty()) deflections_.front().SetVertex(VPoint(source));
}

void SoundPressureLevel::CalculateSoundPressureLevel(float32 out[kNumBands], int16 first,
                                                     int16 last) {
    if (last < first) {
        bands_ = HBandRange{};
    } else {
        // A start below the calculated bands is moved up to the first of them, which also turns on
        // the filling of the lower bands at the end.
        bands_.first = first < kFirstCalculatedBand + 1 ? kFirstCalculatedBand : first;
        bands_.last = last >= kLastCalculatedBand ? kLastCalculatedBand : last;
    }
    pathsSummed_ = 0;
    for (int b = 0; b < kNumBands; ++b) sum_[b] = 0.0;
    Memo().Use(tables_);
    // The factors kept are those of this source and these bands.
    tripleFactors_.clear();
    reflectionSlots_.clear();
    // The stamped slots index the factors just cleared; a new generation makes them stale without
    // wiping the table.
    ++tripleGeneration_;

    float32 r0 = 0;
    if (!geometry_->IsEmpty()) {
        r0 = static_cast<float32>(geometry_->Source().Distance(geometry_->Receiver()));
        // A pass of its own: the source, its height and the bands may have changed.
        rebuildThrough_ = static_cast<int16>(deflectionCount_ - 1);
        ReflectAndSum(static_cast<int16>(deflectionCount_ - 2), *geometry_);
    }
    // Keeps the reference distance off zero. An empty geometry gets here with r0 = 0 and zero
    // sums, so its calculated bands come out as 0.
    if (r0 < kShortestDistance) r0 = kShortestDistance;

    const HComplex* free = FreeField(r0);
    for (int b = bands_.first; b <= bands_.last; ++b) {
        // The squared magnitude turns summed pressure into energy, so paths can strengthen or
        // cancel each other before this point.
        const double ratio = std::norm(sum_[b]) / std::norm(free[b - kFirstCalculatedBand]);
        out[b] = ratio > kEnergyCap ? kEnergyCap : static_cast<float32>(ratio);
    }

    if (bands_.first == kFirstCalculatedBand) {
        // Bands 6 and 7 are computed at 50 and 250 Hz; the bands below follow
        // the square of the frequency between them.
        const float32 e6 = out[6], e7 = out[7];
        if (std::fabs(e7 - e6) < kHNearZero) {
            for (int i = 0; i <= 6; ++i) out[i] = e7;
        } else {
            out[0] = e6;
            for (int i = 1; i <= 6; ++i) {
                const float32 f = kBandNominalFrequency[i];
                // 62500 is 250 squared, so the term is the share of the way from e6 to e7: at 125
                // Hz it is 15625 / 62500, a quarter.
                out[i] = e6 + f * f * (e7 - e6) / 62500.0f;
                if (std::fabs(out[i]) < kHNearZero) out[i] = static_cast<float32>(kHNearZero);
            }
        }
    }
    if (bands_.last == kLastCalculatedBand) {
        // The highest bands take whichever of bands 19 and 20 is nearer to the free field: with
        // 0.8 and 0.3 they get 0.8. On a tie band 20 is used.
        float32 v = std::fabs(out[20] - 1) > std::fabs(out[19] - 1) ? out[19] : out[20];
        if (std::fabs(v) < 1.0e-15f) v = 1.0e-15f;
        out[21] = out[22] = out[23] = v;
    }
}

void SoundPressureLevel::ReflectAndSum(int16 a, const ReflectGeometry& g) {
    const int16 deepest = AcousticSettings().MAX_REFLECTION_LEVEL;
    if (g.SourceRegion() > deepest) return;
    if (a == -1) {
        BuildLinks(g);
        pathmaker_->Build(deflections_.data());
        SumPaths(g);
        return;
    }
    // First everything without a mirror in a, then everything with it. For two segments the sums
    // come in the order none, 0, 1, then 1 and 0 together, as far as the deepest level allows. A
    // reflective wall starts the source at region 1 and so uses up one level.
    ReflectAndSum(static_cast<int16>(a - 1), g);
    // A reflection beyond the deepest level contributes nothing: no copy.
    if (g.SourceRegion() + 1 > deepest) return;
    // Mirroring in a moves just the source and the segments before it, so deflections above a keep
    // their links. The maximum preserves a wider rebuild that is still waiting because no sum has
    // been made since.
    rebuildThrough_ = std::max(rebuildThrough_, a);
    // ReflectIn works in place, and the caller still needs g as it was.
    ReflectGeometry mirrored(g);
    if (mirrored.ReflectIn(a)) ReflectAndSum(static_cast<int16>(a - 1), mirrored);
}

void SoundPressureLevel::BuildLinks(const ReflectGeometry& g) {
    // Links go to higher indices only, so the last deflection has none to build and the bound is n
    // - 2.
    const int n = deflectionCount_;
    // The source always moves with a mirror; a new vertex leaves a deflection without links.
    const int through = std::max(0, std::min<int>(rebuildThrough_, n - 2));
    deflections_[0].SetVertex(g.Source());
    deflections_[0].SetFixed(1);
    deflections_[n - 1].SetVertex(g.Receiver());
    deflections_[n - 1].SetFixed(1);
    // Marks the vertices where the region changes, here between the source and the first segment;
    // the mark is the region beyond. SeesVertex receives these marks, so they are set before the
    // links are built.
    mask_[0] = g.Segment(0).Region() == g.SourceRegion() ? kNotACandidate : g.Segment(0).Region();
    for (int i = 1; i <= n - 2; ++i) {
        // SetVertex also drops the old links. Without that, the links added below would pile up on
        // those of the previous geometry.
        if (i <= through) deflections_[i].SetVertex(g.Segment(i).Start());
        const bool hpp = (g.SectionEndCount() > 2 && i == g.SectionEnd(1)) ||
                         (g.SectionEndCount() > 3 && i == g.SectionEnd(2));
        deflections_[i].SetFixed(hpp ? 1 : 0);
        mask_[i] = g.Segment(i).Region() == g.Segment(i - 1).Region() ? kNotACandidate
                                                                      : g.Segment(i).Region();
    }
    for (int i = 0; i <= through; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Neighbours are joined along their segment without a sight test, so the chain along
            // the profile is there in any geometry.
            if (j == i + 1) {
                scratch_.BuildAlongSegment(g, static_cast<int16>(i), bands_);
                deflections_[i].AddLink(static_cast<int16>(j), scratch_);
            } else if (SeesVertex(deflections_[i], deflections_[j], g, static_cast<int16>(i),
                                  static_cast<int16>(j), mask_.data(), candidates_, bands_,
                                  scratch_)) {
                deflections_[i].AddLink(static_cast<int16>(j), scratch_);
            }
        }
    }
    // The links now match this geometry; later mirrors raise the mark again.
    rebuildThrough_ = -1;
}

std::size_t SoundPressureLevel::ReflectionKeyHash::operator()(const ReflectionKey& k) const {
    const auto face = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.face));
    // The products spread the key into the upper bits and the last shift folds these down. Equal
    // hashes do no harm, as the map still compares whole keys.
    std::uint64_t h = face * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(k.angle) << 32 | k.distance) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

void SoundPressureLevel::SumPaths(const ReflectGeometry& g) {
    const std::size_t n = static_cast<std::size_t>(deflectionCount_);
    // One entry for each ordered triple of deflections: with the 20 that a geometry can have, that
    // is 8000. Stamp 0 means unused, and the increment below makes the first generation 1.
    if (tripleStamp_.size() != n * n * n) {
        tripleStamp_.assign(n * n * n, 0);
        tripleSlot_.assign(n * n * n, -1);
        tripleGeneration_ = 0;
    }
    // After a mirroring the same three indices meet other angles and distances, so slots found for
    // the last geometry must not be reused.
    ++tripleGeneration_;
    float32 r = static_cast<float32>(g.Source().Distance(g.Receiver()));
    if (r < kShortestDistance) r = kShortestDistance;
    const HComplex* free = FreeField(r);
    // Copied out of the memo, so the path loop does not depend on that entry staying as it is.
    for (int b = bands_.first; b <= bands_.last; ++b)
        freeField_[b] = free[b - kFirstCalculatedBand];
    const int32_t count = pathmaker_->PathCount();
    for (int32_t p = 0; p < count; ++p) {
        const Path& path = pathmaker_->GetPath(p);
        // SumPath reads the first two vertices at once, so a path needs at least a source and a
        // receiver.
        if (path.IsValid() && path.Count() >= 2) SumPath(g, path);
    }
}

const HComplex* SoundPressureLevel::TripleReflection(int16 a, int16 b, int16 c,
                                                     HSurfaceImpedance* face, float32 angle,
                                                     float32 distance) {
    const std::size_t n = static_cast<std::size_t>(deflectionCount_);
    // With n = 5 the triple 1, 2, 4 gets (1 * 5 + 2) * 5 + 4 = 39.
    const std::size_t t = (static_cast<std::size_t>(a) * n + b) * n + c;
    if (tripleStamp_[t] == tripleGeneration_) return tripleFactors_[tripleSlot_[t]].data();
    tripleStamp_[t] = tripleGeneration_;
    ReflectionKey key{face, 0, 0};
    // The bits are compared, not the values, so results are shared only between exactly equal
    // angles and distances.
    std::memcpy(&key.angle, &angle, sizeof key.angle);
    std::memcpy(&key.distance, &distance, sizeof key.distance);
    // The slot offered is the current size, the index the new factors will get. If the face, angle
    // and distance are already known, perhaps from another triple or geometry, the existing slot
    // is returned instead.
    const auto [at, added] =
        reflectionSlots_.try_emplace(key, static_cast<std::int32_t>(tripleFactors_.size()));
    tripleSlot_[t] = at->second;
    if (!added) return tripleFactors_[at->second].data();
    std::array<HComplex, kNumBands>& factors = tripleFactors_.emplace_back();
    // Bands outside the current range stay unset, which is why the tables are emptied when a
    // calculation begins.
    for (int band = bands_.first; band <= bands_.last; ++band)
        factors[band] =
            face->ReflectionCoefficient(angle, kBandCalculationFrequency[band], distance);
    return factors.data();
}

const HComplex* SoundPressureLevel::FreeField(float32 r) const {
    // The distance goes in by its bits; callers raise it to the shortest distance first.
    const std::uint32_t key[2] = {BandWord(bands_), FloatBits(r)};
    bool found = false;
    auto& e = Memo().freeField.Find(key, found);
    if (!found) {
        for (int b = bands_.first; b <= bands_.last; ++b)
            e.value[b - kFirstCalculatedBand] = FreeFieldPressure(b, r);
        Memo().freeField.Keep(e, key);
    }
    return e.value;
}

void SoundPressureLevel::SumPath(const ReflectGeometry& g, const Path& path) {
    const Deflection* d = deflections_.data();
    // The number of legs, one less than the vertices; a direct path has one and skips the vertex
    // loop.
    const int m = path.Count() - 1;
    const float32 l = path.Length();
    float32 travelled = 0, remaining = l;
    float32 r = static_cast<float32>(g.Source().Distance(g.Receiver()));
    if (r < kShortestDistance) r = kShortestDistance;
    if (trace_)
        *trace_ << " direct " << r << " geom->source " << g.Source().X() << "," << g.Source().Y()
                << " geom->receiver " << g.Receiver().X() << "," << g.Receiver().Y() << std::endl;

    // The amplitude factor of each band's attenuation over the path's length, 0 where the
    // attenuation is none.
    PathTermMemo& memo = Memo();
    const std::uint32_t pathKey[3] = {BandWord(bands_), FloatBits(l), FloatBits(treeFraction_)};
    bool pathFound = false;
    auto& spread = memo.path.Find(pathKey, pathFound);
    for (int b = bands_.first; b <= bands_.last; ++b) {
        work_[b] = freeField_[b];
        HComplex& amplitude = spread.value[b - kFirstCalculatedBand];
        // A trace recalculates values that the memo already has, because the attenuation itself is
        // needed for printing.
        if (!pathFound || trace_) {
            const float32 a = FoliageAttenuation(l * treeFraction_, b) + tables_.absorption[b] * l;
            if (trace_)
                *trace_ << " f = " << kBandCalculationFrequency[b] << " K(f) = " << work_[b]
                        << " chi = " << a << std::endl;
            amplitude = a > 0 ? Amplitude(a) : 0.0;
        }
        // A real attenuation gives a factor above 1, so 0 is free to mean that there is nothing to
        // divide by.
        if (amplitude.real() != 0.0) work_[b] /= amplitude.real();
    }
    if (!pathFound) memo.path.Keep(spread, pathKey);

    // A missing link drops the whole path: sum_ is touched only after the last vertex, so an early
    // return leaves nothing half added.
    const LOSlink* in = d[path.Vertex(0)].LinkTo(path.Vertex(1));
    if (!in) return;
    // The strongest building row is picked by this one band, then its values are used for all
    // bands.
    const int16 test = AcousticSettings().BUILDING_TEST_OCTAVEBAND;
    int buildings = in->BuildingCount();
    const LOSlink* strongest = in;

    // Each round handles one bend b between a and c; in is the leg into b and out the leg away
    // from it, which becomes the next in.
    for (int t = 0; t + 2 <= m; ++t) {
        const int16 a = path.Vertex(t), b = path.Vertex(t + 1), c = path.Vertex(t + 2);
        const LOSlink* out = d[b].LinkTo(c);
        if (!out) return;
        // When a also sees c directly, the term at b gets a negative sign.
        const bool skipped = d[a].LinkTo(c) != nullptr;
        buildings += out->BuildingCount();
        if (out->BuildingAttenuation()[test] > strongest->BuildingAttenuation()[test])
            strongest = out;

        // A vertex between two regions meets the face beyond it, else the one before.
        HSurfaceImpedance* face1 = nullptr;
        HSurfaceImpedance* face2 = nullptr;
        if (g.Segment(a).Region() != g.Segment(b).Region())
            face2 = g.Segment(b).Impedance();
        else
            face1 = g.Segment(a).Impedance();

        // The two add up to the path length l: legs of 30, 20 and 50 give 30 and 70 at the first
        // vertex, then 50 and 50 at the second.
        travelled += in->Length();
        remaining -= in->Length();
        const double departure = out->DepartureAngle();
        const double arrival = in->ArrivalAngle();
        const double wedge = in->EndWedgeAngle();
        // Beyond a right angle from the face there is no reflection factor: a departure of 3.0
        // gives 0.14 and reflects, 1.0 gives 2.14 and does not. At a flat vertex, with a wedge of
        // pi, g1 and g2 are equal.
        const double g1 = std::fabs(kPi - departure);
        const bool reflect1 = face1 && 0 <= g1 && g1 <= kPi / 2;
        const double g2 = std::fabs(2 * kPi - wedge - departure);
        const bool reflect2 = face2 && 0 <= g2 && g2 <= kPi / 2;
        const double v = skipped ? -1.0 : 1.0;
        const float32 reflected = in->Length() + out->Length();
        const HComplex* reflection = nullptr;
        if (reflect1)
            reflection = TripleReflection(a, b, c, face1, static_cast<float32>(g1), reflected);
        else if (reflect2)
            reflection = TripleReflection(a, b, c, face2, static_cast<float32>(g2), reflected);

        // The distance across the vertex follows from the rest of the key.
        const std::uint32_t vertexKey[8] = {BandWord(bands_),
                                            FloatBits(remaining),
                                            FloatBits(travelled),
                                            FloatBits(l),
                                            FloatBits(out->DepartureAngle()),
                                            FloatBits(in->ArrivalAngle()),
                                            FloatBits(in->EndWedgeAngle()),
                                            skipped ? 1u : 0u};
        bool vertexFound = false;
        auto& diffraction = memo.vertex.Find(vertexKey, vertexFound);
        if (!vertexFound) {
            // The law of cosines gives the straight distance between the two unfolded ends: 30 and
            // 40 give 50 at a right angle and 70 when the angles differ by pi.
            double across = std::sqrt(static_cast<double>(travelled) * travelled +
                                      static_cast<double>(remaining) * remaining -
                                      2.0 * travelled * remaining * std::cos(departure - arrival));
            // Across a vertex the distance cannot exceed the way round it.
            const double around = static_cast<double>(travelled) + remaining;
            // Rounding could push the distance just above the path length, which would make r / l
            // exceed 1 and turn the sign of k (l - r).
            if (across > l) across = l;
            if (across > around) across = around;
            const float32 rv = static_cast<float32>(across);
            for (int band = bands_.first; band <= bands_.last; ++band) {
                const double k = tables_.waveNumber[band];
                const double fp =
                    FresnelParameter(k, remaining, travelled, rv, departure, arrival, wedge);
                diffraction.value[band - kFirstCalculatedBand] =
                    v * DiffractionFactor(k, rv, l, fp);
            }
            memo.vertex.Keep(diffraction, vertexKey);
        }
        for (int band = bands_.first; band <= bands_.last; ++band) {
            work_[band] *= diffraction.value[band - kFirstCalculatedBand];
            work_[band] *= in->Factor(band);
            // Used up before the next call to TripleReflection, which may add factors.
            if (reflection) work_[band] *= reflection[band];
        }
        in = out;
    }

    for (int band = bands_.first; band <= bands_.last; ++band) {
        // The loop applied the factor of the leg into each bend, so the last leg is still due; for
        // a direct path it is the single leg.
        work_[band] *= in->Factor(band);
        if (buildings >= 1) {
            // With a strongest row of 6 dB, three rows give 6 + 2 * 1.5 = 9 dB. Four would give
            // 10.5, which a cap of 9.65 cuts back.
            float32 ab = strongest->BuildingAttenuation()[band] + (buildings - 1) * kPerFurtherRow;
            if (ab > kBuildingCap[band]) ab = kBuildingCap[band];
            const double f = Amplitude(ab);
            if (f > 1) work_[band] /= f;
        }
        // Added as complex values, so the phases of the paths interfere before the energy is
        // taken.
        sum_[band] += work_[band];
    }
    ++pathsSummed_;
}

}  // namespace vek
