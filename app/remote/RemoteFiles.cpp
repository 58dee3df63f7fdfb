/*
 * Decides whether a path named by a peer may be used, and picks names for files that arrive. Both
 * the folder and the file are resolved to their real paths before they are compared, so links and
 * ".." count by where they lead. accepted() makes the decision; peerFile() adds the log line for a
 * path outside, and uploadedFile() applies the same test to the "temp" folder.
 */
#include "RemoteFiles.h"

#include "UiSettingsTable.h"

#include "XLogger.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString defaultFolder()
{
    return QString::fromUtf8(uiSettingTable().at(int(UiSetting::RemoteFilesDir)).written.text);
}

} // namespace

// absoluteFilePath() leaves an absolute folder as it is and puts a relative one below appDir:
// "RemoteFiles" under "/opt/app" becomes "/opt/app/RemoteFiles".
RemoteFiles::RemoteFiles(const QString &appDir, const QString &folder)
    : m_folder(QDir::cleanPath(QDir(appDir).absoluteFilePath(folder.isEmpty() ? defaultFolder() : folder)))
{
}

QString RemoteFiles::accepted(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QFileInfo file(QDir(m_folder).absoluteFilePath(path));
    const QString real = file.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so a missing folder accepts
    // nothing.
    if (root.isEmpty() || real.isEmpty() || !QFileInfo(real).isFile())
        return QString();
    // The added slash makes the match end at a folder boundary; without it "/data/files2/a.prn"
    // would pass for a file inside "/data/files".
    return real.startsWith(root + QLatin1Char('/')) ? real : QString();
}

QString RemoteFiles::peerFile(const QString &path) const
{
    const QString real = accepted(path);
    if (!real.isEmpty() || path.isEmpty())
        return real;
    // A missing file inside the folder is only missing; one outside is named.
    const QFileInfo file(QDir(m_folder).absoluteFilePath(path));
    // A missing file has no canonical path, so its cleaned text path is compared instead:
    // "../a.prn" still counts as outside.
    const QString resolved = file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
    const QString root = QFileInfo(m_folder).exists() ? QFileInfo(m_folder).canonicalFilePath() : m_folder;
    if (resolved.startsWith(root + QLatin1Char('/')))
        return real;
    QString line = QStringLiteral("A peer named a file outside the remote-files folder, answered as not found: ") + path;
    if (!m_toldSetting) {
        line += QStringLiteral(". Peers name files of %1, set by \"%2\" in System/UiConfig.ini")
                    .arg(m_folder, uiSettingTable().at(int(UiSetting::RemoteFilesDir)).fullKey());
        m_toldSetting = true;
    }
    XLOG_WARN(line);
    return real;
}

QString RemoteFiles::peerName(const QString &path) const
{
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    if (!real.isEmpty() && !root.isEmpty() && real.startsWith(root + QLatin1Char('/')))
        return QDir(root).relativeFilePath(real);
    return QFileInfo(path).fileName();
}

QString RemoteFiles::uploadedFile(const QString &appDir, const QString &fileName)
{
    // Separators are refused before the lookup, so the name can only mean an entry directly in
    // "temp".
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return QString();
    return RemoteFiles(appDir, QStringLiteral("temp")).accepted(fileName);
}

QString RemoteFiles::downloadTarget(const QString &appDir, const QTime &now,
                                    const std::function<bool(const QString &)> &taken)
{
    const QString stem = appDir + QStringLiteral("/temp/") + now.toString(QStringLiteral("HHmmsszzz"));
    QString path = stem + QStringLiteral(".jpg");
    // At 14:05:09.007 the first name is "140509007.jpg" and the next "140509007_2.jpg". A name can
    // be in use before its file exists, which only taken can tell; it may be an empty function.
    for (int n = 2; (taken && taken(path)) || QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.jpg").arg(n);
    return path;
}
