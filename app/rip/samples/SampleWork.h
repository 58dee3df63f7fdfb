#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// The sample work a fresh install carries in "Samples" below the program
// folder: three pictures of different kinds, each at a print resolution, and
// a PRN file ripped from one of them by the RIP engine, so a new operator has
// something to look at, rip and print. Written at build time by
// sample_work_gen.
class SampleWork
{
public:
    struct Picture
    {
        const char *file;   // below the samples folder
        const char *format; // Qt's image format name
        double widthMM;     // size on paper at dpi
        double heightMM;
        int dpi;
        QImage (*draw)(const QSize &);
    };

    static constexpr const char *kFolder = "Samples";
    static constexpr int kPictureCount = 3;
    static const Picture kPictures[kPictureCount];
    // The engine rips this picture (its file states its resolution) into kPrnFile.
    static constexpr const char *kPrnSource = "ColourChart.tif";
    static constexpr const char *kPrnFile = "ColourChart.prn";

    // Pixels of a picture: its size on paper at its resolution, rounded.
    static QSize pixelSize(const Picture &picture);
    // Draws a picture and writes it below folder, its resolution stated in the file.
    static bool writePicture(const Picture &picture, const QString &folder, QString *error);
    // Rips image into prn with the engine library's default job (its size on
    // paper kept), through the engine's exported interface.
    static bool ripPrn(const QString &engineLibrary, const QString &image, const QString &prn, QString *error);
    // Every picture, then the PRN file, into folder.
    static bool writeAll(const QString &folder, const QString &engineLibrary, QString *error);
};
