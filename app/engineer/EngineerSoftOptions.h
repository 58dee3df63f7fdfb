#pragma once
#include "AutoStartEntry.h"

#include <QString>

class EngineerEntries;
class IAppCenterConfig;
class IAppUiConfig;
class QWidget;

// The software options of the engineering page: which setting each control
// shows and how its value is stored. The values live in the two settings
// stores; "Auto Run:" also in the autostart entry. The controls hold the
// values between load and save.
class EngineerSoftOptions
{
public:
    // The controls' values: combo box indexes and entry texts.
    struct Values
    {
        QString previewSize;
        int remind = 0;
        int autoRun = 0;
        int loadConfigMode = 0;   // 0 Local, 1 Board, 2 Soft
        int cleanDialog = 0;
        int printWallIcon = 0;
        int ripLayout = 0;
        int configShow = 0;
        QString font;             // empty: no family chosen
        int rememberTasks = 0;
        int clientShow = 0;
        int clientEnable = 0;
        QString heartbeat;
        QString clientUrl;
        int serverShow = 0;
        int serverEnable = 0;
        QString serverPort;
        int logMode = 0;
        // Where the three number entries are typed, to point at a refused
        // one; null where no page shows them.
        const QWidget *previewField = nullptr;
        const QWidget *heartbeatField = nullptr;
        const QWidget *serverPortField = nullptr;
    };

    // The ranges the three number entries accept.
    static constexpr int kPreviewMin = 40, kPreviewMax = 1000;
    static constexpr int kHeartbeatMin = 20, kHeartbeatMax = 86400;
    static constexpr int kPortMin = 1, kPortMax = 65535;

    // programPath: the program the autostart entry starts.
    EngineerSoftOptions(IAppUiConfig &ui, IAppCenterConfig &center, AutoStartEntry autoStart,
                        QString programPath);

    Values load() const;
    // Notes the entries that cannot be stored; true when all can.
    bool check(const Values &values, EngineerEntries &entries) const;
    // Stores every option (after check) that differs from what is stored.
    // "Auto Run:" stores its choice and writes the autostart entry when it
    // differs; a missing font choice keeps the stored font.
    struct Saved
    {
        bool loadMode = true; // "Load Config Mode:" reached the device settings file
        bool options = true;  // every other option reached the user-interface settings file
    };
    Saved save(const Values &values) const;

    // "Load Config Mode:" of a stored config/loadConfigSel.
    static int loadModeIndex(int stored);
    // The config/loadConfigSel of the values.
    static int loadModeOf(const Values &values) { return values.loadConfigMode + 1; }

    const AutoStartEntry &autoStart() const { return m_autoStart; }

private:
    IAppUiConfig &m_ui;
    IAppCenterConfig &m_center;
    AutoStartEntry m_autoStart;
    QString m_programPath;
};
