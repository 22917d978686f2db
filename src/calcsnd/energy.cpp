/*
 * Estimates the 1000-Hz energy that each segment of a run sends to a receiver, from traffic,
 * geometry factor and road adjustment, and ranks the segments by it. Constructing the list walks
 * every roadway of the run and stores a road segment, its speed override if it has one and an
 * entry in the database; clearing the list deletes them again. Compute is called once per
 * receiver: it fills in the energies, sorts the entries and stands on the strongest. Next then
 * asks the shared stop rule whether to go on, while Advance steps without asking. Both report the
 * end through the same status that holds load and store failures.
 */
#include "calcsnd/energy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calcsnd/calcdebg.h"
#include "calcsnd/emit.h"
#include "calcsnd/noiseman.h"
#include "calcsnd/speedtrk.h"
#include "nobject/fobject.h"
#include "nobject/frun.h"
#include "nobject/prefer.h"
#include "nobject/setiter.h"
#include "platform/core/module.h"
#include "platform/db/dberror.h"
#include "platform/db/ptarchive.h"

namespace vek {
namespace {

constexpr const char* kModule = "ENERGY";
constexpr uint32 kInvalidSegmentInList = 26030;

// Energy of the segment's traffic at the receiver: E G 10^(A/10).
double FreeEnergy(double traffic, const FSegment& segment, FReceiver* receiver,
                  FPoint* receiverPoint, FSegment* adjusted) {
    if (!receiverPoint) return 0.0;
    double energy = traffic * SegmentGeometryFactor(segment, *receiverPoint);
    const double adjustment = GetRoadAdjustment(receiver, adjusted);
    // An adjustment in dB becomes a factor through e^(A ln 10 / 10): -10 dB gives 0.1, +3 dB about
    // 2. At 0 dB the factor would be 1, so the step is skipped.
    if (adjustment != 0.0) energy *= std::exp(adjustment * std::log(10.0) / 10.0);
    return energy;
}

// Deletes the run-time object from the run when it is still in it.
int16 DeleteIfStored(PtObject* object) {
    // Null, never stored and already deleted objects count as success, so callers can pass
    // whatever they hold without checking it first.
    if (!object || !object->IsStored() || object->IsDeleted()) return PtOK;
    const int16 st = object->Delete();
    if (st != PtOK) ReportDBError(nullptr, st, kModule, __LINE__);
    return st;
}

// A plain segment of the three referenced objects; null (reported) when one
// cannot be loaded.
template <class O, class P>
FSegment* SegmentOf(const PtOnDemand<O>& owner, const PtOnDemand<P>& start,
                    const PtOnDemand<P>& end) {
    PtHolder<O> o;
    PtHolder<P> s, e;
    // Each load runs only if the one before it succeeded, so st holds the first failure and a
    // single box is shown.
    int16 st = owner.Get(o.out());
    if (st == PtOK) st = start.Get(s.out());
    if (st == PtOK) st = end.Get(e.out());
    if (st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return nullptr;
    }
    // The segment is newly made and not stored in the database; it passes to the caller.
    return new FSegment(o.get(), s.get(), e.get());
}

}  // namespace

// --- road and image segments ---------------------------------------------------------

FRoadSegment::FRoadSegment(FRoadway* roadway, FRoadPoint* start, FRoadPoint* end)
    : FSegment(roadway, start, end) {}

FRoadSegment::~FRoadSegment() = default;

void FRoadSegment::Persist(PtArchive& ar) {
    FSegment::Persist(ar);
    ar.Field("trafficOverride", trafficOverride_);
}

double FRoadSegment::FreeFieldEnergy(FReceiver* receiver, FPoint* receiverPoint,
                                     int16 trafficEntryType) {
    return FreeEnergy(SegmentTrafficEnergy1k(this, trafficEntryType), *this, receiver,
                      receiverPoint, this);
}

void FRoadSegment::AddToNoiseManager(FNoiseManager* manager) {
    if (manager) manager->LoadSegment(this);
}

// Traffic belongs to the start point of a segment; the end point is not consulted. Null means no
// start point, no traffic there or a failed load, and only the last is reported.
FTrafficChoice* FRoadSegment::GetTrafficChoice() {
    FRoadPoint* start = GetStartRoadPoint();
    if (!start || start->traffic_.IsEmpty()) return nullptr;
    FTrafficChoice* choice = nullptr;
    if (const int16 st = start->traffic_.Get(choice); st != PtOK) {
        ReportDBError(nullptr, st, kModule, __LINE__);
        return nullptr;
    }
    return choice;
}

FImageSegment::FImageSegment(FImageRoadway* owner, FImageRoadPoint* start, FImageRoadPoint* end)
    : FSegment(owner, start, end) {
    if (!start || !start->GetBase() || start->roadPoint_.IsEmpty()) return;
    // Searches the run's stored road segments for the first one that starts at the road point this
    // image point was made from. The road segments must therefore be in the database before the
    // image segment is constructed; without a match roadSegment_ stays empty and the image has no
    // traffic.
    FRoadSegmentAllSet segments(start->GetBase());
    for (long i = 0;; ++i) {
        FRoadSegment* segment = nullptr;
        if (const int16 st = segments.Get(segment, i, PtSTART); st != PtOK) {
            // Reaching the end of the set is the normal result of a search without a match, so it
            // is not reported.
            if (st != kEndOfSet) ReportDBError(nullptr, st, kModule, __LINE__);
            return;
        }
        PtHolder<FRoadSegment> held(segment);
        if (RefersTo(start->roadPoint_, segment->GetStart())) {
            roadSegment_.Set(segment);
            return;
        }
    }
}

FImageSegment::~FImageSegment() = default;

void FImageSegment::Persist(PtArchive& ar) {
    FSegment::Persist(ar);
    ar.Field("roadSegment", roadSegment_);
}

FTrafficOverride* FImageSegment::GetTrafficOverride() {
    return roadSegment_.Get() ? roadSegment_.Get()->GetTrafficOverride() : nullptr;
}

double FImageSegment::FreeFieldEnergy(FReceiver* receiver, FPoint* receiverPoint,
                                      int16 trafficEntryType) {
    // The traffic comes from the road segment, but the geometry factor and adjustment are taken
    // for the image's own position. Without a road segment the energy is 0.
    FRoadSegment* road = roadSegment_.Get();
    const double traffic = road ? SegmentTrafficEnergy1k(road, trafficEntryType) : 0.0;
    return FreeEnergy(traffic, *this, receiver, receiverPoint, this);
}

void FImageSegment::AddToNoiseManager(FNoiseManager* manager) {
    // The noise manager is given the road segment in place of the image.
    if (roadSegment_.Get()) roadSegment_.Get()->AddToNoiseManager(manager);
}

FTrafficChoice* FImageSegment::GetTrafficChoice() {
    return roadSegment_.Get() ? roadSegment_.Get()->GetTrafficChoice() : nullptr;
}

FFreeEnergy::~FFreeEnergy() = default;

void FFreeEnergy::Persist(PtArchive& ar) {
    FRunTime::Persist(ar);
    ar.Field("segment", segment_);
    ar.Field("energy", energy_);
}

double GetRoadAdjustment(FReceiver* receiver, FSegment* segment) {
    if (!receiver || !segment) return 0.0;
    // Adjustments are keyed by the road point at which a segment starts. An image segment uses the
    // road point behind its image point, so a road segment and its image share one adjustment.
    PtObjectId key = kNoObject;
    if (segment->GetOwnerType() == kTypeRoadway && segment->GetStart()) {
        key = segment->GetStart()->GetId();
    } else if (segment->GetOwnerType() == kTypeImageRoadway) {
        if (const auto* start = dynamic_cast<const FImageRoadPoint*>(segment->GetStart()))
            key = start->roadPoint_.GetId();
    }
    if (key == kNoObject) return 0.0;
    FRoadAdjustmentOnDemandLSet& adjustments = receiver->adjustments_;
    for (long i = 0; i < adjustments.GetNum(); ++i) {
        FRoadAdjustment* adjustment = nullptr;
        // A failed load ends the search with 0 dB, which leaves the energy unadjusted.
        if (const int16 st = adjustments.Get(adjustment, i, PtSTART); st != PtOK) {
            ReportDBError(nullptr, st, kModule, __LINE__);
            return 0.0;
        }
        PtHolder<FRoadAdjustment> held(adjustment);
        if (adjustment->RoadPointRef().GetId() == key) return adjustment->GetAdjustment();
    }
    return 0.0;
}

namespace {

// The image roadway and image points of a segment of an image roadway.
bool ImageParts(FSegment* segment, FImageRoadway*& image, FImageRoadPoint*& start,
                FImageRoadPoint*& end) {
    image = segment ? dynamic_cast<FImageRoadway*>(segment->GetOwner()) : nullptr;
    start = image ? dynamic_cast<FImageRoadPoint*>(segment->GetStart()) : nullptr;
    end = image ? dynamic_cast<FImageRoadPoint*>(segment->GetEnd()) : nullptr;
    // A start point is found only when the owner is an image roadway, so true also guarantees that
    // image is not null.
    return start && end;
}

}  // namespace

FSegment* RoadSegmentOfImage(FSegment* segment) {
    FImageRoadway* image;
    FImageRoadPoint *start, *end;
    if (!ImageParts(segment, image, start, end)) return nullptr;
    return SegmentOf(image->roadway_, start->roadPoint_, end->roadPoint_);
}

FSegment* ReflectorSegmentOfImage(FSegment* segment) {
    FImageRoadway* image;
    FImageRoadPoint *start, *end;
    if (!ImageParts(segment, image, start, end)) return nullptr;
    // Same parts as in RoadSegmentOfImage, but following the barrier references instead of the
    // road ones.
    return SegmentOf(image->barrier_, start->barrierPoint_, end->barrierPoint_);
}

// --- the list ----------------------------------------------------------------------

void DeleteFreeEnergyObjects(FFreeEnergyEntries& entries) {
    for (PtHolder<FFreeEnergy>& entry : entries) {
        if (!entry) continue;
        if (FSegment* segment = entry->GetSegment()) {
            // The override is reached through its segment, so it goes first, then the segment,
            // then the entry that refers to it. Results are ignored here so that one failed
            // delete, already reported, does not keep the rest in the run.
            DeleteIfStored(segment->GetTrafficOverride());
            DeleteIfStored(segment);
        }
        DeleteIfStored(entry.get());
    }
}

FFreeEnergyList::FFreeEnergyList(FRun* run, FResourceString* strings, int32 reserved)
    : reserved_(reserved), strings_(strings) {
    if (!run) return;
    database_ = run->GetDatabase();
    if (PtHolder<FPreferences> preferences(run->GetPreferences()); preferences)
        trafficEntryType_ = preferences->trafficEntryType_;
    Build(run);
}

FFreeEnergyList::~FFreeEnergyList() { Clear(); }

void FFreeEnergyList::Build(FRun* run) {
    if (!database_) return;
    SpeedOverrideBuilder builder;
    builder.Prepare(run);
    std::vector<std::string> badSpeeds;

    // One segment: its override, its entry, both in the run.
    auto add = [&](FRoadway* roadway, FRoadPoint* start, FRoadPoint* end) {
        PtHolder<FRoadSegment> segment(new FRoadSegment(roadway, start, end));
        // The override has to be attached before the stores below, which save whatever override
        // the segment has by then.
        builder.AttachOverride(segment.get());
        CheckTrafficSpeeds(segment.get(), trafficEntryType_, badSpeeds);
        PtHolder<FFreeEnergy> entry(new FFreeEnergy(segment.get()));
        auto failed = [&](int16 st) {
            // Keeps the failure in status_, which ends the walk over the roadways and makes
            // Compute return at once.
            if (st == PtOK) return false;
            status_ = st;
            ReportDBError(nullptr, st, kModule, __LINE__);
            return true;
        };
        if (failed(segment->Assign(database_)) || failed(segment->Store(PtFLAT))) return false;
        if (FTrafficOverride* override = segment->GetTrafficOverride())
            if (failed(override->Assign(database_)) || failed(override->Store(0))) return false;
        if (failed(entry->Assign(database_)) || failed(entry->Store(0))) return false;
        entries_.push_back(std::move(entry));
        return true;
    };

    FRoadwayAllSet roadways(database_);
    GASSegIter segments(&roadways);
    for (segments.First(); segments.Status() == PtOK; segments.Next()) {
        // The builder must hear of a new roadway before the first segment of it is added.
        if (segments.Flag()) builder.StartRoadway();
        if (!add(dynamic_cast<FRoadway*>(segments.GetObject()),
                 dynamic_cast<FRoadPoint*>(segments.GetFirstPoint()),
                 dynamic_cast<FRoadPoint*>(segments.GetSecondPoint())))
            break;
    }
    // A failure inside add has already set status_ and been shown; this catches only a failure of
    // the iterator itself.
    if (status_ == PtOK && segments.Status() != PtOK && segments.Status() != kEndOfSet) {
        status_ = segments.Status();
        ReportDBError(nullptr, status_, kModule, __LINE__);
    }
    segments.Release();
    // Records the build order before any sort disturbs it. The key is the address of the entry
    // object, which stays the same when sorting moves the holders around.
    for (std::size_t i = 0; i < entries_.size(); ++i) builtAt_[entries_[i].get()] = i;
    ReportBadTrafficSpeeds(badSpeeds);
}

int16 FFreeEnergyList::Compute(FReceiver* receiver) {
    current_ = static_cast<std::size_t>(-1);
    // An end of set left by the walk for the previous receiver is no error and is cleared. Any
    // other status stays, so a list that failed once computes nothing more.
    if (status_ == kEndOfSet) status_ = PtOK;
    if (status_ != PtOK || !receiver) return status_;

    FPoint at;
    {
        FPoint* first = nullptr;
        if (const int16 st = receiver->GetFirstPoint(first); st != PtOK) {
            status_ = st;
            ReportDBError(nullptr, st, kModule, __LINE__);
            return status_;
        }
        // Only the coordinates are needed, so they are copied and the point is released before the
        // loop.
        at.CopyCoordinates(*first);
        receiver->ReleasePoint(first);
    }

    for (PtHolder<FFreeEnergy>& entry : entries_) {
        FSegment* segment = entry->GetSegment();
        if (segment && segment->GetOwner()) {
            entry->energy_ =
                static_cast<float32>(segment->FreeFieldEnergy(receiver, &at, trafficEntryType_));
        } else {
            const char* text = strings_ ? strings_->Load(kInvalidSegmentInList) : "";
            CalcBreak(nullptr, *text ? text : "invalid segment in energy list", kModule, __LINE__);
        }
    }
    // Highest first; entries of equal energy in the order they were built in
    // (not the order the receiver before left them in).
    std::sort(entries_.begin(), entries_.end(),
              [this](const PtHolder<FFreeEnergy>& a, const PtHolder<FFreeEnergy>& b) {
                  // No two entries share a build index, so the order is total and std::sort, which
                  // is not stable, gives the same result each time.
                  if (a->energy_ != b->energy_) return a->energy_ > b->energy_;
                  return builtAt_.at(a.get()) < builtAt_.at(b.get());
              });
    // The sum covers all entries, not just those later visited, and must be ready before First
    // hands it to the stop rule.
    total_ = 0;
    for (const PtHolder<FFreeEnergy>& entry : entries_) total_ += entry->energy_;
    First();
    return status_;
}

void FFreeEnergyList::TakeAt(std::size_t index) {
    if (index < entries_.size()) {
        current_ = index;
        return;
    }
    // The largest index value marks "no current entry". The end is noted only over PtOK, so that
    // it never hides a failure.
    current_ = static_cast<std::size_t>(-1);
    if (status_ == PtOK) status_ = kEndOfSet;
}

void FFreeEnergyList::First() {
    TakeAt(0);
    // An empty list starts the stop rule with an energy of 0 and is at its end at once.
    FFreeEnergy* first = GetCurrent();
    stop_.First(total_, first ? first->energy_ : 0.0f);
}

void FFreeEnergyList::Next(float32 x) {
    // When the rule says stop, the walk ends by status alone: current_ stays on the last entry
    // visited.
    if (!stop_.Next(x)) {
        if (status_ == PtOK) status_ = kEndOfSet;
        return;
    }
    Advance();
    // The rule is told the energy of each entry as it becomes current; past the last entry there
    // is nothing to tell.
    if (FFreeEnergy* next = GetCurrent()) stop_.Take(next->energy_);
}

void FFreeEnergyList::Advance() {
    // With 3 entries, index 2 leads to 3, which TakeAt turns into the end. The test keeps the "no
    // current entry" value from wrapping round to 0 and restarting the walk.
    TakeAt(current_ < entries_.size() ? current_ + 1 : entries_.size());
}

void FFreeEnergyList::Clear() {
    current_ = static_cast<std::size_t>(-1);
    // The stored objects are reached through the entries, so they are deleted before the holders
    // are dropped. builtAt_ is keyed by the entries' addresses and has to go with them.
    DeleteFreeEnergyObjects(entries_);
    entries_.clear();
    builtAt_.clear();
}

}  // namespace vek
