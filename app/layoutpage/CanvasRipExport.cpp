/*
 * Prepares what accompanies a canvas export to the RIP: the TIFF path, the ICC profile paths and
 * an information text. Profiles come from the chosen scheme's ini file when schemes are on and one
 * is named, otherwise from the parameter store.
 */
#include "CanvasRipExport.h"

#include "ExportPlan.h"
#include "RipParamStore.h"

#include <QSettings>


// At 14:05:09.123 the file is temp/140509123.tif under appDir; the folder is not created here.
QString CanvasRipExport::tiffPath(const QString &appDir, const QTime &now)
{
    return appDir + QStringLiteral("/temp/") + now.toString(QStringLiteral("HHmmsszzz")) + QStringLiteral(".tif");
}

CanvasRipExport::Profiles CanvasRipExport::profiles(const QString &appDir, const RipParamStore &store)
{
    const QString rgbFolder = appDir + QStringLiteral("/RIP/ICC Profile/RGB/");
    const QString cmykFolder = appDir + QStringLiteral("/RIP/ICC Profile/CMYK/");
    Profiles p;
    const QString scheme = store.RIPScheme();
    if (store.Schem() && !scheme.isEmpty()) {
        QSettings file(appDir + QStringLiteral("/RIP/Scheme/") + scheme + QLatin1Char('/') + scheme
                           + QStringLiteral(".ini"),
                       QSettings::IniFormat);
        // Must come before the first value() call, or non-ASCII profile names would be decoded
        // with the wrong codec.
        file.setIniCodec("UTF-8");
        const QString rgb = file.value(QStringLiteral("config/IccRgbProfile")).toString();
        // An empty name gives an empty path rather than the bare folder.
        p.input = rgb.isEmpty() ? QString() : rgbFolder + rgb;
        p.output = cmykFolder + file.value(QStringLiteral("config/IccCmykProfile")).toString();
        return p;
    }
    p.input = rgbFolder + store.IccRgbProfile();
    p.output = cmykFolder + store.IccCmykProfile();
    return p;
}

quint64 CanvasRipExport::pixels(double mm, double dpi)
{
    return quint64(ExportPlan::edgePixels(mm, dpi));
}

QString CanvasRipExport::infoText(double contentWidthMM, double contentHeightMM, double widthMM, double heightMM,
                                  double dpi, const QString &format)
{
    // Each arg() fills the lowest-numbered placeholder left, so these calls must stay in the order
    // of the format's %1 to %7.
    return format.arg(contentWidthMM, 0, 'f', 1)
        .arg(contentHeightMM, 0, 'f', 1)
        .arg(pixels(widthMM, dpi))
        .arg(pixels(heightMM, dpi))
        .arg(widthMM, 0, 'f', 1)
        .arg(heightMM, 0, 'f', 1)
        .arg(qRound(dpi));
}
