#include "calcsnd/results.h"

namespace vek {

void AddClamped(float32& value, double x) {
    const double sum = static_cast<double>(value) + x;
    value = sum > kMaxEnergy ? kMaxEnergy : static_cast<float32>(sum);
}

void AddClampedFrom(float32& value, const float32* other) {
    if (other) AddClamped(value, *other);
}

void AddOrInvalidate(float32& value, double x) {
    if (value < 0) return;
    if (x < 0) {
        value = -1;
        return;
    }
    AddClamped(value, x);
}

}  // namespace vek
