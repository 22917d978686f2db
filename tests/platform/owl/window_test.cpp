// Timers, dropped files, message boxes, the help viewer, status-bar gadgets,
// the printer's names and the run-directory dialogs.
#include "platform/owl/window.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "platform/owl/gadgets.h"
#include "platform/owl/help.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/printer.h"
#include "platform/owl/qtapp.h"
#include "platform/owl/rundirdlg.h"
#include "support/tempdir.h"

namespace vek {
namespace {

class TickCounter : public TWindow {
public:
    void EvTimer(uint32 id) override {
        ticks.push_back(id);
        if (killAfter && ticks.size() == killAfter) KillTimer(id);
    }
    std::vector<uint32> ticks;
    std::size_t killAfter = 0;
};

// Timers repeat at their period until killed; setting one again restarts it.
TEST(Timers, RepeatUntilKilledAndRestart) {
    test::EnsureQApplication();
    test::ManualClock clock;
    TickCounter w;
    w.SetTimer(1, 2000);
    clock->Advance(1999);
    EXPECT_TRUE(w.ticks.empty());
    clock->Advance(1);
    clock->Advance(4000);
    EXPECT_EQ(w.ticks.size(), 3u);
    w.SetTimer(1, 2000);  // restarts: the next tick is 2000 ms from now
    clock->Advance(1500);
    EXPECT_EQ(w.ticks.size(), 3u);
    EXPECT_TRUE(w.KillTimer(1));
    clock->Advance(10000);
    EXPECT_EQ(w.ticks.size(), 3u);
    EXPECT_FALSE(w.KillTimer(1));

    TickCounter k;  // a window that kills its timer in the tick
    k.killAfter = 1;
    k.SetTimer(7, 100);
    clock->Advance(1000);
    EXPECT_EQ(k.ticks, std::vector<uint32>{7});
}

class DropTarget : public TWindow {
public:
    void EvDropFiles(const TDropInfo& drop) override { drops.push_back(drop); }
    std::vector<TDropInfo> drops;
};

// A window that accepts files gets every dropped file in order, with the drop point.
TEST(DroppedFiles, ReachAcceptingWindowInOrder) {
    test::EnsureQApplication();
    DropTarget target;
    target.Create();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/runs/a/objects.dat"), QUrl::fromLocalFile("/tmp/b.txt")});
    // A drop reaches the window that took the drag when it entered.
    auto dragAndDrop = [&] {
        QDragEnterEvent enter(QPoint(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.GetHandle(), &enter);
        QDropEvent drop(QPointF(5, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.GetHandle(), &drop);
    };
    dragAndDrop();
    EXPECT_TRUE(target.drops.empty());

    target.DragAcceptFiles(true);
    dragAndDrop();
    ASSERT_EQ(target.drops.size(), 1u);
    ASSERT_EQ(target.drops[0].files.size(), 2u);
    EXPECT_EQ(target.drops[0].files[0].name, "/runs/a/objects.dat");
    EXPECT_EQ(target.drops[0].files[1].name, "/tmp/b.txt");
    EXPECT_EQ(target.drops[0].files[0].point, (TPoint{5, 6}));
}

// Message boxes carry the caption, text, icon and buttons, and answer the button pressed.
TEST(MessageBoxes, QtBoxesAnswerThePressedButton) {
    test::EnsureQApplication();
    QtMessageBoxHandler handler;
    std::string caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    test::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle().toStdString();
        text = box->text().toStdString();
        icon = box->icon();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(handler.Show(nullptr, "Continue?", "Re-Number Points",
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDYES);
    EXPECT_EQ(caption, "Re-Number Points");
    EXPECT_EQ(text, "Continue?");
    EXPECT_EQ(icon, QMessageBox::Question);

    test::WhenModalOpens<QMessageBox>(
        [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(handler.Show(nullptr, "Save?", "VEK", MB_YESNOCANCEL), IDCANCEL);
}

// A box opens centred on its owner's window. An owner not shown yet (a dialog whose set-up
// meets an error before it is placed) has no place of its own: the box goes to the window it
// belongs to, not to the screen's corner.
TEST(MessageBoxes, CentredOnTheNearestShownWindow) {
    test::EnsureQApplication();
    TWindow frame;
    ASSERT_TRUE(frame.Create());
    frame.GetHandle()->setGeometry(400, 300, 600, 400);
    frame.GetHandle()->show();
    TWindow pending(&frame);
    ASSERT_TRUE(pending.Create());
    pending.GetHandle()->setWindowFlags(Qt::Dialog);  // its own top-level, not shown yet
    ASSERT_FALSE(pending.GetHandle()->isVisible());
    QtMessageBoxHandler handler;
    for (TWindow* owner : {&frame, &pending}) {
        QPoint centre;
        test::WhenModalOpens<QMessageBox>([&](QMessageBox* box) {
            centre = box->frameGeometry().center();
            box->button(QMessageBox::Ok)->click();
        });
        handler.Show(owner, "The object is not in the database.", "DB Error", MB_OK);
        const QPoint want = frame.GetHandle()->frameGeometry().center();
        EXPECT_LE((centre - want).manhattanLength(), 40) << (owner == &frame ? "frame" : "pending");
    }
}

void WritePage(const std::filesystem::path& file, const std::string& title) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<html><head><title>" << title << "</title></head><body>" << title
                        << "</body></html>";
}

class HelpPages : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        WritePage(dir / "vek" / "contents.html", "Contents");
        WritePage(dir / "vek" / "24385.html", "Keyboard shortcuts");
        WritePage(dir / "vek" / "24384.html", "Menu items");
        ::setenv("VEK_HELP_DIR", dir.path().c_str(), 1);
    }
    void TearDown() override {
        WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0);
        ::unsetenv("VEK_HELP_DIR");
    }
    test::TempDir dir;
};

// A context opens its own page, or its entry among the menu items; quit closes the viewer.
TEST_F(HelpPages, ContextsPagesAndQuit) {
    SetHelpIndexContext(24384);
    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTENTS, 0));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "contents.html");
    EXPECT_TRUE(WinHelp(nullptr, "VEK.HLP", HELP_CONTEXT, 24385));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "24385.html");
    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXT, 137));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "24384.html#c137");
    EXPECT_FALSE(WinHelp(nullptr, "vek.hlp", HELP_HELPONHELP, 0));  // no such page here
    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0));
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "");
    EXPECT_FALSE(WinHelp(nullptr, "brev.hlp", HELP_CONTENTS, 0));  // no pages at all
}

