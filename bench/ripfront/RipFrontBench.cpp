// ripfront_bench [--size N] [--dir FOLDER] [--skip-magick]
//
// Rips an N x N RGB PNG (default 10000) to a 4-channel 2-bit PRN through the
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int size = 10000;
    QString dir = QStringLiteral("/tmp/ripfront-bench");
    bool magick = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--dir" && i + 1 < argc)
            dir = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--skip-magick")
            magick = false;
        else {
            std::fprintf(stderr, "usage: %s [--size N] [--dir FOLDER] [--skip-magick]\n", argv[0]);
            return 2;
        }
    }
    // A program folder of the benchmark's own, with the engine beside it.
    const QString programDir = dir + "/app";
    QDir().mkpath(programDir + "/RIP");
    QDir().mkpath(programDir + "/System");
    QDir().mkpath(programDir + "/temp");
    const QString bin = QStringLiteral(TRELVO_PROGRAM_DIR); // the staged program folder
    QFile::remove(programDir + "/RIP/Rip.so");
    if (!QFile::copy(bin + "/RIP/Rip.so", programDir + "/RIP/Rip.so")) {
        std::fprintf(stderr, "no engine at %s/RIP/Rip.so\n", qPrintable(bin));
        return 1;
    }
    QFile ini(programDir + "/System/DeviceConfig.ini");
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[config]\npath=trelvo_default.xml\n");
    ini.close();
    AppCenterEnvConfig::instance()->setConfig(new AppCenterConfig(programDir));
    AppUiEnvConfig::instance()->setConfig(new AppUiConfig(programDir));
    XLogger::instance()->init(programDir + "/log/xlogs/logs.ini");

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
        if (!dialog.RipFileFun(png, dir + "/out.prn", 0, 0, 0, 0)) {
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
