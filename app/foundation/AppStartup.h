#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppCenterConfig;
class AppUiConfig;
class IAppCenterConfig;

// The two settings stores as start-up opens them.
struct SettingsStores
{
    std::unique_ptr<AppUiConfig> ui;
    std::unique_ptr<AppCenterConfig> center;
    bool usable = false; // false: the device settings cannot be used
    SettingsStores();
    SettingsStores(SettingsStores &&) noexcept;
    ~SettingsStores();
};

// The pieces of program start-up that need no device and no window.
class AppStartup
{
public:
    // Seconds to wait after the single-instance check: the first argument
    // "#n" (every '#' removed, the rest a decimal number; not a number or
    // negative gives 0). Other arguments are ignored.
    static int waitSeconds(const QStringList &arguments);

    // Creates the user-interface store, then the device store, over the
    // program folder (empty: the executable's), and shows the message of a
    // store that cannot be used. A user-interface file that cannot be
    // written is reported and the program goes on; without a usable device
    // settings file nothing can run.
    static SettingsStores openSettingsStores(const QString &appDir = QString());

    // Writes the built-in default parameter file to "SoftConfig/
    // trelvo_default.xml", checks that it reads back as XML and makes it the
    // current configuration. False, logged, when any step fails.
    static bool installDefaultConfiguration(IAppCenterConfig *config);

    // Starts the own executable detached with the single argument "#2" in
    // the current folder, telling it this process's id (kReplacedVariable).
    // When TRELVO_RESTART_RECORD names a file, the command is appended to
    // that file instead (the start-up tests watch the restart this way
    // without starting a chain of programs).
    static bool startReplacement();
    // A program started as a replacement waits, before it takes the single
    // instance, until the one it replaces has ended: that one may take long
    // to leave (a board that answers slowly, a print stopped first). A
    // process that does not run this program's file is not waited for.
    // Logged; the id waited for, 0 when this program replaces none.
    // sleep(ms) waits.
    static qint64 waitForReplacedProgram(const std::function<void(int)> &sleep);
    static const char *const kReplacedVariable;
    static constexpr int kReplacedPollMs = 50;

    // The temporary files that writes of the program's own stores (history,
    // settings, parameter files and their backups, action files, RIP
    // settings and curves, waveform sets) and the checks of picture
    // downloads left when a process died while writing or checking: removed
    // when their writer no longer runs. A waveform set save cut between its
    // two files is finished first. Logged; the files removed.
    static QStringList removeStaleStoreFiles(const QString &appDir);

    // The first board address of a configuration record field: text up to
    // the first zero byte, read as Latin-1.
    static QString boardKey(const char *field, int size);

    // SIGTERM, SIGINT, SIGHUP and SIGQUIT end the event loop, so that the
    // normal shut-down runs; once a handler is set, they reach it instead
    // (on the GUI thread).
    static void quitOnTerminationSignals();
    // What a termination signal does (given its number); none: the event
    // loop ends.
    static void setTerminationHandler(std::function<void(int)> handler);
    // Hands the signals that came to the handler now, on the GUI thread: for
    // a wait there that handles no event. The event loop does it by itself.
    static void serveTerminationSignals();
    // What runs once the display has gone, before Qt's X11 platform ends
    // the process (it says so in a warning, then calls exit(1)). No event is
    // handled any more then; the process leaves with 1 once it has run.
    // None: nothing runs, and Qt ends the process as it does.
    static void setDisplayLostHandler(std::function<void()> handler);

    static const char *const kDefaultResource;
    static const char *const kDefaultFileName;
};

// Registers the program's built-in resources (translations, style sheets,
// pictures, the default parameter file); call once after the application.
void initFoundationResources();
