// The progress dialogs, the splash screen and the About box.
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/shellfixture.h"
#include "platform/core/module.h"
#include "resources/ids.h"
#include "resources/version.h"

namespace vek::test {
namespace {

class Gauge : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQApplication();
        LoadApplicationResources();
    }
    // Presses the button later, as a user would while the operation runs.
    static void PressLater(FGaugeDialog& d, int id) {
        auto* button = qobject_cast<QPushButton*>(d.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    }
};

// Set-up: the range, the gauge at the minimum, both lines empty, the caption.
TEST_F(Gauge, SetupShowsRangeCaptionAndEmptyLines) {
    FGaugeDialog d(nullptr, 0, 40, "Calculating Sound Levels");
    d.Show();
    ASSERT_TRUE(d.IsWindow());
    EXPECT_EQ(d.GetHandle()->windowTitle().toStdString(), "Calculating Sound Levels");
    EXPECT_EQ(d.Gauge().GetMinimum(), 0);
    EXPECT_EQ(d.Gauge().GetMaximum(), 40);
    EXPECT_EQ(d.Gauge().GetValue(), 0);
    EXPECT_EQ(d.GetLine1(), "");
    EXPECT_EQ(d.GetLine2(), "");
    d.LoadLine1Text(kStrNMPlotRunning);
    EXPECT_EQ(d.GetLine1(), "Calculating Contours using NMPlot.");
    d.SetLine2Text(std::string(80, 'x'));  // a line holds 50 characters
    EXPECT_EQ(d.GetLine2().size(), 50u);
    d.LoadLine2Text(1);  // no such text
    EXPECT_EQ(d.GetLine2(), "");
    EXPECT_TRUE(IsLongOperationRunning());
}

// A step that is no multiple of every lets nothing through; one that is lets
// the waiting messages through and answers Cancel once it was pressed.
TEST_F(Gauge, StepAndPollWithCancel) {
    FGaugeDialog d(nullptr, 0, 20, "Importing");
    d.Show();
    d.EnableOk(false);
    PressLater(d, IDCANCEL);
    EXPECT_EQ(d.StepAndPoll(7, 5, false), kProgressRunning);  // not polled
    EXPECT_EQ(d.Gauge().GetValue(), 7);
    EXPECT_EQ(d.GetResult(), kProgressRunning);
    EXPECT_EQ(d.StepAndPoll(10, 5, true), kProgressRunning);  // refresh only
    EXPECT_EQ(d.StepAndPoll(10, 5, false), kProgressCancel);  // polled: Cancel seen
    EXPECT_FALSE(d.IsWindow());                               // the window closed with it
    EXPECT_EQ(d.StepAndPoll(10, 5, true), kProgressRunning);  // refresh-only never tells
    EXPECT_EQ(d.StepAndPoll(15, 5, false), kProgressCancel);  // and it stays Cancel
    EXPECT_EQ(d.GetResult(), kProgressCancel);
}

// Step 0 is a multiple of every number, so it always polls; OK answers 1.
TEST_F(Gauge, StepZeroAlwaysPolls) {
    FGaugeDialog d(nullptr, 0, 20, "Waiting");
    d.Show();
    PressLater(d, IDOK);
    EXPECT_EQ(d.StepAndPoll(0, 500, false), kProgressOk);
}

class Met : public FTimerCondition {
public:
    explicit Met(int at) : at_(at) {}
    int16 IsMet() override { return ++asked >= at_ ? 1 : 0; }
    int asked = 0;

private:
    int at_;
};

// A condition met at the first tick ends the wait after 2000 ms; one met at
// the third tick after 6000 ms.
TEST_F(Gauge, TimedWaitEndsWhenTheConditionIsMet) {
    for (int at : {1, 3}) {
        ManualClock clock;
        FTimerGaugeDialog d(nullptr, 0, 10, "Contours");
        d.Show();
        Met condition(at);
        d.SetCondition(&condition);
        d.StartTimer();
        while (d.IsTimerRunning() && clock->Now() < 60000) {
            d.StepAndPoll(0, 10, false);
            clock->Advance(100);
        }
        EXPECT_EQ(clock->Now(), 2000u * at) << at;
        EXPECT_TRUE(d.IsConditionMet());
        EXPECT_EQ(condition.asked, at);
    }
}

// Cancel during the wait stops the timer: the wait ends unmet with Cancel.
TEST_F(Gauge, CancelStopsTheTimedWait) {
    ManualClock clock;
    FTimerGaugeDialog d(nullptr, 0, 10, "Contours");
    d.Show();
    Met never(1000);
    d.SetCondition(&never);
    d.StartTimer();
    int polls = 0;
    while (d.IsTimerRunning() && polls < 100) {
        if (++polls == 30) PressLater(d, IDCANCEL);
        d.StepAndPoll(0, 10, false);
        clock->Advance(100);
    }
    EXPECT_FALSE(d.IsConditionMet());
    EXPECT_EQ(d.GetResult(), kProgressCancel);
    EXPECT_EQ(never.asked, 1);  // at 2000 ms; Cancel came before 4000 ms
    clock->Advance(10000);
    EXPECT_EQ(never.asked, 1);
}

// The installed factory makes these dialogs for the operations below the GUI.
TEST_F(Gauge, FactoryMakesGaugeDialogs) {
    InstallGaugeDialogs();
    auto plain = CreateProgressDialog(nullptr, 0, 5, "Purging DXF Objects");
    EXPECT_NE(dynamic_cast<FGaugeDialog*>(plain.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<FGaugeDialog*>(plain.get())->IsVisible());
    auto timed = CreateTimerProgressDialog(nullptr, 0, 5, "Contours");
    EXPECT_NE(dynamic_cast<FTimerGaugeDialog*>(timed.get()), nullptr);
    SetProgressDialogFactory({});
}

class Splash : public Gauge {};

// Without input the splash screen closes 5000 ms after it appeared; it sits
// centred on the screen, on top, with the OK button hidden.
TEST_F(Splash, ClosesAfter5000Milliseconds) {
    ManualClock clock;
    AboutDialog splash(nullptr, true, kAboutDialog, nullptr, "2.3");
    splash.Create();
    splash.Show(SW_SHOWNORMAL);
    QWidget* w = splash.GetHandle();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w->pos(), QPoint((screen.right() + 1 - w->width()) / 2,
                               (screen.bottom() + 1 - w->height()) / 2));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(splash.GetDlgItem(IDOK)->isVisible());
    clock->Advance(4999);
    EXPECT_TRUE(splash.IsWindow());
    clock->Advance(1);
    EXPECT_FALSE(splash.IsWindow());
    EXPECT_EQ(splash.GetReturnValue(), IDCANCEL);
}

// A left or right click closes it at once.
TEST_F(Splash, ClosesAtAClick) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        ManualClock clock;
        AboutDialog splash(nullptr, true);
        splash.Create();
        splash.Show(SW_SHOWNORMAL);
        QTest::mouseClick(splash.GetHandle(), button, Qt::NoModifier, QPoint(20, 20));
        EXPECT_FALSE(splash.IsWindow()) << button;
        clock->Advance(6000);  // the timer went with it
    }
}

