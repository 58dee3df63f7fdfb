/*
 * Fills the engine's path and parameter blocks for dialog, file and layout jobs. Each fill
 * function clears the path block, gathers profiles and print settings from the scheme's folder or
 * the parameter store, and writes texts through setField(), which refuses what does not fit. The
 * parameter block is not cleared, so a field that a branch leaves out keeps the caller's value.
 * The white-layer overrides are shared by the whole process under one mutex; they have to be set
 * before a file or layout job is filled, and the dialog's job does not read them.
 */
#include "RipJobFill.h"

#include "RipImageProbe.h"
#include "RipParamStore.h"
#include "RipSchemeFile.h"
#include "XLogger.h"

#include <QFileInfo>
#include <QMutex>

#include <cstring>

namespace {

// Guards g_overrides, which any thread may set or read through the static methods below.
QMutex g_overrideLock;
// The same values that isDefaultWhiteSpot() tests for, so a slot nobody has set overrides nothing.
RipWhiteSpot g_overrides[4] = {{false, {}, 0, 100.0f, 0}, {false, {}, 0, 100.0f, 0},
                               {false, {}, 0, 100.0f, 0}, {false, {}, 0, 100.0f, 0}};

// Remainder with the sign of the dividend, raised by 360 when negative, and
// 270 written as -90.
int normalised(int angle)
{
    // In C++ the remainder keeps the dividend's sign: -450 gives -90, becomes 270 below and is
    // returned as -90, while 450 gives 90.
    int a = angle % 360;
    if (a < 0)
        a += 360;
    return a == 270 ? -90 : a;
}

} // namespace

struct RipJobFill::Scheme
{
    bool exists = false;
    // These defaults reach the engine when the scheme is missing, because the fill functions call
    // takeSchemeValues() whether or not it exists.
    int nDpiX = 720, nDpiY = 1200, nBit = 2, ripEngine = 0, lightCount = 0;
    QString curveFile; // empty: none
    QString iccFile;   // the scheme's own profile, empty: none
    QString iccRgbProfile, iccCmykProfile;
};

RipJobFill::RipJobFill(const QString &appDir)
    : m_appDir(appDir)
{
}

QString RipJobFill::rgbFolder() const
{
    return m_appDir + QStringLiteral("/RIP/ICC Profile/RGB");
}

QString RipJobFill::cmykFolder() const
{
    return m_appDir + QStringLiteral("/RIP/ICC Profile/CMYK");
}

QString RipJobFill::outputProfile() const
{
    return cmykFolder() + QStringLiteral("/JapanColor2001Coated.icc");
}

RipJobFill::Scheme RipJobFill::readScheme(const QString &name) const
{
    Scheme s;
    // A name that could leave the scheme root counts as a missing scheme.
    if (!name.isEmpty() && !RipSchemeFile::isAcceptableName(m_appDir, name))
        return s;
    const QString folder = RipSchemeFile::folder(m_appDir, name);
    if (!QFileInfo(folder).isDir())
        return s;
    // The folder alone makes a scheme exist; its settings file may still be absent, which
    // schemeMissing() tests as well.
    s.exists = true;
    const RipSchemeFile file = RipSchemeFile::read(RipSchemeFile::iniPath(m_appDir, name));
    s.nDpiX = int(file.nDpiX);
    s.nDpiY = int(file.nDpiY);
    s.nBit = int(file.nBit);
    s.ripEngine = int(file.ripEngine);
    s.lightCount = int(file.ColorChan);
    s.iccRgbProfile = file.IccRgbProfile;
    s.iccCmykProfile = file.IccCmykProfile;
    const QString curve = RipSchemeFile::curvePath(m_appDir, name);
    // Stored when the file is really there, so an empty string tells the fill functions that the
    // scheme has no curve; the profile below works the same way.
    if (QFileInfo(curve).isFile())
        s.curveFile = curve;
    const QString icc = RipSchemeFile::iccPath(m_appDir, name);
    if (QFileInfo(icc).isFile())
        s.iccFile = icc;
    return s;
}

bool RipJobFill::schemeMissing(const QString &name) const
{
    return !readScheme(name).exists || !QFileInfo(RipSchemeFile::iniPath(m_appDir, name)).isFile();
}

