/*
 * Cuts an uploaded file out of its message by byte position, without parsing JSON, and writes it
 * to disk under a name made from the time. The suffix is checked before the folder is touched, and
 * nothing is kept between calls.
 */
#include "WebSocketUpload.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kMarker = QByteArrayLiteral("bytes\" : \"");
constexpr int kTail = 3; // quote and two closing braces
constexpr int kMaxSameName = 1000;

} // namespace

bool WebSocketUpload::split(const QByteArray &message, QByteArray *header, QByteArray *content)
{
    header->clear();
    content->clear();
    const int at = message.indexOf(kMarker);
    if (at < 0)
        return false;
    const int start = at + kMarker.size();
    // Exactly three bytes after the marker is an empty upload and passes. With the marker at 11,
    // start is 21, and a message of 26 bytes holds 26 - 21 - 3 = 2 bytes of content.
    if (message.size() - start < kTail)
        return false;
    *content = message.mid(start, message.size() - start - kTail);
    *header = message.left(start) + message.right(kTail);
    return true;
}

bool WebSocketUpload::isSafeSuffix(const QString &suffix)
{
    if (suffix.isEmpty() || suffix.size() > 8)
        return false;
    // isLetterOrNumber alone would also accept letters of other scripts. Dots and slashes fail, so
    // a suffix cannot change the folder.
    for (const QChar ch : suffix)
        if (ch.unicode() > 127 || !ch.isLetterOrNumber())
            return false;
    return true;
}

QString WebSocketUpload::store(const QString &tempDir, const QString &suffix, const QByteArray &content,
                               const QDateTime &now, QString *error)
{
    if (!isSafeSuffix(suffix)) {
        *error = QStringLiteral("suffix \"%1\" refused: 1 to 8 letters or digits").arg(suffix.left(40));
        return QString();
    }
    if (!QDir().mkpath(tempDir)) {
        *error = QStringLiteral("File cannot be saved!") + tempDir;
        return QString();
    }
    // Must follow mkpath: canonicalFilePath is empty for a folder that does not exist.
    const QString dir = QFileInfo(tempDir).canonicalFilePath();
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // A second upload in the same millisecond gets "_1"; once "_999" is taken too, the store
    // fails.
    for (int n = 0; n < kMaxSameName; ++n) {
        const QString name = stamp + (n ? QStringLiteral("_%1").arg(n) : QString()) + QLatin1Char('.') + suffix;
        const QString path = dir + QLatin1Char('/') + name;
        if (QFileInfo::exists(path))
            continue;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
            *error = QStringLiteral("File cannot be saved!") + path;
            return QString();
        }
        return name;
    }
    *error = QStringLiteral("File cannot be saved!") + dir + QLatin1Char('/') + stamp;
    return QString();
}
