#pragma once
#include "IAppCenterConfig.h"

#include <QFileInfoList>
#include <QObject>

// Checks parameter XML files, keeps a copy of the current one in "Back" and
// puts a copy from "Back" in place when the current file is missing or
// broken. Every copy goes through a temporary file and a rename, so a failed
// copy leaves the old file whole; the current-file setting changes only after
// the copy succeeded.
class ConfigFileBackup : public QObject
{
    Q_OBJECT
public:
    // config: the device settings store; null for the process-wide one.
    explicit ConfigFileBackup(QObject *parent = nullptr, IAppCenterConfig *config = nullptr);

    // True when the file opens and parses as well-formed XML.
    bool checkCongfigFile(const QString &path);
    bool checkCurrentCongfigFile();
    // Copies a valid file into "Back" (one backup per file name).
    bool backupConfigFile(const QString &path);
    bool backupCurrentConfigFile();
    // Copies a valid file into "SoftConfig" and makes it the current one.
    bool repleaseCurrentConfigFile(const QString &path);
    // Restores the current configuration from the backups: the backup of
    // the same name first, whether the current file is broken or missing,
    // then the others newest first.
    bool setCurrentConfigFileFromBackup();

    QString backupDir();
    // "*.xml" files of a folder, newest first, equal times by name.
    static QFileInfoList backupsInOrder(const QString &dir);

private:
    IAppCenterConfig *config();
    // Whether the file opens and parses; the operations log what it found,
    // so that their records carry their own names.
    enum XmlState { XmlValid, XmlUnreadable, XmlMalformed };
    static XmlState xmlState(const QString &path);

    IAppCenterConfig *m_config;
};
