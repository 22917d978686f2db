// dberror.h — the one box in which every part of the program shows a failed
// database call: the status, the source module and the line of the call.
#pragma once
#include "platform/core/types.h"

namespace vek {

class PtObject;

// Caption "DB Warning" for a positive status, "DB Error" otherwise; stop icon, OK.
int ReportDBError(TWindow* window, int16 status, const char* module, int line);

// While one is in force on this thread (a long operation holds one), only the first database
// error is shown: every failure after it comes of the same cause (a full disk, a lost
// transaction) and is refused by the database, so a second box would only repeat the first.
// Nested ones share the outermost's box.
class FOneDBErrorBox {
public:
    FOneDBErrorBox();
    ~FOneDBErrorBox();
    FOneDBErrorBox(const FOneDBErrorBox&) = delete;
    FOneDBErrorBox& operator=(const FOneDBErrorBox&) = delete;
    // Whether an error was shown since the outermost one came into force.
    static bool Told();
};

// Statuses that are not fatal, with a string-table text when there is a window.
// Answers the box's result with a window, 0 without one.
int ReportDBWarning(TWindow* window, int messageId, int16 status, const char* module, int line);

// A deleted object that someone else still holds is not a failure: the warning box shows 25622
// "An object has been deleted, but its link count is not zero." with the count (the holds left
// besides the caller's, or the whole count where the caller says so), and the caller goes on.
// Nothing for a count of 0 or below.
void WarnLinkRemains(TWindow* window, int count, const char* module, int line);
// Lets go of an object the caller has just deleted from the database (null: nothing), warning
// as above when holds besides the caller's remain.
void ReleaseDeleted(TWindow* window, PtObject* deleted, const char* module, int line);

}  // namespace vek
