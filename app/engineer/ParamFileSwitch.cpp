#include "ParamFileSwitch.h"

#include "AtomicFile.h"
#include "BoardCopy.h"
#include "CPrintParam.h"
#include "ConfigRecordNotice.h"
#include "DelayedBoardStores.h"
#include "DeviceCommand.h"
#include "EngineerSaveRoads.h"
#include "EngineerTexts.h"
#include "IAppCenterConfig.h"
#include "ModulePaths.h"
#include "ParamSwitchNote.h"
#include "RecordText.h"
#include "StagedFile.h"
#include "XLogger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>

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

// What a switch has changed so far, taken back when a later step refuses it.
struct Made
{
    TLHANDLE handle = 0;
    IAppCenterConfig *center = nullptr;
    QString path;
    int mode = 0;
    std::unique_ptr<TL_PRINTER_CONFIG> record; // the record before
    bool named = false;
    bool onBoard = false;
    bool recordChanged = false;
    QString noted;              // the program folder whose note tells of the switch
    QString placed;             // the file put in place, with what it held before
    std::optional<QByteArray> replaced;

    void takeBack()
    {
        if (recordChanged && record) {
            const TL_PRINTER_CONFIG before = *record;
            const auto back = [&before](TL_PRINTER_CONFIG &r) {
                r = before;
                return true;
            };
            if (!ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(handle, nullptr, back, "parameter file taken back")))
                XLOG_ERROR(QStringLiteral("The record of the parameter file switch not taken back"));
        }
        // The board keeps the file it held, as the record does.
        if (onBoard && BoardCopy::storeRecord(handle, center, BoardCopy::Overwrite::Anyway) != 0)
            XLOG_ERROR(QStringLiteral("The board's copy of the parameter file switch not taken back"));
        if (named && (!center->setPath(path) || (center->loadConfigSel() != mode && !center->setLoadConfigSel(mode))))
            XLOG_ERROR(QStringLiteral("The parameter file switch not taken back: ") + path);
        if (!placed.isEmpty()
            && !(replaced ? trelvo::paths::writeFileAtomically(QFile::encodeName(placed).toStdString(),
                                                                replaced->constData(), size_t(replaced->size()))
                          : QFile::remove(placed)))
            XLOG_ERROR(QStringLiteral("The file of the parameter file switch not taken back: ") + placed);
        if (!noted.isEmpty())
            ParamSwitchNote::clear(noted);
    }
};

} // namespace

ParamFileSwitch::Outcome ParamFileSwitch::apply(TLHANDLE handle, IAppCenterConfig *center, const QString &path,
                                                int mode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(QStringLiteral("Failed to open file: ") + path);
        EngineerSaveRoads::Settled s;
        s.failure = EngineerSaveRoads::Failure::OpenFailed;
        return {false, unsettled(s, path), QString()};
    }
    return applyContent(handle, center, QFileInfo(path).fileName(), file.read(EngineerSaveRoads::kMaxFileBytes + 1),
                        mode);
}

