/*
 * Ties the task settings and the print-mode table to one program folder, made absolute.
 */
#include "TaskConfigManager.h"

#include <QFileInfo>

TaskConfigManager::TaskConfigManager(const QString &programDir, QObject *parent)
    : QObject(parent), m_settings(QFileInfo(programDir).absoluteFilePath())
{
    m_printModes.load(QFileInfo(programDir).absoluteFilePath() + "/System/CfDpiDef.ini");
}
