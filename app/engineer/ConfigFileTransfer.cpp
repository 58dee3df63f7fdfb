#include "ConfigFileTransfer.h"

#include "AtomicFile.h"
#include "BoardCopy.h"
#include "IAppCenterConfig.h"
#include "ParamFileSwitch.h"
#include "ParamXmlHelper.h"
#include "QtGbk.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A file the operator agreed to replace is replaced whole or not at all.
bool copyReplacing(const QString &path, const QString &destination)
{
    return trelvo::paths::copyFileAtomically(QFile::encodeName(path).toStdString(),
                                             QFile::encodeName(destination).toStdString());
}

} // namespace

ConfigFileTransfer::ExportResult ConfigFileTransfer::exportConfig(const QString &source, const QString &destination)
{
    if (!copyReplacing(source, destination))
        return ExportResult::CopyFailed;
    const QString name = QFileInfo(destination).fileName();
    ParamXmlHelper *xml = ParamXmlHelper::instance();
    if (xml->getConfigName(destination) != name && !xml->setConfigName(destination, name))
        XLOG_WARN(QStringLiteral("Cannot set the configuration name of ") + destination);
    return ExportResult::Exported;
}

ConfigFileTransfer::ImportResult ConfigFileTransfer::importConfig(IAppCenterConfig *config, const QString &appDir,
                                                                  TLHANDLE handle, const QString &address,
                                                                  const QString &chosen, int *code, QString *why)
{
    if (code)
        *code = 0;
    const QString name = QFileInfo(chosen).fileName();
    const QString destination = appDir + QStringLiteral("/SoftConfig/") + name;
    const bool same = QFileInfo(chosen).canonicalFilePath() == QFileInfo(destination).canonicalFilePath()
                      && QFileInfo::exists(destination);
    if (!same && !copyReplacing(chosen, destination))
        return ImportResult::CopyFailed;
    const QString before = config->path();
    if (!config->setPath(name)) {
        XLOG_ERROR(QStringLiteral("Cannot make %1 the current configuration: the settings file cannot be written")
                       .arg(name));
        return ImportResult::NotCurrent;
    }
    if (config->loadConfigSel() >= 3)
        return ImportResult::Imported;
    if (config->loadConfigSel() == BoardCopy::kConfigOnBoard) {
        const ParamFileSwitch::Outcome outcome = ParamFileSwitch::toBoard(handle, config, destination);
        if (outcome.switched)
            return ImportResult::Imported;
        if (!config->setPath(before))
            XLOG_ERROR(QStringLiteral("The parameter file switch not taken back: ") + before);
        if (why)
            *why = outcome.why;
        return ImportResult::Refused;
    }
    const std::optional<std::string> gbk = trelvo::text::toGbkChecked(chosen);
    const int result = gbk ? tlBackupCfgPara(handle, gbk->c_str()) : int(TL_ERR_PARAMETER);
    if (code)
        *code = result;
    if (result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to store %1 on board %2: result %3").arg(chosen, address).arg(result));
        return ImportResult::StoreFailed;
    }
    XLOG_INFO(QStringLiteral("Parameter file %1 stored on board %2").arg(name, address));
    return ImportResult::Imported;
}

ConfigFileTransfer::BinResult ConfigFileTransfer::loadBin(const QString &path, QByteArray *block)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BinResult::OpenFailed;
    const QByteArray data = file.read(kBlockSize);
    if (data.size() != kBlockSize)
        return BinResult::Short;
    *block = data;
    return BinResult::Loaded;
}