// A pop-up shows a context's own page beside the viewer, and the next click anywhere closes it
// without being swallowed.
TEST_F(HelpPages, PopupShowsOwnPageAndClosesAtNextClick) {
    WritePage(dir / "vek" / "183.html", "Pick three points");
    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXTPOPUP, 183));
    EXPECT_EQ(CurrentHelpPopup("vek.hlp"), "183.html");
    EXPECT_EQ(CurrentHelpPage("vek.hlp"), "");                          // the viewer did not open
    EXPECT_FALSE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXTPOPUP, 137));  // no page of its own
    EXPECT_EQ(CurrentHelpPopup("vek.hlp"), "183.html");

    QWidget target;
    target.resize(100, 100);
    target.show();
    int presses = 0;
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::MouseButtonPress) ++*count;
            return false;
        }
    } counter(&presses);
    target.installEventFilter(&counter);
    QTest::mouseClick(&target, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(CurrentHelpPopup("vek.hlp"), "");

    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_CONTEXTPOPUP, 183));
    EXPECT_TRUE(WinHelp(nullptr, "vek.hlp", HELP_QUIT, 0));
    EXPECT_EQ(CurrentHelpPopup("vek.hlp"), "");
}

// The program's own help pages are there for every help command of the menu.
TEST(HelpPagesOfTheProgram, EveryHelpCommandHasItsPage) {
    test::EnsureQApplication();
    ::unsetenv("VEK_HELP_DIR");
    const std::filesystem::path dir = HelpDirectory();
    for (const char* page : {"vek/contents.html", "vek/24384.html", "vek/24385.html",
                             "vek/24383.html", "vek/helponhelp.html", "brev/contents.html"})
        EXPECT_TRUE(std::filesystem::exists(dir / page)) << page;
    EXPECT_TRUE(WinHelp(nullptr, "brev.hlp", HELP_CONTENTS, 0));
    EXPECT_TRUE(WinHelp(nullptr, "brev.hlp", HELP_QUIT, 0));
}

