#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Runs a program with an argument vector (never through a shell) and waits
// for it. Tests put a recording runner in its place.
class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    // The program's exit code; -1 when it could not be started or did not
    // exit normally.
    virtual int run(const std::vector<std::string> &argv) = 0;
    // As run, but a program still running after limitMs is killed and
    // counts as failed (-1). Runners without a clock of their own run it
    // as run does.
    virtual int runWithin(const std::vector<std::string> &argv, int limitMs);
    // As runWithin, with what the program writes to its standard output in
    // output (empty after a failure: -1). Runners that cannot capture it
    // fail.
    virtual int captureWithin(const std::vector<std::string> &argv, int limitMs, std::string &output);
    // Whether a program of that name can be started: an executable file on
    // the PATH or in the system folders (/usr/sbin, /sbin).
    virtual bool hasProgram(const std::string &name);
};

class ProcessRunner : public CommandRunner
{
public:
    int run(const std::vector<std::string> &argv) override;
    int runWithin(const std::vector<std::string> &argv, int limitMs) override;
    // Output beyond kMaxOutputBytes ends the program and counts as failed.
    int captureWithin(const std::vector<std::string> &argv, int limitMs, std::string &output) override;

    static constexpr std::size_t kMaxOutputBytes = 1 << 20;
};
