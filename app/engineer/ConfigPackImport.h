#pragma once
#include "ConfigPack.h"
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class IAppCenterConfig;
namespace trelvo::paths {
class StagedFile;
}

// Takes a configuration pack over into this installation: the parameter
// file into "SoftConfig" as the current configuration (one switch,
// ParamFileSwitch), the cleaning file into "Action" (the current cleaning
// file, named in the record too), the sub-configuration into
// "SoftConfig" and as an image into the board flash at 0xE000, the power-on
// block into the flash at 0. A pack that cannot be read whole offers
// nothing. Each chosen part is checked, and each file staged beside its
// place, before anything is placed: its name must be a plain file name
// inside its folder, a parameter file must load as one and a cleaning file
// must parse, so the settings never switch to a file the program cannot
// use. A sub-configuration named as the configuration's file, or as the file
// the pack switches to, would replace it beside the switch: it is refused,
// unless it is that very file, which the switch places. With the parameter
// file chosen, nothing else is placed, flashed or named unless the switch is
// made. Files replace their namesakes through a rename. Each part reports
// its own outcome; a part refused at its check does not stop the next part.
class ConfigPackImport
{
public:
    // The four parts an operator can choose, in the order they are taken.
    static constexpr quint32 kChoices[] = {ConfigPack::ParamFile, ConfigPack::PowerOnBlock, ConfigPack::CleanFile,
                                           ConfigPack::SubConfig};

    enum class Item { ParamFile, PowerOnBlock, CleanFile, SubConfigFile, SubConfigImage };
    struct Outcome
    {
        Item item;
        bool done = false;
        QString detail; // the path or flash area; the reason when not done
    };

    // config: the device settings store; appDir: the program folder.
    ConfigPackImport(IAppCenterConfig *config, const QString &appDir);
    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

    // Reads the pack (and makes "SoftConfig" and "Action" when missing).
    // False, with nothing held, when it cannot be opened or read whole.
    bool load(const QString &path);
    // Whether the pack holds the part (one of kChoices).
    bool has(quint32 type) const { return m_entries.count(type) != 0; }
    const std::map<quint32, ConfigPackEntry> &entries() const { return m_entries; }

    // Takes over the chosen parts; address names the board in the log.
    std::vector<Outcome> take(TLHANDLE handle, const QString &address, const QSet<quint32> &chosen);
    static bool anyDone(const std::vector<Outcome> &outcomes);

private:
    // Checks the file and stages it; the outcome of a refusal, none when staged.
    std::optional<Outcome> stageFile(Item item, const QString &folder, const ConfigPackEntry &entry,
                                     trelvo::paths::StagedFile &staged);
    Outcome placeFile(Item item, trelvo::paths::StagedFile &staged);
    Outcome flash(Item item, TLHANDLE handle, const QString &address, QByteArray data, unsigned flashAddress);

    IAppCenterConfig *m_config;
    QString m_appDir;
    DeviceWait::Sleep m_sleep;
    std::map<quint32, ConfigPackEntry> m_entries;
};
