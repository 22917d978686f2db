/*
 * Checks how puck input travels from a tablet source to the receiver of an open context. A fake
 * source is installed before each fixture test; its presses, releases and moves go to whichever
 * context the test has opened, enabled and put on top, and a recorder keeps what arrives as text.
 * The last test uses the Qt source instead, first turning tablet events into packets directly,
 * then sending events to a widget. The source is shared by the whole process, so it is set before
 * a context is opened and removed at the end.
 */
#include "platform/tablet/tablet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/owl/qtapp.h"
#include "platform/tablet/qttablet.h"

namespace vek::test {
namespace {

// Writes down every puck call as "name key x y".
class Recorder : public TPuckReceiver {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void PuckButton(uint16 key, int32 x, int32 y) override {
        calls.push_back(name_ + " button " + std::to_string(key) + " " + std::to_string(x) + " " +
                        std::to_string(y));
    }
    void PuckMove(int32 x, int32 y) override {
        calls.push_back(name_ + " move " + std::to_string(x) + " " + std::to_string(y));
    }
    std::vector<std::string> calls;

private:
    std::string name_;
};

using Calls = std::vector<std::string>;

class Tablet : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<TFakeTabletSource>();
        // The raw pointer is taken before the move, which leaves the local one empty. It owns
        // nothing and must not be used once the source has been replaced.
        fake_ = source.get();
        SetTabletSource(std::move(source));
    }
    void TearDown() override { SetTabletSource(nullptr); }
    // Opens a context disabled, so a test must call TabletEnable before anything is heard. The
    // context is given the recorder's address, so the recorder has to outlive its use.
    TTabletContext Open(Recorder& r) {
        TTabletContextRecord record;
        EXPECT_TRUE(TabletInfo(record));
        return TabletOpen(&r, record, false);
    }
    TFakeTabletSource* fake_ = nullptr;
};

// A press returns true when a receiver heard it. The release returns false and adds no call, so
// three calls remain from the enabled part: keys 3 and 15 and the move. Key 16 is the first one
// refused.
TEST_F(Tablet, APressAndReleaseGiveOneButtonAMoveFollowsAndHighKeysAreIgnored) {
    Recorder view("view");
    const TTabletContext context = Open(view);
    ASSERT_NE(context, 0);
    EXPECT_FALSE(fake_->Press(0, 1, 2));  // opened disabled: nobody hears it
    TabletEnable(context, true);
    EXPECT_TRUE(fake_->Press(3, 10, 20));
    EXPECT_FALSE(fake_->Release(3, 10, 20));
    EXPECT_TRUE(fake_->Move(11, 21));
    EXPECT_TRUE(fake_->Press(15, 12, 22));
    EXPECT_FALSE(fake_->Press(16, 13, 23));
    EXPECT_EQ(view.calls,
              (Calls{"view button 3 10 20", "view move 11 21", "view button 15 12 22"}));
    TTabletPacket packet;
    EXPECT_FALSE(TabletPacket(context, 999999, packet));  // no such packet
}

TEST_F(Tablet, OnlyTheTopmostEnabledContextHearsThePuck) {
    Recorder view("view"), dialog("dialog");
    const TTabletContext viewContext = Open(view);
    const TTabletContext dialogContext = Open(dialog);
    TabletEnable(viewContext, true);
    TabletOverlap(viewContext, true);
    fake_->Press(0, 1, 1);
    // The dialog opens over the view: its context goes on top while it waits.
    TabletEnable(dialogContext, true);
    TabletOverlap(dialogContext, true);
    fake_->Press(1, 2, 2);
    // Disabled and sent to the bottom, the dialog's context leaves the view's on top again, so key
    // 2 goes to the view without the view being enabled anew.
    TabletEnable(dialogContext, false);
    TabletOverlap(dialogContext, false);
    fake_->Press(2, 3, 3);
    TabletClose(viewContext);
    // The dialog's context is still open but disabled, so with the view's closed nobody is left to
    // hear key 4.
    EXPECT_FALSE(fake_->Press(4, 4, 4));
    EXPECT_EQ(view.calls, (Calls{"view button 0 1 1", "view button 2 3 3"}));
    EXPECT_EQ(dialog.calls, (Calls{"dialog button 1 2 2"}));
}

