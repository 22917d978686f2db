/*
 * Runs one outside program at a time, and locates the program's own directory, its data files and
 * startable programs. Start spawns the child; its end is noticed only when a query or Terminate
 * reaps it, since nothing watches it in between. Destroying the object ends a child that still
 * runs, which can block the caller for a second or more.
 */
#include "platform/core/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace vek {

FOutsideProcess::~FOutsideProcess() {
    if (IsRunning()) Terminate();
}

bool FOutsideProcess::Start(const std::vector<std::string>& argv) {
    error_.clear();
    if (pid_ > 0 && !exited_) {
        error_ = "a program is already running";
        return false;
    }
    pid_ = -1;
    exited_ = false;
    exitCode_ = 0;
    if (argv.empty() || argv[0].empty()) {
        error_ = "no program named";
        return false;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawn needs a null-terminated array; its pointers refer to the strings of argv, which
    // outlive the call.
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = argv[0].find('/') == std::string::npos
                       ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                       : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // The spawn functions return the error number itself, so errno is not consulted.
    if (rc != 0) {
        error_ = argv[0] + ": " + std::strerror(rc);
        return false;
    }
    pid_ = pid;
    return true;
}

void FOutsideProcess::Reap(bool block) {
    // A reaped pid may be given to another process, so it is not waited for again.
    if (pid_ <= 0 || exited_) return;
    int status = 0;
    pid_t r;
    // A signal can interrupt the wait; that is no sign that the child is gone, so the wait is
    // repeated.
    do {
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        exited_ = true;
        // Death by a signal is reported as shells do it: SIGKILL, number 9, gives 137.
        exitCode_ = WIFEXITED(status)     ? WEXITSTATUS(status)
                    : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                          : 1;
    } else if (r < 0) {
        // Not our child any more (reaped elsewhere): it is gone.
        exited_ = true;
        exitCode_ = 1;
    }
}

bool FOutsideProcess::IsRunning() {
    Reap(false);
    return pid_ > 0 && !exited_;
}

bool FOutsideProcess::HasExited() {
    Reap(false);
    return pid_ > 0 && exited_;
}

void FOutsideProcess::Terminate() {
    if (!IsRunning()) return;
    // The child gets one second to end by itself, looked at every 10 ms. SIGKILL cannot be caught,
    // so the blocking reap after it waits only for the system to end the child.
    kill(pid_, SIGTERM);
    using namespace std::chrono;
    const auto until = steady_clock::now() + seconds(1);
    while (steady_clock::now() < until) {
        if (HasExited()) return;
        std::this_thread::sleep_for(milliseconds(10));
    }
    kill(pid_, SIGKILL);
    Reap(true);
}

}  // namespace vek

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace vek {

std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    // readlink writes no terminator, so the string is built from the returned length.
    std::string path(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

std::string ProgramDataPath(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path program = ProgramDirectory();
    std::error_code error;
    // The first directory that has the name wins; when neither has it, the path beside the program
    // is returned, so a result does not prove that the file exists.
    for (const fs::path& dir : {program, program / ".." / "share" / "vek"})
        if (fs::exists(dir / name, error)) return (dir / name).lexically_normal().string();
    return (program / name).string();
}

bool IsStartableProgram(const std::string& program) {
    auto executable = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
    };
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return executable(program);
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/bin:/usr/bin";
    // The bound includes size() so that an empty last element is seen: "/bin:" has size 5, and the
    // second pass starts at 5 and tries ".".
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        // An empty element is the current directory, as for the spawn's own search.
        const std::string dir = to > from ? dirs.substr(from, to - from) : ".";
        if (executable(dir + "/" + program)) return true;
        from = to + 1;
    }
    return false;
}

}  // namespace vek
