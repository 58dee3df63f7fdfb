#pragma once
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
};

class ProcessRunner : public CommandRunner
{
public:
    int run(const std::vector<std::string> &argv) override;
};
