// resource.h — the program's menus, accelerators, dialog templates and bitmaps
// as data, and the string table's loader. Windows and dialogs are built from
// these by the window layer; positions are in dialog units.
#pragma once
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/types.h"

namespace vek {

struct MenuItemResource {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    std::string text;  // "\t" separates the shortcut shown at the right
    uint32 id = 0;
    bool grayed = false;
    std::vector<MenuItemResource> items;  // of a pop-up
};

struct MenuResource {
    uint32 id;
    std::vector<MenuItemResource> popups;
};

// Key codes of the accelerator tables (the values of the usual virtual keys).
enum : uint16 {
    kVkBack = 0x08,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkF1 = 0x70,
    kVkF3 = 0x72,
    kVkF4 = 0x73,
};
enum : unsigned { kAccelShift = 1, kAccelControl = 2, kAccelAlt = 4 };

struct AcceleratorEntry {
    uint16 key;  // a key code above, or an upper-case letter
    unsigned modifiers;
    uint32 command;
};

struct AcceleratorResource {
    uint32 id;
    std::vector<AcceleratorEntry> entries;
};

enum class ControlKind {
    PushButton,
    DefPushButton,
    Static,
    GroupBox,
    Shade,         // a sunken frame around other controls
    Gauge,         // a progress bar with minimum, maximum and value
    Picture,       // a bitmap
    BitmapButton,  // a push button showing its bitmap
    Edit,
    CheckBox,
    RadioButton,
    ComboBox,
    ListBox,
};
enum class TextAlign { Left, Center, Right };

struct DialogControlResource {
    int id;  // -1 for controls that are never addressed
    ControlKind kind;
    std::string text;
    int x, y, cx, cy;  // dialog units
    uint32 bitmap = 0;
    TextAlign align = TextAlign::Left;
};

struct DialogResource {
    uint32 id;
    std::string caption;
    bool hasCaption;  // false: a thin border and no title bar
    int cx, cy;       // dialog units
    std::string fontName;
    int fontPoints;
    std::vector<DialogControlResource> controls;
};

// A small picture drawn in palette letters, one string per row (see bitmaps.cpp).
struct BitmapResource {
    uint32 id;
    std::vector<std::string> rows;
};

const MenuResource* FindMenuResource(uint32 id);
const AcceleratorResource* FindAcceleratorResource(uint32 id);
const DialogResource* FindDialogResource(uint32 id);
const BitmapResource* FindBitmapResource(uint32 id);

// The colour of a palette letter as 0xRRGGBB; false for a transparent pixel.
bool BitmapPaletteColor(char letter, uint32& rgb);

// Fills a module's string table with the program's texts.
void LoadStringTable(TModule& module);
// The application module's table, filled once.
void LoadApplicationResources();

}  // namespace vek
