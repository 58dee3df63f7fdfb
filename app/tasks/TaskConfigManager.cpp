#include "TaskConfigManager.h"

#include "ModulePaths.h"

#include <QFileInfo>

TaskConfigManager::TaskConfigManager(QObject *parent)
    : TaskConfigManager(QString::fromStdString(trelvo::paths::executableDir()), parent)
{
}

TaskConfigManager::TaskConfigManager(const QString &programDir, QObject *parent)
    : QObject(parent), m_settings(QFileInfo(programDir).absoluteFilePath())
{
    m_printModes.load(QFileInfo(programDir).absoluteFilePath() + "/System/CfDpiDef.ini");
}
