#include "acoustics/zonelist.h"

#include <algorithm>
#include <iostream>

#include "acoustics/hconst.h"
#include "nobject/fobject.h"

namespace vek {
namespace {

const FObject* ZoneOwner(const HIntersectView* intersection) {
    const HCrossedSegment* segment = intersection ? intersection->GetCrossedSegment() : nullptr;
    return segment ? segment->GetSegmentOwner() : nullptr;
}

// The missing boundary of a zone that one end of the leg lies inside: a short
// vertical line just beyond that end.
HSegment OutsideBoundary(float32 x) { return HSegment(HPoint(x, 0), HPoint(x, 5.0f)); }

}  // namespace

// ---- HZoneList

template <class Zone>
HZoneList<Zone>::HZoneList() : HZoneList(&std::cout) {}

template <class Zone>
HZoneList<Zone>::HZoneList(std::ostream* trace) : trace_(trace) {}

template <class Zone>
HZoneList<Zone>::HZoneList(const HZoneList& other) : status_(other.status_), trace_(other.trace_) {
    for (const auto& z : other.zones_) zones_.push_back(std::make_unique<Zone>(*z));
}

template <class Zone>
int16 HZoneList<Zone>::Clear() {
    zones_.clear();
    status_ = kZoneListOpen;
    return 1;
}

template <class Zone>
int16 HZoneList<Zone>::HasZone(const std::string& name) const {
    for (const auto& z : zones_)
        if (z->GetName() == name) return 1;
    return 0;
}

template <class Zone>
void HZoneList<Zone>::Print() const {
    if (!trace_ || !trace_->good()) return;
    for (const auto& z : zones_) {
        z->Print(*trace_);
        *trace_ << std::endl;
    }
}

template <class Zone>
void HZoneList<Zone>::Insert(std::unique_ptr<Zone> zone) {
    // After the zones that compare equal, so that equal crossings keep their order.
    auto at = std::upper_bound(zones_.begin(), zones_.end(), zone,
                               [](const auto& a, const auto& b) { return *a < *b; });
    zones_.insert(at, std::move(zone));
}

template <class Zone>
std::string HZoneList<Zone>::ZoneName(const HIntersectView* intersection) {
    PtString name;
    if (auto* zone = dynamic_cast<const FPolylineObject*>(ZoneOwner(intersection)))
        zone->GetName(name);
    return name.str();
}

template class HZoneList<HVGGroundZone>;
template class HZoneList<HVGTreeZone>;

// ---- HGroundZoneList

int16 HGroundZoneList::Clear() {
    receiverInside_ = 0;
    legLength_ = 0;
    return HZoneList::Clear();
}

void HGroundZoneList::AddGroundZone(const HIntersectView* intersection, float32 legLength) {
    const auto* owner = dynamic_cast<const FGroundZone*>(ZoneOwner(intersection));
    if (!owner) return;
    legLength_ = legLength;
    status_ = kZoneListOpen;
    const float32 x = intersection->GetLegFraction() * legLength;
    const float32 y = intersection->GetGroundElevation() * kFeetToMeters;
    const std::string name = ZoneName(intersection);
    Insert(std::make_unique<HVGGroundZone>(static_cast<float32>(owner->flowResistivity_), name,
                                           HSegment(HPoint(x, y), HPoint(x, y)), HSegment()));
    if (trace_) *trace_ << "End AddGroundZone() " << name << std::endl;
}

int16 HGroundZoneList::Finish() {
    // Pairing twice would take finished zones for crossings.
    if (status_ != kZoneListOpen) return status_;
    const int n = static_cast<int>(zones_.size());
    if (n < 1) {
        status_ = kZoneListOpen;
        return status_;
    }
    status_ = kZoneListValid;
    auto pairs = [this](int k) {  // zone k takes zone k + 1 as its way out
        if (zones_[k]->IsComplete() || zones_[k]->GetName() != zones_[k + 1]->GetName()) {
            status_ = kZoneListInvalid;
            return;
        }
        zones_[k]->SetSecondBoundary(zones_[k + 1]->GetFirstBoundary());
        zones_.erase(zones_.begin() + k + 1);
    };

    if (n % 2 == 1 && receiverInside_) {
        // The leg ends inside the zone of its last crossing: pair from the
        // source end, and let the last crossing open a zone beyond the receiver.
        int k = 0;
        while (k + 1 < static_cast<int>(zones_.size()) && status_ == kZoneListValid) {
            pairs(k);
            ++k;
        }
        if (status_ == kZoneListValid && k == static_cast<int>(zones_.size()) - 1)
            zones_[k]->SetSecondBoundary(OutsideBoundary(legLength_ + 0.01f));
        else
            status_ = kZoneListInvalid;
        return status_;
    }

    int k = n - 1;
    while (k > 0 && status_ == kZoneListValid) {
        pairs(k - 1);
        if (status_ == kZoneListValid) k -= 2;
    }
    if (k == 0 && status_ == kZoneListValid) {
        // An odd number of crossings otherwise means the leg starts inside
        // the first zone: it runs from just before the source to its crossing.
        zones_[0]->SetSecondBoundary(OutsideBoundary(-0.01f));
        zones_[0]->SwapBoundaries();
    } else if (k != -1) {
        status_ = kZoneListInvalid;
    }
    return status_;
}

// ---- HTreeZoneList

void HTreeZoneList::AddTreeZone(const HIntersectView* intersection, float32 legLength) {
    const auto* owner = dynamic_cast<const FTreeZone*>(ZoneOwner(intersection));
    if (!owner) return;
    const float32 x = intersection->GetLegFraction() * legLength;
    const float32 top = intersection->GetTopHeight() * kFeetToMeters;
    const HSegment boundary(HPoint(x, kHUndefined), HPoint(x, top));
    const std::string name = ZoneName(intersection);

    if (HasZone(name)) {
        // The zone's way out, unless it is closed already: a second passage
        // through the same zone adds nothing. The open zone of that name is
        // looked for, not the last of the sorted list, so that the crossings
        // of two zones pair up in any order.
        HVGTreeZone* open = nullptr;
        for (const auto& z : zones_)
            if (z->GetName() == name && !z->IsComplete()) open = z.get();
        if (open) {
            open->SetSecondBoundary(boundary);
            if (trace_) *trace_ << name << " Was appended to previous zone" << std::endl;
        }
    } else {
        Insert(std::make_unique<HVGTreeZone>(owner->averageHeight_.Value() * kFeetToMeters, name,
                                             boundary, HSegment()));
    }
    if (trace_) *trace_ << "End AddTreeZone()" << name << std::endl;
}

int16 HTreeZoneList::Finish() {
    status_ = kZoneListValid;
    for (const auto& z : zones_) {
        if (!z->IsComplete()) {
            status_ = kZoneListOpen;
            break;
        }
    }
    return status_;
}

float32 HTreeZoneList::TreeZoneLength(const HSegment& path) const {
    if (status_ == kZoneListOpen) return 0;
    float32 length = 0;
    for (const auto& z : zones_) length += TreeZoneLengthInside(*z, path);
    return length;
}

}  // namespace vek
