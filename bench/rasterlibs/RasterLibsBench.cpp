// rasterlibs_bench [--dir D] [--sizes 1,4] [--codes 2000] [--runs 5] [--no-zint]
// Writes PRN files of the given sizes in GiB (4 and 8 planes, 1 and 2 bits:
// eight files for two sizes) into D and times, each from a cold page cache
// and over several runs, a raw read (cat into /dev/null) against one preview
// through PrnGlance; for the first size also three previews of three
// different files at once through TaskLoom against one. Then times QR codes
// through CodeMarker against the zint program writing the same codes at
// about the same pixel size.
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
#include <sys/wait.h>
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

// Previews of the files through the pool, waited for; the files are cold.
bool previews(PrnGlanceInterface *glance, const std::vector<std::string> &paths)
{
    Waiter w;
    glance->SetCallback(&Waiter::callback, &w, 0);
    for (const std::string &p : paths)
        glance->AddFile(p.c_str(), nullptr);
    std::unique_lock<std::mutex> l(w.m);
    return w.cv.wait_for(l, std::chrono::minutes(10), [&] { return w.done == int(paths.size()); });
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

    PrnGlanceInterface *glance = nullptr;
    CreateObject_PRNGLANCEOBJECT(&glance);
    std::printf("%s\n", bench::load().c_str());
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
                const bench::Timing raw =
                    bench::timeRuns(runs, [&] { return run({"cat", path}, "/dev/null") == 0; }, cold);
                const bench::Timing one = bench::timeRuns(runs, [&] { return previews(glance, {path}); }, cold);
                char name[96];
                std::snprintf(name, sizeof name, "%s GiB, %u planes, %u-bit: cold raw read", size.c_str(), planes, bits);
                bench::printRow(name, raw);
                bench::printRow("  preview, cold", one, &raw, "cold raw read");
                if (raw.median() > 0 && !one.failed)
                    ratios.push_back(one.median() / raw.median());
                if (firstSize) {
                    const bench::Timing par = bench::timeRuns(runs, [&] { return previews(glance, three); }, cold);
                    bench::printRow("  three previews of three files at once", par, &one, "one preview");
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
        std::printf("cold preview / cold raw read over %zu files: median %.3f, max %.3f (target <= 0.1)\n", n,
                    median, ratios.back());
    }
    std::printf("%s\n", bench::load().c_str());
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
    std::printf("\n%d QR codes a run\n", codes);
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
    std::printf("%s\n", bench::load().c_str());
    run({"rm", "-rf", bmpDir});
    return 0;
}
