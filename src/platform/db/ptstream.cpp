#include "platform/db/ptstream.h"

#include <sstream>

namespace vek {

std::ostream& operator<<(std::ostream& out, const PtString& text) {
    // Through a 256-character buffer, as the listings always have: longer texts are cut.
    std::ostringstream copy;
    copy << text.c_str();
    std::string buffer = copy.str();
    if (buffer.size() > 255) buffer.resize(255);
    return out << buffer;
}

std::ostream& operator<<(std::ostream& out, const PtObject* object) {
    if (!object) return out << "<<null PtObject>>";
    PtString name;
    object->GetDisplayName(name);
    return out << name;
}

}  // namespace vek
