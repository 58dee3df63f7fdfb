/*
 * Loads a configuration pack and puts its chosen parts in place: files under the application
 * folder, blocks in the board's flash. load must succeed first, as take works on the entries it
 * keeps. take checks and stages the parts, then switches the parameter file, and only then flashes
 * and places the rest. Each step yields an Outcome with a flag and a text for the operator. A
 * failed switch ends the import, while other failures leave the remaining parts to go on.
 */
#include "ConfigPackImport.h"

#include "BoardFileName.h"
#include "CPrintParam.h"
#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "EngineerTexts.h"
#include "IAppCenterConfig.h"
#include "ParamFileSwitch.h"
#include "StagedFile.h"
#include "XLogger.h"
#include "XmlFileBridge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <memory>
#include <optional>
#include <utility>

namespace {

const char kSoftConfig[] = "/SoftConfig";
const char kAction[] = "/Action";

// Whether the bytes load as a parameter file of the configuration record.
bool isParameterFile(const QByteArray &data)
{
    // The loader wants a path, so the bytes go through a temporary file. It must be flushed first,
    // or the loader could find a file still partly in the write buffer.
    QTemporaryFile file;
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return false;
    // The record is filled only to see whether loading works, and is then dropped.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    return CPrintParam().loadConfigFile(QFile::encodeName(file.fileName()).constData(), *record);
}

// Whether the bytes parse as a cleaning file (root element "config").
bool isCleaningFile(const QByteArray &data)
{
    XmlNode root;
    // Only the name of the root is compared; what stands below it is not looked at.
    return ParseXmlText(data.toStdString(), root) && root.name == "config";
}

} // namespace

ConfigPackImport::ConfigPackImport(IAppCenterConfig *config, const QString &appDir)
    : m_config(config), m_appDir(appDir), m_sleep(DeviceWait::realSleep())
{
}

bool ConfigPackImport::load(const QString &path)
{
    // Dropped before the file is opened, so a failed load leaves nothing of an earlier pack for
    // take.
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(QStringLiteral("Failed to open merge file: ") + path);
        return false;
    }
    // Staging and placing need both folders. They are made before the pack is read and so exist
    // even if it is refused.
    QDir().mkpath(m_appDir + QLatin1String(kSoftConfig));
    QDir().mkpath(m_appDir + QLatin1String(kAction));
    ConfigPack::Read read = ConfigPack::read(file);
    if (!read.ok()) {
        XLOG_ERROR(ConfigPack::errorText(read) + QStringLiteral(" (") + path + QLatin1Char(')'));
        return false;
    }
    m_entries = std::move(read.entries);
    return true;
}

bool ConfigPackImport::anyDone(const std::vector<Outcome> &outcomes)
{
    // One finished part is enough; an empty list gives false.
    for (const Outcome &o : outcomes)
        if (o.done)
            return true;
    return false;
}

