/*
 * Seeds each context with the program's acoustic settings and looks up the thread's current one.
 */
#include "calcsnd/calcctx.h"

namespace vek {

FCalcContext::FCalcContext() : engineSettings(ProgramAcousticSettings()) {}

FCalcContext* CurrentCalcContext() { return FCalcContextScope::InForce(); }

}  // namespace vek
