// tempdir.h — a scratch directory for one test, removed when the test ends.
#pragma once
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vek::test {

// Gives a test a directory of its own that goes when the object goes. The second class holds such
// a directory, points VEK_WINDOWS_DIR at it and on destruction puts back the earlier value, or
// unsets it if there was none.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, the counter the objects
        // within one process.
        path_ = std::filesystem::temp_directory_path() /
                ("vek-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // A directory without its owner's rights could not be emptied, so they come back first;
        // errors go to ec, not out of the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points the Windows directory at a fresh scratch folder for one test.
class ScopedWindowsDir {
public:
    ScopedWindowsDir() {
        const char* old = std::getenv("VEK_WINDOWS_DIR");
        had_ = old != nullptr;
        // Copied, because the setenv that follows may invalidate getenv's pointer.
        if (had_) old_ = old;
        ::setenv("VEK_WINDOWS_DIR", dir_.path().c_str(), 1);
    }
    ~ScopedWindowsDir() {
        if (had_)
            ::setenv("VEK_WINDOWS_DIR", old_.c_str(), 1);
        else
            ::unsetenv("VEK_WINDOWS_DIR");
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    bool had_ = false;
    std::string old_;
};

}  // namespace vek::test
