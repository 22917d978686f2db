// energy.h — the road segments of a calculation and their free-field energy:
// the energy each segment's traffic would bring to a receiver without any
// attenuation. The list ranks the segments by it for every receiver and ends
// a receiver's segment walk once the segments left cannot matter.
#pragma once
#include <unordered_map>
#include <vector>

#include "calcsnd/runtime.h"
#include "calcsnd/speeds.h"

namespace vek {

class FResourceString;
class FRun;

// One straight piece of a roadway between two consecutive road points.
class FRoadSegment : public FSegment {
    PT_CLASS(FRoadSegment, FSegment, 1)
public:
    FRoadSegment() = default;
    FRoadSegment(FRoadway* roadway, FRoadPoint* start, FRoadPoint* end);
    ~FRoadSegment() override;

    void Persist(PtArchive& ar) override;

    FTrafficOverride* GetTrafficOverride() override { return trafficOverride_.Get(); }
    void SetTrafficOverride(FTrafficOverride* o) { trafficOverride_.Set(o); }
    double FreeFieldEnergy(FReceiver* receiver, FPoint* receiverPoint,
                           int16 trafficEntryType) override;
    void AddToNoiseManager(FNoiseManager* manager) override;
    // The traffic of the segment's start road point, held for the caller.
    FTrafficChoice* GetTrafficChoice() override;

    FRoadway* GetRoadway() const { return dynamic_cast<FRoadway*>(GetOwner()); }
    FRoadPoint* GetStartRoadPoint() const { return dynamic_cast<FRoadPoint*>(GetStart()); }

private:
    PtRef<FTrafficOverride> trafficOverride_;  // none when every vehicle keeps its speed
};
PT_DECLARE_SETS(FRoadSegment);

// A segment of an image roadway; its traffic is that of the road segment it mirrors.
class FImageSegment : public FSegment {
    PT_CLASS(FImageSegment, FSegment, 1)
public:
    FImageSegment() = default;
    // Finds among the run's road segments the one that begins at the road
    // point the start mirrors.
    FImageSegment(FImageRoadway* owner, FImageRoadPoint* start, FImageRoadPoint* end);
    ~FImageSegment() override;

    void Persist(PtArchive& ar) override;

    FTrafficOverride* GetTrafficOverride() override;
    double FreeFieldEnergy(FReceiver* receiver, FPoint* receiverPoint,
                           int16 trafficEntryType) override;
    void AddToNoiseManager(FNoiseManager* manager) override;
    FTrafficChoice* GetTrafficChoice() override;

    FRoadSegment* GetRoadSegment() const { return roadSegment_.Get(); }

private:
    PtRef<FRoadSegment> roadSegment_;
};
PT_DECLARE_SETS(FImageSegment);

// A road segment with its free-field energy at the current receiver.
class FFreeEnergy : public FRunTime {
    PT_CLASS(FFreeEnergy, FRunTime, 1)
public:
    FFreeEnergy() = default;
    FFreeEnergy(const FFreeEnergy& other) = default;  // holds the other's segment too
    explicit FFreeEnergy(FSegment* segment, float32 energy = 0)
        : energy_(energy), segment_(segment) {}
    ~FFreeEnergy() override;

    void Persist(PtArchive& ar) override;

    FSegment* GetSegment() const { return segment_.Get(); }

