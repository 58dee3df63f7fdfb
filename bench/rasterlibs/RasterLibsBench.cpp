// rasterlibs_bench [--dir D] [--sizes 1,4] [--codes 10000] [--no-zint]
// Writes PRN files of the given sizes in GiB (4 and 8 planes, 1 and 2 bits)
// into D, times a raw read (cat into /dev/null) against one preview and three
// parallel previews through TaskLoom, each from a cold page cache, then times
// QR codes through CodeMarker against the zint program writing the same codes.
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
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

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

bool writeLargePrn(const std::string &path, uint64_t bytes, uint32_t planes, uint32_t bits)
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
    uint64_t x = 0x9E3779B97F4A7C15ull;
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

struct Waiter
{
    std::mutex m;
    std::condition_variable cv;
    int done = 0;
    static void callback(float percent, void *user, void *)
    {
        if (percent < 100)
            return;
        auto *w = static_cast<Waiter *>(user);
        std::lock_guard<std::mutex> l(w->m);
        ++w->done;
        w->cv.notify_all();
    }
};

double previews(PrnGlanceInterface *glance, const std::vector<std::string> &paths)
{
    Waiter w;
    glance->SetCallback(&Waiter::callback, &w, 0);
    for (const std::string &p : paths)
        evict(p);
    const auto t0 = Clock::now();
    for (const std::string &p : paths)
        glance->AddFile(p.c_str(), nullptr);
    std::unique_lock<std::mutex> l(w.m);
    w.cv.wait(l, [&] { return w.done == int(paths.size()); });
    return seconds(t0);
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
    int codes = 10000;
    bool zint = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--sizes" && i + 1 < argc)
            sizes = argv[++i];
        else if (a == "--codes" && i + 1 < argc)
            codes = std::atoi(argv[++i]);
        else if (a == "--no-zint")
            zint = false;
    }
    run({"mkdir", "-p", dir});

    PrnGlanceInterface *glance = nullptr;
    CreateObject_PRNGLANCEOBJECT(&glance);
    std::printf("%-6s %-6s %-4s %10s %10s %8s %12s %8s\n", "GiB", "planes", "bits", "cat s", "preview s", "ratio",
                "3 parallel s", "x one");
    for (const std::string &size : split(sizes)) {
        if (size.empty())
            continue;
        for (uint32_t planes : {4u, 8u}) {
            for (uint32_t bits : {1u, 2u}) {
                const std::string path = dir + "/bench.prn";
                if (!writeLargePrn(path, uint64_t(std::atof(size.c_str()) * (1ull << 30)), planes, bits)) {
                    std::fprintf(stderr, "cannot write %s\n", path.c_str());
                    return 1;
                }
                std::vector<std::string> three = {path, dir + "/bench2.prn", dir + "/bench3.prn"};
                for (int i = 1; i < 3; ++i) {
                    ::unlink(three[i].c_str());
                    ::link(path.c_str(), three[i].c_str());
                }
                evict(path);
                auto t0 = Clock::now();
                run({"cat", path}, "/dev/null");
                const double raw = seconds(t0);
                const double one = previews(glance, {path});
                const double par = previews(glance, three);
                std::printf("%-6s %-6u %-4u %10.3f %10.3f %8.3f %12.3f %8.2f\n", size.c_str(), planes, bits, raw, one,
                            one / raw, par, par / one);
                std::fflush(stdout);
                for (const std::string &p : three) {
                    ::unlink(p.c_str());
                    ::unlink((p + ".bmp").c_str());
                }
            }
        }
    }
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
    auto t0 = Clock::now();
    int ok = 0;
    for (int i = 0; i < codes; ++i) {
        EncodeInof e = record(i);
        ok += CodeMarkerToBuffer(&e);
    }
    const double toBuffer = seconds(t0);
    const std::string bmpDir = dir + "/codes";
    run({"mkdir", "-p", bmpDir});
    t0 = Clock::now();
    for (int i = 0; i < codes; ++i) {
        EncodeInof e = record(i);
        char name[64];
        std::snprintf(name, sizeof name, "/%06d.bmp", i);
        CodeMarkerToBmp((bmpDir + name).c_str(), &e);
    }
    const double toBmp = seconds(t0);
    std::printf("\n%d QR codes: CodeMarkerToBuffer %.3f s (%d ok), CodeMarkerToBmp %.3f s\n", codes, toBuffer, ok, toBmp);
    if (zint) {
        const std::string list = dir + "/codes.txt";
        std::FILE *f = std::fopen(list.c_str(), "w");
        for (int i = 0; f && i < codes; ++i)
            std::fprintf(f, "TRELVO-%06d\n", i);
        if (f)
            std::fclose(f);
        t0 = Clock::now();
        const int status = run({"zint", "-b", "58", "--batch", "-i", list, "--filetype=BMP", "-o",
                                bmpDir + "/z~~~~~~.bmp"}, "/dev/null");
        std::printf("zint program, batch of %d QR codes to BMP files: %.3f s (status %d)\n", codes, seconds(t0),
                    status);
    }
    run({"rm", "-rf", bmpDir});
    return 0;
}
