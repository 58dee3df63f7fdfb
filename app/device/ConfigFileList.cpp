#include "ConfigFileList.h"

#include "ConfigFileBackup.h"
#include "IAppCenterConfig.h"

#include <QComboBox>
#include <QDir>

QStringList ConfigFileList::validFiles(const QString &appDir, IAppCenterConfig *config)
{
    const QDir dir(appDir + QStringLiteral("/SoftConfig/"));
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase);
    ConfigFileBackup check(nullptr, config);
    QStringList names;
    for (const QFileInfo &info : entries)
        if (check.checkCongfigFile(info.absoluteFilePath()))
            names << info.fileName();
    return names;
}

void ConfigFileList::fill(QComboBox *combo, const QString &appDir, IAppCenterConfig *config, int showConfigMode)
{
    if (!combo)
        return;
    const QStringList names = validFiles(appDir, config);
    combo->clear();
    const QString current = config->path();
    if (showConfigMode == 1) {
        combo->addItem(current);
        return;
    }
    combo->addItems(names);
    const int index = names.indexOf(current);
    combo->setCurrentIndex(index >= 0 ? index : (names.isEmpty() ? -1 : 0));
}

void ConfigFileList::fillWithStored(QComboBox *combo, IAppCenterConfig *config, const QString &storedName)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItem(config->path());
    combo->addItem(storedName);
    combo->setCurrentIndex(0);
}
