// Dialogs from templates: placement in dialog units, controls by id, modal and
// modeless runs.
#include "platform/owl/dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest/QTest>
#include <fstream>
#include <set>

#include "platform/core/messagebox.h"
#include "platform/owl/edit.h"
#include "platform/owl/help.h"
#include "platform/owl/qtapp.h"
#include "resources/ids.h"
#include "support/tempdir.h"

namespace vek {
namespace {

// Horizontal units are a quarter of the average width of the letters A-Z and
// a-z (halved, rounded up), vertical ones an eighth of the font height.
TEST(DialogUnits, FollowTheFontsMetrics) {
    test::EnsureQApplication();
    const QFont font = DialogFont("Helv", 8);
    EXPECT_EQ(font.family().toStdString(), "Liberation Sans");
    const TDialogUnits units(font);
    const QFontMetrics fm(font);
    const int letters =
        fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(units.BaseX(), (letters / 26 + 1) / 2);
    EXPECT_EQ(units.BaseY(), fm.height());
    EXPECT_EQ(units.X(4), units.BaseX());
    EXPECT_EQ(units.Y(8), units.BaseY());
    EXPECT_EQ(units.X(0), 0);
    // A larger face gives larger units.
    EXPECT_GT(TDialogUnits(DialogFont("Arial", 16)).BaseX(), units.BaseX());
}

class GaugeLike : public TDialog {
public:
    explicit GaugeLike(TWindow* parent)
        : TDialog(parent, kGaugeDialog), line1(this, kIdLine1, 5), gauge(this, kIdGauge) {}
    TStatic line1;
    TGauge gauge;
    int cancels = 0;
    void CmCancel() override {
        ++cancels;
        TDialog::CmCancel();
    }
};

// The template's controls sit where its dialog units say, and the control
// objects are bound to them by id.
TEST(Dialogs, ControlsPlacedAndBoundById) {
    test::EnsureQApplication();
    GaugeLike d(nullptr);
    ASSERT_TRUE(d.Create());
    const TDialogUnits& u = d.Units();
    EXPECT_EQ(d.GetHandle()->size(), QSize(u.X(207), u.Y(107)));
    EXPECT_EQ(d.GetHandle()->windowTitle().toStdString(), "Generic Gauge Dialog");
    QWidget* ok = d.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(u.X(11), u.Y(86), u.X(50), u.Y(14)));
    EXPECT_EQ(qobject_cast<QPushButton*>(ok)->text().toStdString(), "OK");
    EXPECT_EQ(d.GetDlgItem(kIdGauge)->geometry(), QRect(u.X(11), u.Y(59), u.X(186), u.Y(20)));
    EXPECT_EQ(d.GetDlgItem(9999), nullptr);

    EXPECT_EQ(d.line1.GetHandle(), d.GetDlgItem(kIdLine1));
    EXPECT_EQ(d.line1.GetText(), "Line 1 Text Here");
    d.line1.SetText("Receivers ...");  // cut to the text limit of 5
    EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(kIdLine1))->text().toStdString(), "Recei");

    d.gauge.SetMaximum(10);
    d.gauge.SetMinimum(0);
    d.gauge.SetValue(12);  // beyond the range: shown at the end
    EXPECT_EQ(d.gauge.GetValue(), 10);
    EXPECT_EQ(qobject_cast<QProgressBar*>(d.GetDlgItem(kIdGauge))->maximum(), 10);

    // Cancel closes a modeless dialog; the object stays with its result.
    d.Show(SW_SHOW);
    qobject_cast<QPushButton*>(d.GetDlgItem(IDCANCEL))->click();
    EXPECT_EQ(d.cancels, 1);
    EXPECT_FALSE(d.IsWindow());
    EXPECT_EQ(d.GetReturnValue(), IDCANCEL);
}

// The pixels a one-line label lacks to show its text whole (0 when it fits).
int LabelLack(const QLabel& label) {
    QString text = label.text();
    text.remove(QRegularExpression("&(?!&)"));
    return std::max(0, label.fontMetrics().horizontalAdvance(text) - label.contentsRect().width() +
                           2 * label.margin() + std::max(0, label.indent()));
}

