// killedchild.h — a child process that works on a run until the test kills it in the middle,
// as a power cut or the system would end the program.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace vek::test {

// Forks a child that runs `work` with the write end of a pipe and ends with _exit of its
// answer; the parent calls `listen` with the read end for as long as it answers true, then
// kills the child (SIGKILL) and answers the child's wait status, or -1 when no child was made.
inline int RunChildUntilKilled(const std::function<int(int writeFd)>& work,
                               const std::function<bool(int readFd)>& listen) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        ::_exit(work(fds[1]));
    }
    ::close(fds[1]);
    while (listen(fds[0])) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    return status;
}

}  // namespace vek::test
