// Makes a large PRN file (8 planes, 2 bits per pixel) and times, against one
// raw read with cat: the ink count, the BMP preview and a top/bottom cut.
// Usage: bench_tasks [folder] [size in MiB, default 2048]
#include "InkDotCounter.h"
#include "PrnCutter.h"
#include "PrnFormat.h"
#include "PrnToBmpConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

double seconds(const std::function<void()> &f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// About 30 % of pixels carry a dot, of mixed sizes, in bands that vary by row.
bool makeFile(const QString &path, uint64_t targetBytes, uint32_t width, TL_PRN_IMAGE_INFO *info)
{
    const uint32_t planes = 8, dotBit = 2;
    const uint32_t bpl = prn::minBytesPerLine(width, dotBit);
    const uint64_t row = uint64_t(bpl) * planes;
    const uint32_t height = uint32_t(targetBytes / row);
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 600, width, height, planes, dotBit);
    *info = h.info;
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return false;
    // A pool of 256 distinct rows, written in a shifting order.
    std::mt19937 rng(42);
    const uint32_t pool = 256;
    std::vector<uint8_t> rows(std::size_t(row) * pool);
    for (auto &b : rows) {
        uint8_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const uint32_t r = rng() % 100;
            v = uint8_t(v << 2 | (r < 15 ? 1 : r < 25 ? 2 : r < 30 ? 3 : 0));
        }
        b = v;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t *src = rows.data() + std::size_t((y * 7u) % pool) * row;
        if (std::fwrite(src, 1, std::size_t(row), f) != row) {
            std::fclose(f);
            return false;
        }
    }
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2048;
    const QString path = folder + "/bench_tasks_raster.prn";

    TL_PRN_IMAGE_INFO info{};
    std::printf("making %llu MiB PRN file %s ...\n", static_cast<unsigned long long>(mib), qPrintable(path));
    if (!makeFile(path, mib << 20, 20000, &info)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("raster %u x %u px, %u planes, %u-bit, %u bytes per line, %lld bytes\n", info.nWidth,
                info.nHeight, info.nColorChannelNum, info.nDotBit, info.nBytesPerLine,
                static_cast<long long>(QFile(path).size()));

    const auto cat = [&] { QProcess::execute("sh", {"-c", "cat '" + path + "' > /dev/null"}); };
    cat(); // warm the page cache so every run reads from the same place
    const double raw = seconds(cat);

    // Writing the same bytes once: what the disk allows a cut at best.
    const QString copyPath = path + ".copy";
    const double copy = seconds([&] { QProcess::execute("sh", {"-c", "cat '" + path + "' > '" + copyPath + "'"}); });
    QFile::remove(copyPath);

    InkDotCounter::Counts counts;
    bool counted = false;
    const double ink = seconds([&] { counted = InkDotCounter::countDots(path, info, counts); });
    const double inkOne = seconds([&] { InkDotCounter::countDots(path, info, counts, nullptr, nullptr, UINT64_MAX); });

    PrnToBmpConverter conv;
    bool previewed = false;
    const double preview = seconds([&] { previewed = conv.convertWith(path, false, PreviewInkSource{}); });

    PrnCutter cutter;
    PrnCutter::Result cut;
    const double cutTime = seconds([&] { cut = cutter.cutHorizontal(path); });

    std::printf("\n%-22s %10s %8s %s\n", "step", "seconds", "x raw", "target");
    std::printf("%-22s %10.3f %8.2f\n", "raw read (cat)", raw, 1.0);
    std::printf("%-22s %10.3f %8.2f\n", "file copy (cat > file)", copy, copy / raw);
    std::printf("%-22s %10.3f %8.2f %s%s\n", "ink count", ink, ink / raw, "<= 1.5", counted ? "" : "  FAILED");
    std::printf("%-22s %10.3f %8.2f\n", "ink count, one thread", inkOne, inkOne / raw);
    std::printf("%-22s %10.3f %8.3f %s%s\n", "BMP preview", preview, preview / raw, "<= 0.2",
                previewed ? "" : "  FAILED");
    std::printf("%-22s %10.3f %8.2f %s%s (%.2f x the file copy)\n", "top/bottom cut", cutTime, cutTime / raw,
                "<= 3", cut.ok ? "" : "  FAILED", cutTime / copy);
    uint64_t dots = 0;
    for (auto &plane : counts)
        dots += plane[0] + plane[1];
    std::printf("\ndot weights counted: %llu\n", static_cast<unsigned long long>(dots));

    for (const QString &half : cut.halves)
        QFile::remove(half);
    QFile::remove(path + ".bmp");
    QFile::remove(path);
    return (counted && previewed && cut.ok) ? 0 : 1;
}
