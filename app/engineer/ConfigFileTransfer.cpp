/*
 * Exports the current parameter file, imports another one as the configuration, and loads a raw
 * board block into memory. Export works on files alone, while import reads the chosen file up to a
 * size limit and hands its bytes to ParamFileSwitch, which makes or refuses the switch. No state
 * is kept between calls; the returned enum tells the caller how far the step got.
 */
#include "ConfigFileTransfer.h"

#include "AtomicFile.h"
#include "EngineerSaveRoads.h"
#include "IAppCenterConfig.h"
#include "ParamFileSwitch.h"
#include "ParamXmlHelper.h"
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
    // The copy already stands here, so a name that cannot be set is only logged and the export
    // still counts.
    if (xml->getConfigName(destination) != name && !xml->setConfigName(destination, name))
        XLOG_WARN(QStringLiteral("Cannot set the configuration name of ") + destination);
    return ExportResult::Exported;
}

ConfigFileTransfer::ImportResult ConfigFileTransfer::importConfig(IAppCenterConfig *config, TLHANDLE handle,
                                                                  const QString &chosen, QString *why)
{
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly))
        return ImportResult::CopyFailed;
    // One byte past the limit is read: a larger file still shows as too long, yet no more than
    // that is held in memory.
    const QByteArray content = file.read(EngineerSaveRoads::kMaxFileBytes + 1);
    file.close();
    const ParamFileSwitch::Outcome outcome = ParamFileSwitch::applyContent(handle, config, QFileInfo(chosen).fileName(),
                                                                           content, config->loadConfigSel(), chosen);
    if (!outcome.switched) {
        if (why)
            *why = outcome.why;
        return ImportResult::Refused;
    }
    // After a switch, why carries a warning, so callers must go by the result and not by whether
    // why is empty.
    if (why)
        *why = outcome.warning;
    return ImportResult::Imported;
}

ConfigFileTransfer::BinResult ConfigFileTransfer::loadBin(const QString &path, QByteArray *block)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return BinResult::OpenFailed;
    // A file of 5000 bytes loads its first 4096; one of 4000 bytes is Short.
    const QByteArray data = file.read(kBlockSize);
    if (data.size() != kBlockSize)
        return BinResult::Short;
    *block = data;
    return BinResult::Loaded;
}
