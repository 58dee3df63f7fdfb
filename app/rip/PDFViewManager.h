#pragma once
#include "PdfToTiff.h"

#include <QObject>
#include <QString>

#include <cstdint>

// The first page of a PDF as a 32-bit CMYK TIFF through the shared
// Ghostscript conversion: a small cover beside the PDF for the thumbnail
// list, or the page for the RIP in the application's "temp" folder. Any
// thread; emits nothing.
class PDFViewManager : public QObject
{
    Q_OBJECT
public:
    // Reads config/tifDpi of "System/UiConfig.ini" (800 when absent).
    explicit PDFViewManager(QObject *parent = nullptr);
    // The same over another application folder (tests).
    PDFViewManager(const QString &appDir, QObject *parent);

    // Page 1 at 100 dpi into outPath, or, when empty, into
    // "<pdf folder>/gswin_cover<complete base name>.tif"; false for a page
    // whose raster takes more than a read for display may
    // (MemoryRoom::displayReadBytes) or the disk has free, or that is not
    // drawn; *why, when given, then says why in the words logged.
    bool getPDFCover(const QString &pdfPath, const QString &outPath, QString *why = nullptr);
    // Page 1 at the configured resolution, LZW-compressed, into outPath (a
    // file of the program's own, from claimTiffCover), its raster reserved
    // from the process's memory room while it is drawn; false for a page
    // whose raster, the engine's ink picture, the room could never hold
    // (MemoryRoom) or the disk has no room for, or that is not drawn.
    bool getTiffCover(const QString &pdfPath, const QString &outPath);

    // "<app>/temp/<complete base name>.tif".
    QString tiffCoverPath(const QString &pdfPath) const;
    // A new, empty file in "temp" for the page of pdfPath: tiffCoverPath, or
    // "<complete base name>_<n>.tif" when that name is taken. "temp" holds
    // peers' uploads and may be the folder of the files peers name: a file
    // the program did not make is never written or removed. Empty when no
    // file could be made.
    QString claimTiffCover(const QString &pdfPath) const;
    static QString defaultCoverPath(const QString &pdfPath);
    unsigned resolution() const { return m_resolution; }

    static constexpr int kCoverResolution = 100;
    static constexpr int kMaxCoverSuffix = 999;
    // Longest UTF-8 output and input paths the interpreter's arguments take.
    static constexpr int kMaxOutputBytes = 509;
    static constexpr int kMaxInputBytes = 511;

private:
    bool convert(const QString &pdfPath, const QString &outPath, const PdfToTiff::Options &options,
                 const char *function, const QString &folderError, QString *why);

    QString m_appDir;
    unsigned m_resolution = 800;
};
