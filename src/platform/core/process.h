// process.h — an outside program started by the program: from an argument
// vector, never through a shell, so that no blank, quote or semicolon in a
// path can change what runs; its exit watched without blocking; and ended on
// request.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vek {

class FOutsideProcess {
public:
    FOutsideProcess() = default;
    // A process still running when its holder goes is ended.
    ~FOutsideProcess();
    FOutsideProcess(const FOutsideProcess&) = delete;
    FOutsideProcess& operator=(const FOutsideProcess&) = delete;

    // Starts argv[0] with the arguments argv (a name without "/" is looked up
    // on PATH, as IsStartableProgram does). False when it could not be started;
    // Error() then names the cause.
    bool Start(const std::vector<std::string>& argv);

    // True while started and not yet seen to have exited (checks without waiting).
    bool IsRunning();
    // Once it has exited: its exit code, or 128 + the signal that ended it.
    bool HasExited();
    int ExitCode() const { return exitCode_; }
    // Ends a running process: asked to stop, then killed when it has not
    // stopped within a second. Waits for it.
    void Terminate();

    const std::string& Error() const { return error_; }
    pid_t Pid() const { return pid_; }

private:
    // Collects the exit status; block waits for it.
    void Reap(bool block);

    pid_t pid_ = -1;
    bool exited_ = false;
    int exitCode_ = 0;
    std::string error_;
};

}  // namespace vek

namespace vek {

// The directory of the running program (with no trailing "/"), "" when unknown.
std::string ProgramDirectory();

// A file or directory of the program's own data: beside the program (a build tree), else in
// "../share/vek" from it (an installation); beside the program when neither holds it.
std::string ProgramDataPath(const std::string& name);

// Whether FOutsideProcess can start the program: a path of an executable file, or a name
// without "/" found so on PATH.
bool IsStartableProgram(const std::string& program);

}  // namespace vek