// Every one-line label of every dialog shows its text whole, inside its dialog, measured with
// the font the dialog shows it in.
TEST(Dialogs, EveryTemplateLabelShowsItsWholeText) {
    test::EnsureQApplication();
    int dialogs = 0;
    for (uint32 id = 1; id < 65536; ++id) {
        if (!FindDialogResource(id)) continue;
        ++dialogs;
        TDialog d(nullptr, id);
        ASSERT_TRUE(d.Create()) << id;
        QWidget* dialog = d.GetHandle();
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->wordWrap() || label->text().isEmpty()) continue;
            EXPECT_EQ(LabelLack(*label), 0) << id << " " << label->text().toStdString();
            EXPECT_TRUE(dialog->rect().contains(label->geometry()))
                << id << " " << label->text().toStdString();
        }
    }
    EXPECT_GT(dialogs, 50);
}

// A label given a longer text (a unit added) grows, moves the field after it on its line,
// and the dialog grows to keep the field inside; a line below is left where it was.
TEST(Dialogs, ALongerLabelGrowsItsDialog) {
    test::EnsureQApplication();
    using K = ControlKind;
    const DialogResource tpl{9002,
                             "Speed",
                             true,
                             100,
                             40,
                             "Helv",
                             8,
                             {{301, K::Static, "Speed:", 5, 5, 30, 10},
                              {302, K::Edit, "", 40, 5, 40, 12},
                              {303, K::Edit, "", 40, 20, 40, 12}}};
    TDialog d(nullptr, tpl);
    TStatic label(&d, 301);
    ASSERT_TRUE(d.Create());
    QWidget* field = d.GetDlgItem(302);
    QWidget* below = d.GetDlgItem(303);
    const QRect belowBefore = below->geometry();
    const int width = d.GetHandle()->width();

    label.SetText("Speed Constraint (mph):");
    auto* shown = qobject_cast<QLabel*>(d.GetDlgItem(301));
    EXPECT_EQ(LabelLack(*shown), 0);
    EXPECT_GT(field->x(), shown->geometry().right());
    EXPECT_GE(d.GetHandle()->width(), field->geometry().right() + 1);
    EXPECT_GT(d.GetHandle()->width(), width);
    EXPECT_EQ(below->geometry(), belowBefore);

    // A shorter text leaves the grown dialog as it is.
    const QSize grown = d.GetHandle()->size();
    label.SetText("Speed:");
    EXPECT_EQ(d.GetHandle()->size(), grown);
}

// A modal run answers the button that ended it; Escape is Cancel.
TEST(Dialogs, ModalRunAnswersItsEnd) {
    test::EnsureQApplication();
    {
        GaugeLike d(nullptr);
        test::WhenModalOpens<QDialog>([](QDialog* w) {
            qobject_cast<QPushButton*>(w->findChildren<QPushButton*>().at(0))->click();  // OK
        });
        EXPECT_EQ(d.Execute(), IDOK);
        EXPECT_FALSE(d.IsWindow());
    }
    {
        GaugeLike d(nullptr);
        test::WhenModalOpens<QDialog>([](QDialog* w) { w->reject(); });
        EXPECT_EQ(d.Execute(), IDCANCEL);
        EXPECT_EQ(d.cancels, 1);
    }
}

// A name field that opens holding a text has it selected whole: what the user types replaces
// it, in a modal and in a modeless dialog alike. An empty first field, and the fields after
// the first, are left as they are.
class NameDialog : public TDialog {
public:
    static const DialogResource& Template() {
        static const DialogResource t{
            90001,
            "Name",
            true,
            160,
            60,
            "Arial",
            8,
            {
                {-1, ControlKind::Static, "&Name:", 5, 5, 40, 10},
                {101, ControlKind::Edit, "", 50, 5, 100, 12},
                {102, ControlKind::Edit, "", 50, 20, 100, 12},
                {IDOK, ControlKind::DefPushButton, "OK", 50, 40, 40, 14},
            },
        };
        return t;
    }
    NameDialog(const char* first, const char* second)
        : TDialog(nullptr, Template()),
          name(this, 101, 50),
          other(this, 102, 50),
          first_(first),
          second_(second) {}
    void SetupWindow() override {
        TDialog::SetupWindow();
        name.SetText(first_);
        other.SetText(second_);
    }
    TEdit name, other;

private:
    std::string first_, second_;
};

