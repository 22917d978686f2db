// setwalk.h — a walk over every member of an all-set, the one the name lists and the drawing
// data make of the run's objects.
#pragma once
#include "platform/db/dberror.h"
#include "platform/db/ptset.h"

namespace vek {

// Visits the set's members in set order, each held while it is visited; a member that cannot be
// loaded is reported in the window's box (with the module and line) and passed over, and the
// walk ends where the set does.
template <class Visit>
void VisitSetMembers(PtAllSetBase& set, TWindow* window, const char* module, int line,
                     Visit visit) {
    const long count = set.GetNum();
    for (long i = 0; i < count; ++i) {
        PtObject* object = nullptr;
        const int16 st = set.GetMember(object, i, PtSTART);
        if (st == kEndOfSet) break;
        if (st != PtOK) {
            ReportDBError(window, st, module, line);
            continue;
        }
        visit(object);
        object->Release();
    }
}

}  // namespace vek
