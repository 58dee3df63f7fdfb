#pragma once
// What every benchmark prints: each step timed over several runs, its
// minimum and median, the ratio of medians to its peer, and the machine's
// load while it ran (the machine may be shared).
// When the environment variable BENCH_TSV names a file, every row is also
// appended to it as one tab-separated line for scripts/bench.sh to gather:
// program, step, median s, peer, peer median s, ratio ("FAILED" for a failed
// median, "-" where there is no peer).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Timing
{
    std::vector<double> runs;
    bool failed = false;
    double min() const { return runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end()); }
    double median() const
    {
        if (runs.empty())
            return 0;
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        const std::size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

// A step timed once, or over runs timed elsewhere (a negative run is a
// failed one).
inline Timing fromRuns(const std::vector<double> &runs, bool ok = true)
{
    Timing t;
    t.runs = runs;
    t.failed = !ok || runs.empty() || *std::min_element(runs.begin(), runs.end()) < 0;
    return t;
}

// The row for BENCH_TSV. An indented step belongs to the row above it and
// takes that row's subject (the part before its last ':', or all of it), so
// that every line names its step on its own.
inline void recordRow(const std::string &what, const Timing &t, const Timing *peer = nullptr,
                      const std::string &peerName = {})
{
    static std::string subject;
    const std::size_t start = what.find_first_not_of(' ');
    std::string step = start == std::string::npos ? what : what.substr(start);
    if (start == 0) {
        const std::size_t colon = what.rfind(':');
        subject = colon == std::string::npos ? what + ":" : what.substr(0, colon + 1);
    } else if (!subject.empty()) {
        step = subject + " " + step;
    }
    const char *path = std::getenv("BENCH_TSV");
    if (!path || !*path)
        return;
    std::FILE *f = std::fopen(path, "a");
    if (!f)
        return;
    for (char &c : step)
        if (c == '\t' || c == '\n')
            c = ' ';
    char median[32] = "FAILED", peerMedian[32] = "-", ratio[32] = "-";
    if (!t.failed)
        std::snprintf(median, sizeof median, "%.6g", t.median());
    if (peer) {
        if (peer->failed)
            std::snprintf(peerMedian, sizeof peerMedian, "FAILED");
        else
            std::snprintf(peerMedian, sizeof peerMedian, "%.6g", peer->median());
        if (!t.failed && !peer->failed && peer->median() > 0)
            std::snprintf(ratio, sizeof ratio, "%.3f", t.median() / peer->median());
    }
    std::fprintf(f, "%s\t%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, step.c_str(), median,
                 peer && !peerName.empty() ? peerName.c_str() : "-", peerMedian, ratio);
    std::fclose(f);
}

// Runs step `runs` times, timing only the step; prepare (untimed) runs
// before each. A step that returns false marks the timing failed.
inline Timing timeRuns(int runs, const std::function<bool()> &step, const std::function<void()> &prepare = {})
{
    Timing t;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        const auto t0 = Clock::now();
        const bool ok = step();
        t.runs.push_back(secondsSince(t0));
        t.failed |= !ok;
    }
    return t;
}

// Runs the steps in turn, runs times over: on a shared machine a step and
// its peer then see the same load, which running one after the other's
// whole series would not give them.
// prepare (untimed) runs before each step.
inline std::vector<Timing> timeInTurns(int runs, const std::vector<std::function<bool()>> &steps,
                                       const std::function<void()> &prepare = {})
{
    std::vector<Timing> t(steps.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (prepare)
                prepare();
            const auto t0 = Clock::now();
            const bool ok = steps[s]();
            t[s].runs.push_back(secondsSince(t0));
            t[s].failed |= !ok;
        }
    return t;
}

// The load averages over 1, 5 and 15 minutes.
inline std::string load()
{
    std::ifstream f("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    f >> a >> b >> c;
    char text[64];
    std::snprintf(text, sizeof text, "load %.2f %.2f %.2f", a, b, c);
    return text;
}

// Where the table goes: standard output unless a benchmark moves it.
inline std::FILE *&out()
{
    static std::FILE *file = stdout;
    return file;
}

// Keeps the table readable beside code that prints on standard output for
// its own reasons (the thread pool writes a line for every job it runs):
// the table goes on to the standard output the program was started with,
// while whatever else writes to standard output goes to /dev/null.
inline bool tableApartFromStandardOutput()
{
    std::fflush(stdout);
    const int table = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::FILE *file = table >= 0 ? ::fdopen(table, "w") : nullptr;
    if (!file || null < 0 || ::dup2(null, 1) < 0) {
        if (null >= 0)
            ::close(null);
        return false;
    }
    ::close(null);
    out() = file;
    return true;
}

inline void printHeader()
{
    std::fprintf(out(), "%-44s %5s %10s %10s %14s  %s\n", "step", "runs", "min s", "median s", "ratio (median)", "peer");
}

// One line: the step, its runs, and the ratio of its median to the peer's.
inline void printRow(const std::string &what, const Timing &t, const Timing *peer = nullptr,
                     const std::string &peerName = {}, const std::string &note = {})
{
    recordRow(what, t, peer, peerName);
    if (t.failed) {
        std::fprintf(out(), "%-44s FAILED\n", what.c_str());
        return;
    }
    char ratio[32] = "";
    if (peer && peer->median() > 0)
        std::snprintf(ratio, sizeof ratio, "%.3f", t.median() / peer->median());
    std::fprintf(out(), "%-44s %5zu %10.3f %10.3f %14s  %s%s%s\n", what.c_str(), t.runs.size(), t.min(), t.median(),
                 ratio, peer ? peerName.c_str() : "", note.empty() ? "" : "  ", note.c_str());
    std::fflush(out());
}

// The distribution's ImageMagick policy stops well below 100 megapixels; a
// policy in dir lifts that for the runs of this benchmark.
inline bool liftMagickLimits(const std::string &dir)
{
    std::FILE *f = std::fopen((dir + "/policy.xml").c_str(), "w");
    if (!f)
        return false;
    std::fputs("<policymap>\n"
               "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
               "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
               "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
               "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
               "</policymap>\n",
               f);
    std::fclose(f);
    return ::setenv("MAGICK_CONFIGURE_PATH", dir.c_str(), 1) == 0;
}

} // namespace bench
