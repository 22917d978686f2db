// fulldisk.h — a disk that fills after a given number of bytes, for the tests of every writer:
// while it is in force, no file of this test program grows past the limit, and a write that
// would is refused as the kernel refuses it ("File too large") instead of ending the program.
#pragma once
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <string>

namespace vek::test {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // What a writer is expected to name as the cause.
    static std::string Cause() { return std::strerror(EFBIG); }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace vek::test
