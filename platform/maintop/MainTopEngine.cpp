/*
 * Turns one JSON rip request into a RipCore job and the core's outcome into a numbered text reply.
 * rip() admits one job at a time and hands the request to runJob, which starts from built-in print
 * settings, lets the PRS file override them, then lets the chosen mode override resolution and ink
 * order, and fills the core's parameters from the result. The first check that fails decides the
 * reply code, so their order matters. Another thread can stop the job through the atomic cancel
 * flag that the core is given.
 */
#include "MainTopEngine.h"

#include "Gbk.h"
#include "RipText.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <cstring>

namespace {

// 1 MiB, or 1048576 bytes; a PRS file or mode list of exactly this size still passes, as both
// tests are a strict greater-than.
constexpr qint64 kMaxPrsBytes = 1 << 20;

// The initial values stand for each key that the PRS file leaves out.
struct PrsSettings
{
    QString order = QStringLiteral("KCMY");
    int bits = 2;
    int dpiX = 720;
    int dpiY = 720;
    int lights = 0;
    int screen = 0;
};

// Reads "720x600" as 720 by 600 and a lone "720" as 720 by 720. A side has at most five digits, so
// its value fits an int.
bool parseDpi(const QString &text, int &x, int &y)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,5})\\s*(?:[xX*]\\s*(\\d{1,5}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    x = m.captured(1).toInt();
    y = m.captured(2).isEmpty() ? x : m.captured(2).toInt();
    return x > 0 && y > 0;
}

// Letter case matters: c and m are channels distinct from C and M, while a lowercase y or k is
// refused.
bool isOrder(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[CMYKcmW]{1,31}$"));
    return re.match(text).hasMatch();
}

int readPrs(const QString &path, PrsSettings &prs)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return MainTopEngine::kNoPrs;
    if (f.size() > kMaxPrsBytes)
        return MainTopEngine::kBadPrs;
    const QByteArray text = f.readAll();
    if (text.contains('\0'))
        return MainTopEngine::kBadPrs;
    for (const QByteArray &raw : text.split('\n')) {
        // Trimming also takes off the carriage return of a CRLF file.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';') || line.startsWith('['))
            continue;
        // No equals sign gives -1 and an empty key gives 0; either one makes the whole file bad.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            return MainTopEngine::kBadPrs;
        // Keys match in any letter case. An unknown key leaves ok true and is passed over, and a
        // repeated key takes its last value.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        bool ok = true;
        if (key == QLatin1String("order")) {
            ok = isOrder(value);
            prs.order = value;
        } else if (key == QLatin1String("bits"))
            prs.bits = value.toInt(&ok);
        else if (key == QLatin1String("dpi"))
            ok = parseDpi(value, prs.dpiX, prs.dpiY);
        else if (key == QLatin1String("lights"))
            prs.lights = value.toInt(&ok);
        else if (key == QLatin1String("screen"))
            prs.screen = value.toInt(&ok);
        if (!ok)
            return MainTopEngine::kBadPrs;
    }
    return MainTopEngine::kSuccess;
}

// The mode of that id in the mode list beside the PRS file.
void applyMode(const QString &prsPath, int modeId, PrsSettings &prs)
{
    const QFileInfo info(prsPath);
    QFile f(info.absolutePath() + "/" + info.completeBaseName() + ".txt");
    // A list that is absent or too large is no error: the PRS settings stand, as they do when no
    // entry has the id.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPrsBytes)
        return;
    // The JSON parser expects UTF-8, so the GBK bytes are converted first.
    const std::string gbk = f.readAll().toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(trelvo::text::gbkToUtf8(gbk)));
    for (const QJsonValue &v : doc.object().value(QStringLiteral("modes")).toArray()) {
        const QJsonObject mode = v.toObject();
        // An entry without a numeric id counts as -1, so it is not taken for mode 0, which runJob
        // asks for when the request names no mode.
        if (mode.value(QStringLiteral("id")).toInt(-1) != modeId)
            continue;
        parseDpi(mode.value(QStringLiteral("dpi")).toString(), prs.dpiX, prs.dpiY);
        const QString ink = mode.value(QStringLiteral("ink")).toString();
        // An ink text that is no valid order leaves the PRS order in place.
        if (isOrder(ink))
            prs.order = ink;
        return;
    }
}

// The field is zeroed first and one unit is kept free, so a copied order is followed by its
// terminator; an order that would need that unit is refused.
bool fillOrder(const QString &order, char16_t *field)
{
    std::memset(field, 0, kRipOrderChars * sizeof(char16_t));
    const std::u16string units = order.toStdU16String();
    if (units.size() + 1 > kRipOrderChars)
        return false;
    std::memcpy(field, units.data(), units.size() * sizeof(char16_t));
    return true;
}

} // namespace

std::string MainTopEngine::reply(int code)
{
    return "result:" + std::to_string(code);
}

