#include "platform/core/filewrite.h"

#include <cerrno>
#include <cstring>

namespace vek {

std::string WriteErrorName(int error) {
    return error != 0 ? std::strerror(error) : "the file could not be written";
}

std::string CloseWrittenFile(std::ofstream& out) {
    if (!out) {
        // The stream keeps what it could not write: tried once more, the write names its cause
        // afresh (errno may have been changed by anything since).
        out.clear();
        errno = 0;
        out.flush();
        const int error = errno;
        out.close();
        return WriteErrorName(error);
    }
    errno = 0;
    out.flush();
    if (out.is_open()) out.close();
    if (!out) return WriteErrorName(errno);
    return {};
}

}  // namespace vek