std::vector<ConfigPackImport::Outcome> ConfigPackImport::take(TLHANDLE handle, const QString &address,
                                                              const QSet<quint32> &chosen)
{
    // A part must be chosen and also be in the pack, since m_entries.at throws for a type that is
    // not there.
    const auto wanted = [&](quint32 type) { return chosen.contains(type) && has(type); };
    const QString softConfig = m_appDir + QLatin1String(kSoftConfig);
    // Every chosen part is checked, and every file staged, before anything
    // is placed: a part refused here is told and the others go on.
    std::optional<Outcome> power, clean, sub, image;
    // Nothing staged here reaches its target before placeFile commits it. The optionals above stay
    // empty for a part that passed its checks; a filled one holds the refusal that is reported in
    // that part's turn.
    trelvo::paths::StagedFile cleanFile, subFile;
    if (wanted(ConfigPack::PowerOnBlock)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::PowerOnBlock);
        // The size must match exactly: 4095 or 4097 bytes are refused before the board is touched.
        if (e.data.size() != ConfigPack::kPowerOnBlockSize)
            power = Outcome{Item::PowerOnBlock, false,
                            EngineerTexts::translate("%1 bytes, not a 4096-byte block").arg(e.data.size())};
    }
    if (wanted(ConfigPack::CleanFile))
        clean = stageFile(Item::CleanFile, m_appDir + QLatin1String(kAction), m_entries.at(ConfigPack::CleanFile),
                          cleanFile);
    // The sub-configuration would replace the file the configuration is
    // named after, or the one the switch makes it: it is that file (the
    // switch places it) or refused.
    bool subIsSwitched = false;
    if (wanted(ConfigPack::SubConfig)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::SubConfig);
        const bool switched = wanted(ConfigPack::ParamFile);
        const ConfigPackEntry *param = switched ? &m_entries.at(ConfigPack::ParamFile) : nullptr;
        // Letter case is ignored because on some file systems "A.xml" and "a.xml" are one file.
        const auto sameName = [&e](const QString &name) { return e.name.compare(name, Qt::CaseInsensitive) == 0; };
        // Take a parameter file "A.xml". A sub-configuration "A.xml" with the same bytes is placed
        // by the switch itself. With other bytes, or named "a.xml", it is refused below, as it
        // would overwrite the file just switched to.
        subIsSwitched = param && e.name == param->name && e.data == param->data;
        if (!isParameterFile(e.data)) {
            XLOG_ERROR(QStringLiteral("Sub-configuration %1 is no parameter file, not imported").arg(e.name));
            sub = Outcome{Item::SubConfigFile, false, EngineerTexts::translate("not a parameter file")};
        } else if (!subIsSwitched && (sameName(m_config->path()) || (param && sameName(param->name)))) {
            XLOG_ERROR(QStringLiteral("Sub-configuration %1 is named as the configuration's file, not imported")
                           .arg(e.name));
            sub = Outcome{Item::SubConfigFile, false,
                          EngineerTexts::translate("not imported: %1 is the configuration's own file name").arg(e.name)};
        } else if (!subIsSwitched) {
            sub = stageFile(Item::SubConfigFile, softConfig, e, subFile);
        }
        // An image that does not fit refuses only the flash step: sub stays empty, so the file is
        // still placed.
        if (!sub && ConfigPack::subConfigImage(e.data).isEmpty()) {
            XLOG_ERROR(QStringLiteral("Failed to write flash: the sub-configuration %1 does not fit 0xE000").arg(e.name));
            image = Outcome{Item::SubConfigImage, false, EngineerTexts::translate("too large for the flash area")};
        }
    }

    // Outcomes come in a fixed order: parameter file, power-on block, cleaning file,
    // sub-configuration file and its image.
    std::vector<Outcome> outcomes;
    if (wanted(ConfigPack::ParamFile)) {
        // Placed only when switched to, as one step.
        const ConfigPackEntry &e = m_entries.at(ConfigPack::ParamFile);
        // This name is checked here because the parameter file does not pass through stageFile,
        // which does the same for the others.
        if (!BoardFileName::accept(softConfig, e.name)) {
            outcomes.push_back({Item::ParamFile, false, EngineerTexts::translate("refused name %1").arg(e.name)});
        } else {
            const ParamFileSwitch::Outcome outcome =
                ParamFileSwitch::applyContent(handle, m_config, e.name, e.data, m_config->loadConfigSel());
            if (outcome.switched)
                XLOG_INFO(QStringLiteral("write config file:") + softConfig + QLatin1Char('/') + e.name);
            // The text is the path when the switch was made and the reason when it was not.
            outcomes.push_back({Item::ParamFile, outcome.switched,
                                outcome.switched ? softConfig + QLatin1Char('/') + e.name : outcome.why});
        }
        // The other parts belong to the configuration switched to: without
        // the switch none of them is taken.
        if (!outcomes.back().done) {
            const QString notSwitched = EngineerTexts::translate("not imported: the parameter file was not switched");
            // This text takes the place of refusals found earlier. The sub-configuration gets one
            // outcome here, with none for its image. With all four parts chosen the list has four
            // entries, none of them done, and neither flash area has been written.
            for (const auto &[item, type] : {std::pair{Item::PowerOnBlock, ConfigPack::PowerOnBlock},
                                             std::pair{Item::CleanFile, ConfigPack::CleanFile},
                                             std::pair{Item::SubConfigFile, ConfigPack::SubConfig}})
                if (wanted(type))
                    outcomes.push_back({item, false, notSwitched});
            return outcomes;
        }
    }
    // The flash is written only now, after the switch, so a refused configuration never changes
    // the board's block through this step.
    if (wanted(ConfigPack::PowerOnBlock))
        outcomes.push_back(power ? *power
                                 : flash(Item::PowerOnBlock, handle, address,
                                         m_entries.at(ConfigPack::PowerOnBlock).data, TL_FLASH_PARAM_ADDR));
    if (wanted(ConfigPack::CleanFile)) {
        const QString &name = m_entries.at(ConfigPack::CleanFile).name;
        outcomes.push_back(clean ? *clean : placeFile(Item::CleanFile, cleanFile));
        // The settings are pointed at the file only once it is in place. If this or the record
        // step after it fails, the outcome turns to not done, but the placed file stays where it
        // is.
        if (outcomes.back().done && !m_config->setClean(name))
            outcomes.back() = {Item::CleanFile, false, EngineerTexts::settingsNotWritten(EngineerTexts::kNotWritten, m_appDir)};
        // The record names the cleaning file in use, as the settings do.
        else if (outcomes.back().done
                 && !ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(
                     handle, nullptr, ParamFileSwitch::recordCleaning(name), "cleaning file")))
            outcomes.back() = {Item::CleanFile, false,
                               EngineerTexts::translate("its path not stored in the configuration")};
    }
    if (wanted(ConfigPack::SubConfig)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::SubConfig);
        // A refused file also keeps its image out of the flash, and a single outcome tells of
        // both.
        if (sub) {
            outcomes.push_back(*sub);
        } else {
            // Reaching this line with subIsSwitched means the switch was made, so the file is
            // already there and needs no placing.
            outcomes.push_back(subIsSwitched ? Outcome{Item::SubConfigFile, true, softConfig + QLatin1Char('/') + e.name}
                                             : placeFile(Item::SubConfigFile, subFile));
            // The image is made from the bytes in the pack, not from the file placed just before.
            outcomes.push_back(image ? *image
                                     : flash(Item::SubConfigImage, handle, address, ConfigPack::subConfigImage(e.data),
                                             TL_FLASH_SUBCFG_ADDR));
        }
    }
    return outcomes;
}

