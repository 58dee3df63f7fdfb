/*
 * Starts programs directly from an argument vector and turns the way they end into one int. The
 * three ProcessRunner methods share spawn() and differ in the wait: run() blocks without a limit,
 * runWithin() polls against a deadline, and captureWithin() first drains a pipe and then waits
 * against the same deadline. A started child is reaped on the way out, by waitpid or by
 * killAndReap(). The CommandRunner defaults lean on run() or report failure, so a substitute
 * runner need only supply run().
 */
#include "CommandRunner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

pid_t spawn(const std::vector<std::string> &argv, const posix_spawn_file_actions_t *actions = nullptr)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    // The argument array has to end in a null pointer. The other pointers belong to argv's
    // strings, which outlive the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ) != 0)
        return -1;
    return pid;
}

// An exit status lies between 0 and 255, so -1 cannot be mistaken for one; a program ended by a
// signal also gives -1.
int exitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int killAndReap(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return -1;
}

// The program's exit code, or -1 when it is still running at end (then it
// is ended).
int waitUntil(pid_t pid, std::chrono::steady_clock::time_point end)
{
    int status = 0;
    for (;;) {
        // Asked before the clock is looked at, so a program that has already ended gives its own
        // code even when the limit is 0 or past.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return exitCode(status);
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= end)
            return killAndReap(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

int CommandRunner::runWithin(const std::vector<std::string> &argv, int)
{
    return run(argv);
}

int CommandRunner::captureWithin(const std::vector<std::string> &, int, std::string &output)
{
    output.clear();
    return -1;
}

bool CommandRunner::hasProgram(const std::string &name)
{
    if (name.empty())
        return false;
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0;
    const char *path = std::getenv("PATH");
    // With PATH "/bin::/opt" the folders tried are /bin, /opt, /usr/sbin and /sbin; empty entries
    // are skipped, also the one that an unset PATH leaves in front.
    std::istringstream folders(std::string(path ? path : "") + ":/usr/sbin:/sbin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

int ProcessRunner::run(const std::vector<std::string> &argv)
{
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return -1;
    int status = 0;
    // A signal handled in this process can interrupt the wait while the child still runs, so only
    // other errors give up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return exitCode(status);
}

int ProcessRunner::runWithin(const std::vector<std::string> &argv, int limitMs)
{
    const pid_t pid = spawn(argv);
    if (pid < 0)
        return -1;
    return waitUntil(pid, std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs));
}

int ProcessRunner::captureWithin(const std::vector<std::string> &argv, int limitMs, std::string &output)
{
    using Clock = std::chrono::steady_clock;
    output.clear();
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    const pid_t pid = spawn(argv, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    bool whole = false; // read up to the end of the output
    char chunk[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes mean that no write end is open any more, which can only happen because the
        // parent closed its own copy after the spawn.
        if (n <= 0) {
            whole = n == 0;
            break;
        }
        // Exactly 1048576 bytes still pass; with 1048000 held, a chunk of 4096 would make 1052096,
        // so reading stops and the program is killed below.
        if (output.size() + std::size_t(n) > kMaxOutputBytes)
            break;
        output.append(chunk, std::size_t(n));
    }
    ::close(pipeEnds[0]);
    const int code = whole ? waitUntil(pid, end) : killAndReap(pid);
    if (code < 0)
        output.clear();
    return code;
}
