// loslink.h — lines of sight between the vertices of a ray geometry, with
// their angles against the profile, reflection factors and building-row
// attenuation, and the chains of them from the source to the receiver, of
// which those whose detours leave the Fresnel zone are dropped.
#pragma once
#include <cstdint>
#include <vector>

#include "acoustics/acbands.h"
#include "acoustics/hconst.h"
#include "platform/core/types.h"

namespace vek {

class Deflection;
class ReflectGeometry;
class VSegment;

// The bands a calculation fills, first to last.
struct HBandRange {
    int16 first = kFirstCalculatedBand;
    int16 last = kLastCalculatedBand;
};

// The angle of a link end at the source or the receiver.
constexpr float32 kNoLinkAngle = -400.0f;
// Mask entry of a segment that is no region boundary.
constexpr int16 kNotACandidate = static_cast<int16>(0xCFC7);

class LOSlink {
public:
    LOSlink();

    // The link from deflection a to a + 1 along segment a.
    void BuildAlongSegment(const ReflectGeometry& g, int16 a, const HBandRange& bands);
    // The link from deflection i along the line of sight to deflection b + 1;
    // the candidates are the region boundaries the line crosses.
    void BuildAcross(const ReflectGeometry& g, int16 i, int16 b, const VSegment& line,
                     const HBandRange& bands, const std::vector<int16>& candidates);

    const float32* BuildingAttenuation() const { return buildingAttenuation_; }
    int16 BuildingCount() const { return buildingCount_; }
    const HComplex& Factor(int band) const { return factor_[band]; }
    int16 Target() const { return target_; }
    void SetTarget(int16 target) { target_ = target; }
    float32 Length() const { return length_; }
    float32 Direction() const { return direction_; }
    float32 EndWedgeAngle() const { return endWedgeAngle_; }
    float32 ArrivalAngle() const { return arrivalAngle_; }
    float32 DepartureAngle() const { return departureAngle_; }

private:
    void Start(const VSegment& line, const HBandRange& bands);
    // Multiplies in the reflection factor of segment d for this link.
    void Reflect(const ReflectGeometry& g, int16 d, const VSegment& line, const HBandRange& bands);
    // Takes the rows of segment s along the line: counts add up, the spectrum
    // strongest at the building test band is kept.
    void TakeBuildings(const ReflectGeometry& g, int16 s, const VSegment& line,
                       const HBandRange& bands);

    float32 buildingAttenuation_[kNumBands];
    int16 buildingCount_ = 0;
    HComplex factor_[kNumBands];
    int16 target_ = -1;
    float32 length_ = 0;
    float32 direction_ = 0;
    float32 endWedgeAngle_ = kNoLinkAngle;
    float32 arrivalAngle_ = kNoLinkAngle;
    float32 departureAngle_ = kNoLinkAngle;
};

// Whether deflection i sees deflection j (i + 1 < j) over the profile of g;
// on success out is the link between them. candidates is scratch.
bool SeesVertex(const Deflection& from, const Deflection& to, const ReflectGeometry& g, int16 i,
                int16 j, const int16* mask, std::vector<int16>& candidates, const HBandRange& bands,
                LOSlink& out);

// One chain of deflection indices from the source.
class Path {
public:
    explicit Path(int16 capacity);

    void Clear();
    // Copies the other path, when it is valid, and makes this one valid.
    void CopyFrom(const Path& other);
    void SetValid() { valid_ = 1; }
    void Invalidate() { valid_ = 0; }
    void Append(int16 vertex, float32 length);

    int16 Count() const { return count_; }
    int16 Vertex(int i) const { return vertices_[i]; }
    int16 Last() const { return count_ > 0 ? vertices_[count_ - 1] : -1; }
    float32 Length() const { return length_; }
    bool IsValid() const { return valid_ != 0; }

private:
    std::vector<int16> vertices_;
    int16 count_ = 0;
    float32 length_ = 0;
    int16 valid_ = 0;
};

// The paths of a geometry with n deflections. Paths visit the deflections in
// increasing order, so there are at most 2^(n-2) of them; the pool grows to
// what a geometry needs and keeps its room for the next one.
class Pathmaker {
public:
    explicit Pathmaker(int16 n);

    void ClearAll();
    // Every path from deflection 0 to deflection n - 1; answers the count in
    // use (dropped paths included).
    int32_t Build(const Deflection* deflections);
    void Extend(const Deflection* deflections, int16 a);
    int32_t KeepEndingAt(int16 n);
    // The Fresnel test on the last three vertices; true means drop.
    bool IsNegligible(const Path& path, const Deflection* deflections) const;

    int32_t PathCount() const { return count_; }
    const Path& GetPath(int32_t i) const { return paths_[i]; }
    // 2^(n-2), the most paths a geometry of n deflections can have.
    std::uint64_t Capacity() const { return capacity_; }

private:
    Path& Slot(int32_t i);

    std::vector<Path> paths_;
    int32_t count_ = 0;
    std::uint64_t capacity_;
    int16 n_;
};

}  // namespace vek
