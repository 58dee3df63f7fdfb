#pragma once
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace trelvo::test {

// A program started from an argument vector (no shell), with a pipe to its
// standard input and one from its standard output. Tests of code built for
// another target (the 32-bit libraries) drive it through such a program.
class ChildProcess
{
public:
    // argv[0] is looked for on the PATH when it names no folder.
    explicit ChildProcess(const std::vector<std::string> &argv);
    ~ChildProcess(); // kills a child still running, and reaps it
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool started() const { return m_pid > 0; }
    // Why the start failed (an errno value); 0 once started.
    int startError() const { return m_error; }
    // The child then reads the end of its input.
    void closeInput();
    // Reads the standard output until the child closes it, then waits for
    // the child; its exit status, or -1 when it did not exit by itself
    // within the limit.
    int finish(std::string *output, std::chrono::milliseconds limit = std::chrono::seconds(20));

    // The argument vector that runs a 32-bit x86 program: the program itself
    // where the kernel runs 32-bit code, else the program under the
    // user-mode emulator qemu-i386 (kernels may be built without it).
    static std::vector<std::string> as32Bit(const std::vector<std::string> &argv);

private:
    int m_error = 0;
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

} // namespace trelvo::test