bool RipJobFill::setField(char16_t *field, std::size_t units, const QString &text)
{
    // Clearing the whole field supplies the terminator and leaves no tail of a longer, earlier
    // text behind the new one.
    std::memset(field, 0, units * sizeof(char16_t));
    // One unit is kept for the terminator: a field of 260 units takes 259 and refuses 260. Units
    // are UTF-16, so a character outside the basic plane counts as two.
    if (std::size_t(text.size()) + 1 > units)
        return false;
    std::memcpy(field, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    return true;
}

QString RipJobFill::fieldText(const char16_t *field, std::size_t units)
{
    std::size_t n = 0;
    // The bound comes first, so a field filled to its last unit without a terminator is not read
    // past its end.
    while (n < units && field[n])
        ++n;
    return QString::fromUtf16(field, int(n));
}

int RipJobFill::interactiveRotation(int previewRotation, bool forward)
{
    // The engine's angle runs against the preview's: a preview turned by 90 gives -90, and with
    // "Forward" -90 + 180 = 90. An unturned preview gives 0, or 180 with "Forward".
    int a = normalised(-previewRotation);
    if (forward)
        a = normalised(a + 180);
    return a;
}

int RipJobFill::rotationFromCode(int code)
{
    switch (code) {
    case 1: return 90;
    case 2: return 180;
    case 3: return -90;
    default: return 0;
    }
}

QString RipJobFill::layoutPrnPath(const QString &tiffPath)
{
    const QFileInfo info(tiffPath);
    // The complete base name drops the last suffix alone: "page.v2.tif" becomes "page.v2.prn".
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn");
}

QString RipJobFill::freePrnPath(const QString &prnPath)
{
    const auto taken = [](const QString &path) {
        const QFileInfo info(path);
        // exists() follows links and is false for one whose target is gone, so such a link needs
        // the second test to count as taken.
        return info.exists() || info.isSymLink();
    };
    if (!taken(prnPath))
        return prnPath;
    const QFileInfo info(prnPath);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_');
    // A name without a suffix gets no trailing dot: "job" becomes "job_1", "job.prn" becomes
    // "job_1.prn".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QString candidate = stem + QString::number(n) + suffix;
        if (!taken(candidate))
            return candidate;
    }
    // An empty result makes fillFile() and fillLayout() refuse the job.
    return QString();
}

void RipJobFill::resetRipWhiteSpots()
{
    QMutexLocker lock(&g_overrideLock);
    for (RipWhiteSpot &w : g_overrides)
        w = RipWhiteSpot{false, {}, 0, 100.0f, 0};
}

void RipJobFill::setRipWhiteSpot(const RipWhiteSpot *spot, int index)
{
    // A null spot or an index outside 0 to 3 is ignored and leaves the four slots as they were.
    if (!spot || index < 0 || index > 3)
        return;
    QMutexLocker lock(&g_overrideLock);
    std::memcpy(&g_overrides[index], spot, sizeof(RipWhiteSpot));
}

RipWhiteSpot RipJobFill::ripWhiteSpot(int index)
{
    QMutexLocker lock(&g_overrideLock);
    // An index out of range reads as the default spot, which means no override.
    return index >= 0 && index < 4 ? g_overrides[index] : RipWhiteSpot{false, {}, 0, 100.0f, 0};
}

bool RipJobFill::isDefaultWhiteSpot(const RipWhiteSpot &spot)
{
    // 100 is exact in a float, so the plain comparison holds. A spot set to exactly these values
    // counts as not set and cannot push a layer back to the defaults.
    return !spot.enable && spot.type == 0 && spot.density == 100.0f && spot.indent == 0;
}

void RipJobFill::takeSchemeValues(const Scheme &s, __STRUCT_RIP_PARAM &param)
{
    param.nDpiX = s.nDpiX;
    param.nDpiY = s.nDpiY;
    param.nBit = s.nBit;
    param.nLightCount = s.lightCount;
    param.ripEngine = s.ripEngine;
}

void RipJobFill::takeFileJobValues(const RipJobContext &context, __STRUCT_RIP_PARAM &param) const
{
    param.contrast = context.contrast;
    param.brightness = context.brightness;
    param.saturation = context.saturation;
    param.MirrorMode = 0;
    // Overrides replace whole spots; a slot at its defaults leaves the spot the caller put into
    // param.
    applyOverrides(param);
}

void RipJobFill::applyOverrides(__STRUCT_RIP_PARAM &param) const
{
    for (int i = 0; i < 4; ++i) {
        const RipWhiteSpot w = ripWhiteSpot(i);
        if (!isDefaultWhiteSpot(w))
            param.WhiteSpot[i] = w;
    }
}

bool RipJobFill::commonParam(const RipParamStore &store, __STRUCT_RIP_PARAM &param, QString *error) const
{
    param.nPass = 0;
    param.fZoomX = param.fZoomY = 1.0f;
    // The text limit is one less than the field, since setField() keeps a unit for the terminator;
    // the message gives that lower number.
    if (!setField(param.strPrnOrder, kRipOrderChars, store.PrnOrder())) {
        if (error)
            *error = QStringLiteral("PRN colour order longer than %1 characters: %2")
                         .arg(kRipOrderChars - 1)
                         .arg(store.PrnOrder());
        return false;
    }
    return true;
}

