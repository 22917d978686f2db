/*
 * Hands each puck packet to one of the contexts that receivers have opened, keeping these in a
 * single list with the topmost first. Delivery picks the first enabled context, numbers the
 * packet, stores it there and calls the receiver with the serial and handle; the receiver then
 * fetches the packet back through TabletPacket, as TPuckReceiver does. Source, list and counters
 * live in one static object. A source must be set before a context is opened, because setting one
 * drops the contexts open so far.
 */
#include "platform/tablet/tablet.h"

#include <algorithm>
#include <vector>

namespace vek {

namespace {

// Packets kept per context for TabletPacket after delivery.
constexpr std::size_t kKeptPackets = 64;

struct Context {
    TTabletContext handle = 0;
    TTabletReceiver* receiver = nullptr;
    bool enabled = false;
    // Oldest first, each with its serial; delivery adds at the back and drops from the front.
    std::deque<std::pair<uint32, TTabletPacket>> packets;
};

struct Tablet {
    std::unique_ptr<TTabletSource> source;
    std::vector<Context> order;  // topmost first
    TTabletContext nextHandle = 1;
    // One count runs through all contexts, so two contexts do not share a serial.
    uint32 nextSerial = 1;
};

Tablet& State() {
    static Tablet tablet;
    return tablet;
}

// The pointer leads into the vector: opening, closing, reordering or a new source makes it stale,
// so look it up again after these.
Context* Find(TTabletContext handle) {
    auto& order = State().order;
    const auto it = std::find_if(order.begin(), order.end(),
                                 [&](const Context& c) { return c.handle == handle; });
    return it == order.end() ? nullptr : &*it;
}

}  // namespace

void SetTabletSource(std::unique_ptr<TTabletSource> source) {
    State().source = std::move(source);
    // Handles given out before now find nothing. nextHandle is not reset, so an old handle does
    // not match a context opened later.
    State().order.clear();
}

TTabletSource* GetTabletSource() { return State().source.get(); }

bool TabletInfo(TTabletContextRecord& record) {
    const TTabletSource* source = GetTabletSource();
    if (!source || !source->Present()) return false;
    record = TTabletContextRecord{"Default", 0, kTabletPacketButtonsXY, 0};
    return true;
}

TTabletContext TabletOpen(TTabletReceiver* receiver, const TTabletContextRecord& /*record*/,
                          bool enable) {
    const TTabletSource* source = GetTabletSource();
    if (!receiver || !source || !source->Present()) return 0;
    Context context;
    context.handle = State().nextHandle++;
    context.receiver = receiver;
    context.enabled = enable;
    State().order.insert(State().order.begin(), std::move(context));
    return State().order.front().handle;
}

bool TabletClose(TTabletContext handle) {
    auto& order = State().order;
    const auto it = std::find_if(order.begin(), order.end(),
                                 [&](const Context& c) { return c.handle == handle; });
    if (it == order.end()) return false;
    order.erase(it);
    return true;
}

bool TabletPacket(TTabletContext handle, uint32 serial, TTabletPacket& packet) {
    const Context* context = Find(handle);
    if (!context) return false;
    for (const auto& [s, p] : context->packets)
        if (s == serial) {
            packet = p;
            return true;
        }
    return false;
}

bool TabletEnable(TTabletContext handle, bool enable) {
    Context* context = Find(handle);
    if (!context) return false;
    context->enabled = enable;
    return true;
}

bool TabletOverlap(TTabletContext handle, bool top) {
    auto& order = State().order;
    const auto it = std::find_if(order.begin(), order.end(),
                                 [&](const Context& c) { return c.handle == handle; });
    if (it == order.end()) return false;
    // Only the one context moves, the others keep their order: with A, B, C, raising C gives C, A,
    // B, and lowering A gives B, C, A.
    if (top)
        std::rotate(order.begin(), it, it + 1);
    else
        std::rotate(it, it + 1, order.end());
    return true;
}

TTabletContext TabletTopContext() {
    for (const Context& c : State().order)
        if (c.enabled) return c.handle;
    return 0;
}

bool DeliverTabletPacket(const TTabletPacket& packet) {
    // With no enabled context the handle is 0, which Find does not match because handles start at
    // 1.
    Context* context = Find(TabletTopContext());
    if (!context) return false;
    const uint32 serial = State().nextSerial++;
    context->packets.emplace_back(serial, packet);
    if (context->packets.size() > kKeptPackets) context->packets.pop_front();
    // The receiver may close its context while it handles the packet.
    return context->receiver->EvPacket(serial, context->handle);
}

bool TPuckReceiver::EvPacket(uint32 serial, TTabletContext context) {
    TTabletPacket packet;
    if (!TabletPacket(context, serial, packet)) return false;
    const uint16 key = TabletKey(packet.buttons);
    const uint16 change = TabletChange(packet.buttons);
    // A press of key 16 or above falls through to false, and DeliverTabletPacket passes that
    // answer back to the source.
    if (change == kTabletPressed && key <= 15) {
        PuckButton(key, packet.x, packet.y);
        return true;
    }
    if (change == kTabletNoChange) {
        PuckMove(packet.x, packet.y);
        return true;
    }
    return false;
}

}  // namespace vek
