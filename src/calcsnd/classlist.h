// classlist.h — the persistent classes of the calculation (its results and its
// memory-only working objects), for the class list a run is opened with.
#pragma once
#include "platform/db/ptobject.h"

namespace vek {

// Adds every class of the calculation; the object model's classes come from
// AddNobjectClasses.
void AddCalcsndClasses(PtClassList& list);

// The object model's classes and the calculation's: those of a run that has been calculated.
const PtClassList& CalculatedRunClasses();

}  // namespace vek
