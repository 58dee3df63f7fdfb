// bench_feather [size=10000] [templateSize=4096]
// Dithers a size x size grey image to 1 and 2 bits, dithers the same image
// with ImageMagick ("convert in.pgm -dither FloydSteinberg -monochrome
// out.pbm", when installed), and draws a random template, each timed; the
// template runs in a child process so that its peak memory is its own.
#include "DitherTable.h"
#include "PassBlendEx.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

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
    return seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int tn = argc > 2 ? std::atoi(argv[2]) : 4096;
    if (n <= 0 || tn < 2) {
        std::fprintf(stderr, "usage: %s [size] [templateSize]\n", argv[0]);
        return 2;
    }
    std::vector<unsigned char> img = makeImage(n);
    const double mpix = double(n) * n / 1e6;

    std::vector<unsigned char> out1(size_t(stride(n, 1)) * n);
    auto t0 = Clock::now();
    TL_GetImageTempateData_1Bit(img.data(), out1.data(), n, n);
    const double s1 = seconds(t0);
    std::vector<unsigned char> out2(size_t(stride(n, 2)) * n);
    t0 = Clock::now();
    TL_GetImageTempateData_2Bit(img.data(), out2.data(), n, n);
    const double s2 = seconds(t0);
    std::printf("DitherTable %dx%d: 1 bit %.3f s (%.1f Mpixel/s), 2 bits %.3f s (%.1f Mpixel/s)\n",
                n, n, s1, mpix / s1, s2, mpix / s2);

    // ImageMagick reads the same picture as PGM files (no row padding). Its
    // default resource policy refuses pictures much above 25 Mpixel, so it
    // takes the picture in strips of at most that size, one run per strip.
    const int stripRows = std::max(1, std::min(n, 25000000 / n));
    const std::string pgm = "/tmp/bench_feather_in.pgm", pbm = "/tmp/bench_feather_out.pbm";
    double sm = 0;
    int strips = 0;
    for (int top = 0; top < n && sm >= 0; top += stripRows, ++strips) {
        const int rows = std::min(stripRows, n - top);
        FILE *f = std::fopen(pgm.c_str(), "wb");
        if (!f) {
            sm = -1;
            break;
        }
        std::fprintf(f, "P5\n%d %d\n255\n", n, rows);
        for (int y = top; y < top + rows; ++y)
            std::fwrite(img.data() + size_t(y) * stride(n, 8), 1, size_t(n), f);
        std::fclose(f);
        long kb = 0;
        const double t = runChild({"convert", pgm, "-dither", "FloydSteinberg", "-monochrome", pbm}, kb);
        sm = t < 0 ? -1 : sm + t;
    }
    std::remove(pgm.c_str());
    std::remove(pbm.c_str());
    if (sm > 0)
        std::printf("ImageMagick convert (%d strip(s)): %.3f s (%.1f Mpixel/s, including its "
                    "file input and output); DitherTable 1 bit is %.1fx faster, 2 bits %.1fx\n",
                    strips, sm, mpix / sm, sm / s1, sm / s2);
    else
        std::printf("ImageMagick convert: not available or refused the picture\n");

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
        std::printf("PassBlendEx %dx%d template: %.3f s\n", tn, tn, seconds(start));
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
