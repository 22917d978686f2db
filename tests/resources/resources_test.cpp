// The resource data: what the windows built from it rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "resources/ids.h"
#include "resources/resource.h"
#include "resources/tabletpl.h"

namespace vek {
namespace {

void CollectItems(const std::vector<MenuItemResource>& items, std::vector<uint32>& ids) {
    for (const MenuItemResource& item : items) {
        if (item.kind == MenuItemResource::Kind::Item) ids.push_back(item.id);
        if (item.kind == MenuItemResource::Kind::Popup) {
            ASSERT_FALSE(item.items.empty()) << item.text;
            CollectItems(item.items, ids);
        }
    }
}

// Every menu item has a hint for the status bar, and no command number is used twice.
TEST(Resources, MenuItemsAreUniqueAndHaveHints) {
    TModule module("test");
    LoadStringTable(module);
    const MenuResource* menu = FindMenuResource(kMainMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->popups.size(), 12u);
    std::vector<uint32> ids;
    for (const MenuItemResource& popup : menu->popups) CollectItems(popup.items, ids);
    std::set<uint32> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    for (uint32 id : ids) EXPECT_NE(module.FindString(id), nullptr) << id;
    EXPECT_EQ(FindMenuResource(101), nullptr);
}

// The accelerators name commands that exist and keys that are not used twice.
TEST(Resources, AcceleratorTable) {
    const AcceleratorResource* table = FindAcceleratorResource(kMainAccelerators);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 14u);  // the nine of the menu, Ctrl+Z, N, O, S and P
    std::set<std::pair<uint16, unsigned>> keys;
    for (const AcceleratorEntry& e : table->entries)
        EXPECT_TRUE(keys.insert({e.key, e.modifiers}).second);
}

// Every control lies inside its dialog, and the controls the code binds exist.
TEST(Resources, DialogTemplatesHoldTheirControls) {
    for (uint32 id : {kGaugeDialog, kAboutDialog}) {
        const DialogResource* d = FindDialogResource(id);
        ASSERT_NE(d, nullptr) << id;
        for (const DialogControlResource& c : d->controls) {
            EXPECT_GE(c.x, 0) << id << " " << c.id;
            EXPECT_LE(c.x + c.cx, d->cx) << id << " " << c.id;
            EXPECT_LE(c.y + c.cy, d->cy) << id << " " << c.id;
            if (c.kind == ControlKind::Picture) {
                EXPECT_NE(FindBitmapResource(c.bitmap), nullptr);
            }
        }
    }
    auto has = [](uint32 dialog, int control) {
        for (const DialogControlResource& c : FindDialogResource(dialog)->controls)
            if (c.id == control) return true;
        return false;
    };
    for (int control : {1, 2, kIdGauge, kIdLine1, kIdLine2})
        EXPECT_TRUE(has(kGaugeDialog, control));
    for (int control : {1, kIdVersionText, kIdEngineVersionText})
        EXPECT_TRUE(has(kAboutDialog, control));
}

// Pictures are drawn only in palette letters.
TEST(Resources, BitmapsUseThePalette) {
    for (uint32 id : {24331u, 181u, 180u, 179u, 215u, 269u, 1008u, 1002u, 1204u, 1200u}) {
        const BitmapResource* b = FindBitmapResource(id);
        ASSERT_NE(b, nullptr) << id;
        for (const std::string& row : b->rows)
            for (char c : row) {
                uint32 rgb;
                EXPECT_TRUE(c == '.' || BitmapPaletteColor(c, rgb)) << id << " '" << c << "'";
            }
    }
}

}  // namespace
}  // namespace vek

namespace vek {
namespace {

// A table's template made from its column list: the widths, each column's titles from the
// title row down or ending above the units row, its unit in the units row; an empty title or
// unit leaves the template's own cell (blank, with the title rows' edges) and cannot replace a
// text the template put there.
TEST(TableColumnTemplates, TitlesAndUnitsStandWhereTheListSays) {
    const TableColumns columns = {
        {{" Name"}, "", 12},
        {{" Height", " Min"}, " ft", 7, CellAlign::kNumber, 2},
        {{"", " Max"}, "", 6, CellAlign::kNumber, 2},
    };
    auto cellsOf = [&](int32 titleRow) {
        TableTemplate t{1, "t", 100, 100, 100, 100, {}, 7, 3, {{4, 3, " kept"}}};
        AddColumns(t, columns, titleRow);
        EXPECT_EQ(t.widths, (std::vector<float>{12, 7, 6}));
        const DialogResource d = MakeTableTemplate(t);
        std::map<std::pair<int32, int32>, std::string> cells;
        for (const SpreadCellResource& c : d.spreadSheets.at(0).cells)
            cells[{c.row, c.column}] = c.text;
        return cells;
    };
    auto top = cellsOf(3);
    EXPECT_EQ((top[{3, 1}]), " Name");
    EXPECT_EQ((top[{3, 2}]), " Height");
    EXPECT_EQ((top[{4, 2}]), " Min");
    EXPECT_EQ((top[{4, 3}]), " Max") << "the list's title replaces the template's";
    EXPECT_EQ((top[{3, 3}]), "");
    EXPECT_EQ((top[{6, 2}]), " ft") << "the units row is the last but one";
    auto foot = cellsOf(kTitlesAtFoot);
    EXPECT_EQ((foot[{5, 1}]), " Name");
    EXPECT_EQ((foot[{4, 2}]), " Height");
    EXPECT_EQ((foot[{5, 2}]), " Min");
    EXPECT_EQ((foot[{5, 3}]), " Max");
    EXPECT_EQ((foot[{4, 3}]), " kept") << "an empty title keeps the template's text";
    EXPECT_EQ((foot[{3, 1}]), "");
}

}  // namespace
}  // namespace vek