void MainTopEngine::cancel()
{
    // Does not take m_busy, which the running job holds until it ends.
    m_cancel = true;
}

std::string MainTopEngine::rip(const std::string &requestJson)
{
    // A second caller gets the busy reply at once instead of queuing. The lock is held until rip
    // returns.
    std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
    if (!busy.owns_lock())
        return reply(kModuleBusy);
    // Drops a cancel that came while no job ran; it would otherwise end this one.
    m_cancel = false;
    int code = kParameterError;
    // bad_alloc derives from std::exception, so its handler has to stand first for lack of memory
    // to keep its own code.
    try {
        code = runJob(requestJson);
    } catch (const std::bad_alloc &) {
        code = kOutOfMemory;
    } catch (const std::exception &) {
        code = kParameterError;
    }
    m_cancel = false;
    return reply(code);
}

int MainTopEngine::runJob(const std::string &requestJson)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(requestJson), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return kParameterError;
    const QJsonObject req = doc.object();
    if (req.value(QStringLiteral("command")).toString() != QLatin1String("rip"))
        return kUnsupportedCommand;
    const QString image = req.value(QStringLiteral("doc")).toObject().value(QStringLiteral("name")).toString();
    const QString output = req.value(QStringLiteral("output"))
                               .toObject()
                               .value(QStringLiteral("file"))
                               .toObject()
                               .value(QStringLiteral("name"))
                               .toString();
    const QString prsPath = req.value(QStringLiteral("prs")).toString();
    // A percentage, 100 when absent; 50 becomes a zoom of 0.5 below.
    const double scale = req.value(QStringLiteral("scale")).toDouble(100.0);
    if (image.isEmpty() || output.isEmpty() || !(scale > 0.0 && scale <= 1000.0))
        return kParameterError;
    PrsSettings prs;
    if (prsPath.isEmpty())
        return kNoPrs;
    const int prsCode = readPrs(prsPath, prs);
    if (prsCode != kSuccess)
        return prsCode;
    // Has to follow readPrs, so that the mode's values replace those of the PRS file.
    applyMode(prsPath, req.value(QStringLiteral("modeId")).toInt(0), prs);
    if (!QFileInfo(image).isFile())
        return kOpenInputFailed;
    // Only the suffix is judged here; a file with a listed suffix but unreadable contents fails
    // later, in the core.
    const QString suffix = QFileInfo(image).suffix().toLower();
    static const QStringList formats = {"tif", "tiff", "jpg", "jpeg", "png", "bmp"};
    if (!formats.contains(suffix))
        return kUnsupportedFormat;

    ripcore::RipJob job;
    job.image = image.toStdString();
    job.prn = output.toStdString();
    __STRUCT_RIP_PARAM &p = job.param;
    p.fZoomX = p.fZoomY = float(scale / 100.0);
    p.nDpiX = prs.dpiX;
    p.nDpiY = prs.dpiY;
    p.nBit = prs.bits;
    p.nLightCount = prs.lights;
    p.ripEngine = prs.screen;
    if (!fillOrder(prs.order, p.strPrnOrder))
        return kBadPrs;
    // Only the first entry counts. Index 0 of an empty or absent array yields an undefined value,
    // hence an empty object and the mode "none".
    const QJsonObject white = req.value(QStringLiteral("whiteInk")).toArray().at(0).toObject();
    const QString whiteMode = white.value(QStringLiteral("mode")).toString(QStringLiteral("none"));
    if (whiteMode != QLatin1String("none")) {
        bool ok = false;
        const double density = white.value(QStringLiteral("densityValue")).toString().toDouble(&ok);
        p.WhiteSpot[0].enable = true;
        p.WhiteSpot[0].type = kWhiteColorCover;
        // densityValue has to be a string: "50" gives 50, while a JSON number, unreadable text or
        // a value outside 0 to 100 gives 100.
        p.WhiteSpot[0].density = ok && density >= 0 && density <= 100 ? float(density) : 100.0f;
    }
    std::string error;
    ripcore::RipCore::Failure failure = ripcore::RipCore::Failure::None;
    const ripcore::RipCore::Result r = ripcore::RipCore::run(job, m_progress, &m_cancel, &error, &failure);
    if (r == ripcore::RipCore::Result::Ok)
        return kSuccess;
    if (r == ripcore::RipCore::Result::Cancelled)
        return kUserCancel;
    // A failure that no case names, None included, is reported as an output failure.
    switch (failure) {
    case ripcore::RipCore::Failure::Parameter: return kParameterError;
    case ripcore::RipCore::Failure::Input: return kImageReadError;
    case ripcore::RipCore::Failure::Memory: return kOutOfMemory;
    case ripcore::RipCore::Failure::CreateOutput: return kCreateOutputFailed;
    case ripcore::RipCore::Failure::Colour: return kColourFailed;
    default: return kOutputFailed;
    }
}
