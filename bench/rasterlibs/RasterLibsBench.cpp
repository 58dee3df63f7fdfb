// rasterlibs_bench [--dir D] [--sizes 1,4] [--codes 2000] [--runs 5] [--no-zint]
// Writes PRN files of the given sizes in GiB (4 and 8 planes, 1 and 2 bits:
// eight files for two sizes) into D and times, each from a cold page cache
// and over several runs, a raw read (cat into /dev/null) against one preview
// through PrnGlance; for the first size also three previews of three
// different files at once through TaskLoom against one, with what held them
// up (the disk, one another, or the processors). Then times QR codes
// through CodeMarker against the zint program writing the same codes at
// about the same pixel size. The steps of a file take turns, so that they
// see the same load. Only the table reaches standard output: the lines the
// pool prints for its jobs are discarded.
#include "BenchStats.h"
#include "CodeMarker.h"
#include "PrnFormat.h"
#include "PrnGlanceInterface.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using bench::Clock;
using bench::secondsSince;

// Drops the file's pages from the cache so that every run reads the disk.
void evict(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

int run(const std::vector<std::string> &args, const char *stdoutPath = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutPath)
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath, O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

bool writeLargePrn(const std::string &path, uint64_t bytes, uint32_t planes, uint32_t bits, uint64_t seed)
{
    const uint32_t width = 14400; // 20 inches at 720 dpi
    const prn::QMRX_PRN_IMAGE_INFO h0 = prn::makeQmrxHeader(720, 720, width, 1, planes, bits);
    const uint64_t row = uint64_t(h0.info.nBytesPerLine) * planes;
    const uint32_t height = uint32_t(bytes / row);
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 720, width, height, planes, bits);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return false;
    // Rows of varying ink so the previews have work to do.
    std::vector<uint8_t> chunk(row * 64);
    uint64_t x = 0x9E3779B97F4A7C15ull ^ (seed * 0xD1B54A32D192ED03ull);
    for (auto &b : chunk) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = uint8_t(x);
    }
    bool ok = true;
    for (uint32_t r = 0; ok && r < height; r += 64) {
        const std::size_t n = std::size_t(std::min<uint32_t>(64, height - r) * row);
        ok = std::fwrite(chunk.data(), 1, n, f) == n;
    }
    return std::fclose(f) == 0 && ok;
}

// When each preview first reported and when it ended, in seconds from the start.
struct Span
{
    double first = -1, end = -1;
};

struct Waiter
{
    std::mutex m;
    std::condition_variable cv;
    int done = 0;
    Clock::time_point start = Clock::now();
    std::vector<Span> spans;
    static void callback(float percent, void *user, void *taskData)
    {
        auto *w = static_cast<Waiter *>(user);
        const std::size_t i = reinterpret_cast<std::uintptr_t>(taskData);
        std::lock_guard<std::mutex> l(w->m);
        Span &s = w->spans.at(i);
        const double now = secondsSince(w->start);
        if (s.first < 0)
            s.first = now;
        if (percent < 100)
            return;
        s.end = now;
        ++w->done;
        w->cv.notify_all();
    }
};

// Bytes this process had fetched from storage, and its processor seconds.
struct Usage
{
    uint64_t readBytes = 0;
    double cpuSeconds = 0;
    static Usage now()
    {
        Usage u;
        std::FILE *f = std::fopen("/proc/self/io", "r");
        char key[64];
        unsigned long long value = 0;
        while (f && std::fscanf(f, "%63s %llu", key, &value) == 2)
            if (std::strcmp(key, "read_bytes:") == 0)
                u.readBytes = value;
        if (f)
            std::fclose(f);
        rusage r{};
        ::getrusage(RUSAGE_SELF, &r);
        u.cpuSeconds = double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        return u;
    }
};

// What the previews of one batch did: their spans, the bytes they read and
// the processor time they took.
struct Batch
{
    std::vector<Span> spans;
    uint64_t readBytes = 0;
    double cpuSeconds = 0, wall = 0;
};

// Previews of the files through the pool, waited for; the files are cold.
bool previews(PrnGlanceInterface *glance, const std::vector<std::string> &paths, Batch *batch = nullptr)
{
    Waiter w;
    w.spans.resize(paths.size());
    glance->SetCallback(&Waiter::callback, &w, 0);
    const Usage before = Usage::now();
    w.start = Clock::now();
    for (std::size_t i = 0; i < paths.size(); ++i)
        glance->AddFile(paths[i].c_str(), reinterpret_cast<void *>(std::uintptr_t(i)));
    std::unique_lock<std::mutex> l(w.m);
    const bool ok = w.cv.wait_for(l, std::chrono::minutes(10), [&] { return w.done == int(paths.size()); });
    if (batch) {
        const Usage after = Usage::now();
        batch->wall = secondsSince(w.start);
        batch->spans = w.spans;
        batch->readBytes = after.readBytes - before.readBytes;
        batch->cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    }
    return ok;
}

