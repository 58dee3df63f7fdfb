#include "ParamFileSwitch.h"

#include "BoardCopy.h"
#include "CPrintParam.h"
#include "DeviceCommand.h"
#include "EngineerSaveRoads.h"
#include "EngineerTexts.h"
#include "IAppCenterConfig.h"
#include "DelayedBoardStores.h"
#include "RecordText.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

// Why the file could not be settled, for the operator.
QString unsettled(const EngineerSaveRoads::Settled &s, const QString &path)
{
    using F = EngineerSaveRoads::Failure;
    switch (s.failure) {
    case F::OpenFailed:
        return EngineerTexts::translate("The parameter file was not switched: %1 cannot be read.").arg(path);
    case F::ParseFailed:
        return EngineerTexts::translate("The parameter file was not switched: %1 is not well-formed XML.").arg(path);
    case F::RefusedName:
        return EngineerTexts::translate("The parameter file was not switched: it names %1, which is not a file name "
                                        "of the program folder.")
            .arg(s.refused);
    case F::WaveNotFound:
        return EngineerTexts::translate("The parameter file was not switched: its waveform folder %1 is not in the "
                                        "program's wave folder.")
            .arg(s.refused);
    case F::CleanNotFound:
        return EngineerTexts::translate("The parameter file was not switched: its cleaning file %1 is not in the "
                                        "program's Action folder.")
            .arg(s.refused);
    case F::WriteFailed:
    case F::None:
        break;
    }
    return EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(path);
}

} // namespace

ParamFileSwitch::Outcome ParamFileSwitch::apply(TLHANDLE handle, IAppCenterConfig *center, const QString &path)
{
    Outcome out;
    const QString name = QFileInfo(path).fileName();
    // A store of the record still on its way would put the old file's
    // values over the new one.
    DelayedBoardStores::finish();
    const int mode = center->loadConfigSel();
    const bool keptOnBoard = mode == BoardCopy::kConfigOnBoard;
    const bool boardThere = DeviceCommand::isValid(handle);
    if (keptOnBoard && !boardThere) {
        XLOG_WARN(QStringLiteral("Parameter file %1 not switched: the printer is not connected").arg(name));
        out.why = EngineerTexts::translate("The parameter file was not switched: the printer is not connected, and "
                                           "its copy of the parameters would come back at the next start.");
        return out;
    }
    const EngineerSaveRoads::Settled settled = EngineerSaveRoads::settleParamFile(path, center->appDirPath());
    if (!settled.ok) {
        XLOG_ERROR(settled.error);
        out.why = unsettled(settled, path);
        return out;
    }
    XLOG_INFO(QStringLiteral("Config file written successfully: ") + path);
    // The values the name stands for.
    auto values = std::make_unique<TL_PRINTER_CONFIG>();
    if (!CPrintParam().loadConfigFile(QFile::encodeName(path).constData(), *values)) {
        XLOG_ERROR(QStringLiteral("Parameter file %1 not switched: it is no parameter file").arg(path));
        out.why = EngineerTexts::translate("The parameter file was not switched: %1 is not a parameter file.").arg(path);
        return out;
    }
    if (RecordText::read(values->stUiConfig.szName).isEmpty())
        RecordText::write(values->stUiConfig.szName, name);

    const QString before = center->path();
    if (!center->setPath(name)) {
        out.why = EngineerTexts::settingsNotWritten(EngineerTexts::kParamFileNotSwitched, center->appDirPath());
        return out;
    }
    const auto takeBack = [&] {
        if (!center->setPath(before))
            XLOG_ERROR(QStringLiteral("The parameter file switch not taken back: ") + before);
    };
    if (boardThere && mode < 3) {
        if (const int result = BoardCopy::storeFile(handle, center, path); result != 0) {
            XLOG_ERROR(QStringLiteral("Failed to backup file to params: %1 (result %2)").arg(path).arg(result));
            takeBack();
            out.why = EngineerTexts::translate("The parameter file was not switched: the printer did not store it "
                                               "(result %1).")
                          .arg(result);
            return out;
        }
    }
    // Where the board's copy is not the record's source, the file's values
    // are, with the cleaning file's path.
    const QString clean = settled.hasClean ? settled.clean : center->clean();
    if (!keptOnBoard) {
        const auto file = [&values, &clean](TL_PRINTER_CONFIG &record) {
            record = *values;
            return recordCleaning(clean)(record);
        };
        if (!ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(handle, nullptr, file, "parameter file"))) {
            takeBack();
            out.why = EngineerTexts::translate("The parameter file was not switched: its parameters could not be "
                                               "stored.");
            return out;
        }
    }
    out.switched = true;

    // The settings follow the file once the record holds it.
    bool followed = true;
    if (settled.hasWave) {
        followed = center->setWaveDir(settled.waveDir);
        XLOG_INFO(QStringLiteral("sWaveCfgPathName:") + settled.waveDir);
    }
    if (settled.hasClean)
        followed = center->setClean(settled.clean) && followed;
    if (!followed) {
        // The next start would pair the new file with the old folder or cleaning file.
        const QString ini = center->appDirPath() + QStringLiteral("/System/DeviceConfig.ini");
        XLOG_ERROR(QStringLiteral("The settings did not follow the parameter file: cannot write ") + ini);
        out.warning = EngineerTexts::translate("The waveform folder and cleaning file of the parameter file were not "
                                               "stored: %1 cannot be written.")
                          .arg(ini);
    }
    // The board's record takes the cleaning file's path, and the board that
    // record; one that holds it already is not stored again.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (keptOnBoard && ConfigRecordEdit::read(handle, record.get(), "cleaning file")) {
        auto cleaned = std::make_unique<TL_PRINTER_CONFIG>(*record);
        recordCleaning(clean)(*cleaned);
        if (std::memcmp(record.get(), cleaned.get(), sizeof *cleaned) != 0
            && ConfigRecordEdit::tookRecord(
                ConfigRecordEdit::apply(handle, nullptr, recordCleaning(clean), "cleaning file"))) {
            if (const int stored = BoardCopy::storeRecord(handle, center); stored != 0)
                XLOG_ERROR(QStringLiteral("The cleaning file of %1 not stored on the board (result %2): the next "
                                          "connection writes it")
                               .arg(name)
                               .arg(stored));
        }
    }
    return out;
}

ConfigRecordEdit::Change ParamFileSwitch::recordCleaning(const QString &clean)
{
    return [clean](TL_PRINTER_CONFIG &record) {
        char *field = record.stCommonConfig.sCleanCfgPathName;
        if (!EngineerSaveRoads::cleanRecordPath(clean, field, sizeof record.stCommonConfig.sCleanCfgPathName))
            XLOG_ERROR(QStringLiteral("Cleaning file name does not fit the configuration: ") + clean);
        return true;
    };
}
