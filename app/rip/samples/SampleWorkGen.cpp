// sample_work_gen FOLDER ENGINE
//
// Draws the sample pictures into FOLDER (the program folder's "Samples") and
// rips one of them into a PRN file there with the RIP engine library ENGINE.
#include "SampleWork.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER ENGINE\n", argv[0]);
        return 2;
    }
    // The lettering needs the font database, which needs a platform; the
    // build has no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString error;
    if (!SampleWork::writeAll(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
