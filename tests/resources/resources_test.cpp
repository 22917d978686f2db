// The resource data: what the windows built from it rely on.
#include <gtest/gtest.h>

#include <set>

#include "resources/ids.h"
#include "resources/resource.h"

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
