/*
 * Builds the shortcut list by joining key tables with the texts that explain them, then writes it
 * as HTML. The main menu is first flattened into command numbers with paths; accelerators look up
 * their meaning there, and shortcuts found only in menu texts are added after them. The main
 * window's group comes first, then one for each graphic view table, then the print preview's.
 * KeyboardShortcutsHtml calls KeyboardShortcuts anew each time and keeps nothing between calls.
 */
#include "app/keyhelp.h"

#include <set>

#include "platform/core/module.h"
#include "platform/owl/framewin.h"
#include "platform/owl/window.h"
#include "resources/ids.h"
#include "resources/resource.h"
#include "views/viewkeys.h"

namespace vek {
namespace {

// A menu text as the user reads it in a path: no mnemonic, no shortcut column.
std::string Plain(const std::string& text) {
    // For "&Undo\tCtrl+Z" the part before the tab is "&Undo" and the result "Undo". Without a tab,
    // find returns npos and substr takes the whole text.
    std::string plain;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&') plain += c;
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

struct FMenuEntry {
    std::string path;      // "Edit > Undo"
    std::string shortcut;  // what the menu shows after the tab ("Alt+F4"), or ""
};

// Walks the menu depth first. A pop-up adds no entry of its own, only its name to the path:
// "&Edit" holding "&Undo\tCtrl+Z" gives the path "Edit > Undo" with the shortcut "Ctrl+Z". Items
// of other kinds are passed over.
void CollectMenu(const std::vector<MenuItemResource>& items, const std::string& path,
                 std::vector<std::pair<uint32, FMenuEntry>>& into) {
    for (const MenuItemResource& item : items) {
        const std::string here = path.empty() ? Plain(item.text) : path + " > " + Plain(item.text);
        if (item.kind == MenuItemResource::Kind::Popup) {
            CollectMenu(item.items, here, into);
        } else if (item.kind == MenuItemResource::Kind::Item) {
            const std::size_t tab = item.text.find('\t');
            into.push_back(
                {item.id, {here, tab == std::string::npos ? "" : item.text.substr(tab + 1)}});
        }
    }
}

// The first entry wins when a command stands in several menus. The pointer leads into the vector
// and holds only while that is not changed.
const FMenuEntry* MenuEntryOf(const std::vector<std::pair<uint32, FMenuEntry>>& menu, uint32 id) {
    for (const auto& [command, entry] : menu)
        if (command == id) return &entry;
    return nullptr;
}

unsigned AccelModifiersOf(uint32 modKeys) {
    unsigned m = 0;
    if (modKeys & MK_SHIFT) m |= kAccelShift;
    if (modKeys & MK_CONTROL) m |= kAccelControl;
    return m;
}

// The rows of an accelerator table: each key whose command the menus or the string table name.
// A key that only keeps its combination from reaching the windows is no shortcut.
void AddAccelerators(uint32 table, const std::vector<std::pair<uint32, FMenuEntry>>& menu,
                     std::vector<FShortcutRow>& rows) {
    const AcceleratorResource* accelerators = FindAcceleratorResource(table);
    if (!accelerators) return;
    for (const AcceleratorEntry& entry : accelerators->entries) {
        // The menu path is preferred, the string table's text is the fallback, and a key with
        // neither is left out.
        std::string what;
        if (const FMenuEntry* item = MenuEntryOf(menu, entry.command))
            what = item->path;
        else if (const std::string* hint = ApplicationModule().FindString(entry.command))
            what = *hint;
        if (what.empty()) continue;
        rows.push_back({KeyName(entry.key, entry.modifiers), what, entry.key, entry.modifiers,
                        entry.command});
    }
}

// Works in one pass over the source text, so the ampersands it writes are not escaped a second
// time.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<FShortcutGroup> KeyboardShortcuts() {
    std::vector<std::pair<uint32, FMenuEntry>> menu;
    if (const MenuResource* main = FindMenuResource(kMainMenu)) CollectMenu(main->popups, "", menu);

    std::vector<FShortcutGroup> groups;
    // This reference points into groups, and a later emplace_back may move the elements. The main
    // window's rows must therefore be complete before the next group is added.
    FShortcutGroup& window = groups.emplace_back();
    window.heading = ApplicationText(kKeysMainWindow);
    // The help key is entered by hand because the application answers it in ProcessAppMsg, outside
    // the accelerator table.
    window.rows.push_back({KeyName(kHelpKey, 0), ApplicationText(kKeyHelp), kHelpKey, 0, 0});
    AddAccelerators(kMainAccelerators, menu, window.rows);
    // The shortcuts the menus show of commands that have no accelerator (the system's own keys).
    std::set<uint32> accelerated;
    // Gathers the commands already listed, so that a shortcut shown in both the accelerator table
    // and the menu gets one row.
    for (const FShortcutRow& row : window.rows) accelerated.insert(row.command);
    for (const auto& [command, entry] : menu)
        if (!entry.shortcut.empty() && !accelerated.count(command))
            window.rows.push_back({entry.shortcut, entry.path, 0, 0, command});
    for (const TMDIClient::TMDIKey& k : TMDIClient::MDIKeys())
        window.rows.push_back({KeyName(k.key, k.modifiers), ApplicationText(k.textId), k.key,
                               k.modifiers, 0});
    window.rows.push_back({ApplicationText(kKeyMenuLetters), ApplicationText(kKeyMenuLettersText)});

    for (const FViewKeyGroup& views : GraphicViewKeyGroups()) {
        FShortcutGroup& group = groups.emplace_back();
        group.heading = ApplicationText(views.headingId);
        for (const FViewKey& k : *views.keys) {
            // View tables give held keys as mouse-message flags, while KeyName and the rows use
            // accelerator modifiers.
            const unsigned modifiers = AccelModifiersOf(k.held);
            group.rows.push_back({KeyName(static_cast<uint16>(k.key), modifiers),
                                  ApplicationText(k.textId), static_cast<uint16>(k.key),
                                  modifiers, 0});
        }
        for (const auto& [name, text] : views.gestures)
            group.rows.push_back({ApplicationText(name), ApplicationText(text)});
    }

    FShortcutGroup& preview = groups.emplace_back();
    preview.heading = ApplicationText(kKeysPrintPreview);
    AddAccelerators(kPreviewAccelerators, menu, preview.rows);
    return groups;
}

std::string KeyboardShortcutsHtml() {
    std::string html;
    // Headings, keys and texts all pass through Escaped, since a menu path such as "Edit > Undo"
    // contains a character that HTML reserves.
    for (const FShortcutGroup& group : KeyboardShortcuts()) {
        html += "<h2>" + Escaped(group.heading) + "</h2>\n";
        html += "<table border=\"1\" cellpadding=\"4\">\n<tr><th>" +
                Escaped(ApplicationText(kKeysHeading)) + "</th><th>" +
                Escaped(ApplicationText(kKeysWhatHeading)) + "</th></tr>\n";
        for (const FShortcutRow& row : group.rows)
            html += "<tr><td>" + Escaped(row.keys) + "</td><td>" + Escaped(row.what) +
                    "</td></tr>\n";
        html += "</table>\n";
    }
    return html;
}

}  // namespace vek
