// help.h — the help viewer. A help file names a directory of pages under the
// help directory ("vek.hlp" the pages in "vek/"); a context number opens the
// page of that number, or its entry on the index page (SetHelpIndexContext).
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/types.h"

namespace vek {

enum : uint32 {
    HELP_CONTEXT = 1,
    HELP_QUIT = 2,
    HELP_CONTENTS = 3,
    HELP_HELPONHELP = 4,
    // A context's own page in a small pop-up beside the mouse, for a hint while the user works;
    // the next click or key anywhere closes it and still goes where it was aimed.
    HELP_CONTEXTPOPUP = 8
};

// Opens, moves or closes the viewer of the help file; false when the file's
// pages cannot be found.
bool WinHelp(TWindow* owner, const std::string& helpFile, uint32 command, uint32 data);

// The context whose page lists every command: a context without a page of its
// own opens its entry there. 0 (the default): no such page.
void SetHelpIndexContext(uint32 context);

// A part of a page that the program makes when the page is shown: the page's "<!--generated-->"
// is replaced by what the maker answers (the list of keyboard shortcuts from the program's own
// tables, say). An empty maker takes it away again.
void SetHelpPageInsert(const std::string& helpFile, const std::string& page,
                       std::function<std::string()> maker);

// $VEK_HELP_DIR, else the program's own help pages.
std::filesystem::path HelpDirectory();

// The page the help file's viewer shows ("contents.html", "24385.html#c24385"),
// or "" when no viewer of that file is open.
std::string CurrentHelpPage(const std::string& helpFile);

// The page the help file's pop-up shows ("183.html"), or "" when none is shown.
std::string CurrentHelpPopup(const std::string& helpFile);

}  // namespace vek
