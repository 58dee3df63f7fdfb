// Makes a folder of small PRN files and times, each over several runs on a
// fresh copy without previews:
//   preview loop   PrnToBmpConverter over every file, one after the other
//   list load      XListWidget's cold load of the folder (previews made),
//                  against the loop
//   search         a search text applied to the loaded folder
// and, for the load and the search, the longest the GUI thread went without
// serving its event loop (a 1 ms timer's largest gap).
// Usage: QT_QPA_PLATFORM=offscreen bench_shell [folder] [files, default 1000] [runs, default 3]
// (the cores are those the process may use: taskset -c 0,1 for two)
#include "BenchStats.h"
#include "PrnFormat.h"
#include "PrnToBmpConverter.h"
#include "StallMeter.h"
#include "XListWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <random>
#include <vector>

namespace {

bool makePrn(const QString &path, std::mt19937 &rng)
{
    const uint32_t width = 360, height = 120, planes = 4, dotBit = 2;
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 600, width, height, planes, dotBit);
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return false;
    std::vector<uint8_t> body(std::size_t(h.info.nBytesPerLine) * planes * height);
    for (auto &b : body)
        b = uint8_t(rng() % 4 == 0 ? rng() : 0);
    const bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    return std::fclose(f) == 0 && ok;
}

bool copyFolder(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        return false;
    for (const QString &name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
    return true;
}

// Runs the event loop until the list reports its display finished, noting
// the largest gap between ticks of a 1 ms timer.
struct StallWatch
{
    double longestMs = 0;
    bool run(XListWidget &list, const std::function<void()> &start)
    {
        QEventLoop loop;
        bool done = false;
        const auto c = QObject::connect(&list, &XListWidget::displayFinished, &loop, [&] {
            done = true;
            loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        StallMeter ticks;
        ticks.start();
        start();
        if (!done)
            loop.exec();
        ticks.stop();
        longestMs = std::max(longestMs, ticks.longestMs);
        QObject::disconnect(c);
        return done;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString base = (argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp")) + "/bench_shell";
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const QString source = base + "/source", work = base + "/work";
    QDir(base).removeRecursively();
    QDir().mkpath(source);
    std::mt19937 rng(7);
    for (int i = 0; i < files; ++i)
        if (!makePrn(QStringLiteral("%1/file%2.prn").arg(source).arg(i, 4, 10, QLatin1Char('0')), rng)) {
            std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(base));
            return 1;
        }
    std::printf("%d PRN files of 360 x 120, 4 planes; %d cores; %s\n", files, QThread::idealThreadCount(),
                bench::load().c_str());
    bench::printHeader();

    const auto fresh = [&] { copyFolder(source, work); };
    const bench::Timing loop = bench::timeRuns(runs, [&] {
        PrnToBmpConverter converter;
        bool ok = true;
        for (const QString &name : QDir(work).entryList({"*.prn"}, QDir::Files))
            ok &= converter.converter(work + '/' + name, true);
        return ok;
    }, fresh);
    bench::printRow("preview loop", loop);

    double loadStall = 0, searchStall = 0;
    const bench::Timing load = bench::timeRuns(runs, [&] {
        XListWidget list;
        list.resize(800, 600);
        list.show();
        StallWatch watch;
        const bool ok = watch.run(list, [&] { list.loadFolder(work, 0); }) && list.count() == files;
        loadStall = std::max(loadStall, watch.longestMs);
        return ok;
    }, fresh);
    bench::printRow("list cold load", load, &loop, "preview loop", "target <= 1 s on 8 cores, <= 3 s on 2");

    XListWidget list;
    list.resize(800, 600);
    list.show();
    StallWatch first;
    first.run(list, [&] { list.loadFolder(work, 0); });
    int searchNo = 0;
    const bench::Timing search = bench::timeRuns(runs, [&] {
        StallWatch watch;
        const QString text = QStringLiteral("file0%1").arg(searchNo++ % 10);
        const bool ok = watch.run(list, [&] { list.setSearchText(text); }) && list.count() > 0;
        searchStall = std::max(searchStall, watch.longestMs);
        return ok;
    });
    bench::printRow("search", search);
    std::printf("longest GUI-thread stall: load %.1f ms, search %.1f ms (limit 50 ms); %s\n", loadStall, searchStall,
                bench::load().c_str());
    QDir(base).removeRecursively();
    return 0;
}
