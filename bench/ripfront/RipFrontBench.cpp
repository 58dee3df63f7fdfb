// ripfront_bench [--size N] [--preview WxH] [--dir FOLDER] [--skip-magick]
//
// First the dialog's preview alone: a dialog in a process of its own is given
// a W x H RGB PNG, then a TIFF of that size (default 30000x20000; 0 skips
// this), and shows its preview; printed are the seconds until the picture's
// size is known and the peak memory of that process beside what it held
// before the picture.
//
// Then rips an N x N RGB PNG (default 10000) to a 4-channel 2-bit PRN through the
// whole RIP front end without a window: the dialog object with its preview
// (setImagePath), the job fill from the saved defaults, the source probe, the
// engine loader, the job thread and the poll on an event loop. In the same
// run ImageMagick converts the picture:
//   convert in.png -colorspace CMYK -separate -dither FloydSteinberg -monochrome out-%d.pbm
// Prints both times and their ratio, the progress the dialog reported with
// its times, and the peak memory of this process and of ImageMagick.
#include "AppCenterConfig.h"
#include "BenchStats.h"
#include "CommandRunner.h"
#include "ProcessStatus.h"
#include "AppUiConfig.h"
#include "RipDlg.h"
#include "RipParamStore.h"
#include "RipStackCommon.h"
#include "XLogger.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

long peakKb(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss;
}

// A program folder of the benchmark's own, with the engine beside it, made
// the program's configuration; false when the engine is missing.
bool useProgramFolder(const QString &programDir)
{
    QDir().mkpath(programDir + "/RIP");
    QDir().mkpath(programDir + "/System");
    QDir().mkpath(programDir + "/temp");
    const QString bin = QStringLiteral(TRELVO_PROGRAM_DIR); // the staged program folder
    QFile::remove(programDir + "/RIP/Rip.so");
    if (!QFile::copy(bin + "/RIP/Rip.so", programDir + "/RIP/Rip.so")) {
        std::fprintf(stderr, "no engine at %s/RIP/Rip.so\n", qPrintable(bin));
        return false;
    }
    QFile ini(programDir + "/System/DeviceConfig.ini");
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[config]\npath=trelvo_default.xml\n");
    ini.close();
    AppCenterEnvConfig::instance()->setConfig(new AppCenterConfig(programDir));
    AppUiEnvConfig::instance()->setConfig(new AppUiConfig(programDir));
    XLogger::instance()->init(programDir + "/log/xlogs/logs.ini");
    return true;
}

