// dberror.h — the one box in which every part of the program shows a failed
// database call: the status, the source module and the line of the call.
#pragma once
#include "platform/core/types.h"

namespace vek {

// Caption "DB Warning" for a positive status, "DB Error" otherwise; stop icon, OK.
int ReportDBError(TWindow* window, int16 status, const char* module, int line);

// Statuses that are not fatal, with a string-table text when there is a window.
// Answers the box's result with a window, 0 without one.
int ReportDBWarning(TWindow* window, int messageId, int16 status, const char* module, int line);

}  // namespace vek
