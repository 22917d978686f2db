// The tab strip's veto, and a picture of the sheet with every cell kind, a
// locked column, frozen rows with borders and the tab strip.
#include "platform/vbx/vbxtab.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTabBar>

#include "platform/vbx/sheetfixture.h"

namespace vek::test {
namespace {

// A click asks the owner first; a refused tab snaps back with no second event.
TEST(TabStrip, ClickedTabSnapsBackWhenRefused) {
    EnsureQApplication();
    SheetDialog dlg;
    std::vector<int16> clicks;
    dlg.tabs.OnTabClicked([&](const TTabClicked& e) {
        clicks.push_back(e.index);
        if (e.index == 2) dlg.tabs.SetProp(kTabActive, 0);  // refused
    });
    ASSERT_TRUE(dlg.Create());
    dlg.Show(SW_SHOW);
    Settle();
    auto* bar = qobject_cast<QTabBar*>(dlg.tabs.GetHandle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(dlg.tabs.GetPropInt(kTabCount), 3);
    dlg.tabs.SetProp(kTabCurrent, 1);
    std::string caption;
    ASSERT_TRUE(dlg.tabs.GetProp(kTabCaption, caption));
    EXPECT_EQ(caption, "Notes");

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    Settle();
    EXPECT_EQ(clicks, std::vector<int16>{2});
    EXPECT_EQ(bar->currentIndex(), 0);
    EXPECT_EQ(dlg.tabs.GetPropInt(kTabActive), 0);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    Settle();
    EXPECT_EQ(clicks, (std::vector<int16>{2, 1}));
    EXPECT_EQ(dlg.tabs.GetPropInt(kTabActive), 1);
    // The shown tab clicked again raises nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(clicks.size(), 2u);

    // Captions and count written by the program.
    dlg.tabs.SetProp(kTabCount, 2);
    dlg.tabs.SetProp(kTabCurrent, 1);
    dlg.tabs.SetProp(kTabCaption, "Costs");
    EXPECT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1).toStdString(), "Costs");
}

const DialogResource& FrozenTemplate() {
    static const DialogResource d = [] {
        DialogResource r = SheetTemplate();
        r.id = 9002;
        SpreadSheetResource& s = r.spreadSheets[0];
        s.frozenRows = 2;
        s.rows = 2;
        for (int32 c = 1; c <= 7; ++c) {
            s.cells.push_back({1, c, c == 1 ? "Report" : "", static_cast<int16>(c == 1 ? 5 : 4)});
            s.cells.push_back({2, c, "", static_cast<int16>(c == 7 ? 6 : 4)});
        }
        return r;
    }();
    return d;
}

class FrozenSheetDialog : public TDialog {
public:
    FrozenSheetDialog() : TDialog(nullptr, FrozenTemplate()), sheet(this, 141), tabs(this, 138) {}
    TVbxSpreadSheet sheet;
    TVbxTabCtl tabs;
};

bool Near(QRgb a, QRgb b, int tolerance = 12) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture is kept in screenshots/ for a person to look at; its pixels are
// checked where the locked colour, a border and a ticked box must be.
TEST(SheetPicture, EveryCellKindLockedColumnFrozenRowsAndTabs) {
    EnsureQApplication();
    FrozenSheetDialog dlg;
    ASSERT_TRUE(dlg.Create());
    TVbxSpreadSheet& s = dlg.sheet;
    RowOwner owner(s);
    // The two template rows stay on top; the data rows scroll beneath them.
    owner.rows = {"", ""};
    for (int32 r = 3; r <= 40; ++r)
        owner.rows.push_back(std::to_string(r - 2) + "\tpoint " + std::to_string(r - 2) + "\t" +
                             std::to_string((r - 2) * 100) + ".25\t" + std::to_string(r % 7) +
                             "\t" + (r % 2 ? "1" : "0") + "\tTraffic\t" +
                             (r % 3 ? "Average" : "PCC") + "\r");
    s.SetProp(kSsRowsOnDemand, 1);
    s.SetProp(kSsOnDemandRows, 40);
    s.SetProp(kSsCol, 1);
    s.SetProp(kSsRow, -1);
    s.SetProp(kSsBackColor, kSsLockedBackColor);
    s.SetProp(kSsCol, 2);
    s.SetProp(kSsRow, 1);
    s.SetProp(kSsText, "VEK run");
    dlg.Show(SW_SHOW);
    Settle();

    const QImage picture = dlg.GetHandle()->grab().toImage();
    QDir().mkpath("screenshots");
    EXPECT_TRUE(picture.save("screenshots/spreadsheet.png", "PNG"));

    const auto views = s.GetHandle()->findChildren<QTableView*>();
    ASSERT_EQ(views.size(), 2);
    QTableView* frozen = views[0];
    QTableView* main = views[1];
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_TRUE(main->isRowHidden(0));
    EXPECT_EQ(main->rowAt(0), 2);  // the first scrolling row is row 3

    auto at = [&](QTableView* v, int row, int col, int dx, int dy) {
        const QRect cell = v->visualRect(v->model()->index(row, col));
        const QPoint p = v->viewport()->mapTo(dlg.GetHandle(), cell.topLeft() + QPoint(dx, dy));
        return picture.pixel(p);
    };
    // The locked column's colour inside a scrolling row.
    EXPECT_TRUE(Near(at(main, 4, 0, 3, 3), qRgb(0xE0, 0xE0, 0xE0)));
    // A frozen cell's top edge is drawn black; its inside stays light.
    EXPECT_TRUE(Near(at(frozen, 1, 3, 4, 0), qRgb(0, 0, 0), 80));
    EXPECT_FALSE(Near(at(frozen, 1, 3, 4, 4), qRgb(0, 0, 0), 80));
    // A ticked check box draws dark pixels in its cell, an empty one fewer.
    auto darkIn = [&](int row) {
        const QRect cell = main->visualRect(main->model()->index(row, 4));
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QPoint p = main->viewport()->mapTo(dlg.GetHandle(), QPoint(x, y));
                if (qGray(picture.pixel(p)) < 100) ++dark;
            }
        return dark;
    };
    EXPECT_GT(darkIn(2), darkIn(3));  // row 3 shows "1", row 4 "0"
    // The tab strip is drawn below the sheet.
    auto* bar = qobject_cast<QTabBar*>(dlg.tabs.GetHandle());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 3);
    EXPECT_GT(bar->geometry().top(), s.GetHandle()->geometry().bottom());
}

}  // namespace
}  // namespace vek::test
