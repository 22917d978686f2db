#include "calcsnd/calcctx.h"

namespace vek {
namespace {

thread_local FCalcContext* current = nullptr;

}  // namespace

FCalcContext::FCalcContext() : engineSettings(ProgramAcousticSettings()) {}

FCalcContextScope::FCalcContextScope(FCalcContext& context)
    : previous_(current), settings_(context.engineSettings) {
    current = &context;
}

FCalcContextScope::~FCalcContextScope() { current = previous_; }

FCalcContext* CurrentCalcContext() { return current; }

}  // namespace vek
