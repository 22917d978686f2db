// ptstatus.h — the statuses of the object database and their texts.
// 0 is success, a positive status a warning, a negative one an error; the end
// of a set or list is kEndOfSet (-2005) and is not an error.
#pragma once
#include <string>

#include "platform/core/types.h"

namespace vek {

enum PtStatus : int16 {
    PtOK = 0,
    PtWarnAlreadyInList = 2001,  // append of a member the list already holds
    PtErrGeneric = -2000,
    PtErrNotConnected = -2001,
    PtErrNotOpen = -2002,
    PtErrNoRun = -2003,         // no run database in that directory
    PtErrOtherVersion = -2004,  // written by another version of the program
    PtErrEndOfSet = -2005,
    PtErrIO = -2006,
    PtErrDiskFull = -2007,
    PtErrReadOnly = -2008,
    PtErrDamaged = -2009,  // the run's database file is damaged
    PtErrNoTransaction = -2010,
    PtErrNotAssigned = -2011,  // the object belongs to no database
    PtErrNotFound = -2012,     // no such object (deleted, or never stored)
    PtErrBadArgument = -2013,
    PtErrUnknownClass = -2014,
    PtErrNoDictionary = -2015,
    PtErrRunExists = -2016,  // create over an existing run
    PtErrAlreadyOpen = -2017,
    PtErrWrongClass = -2018,  // the member is not of the set's class
    PtErrBusy = -2019,        // the run is open in another program
    PtErrNoMember = -2020,    // query on a member the class does not have
    PtErrUnsavedLost = -2021,  // a full disk cost the change and every unsaved change before it
};

// The database's own text for a status ("" for 0).
const char* PtStatusText(int16 status);

// The status for an SQLite result code (0 for OK, DONE and ROW).
int16 PtStatusOfSqlite(int rc);

// Appends the text for the status to buffer (at most size - 1 characters in all).
void PtErrorText(int16 status, char* buffer, std::size_t size);

}  // namespace vek
