#include "PDFViewManager.h"

#include "PdfToTiff.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PDFViewManager::PDFViewManager(QObject *parent)
    : QObject(parent)
{
}

QString PDFViewManager::defaultCoverPath(const QString &pdfPath)
{
    const QFileInfo info(pdfPath);
    return info.absolutePath() + QStringLiteral("/gswin_cover") + info.completeBaseName() + QStringLiteral(".tif");
}

bool PDFViewManager::getPDFCover(const QString &pdfPath, const QString &outPath)
{
    if (pdfPath.isEmpty() || !QFileInfo(pdfPath).isFile()) {
        XLOG_ERROR(QStringLiteral("Input path invalid!"));
        return false;
    }
    const QString out = outPath.isEmpty() ? defaultCoverPath(pdfPath) : outPath;
    if (!QDir().mkpath(QFileInfo(out).absolutePath())) {
        XLOG_ERROR(QStringLiteral("Create tiff cover output path failed: ") + out);
        return false;
    }
    XLOG_INFO(QStringLiteral("Convert PDF: ") + pdfPath);
    return PdfToTiff::convert(QFile::encodeName(pdfPath).toStdString(), QFile::encodeName(out).toStdString(),
                              kCoverResolution);
}
