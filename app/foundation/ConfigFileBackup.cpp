/*
 * Moves parameter XML files between their working place and the "Back" folder, parsing each one
 * before it is copied. Backing up goes from the current path through backupConfigFile() into
 * "Back". Restoring lists "Back", puts the candidates in order and passes them one by one to
 * repleaseCurrentConfigFile(), which copies into "SoftConfig" and then switches the setting. The
 * paths come from the settings store, so a change there affects the next call.
 */
#include "ConfigFileBackup.h"

#include "AppCenterConfig.h"
#include "AtomicFile.h"
#include "XLogger.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <algorithm>

namespace {

// Copies source over target through a temporary file and a rename.
bool copyReplacing(const QString &source, const QString &target)
{
    // encodeName() turns the QString into the bytes the file system expects, so names with
    // non-ASCII letters reach the copy function intact.
    return trelvo::paths::copyFileAtomically(QFile::encodeName(source).toStdString(),
                                             QFile::encodeName(target).toStdString());
}

} // namespace

ConfigFileBackup::ConfigFileBackup(QObject *parent, IAppCenterConfig *config)
    : QObject(parent)
    , m_config(config)
{
}

IAppCenterConfig *ConfigFileBackup::config()
{
    // Looked up on each call and not cached, so a process-wide store that is replaced later is
    // picked up.
    return m_config ? m_config : AppCenterEnvConfig::instance()->config();
}

QString ConfigFileBackup::backupDir()
{
    return config()->appDirPath() + QStringLiteral("/Back");
}

ConfigFileBackup::XmlState ConfigFileBackup::xmlState(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return XmlUnreadable;
    QDomDocument doc;
    // Tests well-formedness only, without namespace processing: any XML that parses passes,
    // whatever its elements, while an empty file counts as malformed.
    return doc.setContent(&file, false) ? XmlValid : XmlMalformed;
}

bool ConfigFileBackup::checkCongfigFile(const QString &path)
{
    const XmlState state = xmlState(path);
    if (state == XmlUnreadable)
        XLOG_ERROR(QStringLiteral("read config file error : ") + path);
    else if (state == XmlMalformed)
        XLOG_ERROR(QStringLiteral("File:%1 format error !").arg(path));
    return state == XmlValid;
}

bool ConfigFileBackup::checkCurrentCongfigFile()
{
    const QString path = config()->configFilePath();
    const XmlState state = xmlState(path);
    if (state == XmlUnreadable)
        XLOG_ERROR(QStringLiteral("Failed to read config file : ") + path);
    else if (state == XmlMalformed)
        XLOG_ERROR(QStringLiteral("XML file format error:") + path);
    return state == XmlValid;
}

bool ConfigFileBackup::backupConfigFile(const QString &path)
{
    if (!checkCongfigFile(path)) {
        XLOG_ERROR(QStringLiteral("Config file invalid: ") + path);
        return false;
    }
    const QString dir = backupDir();
    QDir().mkpath(dir); // a failure shows up as a failed copy
    // Only the file name is kept, so "x/A.xml" and "y/A.xml" share the backup "Back/A.xml" and the
    // later one replaces the earlier.
    if (!copyReplacing(path, dir + QLatin1Char('/') + QFileInfo(path).fileName())) {
        XLOG_ERROR(QStringLiteral("Backup failed!"));
        return false;
    }
    return true;
}

bool ConfigFileBackup::backupCurrentConfigFile()
{
    const QString path = config()->configFilePath();
    QFile file(path);
    // Tests only that the file can be read, so this failure gets its own record;
    // backupConfigFile() does the parsing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        XLOG_ERROR(QStringLiteral("Failed to read config file : ") + path);
        return false;
    }
    return backupConfigFile(path);
}

bool ConfigFileBackup::repleaseCurrentConfigFile(const QString &path)
{
    if (!checkCongfigFile(path)) {
        XLOG_ERROR(QStringLiteral("Replace failed because file invalid: ") + path);
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    const QString softConfig = config()->appDirPath() + QStringLiteral("/SoftConfig");
    const QString target = softConfig + QLatin1Char('/') + name;
    // A missing target has an empty canonical path, while the source has just been read and has a
    // real one, so the two differ and the copy goes ahead. When both are one file, copying is
    // skipped.
    const bool sameFile = QFileInfo(path).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
    if (!sameFile && (!QDir().mkpath(softConfig) || !copyReplacing(path, target))) {
        XLOG_ERROR(QStringLiteral("Backup failed!"));
        return false;
    }
    // The store gets the bare name, such as "A.xml", not the full path.
    config()->setPath(name);
    return true;
}

bool ConfigFileBackup::setCurrentConfigFileFromBackup()
{
    const QString current = config()->configFilePath();
    QFileInfoList backups = backupsInOrder(backupDir());

    if (QFileInfo(current).isFile() && backups.isEmpty()) {
        XLOG_ERROR(QStringLiteral("No backup config file"));
        return false;
    }
    // The backup of the same name first, whether the file is broken or
    // missing: it is the configuration's own; then the others newest first.
    const QString name = QFileInfo(current).fileName();
    const auto same = std::find_if(backups.begin(), backups.end(),
                                   [&](const QFileInfo &b) { return b.fileName() == name; });
    // Rotating, unlike swapping, keeps the rest newest first: with A as the match, C, B, A becomes
    // A, C, B.
    if (same != backups.end())
        std::rotate(backups.begin(), same, same + 1);
    // A backup that is broken or cannot be copied is passed over, and the first success ends the
    // search. An empty list gives false.
    for (const QFileInfo &backup : backups) {
        if (checkCongfigFile(backup.absoluteFilePath()) && repleaseCurrentConfigFile(backup.absoluteFilePath()))
            return true;
    }
    return false;
}

QFileInfoList ConfigFileBackup::backupsInOrder(const QString &dir)
{
    QDir folder(dir);
    // QDir matches name filters without regard to case by default, so "A.XML" is listed too. A
    // folder that does not exist gives an empty list.
    folder.setNameFilters({QStringLiteral("*.xml")});
    folder.setFilter(QDir::Files);
    QFileInfoList list = folder.entryInfoList();
    std::sort(list.begin(), list.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName() < b.fileName();
    });
    return list;
}
