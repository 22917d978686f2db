// types.h — fixed-width types and the status conventions shared by every layer.
#pragma once
#include <cstdint>

namespace vek {

using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using float32 = float;
static_assert(sizeof(float32) == 4, "float32 must be a 32-bit float");

// Every database call answers an int16: 0 success, > 0 a warning, < 0 an error.
constexpr int16 kStatusOk = 0;
// The end of a set or list; 63531 when read as an unsigned word.
constexpr int16 kEndOfSet = -2005;
constexpr uint16 kEndOfSetUnsigned = 63531;

// Windows are opaque to everything below the GUI layer.
class TWindow;

}  // namespace vek