// Why several previews at once take as long as they do: a disk that gives
// them no more than one reader gets is the limit (disk-bound); previews that
// hardly overlap wait for one another (serialised); else the processors.
void explain(const Batch &b, double rawBytesPerSecond, unsigned cores)
{
    double overlap = 0, sum = 0;
    double latestFirst = 0, earliestEnd = 1e30;
    for (const Span &s : b.spans) {
        sum += s.end - s.first;
        latestFirst = std::max(latestFirst, s.first);
        earliestEnd = std::min(earliestEnd, s.end);
    }
    overlap = std::max(0.0, earliestEnd - latestFirst);
    const double rate = b.wall > 0 ? b.readBytes / b.wall : 0;
    const double busy = b.wall > 0 ? b.cpuSeconds / b.wall : 0;
    const bool apart = overlap < 0.2 * sum / double(std::max<std::size_t>(1, b.spans.size()));
    const char *verdict = rate >= 0.8 * rawBytesPerSecond
                              ? "disk-bound: together they read as fast as one raw read, so three take about three "
                                "times one (three raw reads at once take three times one too)"
                          : apart                   ? "serialised: the previews wait for one another"
                          : busy >= 0.8 * cores     ? "processor-bound: every core is busy"
                                                    : "neither the disk nor the processors full: the machine's load";
    std::fprintf(bench::out(),
                 "    all three reporting rows together for %.3f s of %.3f s; read %.0f MB at %.0f MB/s (raw read %.0f "
                 "MB/s); %.2f cores busy of %u\n    -> %s\n",
                 overlap, b.wall, b.readBytes / 1e6, rate / 1e6, rawBytesPerSecond / 1e6, busy, cores, verdict);
    std::fflush(bench::out());
}

// The width and height a BMP file's header gives.
std::string bmpSize(const std::string &path)
{
    unsigned char h[26] = {};
    std::FILE *f = std::fopen(path.c_str(), "rb");
    const bool ok = f && std::fread(h, 1, sizeof h, f) == sizeof h;
    long size = 0;
    if (f) {
        std::fseek(f, 0, SEEK_END);
        size = std::ftell(f);
        std::fclose(f);
    }
    if (!ok)
        return "?";
    int32_t w = 0, hh = 0;
    std::memcpy(&w, h + 18, 4);
    std::memcpy(&hh, h + 22, 4);
    return std::to_string(w) + " x " + std::to_string(hh < 0 ? -hh : hh) + " px, " + std::to_string(size) + " bytes";
}