    float32 energy_ = 0;

private:
    PtRef<FSegment> segment_;
};
PT_DECLARE_SETS(FFreeEnergy);

// The entries, held in memory: the calculation deletes its run-time objects
// from the run before each segment's legs are built, while this list goes on
// using them.
using FFreeEnergyEntries = std::vector<PtHolder<FFreeEnergy>>;

// Deletes each entry's segment (with a road segment's traffic override) and
// the entry from the run, where they are still in it; failures go to the
// database error box. The entries stay in memory.
void DeleteFreeEnergyObjects(FFreeEnergyEntries& entries);

// The test that ends a receiver's walk down its segments, ranked by falling
// free-field energy: the walk ends once the segments left, even unattenuated,
// come to less than a tenth of the attenuated energy found.
class FEnergyStop {
public:
    // At the first segment: all but its energy is left.
    void First(float32 total, float32 firstEnergy) {
        accumulated_ = 0;
        remaining_ = total - firstEnergy;
    }
    // Adds x, found for the current segment; false when the walk ends with it.
    bool Next(float32 x) {
        accumulated_ += x;
        return !(remaining_ * 10 < accumulated_);
    }
    // The walk takes the next segment.
    void Take(float32 energy) { remaining_ -= energy; }
    float32 GetRemaining() const { return remaining_; }
    float32 GetAccumulated() const { return accumulated_; }

private:
    float32 remaining_ = 0;
    float32 accumulated_ = 0;
};

class FFreeEnergyList {
public:
    // Builds one entry per road segment of every roadway of the run, with the
    // segments' speed overrides.
    FFreeEnergyList(FRun* run, FResourceString* strings, int32 reserved);
    ~FFreeEnergyList();
    FFreeEnergyList(const FFreeEnergyList&) = delete;
    FFreeEnergyList& operator=(const FFreeEnergyList&) = delete;

    // Every entry's energy at the receiver's point, highest first, and the
    // walk positioned on the first.
    int16 Compute(FReceiver* receiver);
    // Back to the highest entry; remaining = total minus its energy.
    void First();
    // Adds x (the attenuated energy found for the current entry) and takes the
    // next entry, unless the entries left, even unattenuated, come to less
    // than a tenth of what was found: then the list ends.
    void Next(float32 x);
    // The next entry without the test.
    void Advance();
    // Deletes every entry and segment from the run and lets go of them.
    void Clear();

    int16 GetStatus() const { return status_; }
    FFreeEnergy* GetCurrent() const {
        return current_ < entries_.size() ? entries_[current_].get() : nullptr;
    }
    FSegment* GetCurrentSegment() const {
        FFreeEnergy* e = GetCurrent();
        return e ? e->GetSegment() : nullptr;
    }
    int16 GetTrafficEntryType() const { return trafficEntryType_; }
    float32 GetTotal() const { return total_; }
    float32 GetRemaining() const { return stop_.GetRemaining(); }
    float32 GetAccumulated() const { return stop_.GetAccumulated(); }
    const FFreeEnergyEntries& GetEntries() const { return entries_; }

private:
    void Build(FRun* run);
    void TakeAt(std::size_t index);

    PtBase* database_ = nullptr;
    int32 reserved_ = 0;
    FResourceString* strings_ = nullptr;  // borrowed
    int16 trafficEntryType_ = 0;
    FFreeEnergyEntries entries_;
    // Where each entry was built: entries of equal energy are ordered by it,
    // so that a receiver's order never depends on the receiver before it.
    std::unordered_map<const FFreeEnergy*, std::size_t> builtAt_;
    std::size_t current_ = static_cast<std::size_t>(-1);  // none
    float32 total_ = 0;
    FEnergyStop stop_;
    int16 status_ = 0;
};

// The receiver's adjustment (dB) for the roadway segment: its entry for the
// segment's start road point (for an image segment the road point its start
// mirrors); 0 without one and for segments of other objects.
double GetRoadAdjustment(FReceiver* receiver, FSegment* segment);

// Plain segments made from a segment of an image roadway, owned by the
// caller: the mirrored piece of road, and the piece of the reflecting barrier.
// Null for a segment of anything else, or when a reference cannot be loaded
// (reported).
FSegment* RoadSegmentOfImage(FSegment* segment);
FSegment* ReflectorSegmentOfImage(FSegment* segment);
inline FSegment* GetMirroredRoadSegment(FSegment* s) { return RoadSegmentOfImage(s); }
inline FSegment* GetReflectingBarrierSegment(FSegment* s) { return ReflectorSegmentOfImage(s); }

}  // namespace vek
