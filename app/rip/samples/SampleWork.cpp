/*
 * Renders the fixed table of pictures to files and turns one of them into a PRN file through an
 * engine library loaded at run time. The size on paper and the dpi of a table entry set both the
 * pixels drawn and the resolution stored in the file. The pictures must be written first, because
 * the engine reads its source back from the folder. A failing step puts its reason into the
 * optional error string and returns false, and that ends the run.
 */
#include "SampleWork.h"

#include "RipEngineApi.h"
#include "SampleArtwork.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <dlfcn.h>

#include <cmath>

const SampleWork::Picture SampleWork::kPictures[kPictureCount] = {
    {"Landscape.png", "png", 200.0, 150.0, 300, &SampleArtwork::landscape},
    {"Badge.jpg", "jpeg", 120.0, 80.0, 300, &SampleArtwork::badge},
    {"ColourChart.tif", "tiff", 100.0, 60.0, 360, &SampleArtwork::colourChart},
};

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kJpegQuality = 90;
constexpr int kTiffLzw = 1; // Qt's TIFF writer: 1 is LZW

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the text.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Copies a path into an engine path field; false when it does not fit.
bool setPath(char16_t *field, const QString &path)
{
    // A path of exactly kRipPathChars is refused too: one unit must stay for the terminating zero,
    // which comes from the caller's zeroed struct, not from this loop.
    if (std::size_t(path.size()) >= kRipPathChars)
        return false;
    for (int i = 0; i < path.size(); ++i)
        field[i] = path.at(i).unicode();
    return true;
}

} // namespace

QSize SampleWork::pixelSize(const Picture &picture)
{
    // For 200 x 150 mm at 300 dpi, 200 / 25.4 * 300 = 2362.2 and 150 / 25.4 * 300 = 1771.7, giving
    // 2362 x 1772 pixels.
    return QSize(int(std::lround(picture.widthMM / kMmPerInch * picture.dpi)),
                 int(std::lround(picture.heightMM / kMmPerInch * picture.dpi)));
}

bool SampleWork::writePicture(const Picture &picture, const QString &folder, QString *error)
{
    QImage image = picture.draw(pixelSize(picture));
    // Qt stores resolution per metre: 300 dpi becomes 11811.
    const int dotsPerMeter = int(std::lround(picture.dpi / kMmPerInch * 1000.0));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    const QString path = folder + QLatin1Char('/') + QLatin1String(picture.file);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    QImageWriter writer(&file, picture.format);
    if (qstrcmp(picture.format, "jpeg") == 0)
        writer.setQuality(kJpegQuality);
    else if (qstrcmp(picture.format, "tiff") == 0)
        writer.setCompression(kTiffLzw);
    if (!writer.write(image)) {
        // Discards the half-written data, so a file already at this path stays as it was.
        file.cancelWriting();
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    }
    if (!file.commit())
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

bool SampleWork::ripPrn(const QString &engineLibrary, const QString &image, const QString &prn, QString *error)
{
    void *library = dlopen(QFile::encodeName(engineLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return fail(error, QStringLiteral("cannot load the RIP engine: ") + QString::fromLocal8Bit(dlerror()));
    auto create = reinterpret_cast<RipCreateHandleFn>(dlsym(library, "CreateHandle"));
    auto release = reinterpret_cast<RipFreeHandleFn>(dlsym(library, "FreeHandle"));
    // Creates an engine only if it can also be freed.
    IImageRipApi *engine = create && release ? create() : nullptr;
    bool ok = false;
    if (!engine) {
        fail(error, QStringLiteral("the RIP engine gives no engine object"));
    } else {
        __STRUCT_RIP_PATH_INFO paths{};
        // The engine's defaults with the passes left to the print settings,
        // as the program's own file jobs are sent.
        __STRUCT_RIP_PARAM param = defaultRipParam();
        param.nPass = 0;
        if (!setPath(paths.strImagePath, image) || !setPath(paths.strPrnPath, prn)) {
            fail(error, QStringLiteral("path too long for the RIP engine: ") + prn);
        } else {
            engine->Init();
            engine->Reset();
            ok = engine->Rip(&paths, &param);
            if (!ok)
                fail(error, QStringLiteral("the RIP engine failed on ") + image);
            engine->Release();
        }
        // The object's code lives in the library, so it has to be freed before dlclose.
        release(engine);
    }
    dlclose(library);
    return ok;
}

bool SampleWork::writeAll(const QString &folder, const QString &engineLibrary, QString *error)
{
    if (!QDir().mkpath(folder))
        return fail(error, QStringLiteral("cannot create ") + folder);
    for (const Picture &picture : kPictures)
        if (!writePicture(picture, folder, error))
            return false;
    return ripPrn(engineLibrary, folder + QLatin1Char('/') + QLatin1String(kPrnSource),
                  folder + QLatin1Char('/') + QLatin1String(kPrnFile), error);
}
