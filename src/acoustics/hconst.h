// hconst.h — the units, sentinels and tolerances every engine module shares.
#pragma once
#include <complex>

#include "platform/core/types.h"

namespace vek {

// The engine's speed of sound, metres per second.
constexpr float32 kSpeedOfSound = 345.0f;
// Stored lengths are feet; the engine has always converted them with 0.305, not 0.3048.
constexpr float32 kFeetToMeters = 0.305f;
// Flow resistivities come in cgs rayls and are held in mks rayls.
constexpr float32 kCgsToMksRayls = 1000.0f;

// An undefined HPoint coordinate, and the invalid result of an engine formula.
constexpr float32 kHUndefined = -1.0e30f;
// An undefined VPoint coordinate.
constexpr long double kVUndefined = -123456.789L;

// Complex numbers of the engine: two 64-bit floats.
using HComplex = std::complex<double>;

// Near-zero test of the engine: -kHNearZero < v < kHNearZero counts as zero.
constexpr double kHNearZero = 1e-5;

}  // namespace vek