ParamFileSwitch::Outcome ParamFileSwitch::applyContent(TLHANDLE handle, IAppCenterConfig *center, const QString &name,
                                                       const QByteArray &content, int mode, const QString &source)
{
    Outcome out;
    const QString appDir = center->appDirPath();
    const QString folder = appDir + QStringLiteral("/SoftConfig");
    const QString path = folder + QLatin1Char('/') + name;
    // The file at fault when the content is refused: not the one of that
    // name in "SoftConfig", which stays whole.
    const QString read = source.isEmpty() ? path : source;
    // A store of the record still on its way would put the old file's
    // values over the new one.
    DelayedBoardStores::finish();
    const bool keptOnBoard = mode == BoardCopy::kConfigOnBoard;
    const bool boardThere = DeviceCommand::isValid(handle);
    if (keptOnBoard && !boardThere) {
        XLOG_WARN(QStringLiteral("Parameter file %1 not switched: the printer is not connected").arg(name));
        out.why = EngineerTexts::translate("The parameter file was not switched: the printer is not connected, and "
                                           "its copy of the parameters would come back at the next start.");
        return out;
    }
    if (!trelvo::paths::isPlainFileName(name.toStdString())) {
        XLOG_ERROR(QStringLiteral("Parameter file not switched: refused name ") + name);
        out.why = EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(path);
        return out;
    }
    const EngineerSaveRoads::Settled settled = EngineerSaveRoads::settle(content, name, appDir);
    if (!settled.ok) {
        XLOG_ERROR(settled.error + QStringLiteral(" (") + read + QLatin1Char(')'));
        out.why = unsettled(settled, read);
        return out;
    }
    // Beside its place, under a name the start's clean-up removes: the file
    // of that name stays as it is until the switch is made.
    trelvo::paths::StagedFile staged;
    if (!QDir().mkpath(folder)
        || !staged.stage(QFile::encodeName(path).toStdString(), settled.content.constData(),
                         static_cast<std::size_t>(settled.content.size()))) {
        XLOG_ERROR(QStringLiteral("Parameter file not switched: cannot stage ") + path);
        out.why = EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(path);
        return out;
    }
    const QString stagedPath = QFile::decodeName(QByteArray::fromStdString(staged.temporaryPath()));
    ParamSwitchNote::reach(ParamSwitchNote::Step::Staged);
    // The values the name stands for.
    auto values = std::make_unique<TL_PRINTER_CONFIG>();
    if (!CPrintParam().loadConfigFile(staged.temporaryPath().c_str(), *values)) {
        XLOG_ERROR(QStringLiteral("Parameter file %1 not switched: it is no parameter file").arg(read));
        out.why = EngineerTexts::translate("The parameter file was not switched: %1 is not a parameter file.").arg(read);
        return out;
    }
    if (RecordText::read(values->stUiConfig.szName).isEmpty())
        RecordText::write(values->stUiConfig.szName, name);
    ParamSwitchNote::reach(ParamSwitchNote::Step::Checked);

    // From here on no other road reads or stores the record until the
    // switch is made or refused.
    const ConfigRecordEdit::Hold hold;
    Made made;
    made.handle = handle;
    made.center = center;
    made.path = center->path();
    made.mode = center->loadConfigSel();
    made.record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(handle, made.record.get(), "parameter file switch"))
        made.record.reset();
    const QString clean = settled.hasClean ? settled.clean : center->clean();
    // The settings name the file last: settings that cannot be written
    // refuse the switch before anything changes.
    if (!center->setPath(made.path)) {
        out.why = EngineerTexts::settingsNotWritten(EngineerTexts::kParamFileNotSwitched, appDir);
        return out;
    }
    // Noted whole before the first change, so that the next start finishes
    // or undoes a switch cut short.
    ParamSwitchNote::Switch note;
    note.from = made.path;
    note.fromMode = made.mode;
    note.to = name;
    note.mode = mode;
    note.staged = stagedPath;
    note.target = path;
    note.digest = QCryptographicHash::hash(settled.content, QCryptographicHash::Sha256).toHex();
    if (made.record)
        note.recordBefore = QByteArray(reinterpret_cast<const char *>(made.record.get()), sizeof *made.record);
    note.boardThere = boardThere;
    note.waveDir = settled.waveDir;
    note.hasWave = settled.hasWave;
    note.clean = settled.clean;
    note.hasClean = settled.hasClean;
    if (!ParamSwitchNote::write(appDir, note)) {
        XLOG_ERROR(QStringLiteral("Parameter file not switched: cannot write ") + ParamSwitchNote::path(appDir));
        out.why = EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(ParamSwitchNote::path(appDir));
        return out;
    }
    made.noted = appDir;
    ParamSwitchNote::reach(ParamSwitchNote::Step::Noted);
    if (boardThere && mode < BoardCopy::kConfigNotOnBoard) {
        if (const int result = BoardCopy::storeFile(handle, center, stagedPath, name, mode);
            result == BoardCopy::kCopyChangedElsewhere) {
            // The record took another program's store: it goes back to the
            // record of before; the board keeps that store until the
            // operator answers which stays.
            made.recordChanged = true;
            made.takeBack();
            out.why = EngineerTexts::translate("The parameter file was not switched: another program stored "
                                               "parameters on the printer meanwhile.");
            return out;
        } else if (result != 0) {
            XLOG_ERROR(QStringLiteral("Failed to backup file to params: %1 (result %2)").arg(path).arg(result));
            made.takeBack();
            out.why = EngineerTexts::translate("The parameter file was not switched: the printer did not store it "
                                               "(result %1).")
                          .arg(result);
            return out;
        }
        made.onBoard = true;
        made.recordChanged = keptOnBoard;
    }
    // Where the board's copy is not the record's source, the file's values
    // are, with the cleaning file's path.
    if (!keptOnBoard) {
        const auto file = [&values, &clean](TL_PRINTER_CONFIG &record) {
            record = *values;
            return recordCleaning(clean)(record);
        };
        if (!ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(handle, nullptr, file, "parameter file"))) {
            made.takeBack();
            out.why = EngineerTexts::translate("The parameter file was not switched: its parameters could not be "
                                               "stored.");
            return out;
        }
        made.recordChanged = true;
        // The board names the copy of a file that does not name itself after
        // the staged file it read: it takes the record, named after the file.
        auto copy = std::make_unique<TL_PRINTER_CONFIG>();
        if (made.onBoard && ConfigRecordEdit::readBoardCopy(handle, copy.get()) == 0
            && RecordText::read(copy->stUiConfig.szName) == QFileInfo(stagedPath).fileName()
            && BoardCopy::storeRecord(handle, center, BoardCopy::Overwrite::Anyway) != 0)
            XLOG_ERROR(QStringLiteral("The board's copy of %1 not named after it").arg(name));
        // The board keeps the old file: the next connection writes this one.
        if (mode < BoardCopy::kConfigNotOnBoard && !boardThere && !BoardCopy::setOutdated(center, true))
            XLOG_ERROR(QStringLiteral("Parameter file %1 switched while the printer is away, but the board's older "
                                      "copy not marked")
                           .arg(name));
    }
    note.applied = true;
    if (!ParamSwitchNote::write(appDir, note)) {
        XLOG_ERROR(QStringLiteral("Parameter file not switched: cannot write ") + ParamSwitchNote::path(appDir));
        made.takeBack();
        out.why = EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(ParamSwitchNote::path(appDir));
        return out;
    }
    ParamSwitchNote::reach(ParamSwitchNote::Step::Applied);
    // Placed under its name only now, and named only once in place; the file
    // it replaces is kept until then.
    QFile before(path);
    if (before.open(QIODevice::ReadOnly))
        made.replaced = before.readAll();
    before.close();
    if (!staged.commit() && !staged.replaced()) {
        XLOG_ERROR(QStringLiteral("Parameter file not switched: cannot place ") + path);
        made.takeBack();
        out.why = EngineerTexts::translate(EngineerTexts::kParamFileNotSwitched).arg(path);
        return out;
    }
    made.placed = path;
    ParamSwitchNote::reach(ParamSwitchNote::Step::Placed);
    made.named = true;
    if (!center->setPath(name) || (made.mode != mode && !center->setLoadConfigSel(mode))) {
        made.takeBack();
        out.why = EngineerTexts::settingsNotWritten(EngineerTexts::kParamFileNotSwitched, appDir);
        return out;
    }
    ParamSwitchNote::reach(ParamSwitchNote::Step::Named);
    XLOG_INFO(QStringLiteral("Config file written successfully: ") + path);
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
        const QString ini = appDir + QStringLiteral("/System/DeviceConfig.ini");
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
    // The windows heard of the board's record before the settings named
    // its file: told again, now that they do.
    if (keptOnBoard && ConfigRecordEdit::read(handle, record.get(), "parameter file"))
        ConfigRecordNotice::tell(handle, *record);
    ParamSwitchNote::clear(appDir);
    ParamSwitchNote::reach(ParamSwitchNote::Step::Ended);
    return out;
}

ConfigRecordEdit::Change ParamFileSwitch::recordCleaning(const QString &clean)
{
    return [clean](TL_PRINTER_CONFIG &record) {
        // No cleaning file named: the record keeps the path the file gives.
        if (clean.isEmpty())
            return true;
        char *field = record.stCommonConfig.sCleanCfgPathName;
        if (!EngineerSaveRoads::cleanRecordPath(clean, field, sizeof record.stCommonConfig.sCleanCfgPathName))
            XLOG_ERROR(QStringLiteral("Cleaning file name does not fit the configuration: ") + clean);
        return true;
    };
}
