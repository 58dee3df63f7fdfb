/*
 * Carries out the engineering page's longer board jobs: storing the configuration, storing a
 * parameter file, and saving the board's parameter block to disk. Each job runs its steps in order
 * and stops at the first that fails. The file and export jobs return an enum naming the failed
 * step, while the configuration store reports through the log and posted events. No state is kept
 * between calls.
 */
#include "EngineerBoardStore.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "CBoardParam.h"
#include "EngineerTexts.h"
#include "ModulePaths.h"
#include "ParamXmlHelper.h"
#include "DelayedBoardStores.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "XLogger.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>

#include <cstring>

bool EngineerBoardStore::storeConfigOnBoard(TLHANDLE handle, const QString &address)
{
    // The configuration is fetched when the store runs, so the board gets the one current then,
    // not a snapshot from the moment of the Save.
    const int result = BoardCopy::storeRecord(handle, AppCenterEnvConfig::instance()->config());
    XLOG_FOR(result == 0 ? XLogger::Info : XLogger::Error, "backupParamsToBoard",
             QStringLiteral("Configuration stored on board %1: result %2").arg(address).arg(result));
    // Closed on success and failure alike, and before the error box is asked for, so that the wait
    // box does not stay open beside it.
    TLDialog::cancelIfOpen(TLDialog::ModeWait);
    // Another program's copy on the board is asked about by the main window.
    if (result != 0 && result != BoardCopy::kCopyChangedElsewhere) {
        TLEvent::post(tlevent::ShowMessage{EngineerTexts::translate("information"),
                                           EngineerTexts::translate("Backup parameters error!"),
                                           EngineerTexts::translate("Yes"), false, EngineerTexts::translate("No"),
                                           false, 0});
    }
    // True after a failed store as well; the failure is told by the log and the message above, so
    // callers cannot read the outcome from this value.
    return true;
}

EngineerBoardStore::FileResult EngineerBoardStore::storeParamFile(TLHANDLE handle, const QString &address,
                                                                  const QString &appDir, const QString &fileName)
{
    // The name is appended to the SoftConfig path and may be written into the file, so anything
    // but a plain file name is turned down before the disk is touched.
    if (!trelvo::paths::isPlainFileName(fileName.toStdString()))
        return FileResult::BadName;
    const QString path = appDir + QStringLiteral("/SoftConfig/") + fileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        XLOG_ERROR(QStringLiteral("Failed to open file: ") + path);
        return FileResult::OpenFailed;
    }
    QDomDocument doc;
    // The parsed document is not used further; parsing only keeps a malformed file from reaching
    // the board.
    if (!doc.setContent(file.readAll())) {
        XLOG_ERROR(QStringLiteral("XML parse failed: ") + path);
        return FileResult::ParseFailed;
    }
    // Closed here because setConfigName() below may rewrite the same path.
    file.close();
    ParamXmlHelper *xml = ParamXmlHelper::instance();
    // A file without the name is stored as it is.
    if (xml->hasParam(path, QStringLiteral("szName")) && xml->getConfigName(path) != fileName) {
        // The name is changed in the file on disk, before the board store, and is not put back if
        // that store fails.
        if (!xml->setConfigName(path, fileName)) {
            XLOG_ERROR(QStringLiteral("Failed to write file: ") + path);
            return FileResult::WriteFailed;
        }
        XLOG_INFO(QStringLiteral("Config file written successfully: ") + fileName);
    }
    // A store of the record still on its way goes first: after the file it
    // would put the record back over it.
    DelayedBoardStores::finish();
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    const int result = BoardCopy::storeFile(handle, center, path, fileName, center->loadConfigSel());
    if (result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to backup file to params: %1 (board %2, result %3)")
                       .arg(path, address)
                       .arg(result));
        return FileResult::StoreFailed;
    }
    XLOG_INFO(QStringLiteral("Parameter file %1 stored on board %2").arg(fileName, address));
    return FileResult::Stored;
}

// The sleep function is given to the block before the read starts. A failed read returns before
// path is opened, so an existing file there is left as it was.
EngineerBoardStore::ExportResult EngineerBoardStore::exportBlock(TLHANDLE handle, const QString &path,
                                                                 const DeviceWait::Sleep &sleep)
{
    CBoardParam block;
    block.setSleep(sleep);
    if (!block.ReadBoardParam(handle))
        return ExportResult::ReadFailed;
    return writeBlock(block, path);
}

EngineerBoardStore::ExportResult EngineerBoardStore::writeBlock(const CBoardParam &block, const QString &path)
{
    QSaveFile out(path);
    // The order matters: a failed open or a short write skips commit(), and a QSaveFile destroyed
    // without a commit drops its temporary file, so an earlier file at path survives.
    const bool written = out.open(QIODevice::WriteOnly)
                         && out.write(reinterpret_cast<const char *>(block.data()), block.length()) == block.length()
                         && out.commit();
    if (!written) {
        XLOG_ERROR(QStringLiteral("Cannot write the board parameter file ") + path);
        return ExportResult::WriteFailed;
    }
    return ExportResult::Exported;
}

// The result is never null: a source without data gives an empty block, which callers can tell by
// HasData().
std::unique_ptr<CBoardParam> EngineerBoardStore::copyOf(const CBoardParam &block)
{
    auto copy = std::make_unique<CBoardParam>();
    if (block.HasData()) {
        // The copy gets a buffer of its own, so it does not depend on the lifetime of the source;
        // the buffer is handed to SetData() and not freed here.
        auto *bytes = new uint8_t[block.length()];
        std::memcpy(bytes, block.data(), block.length());
        copy->SetData(bytes, block.length());
    }
    return copy;
}
