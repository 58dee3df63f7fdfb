#include "PDFViewManager.h"

#include "AppCenterConfig.h"
#include "MemoryRoom.h"
#include "NumberedFile.h"
#include "PdfToTiff.h"
#include "XLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

PDFViewManager::PDFViewManager(QObject *parent)
    : PDFViewManager(AppCenterEnvConfig::instance()->config()->appDirPath(), parent)
{
}

PDFViewManager::PDFViewManager(const QString &appDir, QObject *parent)
    : QObject(parent)
    , m_appDir(appDir)
{
    QSettings ui(appDir + QStringLiteral("/System/UiConfig.ini"), QSettings::IniFormat);
    ui.setIniCodec("UTF-8");
    bool ok = false;
    const unsigned dpi = ui.value(QStringLiteral("config/tifDpi"), 800).toUInt(&ok);
    m_resolution = ok && dpi > 0 ? dpi : 800;
}

QString PDFViewManager::tiffCoverPath(const QString &pdfPath) const
{
    return m_appDir + QStringLiteral("/temp/") + QFileInfo(pdfPath).completeBaseName() + QStringLiteral(".tif");
}

QString PDFViewManager::defaultCoverPath(const QString &pdfPath)
{
    const QFileInfo info(pdfPath);
    return info.absolutePath() + QStringLiteral("/gswin_cover") + info.completeBaseName() + QStringLiteral(".tif");
}

bool PDFViewManager::getPDFCover(const QString &pdfPath, const QString &outPath)
{
    const QString out = outPath.isEmpty() ? defaultCoverPath(pdfPath) : outPath;
    // A cover is a picture the list then reads: its page within what a
    // read for display may take.
    return convert(pdfPath, out, kCoverResolution, false, "getPDFCover",
                   QStringLiteral("Create tiff cover output path failed: "), MemoryRoom::displayReadBytes(),
                   "a read for display may take");
}

QString PDFViewManager::claimTiffCover(const QString &pdfPath) const
{
    const QString first = tiffCoverPath(pdfPath);
    if (!QDir().mkpath(QFileInfo(first).absolutePath())) {
        XLOG_ERROR(QStringLiteral("Create temp tif path failed: ") + first);
        return QString();
    }
    QFile file;
    switch (NumberedFile::create(&file, first.left(first.size() - 4), QStringLiteral(".tif"), kMaxCoverSuffix)) {
    case NumberedFile::Created:
        return file.fileName();
    case NumberedFile::AllTaken:
        XLOG_ERROR(QStringLiteral("Create temp tif path failed: every name is taken: ") + first);
        break;
    case NumberedFile::Failed:
        XLOG_ERROR(QStringLiteral("Create temp tif path failed: ") + file.fileName() + QStringLiteral(" ")
                   + file.errorString());
        break;
    }
    return QString();
}

bool PDFViewManager::getTiffCover(const QString &pdfPath, const QString &outPath)
{
    // The page becomes the engine's ink picture at the same 4 bytes a
    // pixel: no page the process's memory room cannot hold is drawn.
    return convert(pdfPath, outPath, int(m_resolution), true, "getTiffCover",
                   QStringLiteral("Create temp tif path failed: "), MemoryRoom::process().capacity(),
                   "of the memory room");
}

bool PDFViewManager::convert(const QString &pdfPath, const QString &outPath, int resolution, bool lzw,
                             const char *function, const QString &folderError, std::uint64_t maxBytes,
                             const char *bound)
{
    if (pdfPath.isEmpty() || !QFileInfo(pdfPath).isFile()) {
        XLOG_FOR(XLogger::Error, function, QStringLiteral("Input path invalid!"));
        return false;
    }
    XLOG_FOR(XLogger::Info, function, QStringLiteral("Convert PDF: ") + pdfPath);
    const QByteArray in = pdfPath.toUtf8();
    const QByteArray out = outPath.toUtf8();
    if (in.size() > kMaxInputBytes || out.size() > kMaxOutputBytes) {
        XLOG_FOR(XLogger::Error, function, QStringLiteral("Path too long for the conversion: ") + pdfPath);
        return false;
    }
    const QString folder = QFileInfo(outPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        XLOG_FOR(XLogger::Error, function, folderError + outPath);
        return false;
    }
    PdfToTiff::Options options;
    options.resolution = resolution;
    options.lzw = lzw;
    options.maxBytes = maxBytes;
    options.bound = bound;
    std::string why;
    const PdfToTiff::Result r = PdfToTiff::run(QFile::encodeName(pdfPath).toStdString(),
                                               QFile::encodeName(outPath).toStdString(), options, &why);
    if (r == PdfToTiff::Result::TooLarge) {
        XLOG_FOR(XLogger::Error, function, QStringLiteral("PDF page refused: ") + QString::fromStdString(why));
        return false;
    }
    if (r == PdfToTiff::Result::NoInstance || r == PdfToTiff::Result::NoInput) {
        XLOG_FOR(XLogger::Error, function, QStringLiteral("GS init failed!"));
        return false;
    }
    if (r == PdfToTiff::Result::NotDrawn) {
        XLOG_FOR(XLogger::Error, function, QStringLiteral("PDF page not drawn: ") + QString::fromStdString(why));
        return false;
    }
    if (r != PdfToTiff::Result::Ok) {
        if (lzw)
            XLOG_FOR(XLogger::Error, function, QStringLiteral("RIP convert error!"));
        return false;
    }
    return true;
}
