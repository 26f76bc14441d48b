// A program started without a shell, in a process group of its own, its standard
// output and error read together through one pipe without blocking.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace torvale {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess(); // a child still running is killed and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args (argv[1] on) and the environment plus extra
    // "NAME=value" entries; standard input is /dev/null. False with Error() set
    // when it cannot start.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& extraEnvironment);

    // Waits up to waitMs for output and returns what came (empty when none).
    std::string Read(int waitMs);
    // Reaps the child when it has ended; its exit status, or -1 after a signal.
    bool HasExited();
    int ExitStatus() const { return exitStatus_; }
    // To the whole group, so a child's own children stop with it.
    void Signal(int signalNumber);

    const std::string& Error() const { return error_; }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
    bool exited_ = false;
    int exitStatus_ = -1;
    std::string error_;
};

} // namespace torvale
