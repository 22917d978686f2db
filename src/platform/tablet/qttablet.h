// qttablet.h — the tablet source over Qt: the tablet events of a puck (a
// cursor-type pointer on a puck device) become packets; the puck's buttons
// are its keys in Qt's button order (left 0, right 1, middle 2, back 3, ...).
// Positions are global screen positions.
#pragma once
#include <QObject>

#include "platform/tablet/tablet.h"

class QTabletEvent;

namespace vek {

class TQtTabletSource : public QObject, public TTabletSource {
public:
    // Installs itself on the application (which must exist). With assumePresent
    // it answers present even when Qt lists no puck (synthetic events in tests).
    explicit TQtTabletSource(bool assumePresent = false);
    ~TQtTabletSource() override;
    bool Present() const override;
    // The packet of a puck's event; false for any other pointer or event.
    static bool ToPacket(const QTabletEvent& event, TTabletPacket& packet);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool assumePresent_;
};

// Makes the Qt source the program's tablet source.
void InstallQtTablet();

}  // namespace vek
