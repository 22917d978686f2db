/*
 * Turns database statuses into sentences for the user and appends them to fixed-size character
 * buffers. PtErrorText takes its wording from PtStatusText, so a new status needs its text in that
 * one switch.
 */
#include "platform/db/ptstatus.h"

#include <cstring>

namespace vek {

// The result is a string literal, so the caller neither frees it nor has to copy it to keep it.
const char* PtStatusText(int16 status) {
    switch (status) {
        case PtOK:
            return "";
        case PtWarnAlreadyInList:
            return "The object is already in the list.";
        case PtErrGeneric:
            return "The database operation failed.";
        case PtErrNotConnected:
            return "Not connected to the database server.";
        case PtErrNotOpen:
            return "No run database is open.";
        case PtErrNoRun:
            return "There is no run database in this directory.";
        case PtErrOtherVersion:
            return "This run was written by another version of VEK and cannot be opened with "
                   "this one.";
        case PtErrEndOfSet:
            return "End of set.";
        case PtErrIO:
            return "The run's files could not be read or written.";
        case PtErrDiskFull:
            return "The disk is full; the change was not saved.";
        case PtErrReadOnly:
            return "The run directory cannot be written.";
        case PtErrDamaged:
            return "The run's database file is damaged.";
        case PtErrNoTransaction:
            return "No transaction is open.";
        case PtErrNotAssigned:
            return "The object belongs to no database.";
        case PtErrNotFound:
            return "The object is not in the database.";
        case PtErrBadArgument:
            return "Invalid argument to a database operation.";
        case PtErrUnknownClass:
            return "The run holds an object of a class this program does not know.";
        case PtErrNoDictionary:
            return "The class dictionary was not found.";
        case PtErrRunExists:
            return "A run already exists in this directory.";
        case PtErrAlreadyOpen:
            return "A run database is already open.";
        case PtErrWrongClass:
            return "The object is not of the expected class.";
        case PtErrBusy:
            return "The run is in use by another program.";
        case PtErrNoMember:
            return "The class has no such member.";
        case PtErrUnsavedLost:
            return "The disk is full; the change was not saved, and the changes made since the "
                   "run was last saved could not be kept: they are lost.";
        default:
            // Statuses without their own case are told apart by sign: 2002 would give the warning
            // text and -2100 the error text. Zero never gets here, as PtOK is handled above.
            return status > 0 ? "Database warning." : "Database error.";
    }
}

// The buffer must already hold a string, empty if need be, because the text goes after it. In a
// buffer of 16 holding "Seek: ", 6 characters are used and 9 remain, so "End of set." is cut to
// "End of se" and the terminator lands on the last byte.
void PtErrorText(int16 status, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return;
    // The search stops at size - 1, so a buffer without a terminator is not read past its end; the
    // next line then ends it there and no text is added.
    const std::size_t used = strnlen(buffer, size - 1);
    buffer[used] = '\0';
    const char* text = PtStatusText(status);
    const std::size_t n = std::min(std::strlen(text), size - 1 - used);
    std::memcpy(buffer + used, text, n);
    buffer[used + n] = '\0';
}

}  // namespace vek
