// Makes a large PRN file (8 planes, 2 bits per pixel) and times the print
// road's steps against their peers, each over several runs:
//   raw read     cat of the file after it has been read back once
//   ink count    against the raw read
//   BMP preview  of a file just written (its pages not yet flushed), against
//                the raw read
//   cut          top/bottom halves, against cp of the same file (the disk
//                settled with sync before each run of either)
// Usage: bench_tasks [folder] [size in MiB, default 2048] [runs, default 5]
#include "BenchPrnFile.h"
#include "BenchStats.h"
#include "InkDotCounter.h"
#include "PrnCutter.h"
#include "PrnToBmpConverter.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

using bench::makeFile;
using bench::shell;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2048;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const QString path = folder + "/bench_tasks_raster.prn";
    const QString quoted = "'" + path + "'";

    TL_PRN_IMAGE_INFO info{};
    std::printf("making %llu MiB PRN file %s ...\n", static_cast<unsigned long long>(mib), qPrintable(path));
    if (!makeFile(path, mib << 20, 20000, &info)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("raster %u x %u px, %u planes, %u-bit, %u bytes per line, %lld bytes; %s\n", info.nWidth,
                info.nHeight, info.nColorChannelNum, info.nDotBit, info.nBytesPerLine,
                static_cast<long long>(QFile(path).size()), bench::load().c_str());

    // The raw read: the file flushed and read back once, then timed.
    shell("sync; cat " + quoted + " > /dev/null");
    const bench::Timing raw = bench::timeRuns(runs, [&] { return shell("cat " + quoted + " > /dev/null"); });

    InkDotCounter::Counts counts;
    const bench::Timing ink = bench::timeRuns(runs, [&] { return InkDotCounter::countDots(path, info, counts); });
    const bench::Timing inkOne = bench::timeRuns(runs, [&] {
        return InkDotCounter::countDots(path, info, counts, nullptr, nullptr, UINT64_MAX);
    });

    // The preview of a file the RIP has just written: its pages are still
    // waiting to be flushed when the preview is made.
    PrnToBmpConverter conv;
    TL_PRN_IMAGE_INFO again{};
    const bench::Timing preview = bench::timeRuns(
        runs, [&] { return conv.convertWith(path, false, PreviewInkSource{}); },
        [&] { makeFile(path, mib << 20, 20000, &again); });
    shell("sync");
    const bench::Timing previewSettled =
        bench::timeRuns(runs, [&] { return conv.convertWith(path, false, PreviewInkSource{}); });

    // The cut against cp of the same bytes, each from a settled disk.
    const QString copyPath = path + ".copy";
    PrnCutter cutter;
    PrnCutter::Result cut;
    auto settle = [&] {
        QFile::remove(copyPath);
        for (const char *s : {"_half_top.prn", "_half_bottom.prn"})
            QFile::remove(PrnCutter::halfPath(path, s));
        shell("sync");
    };
    const bench::Timing cp =
        bench::timeRuns(runs, [&] { return shell("cp " + quoted + " '" + copyPath + "'"); }, settle);
    const bench::Timing cutTime = bench::timeRuns(
        runs,
        [&] {
            cut = cutter.cutHorizontal(path);
            return cut.ok;
        },
        settle);

    std::printf("\n");
    bench::printHeader();
    bench::printRow("raw read (cat, read back once)", raw);
    bench::printRow("ink count", ink, &raw, "raw read", "target <= 1.5");
    bench::printRow("ink count, one thread", inkOne, &raw, "raw read");
    bench::printRow("BMP preview of a just-written file", preview, &raw, "raw read", "target <= 0.05");
    bench::printRow("BMP preview of a settled file", previewSettled, &raw, "raw read");
    bench::printRow("file copy (cp)", cp, &raw, "raw read");
    bench::printRow("top/bottom cut", cutTime, &cp, "cp", "target <= 1.1");
    bench::printRow("top/bottom cut", cutTime, &raw, "raw read");
    std::printf("%s\n", bench::load().c_str());
    uint64_t dots = 0;
    for (auto &plane : counts)
        dots += plane[0] + plane[1];
    std::printf("\ndot weights counted: %llu\n", static_cast<unsigned long long>(dots));

    settle();
    QFile::remove(path + ".bmp");
    QFile::remove(path);
    return (!ink.failed && !preview.failed && !cutTime.failed) ? 0 : 1;
}