TEST_F(Tablet, WithoutATabletNothingOpens) {
    Recorder view("view");
    TTabletContextRecord record;
    // Run for both ways of having no tablet. Context 0 means none, so enabling it must fail too.
    auto expectNothing = [&] {
        EXPECT_FALSE(TabletInfo(record));
        EXPECT_EQ(TabletOpen(&view, record, true), 0);
        EXPECT_EQ(TabletTopContext(), 0);
        EXPECT_FALSE(TabletEnable(0, true));
    };
    fake_->present = false;  // a source whose tablet is not attached
    expectNothing();
    SetTabletSource(nullptr);  // no source at all
    expectNothing();
    // Delivered directly, past any source, the packet still finds no context to take it.
    EXPECT_FALSE(DeliverTabletPacket({TabletButtons(0, kTabletPressed), 1, 1}));
    EXPECT_TRUE(view.calls.empty());
}

// The Qt source: a puck's tablet events become packets, other pointers do not.
TEST(QtTablet, PuckEventsBecomePacketsAndReachTheTopContext) {
    EnsureQApplication();
    QPointingDevice puck("puck", 7, QInputDevice::DeviceType::Puck,
                         QPointingDevice::PointerType::Cursor, QInputDevice::Capability::Position,
                         1, 16);
    QPointingDevice pen("pen", 8, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1,
                        3);
    // The local and global positions differ on purpose: 105, 206 in the packet shows that the
    // global one is used, not 5, 6.
    auto event = [](QEvent::Type type, const QPointingDevice* device, Qt::MouseButton button) {
        return QTabletEvent(type, device, QPointF(5, 6), QPointF(105, 206), 0, 0, 0, 0, 0, 0,
                            Qt::NoModifier, button, button);
    };
    // The key is the bit position of the Qt button: LeftButton is bit 0, RightButton bit 1,
    // ExtraButton13 bit 15. Key 16 still becomes a packet here, as conversion does not apply the
    // limit seen with the fake source.
    struct Case {
        QEvent::Type type;
        const QPointingDevice* device;
        Qt::MouseButton button;
        bool packet;
        uint32 buttons;
    } cases[] = {
        {QEvent::TabletPress, &puck, Qt::LeftButton, true, TabletButtons(0, kTabletPressed)},
        {QEvent::TabletRelease, &puck, Qt::LeftButton, true, TabletButtons(0, kTabletReleased)},
        {QEvent::TabletPress, &puck, Qt::RightButton, true, TabletButtons(1, kTabletPressed)},
        {QEvent::TabletPress, &puck, Qt::ExtraButton13, true, TabletButtons(15, kTabletPressed)},
        {QEvent::TabletPress, &puck, Qt::ExtraButton14, true, TabletButtons(16, kTabletPressed)},
        {QEvent::TabletMove, &puck, Qt::NoButton, true, TabletButtons(0, kTabletNoChange)},
        {QEvent::TabletPress, &pen, Qt::LeftButton, false, 0},
    };
    for (const Case& c : cases) {
        QTabletEvent e = event(c.type, c.device, c.button);
        TTabletPacket packet;
        EXPECT_EQ(TQtTabletSource::ToPacket(e, packet), c.packet);
        // An event that is no puck's leaves no packet to compare.
        if (!c.packet) continue;
        EXPECT_EQ(packet.buttons, c.buttons);
        EXPECT_EQ(packet.x, 105);
        EXPECT_EQ(packet.y, 206);
    }

    // Sent to a widget: the enabled context hears the puck and the widget does not.
    SetTabletSource(std::make_unique<TQtTabletSource>(true));
    Recorder view("view");
    // Opened enabled by the last argument, so no TabletEnable call is needed.
    const TTabletContext context = TabletOpen(&view, {}, true);
    ASSERT_NE(context, 0);
    QWidget widget;
    QTabletEvent press = event(QEvent::TabletPress, &puck, Qt::LeftButton);
    QTabletEvent release = event(QEvent::TabletRelease, &puck, Qt::LeftButton);
    QTabletEvent stylus = event(QEvent::TabletPress, &pen, Qt::LeftButton);
    EXPECT_TRUE(QApplication::sendEvent(&widget, &press));
    QApplication::sendEvent(&widget, &release);
    QApplication::sendEvent(&widget, &stylus);
    EXPECT_EQ(view.calls, (Calls{"view button 0 105 206"}));
    // There is no fixture here to do this, and a source left set would carry over into later
    // tests.
    SetTabletSource(nullptr);
}

}  // namespace
}  // namespace vek::test
