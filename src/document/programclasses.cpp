/*
 * Hands out the calculated run's classes as the program's list.
 */
#include "document/programclasses.h"

#include "calcsnd/classlist.h"

namespace vek {

const PtClassList& ProgramClassList() { return CalculatedRunClasses(); }

}  // namespace vek
