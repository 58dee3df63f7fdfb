#pragma once
#include "AppEventDispatch.h"
#include "CanvasJobList.h"
#include "ConfigRecordEdit.h"
#include "CutHalfRecord.h"
#include "DeviceErrorDialog.h"
#include "DeviceWait.h"
#include "ExitSequence.h"
#include "FlashSwitch.h"
#include "FramelessWindow.h"
#include "HotFolderJournal.h"
#include "InkCounterHost.h"
#include "InkCountQueue.h"
#include "LanguageList.h"
#include "LeavingGuard.h"
#include "MacAdapterInfo.h"
#include "MainWindowTexts.h"
#include "NozzleTempTable.h"
#include "PrintEndTracker.h"
#include "PrintFinishRules.h"
#include "PrintLogRecord.h"
#include "PrintStartOutcome.h"
#include "PrnCutJobs.h"
#include "RemotePrintParams.h"
#include "TaskAddRoad.h"
#include "TaskTableModel.h"
#include "SpecialPrnData.h"
#include "StatusButtonMapper.h"
#include "StopFumThread.h"
#include "TLInkCountControl.h"
#include "TrelvoPrinter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TrelvoPrinterClassicClass;
}
class AutoPrintMamager;
class AutoRipWatcher;
class BarcodeItem;
class BoardFilesStore;
class ColorChannelSlider;
class CommandRunner;
class ConfigFileBackup;
class EngineerSetWidget;
class FloatingToolBar;
class HistoryTaskManager;
class MainTopRipManager;
class NetworkImageDownloader;
class PreviewPicks;
class PrintProgressWatchdog;
class PrintTaskManager;
class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLibrary;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QShortcut;
class QStandardItemModel;
class QThread;
class QTimer;
class QToolButton;
class RipCanvas;
class RipDlg;
class RemoteChannels;
class RemoteJsonCommands;
class RemoteWindowSide;
class SketchTools;
class StandbyAction;
class FileNameFitter;
class QRCodeWid;
class SentPrintFile;
class AdvancedTaskSetWidget;
class TaskConfigManager;
class TLPrnFileInfo;
class TLErrorMsgWork;
class XFileSystemModel;

