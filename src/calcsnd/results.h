// results.h — what a calculation keeps for a run: the results of each receiver
// and the perturbation results of the barriers the engine selected, the
// perturbation manager that decides which barrier heights each combination
// uses, and the clamped sums every stored energy goes through.
#pragma once
#include "platform/core/types.h"

namespace vek {

// No stored energy exceeds this.
constexpr float32 kMaxEnergy = 3.37e38f;

// value = min(value + x, 3.37e38).
void AddClamped(float32& value, double x);
// The same with the float that other points to.
void AddClampedFrom(float32& value, const float32* other);
// A negative value (an invalid entry) stays; a negative x makes the value -1;
// otherwise AddClamped.
void AddOrInvalidate(float32& value, double x);

}  // namespace vek
