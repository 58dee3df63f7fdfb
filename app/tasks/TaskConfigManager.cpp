#include "TaskConfigManager.h"

#include "ModulePaths.h"
#include "PrnFormat.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A decimal that does not fit 32 bits counts as 0.
int toInt32(const QString &digits)
{
    bool ok = false;
    const int v = digits.toInt(&ok);
    return ok ? v : 0;
}

} // namespace

TaskConfigManager::TaskConfigManager(QObject *parent)
    : TaskConfigManager(QString::fromStdString(trelvo::paths::executableDir()), parent)
{
}

TaskConfigManager::TaskConfigManager(const QString &programDir, QObject *parent)
    : QObject(parent), m_programDir(QFileInfo(programDir).absoluteFilePath()),
      m_settings(m_programDir + "/System/taskConfig.ini", QSettings::IniFormat)
{
    m_settings.setIniCodec("UTF8");
    if (!QFileInfo::exists(m_settings.fileName()))
        writeDefaults();
    loadPrintModes(m_programDir + "/System/CfDpiDef.ini");
    m_reverse = readTaskReverse();
    m_horizontalMirror = readTaskHorizontalMirror();
}

bool TaskConfigManager::GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info)
{
    if (!info)
        return false;
    switch (prn::readHeader(QFile::encodeName(path).toStdString(), info)) {
    case prn::ReadStatus::Ok:
        return true;
    case prn::ReadStatus::NoFile:
        XLOG_ERROR("File:" + path + "does not exist!");
        return false;
    case prn::ReadStatus::OpenFailed:
        XLOG_ERROR("File [" + path + " ] open failed!");
        return false;
    case prn::ReadStatus::ShortFlag:
        XLOG_ERROR("Failed to read prn file flag!");
        return false;
    case prn::ReadStatus::ShortHeader:
    case prn::ReadStatus::Rejected:
        break;
    }
    return false;
}

void TaskConfigManager::setTaskReverse(bool v)
{
    write("task", "isReverse", v);
    m_reverse = v;
}

void TaskConfigManager::setTaskHorizontalMirror(bool v)
{
    write("task", "isHorizontalMirror", v);
    m_horizontalMirror = v;
}

QVariant TaskConfigManager::read(const char *group, const char *key, const QVariant &def) const
{
    // Another instance may have written the file: read it afresh.
    m_settings.sync();
    return m_settings.value(QLatin1String(group) + '/' + QLatin1String(key), def);
}

void TaskConfigManager::write(const QString &group, const QString &key, const QVariant &value)
{
    m_settings.beginGroup(group);
    m_settings.setValue(key, value);
    m_settings.endGroup();
    m_settings.sync();
}

QVariant TaskConfigManager::value(const QString &key, const QVariant &defaultValue) const
{
    m_settings.sync();
    return m_settings.value(key, defaultValue);
}

void TaskConfigManager::setValue(const QString &key, const QVariant &value, const QString &group)
{
    write(group, key, value);
}

void TaskConfigManager::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

void TaskConfigManager::writeDefaults()
{
    const std::pair<const char *, QVariant> task[] = {
        {"nPage", 1}, {"nXPage", 1}, {"fXSpace", 0.0}, {"nYPage", 1}, {"fYSpace", 0.0},
        {"bRegionalPrint", false}, {"isReverse", false}, {"isHorizontalMirror", false},
        {"isVerticalMirror", false},
    };
    const std::pair<const char *, QVariant> qr[] = {
        {"eLevel", 0}, {"isFlg", false}, {"isFile", false}, {"szText", QString()}, {"nTextAdd", 0},
        {"szLogoPath", QString()}, {"eMode", 0}, {"nBarHeight", 0}, {"nRotateAngle", 0}, {"nVersion", 0},
        {"nBlackmargin", 0}, {"nWritemargin", 0}, {"isHorizontalMirror", false}, {"isVerticalMirror", false},
        {"nXPos", 0}, {"nYPos", 0}, {"nW", 0}, {"nH", 0},
    };
    for (const auto &kv : task)
        write("task", kv.first, kv.second);
    for (const auto &kv : qr)
        write("QRCode", kv.first, kv.second);
}

void TaskConfigManager::loadPrintModes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    static const QRegularExpression section(QStringLiteral("^\\[(\\d+x\\d+)\\]$"));
    static const QRegularExpression modeNum(QStringLiteral("^ModeNum\\s*=\\s*(\\d+)$"));
    static const QRegularExpression pass(QStringLiteral("^Pass_(\\d+)\\s*=\\s*(\\d+)$"));
    // A pass index is bounded: the list is indexed by it.
    constexpr int kMaxModes = 1024;
    QTextStream in(&file);
    PrintMode *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        QRegularExpressionMatch m;
        if ((m = section.match(line)).hasMatch()) {
            current = &m_printModes[m.captured(1)];
            *current = PrintMode{};
        } else if ((m = modeNum.match(line)).hasMatch()) {
            if (current)
                current->modeCount = toInt32(m.captured(1));
        } else if ((m = pass.match(line)).hasMatch()) {
            const int index = toInt32(m.captured(1));
            if (!current || index < 0 || index >= kMaxModes)
                continue;
            while (current->passes.size() <= index)
                current->passes.append(0);
            current->passes[index] = toInt32(m.captured(2));
        }
    }
}

int TaskConfigManager::getPass0(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_printModes.find(QString("%1x%2").arg(xdpi).arg(ydpi));
    if (it == m_printModes.end()) {
        XLOG_ERROR("Failed to read Pass count!");
        return 0;
    }
    return it->second.passes.isEmpty() ? 0 : it->second.passes.first();
}

QList<int> TaskConfigManager::getPassList(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_printModes.find(QString("%1x%2").arg(xdpi).arg(ydpi));
    return it == m_printModes.end() ? QList<int>() : it->second.passes;
}
