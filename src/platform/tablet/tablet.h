// tablet.h — the digitizer tablet: contexts that windows open on it, an order
// of contexts in which only the topmost enabled one hears the puck, and the
// packets the puck sends (the key and its change in one buttons word, x, y).
//
// The packets come from a source: the Qt source turns the tablet events of a
// puck into packets, a fake one lets tests press keys. Without a source, or
// when the source has no tablet, no context opens and windows work with the
// mouse alone.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace vek {

using TTabletContext = int32;  // 0: none

// The high word of a packet's buttons.
enum : uint16 { kTabletNoChange = 0, kTabletReleased = 1, kTabletPressed = 2 };

constexpr uint32 TabletButtons(uint16 key, uint16 change) {
    return (static_cast<uint32>(change) << 16) | key;
}
constexpr uint16 TabletKey(uint32 buttons) { return static_cast<uint16>(buttons & 0xFFFF); }
constexpr uint16 TabletChange(uint32 buttons) { return static_cast<uint16>(buttons >> 16); }

struct TTabletPacket {
    uint32 buttons = 0;
    int32 x = 0, y = 0;
};

// What a context asks for. Positions are those the source gives (Qt's are
// mapped to the screen), so a registration holds while that mapping stays.
struct TTabletContextRecord {
    std::string name;
    uint32 options = 0;
    uint32 packetData = 0;
    uint32 packetMode = 0;
};
constexpr uint32 kTabletMessages = 0x0004;  // packets go to the window as they come
constexpr uint32 kTabletPacketButtonsXY = 0x01C0;
constexpr uint32 kTabletButtonChanges = 0x0040;

// The window a context belongs to: told of each packet by its serial number.
class TTabletReceiver {
public:
    virtual ~TTabletReceiver() = default;
    virtual bool EvPacket(uint32 serial, TTabletContext context) = 0;
};

// A receiver that fetches each packet and turns it into puck calls: a key
// pressed (0 to 15) into PuckButton, a packet without a key change into
// PuckMove; releases and higher keys are not handled.
class TPuckReceiver : public TTabletReceiver {
public:
    bool EvPacket(uint32 serial, TTabletContext context) override;
    virtual void PuckButton(uint16 /*key*/, int32 /*x*/, int32 /*y*/) {}
    virtual void PuckMove(int32 /*x*/, int32 /*y*/) {}
};

class TTabletSource {
public:
    virtual ~TTabletSource() = default;
    // True when a tablet with a puck is attached.
    virtual bool Present() const = 0;
};

// The program's source (null: no tablet); the previous one is dropped.
void SetTabletSource(std::unique_ptr<TTabletSource> source);
TTabletSource* GetTabletSource();

// The default context; false without a tablet.
bool TabletInfo(TTabletContextRecord& record);
// A new context for the receiver, on top of the others; 0 without a tablet.
TTabletContext TabletOpen(TTabletReceiver* receiver, const TTabletContextRecord& record,
                          bool enable);
bool TabletClose(TTabletContext context);
// The context's packet of that serial number, while it is among the last ones.
bool TabletPacket(TTabletContext context, uint32 serial, TTabletPacket& packet);
bool TabletEnable(TTabletContext context, bool enable);
// To the top of the order (true) or the bottom (false).
bool TabletOverlap(TTabletContext context, bool top);
// The topmost enabled context, which the next packet reaches (0: none).
TTabletContext TabletTopContext();

// Sources deliver here: the packet goes to the topmost enabled context only.
// False when no context took it.
bool DeliverTabletPacket(const TTabletPacket& packet);

// A tablet for tests: present, and pressed by hand.
class TFakeTabletSource : public TTabletSource {
public:
    bool Present() const override { return present; }
    bool Press(uint16 key, int32 x, int32 y) {
        return DeliverTabletPacket({TabletButtons(key, kTabletPressed), x, y});
    }
    bool Release(uint16 key, int32 x, int32 y) {
        return DeliverTabletPacket({TabletButtons(key, kTabletReleased), x, y});
    }
    bool Move(int32 x, int32 y) { return DeliverTabletPacket({TabletButtons(0, 0), x, y}); }
    bool present = true;
};

}  // namespace vek
