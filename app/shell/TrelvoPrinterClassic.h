#pragma once
#include "AppEventDispatch.h"
#include "ConfigRecordEdit.h"
#include "DeviceErrorDialog.h"
#include "FramelessWindow.h"
#include "InkCounterHost.h"
#include "LanguageList.h"
#include "MainWindowTexts.h"
#include "NozzleTempTable.h"
#include "PrintFinishRules.h"
#include "PrintLogRecord.h"
#include "PrnCutJobs.h"
#include "RemotePrintParams.h"
#include "TaskAddRoad.h"
#include "TaskTableModel.h"
#include "SpecialPrnData.h"
#include "TLInkCountControl.h"
#include "TrelvoPrinter.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Ui {
class TrelvoPrinterClassicClass;
}
class AutoPrintMamager;
class AutoRipWatcher;
class CommandRunner;
class ConfigFileBackup;
class EngineerSetWidget;
class ExitSequence;
class FloatingToolBar;
class HistoryTaskManager;
class NetworkImageDownloader;
class PrintProgressWatchdog;
class PrintTaskManager;
class QAbstractButton;
class QAction;
class QMenu;
class QStandardItemModel;
class QThread;
class QTimer;
class RipCanvas;
class MainTopRipManager;
class RipDlg;
class RemoteChannels;
class RemoteJsonCommands;
class RemoteWindowSide;
class StandbyAction;
class QRCodeWid;
class TaskConfigManager;
class TLPrnFileInfo;
class TLErrorMsgWork;
class XFileSystemModel;