// Gadgets go before or after a sibling, can be taken out and put back.
TEST(Gadgets, InsertRemoveAndOrder) {
    test::EnsureQApplication();
    TStatusBar bar(nullptr);
    TTextGadget label(0, TBorderStyle::None, TTextGadget::TAlign::Left, 10, "Objects Shown:");
    TTextGadget x(0, TBorderStyle::Recessed, TTextGadget::TAlign::Left, 11, "X: ");
    TBitmapGadget a(181), b(180);
    bar.Insert(label);
    bar.Insert(x);
    bar.Create();
    bar.Insert(a, TGadgetWindow::TPlacement::After, &label);
    bar.Insert(b, TGadgetWindow::TPlacement::After, &label);
    EXPECT_EQ(bar.Gadgets(), (std::vector<TGadget*>{&label, &b, &a, &x}));
    EXPECT_EQ(bar.Remove(a), &a);
    EXPECT_EQ(bar.Remove(a), nullptr);
    EXPECT_EQ(bar.Gadgets(), (std::vector<TGadget*>{&label, &b, &x}));
    bar.Insert(a, TGadgetWindow::TPlacement::Before, &x);
    EXPECT_EQ(bar.Gadgets(), (std::vector<TGadget*>{&label, &b, &a, &x}));
    // A text gadget is as wide as its characters.
    EXPECT_GE(x.GetWidget()->width(), 11 * bar.AverageCharWidth());
    bar.SetHintText("Ready");
    EXPECT_EQ(bar.GetHintText(), "Ready");
}

TEST(Printer, DeviceEntrySplitsIntoNames) {
    test::EnsureQApplication();  // a printer object holds a Qt printer
    const struct {
        const char* text;
        const char* device;
        const char* driver;
        const char* port;
    } cases[] = {
        {"Office,PS Driver,lpt1", "Office", "PS Driver", "lpt1"},
        {"Office", "Office", "", ""},
        {"Office,,", "Office", "", ""},
        {"", "", "", ""},
        {"A,B,C,D", "A", "B", "C"},
    };
    for (const auto& c : cases) {
        std::string device, driver, port;
        SplitPrinterDevice(c.text, device, driver, port);
        EXPECT_EQ(device, c.device) << c.text;
        EXPECT_EQ(driver, c.driver) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
    SetDefaultPrinterSource([] { return std::string(); });
    EXPECT_EQ(TPrinter().GetSetupError(), 0);  // no printer: usable, printing into PDF files
    EXPECT_TRUE(TPrinter().PrintsToFile());
    SetDefaultPrinterSource([] { return std::string("Office,PS,lpt1"); });
    EXPECT_EQ(TPrinter().GetSetupError(), 0);
    SetDefaultPrinterSource(nullptr);
}

// Types a path into a file dialog and accepts it; a complaint fails the test
// instead of waiting for an answer.
void TypeAndAccept(QFileDialog* d, const std::string& path) {
    d->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
    test::WhenModalOpens<QMessageBox>([](QMessageBox* b) {
        ADD_FAILURE() << b->text().toStdString();
        b->reject();
    });
    static_cast<QDialog*>(d)->accept();
}

// "Open Run" answers the chosen directory without a trailing separator; "Save
// Run As" the directory and the run name typed into it.
TEST(RunDirectories, OpenAndSaveAnswerDirectories) {
    test::EnsureQApplication();
    test::TempDir dir;
    std::filesystem::create_directories(dir / "run1");
    std::string title;
    test::WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle().toStdString();
        TypeAndAccept(d, (dir / "run1").string() + "/");
    });
    std::string path;
    ASSERT_TRUE(SelectRunDirectory(nullptr, false, path));
    EXPECT_EQ(title, "Open Run");
    EXPECT_EQ(path, (dir / "run1").string());

    std::string label;
    test::WhenModalOpens<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle().toStdString();
        label = d->labelText(QFileDialog::FileName).toStdString();
        TypeAndAccept(d, (dir / "newrun").string());
    });
    ASSERT_TRUE(SelectRunDirectory(nullptr, true, path));
    EXPECT_EQ(title, "Save Run As");
    EXPECT_EQ(label, "Run &Name:");
    EXPECT_EQ(path, (dir / "newrun").string());

    test::WhenModalOpens<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_FALSE(SelectRunDirectory(nullptr, false, path));
}

}  // namespace
}  // namespace vek
