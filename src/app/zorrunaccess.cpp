/*
 * Gives the shell access to an open run's preferences, object sets and points through the abstract
 * classes it knows. Each FZORRunAccess method first casts the document to FZORDocument and answers
 * with zero, null or no action if it is another kind. WithSetOf then picks the set for the object
 * kind, and SetPointWalk steps through it, holding at most one object and one point at a time.
 */
#include "app/zorrunaccess.h"

#include "document/zordoc.h"
#include "nobject/prefer.h"

namespace vek {
namespace {

class ZorPreferences : public FShellPreferences {
public:
    explicit ZorPreferences(PtHolder<FPreferences> p) : p_(std::move(p)) {}
    int16 GetTrafficEntryType() const override { return p_->trafficEntryType_; }
    int16 GetResultsValid() const override { return p_->resultsValid_; }
    // The enum value is the index, so the order of FRunObjectKind must match that of the stored
    // counters.
    int16 GetPointCounter(FRunObjectKind kind) const override {
        return p_->pointCounters_[static_cast<int>(kind)];
    }
    // Changes only the object in memory; Store writes it to the database.
    void SetPointCounter(FRunObjectKind kind, int16 value) override {
        p_->pointCounters_[static_cast<int>(kind)] = value;
    }
    // Added up in 32 bits, because two counters of 20000 already exceed an int16.
    int32 SumOfPointCounters() const override {
        int32 sum =
            p_->tlSourcePointCounter_ + p_->tlReceiverPointCounter_ + p_->tlSurfacePointCounter_;
        for (int16 c : p_->pointCounters_) sum += c;
        return sum;
    }
    int16 Store() override { return p_->Store(PtDEEP); }

private:
    PtHolder<FPreferences> p_;
};

// The objects of one set in its order, and the points of each in list order
// (a closed outline's first point is not visited twice).
template <class T>
class SetPointWalk : public FObjectPointWalk {
public:
    // The set is borrowed from the document and must outlive the walk. A null set acts as an empty
    // one.
    explicit SetPointWalk(PtAllSet<T>* set) : set_(set) {}
    ~SetPointWalk() override { ReleaseCurrent(); }

    int16 NextObject() override {
        ReleaseCurrent();
        if (!set_) return kEndOfSet;
        // Counts from the start of the set: 0 at the first call, then 1. The index moves on even
        // after an error.
        const int16 st = set_->Get(object_, next_++, PtSTART);
        // Nulled so that the next ReleaseCurrent does not release an object that was not obtained.
        if (st != PtOK) object_ = nullptr;
        pointIndex_ = 0;
        return st;
    }
    std::string ObjectName() const override {
        PtString name;
        if (object_) object_->GetName(name);
        return name.str();
    }
    int16 NextPoint() override {
        ReleasePoint();
        FPointOnDemandLSet* points = object_ ? object_->GetPoints() : nullptr;
        if (!points) return kEndOfSet;
        const int16 st = points->Get(point_, pointIndex_++, PtSTART);
        if (st != PtOK) point_ = nullptr;
        return st;
    }
    // Needs a current point, that is, a last NextPoint that returned PtOK.
    int16 SetPointNumber(int16 number) override {
        if (!point_) return PtErrBadArgument;
        point_->number_ = number;
        return point_->Store(PtDEEP);
    }

private:
    void ReleasePoint() {
        if (point_) point_->Release();
        point_ = nullptr;
    }
    // The point goes before the object whose list it came from.
    void ReleaseCurrent() {
        ReleasePoint();
        if (object_) object_->Release();
        object_ = nullptr;
    }
    PtAllSet<T>* set_;
    T* object_ = nullptr;
    FPoint* point_ = nullptr;
    long next_ = 0;
    long pointIndex_ = 0;
};

// Returns the base class pointer, so that every case in WithSetOf yields the same type, as its
// deduced return type requires.
template <class T>
std::unique_ptr<FObjectPointWalk> Walk(const std::unique_ptr<PtAllSet<T>>& set) {
    return std::make_unique<SetPointWalk<T>>(set.get());
}

// Answers what the action makes of the run's set of the kind's objects: the one place that
// names the set of each kind.
template <class Action>
auto WithSetOf(FZORDocument& doc, FRunObjectKind kind, Action action) {
    switch (kind) {
        case FRunObjectKind::Receiver:
            return action(doc.receiverSet);
        case FRunObjectKind::Barrier:
            return action(doc.barrierSet);
        case FRunObjectKind::Roadway:
            return action(doc.roadwaySet);
        case FRunObjectKind::TreeZone:
            return action(doc.treeZoneSet);
        case FRunObjectKind::GroundZone:
            return action(doc.groundZoneSet);
        case FRunObjectKind::TerrainLine:
            return action(doc.elevationLineSet);
        case FRunObjectKind::BuildingRow:
            return action(doc.buildingSet);
        case FRunObjectKind::ContourZone:
            return action(doc.contourZoneSet);
    }
    // Reached only with a value outside the enum; gives 0 for a count and null for a walk.
    return decltype(action(doc.receiverSet)){};
}

}  // namespace

int32 FZORRunAccess::CountObjects(TDocument& run, FRunObjectKind kind) {
    auto* doc = dynamic_cast<FZORDocument*>(&run);
    if (!doc) return 0;
    return WithSetOf(*doc, kind, [](const auto& set) {
        return set ? static_cast<int32>(set->GetNum()) : int32{0};
    });
}

// The returned object takes over the holder, so the preferences stay held as long as the caller
// keeps it.
std::unique_ptr<FShellPreferences> FZORRunAccess::GetPreferences(TDocument& run) {
    auto* doc = dynamic_cast<FZORDocument*>(&run);
    PtHolder<FPreferences> preferences;
    if (doc) preferences = doc->GetPreferences();
    if (!preferences) return nullptr;
    return std::make_unique<ZorPreferences>(std::move(preferences));
}

void FZORRunAccess::MarkChanged(TDocument& run, bool resultsAffected, bool checkNesting) {
    if (auto* doc = dynamic_cast<FZORDocument*>(&run))
        doc->MarkChanged(resultsAffected, checkNesting);
}

// Null only if the run is not an FZORDocument or the kind is unknown; a run without that set gives
// a walk that ends at once.
std::unique_ptr<FObjectPointWalk> FZORRunAccess::WalkObjects(TDocument& run, FRunObjectKind kind) {
    auto* doc = dynamic_cast<FZORDocument*>(&run);
    if (!doc) return nullptr;
    return WithSetOf(*doc, kind, [](const auto& set) { return Walk(set); });
}

}  // namespace vek
