/*
 * Turns a PDF page into a TIFF in two ways that share one path. getPDFCover and getTiffCover
 * differ in the options they set, and convert does the common work: it checks the input, makes the
 * output folder, runs PdfToTiff and turns its result into log lines and a reason. For the RIP
 * page, claimTiffCover is called first to make the file that getTiffCover then writes. After
 * construction the object's own fields are only read.
 */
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
    // The codec has to be set before the first value is read. Text that is no number, a negative
    // number and 0 all fall back to 800, so the resolution is never zero.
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

// Only the last extension is dropped: "/a/b.v2.pdf" gives "/a/gswin_coverb.v2.tif".
QString PDFViewManager::defaultCoverPath(const QString &pdfPath)
{
    const QFileInfo info(pdfPath);
    return info.absolutePath() + QStringLiteral("/gswin_cover") + info.completeBaseName() + QStringLiteral(".tif");
}

bool PDFViewManager::getPDFCover(const QString &pdfPath, const QString &outPath, QString *why)
{
    const QString out = outPath.isEmpty() ? defaultCoverPath(pdfPath) : outPath;
    // A cover is a picture the list then reads: its page within what a
    // read for display may take.
    PdfToTiff::Options options;
    options.resolution = kCoverResolution;
    options.maxBytes = MemoryRoom::displayReadBytes();
    // Words for the limit set by maxBytes, handed over along with it.
    options.bound = "a read for display may take";
    return convert(pdfPath, out, options, "getPDFCover", QStringLiteral("Create tiff cover output path failed: "), why);
}

QString PDFViewManager::claimTiffCover(const QString &pdfPath) const
{
    const QString first = tiffCoverPath(pdfPath);
    if (!QDir().mkpath(QFileInfo(first).absolutePath())) {
        XLOG_ERROR(QStringLiteral("Create temp tif path failed: ") + first);
        return QString();
    }
    QFile file;
    // The last four characters, ".tif", are cut off so that a number can go between the stem and
    // the extension. The file is made here and not just named, which keeps the name taken until
    // the page is written; closing it on return leaves it on disk.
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
    // pixel: its raster is reserved from the process's memory room while it
    // is drawn, and no page the room cannot hold is drawn.
    PdfToTiff::Options options;
    options.resolution = int(m_resolution);
    options.lzw = true;
    options.reserve = true;
    return convert(pdfPath, outPath, options, "getTiffCover", QStringLiteral("Create temp tif path failed: "), nullptr);
}

bool PDFViewManager::convert(const QString &pdfPath, const QString &outPath, const PdfToTiff::Options &options,
                             const char *function, const QString &folderError, QString *why)
{
    // Each failure logged, and told to the caller in the same words.
    const auto fail = [&](const QString &lead, const QString &text) {
        // The lead goes to the log only; *why gets the bare text, which a window can show by
        // itself.
        XLOG_FOR(XLogger::Error, function, lead + text);
        if (why)
            *why = text;
        return false;
    };
    if (pdfPath.isEmpty() || !QFileInfo(pdfPath).isFile())
        return fail(QString(), QStringLiteral("Input path invalid!"));
    XLOG_FOR(XLogger::Info, function, QStringLiteral("Convert PDF: ") + pdfPath);
    const QByteArray in = pdfPath.toUtf8();
    const QByteArray out = outPath.toUtf8();
    // The limits count UTF-8 bytes, not characters: 170 Chinese characters of 3 bytes each make
    // 510 and already exceed the output limit of 509.
    if (in.size() > kMaxInputBytes || out.size() > kMaxOutputBytes)
        return fail(QStringLiteral("Path too long for the conversion: "), pdfPath);
    const QString folder = QFileInfo(outPath).absolutePath();
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder))
        return fail(folderError, outPath);
    std::string reason;
    const PdfToTiff::Result r = PdfToTiff::run(QFile::encodeName(pdfPath).toStdString(),
                                               QFile::encodeName(outPath).toStdString(), options, &reason);
    switch (r) {
    case PdfToTiff::Result::Ok: return true;
    case PdfToTiff::Result::TooLarge:
        return fail(QStringLiteral("PDF page refused: "), QString::fromStdString(reason));
    case PdfToTiff::Result::NoInstance:
    case PdfToTiff::Result::NoInput: return fail(QString(), QStringLiteral("GS init failed!"));
    case PdfToTiff::Result::NotDrawn:
        return fail(QStringLiteral("PDF page not drawn: "), QString::fromStdString(reason));
    case PdfToTiff::Result::Failed: break;
    }
    // Only getTiffCover sets lzw, so it tells the two callers apart. A failed RIP page is logged
    // as an error; a cover that fails this way gives its reason to the caller without a log line.
    if (options.lzw)
        return fail(QString(), QStringLiteral("RIP convert error!"));
    if (why)
        *why = QStringLiteral("not a PDF the interpreter reads");
    return false;
}