// The operator's main window: a frameless window holding the generated form,
// its workers, timers and the dispatch of worker requests on the GUI thread.
// One class that the subsystems extend: members and slots stay grouped by
// subsystem here, and the implementation is split into one source file per
// concern in the folder of its subsystem.
class TrelvoPrinterClassic : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    // config: the device configuration record, copied; handle: the device
    // handle (0 until the device-open worker delivers one); translucent: gives
    // the window a translucent background.
    TrelvoPrinterClassic(TL_PRINTER_CONFIG config, qint64 handle, bool translucent, QWidget *parent = nullptr);
    ~TrelvoPrinterClassic() override;

    // The one instance, for worker code that must reach the window.
    static TrelvoPrinterClassic *instance();

    // Application-wide filter: TLEvents by type, the wheel kept off value
    // controls, then the frame's own handling.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // ===== Main window shell (app/shell) =====
    // The delay of the post-construction step (500 ms); set before a window
    // is built (tests shorten it).
    static void setStartupDelayMs(int ms);
    // "TrelvoPrinterApp <configuration> <version>" in the title bar.
    void initTitleLabelText();
    void showTitle();
    // The program's version resource.
    static QString readVersionString(const QString &key);
    // Leaves the program on a remote request (road: which one): what the
    // road calls off is called off, what it waits for has ended, a running
    // print is stopped as the operator's Stop stops it and booked (bounded);
    // then the devices are closed. afterClose runs once the devices are
    // closed, before the event loop ends. A stop the board refuses keeps the
    // program, and the operator is told.
    void exitApp(std::function<void()> afterClose = {},
                 LeavingGuard::Road road = LeavingGuard::Road::PeerExit);
    void setExitStopWaitMs(int ms) { m_exitStopWaitMs = ms; }
    // Whether the road may not end or restart the program now (LeavingGuard
    // answers which work refuses it): the refusal is shown and logged with
    // what was refused, and why gets its English text (for peers).
    bool leavingHeld(LeavingGuard::Road road, const char *refused, QString *why = nullptr);
    // Whether the long work runs now, as the roads that end the program ask.
    bool workRuns(LeavingGuard::Work work);
    // Whether an end or a restart is on its way (a restart's timer armed
    // included): no new work is taken then. A refusal is logged with what
    // was refused; the operator sees why in a box, or why gets the English
    // text (for peers) and no box is shown.
    bool endUnderWay(const char *refused, QString *why = nullptr);
    // Whether a switch of the parameter file (and the restart it brings)
    // may not be made now: an end or a restart taken already, or a work the
    // restart would cut. Said to the operator as those are.
    bool switchHeld(const char *refused);
    // The road of the end or restart on its way, if any.
    std::optional<LeavingGuard::Road> endingRoad() const;
    // A termination signal (a desktop's shut-down or log-out): the program
    // ends once the work the signal waits for has ended, a print stopped
    // and booked. The same signal again while that end is on its way cuts
    // the waits a later end may cut (LeavingGuard::cutByLaterEnd; the ink
    // counts and the printed files' removals of the last step), each booked
    // or logged as left; it never cuts a firmware transfer or a flash write.
    // Another signal joins the end: a desktop sends SIGHUP right after
    // SIGTERM. A signal during a restart's last step ends the program
    // instead: no replacement starts.
    void onTerminationSignal(int sig);
    // The display has gone and the process is ending under the program: no
    // event is handled any more, so the end runs here to its end, without
    // windows: what a signal calls off is called off, a firmware transfer is
    // waited for, a print is stopped and booked (bounded), the last step of
    // every end runs.
    void onDisplayLost();
    // The last step of every end and restart: a board store and a network
    // change end first, a RIP dialog's job cut leaves no partial file, the
    // history is stored, and the scratch files go.
    void finishRun();
    // Leaving: removes from "temp" the files this run made (ScratchFiles)
    // that no task of the list or record of the history names.
    void removeScratchFiles();
    // Every text of the window through the translation table.
    void retranslateTexts();
    // The theme's style sheet, scaled, with the configured font.
    void loadStyleSheet();
    bool isCursorOverWidget(QWidget *widget) const;
    // True while the device's status word has a printing bit.
    bool isPrinting() const;
    // Whether a print runs, as every road that decides on it asks: an end
    // the board reached that the state tick has not taken yet is booked
    // first, exactly as the tick books it (which may start the next task of
    // an array run); then the followed print or the board's printing bits.
    bool printBusy();
    // A print is followed whose board is away (its cable pulled), as the
    // connection watcher tells it: the program can neither see it nor stop
    // it until the board is back. A read that fails for a moment is no sign.
    bool printUnseen() const;
    // The task QR code settings in the task page's QR group.
    void showQRCodeSettings();
    // Sets a dynamic property and re-polishes the widget when it changed, so
    // that style-sheet rules on it (pictures by "IconState") apply.
    void setWidgetProperty(QWidget *widget, const char *name, const QString &value);
    void setWidgetStyleProperty(QWidget *widget, const char *name, const QString &value);
    // Device tool buttons on or off, with their pictures' states.
    void setDeviceButtonsEnabled(bool on);
    // Device message look-ups: English text as the library reports it -> translation.
    const QMap<QString, QString> &deviceEventNames() const { return m_deviceEventNames; }
    const QMap<QString, QString> &deviceEventTexts() const { return m_deviceEventTexts; }
    // How Ctrl+Alt+E opens the program folder (the desktop services by default).
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_urlOpener = std::move(opener); }
    int keyJogState() const { return m_keyJogState; }

    // ===== Application foundation =====
    // The text of a device message in a language, from the language list.
    QString GetLanguageString(const QString &key, const QString &languageId);

    qint64 deviceHandle() const { return m_deviceHandle.load(); }
    const TL_PRINTER_CONFIG &config() const { return m_config; }
    // The wave set named by the record the window was made with.
    const QString &waveName() const { return m_waveName; }

    // ===== Device control (app/device) =====
    // Queries over the window's device handle, safe on any thread: false / 0
    // without a window or handle.
    static bool isDeviceValid();
    static unsigned getFunctionStatus();
    static double getPrintProgress();
    // The carriage's X in mm through the window's handle, -1 when unread.
    static double getXPos();
    // Records an application code for remote queries and sends it to the
    // serial channel (tlevent::AppCode). Any thread.
    static void postAppCode(unsigned code);
    unsigned appStateBits() const { return m_appStateBits.load(); }
    // Remote commands read the codes and clear them.
    unsigned takeAppStateBits() { return m_appStateBits.exchange(0); }
    // The six axis toggles (start when stopped, stop while running) over the
    // window's handle; keys, jog buttons and remote commands share them.
    static bool RipXLeft();
    static bool RipXRight();
    static bool RipYFront();
    static bool RipYBack();
    static bool RipZUp();
    static bool RipZDown();
    // Read, change, store the configuration record; the window's copy follows
    // only a successful store. A change the next connection would take back
    // (StoredNotKept) is told to the operator and given as Stored, or, for
    // callers that answer for it themselves (a peer, a save storing on the
    // board next), given as it is.
    enum class StoreTold { Operator, Caller };
    ConfigRecordEdit::Result updatePrinterConfig(const ConfigRecordEdit::Change &change, const char *what,
                                                 StoreTold told = StoreTold::Operator);
    // What the operator is told of a change the board did not store.
    QString configStoreFailure(ConfigRecordEdit::Result result) const;
    // That text in a box, unless one of it is open.
    void tellConfigStoreFailure(ConfigRecordEdit::Result result) const;
    // The end of a board-parameter load: the record read again, the controls
    // refreshed, the periodic checks resumed.
    void completeBoardParameterLoad();
    // The board's copy taken as the record ("Load Board"): no longer marked
    // older, the configuration, its waveform set, cleaning file and the
    // title named after it. False when the board gave none.
    bool takeBoardCopy();
    // Another program stored a copy on the board that a store of the record
    // would have replaced, or one this program does not know (known false):
    // the operator chooses which stays. Unanswered, both stay.
    void onBoardCopyChanged(qint64 handle, const QString &name, bool known);
    // The device function status the action tick saw last; 0x10000000 makes
    // the next tick re-evaluate the buttons.
    unsigned lastFunctionStatus() const { return m_lastFunctionStatus.load(); }
    void forceStatusRefresh() { m_lastFunctionStatus = kForceStatusRefresh; }
    int busyFlags() const { return m_busyFlags.load(); }
    bool stopRequested() const { return m_printTracker.stopRequested(); }

    // Shows a device error (tlevent::DeviceError) and hands the answer to the library.
    void handleThreadErrorMsg(const QString &title, const QString &message, const QString &button1,
                              const QString &button2, int index, int code);
    // Closes the open message box when it has this mode; returns the open mode.
    static int cancelDialog(int mode);
    // The code of the device error whose box is open, 0 when none.
    int currentDeviceErrorCode() const;

    bool LoadTempConfig();
    bool loadConfigFileList();
    // The configuration list and the title on the current configuration's name.
    void showConfigurationName();
    int loadSpecialPrn(unsigned n);
    const NozzleTempTable &tempTable() const { return m_tempTable; }
    const SpecialPrnData &specialPrn() const { return m_specialPrn; }

    bool saveCleanAndWave2Board();
    bool readCleanAndWaveData();
    bool parseCleanAndWaveData(const QByteArray &payload);
    bool readSubConfigData();

    TLErrorMsgWork *errorWorker() const { return m_errorWorker; }
    StandbyAction *standbyAction() const { return m_standby; }
    PrintProgressWatchdog *printWatchdog() const { return m_printWatchdog; }

    // The parameter widgets from the window's record, without storing
    // anything. shown: the record the widgets showed before (a refill of the
    // pages): a bar margin or a print settings field the operator changed and
    // has not stored, or is typing in, keeps what it holds.
    void updateConfigUi(const TL_PRINTER_CONFIG *shown = nullptr);
    // One control of the pages shown again from the window's record, as the
    // refresh shows it: without its signals, so nothing is stored.
    void showStoredValue(QWidget *control);
    // The optional controls, lists and tables of the pages from the record.
    // keepTyped (a refill of the pages, which changes no settings file): a
    // print setting of the files the operator changed and has not saved
    // keeps what it holds.
    void reloadSettingsCombos(bool keepTyped = false);
    // The controls whose fields the record changed since before show the
    // window's record; the others keep what the operator set on them.
    void followRecord(const TL_PRINTER_CONFIG &before);
    // A road stored the record of a board: the window's copy and pages
    // follow it when it is the window's board.
    void onConfigRecordStored(qint64 handle, const TL_PRINTER_CONFIG &record);
    // The tool bar after one function-status word (the action tick's step).
    void updateFunctionStatus(unsigned status);
    // Every tool button but exempt off; the configuration save stays on.
    void lockToolbarExcept(QToolButton *exempt);
    // The task settings panel back after a print of the selected task.
    void updatePrintStartEnabled();
    bool isXInStationRange();
    // Hands a stop (19 the print, 20 a cleaning) or a pause (true) or
    // continue (false) to the stop worker: true when the board took it,
    // false when it refused or the worker is busy.
    bool startStopAction(int action);
    bool startPauseAction(bool pause);
    // Stops the running print: the board's answer to the stop (0 taken),
    // kStopNotSent when nothing prints or the stop worker is busy,
    // kStopFoundEnd when the stop reached the board after the print's end.
    // Only a stop that cut the print ends it as canceled; one that came too
    // late leaves the print as the board ended it. The cause goes with the
    // stop to the booking of the print's end.
    int stopPrint(PrintEndTracker::StopCause cause);
    // The same, by the program on its way out: no one's cancel.
    int stopPrintForEnd() { return stopPrint(PrintEndTracker::StopCause::ProgramEnd); }
    static constexpr int kStopNotSent = -1;
    static constexpr int kStopFoundEnd = -2;
    bool isStopActionRunning() const;
    StopFumThread &stopWorker() { return m_stopWorker; }
    // The action tick skips its next pass (the print start, pause and stop set it).
    void skipNextActionTick() { m_skipNextActionTick = true; }
    // Follows the print the window sent; the print road begins prints on it.
    PrintEndTracker &printTracker() { return m_printTracker; }
    void onConnectStatusChanged(qint64 handle, bool connected);
    void onCreated();
    void onBtnZMotorClicked(bool up);
    void setZControlsEnabled(bool enabled);
    bool isZAdjusting() const { return m_isZAdjusting; }
    int jogState() const { return m_jogState; }
    // Stores the advanced task settings' own fields of an edited task onto
    // the task with the id as the list holds it.
    bool onCurrentTaskSetEdited(const TL_PRINT_TASK_EA &task, const QString &taskId);
    void onDetectPortPrint();
    void toggleInkLackLabel(int code);
    int inkLackMask() const { return m_inkLackMask; }
    void chooseCleanHead();
    // Stores the library's configuration on the board (pool thread).
    bool saveConfigToBoard();
    // Waits for a Save Board store still under way: the devices are closed
    // only after it.
    void waitForBoardSave();
    SketchTools *sketchTools() const { return m_sketchTools; }
    // The network adapters the network panel reads (the library's by default).
    void setAdapterSource(std::function<std::vector<MacAdapterInfo>()> source) { m_adapterSource = std::move(source); }
    // The clean head menu's choice (tests answer it instead of the operator).
    void setMenuChooser(std::function<QAction *(QMenu *)> chooser) { m_menuChooser = std::move(chooser); }
    // How the stop worker and the sketch tool wait (tests move the board's clock).
    void setDeviceSleep(DeviceWait::Sleep sleep);
    // The window's clock for the device ticks (the wall clock by default).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    // The refresh after a board load (1 s) and the pause before a board store (2 s).
    void setBoardDelaysMs(int loadRefreshMs, int storeDelayMs)
    {
        m_boardLoadRefreshMs = loadRefreshMs;
        m_boardStoreDelayMs = storeDelayMs;
    }

    static constexpr unsigned kForceStatusRefresh = 0x10000000;

    // ===== Print tasks (app/tasks) =====
    // Pool thread: cut a PRN file into halves, post each half as a file to
    // add (tlevent::AddFile) and close the waiting message. The vertical cut
    // takes the feathering mask loaded for the file's bit depth.
    void startHorizontalCut(const QString &path);
    void startVerticalCut(const QString &path, const QByteArray &mask);
    // The pause between the two halves' events (300 ms), shortened by tests.
    void setCutEventPauseMs(int ms) { m_cutEventPauseMs = ms; }
    // Blocks until no cut runs.
    void waitForCuts() { m_cutJobs.waitForDone(); }
    // The window's own ink counter, and the last count it finished.
    TLInkCountControl *inkCounter() const { return m_inkCounter ? m_inkCounter->counter() : nullptr; }
    QThread *inkCounterThread() const { return m_inkCounter ? m_inkCounter->thread() : nullptr; }
    const InkCountResult &inkCountResult() const { return m_inkCountResult; }
    const TL_PRINT_TASK &inkCountTask() const { return m_inkCountTask; }
    TaskConfigManager *taskConfig() const { return m_taskConfig; }
    PrintTaskManager *printTaskManager() const { return m_printTaskManager; }
    HistoryTaskManager *historyTaskManager() const { return m_historyTaskManager; }

    // A test chart sent straight to the board. commitBar: the operator's
    // own, which takes the margins typed in the parameter bar; a peer's
    // prints with the stored ones.
    bool printTestFile(int code, bool commitBar = false);
    // --- the print road ---
    // Task table rows, the information labels (target 1 the task page, 0 the
    // preview page) and the single-task settings panel.
    void appendTaskRow(const TL_PRINT_TASK_EA &task);
    void updateTaskRowState(const PrintStatusBlock &state, int row);
    // taskId: the task whose print statistics the task page shows (none for target 0).
    void showTaskInfo(const TL_PRN_IMAGE_INFO &info, const QString &path, int target, const QString &taskId = QString());
    void loadTaskSettings(const TL_PRINT_TASK_EA &task);
    // The panel's margin group: the values it shares with the advanced task settings.
    void showTaskMargins(const TL_PRINT_TASK &task);
    // Whether the panel takes edits for a task it shows: never a received
    // raster's, never the one printing.
    bool taskPanelEditable(const TL_PRINT_TASK_EA &task) const;
    void appendHistoryTaskRow(const TL_PRINT_TASK_EA &task);
    // The history table again from the history list.
    void refreshHistoryTable();
    // Removes a finished print's file and its preview; only files the
    // program made or took over (inside folders, or a cut half). Any thread.
    static int deletePrnFile(const QString &path, const QStringList &folders, bool cutHalf);
    // The hot folders once the device is ready; the image folder again at
    // every connection, and the offer to resume a print cut by a power loss.
    void startHotFolders();
    void PowerDownContinuePrintFile();
    // A print file named by another program: taken when it lies inside the
    // program's "temp" folder or a configured folder. The id of the task
    // made, empty when none; refusal, when given, gets why a file refused
    // for what it is was not added (in English, for peers, naming the file
    // as peerName when given), else empty.
    QString addRemotePrintFile(const QString &path, QString *refusal = nullptr, const QString &peerName = QString());
    QString lastCreatedTaskId() const { return m_lastCreatedTaskId; }
    // Marks a task the remote picture commands made from their ripped file:
    // it leaves the list after its print and its file goes.
    void setRemoteRipTask(const QString &taskId) { m_remoteRipTasks.insert(taskId); }
    TaskTableModel &taskTables();
    AutoPrintMamager *autoPrintWatcher() const { return m_autoPrint; }
    AutoRipWatcher *autoRipWatcher() const { return m_autoRip; }
    // The task the window follows while it prints.
    const TL_PRINT_TASK_EA &currentPrintTask() const { return m_printTracker.currentTask(); }
    // The raster receiver's task, followed once it hands the print over
    // (1034); kept apart so that a print still running keeps its own task.
    void handOverPrintTask(const TL_PRINT_TASK_EA &task) { m_handedOverTask = task; }
    bool isPrintFlg() const { return printRunning(); }
    int printingRow() const { return m_printTracker.printingRow(); }
    // Where non-PRN files and hot-folder images go: the RIP dialog.
    void ripImageFile(const QString &path);
    void onRipFileInfo(const TL_PRN_IMAGE_INFO &info, const QString &taskId);
    void onRipHeadData(const QString &name);
    void appendPropertyPage();
    // One-shot requests the add road reads for the next file it adds.
    bool automaticTaskRequested() const { return m_automaticTask; }
    bool remoteParametersRequested() const { return m_remoteParameters; }

    // ===== Settings pages (app/shell) =====
    // The adjust page's working corrections (material, gears, bidirectional
    // and step corrections) that the saves put into the record.
    // The adjust page's material choice, stored by the next Save or Confirm.
    unsigned workingMaterial() const { return m_workingMaterial; }
    // Restarts the program once no long work runs (a road that asks for a
    // restart is refused while one does): a detached new instance with "#2"
    // (it waits for this one to end, then two seconds), then this instance
    // leaves its event loop.
    void reStart();
    EngineerSetWidget *engineerSetWidget() const { return m_engineerSetWidget; }
    // True while the print settings save stores the configuration on the board.
    bool isBoardStoreRunning() const { return m_boardStoreRunning.load(); }
    // True while the service action writes the board flash.
    bool isServiceActionRunning() const { return m_serviceActionRunning.load(); }
    // Waits, bounds and the end of the event loop of the settings
    // operations; tests shorten and record them.
    struct SettingsRuntime
    {
        int boardStoreDelayMs = 2000;    // before a print settings save's board store
        int restartDelayMs = 2000;       // before the restart after an engineering save
        int configSwitchDelayMs = 1000;  // before the restart after a configuration switch
        int pauseRefreshMs = 3000;       // device buttons re-evaluated after pause or continue
        int serviceFlashLimitMs = 30000; // the service action's flash write at most
        int remoteReportMs = 1000;       // the WebSocket server's RIP and print reports
        DeviceWait::Sleep deviceSleep = DeviceWait::realSleep(); // waits of the background device jobs
        // The last step of every end. Only a running event loop is ended: Qt
        // would keep an exit asked while none runs pending for the next one.
        std::function<void()> leaveEventLoop = [] {
            if (QThread::currentThread()->loopLevel() > 0)
                QCoreApplication::exit(0);
        };
        // An end's wait for the ink counts of ended prints and the removals
        // of their files at most (a file on a share that stopped answering
        // is never read to its end, nor removed).
        int inkCountWaitMs = 30000;
    };
    static SettingsRuntime &settingsRuntime();
    // A remote "PAUSE" or "CONTINUE": acts only in the state it names.
    bool pauseByRequest(const QString &command);
    // The task folder of the engineer page; a path the record cannot hold
    // whole is refused with a message.
    bool setImagePreviewFolder(const QString &folder);

    // ===== RIP front end (app/rip) =====
    // A picture named by a UDP text RIP request (tlevent::RipStart): ripped
    // with the request map's Mode, Width, Height and Rotate.
    void onRIPStartEvent(const QString &path);
    // A picture or PDF from the file list: the RIP dialog shown on it, open
    // until the operator closes it; its PRN stays where the output path names
    // it ("Auto Print" has the engine hand it to the raster server).
    void openRipDialog(const QString &path);
    // The MainTop page, when the printer configuration enables it: the page
    // button, the engine manager (made once) and the mode lists.
    void initMainTopRip();
    RipDlg *ripDialog() const { return m_ripDlg; }
    MainTopRipManager *mainTopRipManager() const { return m_mainTopRipManager; }
    // The key and value parts of the last UDP text RIP request.
    QMap<QString, QString> &ripRequestMap() { return m_ripRequestMap; }

    // ===== Remote control (app/remote) =====
    void onNetworkFileReceived(const QString &path);
    // The workers of the remote channels (made by the constructor).
    RemoteChannels *remoteChannels() const { return m_remote; }
    // Key -> value, 8-bit texts, written by remote commands and read by the
    // print road for tasks of remotely delivered files.
    std::map<std::string, std::string> &remotePrintParameters() { return m_remotePrintParams; }
    // The serial, WebSocket-client and UDP JSON commands (plain handlers).
    RemoteJsonCommands *remoteJsonCommands() const { return m_jsonCommands.get(); }
    // How "shotdown" and "reboot" run the system's command (tests capture it;
    // null: the system's).
    static void setPowerCommandRunner(std::unique_ptr<CommandRunner> runner);
    // Leaves as exitApp does, powering the PC off or rebooting it once the
    // devices are closed.
    void powerOffAfterExit(bool reboot);
    // Waits of the remote exits and restarts (3000 ms), shortened by tests.
    void setRemoteExitDelayMs(int ms) { m_remoteExitDelayMs = ms; }

    // ===== Layout page (app/layoutpage) =====
    // Shows or hides the floating tool bar over the canvas when it exists.
    void setFloatingToolBarVisible(bool visible);
    // Reloads the floating tool bar's style sheet when it exists.
    void reloadFloatingToolBarStyle();
    RipCanvas *canvas() const { return m_canvas; }
    FloatingToolBar *floatingToolBar() const { return m_floatingToolBar; }
    CanvasJobList *canvasJobs() const { return m_canvasJobs.get(); }
    // A page export for the RIP: the job table shown and the job's row
    // appended; its export's progress and end then go to that row, and the
    // finished TIFF to the RIP (automatic: at once, without the dialog).
    int beginCanvasRipJob(const QString &tiffPath, bool automatic);

    // ===== Engineering (app/engineer) =====
    void openEngineerSetWidget();

