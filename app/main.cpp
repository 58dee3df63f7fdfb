#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "ConfigFileBackup.h"
#include "ConfigRecordEdit.h"
#include "CrashDump.h"
#include "MemoryRoom.h"
#include "ModulePaths.h"
#include "NoticeBox.h"
#include "ParamFileSwitch.h"
#include "ParamSwitchNote.h"
#include "ProgramFonts.h"
#include "OpenDeviceControl.h"
#include "SingleInstanceGuard.h"
#include "TranslationTableBridge.h"
#include "Translator.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterClassic.h"
#include "XLogger.h"

#include <QApplication>
#include <QItemSelection>
#include <QProcess>
#include <QThread>
#include <QVector>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("QObject"), QString::fromLatin1(text));
}

// A failure that ends start-up before the main window: logged, shown, exit 1.
int stopStartup(const char *text)
{
    XLOG_FOR(XLogger::Critical, "main", QString::fromLatin1(text));
    NoticeBox::critical(tr("error"), tr(text));
    return 1;
}

std::unique_ptr<TL_PRINTER_CONFIG> readConfigRecord()
{
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    ConfigRecordEdit::read(0, record.get(), "start");
    return record;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string appDir = trelvo::paths::executableDir();
    CrashDump::install(appDir);
    // Before the application object: the style sheets' "SimSun" then has Chinese glyphs.
    trelvo::fonts::loadProgramFontConfig(appDir);

    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QApplication app(argc, argv);
    // What remote peers read as the program's version.
    QApplication::setApplicationVersion(TrelvoPrinterClassic::readVersionString(QStringLiteral("ProductVersion")));
    initFoundationResources();
    QApplication::setDoubleClickInterval(350);
    QApplication::setQuitOnLastWindowClosed(true);
    AppStartup::quitOnTerminationSignals();

    const QString appPath = QString::fromStdString(appDir);
    try {
        XLogger::instance()->init(appPath + QStringLiteral("/log/xlogs/logs.ini"));
    } catch (const std::exception &e) {
        NoticeBox::critical(tr("error"), tr(e.what()));
        return 1;
    }
    XLOG_INFO(QStringLiteral("********Program started********"));
    // The memory room sized now, from what the PC has available before the
    // program's windows, stores and works take theirs.
    XLOG_INFO(QStringLiteral("Memory room: %1 bytes").arg(MemoryRoom::process().capacity()));
    // A restart's instance: the old one lets go of its files, the board and
    // the single instance first.
    AppStartup::waitForReplacedProgram([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); });

    SettingsStores stores = AppStartup::openSettingsStores();
    AppUiEnvConfig::instance()->setConfig(stores.ui.release());
    if (!stores.usable)
        return 1; // the message is shown; nothing can run without the device settings
    AppCenterEnvConfig::instance()->setConfig(stores.center.release());
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    Translator::instance()->reload();
    QApplication::installTranslator(new TranslationTableBridge(&app));

    // A parameter file switch cut short (the program killed, the power
    // gone) is finished or undone before the configuration is looked at.
    const ParamSwitchNote::Recovery cut = ParamSwitchNote::recover(center);
    if (!cut.line.isEmpty())
        NoticeBox::information(tr("information"), cut.line);

    const QString named = center->path();
    {
        ConfigFileBackup backup;
        if (!backup.checkCurrentCongfigFile() && !backup.setCurrentConfigFileFromBackup()) {
            XLOG_ERROR(QStringLiteral("use default config"));
            // An instance started by a restart that finds no usable file
            // again would restart forever: stop instead.
            const char *const noDefault =
                "The built-in default configuration could not be installed. The program stops.";
            if (app.arguments().size() > 1 && app.arguments().at(1) == QLatin1String("#2"))
                return stopStartup(noDefault);
            if (!AppStartup::installDefaultConfiguration(center))
                return stopStartup(noDefault);
            AppStartup::startReplacement();
            QApplication::exit(0);
            return -2;
        }
    }

    {
        const std::unique_ptr<TL_PRINTER_CONFIG> record = readConfigRecord();
        const QString key = AppStartup::boardKey(record->stBoardBaseCfg.BoardIp[0],
                                                 sizeof record->stBoardBaseCfg.BoardIp[0]);
        if (!SingleInstanceGuard::instance()->acquire(key)) {
            NoticeBox::information(tr("information"), tr("The program has already been run!"));
            QApplication::quit();
            return -1;
        }
        XLOG_INFO(QStringLiteral("Running for board ") + key);
    }
    // Before any store is read or written again.
    AppStartup::removeStaleStoreFiles(appPath);
    if (center->path() != named && center->loadConfigSel() != BoardCopy::kConfigOnBoard) {
        // Another file took the missing one's place: the record takes its
        // values with its name (the "Board" start takes the board's copy and
        // names it at the connection).
        const ParamFileSwitch::Outcome taken =
            ParamFileSwitch::apply(0, center, center->configFilePath(), center->loadConfigSel());
        if (!taken.switched)
            XLOG_ERROR(QStringLiteral("The restored configuration %1 keeps the values of %2: ").arg(center->path(), named)
                       + taken.why);
    }
    if (const int seconds = AppStartup::waitSeconds(app.arguments()))
        QThread::sleep(static_cast<unsigned long>(seconds));

    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<QItemSelection>("QItemSelection");
    qRegisterMetaType<QProcess::ProcessState>("QProcess::ProcessState");

    // The device-open worker: its thread starts, and it opens the device,
    // once start() runs.
    auto *openDevice = new OpenDeviceControl;

    {
        const std::unique_ptr<TL_PRINTER_CONFIG> record = readConfigRecord();
        openDevice->start();
        auto *window = new TrelvoPrinterClassic(*record, 0, false);
        // Qt's X11 platform ends the process once the display has gone: the
        // end runs first, without windows.
        AppStartup::setDisplayLostHandler([window] { window->onDisplayLost(); });
        window->show();
        app.exec();
        AppStartup::setDisplayLostHandler(nullptr);
    }

    delete openDevice;
    SingleInstanceGuard::releaseInstance();
    tlCloseAll();
    XLOG_INFO(QStringLiteral("********Program exited********"));
    XLogger::instance()->flush(); // whatever the flush setting, no record is lost at the exit
    // Nothing runs after this point: no destructor of the window, the
    // application or the process-wide objects.
    ::_exit(0);
}
