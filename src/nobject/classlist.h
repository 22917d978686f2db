// classlist.h — the persistent classes of the object model, for the class list
// the run database is opened with.
#pragma once
#include "platform/db/ptobject.h"

namespace vek {

// Adds every persistent class of the object model (higher libraries add theirs).
void AddNobjectClasses(PtClassList& list);

// The object model's classes alone.
const PtClassList& NobjectClassList();

}  // namespace vek
