/*
 * Gathers the parts of a configuration pack and writes them through ConfigPack into one file.
 * build reads the three required sources before it opens the output, then adds the optional ones,
 * and commits at the very end. The first failure clears ok or returns at once, so the commit is
 * reached only with every entry written. readPowerOnBlock is a separate step that a caller runs
 * beforehand when the block is to come from the board instead of a file.
 */
#include "ConfigPackBuilder.h"

#include "CBoardParam.h"
#include "ConfigPack.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A whole source file; false when it cannot be opened (logged with what it
// is) or is empty.
bool readSource(const char *what, const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_FOR(XLogger::Error, "mergeFiles", QStringLiteral("Failed to open %1: %2").arg(QLatin1String(what), path));
        return false;
    }
    *data = file.readAll();
    // An empty source counts as a failure, though only a failed open is logged here.
    return !data->isEmpty();
}

} // namespace

bool ConfigPackBuilder::build(const QString &outputPath, const ConfigPackSources &sources)
{
    QByteArray config, powerOn, clean;
    if (!readSource("config file", sources.configPath, &config))
        return false;
    QString powerOnName = QString::fromLatin1(kBoardBlockName);
    // The chosen file wins over powerOnBlock; the bytes are looked at only when no path is given.
    if (sources.powerOnPath.isEmpty()) {
        powerOn = sources.powerOnBlock;
        if (powerOn.isEmpty())
            return false;
    } else {
        if (!readSource("action file", sources.powerOnPath, &powerOn))
            return false;
        powerOnName = QFileInfo(sources.powerOnPath).fileName();
    }
    if (!readSource("clean file", sources.cleanPath, &clean))
        return false;

    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly)) {
        XLOG_FOR(XLogger::Error, "mergeFiles", QStringLiteral("Failed to open output file: ") + outputPath);
        return false;
    }
    const auto entry = [&out](quint32 type, const QByteArray &data, const QString &name) {
        return ConfigPack::writeEntry(out, type, data, name);
    };
    // The && chain fixes the order of the entries and stops at the first one that fails.
    bool ok = entry(ConfigPack::ParamFile, config, QFileInfo(sources.configPath).fileName())
              && entry(ConfigPack::PowerOnBlock, powerOn, powerOnName)
              && entry(ConfigPack::CleanFile, clean, QFileInfo(sources.cleanPath).fileName());

    // Only a missing file is skipped. One that exists but is empty or cannot be opened fails the
    // whole build.
    if (ok && !sources.subConfigPath.isEmpty() && QFileInfo::exists(sources.subConfigPath)) {
        QByteArray sub;
        ok = readSource("config2 file", sources.subConfigPath, &sub)
             && entry(ConfigPack::SubConfig, sub, QFileInfo(sources.subConfigPath).fileName());
    }
    if (ok && !sources.waveFolderPath.isEmpty() && QFileInfo::exists(sources.waveFolderPath)) {
        const QDir folder(sources.waveFolderPath);
        const QString nodes = folder.filePath(QStringLiteral("PWV.bat"));
        const QString settings = folder.filePath(QStringLiteral("PW.bat"));
        if (!QFileInfo(sources.waveFolderPath).isDir() || !QFileInfo(nodes).isFile()
            || !QFileInfo(settings).isFile()) {
            XLOG_FOR(XLogger::Error, "mergeFiles", QStringLiteral("wave path error:") + sources.waveFolderPath);
            ok = false;
        } else {
            // cleanPath drops a trailing slash: "waves/A/" would give an empty file name,
            // "waves/A" gives "A". Both wave entries carry this folder name, so only their type
            // tells them apart.
            const QString name = QFileInfo(QDir::cleanPath(sources.waveFolderPath)).fileName();
            QByteArray nodeData, settingData;
            // The first wave entry is written before the second file is read; if that read fails,
            // the missing commit discards both.
            ok = readSource("PWVfile", nodes, &nodeData) && entry(ConfigPack::WaveNodes, nodeData, name)
                 && readSource("PWfile", settings, &settingData)
                 && entry(ConfigPack::WaveSettings, settingData, name);
        }
    }
    // Unless committed, the temporary file goes with out.
    if (!ok)
        return false;
    if (!out.commit()) {
        XLOG_FOR(XLogger::Error, "mergeFiles", QStringLiteral("Failed to write output file: ") + outputPath);
        return false;
    }
    return true;
}

bool ConfigPackBuilder::readPowerOnBlock(TLHANDLE handle, QByteArray *block, const DeviceWait::Sleep &sleep)
{
    // param lives only for this call, so its bytes are copied out, and block is touched only after
    // a successful read.
    CBoardParam param;
    param.setSleep(sleep);
    if (!param.ReadBoardParam(handle))
        return false;
    *block = QByteArray(reinterpret_cast<const char *>(param.data()), int(param.length()));
    return true;
}
