/*
 * Runs a program with pipes on its standard input and output for as long as the object lives. The
 * constructor starts it, finish() collects its output and exit code, and the destructor kills and
 * reaps whatever finish() has not. A program that reads its input to the end needs closeInput()
 * before finish(), or it goes on waiting. A descriptor or pid of -1 marks what is already given
 * up.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace trelvo::test {

namespace {
void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv)
{
    int in[2], out[2];
    // Stays as the error when argv is empty or a pipe cannot be made; otherwise the spawn's result
    // replaces it.
    m_error = EINVAL;
    if (argv.empty() || ::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    m_error = ::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), environ);
    if (m_error != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (m_pid <= 0) {
        closeFd(m_in);
        closeFd(m_out);
    }
}

ChildProcess::~ChildProcess()
{
    closeFd(m_in);
    closeFd(m_out);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::vector<std::string> ChildProcess::as32Bit(const std::vector<std::string> &argv)
{
    if (argv.empty())
        return argv;
    // The probe really starts the program, without arguments, and its destructor kills it again;
    // only ENOEXEC, a format the system cannot run, leads to the emulator.
    ChildProcess probe({argv[0]});
    if (probe.started() || probe.startError() != ENOEXEC)
        return argv;
    std::vector<std::string> emulated{"qemu-i386"};
    emulated.insert(emulated.end(), argv.begin(), argv.end());
    return emulated;
}

void ChildProcess::closeInput()
{
    closeFd(m_in);
}

int ChildProcess::finish(std::string *output, std::chrono::milliseconds limit)
{
    if (m_pid <= 0)
        return -1;
    const auto end = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (m_out >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        // The pid is kept here, so the destructor still ends the program after a timeout.
        if (left.count() <= 0)
            return -1;
        pollfd p{m_out, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n > 0 && output)
            output->append(buffer, std::size_t(n));
        if (n == 0)
            closeFd(m_out);
    }
    int status = 0;
    const pid_t pid = m_pid;
    // Given up before the wait, so that the destructor never signals a pid that was already
    // reaped; a second finish() returns -1.
    m_pid = -1;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace trelvo::test