void RipJobFill::storeValues(const RipParamStore &store, __STRUCT_RIP_PARAM &param) const
{
    param.nDpiX = store.nDpiX();
    param.nDpiY = store.nDpiY();
    param.nBit = store.nBit();
    param.ripEngine = store.ripEngine();
    // Any other text leaves nLightCount as the caller set it.
    if (store.ColorChan() == QLatin1String("4C"))
        param.nLightCount = 0;
    else if (store.ColorChan() == QLatin1String("6C"))
        param.nLightCount = 2;
}

namespace {
bool setPath(char16_t *field, const QString &path, QString *error)
{
    if (RipJobFill::setField(field, kRipPathChars, path))
        return true;
    if (error)
        *error = QStringLiteral("Path longer than %1 characters: %2").arg(kRipPathChars - 1).arg(path);
    return false;
}
} // namespace

bool RipJobFill::fillInteractive(const RipDialogValues &dialog, const RipParamStore &store,
                                 __STRUCT_RIP_PARAM &param, __STRUCT_RIP_PATH_INFO &paths, QString *error) const
{
    // Path fields not written below thus read as empty text.
    std::memset(&paths, 0, sizeof paths);
    QString inIcc, icc, curve;
    // The store's profiles are the starting point; one whose file is missing leaves its path
    // empty.
    if (!store.IccRgbProfile().isEmpty() && QFileInfo(rgbFolder() + '/' + store.IccRgbProfile()).isFile())
        inIcc = rgbFolder() + '/' + store.IccRgbProfile();
    if (!store.IccCmykProfile().isEmpty() && QFileInfo(cmykFolder() + '/' + store.IccCmykProfile()).isFile())
        icc = cmykFolder() + '/' + store.IccCmykProfile();
    if (dialog.useScheme) {
        const Scheme s = readScheme(dialog.schemeName);
        if (s.exists) {
            // The store's CMYK profile is dropped for a scheme, which has to bring its own. The
            // RGB input profile stays unless the scheme names one whose file exists.
            icc.clear();
            curve = s.curveFile;
            if (!s.iccRgbProfile.isEmpty() && QFileInfo(rgbFolder() + '/' + s.iccRgbProfile).isFile())
                inIcc = rgbFolder() + '/' + s.iccRgbProfile;
            if (!s.iccCmykProfile.isEmpty() && QFileInfo(cmykFolder() + '/' + s.iccCmykProfile).isFile())
                icc = cmykFolder() + '/' + s.iccCmykProfile;
        }
        // Outside the test above on purpose of the defaults: a missing scheme still sets
        // resolution, bits, engine and light count, here 720 by 1200 at 2 bits.
        takeSchemeValues(s, param);
    } else {
        // Without a scheme the dialog supplies the screening alone; resolution, bits and light
        // count stay as the caller passed them.
        param.ripEngine = dialog.screeningIndex;
    }
    // The chain stops at the first text that does not fit, so error describes that one. The blocks
    // are then partly filled and not fit for a job.
    if (!setPath(paths.strOutIccPath, outputProfile(), error) || !setPath(paths.strImagePath, dialog.imagePath, error)
        || !setPath(paths.strPrnPath, dialog.prnPath, error) || !setPath(paths.strInIccPath, inIcc, error)
        || !setPath(paths.strIccPath, icc, error) || !setPath(paths.strCurvePath, curve, error)
        || !commonParam(store, param, error))
        return false;
    param.PRNGenTrans = dialog.autoPrint ? 1 : 0;
    // "Size" off: the engine sizes the picture it rips as the dialog shows
    // it, not to the greyed fields nor to an earlier job's size.
    param.fLenX = dialog.sizeChecked ? dialog.width : 0.0f;
    param.fLenY = dialog.sizeChecked ? dialog.height : 0.0f;
    param.slantAngle = dialog.slantAngle;
    param.MirrorMode = 0;
    if (dialog.verticalMirror)
        param.MirrorMode = 1;
    // Tested second, so with both mirrors ticked the horizontal one wins and the mode is 2.
    if (dialog.horizontalMirror)
        param.MirrorMode = 2;
    param.contrast = dialog.contrast;
    param.brightness = dialog.brightness;
    param.saturation = dialog.saturation;
    param.rtAngle = interactiveRotation(dialog.previewRotation, dialog.forward);
    return true;
}

