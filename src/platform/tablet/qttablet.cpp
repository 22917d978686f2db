/*
 * Feeds the puck of a graphics tablet into the program's tablet layer. A filter on the Qt
 * application object sees the tablet events, ToPacket turns those of a puck into packets, and
 * these are delivered only while a tablet context is open. Other events continue on their normal
 * way.
 */
#include "platform/tablet/qttablet.h"

#include <QCoreApplication>
#include <QInputDevice>
#include <QPointingDevice>
#include <QTabletEvent>
#include <bit>

namespace vek {

// Without an application object no filter is installed, and none is added later, so the
// application must exist first.
TQtTabletSource::TQtTabletSource(bool assumePresent) : assumePresent_(assumePresent) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

TQtTabletSource::~TQtTabletSource() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool TQtTabletSource::Present() const {
    if (assumePresent_) return true;
    // Asks Qt's device list on each call, so a puck that is registered later is noticed.
    for (const QInputDevice* device : QInputDevice::devices())
        if (device && device->type() == QInputDevice::DeviceType::Puck) return true;
    return false;
}

bool TQtTabletSource::ToPacket(const QTabletEvent& event, TTabletPacket& packet) {
    if (event.pointerType() != QPointingDevice::PointerType::Cursor ||
        event.deviceType() != QInputDevice::DeviceType::Puck)
        return false;
    uint16 change = kTabletNoChange;
    uint16 key = 0;
    switch (event.type()) {
        case QEvent::TabletPress:
            change = kTabletPressed;
            break;
        case QEvent::TabletRelease:
            change = kTabletReleased;
            break;
        case QEvent::TabletMove:
            break;
        default:
            return false;
    }
    if (change != kTabletNoChange) {
        const auto bits = static_cast<uint32>(event.button());
        // A press or release that names no button cannot be given a key number, so it is rejected.
        if (bits == 0) return false;
        // The position of the lowest set bit is the key number: button value 1 gives key 0, 2
        // gives 1 and 4 gives 2.
        key = static_cast<uint16>(std::countr_zero(bits));
    }
    const QPoint at = event.globalPosition().toPoint();
    packet = {TabletButtons(key, change), at.x(), at.y()};
    return true;
}

bool TQtTabletSource::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::TabletPress && type != QEvent::TabletRelease && type != QEvent::TabletMove)
        return QObject::eventFilter(watched, event);
    auto* tabletEvent = static_cast<QTabletEvent*>(event);
    TTabletPacket packet;
    if (!Present() || !ToPacket(*tabletEvent, packet)) return QObject::eventFilter(watched, event);
    // A context that takes the packet has the puck: no mouse event follows.
    if (TabletTopContext() == 0) return QObject::eventFilter(watched, event);
    DeliverTabletPacket(packet);
    tabletEvent->accept();
    return true;
}

void InstallQtTablet() { SetTabletSource(std::make_unique<TQtTabletSource>()); }

}  // namespace vek
