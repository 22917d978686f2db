// zonelist.h — the ground zones and tree zones one propagation leg crosses:
// crossings of the zones' outlines become zones of the plane between two
// vertical boundaries.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "acoustics/intrview.h"
#include "acoustics/vgzone.h"
#include "platform/core/types.h"

namespace vek {

// List statuses.
constexpr int16 kZoneListInvalid = 0;
constexpr int16 kZoneListValid = 1;
constexpr int16 kZoneListOpen = 2;  // empty or not finished

// Zones kept sorted by their first boundaries, owned by the list.
template <class Zone>
class HZoneList {
public:
    using Zones = std::vector<std::unique_ptr<Zone>>;

    // Without a stream the list traces to the standard output.
    HZoneList();
    explicit HZoneList(std::ostream* trace);
    HZoneList(const HZoneList& other);
    HZoneList& operator=(const HZoneList&) = delete;
    virtual ~HZoneList() = default;

    int16 Clear();
    // Nothing to build without a leg.
    int16 Build() { return 1; }
    // Pairs the crossings into zones: the list's status.
    virtual int16 Finish() = 0;
    virtual int16 GetStatus() const { return status_; }
    const Zones& GetZones() const { return zones_; }
    Zones& GetZones() { return zones_; }
    int16 HasZone(const std::string& name) const;
    // Each zone's text on a line of its own, when the trace stream can take it.
    void Print() const;

protected:
    void Insert(std::unique_ptr<Zone> zone);
    // The zone object's name, or the empty text.
    static std::string ZoneName(const HIntersectView* intersection);

    Zones zones_;
    int16 status_ = kZoneListOpen;
    std::ostream* trace_;
};

class HGroundZoneList : public HZoneList<HVGGroundZone> {
public:
    using HZoneList::HZoneList;

    int16 Finish() override;

    int16 Clear();
    // One crossing of a ground zone's outline; the leg length is metres.
    void AddGroundZone(const HIntersectView* intersection, float32 legLength);
    // Whether the leg's receiver end lies inside the zone of the last
    // crossing, for pairing an odd number of crossings.
    void SetReceiverInside(int16 inside) { receiverInside_ = inside; }

private:
    int16 receiverInside_ = 0;
    float32 legLength_ = 0;  // metres, of the last crossing added
};

class HTreeZoneList : public HZoneList<HVGTreeZone> {
public:
    using HZoneList::HZoneList;

    int16 Finish() override;

    // Opens a zone at its first crossing and closes it at its second.
    void AddTreeZone(const HIntersectView* intersection, float32 legLength);
    HVGTreeZone* GetLastZone() const { return zones_.empty() ? nullptr : zones_.back().get(); }
    // Metres of the stretch inside trees; 0 while a zone is left open.
    float32 TreeZoneLength(const HSegment& path) const;
};

}  // namespace vek
