// programclasses.h — every persistent class of the program: the list a run is
// created and opened with.
#pragma once
#include "platform/db/ptobject.h"

namespace vek {

const PtClassList& ProgramClassList();

}  // namespace vek