std::vector<std::string> split(const std::string &s)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    std::string dir = "/tmp/rasterlibs-bench";
    std::string sizes = "1,4";
    int codes = 2000;
    int runs = 5;
    bool zint = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--sizes" && i + 1 < argc)
            sizes = argv[++i];
        else if (a == "--codes" && i + 1 < argc)
            codes = std::atoi(argv[++i]);
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--no-zint")
            zint = false;
    }
    run({"mkdir", "-p", dir});
    // The pool prints a line for each job it runs: those go to /dev/null.
    bench::tableApartFromStandardOutput();

    PrnGlanceInterface *glance = nullptr;
    CreateObject_PRNGLANCEOBJECT(&glance);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::fprintf(bench::out(), "%u cores; %s\n", cores, bench::load().c_str());
    bench::printHeader();
    std::vector<double> ratios;
    bool firstSize = true;
    for (const std::string &size : split(sizes)) {
        if (size.empty())
            continue;
        for (uint32_t planes : {4u, 8u}) {
            for (uint32_t bits : {1u, 2u}) {
                const uint64_t bytes = uint64_t(std::atof(size.c_str()) * (1ull << 30));
                // Three different files (not links to one): three previews at
                // once read three times the data.
                std::vector<std::string> three = {dir + "/bench1.prn", dir + "/bench2.prn", dir + "/bench3.prn"};
                const std::size_t files = firstSize ? 3 : 1;
                for (std::size_t i = 0; i < files; ++i)
                    if (!writeLargePrn(three[i], bytes, planes, bits, i)) {
                        std::fprintf(stderr, "cannot write %s\n", three[i].c_str());
                        return 1;
                    }
                const std::string &path = three[0];
                auto cold = [&] {
                    for (std::size_t i = 0; i < files; ++i)
                        evict(three[i]);
                };
                // In turns, each from a cold cache: the raw read, one preview,
                // and for the first size three previews at once.
                Batch batch;
                std::vector<std::function<bool()>> steps = {
                    [&] { return run({"cat", path}, "/dev/null") == 0; },
                    [&] { return previews(glance, {path}); },
                };
                if (firstSize)
                    steps.push_back([&] { return previews(glance, three, &batch); });
                const std::vector<bench::Timing> t = bench::timeInTurns(runs, steps, cold);
                const bench::Timing &raw = t[0], &one = t[1];
                char name[96];
                std::snprintf(name, sizeof name, "%s GiB, %u planes, %u-bit: cold raw read", size.c_str(), planes, bits);
                bench::printRow(name, raw);
                bench::printRow("  preview, cold", one, &raw, "cold raw read", "target <= 0.2");
                if (raw.median() > 0 && !one.failed)
                    ratios.push_back(one.median() / raw.median());
                if (firstSize) {
                    bench::printRow("  three previews of three files at once", t[2], &one, "one preview");
                    explain(batch, raw.median() > 0 ? double(bytes) / raw.median() : 0, cores);
                }
                for (const std::string &p : three) {
                    ::unlink(p.c_str());
                    ::unlink((p + ".bmp").c_str());
                }
            }
        }
        firstSize = false;
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const std::size_t n = ratios.size();
        const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
        std::fprintf(bench::out(),
                     "cold preview / cold raw read over %zu files: median %.3f, max %.3f (target: every file <= 0.2)\n",
                     n, median, ratios.back());
    }
    std::fprintf(bench::out(), "%s\n", bench::load().c_str());
    glance->StopAll();
    DeleteObject_PRNGLANCEOBJECT();

    // Barcodes: the same QR codes through CodeMarker and through the zint program.
    std::vector<uint8_t> buffer(std::size_t(200) * 200);
    auto record = [&](int i) {
        EncodeInof e{};
        e.isFlg = true;
        e.eMode = 58;
        std::snprintf(e.szText, sizeof e.szText, "TRELVO-%06d", i);
        e.nPixelWidth = e.nPixelHeight = 200;
        e.nBlackmargin = 2;
        e.nWritemargin = 8;
        e.pData = buffer.data();
        e.nDataSize = uint32_t(buffer.size());
        return e;
    };
    const bench::Timing toBuffer = bench::timeRuns(runs, [&] {
        int ok = 0;
        for (int i = 0; i < codes; ++i) {
            EncodeInof e = record(i);
            ok += CodeMarkerToBuffer(&e);
        }
        return ok == codes;
    });
    const std::string bmpDir = dir + "/codes";
    auto freshFolder = [&] {
        run({"rm", "-rf", bmpDir});
        run({"mkdir", "-p", bmpDir});
    };
    const bench::Timing toBmp = bench::timeRuns(
        runs,
        [&] {
            for (int i = 0; i < codes; ++i) {
                EncodeInof e = record(i);
                char name[64];
                std::snprintf(name, sizeof name, "/%06d.bmp", i);
                CodeMarkerToBmp((bmpDir + name).c_str(), &e);
            }
            return true;
        },
        freshFolder);
    const std::string ourSize = bmpSize(bmpDir + "/000000.bmp");
    std::fprintf(bench::out(), "\n%d QR codes a run\n", codes);
    bench::printHeader();
    bench::printRow("CodeMarkerToBuffer", toBuffer);
    if (zint) {
        const std::string list = dir + "/codes.txt";
        std::FILE *f = std::fopen(list.c_str(), "w");
        for (int i = 0; f && i < codes; ++i)
            std::fprintf(f, "TRELVO-%06d\n", i);
        if (f)
            std::fclose(f);
        // zint draws a version-1 code (21 modules) at 2 pixels a module for
        // scale 1; scale 5 makes it 210 pixels a side, about CodeMarker's 200.
        const bench::Timing zintTime = bench::timeRuns(
            runs,
            [&] {
                return run({"zint", "-b", "58", "--scale=5", "--batch", "-i", list, "--filetype=BMP", "-o",
                            bmpDir + "/z~~~~~~.bmp"},
                           "/dev/null") == 0;
            },
            freshFolder);
        const std::string zintSize = bmpSize(bmpDir + "/z000001.bmp");
        bench::printRow("zint program, batch to BMP files", zintTime, nullptr, {}, zintSize);
        bench::printRow("CodeMarkerToBmp", toBmp, &zintTime, "zint program", ourSize);
    } else {
        bench::printRow("CodeMarkerToBmp", toBmp, nullptr, {}, ourSize);
    }
    std::fprintf(bench::out(), "%s\n", bench::load().c_str());
    run({"rm", "-rf", bmpDir});
    return 0;
}
