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
    kVkEscape = 0x1B,
    kVkPrior = 0x21,  // Page Up
    kVkNext = 0x22,   // Page Down
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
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

// The name of a key with its modifiers as the user reads it ("Ctrl+Alt+S", "Page Up").
std::string KeyName(uint16 key, unsigned modifiers);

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
    SpreadSheet,  // rows and columns of cells; its columns are a SpreadSheetResource
    TabCtl,       // a strip of tabs; its captions are a TabCtlResource
};
enum class TextAlign { Left, Center, Right };

// Style bits of a control.
enum : unsigned {
    kStyleGroup = 0x1,        // starts a group: radio buttons are exclusive within one group
    kStyleDropDown = 0x2,     // a combo box with an edit field (else a drop-down list)
    kStyleMultiSelect = 0x4,  // a list box in which several items can be selected
};

struct DialogControlResource {
    int id;  // -1 for controls that are never addressed
    ControlKind kind;
    std::string text;
    int x, y, cx, cy;  // dialog units
    uint32 bitmap = 0;
    TextAlign align = TextAlign::Left;
    unsigned style = 0;
};

// Cell kinds of a spreadsheet column (its property 29).
enum : int16 {
    kCellText = 1,
    kCellDecimal = 2,
    kCellInteger = 3,
    kCellStatic = 5,
    kCellButton = 7,
    kCellCombo = 8,
    kCellCheckBox = 10,
};

// One column of a spreadsheet as the template sets it up; widths are in
// average characters of the sheet's font.
struct SpreadColumnResource {
    std::string heading = "";
    float width = 10;
    int16 kind = kCellText;
    int16 decimals = 2;          // decimal cells
    double minimum = -99999999;  // decimal and integer cells
    double maximum = 99999999;
    bool locked = false;
    std::string choices = "";  // combo cells: each choice followed by a tab
    int16 align = 0;      // 0 left, 1 right, 2 centred
};

// A cell of the template's own rows (a table's header rows): text and border
// mask (1 left, 2 right, 4 top edge).
struct SpreadCellResource {
    int32 row, column;
    std::string text = "";
    int16 border = 0;
};

struct SpreadSheetResource {
    int id;  // the control's id
    std::vector<SpreadColumnResource> columns = {};
    int32 rows = 0;        // rows the template holds
    int32 frozenRows = 0;  // rows at the top that do not scroll
    std::vector<SpreadCellResource> cells = {};
    float rowHeadingWidth = 5;  // column 0
};

struct TabCtlResource {
    int id;  // the control's id
    std::vector<std::string> captions = {};
};

struct DialogResource {
    uint32 id;
    std::string caption;
    bool hasCaption;  // false: a thin border and no title bar
    int cx, cy;       // dialog units
    std::string fontName;
    int fontPoints;
    std::vector<DialogControlResource> controls;
    std::vector<SpreadSheetResource> spreadSheets = {};
    std::vector<TabCtlResource> tabCtls = {};

    const SpreadSheetResource* FindSpreadSheet(int controlId) const;
    const TabCtlResource* FindTabCtl(int controlId) const;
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
