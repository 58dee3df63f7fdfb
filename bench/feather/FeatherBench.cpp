// bench_feather [size=10000] [templateSize=4096] [runs=5]
// Dithers a size x size grey image to 1 and 2 bits, dithers the same image
// with ImageMagick, and draws a random template, each timed over several
// runs; the template runs in a child process so that its peak memory is its
// own. ImageMagick is timed twice: the whole program run ("convert in.pgm
// -dither FloydSteinberg -monochrome out.pbm", with its start, reading and
// writing), and its dither step alone: the picture read from an in-memory
// cache file (.mpc) into null:, with and without the dither, the difference
// being the dither.
#include "BenchStats.h"
#include "DitherTable.h"
#include "PassBlendEx.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::secondsSince;

int stride(int width, int bits)
{
    return ((width * bits + 31) >> 3) & ~3;
}

// A picture with smooth ramps and flat areas, like a feathering template.
std::vector<unsigned char> makeImage(int n)
{
    std::vector<unsigned char> img(size_t(stride(n, 8)) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int band = (y / 500) % 3;
            const int v = band == 0 ? x * 255 / n : (band == 1 ? (x + y) % 256 : 180);
            img[size_t(y) * stride(n, 8) + x] = (unsigned char)v;
        }
    return img;
}

// Runs argv, waits, and gives the child's wall time (-1 on failure) and peak memory in KB.
double runChild(const std::vector<std::string> &args, long &maxKb)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    maxKb = usage.ru_maxrss;
    return secondsSince(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int tn = argc > 2 ? std::atoi(argv[2]) : 4096;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    if (n <= 0 || tn < 2) {
        std::fprintf(stderr, "usage: %s [size] [templateSize]\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> img = makeImage(n);
    const double mpix = double(n) * n / 1e6;

    std::vector<unsigned char> out1(size_t(stride(n, 1)) * n);
    std::vector<unsigned char> out2(size_t(stride(n, 2)) * n);
    const bench::Timing d1 = bench::timeRuns(runs, [&] { return TL_GetImageTempateData_1Bit(img.data(), out1.data(), n, n) == 1; });
    const bench::Timing d2 = bench::timeRuns(runs, [&] { return TL_GetImageTempateData_2Bit(img.data(), out2.data(), n, n) == 1; });

    // ImageMagick reads the same picture as a PGM file (no row padding).
    const std::string dir = "/tmp/bench_feather_" + std::to_string(getpid());
    ::mkdir(dir.c_str(), 0700);
    bench::liftMagickLimits(dir);
    const std::string pgm = dir + "/in.pgm", pbm = dir + "/out.pbm", mpc = dir + "/in.mpc";
    if (FILE *f = std::fopen(pgm.c_str(), "wb")) {
        std::fprintf(f, "P5\n%d %d\n255\n", n, n);
        for (int y = 0; y < n; ++y)
            std::fwrite(img.data() + size_t(y) * stride(n, 8), 1, size_t(n), f);
        std::fclose(f);
    }
    long kb = 0;
    auto run = [&](const std::vector<std::string> &args) { return runChild(args, kb) >= 0; };
    const bench::Timing whole =
        bench::timeRuns(runs, [&] { return run({"convert", pgm, "-dither", "FloydSteinberg", "-monochrome", pbm}); });
    const bool cached = run({"convert", pgm, mpc});
    const bench::Timing readOnly = bench::timeRuns(runs, [&] { return cached && run({"convert", mpc, "null:"}); });
    const bench::Timing withDither = bench::timeRuns(
        runs, [&] { return cached && run({"convert", mpc, "-dither", "FloydSteinberg", "-monochrome", "null:"}); });
    // The dither step alone, run by run: the cached read subtracted.
    bench::Timing step;
    step.failed = readOnly.failed || withDither.failed;
    for (std::size_t i = 0; i < withDither.runs.size(); ++i)
        step.runs.push_back(std::max(0.0, withDither.runs[i] - readOnly.median()));
    run({"rm", "-rf", dir});

    char size[64];
    std::snprintf(size, sizeof size, " (%.0f Mpixel)", mpix);
    bench::printHeader();
    bench::printRow(std::string("DitherTable 1 bit") + size, d1, &step, "ImageMagick dither step");
    bench::printRow("DitherTable 2 bits", d2, &step, "ImageMagick dither step");
    bench::printRow("ImageMagick dither step alone", step);
    bench::printRow("ImageMagick convert, whole run", whole);
    bench::printRow("DitherTable 1 bit", d1, &whole, "ImageMagick whole run");
    bench::printRow("ImageMagick read of the cached picture", readOnly);
    std::printf("%s\n", bench::load().c_str());

    // Random template in a child: time and peak resident memory (the images
    // are released first so the child does not carry them).
    std::vector<unsigned char>().swap(img);
    std::vector<unsigned char>().swap(out1);
    std::vector<unsigned char>().swap(out2);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<unsigned char> buf(size_t(stride(tn, 8)) * tn);
        const auto start = Clock::now();
        EPEX_CreateTemplate(buf.data(), tn, tn, 0, 0, 0, 0);
        std::printf("PassBlendEx %dx%d template: %.3f s\n", tn, tn, secondsSince(start));
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid)
        std::printf("PassBlendEx %dx%d template: peak memory %.1f MB (picture %.1f MB)\n", tn, tn,
                    usage.ru_maxrss / 1024.0, double(stride(tn, 8)) * tn / 1048576.0);
    return 0;
}
