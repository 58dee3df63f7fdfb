#pragma once
#include <QObject>
#include <QString>

// The first page of a PDF as a CMYK TIFF through the shared Ghostscript
// conversion: a small cover beside the PDF for the thumbnail list. Any
// thread; emits nothing.
class PDFViewManager : public QObject
{
    Q_OBJECT
public:
    explicit PDFViewManager(QObject *parent = nullptr);

    // Page 1 at 100 dpi into outPath, or, when empty, into
    // "<pdf folder>/gswin_cover<complete base name>.tif".
    bool getPDFCover(const QString &pdfPath, const QString &outPath);

    static QString defaultCoverPath(const QString &pdfPath);

    static constexpr int kCoverResolution = 100;
};