// The child's part: one dialog shows the picture's preview. Writes to `result`
// the seconds, the size shown in millimetres, the memory held before the
// picture and the peak (KB).
int showPreview(const QString &programDir, const QString &picture, const QString &result)
{
    if (!useProgramFolder(programDir))
        return 1;
    RipParamStore store(programDir + "/System/RipSavePara.xml");
    RipDlg dialog(programDir, &store, nullptr, [](auto...) { return 0; });
    dialog.setIntervals(100, 10, 300, 1000); // the preview is looked for every 10 ms
    const long before = statusKB("VmRSS");
    QElapsedTimer clock;
    clock.start();
    dialog.setImagePath(picture);
    while (dialog.pictureWidthMM() == 0 && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.elapsed() / 1000.0;
    QFile out(result);
    if (dialog.pictureWidthMM() == 0 || !out.open(QIODevice::WriteOnly))
        return 1;
    QTextStream(&out) << seconds << ' ' << dialog.pictureWidthMM() << ' ' << dialog.pictureHeightMM() << ' '
                      << before << ' ' << peakKb(RUSAGE_SELF) << '\n';
    return 0;
}

// This program run again with the arguments; true when it ended with 0.
bool runSelf(const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// The dialog's preview of the picture in a process of its own, so that its
// peak memory is the preview's alone.
bool benchPreview(const QString &dir, const QString &picture, const QString &what)
{
    const QString result = dir + "/preview-result.txt";
    QFile::remove(result);
    const bool ran = runSelf({"--dir", dir, "--preview-of", picture, "--preview-result", result});
    QFile in(result);
    double seconds = -1, widthMM = 0, heightMM = 0;
    long beforeKb = 0, peak = 0;
    if (ran && in.open(QIODevice::ReadOnly))
        QTextStream(&in) >> seconds >> widthMM >> heightMM >> beforeKb >> peak;
    const bool ok = seconds >= 0;
    if (ok)
        std::printf("%s: %.2f s, peak memory %.0f MB (%.0f MB before the picture), shown as %.1f x %.1f mm\n",
                    qPrintable(what), seconds, peak / 1024.0, beforeKb / 1024.0, widthMM, heightMM);
    else
        std::printf("%s: FAILED\n", qPrintable(what));
    bench::recordRow(what.toStdString(), bench::fromRuns({seconds}, ok));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int size = 10000;
    int previewWidth = 30000, previewHeight = 20000;
    QString dir = QStringLiteral("/tmp/ripfront-bench");
    QString previewOf, previewResult;
    bool magick = true, makeOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--preview" && i + 1 < argc) {
            const QStringList wh = QString::fromLocal8Bit(argv[++i]).split('x');
            previewWidth = wh.value(0).toInt();
            previewHeight = wh.value(1).toInt();
        } else if (a == "--dir" && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--skip-magick")
            magick = false;
        else if (a == "--preview-of" && i + 1 < argc) // the child of the preview step
            previewOf = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--preview-result" && i + 1 < argc)
            previewResult = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--make-preview") // the child that makes the pictures
            makeOnly = true;
        else {
            std::fprintf(stderr, "usage: %s [--size N] [--preview WxH] [--dir FOLDER] [--skip-magick]\n", argv[0]);
            return 2;
        }
    }
    const QString programDir = dir + "/app";
    if (!previewOf.isEmpty())
        return showPreview(programDir, previewOf, previewResult);

    const QString big = dir + "/preview";
    if (makeOnly) {
        QDir().mkpath(dir);
        return ripbench::makeRgbPng((big + ".png").toStdString(), previewWidth, previewHeight)
                       && ripbench::makeRgbTiff((big + ".tif").toStdString(), previewWidth, previewHeight)
                   ? 0
                   : 1;
    }
    if (previewWidth > 0 && previewHeight > 0) {
        // Made in a process of its own: this one's peak is the RIP's below.
        std::printf("making %d x %d RGB PNG and TIFF...\n", previewWidth, previewHeight);
        std::fflush(stdout);
        const QString sizeArgument = QStringLiteral("%1x%2").arg(previewWidth).arg(previewHeight);
        if (!runSelf({"--dir", dir, "--preview", sizeArgument, "--make-preview"})) {
            std::fprintf(stderr, "cannot write %s.png or .tif\n", qPrintable(big));
            return 1;
        }
        const QString sizeText = QStringLiteral("%1 x %2").arg(previewWidth).arg(previewHeight);
        bool shown = benchPreview(dir, big + ".png", "dialog preview: " + sizeText + " RGB PNG");
        shown = benchPreview(dir, big + ".tif", "  " + sizeText + " RGB TIFF, LZW strips") && shown;
        QFile::remove(big + ".png");
        QFile::remove(big + ".tif");
        if (!shown)
            return 1;
    }
    if (!useProgramFolder(programDir))
        return 1;

    const QString png = dir + "/in.png";
    std::printf("making %d x %d RGB PNG...\n", size, size);
    if (!ripbench::makeRgbPng(png.toStdString(), size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
        return 1;
    }

    // The saved defaults, but without a scheme: the store's own 2-bit output.
    QFile::remove(programDir + "/System/RipSavePara.xml");
    RipParamStore store(programDir + "/System/RipSavePara.xml");
    store.setSchem(false);
    std::vector<std::pair<double, double>> progress;
    QElapsedTimer clock;
    double ripSeconds = -1;
    bool ok = false;
    {
        RipDlg dialog(programDir, &store, nullptr, [](auto...) { return 0; });
        QObject::connect(&dialog, &RipDlg::sigRipProgress,
                         [&](double p) { progress.emplace_back(clock.elapsed() / 1000.0, p); });
        QObject::connect(&dialog, &RipDlg::sigRipTaskFinished, [&](bool result, int, QString, QString) {
            ripSeconds = clock.elapsed() / 1000.0;
            ok = result;
            app.quit();
        });
        clock.start();
        dialog.setImagePath(png);
        // One pixel a dot, as the peer converts it: the picture states no
        // density, so its size is given.
        if (!dialog.RipFileFun(png, dir + "/out.prn", 0, float(size * 25.4 / store.nDpiX()),
                               float(size * 25.4 / store.nDpiY()), 0)) {
            std::fprintf(stderr, "the job did not start\n");
            return 1;
        }
        app.exec();
        // Let the preview finish too, to count its memory.
        while (dialog.pictureWidthMM() == 0 && clock.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            dialog.onCheckTimeOut();
        }
    }
    const long selfPeak = peakKb(RUSAGE_SELF);
    std::printf("front end, %d x %d RGB -> KCMY 2-bit PRN: %.2f s (%s), output %lld bytes\n", size, size, ripSeconds,
                ok ? "ok" : "FAILED", QFileInfo(dir + "/out.prn").size());
    std::printf("progress reported (s: %%):");
    double lastShown = -1;
    for (const auto &p : progress) {
        if (p.first - lastShown >= 0.5 || &p == &progress.back()) {
            std::printf(" %.1f:%.1f", p.first, p.second);
            lastShown = p.first;
        }
    }
    std::printf("\n%zu progress reports in all\n", progress.size());
    std::printf("peak memory of the front end and engine: %.0f MB\n", selfPeak / 1024.0);
    std::printf("%s\n", bench::load().c_str());
    const bench::Timing ours = bench::fromRuns({ripSeconds}, ok);
    bench::Timing peer;
    if (magick) {
        bench::liftMagickLimits(dir.toStdString());
        QElapsedTimer magickClock;
        magickClock.start();
        const int code = ProcessRunner().run({"convert", png.toStdString(), "-colorspace", "CMYK", "-separate", "-dither",
                                              "FloydSteinberg", "-monochrome", dir.toStdString() + "/magick-%d.pbm"});
        const double im = code == 0 ? magickClock.elapsed() / 1000.0 : -1.0;
        peer = bench::fromRuns({im});
        if (im < 0) {
            std::printf("ImageMagick: failed (exit %d)\n", code);
        } else {
            std::printf("ImageMagick convert -colorspace CMYK -separate -dither FloydSteinberg -monochrome: %.2f s, "
                        "peak %.0f MB\n",
                        im, peakKb(RUSAGE_CHILDREN) / 1024.0);
            std::printf("ratio front end / ImageMagick: %.2f (target <= 1.0)\n", ripSeconds / im);
        }
    }
    bench::recordRow("front end, RGB -> KCMY 2-bit PRN", ours, magick ? &peer : nullptr, "ImageMagick");
    return ok ? 0 : 1;
}