// The operator's main window: a frameless window holding the generated form,
// its workers, timers and the dispatch of worker requests on the GUI thread.
// One class that the subsystems extend: members and slots stay grouped by
// subsystem here, and the implementation is split into one source file per
// concern in the folder of its subsystem. Operations whose subsystem has not
// been built yet have placeholder bodies in TrelvoPrinterClassic_pending.cpp
// of that subsystem's folder.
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
    // The program's version resource.
    static QString readVersionString(const QString &key);
    static QMap<QString, QString> readVersionInfo();
    // Leaves the program on a remote request: a running print is stopped
    // first, the devices are closed once the stop has ended (bounded).
    // afterClose runs once the devices are closed, before the event loop ends.
    void exitApp(std::function<void()> afterClose = {});
    void setExitStopWaitMs(int ms) { m_exitStopWaitMs = ms; }
    // Removes every file below path (links are not followed); true when all went.
    static bool clearDirectory(const QString &path);
    // Every text of the window through the translation table.
    void retranslateTexts();
    // The theme's style sheet, scaled, with the configured font.
    void loadStyleSheet();
    bool isCursorOverWidget(QWidget *widget) const;
    // True while the device's status word has a printing bit.
    bool isPrinting() const;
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
    // The six axis toggles (start when stopped, stop while running) over the
    // window's handle; keys, jog buttons and remote commands share them.
    static bool RipXLeft();
    static bool RipXRight();
    static bool RipYFront();
    static bool RipYBack();
    static bool RipZUp();
    static bool RipZDown();
    // Read, change, store the configuration record; the window's copy follows
    // only a successful store.
    ConfigRecordEdit::Result updatePrinterConfig(const ConfigRecordEdit::Change &change, const char *what);
    // The end of a board-parameter load: the record read again, the controls
    // refreshed, the periodic checks resumed.
    void completeBoardParameterLoad();
    // The device function status the action tick saw last; 0x10000000 makes
    // the next tick re-evaluate the buttons.
    unsigned lastFunctionStatus() const { return m_lastFunctionStatus.load(); }
    bool stopRequested() const { return m_stopRequested; }

    // Shows a device error (tlevent::DeviceError) and hands the answer to the library.
    void handleThreadErrorMsg(const QString &title, const QString &message, const QString &button1,
                              const QString &button2, int index, int code);
    // Closes the open message box when it has this mode; returns the open mode.
    static int cancelDialog(int mode);
    // The code of the device error whose box is open, 0 when none.
    int currentDeviceErrorCode() const;

    bool LoadTempConfig();
    bool loadConfigFileList();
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

    void updateConfigUi();
    // Hands a stop (action 19: the print) to the stop worker; false while it is busy.
    bool startStopAction(int action);
    // Hands a pause (true) or continue (false) to the stop worker; false while it is busy.
    bool startPauseAction(bool pause);
    bool isStopActionRunning() const;
    void onConnectStatusChanged(qint64 handle, bool connected);
    void onCreated();
    void onBtnZMotorClicked(bool up);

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

    bool printTestFile(int code);
    // --- the print road ---
    // Task table rows, the information labels (target 1 the task page, 0 the
    // preview page) and the single-task settings panel.
    void appendTaskRow(const TL_PRINT_TASK_EA &task);
    void updateTaskRowState(const PrintStatusBlock &state, int row);
    void showTaskInfo(const TL_PRN_IMAGE_INFO &info, const QString &path, int target);
    void loadTaskSettings(const TL_PRINT_TASK_EA &task);
    void appendHistoryTaskRow(const TL_PRINT_TASK_EA &task);
    // The history table again from the history list.
    void refreshHistoryTable();
    // Removes a finished print's file and its preview; only files the
    // program made or took over. Any thread.
    int deletePrnFile(const QString &path);
    // The hot folders once the device is ready; the image folder again at
    // every connection, and the offer to resume a print cut by a power loss.
    void startHotFolders();
    void PowerDownContinuePrintFile();
    // A print file named by another program: taken when it lies inside the
    // program's "temp" folder or a configured folder. The id of the task
    // made, empty when none.
    QString addRemotePrintFile(const QString &path);
    QString lastCreatedTaskId() const { return m_lastCreatedTaskId; }
    // Set by the remote picture commands once their ripped file is a task:
    // the task leaves the list after its print.
    void setRemoteRipTask(bool on) { m_remoteRipTask = on; }
    TaskTableModel &taskTables();
    AutoPrintMamager *autoPrintWatcher() const { return m_autoPrint; }
    AutoRipWatcher *autoRipWatcher() const { return m_autoRip; }
    // The task the window follows while it prints; the raster receiver
    // copies its task here before it hands the print over (1034).
    TL_PRINT_TASK_EA &currentPrintTask() { return m_printRun.task; }
    bool isPrintFlg() const { return m_printRun.printing; }
    int printingRow() const { return m_printRun.row; }
    // Where non-PRN files and hot-folder images go: the RIP dialog.
    void ripImageFile(const QString &path);
    void onRipFileInfo(const TL_PRN_IMAGE_INFO &info, const QString &taskId);
    void onRipHeadData(const QString &name);
    void appendPropertyPage();
    // One-shot requests the add road reads for the next file it adds.
    bool automaticTaskRequested() const { return m_automaticTask; }
    bool remoteParametersRequested() const { return m_remoteParameters; }

    // ===== Settings pages (app/shell) =====
    // (their slots below)

    // ===== RIP front end (app/rip) =====
    // A picture named by a UDP text RIP request (tlevent::RipStart): ripped
    // with the request map's Mode, Width, Height and Rotate.
    void onRIPStartEvent(const QString &path);
    // A picture or PDF from the file list: the RIP dialog shown on it; its
    // PRN becomes a task through the add-file road when the job ends.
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

    // ===== Engineering (app/engineer) =====
    void openEngineerSetWidget();