TEST(Dialogs, TypingReplacesTheTextAnEditOpensWith) {
    test::EnsureQApplication();
    {
        NameDialog d("unsaved", "kept");
        std::string typed;
        test::WhenModalOpens<QDialog>([&](QDialog* w) {
            QTest::keyClicks(w->focusWidget(), "Design A");
            typed = qobject_cast<QLineEdit*>(d.GetDlgItem(101))->text().toStdString();
            w->accept();
        });
        d.Execute();
        EXPECT_EQ(typed, "Design A");
    }
    {
        NameDialog d("unsaved", "kept");
        ASSERT_TRUE(d.Create());
        d.Show(SW_SHOW);
        auto* name = qobject_cast<QLineEdit*>(d.GetDlgItem(101));
        auto* other = qobject_cast<QLineEdit*>(d.GetDlgItem(102));
        EXPECT_EQ(name->selectedText().toStdString(), "unsaved");
        EXPECT_FALSE(other->hasSelectedText());
        QTest::keyClicks(name, "Design B");
        EXPECT_EQ(d.name.GetText(), "Design B");
        EXPECT_EQ(d.other.GetText(), "kept");
        d.CmCancel();
    }
    {
        // An empty first field takes the typing as it is.
        NameDialog d("", "kept");
        ASSERT_TRUE(d.Create());
        d.Show(SW_SHOW);
        QTest::keyClicks(d.GetDlgItem(101), "C");
        EXPECT_EQ(d.name.GetText(), "C");
        EXPECT_EQ(d.other.GetText(), "kept");
        d.CmCancel();
    }
}

// The windows that were told a modal dialog holds them up.
class BlockedWindows : public QObject {
public:
    BlockedWindows() { QApplication::instance()->installEventFilter(this); }
    ~BlockedWindows() override { QApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::WindowBlocked) blocked.insert(target);
        if (event->type() == QEvent::WindowUnblocked) blocked.erase(target);
        return false;
    }
    std::set<QObject*> blocked;
};

// Help asked for while a modal dialog runs is not held up by it: a click on a link of its page
// follows the link, and it closes while the dialog stays open.
TEST(Dialogs, HelpFromAModalDialogTakesClicksAndClosesWhileTheDialogRuns) {
    test::EnsureQApplication();
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "t");
    std::ofstream(dir.path() / "t" / "contents.html")
        << "<html><head><title>Contents</title></head><body>"
           "<p><a href=\"next.html\">NEXT PAGE OF HELP NEXT PAGE OF HELP</a></p></body></html>";
    std::ofstream(dir.path() / "t" / "next.html")
        << "<html><head><title>Next</title></head><body>next</body></html>";
    ::setenv("VEK_HELP_DIR", dir.path().c_str(), 1);
    BlockedWindows watch;
    std::string opened, followed, afterClose;
    bool blocked = true, dialogOpen = false;
    GaugeLike d(nullptr);
    test::WhenModalOpens<QDialog>([&](QDialog* w) {
        EXPECT_TRUE(WinHelp(&d, "t.hlp", HELP_CONTENTS, 0));
        opened = CurrentHelpPage("t.hlp");
        QTextBrowser* viewer = nullptr;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* b = qobject_cast<QTextBrowser*>(widget); b && b->isVisible()) viewer = b;
        if (viewer) {
            (void)QTest::qWaitForWindowExposed(viewer);  // the click below tells what arrived
            QApplication::processEvents();
            blocked = watch.blocked.count(viewer->windowHandle()) != 0;
            // The link's place on the page, clicked as the window system delivers a click.
            QPoint link(-1, -1);
            for (int y = 0; y < viewer->viewport()->height() && link.x() < 0; y += 2)
                for (int x = 0; x < viewer->viewport()->width() && link.x() < 0; x += 4)
                    if (viewer->anchorAt(QPoint(x, y)) == "next.html") link = QPoint(x, y);
            if (link.x() >= 0) {
                const QPoint at = viewer->viewport()->mapTo(viewer->window(), link);
                QTest::mouseClick(viewer->window()->windowHandle(), Qt::LeftButton, {}, at);
                QApplication::processEvents();
            }
            followed = CurrentHelpPage("t.hlp");
            viewer->close();
            QApplication::processEvents();
            afterClose = CurrentHelpPage("t.hlp");
        }
        dialogOpen = w->isVisible();
        w->reject();
    });
    d.Execute();
    WinHelp(nullptr, "t.hlp", HELP_QUIT, 0);
    ::unsetenv("VEK_HELP_DIR");
    EXPECT_EQ(opened, "contents.html");
    EXPECT_FALSE(blocked) << "the viewer is not held up by the dialog";
    EXPECT_EQ(followed, "next.html") << "a click on the link follows it";
    EXPECT_EQ(afterClose, "") << "the viewer closes";
    EXPECT_TRUE(dialogOpen);
}

}  // namespace
}  // namespace vek
