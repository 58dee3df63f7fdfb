// bench_export [dpi=300] [items=200] [widthMM=2500] [heightMM=1250] [runs=1]
// The page export on a whole bed: a few sources (two RGB pictures and one
// separated TIFF with two spot channels), cloned so that the copies share
// their pixels, exported asynchronously as RGB with alpha and as CMYK with
// spots. Peer: tiffcp copying the exported file (uncompressed, the same
// size, channels and 64-row strips). Peak memory is the process's high-water
// mark over each export, reset before it; a page of half the height shows
// whether it grows with the page. The longest stall is the longest time the
// GUI thread's event loop was kept from running during an export. Runs offscreen; the files go to the
// system's temporary folder and are removed. BENCH_TRACE=1 prints the
// resident size as each export goes.
#include "BenchStats.h"
#include "ImageItem.h"
#include "ProcessStatus.h"
#include "RipCanvas.h"
#include "StallMeter.h"
#include "TiffFixtures.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// The largest resident size seen while it lives, sampled every 5 ms: the
// kernel's high-water mark cannot be set back between runs everywhere.
class PeakSampler
{
public:
    PeakSampler() : m_thread([this] {
        while (!m_stop) {
            m_peakKB = std::max<long>(m_peakKB, statusKB("VmRSS"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    })
    {
    }
    ~PeakSampler() { stop(); }
    long stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peakKB;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_peakKB{0};
    std::thread m_thread;
};

bool writeSources(const QString &dir, QStringList &paths)
{
    QImage a(600, 600, QImage::Format_RGB32);
    QImage b(400, 800, QImage::Format_ARGB32);
    b.fill(Qt::transparent);
    {
        QPainter p(&a);
        QLinearGradient g(0, 0, 600, 600);
        g.setColorAt(0, Qt::red);
        g.setColorAt(1, Qt::blue);
        p.fillRect(a.rect(), g);
        QPainter q(&b);
        q.setBrush(Qt::darkGreen);
        q.drawEllipse(b.rect().adjusted(10, 10, -10, -10));
    }
    paths << dir + "/gradient.png" << dir + "/ellipse.png" << dir + "/separated.tif";
    if (!a.save(paths[0]) || !b.save(paths[1]))
        return false;

    SeparatedTiff tiff;
    tiff.width = 600;
    tiff.height = 600;
    tiff.channels = 6;
    for (int y = 0; y < tiff.height; ++y)
        for (int x = 0; x < tiff.width; ++x) {
            tiff.at(x, y, 0) = uint8_t(x * 255 / tiff.width);
            tiff.at(x, y, 1) = uint8_t(y * 255 / tiff.height);
            tiff.at(x, y, 4) = (x / 50 + y / 50) % 2 ? 255 : 0;
            tiff.at(x, y, 5) = uint8_t((x + y) % 256);
        }
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    tiff.photoshop = photoshopDisplayInfo({{0, {65535, 50000, 0, 0}}, {0, {40000, 40000, 40000, 0}}});
    tiff.xres = tiff.yres = 300;
    tiff.unit = RESUNIT_INCH;
    return tiff.write(paths[2]);
}

// The sources and their clones, items in all, in a grid over the page.
bool fill(RipCanvas &canvas, const QStringList &paths, int items)
{
    // The pictures are read off the window's thread: on the page once read.
    canvas.addImages(paths);
    while (canvas.isReadingPictures())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const QList<QGraphicsItem *> sources = canvas.canvasChildItems();
    if (sources.size() != paths.size())
        return false;
    bool cmyk = false;
    for (QGraphicsItem *item : sources)
        cmyk |= static_cast<ImageItem *>(item)->cmykSource() != nullptr;
    if (!cmyk)
        return false;
    const int columns = int(std::ceil(std::sqrt(items * 2.0)));
    const int rows = (items + columns - 1) / columns;
    const double cellW = canvas.canvasWidthMM() / columns, cellH = canvas.canvasHeightMM() / rows;
    // The sources take the first cells; clones of them fill the rest.
    for (int i = 0; i < items; ++i) {
        auto *source = static_cast<ImageItem *>(sources[i % sources.size()]);
        ImageItem *item = i < sources.size() ? source : static_cast<ImageItem *>(source->clone());
        item->setPhysicalSize(cellW * 0.9, cellH * 0.9);
        item->setPos((i % columns) * cellW, (i / columns) * cellH);
        if (item != source)
            canvas.addCanvasItem(item);
    }
    return canvas.canvasItemCount() == items;
}

struct Run
{
    RipCanvas::ErrorCode result = RipCanvas::NoError;
    int lastPercent = -1;
    long peakKB = 0;
    long baseKB = 0;
    double longestStallMs = 0;
};

// One asynchronous export, waited for in the event loop.
Run exportOnce(RipCanvas &canvas, const QString &path, const ExportSettings &settings)
{
    Run run;
    QFile::remove(path);
    QEventLoop loop;
    // BENCH_TRACE=1: the resident size at every tenth of the progress.
    const bool trace = std::getenv("BENCH_TRACE") != nullptr;
    auto progress = QObject::connect(&canvas, &RipCanvas::exportProgress, [&](int p) {
        if (trace && p / 10 != run.lastPercent / 10)
            std::printf("  %d%% %ld MB\n", p, statusKB("VmRSS") / 1024);
        run.lastPercent = p;
    });
    auto finished = QObject::connect(&canvas, &RipCanvas::exportFinished, [&](const QString &, RipCanvas::ErrorCode r) {
        run.result = r;
        loop.quit();
    });
    run.baseKB = statusKB("VmRSS");
    PeakSampler sampler;
    StallMeter stalls;
    stalls.start();
    run.result = canvas.exportAsTIFF(path, settings, true);
    if (run.result == RipCanvas::NoError && canvas.isExporting())
        loop.exec();
    stalls.stop();
    run.longestStallMs = stalls.longestMs;
    run.peakKB = sampler.stop();
    QObject::disconnect(progress);
    QObject::disconnect(finished);
    return run;
}

bool tiffcp(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QProcess::execute("tiffcp", {"-c", "none", "-r", "64", from, to}) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const double dpi = argc > 1 ? std::atof(argv[1]) : 300;
    const int items = argc > 2 ? std::atoi(argv[2]) : 200;
    const double widthMM = argc > 3 ? std::atof(argv[3]) : 2500;
    const double heightMM = argc > 4 ? std::atof(argv[4]) : 1250;
    const int runs = argc > 5 ? std::atoi(argv[5]) : 1;

    QTemporaryDir dir;
    QStringList paths;
    if (!dir.isValid() || !writeSources(dir.path(), paths)) {
        std::fprintf(stderr, "cannot write the source pictures in %s\n", qPrintable(dir.path()));
        return 1;
    }
    RipCanvas canvas;
    canvas.setCanvasSize(widthMM, heightMM);
    if (!fill(canvas, paths, items)) {
        std::fprintf(stderr, "the canvas did not take the sources\n");
        return 1;
    }
    const long loadedKB = statusKB("VmRSS");

    ExportSettings tooFine;
    tooFine.region = 1;
    tooFine.dpi = 720;
    tooFine.widthMM = 2500;
    tooFine.heightMM = 1250;
    const RipCanvas::ErrorCode refused = canvas.exportAsTIFF(dir.path() + "/refused.tif", tooFine, false);
    std::printf("a bed of 2500 x 1250 mm at 720 dpi: %d (%s)\n", int(refused),
                refused == RipCanvas::ExportTooLarge ? "refused as too large" : "NOT refused");

    std::printf("%s before; %d items on %.0f x %.0f mm at %.0f dpi (%.0f x %.0f px); process %ld MB with the sources\n",
                bench::load().c_str(), items, widthMM, heightMM, dpi, std::round(widthMM / 25.4 * dpi),
                std::round(heightMM / 25.4 * dpi), loadedKB / 1024);
    bench::printHeader();
    const QString out = dir.path() + "/page.tif", copy = dir.path() + "/copy.tif";
    for (int mode : {0, 1}) {
        const char *name = mode ? "CMYK" : "RGB";
        ExportSettings s;
        s.region = 1;
        s.dpi = dpi;
        s.colorMode = mode;
        Run last;
        double longestStallMs = 0;
        const bench::Timing exported = bench::timeRuns(runs, [&] {
            last = exportOnce(canvas, out, s);
            longestStallMs = std::max(longestStallMs, last.longestStallMs);
            return last.result == RipCanvas::NoError && last.lastPercent == 100;
        });
        const qint64 bytes = QFileInfo(out).size();
        const bench::Timing copied = bench::timeRuns(runs, [&] { return tiffcp(out, copy); });
        QFile::remove(copy);
        char note[200];
        std::snprintf(note, sizeof note, "%.2f GB; peak %ld MB over %ld MB before it; longest stall %.0f ms",
                      bytes / 1e9, last.peakKB / 1024, last.baseKB / 1024, longestStallMs);
        bench::printRow(std::string("export ") + name + ", asynchronous", exported, &copied, "tiffcp", note);
        bench::printRow(std::string("tiffcp of the ") + name + " file", copied);
        QFile::remove(out);

        // Half the page height: the peak should stay where it was.
        s.heightMM = heightMM / 2;
        const Run half = exportOnce(canvas, out, s);
        std::printf("%-44s peak %ld MB over %ld MB before it (%s)\n",
                    (std::string("export ") + name + " of half the height").c_str(), half.peakKB / 1024,
                    half.baseKB / 1024, half.result == RipCanvas::NoError ? "written" : "FAILED");
        QFile::remove(out);
    }
    std::printf("%s after\n", bench::load().c_str());
    return 0;
}