bool RipJobFill::fillFile(const QString &imagePath, const QString &prnPath, int mode, float width, float height,
                          int rotationCode, const RipJobContext &context, const RipParamStore &store,
                          __STRUCT_RIP_PARAM &param, __STRUCT_RIP_PATH_INFO &paths, QString *error) const
{
    std::memset(&paths, 0, sizeof paths);
    // The picture's colour space picks both the profile folder and which of the store's two
    // profiles is the input profile.
    const bool cmyk = RipImageProbe::isImageCmyk(imagePath);
    const QString space = cmyk ? QStringLiteral("CMYK") : QStringLiteral("RGB");
    const QString profileFolder = m_appDir + QStringLiteral("/RIP/ICC Profile/") + space + '/';
    const QString profile = cmyk ? store.IccCmykProfile() : store.IccRgbProfile();
    QString inIcc = profile.isEmpty() ? QString() : profileFolder + profile;
    XLOG_INFO(QStringLiteral("ICC input: colorSpace=%1, profile=%2, path=%3").arg(space, profile, inIcc));
    QString icc, curve;
    param.slantAngle = store.tiltAngle();
    if (store.Schem()) {
        const Scheme s = readScheme(context.schemeName);
        if (s.exists) {
            // Unlike the dialog's job, this takes the profile file lying in the scheme's own
            // folder; without a scheme the field stays empty.
            icc = s.iccFile;
            curve = s.curveFile;
            const bool cmykAgain = RipImageProbe::isImageCmyk(imagePath);
            const QString own = cmykAgain ? s.iccCmykProfile : s.iccRgbProfile;
            // A scheme that names no profile for this colour space keeps the one from the store.
            if (!own.isEmpty())
                inIcc = m_appDir + QStringLiteral("/RIP/ICC Profile/") + (cmykAgain ? "CMYK/" : "RGB/") + own;
        }
        takeSchemeValues(s, param);
    } else {
        storeValues(store, param);
    }
    // The name may differ from the one asked for, so whoever needs the real output has to read
    // strPrnPath after the fill.
    const QString output = freePrnPath(prnPath);
    if (output.isEmpty()) {
        *error = QStringLiteral("No free file name beside ") + prnPath;
        return false;
    }
    // strOutIccPath is not set for a file job and stays empty from the memset.
    if (!setPath(paths.strImagePath, imagePath, error) || !setPath(paths.strPrnPath, output, error)
        || !setPath(paths.strInIccPath, inIcc, error) || !setPath(paths.strIccPath, icc, error)
        || !setPath(paths.strCurvePath, curve, error) || !commonParam(store, param, error))
        return false;
    param.fLenX = width;
    param.fLenY = height;
    param.PRNGenTrans = mode;
    // Adjustments come from the context, mirroring is switched off and the white-layer overrides
    // go in.
    takeFileJobValues(context, param);
    param.rtAngle = rotationFromCode(rotationCode);
    return true;
}

bool RipJobFill::fillLayout(const QString &tiffPath, const RipJobContext &context, const RipParamStore &store,
                            __STRUCT_RIP_PARAM &param, __STRUCT_RIP_PATH_INFO &paths, QString *error) const
{
    // The input and scheme profile fields are not written in this function, so a layout job passes
    // both as empty.
    std::memset(&paths, 0, sizeof paths);
    QString curve;
    param.slantAngle = store.tiltAngle();
    if (store.Schem()) {
        const Scheme s = readScheme(context.schemeName);
        // The curve is the one file taken from the scheme here; its profiles are left out.
        if (s.exists)
            curve = s.curveFile;
        takeSchemeValues(s, param);
    } else {
        storeValues(store, param);
    }
    // For "page.tif" this is "page.prn" beside it, or "page_1.prn" if that name is taken.
    const QString output = freePrnPath(layoutPrnPath(tiffPath));
    if (output.isEmpty()) {
        *error = QStringLiteral("No free file name beside ") + layoutPrnPath(tiffPath);
        return false;
    }
    if (!setPath(paths.strOutIccPath, outputProfile(), error) || !setPath(paths.strImagePath, tiffPath, error)
        || !setPath(paths.strPrnPath, output, error) || !setPath(paths.strCurvePath, curve, error)
        || !commonParam(store, param, error))
        return false;
    // Zero in both lengths is what the dialog's job passes with "Size" off.
    param.fLenX = param.fLenY = 0.0f;
    param.PRNGenTrans = 1;
    takeFileJobValues(context, param);
    // Fixed for a layout: the same angle an unturned preview gets with "Forward".
    param.rtAngle = 180;
    return true;
}
