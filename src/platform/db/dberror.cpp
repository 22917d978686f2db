/*
 * Shows database failures and warnings as message boxes, and thins out repeated errors during a
 * long operation. The two thread-local values are the shared state: FOneDBErrorBox objects raise
 * and lower the depth, and ReportDBError reads it to decide whether a box is still due. Warnings
 * take their own path through ReportDBWarning and leave that state alone, so they appear even
 * after an error was told.
 */
#include "platform/db/dberror.h"

#include <cstdio>
#include <string>

#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/db/ptobject.h"
#include "platform/db/ptstatus.h"
#include "resources/ids.h"

namespace vek {
namespace {

thread_local int theOneBoxDepth = 0;
thread_local bool theOneBoxTold = false;

}  // namespace

FOneDBErrorBox::FOneDBErrorBox() { ++theOneBoxDepth; }

FOneDBErrorBox::~FOneDBErrorBox() {
    // Only the outermost object clears the flag. A nested one that ends leaves the depth at 1 or
    // more, and later errors stay quiet.
    if (--theOneBoxDepth == 0) theOneBoxTold = false;
}

bool FOneDBErrorBox::Told() { return theOneBoxTold; }

int ReportDBError(TWindow* window, int16 status, const char* module, int line) {
    // Positive statuses pass this test, so they are shown however often they come and do not use
    // up the one box.
    if (status < 0 && theOneBoxDepth > 0) {
        if (theOneBoxTold) return IDOK;
        theOneBoxTold = true;
    }
    char caption[32];
    std::snprintf(caption, sizeof caption, "DB %s", status > 0 ? "Warning" : "Error");
    char text[512];
    std::snprintf(text, sizeof text, "%s (%d) at line: %d of %s \n", caption, status, line,
                  module ? module : "");
    PtErrorText(status, text, sizeof text);
    return MessageBox(window, text, caption, MB_OK | MB_ICONSTOP);
}

int ReportDBWarning(TWindow* window, int messageId, int16 status, const char* module, int line) {
    const char* caption = "VEK DB Warning";
    char text[768];
    if (!window) {
        std::snprintf(text, sizeof text, "%s (%d, %d) at line: %d of %s.\n", caption, messageId,
                      status, line, module ? module : "");
        MessageBox(nullptr, text, caption, MB_OK | MB_ICONSTOP);
        return 0;
    }
    FResourceString strings(&ApplicationModule(), 200);
    std::snprintf(text, sizeof text, "%s (%d, %d) at line: %d of %s.\n %s", caption, messageId,
                  status, line, module ? module : "", strings.Load(static_cast<uint32>(messageId)));
    return MessageBox(window, text, caption, MB_OK | MB_ICONSTOP);
}

void WarnLinkRemains(TWindow* window, int count, const char* module, int line) {
    if (count > 0)
        ReportDBWarning(window, kStrLinkCountNotZero, static_cast<int16>(count), module, line);
}

void ReleaseDeleted(TWindow* window, PtObject* deleted, const char* module, int line) {
    if (!deleted) return;
    // The count is read before Release, which may destroy the object. With 3 holds the box reports
    // 2; with only the caller's hold it is 0 and no box appears.
    WarnLinkRemains(window, deleted->HoldCount() - 1, module, line);
    deleted->Release();
}

}  // namespace vek
