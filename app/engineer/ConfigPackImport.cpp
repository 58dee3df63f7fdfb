#include "ConfigPackImport.h"

#include "AtomicFile.h"
#include "BoardFileName.h"
#include "CPrintParam.h"
#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "EngineerTexts.h"
#include "IAppCenterConfig.h"
#include "ParamFileSwitch.h"
#include "XLogger.h"
#include "XmlFileBridge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <memory>

namespace {

const char kSoftConfig[] = "/SoftConfig";
const char kAction[] = "/Action";

// Whether the bytes load as a parameter file of the configuration record.
bool isParameterFile(const QByteArray &data)
{
    QTemporaryFile file;
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return false;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    return CPrintParam().loadConfigFile(QFile::encodeName(file.fileName()).constData(), *record);
}

// Whether the bytes parse as a cleaning file (root element "config").
bool isCleaningFile(const QByteArray &data)
{
    XmlNode root;
    return ParseXmlText(data.toStdString(), root) && root.name == "config";
}

} // namespace

ConfigPackImport::ConfigPackImport(IAppCenterConfig *config, const QString &appDir)
    : m_config(config), m_appDir(appDir), m_sleep(DeviceWait::realSleep())
{
}

bool ConfigPackImport::load(const QString &path)
{
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(QStringLiteral("Failed to open merge file: ") + path);
        return false;
    }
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
    for (const Outcome &o : outcomes)
        if (o.done)
            return true;
    return false;
}

std::vector<ConfigPackImport::Outcome> ConfigPackImport::take(TLHANDLE handle, const QString &address,
                                                              const QSet<quint32> &chosen)
{
    std::vector<Outcome> outcomes;
    const auto wanted = [&](quint32 type) { return chosen.contains(type) && has(type); };

    if (wanted(ConfigPack::ParamFile)) {
        // Placed only when switched to, as one step.
        const ConfigPackEntry &e = m_entries.at(ConfigPack::ParamFile);
        const QString folder = m_appDir + QLatin1String(kSoftConfig);
        if (!BoardFileName::accept(folder, e.name)) {
            outcomes.push_back({Item::ParamFile, false, EngineerTexts::translate("refused name %1").arg(e.name)});
        } else {
            const ParamFileSwitch::Outcome outcome =
                ParamFileSwitch::applyContent(handle, m_config, e.name, e.data, m_config->loadConfigSel());
            if (outcome.switched)
                XLOG_INFO(QStringLiteral("write config file:") + folder + QLatin1Char('/') + e.name);
            outcomes.push_back({Item::ParamFile, outcome.switched,
                                outcome.switched ? folder + QLatin1Char('/') + e.name : outcome.why});
        }
    }
    if (wanted(ConfigPack::PowerOnBlock)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::PowerOnBlock);
        if (e.data.size() == ConfigPack::kPowerOnBlockSize)
            outcomes.push_back(flash(Item::PowerOnBlock, handle, address, e.data, TL_FLASH_PARAM_ADDR));
        else
            outcomes.push_back({Item::PowerOnBlock, false,
                                EngineerTexts::translate("%1 bytes, not a 4096-byte block").arg(e.data.size())});
    }
    if (wanted(ConfigPack::CleanFile)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::CleanFile);
        outcomes.push_back(placeFile(Item::CleanFile, m_appDir + QLatin1String(kAction), e));
        if (outcomes.back().done && !m_config->setClean(e.name))
            outcomes.back() = {Item::CleanFile, false, EngineerTexts::settingsNotWritten(EngineerTexts::kNotWritten, m_appDir)};
        // The record names the cleaning file in use, as the settings do.
        else if (outcomes.back().done
                 && !ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(
                     handle, nullptr, ParamFileSwitch::recordCleaning(e.name), "cleaning file")))
            outcomes.back() = {Item::CleanFile, false,
                               EngineerTexts::translate("its path not stored in the configuration")};
    }
    if (wanted(ConfigPack::SubConfig)) {
        const ConfigPackEntry &e = m_entries.at(ConfigPack::SubConfig);
        if (!isParameterFile(e.data)) {
            XLOG_ERROR(QStringLiteral("Sub-configuration %1 is no parameter file, not imported").arg(e.name));
            outcomes.push_back({Item::SubConfigFile, false, EngineerTexts::translate("not a parameter file")});
        } else {
            outcomes.push_back(placeFile(Item::SubConfigFile, m_appDir + QLatin1String(kSoftConfig), e));
            const QByteArray image = ConfigPack::subConfigImage(e.data);
            if (image.isEmpty()) {
                XLOG_ERROR(QStringLiteral("Failed to write flash: the sub-configuration %1 does not fit 0xE000")
                               .arg(e.name));
                outcomes.push_back(
                    {Item::SubConfigImage, false, EngineerTexts::translate("too large for the flash area")});
            } else {
                outcomes.push_back(flash(Item::SubConfigImage, handle, address, image, TL_FLASH_SUBCFG_ADDR));
            }
        }
    }
    return outcomes;
}

ConfigPackImport::Outcome ConfigPackImport::placeFile(Item item, const QString &folder, const ConfigPackEntry &entry)
{
    if (!BoardFileName::accept(folder, entry.name))
        return {item, false, EngineerTexts::translate("refused name %1").arg(entry.name)};
    const bool usable = item != Item::CleanFile || isCleaningFile(entry.data);
    if (!usable) {
        XLOG_ERROR(QStringLiteral("%1 cannot be used, not imported").arg(entry.name));
        return {item, false, item == Item::CleanFile ? EngineerTexts::translate("not a cleaning file")
                                                     : EngineerTexts::translate("not a parameter file")};
    }
    const QString path = folder + QLatin1Char('/') + entry.name;
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(path).toStdString(), entry.data.constData(),
                                            static_cast<size_t>(entry.data.size()))) {
        XLOG_ERROR(QStringLiteral("Failed to write data to: ") + path);
        return {item, false, EngineerTexts::translate("cannot write %1").arg(path)};
    }
    XLOG_INFO((item == Item::SubConfigFile ? QStringLiteral("write subconfig file:") : QStringLiteral("write config file:"))
              + path);
    return {item, true, path};
}

ConfigPackImport::Outcome ConfigPackImport::flash(Item item, TLHANDLE handle, const QString &address, QByteArray data,
                                                  unsigned flashAddress)
{
    // The log keeps English; the operator reads the area in the language.
    const auto areaIn = [&](const QString &format) {
        return format.arg(address).arg(flashAddress, 4, 16, QLatin1Char('0')).arg(data.size());
    };
    const char *const kArea = QT_TRANSLATE_NOOP("EngineerSetWidget", "board %1, flash 0x%2, %3 bytes");
    const QString area = areaIn(QLatin1String(kArea));
    const bool power = item == Item::PowerOnBlock;
    const QString failed = power ? QStringLiteral("write board data error!") : QStringLiteral("Failed to write flash");
    if (!DeviceCommand::isValid(handle)) {
        XLOG_ERROR(failed + QStringLiteral(" (device offline; ") + area + QLatin1Char(')'));
        return {item, false, EngineerTexts::translate("device offline")};
    }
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