signals:
    // --- Print tasks ---
    void sigPrintFinished();
    void sigPrintCanceled();
    // --- Shell ---
    void siginited();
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
    void onBtnPrintStartClicked();
    void onBtnPrintStopClicked();
    void onActionDelAllTask();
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
    void onAutoRipNewFile(const QString &srcPath);

    // --- Settings pages ---
    void onBtnPrintSetSaveClicked();
    void onBtnPrintPauseClicked();
    void onBtnHeadStatusClicked();
    void onBtnFlashClicked();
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
    void initHeadCorrectRows();
    void connectControls();
    void initTimers();
    void initDispatch();
    void finishStartup();
    void showContentPage(QWidget *page, QAbstractButton *navigation);
    void startJog(int jog);
    void remoteStop();
    void armStatusRefresh(int delayMs);
    // An English text of the window through the translation table.
    QString translate(const char *text) const;
    MainWindowTexts::Translate translator() const;

    std::unique_ptr<Ui::TrelvoPrinterClassicClass> ui;
    AppEventDispatch m_dispatch;
    std::function<bool(const QUrl &)> m_urlOpener;
    std::unique_ptr<ExitSequence> m_exit;
    QTimer *m_exitTimer = nullptr;
    int m_exitStopWaitMs = 15000;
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
    void initPrintWatchdog();
    void initStandbyWorker();
    void initErrorWorker();
    void stopDeviceControl();

    std::atomic<qint64> m_deviceHandle{0};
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
    // Print tracking skips its end detection for this many ticks after a
    // continued print error.
    int m_printEndWaitTicks = 0;
    std::atomic<unsigned> m_lastFunctionStatus{0x10000000};
    // 0x100 while a board-parameter load or ink adding runs, 0x1 while a
    // board-parameter save runs.
    std::atomic<int> m_busyFlags{0};
    bool m_stopRequested = false;
    QTimer *m_checkDeviceTimer = nullptr;
    QTimer *m_deviceInfoTimer = nullptr;
    QTimer *m_actionTimer = nullptr;
    QTimer *m_stateCheckTimer = nullptr;
    QTimer *m_zAdjustTimer = nullptr;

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
    // The print start of the selected row; false when nothing was sent.
    bool startSelectedPrint();
    // The action tick enables the device buttons again at its next pass.
    void rearmDeviceButtons();
    // Runs the slot when the current row is the task printing.
    void actOnPrintingRow(void (TrelvoPrinterClassic::*slot)());
    void restorePrintControls();
    void writePrintLog(double area);
    void removePrintedTask(bool deleteFile);
    PrintFinishRules::Flags printEndFlags() const;
    // The print the window sent or adopted, until its end is handled.
    struct PrintRun
    {
        bool printing = false;
        int row = -1;
        QString taskId;
        TL_PRINT_TASK_EA task{};
        QDateTime start;
        bool memoryTask = false;
        bool finishRecorded = false;
        int graceTicks = 0;
        PrintLogRecord log{};
    };
    PrintRun m_printRun;
    int m_previewMode = 0;
    // The folder the thumbnail list shows once it can load one.
    QString m_previewFolder;
    void addFileFrom(const QString &path, bool memory, const char *source);
    void showTaskPreview(const TL_PRINT_TASK_EA &task, bool region);
    // A task whose code is on but whose image is gone (read from a file, an
    // earlier run) gets its code made again, in the list too.
    void renderTaskCode(TL_PRINT_TASK_EA &task);
    void disableTaskPanel();
    // The folders a handed-over file may come from.
    QStringList handOverFolders() const;
    TL_PRINT_TASK_EA selectedTask(bool *found, int *row = nullptr) const;
    std::unique_ptr<TaskTableModel> m_taskTables;
    std::unique_ptr<TaskAddRoad> m_addRoad;
    bool m_automaticTaskLate = false;
    bool m_resumeMode = false;
    bool m_remoteRipTask = false;
    bool m_folderOpened = false;
    QString m_lastCreatedTaskId;
    QString m_currentTaskId;
    int m_nextRow = 0;
    TL_PRINT_TASK_EA m_panelTask{};
    QMenu *m_taskMenu = nullptr;
    QAction *m_taskActions[6] = {};
    QMenu *m_historyMenu = nullptr;
    QAction *m_historyActions[4] = {};
    TLPrnFileInfo *m_prnFileInfo = nullptr;
    QRCodeWid *m_qrCodeWid = nullptr;
    AutoPrintMamager *m_autoPrint = nullptr;
    AutoRipWatcher *m_autoRip = nullptr;
    std::atomic<int> m_cutEventPauseMs{300};
    InkCountResult m_inkCountResult{};
    TL_PRINT_TASK m_inkCountTask{};
    std::unique_ptr<InkCounterHost> m_inkCounter;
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

    // ===== Layout page =====
    void initCanvasHost();
    void initCanvasShortcuts();

    RipCanvas *m_canvas = nullptr;
    FloatingToolBar *m_floatingToolBar = nullptr;
    bool m_floatingToolBarShown = true;
    QMenu *m_viewMenu = nullptr;
    QAction *m_zoomInAction = nullptr;
    QAction *m_zoomOutAction = nullptr;
    QAction *m_fitViewAction = nullptr;
    QAction *m_rulerAction = nullptr;
    QAction *m_floatingToolBarAction = nullptr;

    // ===== Engineering =====
    EngineerSetWidget *m_engineerSetWidget = nullptr;
};
