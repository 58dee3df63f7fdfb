#include "CrashDump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Everything the handler needs is prepared here; it uses fixed buffers only.
char g_folder[4096];
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

void writeText(int fd, const char *text)
{
    const size_t n = std::strlen(text);
    if (::write(fd, text, n) < 0) {
        // nothing more can be done inside the handler
    }
}

// Async-signal-safe check for a tracer: reads /proc/self/status.
bool tracerPresent()
{
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0)
        return false;
    buf[n] = '\0';
    const char *p = std::strstr(buf, "TracerPid:");
    if (!p)
        return false;
    p += 10;
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p != '0';
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    if (!tracerPresent()) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char path[4200];
        std::snprintf(path, sizeof path, "%s/Dump-%04d%02d%02d-%02d%02d%02d.dmp", g_folder, tm.tm_year + 1900,
                      tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[256];
            std::snprintf(line, sizeof line, "Signal %d (%s) at address %p, process %d\nBacktrace:\n", sig,
                          sigabbrev_np(sig) ? sigabbrev_np(sig) : "?", info ? info->si_addr : nullptr,
                          static_cast<int>(::getpid()));
            writeText(fd, line);
            void *frames[128];
            const int count = ::backtrace(frames, 128);
            ::backtrace_symbols_fd(frames, count, fd);
            ::close(fd);
        }
    }
    // End the process with the signal's own default action.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

} // namespace

void CrashDump::install(const std::string &folder)
{
    std::snprintf(g_folder, sizeof g_folder, "%s", folder.c_str());
    // Load the unwinder now: the first backtrace() call may allocate.
    void *warm[1];
    ::backtrace(warm, 1);
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}