signals:
    // --- Print tasks ---
    void sigPrintFinished();
    void sigPrintCanceled();
    // --- Shell ---
    void siginited();
    // The start step has run: the history read, the preview folder's load begun.
    void sigStarted();
    void sigApplicationQuit();
    void sigToInkCount();
    // --- Device control ---
    void sigConnectSuccessed();
    // --- Remote control ---
    void sigSerialPortMessage(const QString &text);
    void sigSendWebsocketMessage(const QString &text);
    void sigWebSocketClientMessageReply(const QString &text);
    void sigSendUdpJsonMessage(const QJsonObject &json);
    // A reply of the WebSocket server to the client that asked.
    void sigWebsocketReply(const QString &text, quint64 client);

public slots:
    // --- Remote control: one command of a channel, run on the GUI thread ---
    void onSerialPortMessage(const QString &msg);
    void onWebSocketClientMessage(const QString &msg);
    void onUdpJsonMessage(const QJsonObject &jsonObject);
    void processWebsocketMessage(const QString &msg, quint64 client);
    // A file the WebSocket server's client uploaded into "temp": ripped for it.
    void onWebSocketUpload(const QString &fileName, int size, quint64 client);

    // --- Shell: frame and pages ---
    void onBtnMaximizeClicked();
    void onBtnMinimizeClicked();
    void onTBtnTaskPreviewClicked();
    void onTBtnTaskSetClicked();
    void onTBtnPrinteSetClicked();
    void onTBtnAdjustSetClicked();
    void onTBtnMainTopRipClicked();
    void onTBtnEngineerSetClicked();

    // --- Device control ---
    void OnPrintStuck(double progress, qint64 stuckMs);
    void onBtnCloseClicked();
    void onTBtnXMoveLeftPreased();
    void onTBtnXMoveLeftRealsed();
    void onTBtnXMoveRightPreased();
    void onTBtnXMoveRightRealsed();
    void onTBtnMoveUpPreased();
    void onTBtnMoveUpRealsed();
    void onTBtnMoveDownPreased();
    void onTBtnMoveDownRealsed();
    void onTBtnFeedPreased();
    void onTBtnFeedRealsed();
    void onTBtnBackPreased();
    void onTBtnBackRealsed();
    void onBtnXResetClicked();
    void onBtnYResetClicked();
    void onBtnZResetClicked();
    void onBtnAltimetryClicked();
    void onBtnCleanClicked();
    void onTBtnSaveBoardClicked();
    void onTBtnLoadBoardClicked();
    void onColorInkChanged();
    void onWhiteInkChanged();
    void onSpotInkChanged();
    void onDoubleDiffVerticalValueChanged(int value);
    void onDoubleDiffHorizontalValueChanged(int value);
    void onCustomTreeItemClicked(const QModelIndex &index);
    void onCustomTreeItemDoubleClicked(const QModelIndex &index);
    void onTaskSetSaveChanged();
    void onCheckBoxYMarginChanged(bool checked);
    void onCheckBoxAYMarginChanged(bool checked);
    void onDbCorrectValueChanged(int speed);
    void onBtnSketcherClicked();
    void onBtnCalCClicked();
    void onBtnAutoXMarginClicked();
    void onBtnScanDataModifyClicked();
    void onBtnScanClicked();
    void onSetCutInkClicked();
    void onBtnZJustUPClicked();
    void onBtnZJustDownClicked();
    void onBtnYJustFeedClicked();
    void onBtnYJustBackClicked();
    void onBtnAddInkStartClicked();
    void onBtnAddInkStopClicked();
    void onBtnAddInkResetClicked();
    void onStandbyActionStateChanged(bool on);
    void onCheckDeviceTimeout();
    void onDeviceInfoTimeout();
    void onActionTimeout();
    void onStateCheckTimeout();
    void onZAdjuestTimeOut();
    void onConnectSuccessed();
    void onSketchProcessStatusChanged(QProcess::ProcessState newState);

    // --- Print tasks ---
    void onPreviewItemHorizontalCut(const QString &path);
    void onPreviewItemVerticalCut(const QString &path);
    void onInkCountFinished();
    void onPreviewItemDoubleClicked(const QString &path);
    void onPreviewItemClicked(const QString &path);
    void onPreviewItemPrint(const QString &path);
    void onPreviewAddSelected(const QStringList &paths);
    void onPreviewModeChanged(int index);
    void onTreeItemClicked(const QModelIndex &index);
    void onTreeItemDoubleClicked(const QModelIndex &index);
    // True when the selected task was sent to the board.
    bool onBtnPrintStartClicked();
    void onBtnPrintStopClicked();
    void onActionDelAllTask();
    // "Clear All Task": false, and nothing cleared, while a print runs.
    bool clearAllTasks();
    void onTaskTableItemClicked(const QModelIndex &index);
    void onTaskTableContextMenu(const QPoint &pos);
    void onHistoryTaskTableContextMenu(const QPoint &pos);
    void onHistoryTaskTableItemClicked(const QModelIndex &index);
    void onPrintTestFileButtonClicked();
    void onPrintRegionBoxClicked();
    void onQREncodeClicked();
    void onPrintRegionChanged(const QRect &rect);
    void onBtnQRBrowseClicked();
    void onBtnQRCodeSetClicked();
    void onPrintFinished();
    void onPrintCancelhed();
    void onOilInkChanged();
    void onArrayPrintModeChanged();
    void onActionPrintStart();
    void onActionPrintPause();
    void onActionPrintStop();
    void onActionDelTask();
    void onActionFileInfo();
    void onActionHistoryAddToTask();
    void onActionHistoryPrintStart();
    void onActionHistoryDelTask();
    void onActionHistoryDelAllTask();
    void onNewAutoPrintFile(const QString &path);
    void onAutoPrintFileList(const QStringList &list);
    void onAutoPrintFileGivenUp(const QString &path);
    void onAutoRipNewFile(const QString &srcPath);

    // --- Settings pages ---
    void onBtnPrintSetSaveClicked();
    bool onBtnPrintPauseClicked();
    bool onBtnHeadStatusClicked();
    // The flash switch: a switch the board refuses is told to the operator.
    bool onBtnFlashClicked();
    // The same switch for a peer, who is answered instead.
    bool flashByPeer();
    void onGXMarginChanged();
    void onGYMarginChanged();
    void onGZMarginChanged();
    void onGStepValueChanged(int value);
    void onGDbDirValueChanged(int value);
    void onGXSpeedChanged();
    void onGPrintDirChanged();
    void onGSelStationChanged(int index);
    void onGYMarginEnableChanged();
    void onBtnTaskTableClicked();
    void onBtnHistoryTaskTableClicked();
    void onBtnSearchClicked();
    void onBtnChangeConfigClicked();
    void onBtnManualCutClicked();
    void onBtnLocationStartClicked();
    void onBtnF2GearSaveClicked();
    void onBtnTaskSetSaveClicked();
    void onBtnSingleTaskSetClicked();
    void onRioValueChanged();
    void onMaterialValueChanged(int index);
    void onBtnLoginClicked();
    void onBtnImagePreviewPathClicked();
    void onBtnNetworkInfoSetClicked();
    void onNetworkAdapterChosen(int index);
    void onEngineerSetSaved(int code);

    // --- Remote control ---

    // --- RIP front end ---
    void onMainTopRipBrowseClicked();
    void onMainTopRipStartClicked();
    void onMainTopRipOutPathBrowseClicked();

    // --- Layout page ---
    void onTBtnRipLayoutClicked();
    void onAddImage();
    void onAddText();
    void onAddBarcode();
    void onAutoLayout();
    void onSplit();
    void onDelete();
    void onMatrix();
    void onCanvasSize();
    void onExportTIFF();
    void onPrintCanvasClicked();
    void onCanvasRipSetClicked();
    void onEditBarcode(BarcodeItem *item);
    void onOutLinePreview();
    void onCanvasContextMenu(const QPoint &pos);
    void onOpenDocument();
    void onSaveDocument();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static TrelvoPrinterClassic *s_instance;
    static int s_startupDelayMs;

    // ===== Main window shell =====
    void initFrame();
    void initUi();
    void initTableModels(double scale);
    // The head rows of the material the adjust page's list shows, with the
    // cells typed over them kept while the list stays on that material.
    void showHeadCorrectRows();
    void connectControls();
    void initTimers();
    void initDispatch();
    void finishStartup();
    // The operator's page switch: the margins typed in the bar count from here on.
    void showContentPage(QWidget *page, QAbstractButton *navigation);
    // A page another road shows (an add): what the bar holds is left as typed.
    void switchContentPage(QWidget *page, QAbstractButton *navigation);
    void startJog(int jog);
    // A peer's stop: true when the board took it.
    bool remoteStop();
    void armStatusRefresh(int delayMs);
    // An English text of the window through the translation table.
    QString translate(const char *text) const;
    MainWindowTexts::Translate translator() const;

    // The program folder the window's own files are found from: the one the
    // device settings store was opened over (the executable's folder in the
    // program, a folder of the test's own in tests).
    const QString m_programDir;
    std::unique_ptr<Ui::TrelvoPrinterClassicClass> ui;
    AppEventDispatch m_dispatch;
    std::function<bool(const QUrl &)> m_urlOpener;
    // What the roads that end the program ask, and the one leaving under way.
    LeavingGuard m_leavingGuard{[this](LeavingGuard::Work work) { return workRuns(work); }};
    std::unique_ptr<ExitSequence> m_exit;
    LeavingGuard::Road m_exitRoad = LeavingGuard::Road::CloseButton;
    QTimer *m_exitTimer = nullptr;
    int m_exitStopWaitMs = 15000;
    // The termination signals (bits by number) the end on its way has taken.
    quint32 m_signalsTaken = 0;
    // One of them came again: the end waits no more for what it may cut.
    bool m_endHurried = false;
    // The same termination signal again: what the end may cut is cut.
    void hurryEnd(int sig);
    // Whether the restart whose last step runs still restarts (an end may
    // have taken its place).
    bool restartStands() const;
    // No window can be shown any more: the works are asked without boxes.
    bool m_displayGone = false;
    // The steps of leaving by the road up to closing the devices: the works
    // it calls off and waits for, the print it stops.
    ExitSequence::Steps leavingSteps(LeavingGuard::Road road);
    // Calls a RIP job or an export off that the road cuts.
    void callOff(LeavingGuard::Work work);
    // The end (or restart) by road is on its way from here on.
    void acceptEnd(LeavingGuard::Road road);
    // Leaves by these steps, unless a leaving is under way already (one a
    // restart waits for gives way to an end). No new work is taken from here on.
    void leave(LeavingGuard::Road road, ExitSequence::Steps steps);
    // The operator's ends (the close button, the window system's close):
    // nothing they would cut runs, so they go at once.
    void endByOperator(LeavingGuard::Road road);
    // The last step of every end: every window and box of the program
    // closed, the event loop ended.
    void endProgram();
    // A peer's end stops a running print before it is answered: the board's
    // refusal (> 0) keeps the program, and the operator is told.
    int stopPrintBeforeEnd(LeavingGuard::Road road);
    // The operator is told the board refused to stop the print.
    void tellStopRefused(int code);
    // Flash spraying switched from the board's state; held while the board
    // writes its firmware (said, with what was refused).
    FlashSwitch::Outcome toggleFlash(const char *refused);
    int m_keyJogState = 0;
    QMap<QString, QString> m_deviceEventNames;
    QMap<QString, QString> m_deviceEventTexts;
    QString m_translationFileAtStart;
    int m_printLogModeAtStart = 0;
    bool m_showCleanDialogAtStart = false;
    XFileSystemModel *m_fileTreeModel = nullptr;
    QStandardItemModel *m_taskTableModel = nullptr;
    QStandardItemModel *m_historyTableModel = nullptr;
    QStandardItemModel *m_deviceMessageModel = nullptr;
    // A row on top of the message table: item, event, status, describe, time.
    void insertMessageRow(const QStringList &cells);
    QStandardItemModel *m_headCorrectModel = nullptr;
    QStandardItemModel *m_canvasTaskModel = nullptr;
    ConfigFileBackup *m_configBackup = nullptr;
    // Detect-port settings, read once at construction.
    bool m_detectPortEnable = false;
    QString m_detectPortPath;
    int m_detectPort = 0;
    int m_detectPortFileType = 0;
    int m_detectPortPrintMode = 0;

    // ===== Device control =====
    class PrintEndAdapter : public PrintEndSink
    {
    public:
        explicit PrintEndAdapter(TrelvoPrinterClassic *window) : m_window(window) {}
        void updateTaskRowState(const PrintStatusBlock &state, int row) override;
        void showPrintPanel(const QString &speed, const QString &length, const QString &elapsed) override;
        void recordHistory(const TL_PRINT_TASK_EA &task) override;
        bool printDropped(const TL_PRINT_TASK &task) override;
        void onPrintFinished() override;
        void onPrintCancelhed() override;

    private:
        TrelvoPrinterClassic *m_window;
    };

    void initPrintWatchdog();
    void initStandbyWorker();
    void initErrorWorker();
    void stopDeviceControl();
    StatusButtonMapper::Toolbar readToolbar() const;
    void applyToolbar(const StatusButtonMapper::Toolbar &bar);
    QToolButton *toolButton(StatusButtonMapper::Button button) const;
    void fillAddInkList();
    // The ink-level labels and the cut-ink panels, by channel code 0..14.
    std::array<QLabel *, 15> inkLevelLabels() const;
    std::array<ColorChannelSlider *, 15> cutInkPanels() const;
    // The network fields filled from the chosen card; keepTyped (a refill of
    // the page): a field the operator has typed since keeps what was typed.
    void refreshNetworkPanel(bool keepTyped = false);
    void applyStateTickStatus(unsigned status, bool inStation);
    // What the print tracking reads of the running print.
    static std::function<bool(PrintImageStatus *)> printImageReader(TLHANDLE h);
    void showHeadTemperature();
    void showPositions(bool *inStation);
    void checkInkLevel();
    void checkHeadBoard42V();
    // The ended print's ink count, queued behind those not yet done.
    void startInkCount();
    void startNextInkCount();
    // An ended count rescaled to what its print used, into the log.
    void logInkUse(const InkCountQueue::Count &count);
    // The program's end: the counts of ended prints are made and logged,
    // and the files waiting for them go, before it leaves; within
    // SettingsRuntime::inkCountWaitMs, else logged as not made.
    void finishInkCounts();
    // Waits on the GUI thread until done() or the deadline (false then,
    // and as soon as the end is hurried).
    bool waitWithin(const QDeadlineTimer &deadline, const std::function<bool()> &done);
    void loadRipFolderLibraries();
    bool boardReady(unsigned *status, unsigned *runState);
    void runFirstConnection();
    // The board's stored configuration taken as the record (loadConfigSel 2).
    void restoreBoardConfig();
    // The record saved while the board was away, written to the board.
    void writeAwaySaveToBoard();
    bool jogPress(int jog, int action, int (*command)(TLHANDLE, bool));
    void jogRelease(QToolButton *button, int (*command)(TLHANDLE, bool), bool forceRefresh);
    bool resetAxis(int action, int (*command)(TLHANDLE, bool));
    void moveYBy(int direction);
    void setInkSwitch(QCheckBox *box, int channel, const char *what);
    void showDataError();
    // The scanner's serial speed on the board, and the sketch tool made once.
    void prepareScanner(TLHANDLE handle);
    void releaseZJog(QToolButton *button, int (*command)(TLHANDLE, bool));
    // The board's answer to the worker's command, kStopNotSent while it is busy.
    int runStopWorker(const std::function<void(StopFumThread &)> &configure);
    // Waits on the GUI thread (the device sleep when one is set).
    void deviceWait(int ms);
    // The board's file blocks, waiting the way the window's device waits do.
    BoardFilesStore boardFiles() const;

    std::atomic<qint64> m_deviceHandle{0};
    // The connection watcher has found the board gone, after its debounce.
    bool m_boardAway = false;
    TL_PRINTER_CONFIG m_config;
    QString m_waveName;
    TLErrorMsgWork *m_errorWorker = nullptr;
    QThread *m_errorThread = nullptr;
    std::unique_ptr<DeviceErrorDialog> m_errorDialog;
    StandbyAction *m_standby = nullptr;
    QThread *m_standbyThread = nullptr;
    PrintProgressWatchdog *m_printWatchdog = nullptr;
    NozzleTempTable m_tempTable;
    SpecialPrnData m_specialPrn;
    PrintEndAdapter m_printEndSink{this};
    PrintEndTracker m_printTracker{&m_printEndSink};
    StopFumThread m_stopWorker;
    std::atomic<unsigned> m_lastFunctionStatus{kForceStatusRefresh};
    // 0x100 while a board-parameter load or ink adding runs, 0x1 while a
    // board-parameter save runs.
    std::atomic<int> m_busyFlags{0};
    // Application codes for remote queries, ORed in by workers.
    std::atomic<unsigned> m_appStateBits{0};
    bool m_skipNextActionTick = false;
    bool m_actionTickFlashTurn = false;
    bool m_closing = false;
    // What holds the close button's close, told by its box.
    bool closeHeld();
    // Press-and-hold jog: 0 none, 1 X left, 2 X right, 3 Y feed, 4 Y back, 5 Z up, 6 Z down.
    int m_jogState = 0;
    // Whether the board sprays, as it last said (the action tick, the flash switch).
    bool m_isFlashOn = false;
    bool m_isInkLack = false;
    int m_inkLackMask = 0;
    bool m_isPaused = false;
    bool m_altimetryRunning = false;
    bool m_addInkDialogShown = false;
    QDateTime m_addInkStartTime;
    bool m_headBoard42vBlink = true;
    bool m_headBoard42vOk = false;
    bool m_cleanDialogShown = false;
    int m_tempHeadIndex = 0;
    // Conditions of the device ticks logged when they start and end: an LED
    // number out of range, a cleaning sub-state no board names, the heads
    // (bit per head) whose temperature reading lies beyond the table.
    bool m_ledOutOfRange = false;
    bool m_cleanSubStateOutOfRange = false;
    quint32 m_tempOutOfTableHeads = 0;
    void logLedCondition(const QString &rejected);
    bool m_isZAdjusting = false;
    // The Z margin change of the moves sent, booked at their arrival.
    double m_zAdjustDeltaMM = 0;
    unsigned m_boardIdHigh = 0;
    unsigned m_boardIdLow = 0;
    int m_previewMode = 0;
    bool m_previewModeChanged = false;
    QMenu *m_cleanHeadMenu = nullptr;
    int m_cleanMenuHeads = -1;
    SketchTools *m_sketchTools = nullptr;
    QProcess *m_sketchProcess = nullptr;
    QLibrary *m_ripLibraries[3] = {};
    int m_boardLoadRefreshMs = 1000;
    int m_boardStoreDelayMs = 2000;
    QFuture<void> m_saveBoardJob;
    bool m_askingAboutBoardCopy = false;
    // The counts of ended prints, each with the removal of its file.
    InkCountQueue m_inkCounts;
    // The running print's file as it was sent; null for a print of no file.
    std::shared_ptr<const SentPrintFile> m_sentFile;
    // The removals of printed files on Qt's global pool, with the file each
    // removes: the program's end waits for them within its bound, and has
    // those the pool has not begun done on threads of their own.
    struct FileRemoval
    {
        QFuture<void> done;
        QString path;
    };
    QList<FileRemoval> m_fileRemovals;
    DeviceWait::Sleep m_deviceSleep;
    std::function<std::vector<MacAdapterInfo>()> m_adapterSource;
    std::function<QAction *(QMenu *)> m_menuChooser;
    std::function<QDateTime()> m_clock;
    QTimer *m_checkDeviceTimer = nullptr;
    QTimer *m_deviceInfoTimer = nullptr;
    QTimer *m_actionTimer = nullptr;
    QTimer *m_stateCheckTimer = nullptr;
    QTimer *m_zAdjustTimer = nullptr;
    // The restart after a switch or an engineering save ("restartTimer"):
    // one at a time, and a test sees whether one is on its way.
    QTimer *m_restartTimer = nullptr;

    // ===== Print tasks =====
    void initInkCounter();
    void previewItemCut(const QString &path, bool horizontal);

    TaskConfigManager *m_taskConfig = nullptr;
    PrintTaskManager *m_printTaskManager = nullptr;
    HistoryTaskManager *m_historyTaskManager = nullptr;
    bool m_automaticTask = false;
    bool m_remoteParameters = false;
    // The print road's own state.
    bool printRunning() const;
    QString printingTaskId() const;
    bool printPaused() const;
    void setPrintingRow(int row);
    // The speed, length and time texts of a task's print, when it has one.
    bool printStatistics(const QString &taskId, QString *speed, QString *length, QString *time) const;
    // The print start every road takes. taskId: that task's row, looked up
    // once an ended print is booked (booking may remove rows); empty: the
    // current row (the first when none is). commitBar: the operator's own
    // print, which takes the margins typed in the parameter bar; any other
    // prints with what is stored, never with what the operator is typing.
    PrintStartOutcome startPrint(const QString &taskId, bool commitBar);
    // The print start of the task the task page shows (as the operator's
    // Print, with the margins stored); false when nothing was sent.
    bool startSelectedPrint();
    // The operator's own print of a task: the margins typed in the bar
    // taken, and a task that left the list meanwhile said.
    bool startOperatorPrint(const QString &taskId);
    // A task just made printed unless a print runs (no box then).
    bool startNewTask(const QString &taskId, bool commitBar);
    // The row of the task the task page shows, as the list holds it; the
    // current row when it shows none that is listed (-1: no row either).
    int actedTaskRow() const;
    // That row's task id; empty when there is no row.
    QString actedTaskId() const;
    // The task page once the task it showed left the list: the task of the
    // row now current, or no task at all; never the task gone.
    void showTaskAfterRemoval();
    // The task the task menu's entry acts on: the row the menu was opened
    // on, or the current row when it was opened on no row; empty when that
    // task has left the list. Taken once.
    QString takeMenuTaskId();
    // The shown task's row made current again (a right click moved it).
    void selectShownTask();
    // The action tick enables the device buttons again at its next pass.
    void rearmDeviceButtons();
    // Why the board refused a print task (code: its result), logged: a
    // cleaning, a flash transfer, or the code.
    PrintStartOutcome boardRefusal(int code);
    // A print not sent, shown by its refusal's words.
    void tellPrintRefused(const PrintStartOutcome &refused);
    // A task whose file kept it from the board: told, or, for a print hot
    // folder's job, its task leaves the list and its journal keeps why.
    PrintStartOutcome refuseTaskFile(const TL_PRINT_TASK_EA &task, const PrintStartOutcome &refused);
    // The board took a file renamed over as it was sent, and its stop was
    // taken: once the board has let it go, a run of received or hot folder
    // files goes on from the row.
    void awaitChangedSendStop(int row, bool runGoesOn);
    QPointer<QTimer> m_changedSendStop;
    // A new task whose start waits for that stop.
    QString m_taskAfterChangedSend;
    // The next received or hot folder file of a run, from the row: true when
    // one was started (or its run goes on once the board is free).
    bool printNextFileTask(int row);
    // The task's file as it is now: why it cannot print as the task says
    // (None when it can). A file that holds another whole raster now makes
    // the task again from it (remade: the task changed, not yet stored).
    PrintFileCheck::Fault judgeTaskFile(TL_PRINT_TASK_EA &task, bool *remade);
    // Runs the slot when the task menu's task is the task printing.
    void actOnPrintingRow(const std::function<void()> &slot);
    void restorePrintControls();
    void writePrintLog(double area);
    // The task's row and record go (the task page then shows another).
    void removeListedTask(const QString &id);
    void removePrintedTask(bool deleteFile);
    // The printed file goes if its name still means the file printed and no
    // other task names it; a file written again under its name is a new job.
    void removePrintedFile(const std::shared_ptr<const SentPrintFile> &sent, const QString &path, bool cutHalf,
                           const QString &printedId);
    // A removal of path on Qt's global pool, which the program's end waits for.
    void keepFileRemoval(const QFuture<void> &removal, const QString &path);
    // Whether a listed task, or the task printing now (unless it is the
    // printed one), prints the file.
    bool taskNamesFile(const QString &path, const QString &printedId) const;
    PrintFinishRules::Flags printEndFlags() const;
    // The task the raster receiver is about to hand over.
    TL_PRINT_TASK_EA m_handedOverTask{};
    // What the operator asked of the thumbnail list and it has not taken up
    // yet: a folder (empty: the one shown), read again when asked; the mode
    // and search text are those the preview mode box and the search line show.
    QString m_previewFolder;
    bool m_previewReload = false;
    bool m_previewPending = false;
    // The folder of a tree's double click into the list, read again when shown.
    void showPreviewFolder(const QString &folder);
    // The mode box, the search line or a tree asked for a change of the list.
    void syncPreviewList();
    // The change asked for, once the list can take a load.
    void applyPreviewRequest();
    void addFileFrom(const QString &path, bool memory, const char *source);
    void showTaskPreview(const TL_PRINT_TASK_EA &task, bool region);
    // A task whose code is on but whose image is gone (read from a file, an
    // earlier run) gets its code made again, in the list too.
    void renderTaskCode(TL_PRINT_TASK_EA &task);
    void disableTaskPanel();
    // A switch box of the task page stored into the configuration; put back,
    // with a message, when the device refuses.
    void storeSwitchBox(QCheckBox *box, const char *what, const std::function<void(TL_PRINTER_CONFIG &, int)> &set);
    // The folders a handed-over file may come from.
    QStringList handOverFolders() const;
    std::unique_ptr<TaskTableModel> m_taskTables;
    std::unique_ptr<TaskAddRoad> m_addRoad;
    bool m_automaticTaskLate = false;
    bool m_resumeMode = false;
    QSet<QString> m_remoteRipTasks;
    // Print hot folder jobs the full task list refused (told once); offered
    // again until there is room.
    QSet<quint64> m_hotJobsToldFull;
    // Image hot folder jobs whose wait (a RIP running, the program ending) was said.
    QSet<quint64> m_ripJobsToldWaiting;
    // Who hears of a file the add road refuses: the operator by a box, or,
    // for the print hot folder's files, the message table (and the full
    // list's box once a file: none while it waits for room).
    enum class AddTold { Box, HotFolder, HotFolderWaiting };
    // The add road for one file.
    TaskAddRoad::Outcome addTaskFile(const QString &path, AddTold told);
    // Why the last add refused its file for what it is; None when it did not.
    PrintFileCheck::Fault m_lastAddFault = PrintFileCheck::None;
    // "The task list is full", one box at a time.
    void tellTaskListFull();
    // The box that names a print file refused for what it is.
    void tellUnprintable(const QString &path, PrintFileCheck::Fault fault);
    // A line of the message table about a hot folder's file.
    void noteHotFolderFile(const QString &text, bool imageFolder = false);
    // A job whose RIP (or send) the program died in twice, set aside.
    void noteJobSetAside(const QString &path, bool imageFolder);
    void noteJobGone(const QString &path);
    // The print hot folder's job a task is, if it is one.
    const HotFolderJournal::Job *hotFolderJob(const QString &taskId) const;
    // A job whose file kept it from the board at its turn: gone, written
    // again (taken once whole), or refused for its header; said.
    PrintStartOutcome refuseHotFolderJob(const HotFolderJournal::Job &job, const PrintStartOutcome &refused);
    // A printed job's file goes as the journal knows it: its outcome, or
    // kept as printed when it cannot be removed (said once).
    void removeHotFolderJob(quint64 number);
    // The operator took the task off the list: its job's outcome.
    void withdrawHotFolderJob(const QString &taskId);
    // An image hot folder job is owed until its print has an outcome: the
    // PRN its RIP wrote, which the engine streams to the raster server, is
    // its print. The PRN each job's RIP writes, until a print is known as
    // that job's.
    QHash<quint64, QString> m_imagePrnPaths;
    void imageRipEnded(quint64 number, bool ripped, const QString &failure);
    // A task made of a received raster: the print of the oldest image job
    // whose PRN holds that raster, if any.
    void claimImagePrint(const QString &taskId);
    // The outcome of a print that is an image job's: printed, or withdrawn
    // by the operator's or a peer's cancel; any other end leaves it owed.
    void endImagePrint(const QString &taskId, bool printed);
    // Files added at once (a selection, a drop): print files become tasks
    // at once; pictures wait for the RIP dialog in their order, the next
    // offered once the dialog before it is closed or its job has ended.
    void addFilesInTurn(const QStringList &paths);
    QStringList m_offeredPictures;
    void offerNextPicture();
    // A print hot folder job owed at the path into the list as an
    // automatic task; false when it made none.
    bool takeHotFolderJob(const QString &path);
    bool m_folderOpened = false;
    QString m_lastCreatedTaskId;
    int m_nextRow = 0;
    TL_PRINT_TASK_EA m_panelTask{};
    QMenu *m_taskMenu = nullptr;
    QAction *m_taskActions[6] = {};
    QString m_menuTaskId; // the task row the task menu was opened on
    QMenu *m_historyMenu = nullptr;
    QAction *m_historyActions[4] = {};
    TLPrnFileInfo *m_prnFileInfo = nullptr;
    // The file lines of the information panels: 0 the preview page, 1 the task page.
    FileNameFitter *m_fileNames[2] = {};
    QRCodeWid *m_qrCodeWid = nullptr;
    AdvancedTaskSetWidget *m_advancedTaskSet = nullptr;
    AutoPrintMamager *m_autoPrint = nullptr;
    // Asked once (the window lives as long as the program runs) whether the
    // files present in the print folder at its start print directly.
    bool m_autoPrintListAsked = false;
    AutoRipWatcher *m_autoRip = nullptr;
    std::atomic<int> m_cutEventPauseMs{300};
    InkCountResult m_inkCountResult{};
    TL_PRINT_TASK m_inkCountTask{};
    std::unique_ptr<InkCounterHost> m_inkCounter;
    // The halves the cuts wrote; before the cuts, which note into it.
    CutHalfRecord m_cutHalves;
    // After what the cuts read: they end before it goes.
    PrnCutJobs m_cutJobs;

    // ===== Application foundation =====
    LanguageList m_languageList;

    // ===== RIP front end =====
    // A new dialog in place of the old one (which must not be running),
    // released again when it reports closing.
    RipDlg *replaceRipDlg();
    void releaseRipDlg();

    RipDlg *m_ripDlg = nullptr;
    QMap<QString, QString> m_ripRequestMap;
    MainTopRipManager *m_mainTopRipManager = nullptr;
    PreviewPicks *m_mainTopPreviews = nullptr; // the MainTop pictures' previews, made at the first pick

    // ===== Remote control =====
    void initCommandHandlers();
    void initSerialWorker();
    void initRemoteServers();
    void stopSerialWorker();

    void connectDownloader(NetworkImageDownloader *downloader, int channel);
    friend class RemoteWindowSide;

    RemoteChannels *m_remote = nullptr;
    std::unique_ptr<RemoteWindowSide> m_remoteSide;
    std::unique_ptr<RemoteJsonCommands> m_jsonCommands;
    std::map<std::string, std::string> m_remotePrintParams;
    QTimer *m_ripProgressTimer = nullptr;
    QTimer *m_printProgressTimer = nullptr;
    int m_remoteExitDelayMs = 3000;
    // A peer's end goes m_remoteExitDelayMs after its answer, which leaves
    // first; an end accepted meanwhile in place of a restart replaces it
    // (acceptEnd).
    void endAfterAnswer(LeavingGuard::Road road, std::function<void()> end);
    QTimer *m_peerEndTimer = nullptr;
    LeavingGuard::Road m_peerEndRoad = LeavingGuard::Road::PeerExit;
    std::function<void()> m_peerEnd;

    // ===== Layout page =====
    void initCanvasHost();
    void initCanvasShortcuts();
    void initCanvasViewMenu();
    // The canvas shortcuts act only while the canvas itself is shown.
    void updateCanvasShortcuts();
    // While the canvas exports its page, the page's editing controls are
    // disabled: the export renders the page as it was when it started.
    void updateCanvasEditing();
    bool writeLayout(const QString &path);
    void onCanvasExportProgress(int percent);
    void onCanvasExportFinished(const QString &filePath, int code);
    void onCanvasErrorOccurred(int code);
    void startCanvasRip(int job, const QString &tiffPath, bool automatic);
    void onCanvasRipProgress(RipDlg *dialog, double progress);
    void onCanvasRipFinished(RipDlg *dialog, bool result, int mode, const QString &prnPath);
    void showLayoutMessage(const char *title, const char *text);
    // Warns about an empty page or content outside it; false when the
    // export must not start.
    bool canvasReadyForExport();
    // The board answers; "Device not connected!" when it does not.
    bool canvasPrintDeviceReady();
    // "Print" (automatic) or "RIP Settings": the page into the temporary
    // folder, with its row in the job table.
    void exportPageForRip(bool automatic);
    // The job table shown and a new job's row appended; returns the job.
    int addCanvasJobRow(const QString &tiffPath, bool automatic);

    std::unique_ptr<CanvasJobList> m_canvasJobs;
    // The job whose page export runs; 0 for none or the Export button's.
    int m_exportJob = 0;
    QPointer<QProgressDialog> m_exportProgressDialog;
    QList<QShortcut *> m_canvasShortcuts;

    RipCanvas *m_canvas = nullptr;
    FloatingToolBar *m_floatingToolBar = nullptr;
    bool m_floatingToolBarShown = true;
    QMenu *m_viewMenu = nullptr;
    QAction *m_zoomInAction = nullptr;
    QAction *m_zoomOutAction = nullptr;
    QAction *m_fitViewAction = nullptr;
    QAction *m_rulerAction = nullptr;
    QAction *m_floatingToolBarAction = nullptr;

    // ===== Settings pages =====
    ConfigRecordEdit::Result storeBarControl(QWidget *control);
    // A switch, list or step of the bar stored; put back to what the board
    // keeps, with a message, when it does not store it. True when stored.
    bool storeBarSetting(QWidget *control);
    // A margin field of the parameter bar: stored (unless only checked)
    // when it holds an edit; marked when that is no number (Refused) or
    // the board did not take it (ReadFailed, StoreFailed).
    ConfigRecordEdit::Result storeBarMargin(QLineEdit *edit, bool store = true);
    // An edit of a margin ended: stored, and the operator told when the
    // board did not take it.
    ConfigRecordEdit::Result storeEditedMargin(QLineEdit *edit);
    // Whether the edit of a margin that ended is the operator's end of it.
    bool barEditEnded(const QLineEdit *edit) const;
    // The margin field that had the keyboard when the window lost it (a box
    // came up, another program was clicked); null once it has it again.
    const QLineEdit *m_barEditAway = nullptr;
    // The operator told why the margin is not taken, and taken to its field.
    void refuseBarMargin(QLineEdit *edit, const QString &reason);
    QString barMarginRefusal(const QLineEdit *edit, const QString &reason) const;
    // The field holds the stored margin: unmarked, and its refusal boxes closed.
    void acceptBarMargin(QLineEdit *edit);
    QList<QLineEdit *> barMarginEdits() const;
    // Every pending margin edit stored (or, for a save that stores them
    // itself, checked) before an action uses the bar's values; false (the
    // operator told, the field focused) when one is no number or the board
    // did not store it.
    bool commitParameterBar(bool store = true);
    bool savePrintSettings();
    void startBoardStore();
    void runServiceAction();
    void engineerRoadA();
    void engineerRoadB();
    bool requestPause(bool pause);
    void showSettingsMessage(const char *title, const char *message);
    // "Invalid parameter!" naming the field, which is marked and focused.
    void refuseSettingsField(QWidget *field);
    void showRegionRealSize(const TL_PRINT_TASK &task);
    // A task edited on a page or window was removed meanwhile: nothing stored.
    void tellTaskGone();
    // True, with "Please save the settings!", while the task settings panel
    // holds edits not saved: what would act on its task waits for them.
    bool refuseUnsavedTaskSettings();
    // The advanced settings window of a task of the task table.
    void openAdvancedTaskSettings(const TL_PRINT_TASK_EA &task, int row);

    unsigned m_workingMaterial = 0;
    // The print settings save's own mark of its board store (the board-save
    // button of the device controls keeps its bit apart).
    std::atomic<bool> m_boardStoreRunning{false};
    std::atomic<bool> m_serviceActionRunning{false};
    std::atomic<bool> m_serviceActionCancel{false};
    QFuture<void> m_boardStore;
    QFuture<void> m_serviceAction;
    // The network adapter change of the engineer page, off the GUI thread;
    // under way until its outcome has been logged and shown.
    QFuture<void> m_networkChange;
    bool m_networkChanging = false;
    // The DHCP box clicked since the fields were last filled.
    bool m_networkDhcpTyped = false;

    // ===== Engineering =====
    EngineerSetWidget *m_engineerSetWidget = nullptr;
};
