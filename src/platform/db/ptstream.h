// ptstream.h — database strings and objects written into text streams, as the
// diagnostic listings and the input check print names.
#pragma once
#include <ostream>

#include "platform/db/ptobject.h"
#include "platform/db/ptstring.h"

namespace vek {

// Writes at most 255 characters of the text.
std::ostream& operator<<(std::ostream& out, const PtString& text);
// The object's display name, or "<<null PtObject>>".
std::ostream& operator<<(std::ostream& out, const PtObject* object);

}  // namespace vek