// The About box shows the same texts with its OK button, and no time limit.
TEST_F(Splash, AboutBoxIsModalWithOk) {
    ManualClock clock;
    AboutDialog about(nullptr, false, kAboutDialog, nullptr, "2.3");
    std::string version, engine;
    bool okShown = false;
    WhenModalOpens<QDialog>([&](QDialog* w) {
        version = qobject_cast<QLabel*>(about.GetDlgItem(kIdVersionText))->text().toStdString();
        engine =
            qobject_cast<QLabel*>(about.GetDlgItem(kIdEngineVersionText))->text().toStdString();
        okShown = about.GetDlgItem(IDOK)->isVisible();
        clock->Advance(10000);
        EXPECT_TRUE(w->isVisible());
        qobject_cast<QPushButton*>(about.GetDlgItem(IDOK))->click();
    });
    EXPECT_EQ(about.Execute(), IDOK);
    EXPECT_EQ(version, kVersionLine);
    // One version everywhere: the About box names the number the tables' header and the grid
    // files carry (the title block shows the About box's line).
    EXPECT_EQ(version, "VEK Version 1.0a, December 2026");
    const std::string* tables = ApplicationModule().FindString(kTableVersionText);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(*tables, "VEK 1.0a");
    EXPECT_EQ(*tables, std::string("VEK ") + kVersionNumber);
    EXPECT_EQ(engine, "2.3");
    EXPECT_TRUE(okShown);
}

// The splash screen of the start: shown by the main window's set-up.
TEST_F(Shell, SplashAtStart) {
    ManualClock clock;
    newproApp second(std::make_unique<FakeDocManager>());
    second.InitInstance();
    ASSERT_NE(second.GetSplash(), nullptr);
    EXPECT_TRUE(second.GetSplash()->IsSplash());
    EXPECT_TRUE(second.GetSplash()->IsVisible());
    EXPECT_EQ(second.GetSplash()->GetEngineVersionText(), "not available");
    clock->Advance(5000);
    EXPECT_FALSE(second.GetSplash()->IsWindow());
}

}  // namespace
}  // namespace vek::test
