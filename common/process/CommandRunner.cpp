#include "CommandRunner.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

int ProcessRunner::run(const std::vector<std::string> &argv)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