// Returns nothing when the file is staged and ready for placeFile, otherwise the refusal to
// report. The name is checked before it becomes part of a path.
std::optional<ConfigPackImport::Outcome> ConfigPackImport::stageFile(Item item, const QString &folder,
                                                                     const ConfigPackEntry &entry,
                                                                     trelvo::paths::StagedFile &staged)
{
    if (!BoardFileName::accept(folder, entry.name))
        return Outcome{item, false, EngineerTexts::translate("refused name %1").arg(entry.name)};
    // Only a cleaning file is examined here; take has already run isParameterFile on a
    // sub-configuration.
    const bool usable = item != Item::CleanFile || isCleaningFile(entry.data);
    if (!usable) {
        XLOG_ERROR(QStringLiteral("%1 cannot be used, not imported").arg(entry.name));
        return Outcome{item, false,
                       item == Item::CleanFile ? EngineerTexts::translate("not a cleaning file")
                                               : EngineerTexts::translate("not a parameter file")};
    }
    const QString path = folder + QLatin1Char('/') + entry.name;
    // The bytes are written under the final path's name but leave an existing target alone until
    // the commit.
    if (!staged.stage(QFile::encodeName(path).toStdString(), entry.data.constData(),
                      static_cast<size_t>(entry.data.size()))) {
        XLOG_ERROR(QStringLiteral("Failed to write data to: ") + path);
        return Outcome{item, false, EngineerTexts::translate("cannot write %1").arg(path)};
    }
    return std::nullopt;
}

ConfigPackImport::Outcome ConfigPackImport::placeFile(Item item, trelvo::paths::StagedFile &staged)
{
    // decodeName undoes the encodeName of stageFile, so the log and the outcome show readable
    // text.
    const QString path = QFile::decodeName(QByteArray::fromStdString(staged.targetPath()));
    // A commit can report failure after the target was already replaced. The new file is then in
    // place, so this counts as done.
    if (!staged.commit() && !staged.replaced()) {
        XLOG_ERROR(QStringLiteral("Failed to write data to: ") + path);
        return {item, false, EngineerTexts::translate("cannot write %1").arg(path)};
    }
    XLOG_INFO((item == Item::SubConfigFile ? QStringLiteral("write subconfig file:") : QStringLiteral("write config file:"))
              + path);
    return {item, true, path};
}

// data is a copy of its own because the transfer takes a writable pointer; calling data() on it
// detaches it from the entry in m_entries.
ConfigPackImport::Outcome ConfigPackImport::flash(Item item, TLHANDLE handle, const QString &address, QByteArray data,
                                                  unsigned flashAddress)
{
    // The log keeps English; the operator reads the area in the language.
    const auto areaIn = [&](const QString &format) {
        // The flash address is padded to four hexadecimal digits: 0xE000 shows as "0xe000" and 0
        // as "0x0000". A translation has to keep the three placeholders, as they are filled in
        // this order.
        return format.arg(address).arg(flashAddress, 4, 16, QLatin1Char('0')).arg(data.size());
    };
    // The macro only marks the text for translation and leaves the English literal, which serves
    // the log here and is translated for the outcome at the end.
    const char *const kArea = QT_TRANSLATE_NOOP("EngineerSetWidget", "board %1, flash 0x%2, %3 bytes");
    const QString area = areaIn(QLatin1String(kArea));
    const bool power = item == Item::PowerOnBlock;
    const QString failed = power ? QStringLiteral("write board data error!") : QStringLiteral("Failed to write flash");
    // Tested before the transfer so that an offline board gets its own message instead of a
    // general write failure.
    if (!DeviceCommand::isValid(handle)) {
        XLOG_ERROR(failed + QStringLiteral(" (device offline; ") + area + QLatin1Char(')'));
        return {item, false, EngineerTexts::translate("device offline")};
    }
    // Two conditions must hold: the transfer call succeeds and the progress then reads as
    // complete. The progress is asked for only after a successful call.
    if (!DeviceCommand::flashTransfer(handle, TL_FLASH_WRITE, reinterpret_cast<unsigned char *>(data.data()),
                                      flashAddress, static_cast<unsigned>(data.size()), m_sleep)
        || !DeviceCommand::flashProgressComplete(handle)) {
        XLOG_ERROR(failed + QStringLiteral(" (") + area + QLatin1Char(')'));
        return {item, false, EngineerTexts::translate("flash write failed")};
    }
    XLOG_INFO((power ? QStringLiteral("write action data successed!") : QStringLiteral("write subconfig data successed!"))
              + QStringLiteral(" (") + area + QLatin1Char(')'));
    return {item, true, areaIn(EngineerTexts::translate(kArea))};
}
