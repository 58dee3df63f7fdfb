#pragma once
#include "DeviceWait.h"
#include "EditMerge.h"
#include "EngineerDeviceList.h"
#include "EngineerFileChoices.h"
#include "EngineerHeadPage.h"
#include "EngineerRecordPages.h"
#include "EngineerSoftOptions.h"
#include "FirmwareUpdate.h"
#include "MotorSequencer.h"
#include "TrelvoPrinter.h"

#include <QPoint>
#include <QRect>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CBoardParam;
class EngineerEntries;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class packageFirmwareWidget;
class QStandardItemModel;
class Ui_EngineerSetWidgetClass;

// The file dialogs of the page, which tests answer instead of an operator.
struct EngineerFileDialogs
{
    // (parent, caption, start folder, filter) -> the chosen path, empty when cancelled.
    using Ask = std::function<QString(QWidget *, const QString &, const QString &, const QString &)>;
    Ask saveFile;
    Ask openFile;
    static EngineerFileDialogs standard();
};

// The engineering page: a frameless service window with a tool bar, a side
// bar of nine page buttons and the pages of the form. It reads the
// configuration record and (on request) the board parameter block of the
// board chosen in "Sel Board:", edits them on its pages, and stores them
// with "Save". The rules live in plain classes (record pages, board words,
// head page, software options, device list, board stores); the slots here
// are the widget glue. The implementation is split by concern into
// EngineerSetWidget_*.cpp files of this folder.
class EngineerSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EngineerSetWidget(QWidget *parent = nullptr);
    ~EngineerSetWidget() override;

    // --- Shell ---
    // Closes the open message box when it was opened with mode; any thread.
    static void cancelDialog(int mode);
    // The time the store after a save waits before it starts; tests shorten it.
    static void setStoreDelayMs(int ms);
    // How flash transfers wait between polls; tests move the board's clock.
    void setDeviceSleep(DeviceWait::Sleep sleep);
    void setFileDialogs(EngineerFileDialogs dialogs) { m_fileDialogs = std::move(dialogs); }
    // The pack import's choice of parts: (parent, the parts the pack offers)
    // -> the chosen parts, nothing when the operator cancels. Tests answer it.
    using PackChoices = std::function<std::optional<QSet<quint32>>(QWidget *, const QSet<quint32> &)>;
    void setPackChoices(PackChoices choices) { m_packChoices = std::move(choices); }

    // --- Device selection ---
    TLHANDLE deviceHandle() const { return m_deviceHandle; }

    // --- Board tests, registers and board update ---
    // While a firmware transfer of this page runs (a board end not yet
    // taken is taken first), neither the page nor the program may close or
    // restart, nor may the board's flash be read: says so, logs what was
    // refused ("Close", "Restart", ...) and returns true.
    bool firmwareUpdateHolds(const char *refused);
    // What that refusal says, in English (peers are told it so).
    static const char *const kFirmwareUpdateInProgress;
    // Whether a firmware transfer of this page runs, said to nobody; one
    // poll first, so that an end the board reported is taken.
    bool firmwareUpdateRunning();
    // The same asked of the board alone: no box is shown and the page's
    // controls stay as they stand (an end with no display left).
    bool firmwareTransferOnBoard();
    // What the page asks before a restart road (the imports, the Save that
    // switches the parameter file) writes or stores anything: true when
    // the restart may not come now, said and logged with what was refused;
    // false once what must go first has. Without one set, only the page's
    // own firmware transfer holds it.
    using RestartHeld = std::function<bool(const char *refused)>;
    void setRestartHeld(RestartHeld held) { m_restartHeld = std::move(held); }
    // What the page asks right before a firmware transfer starts: true holds
    // it back (the asker has said why).
    void setStartHeld(RestartHeld held) { m_startHeld = std::move(held); }

signals:
    void sigClose();
    // The saved-changes flags: 2 the parameter file changed (takes effect
    // after a restart), 4 the cleaning file or the waveform set changed.
    void sigSaved(int reboot);

public slots:
    // --- Shell ---
    void onBtnCloseClicked();

    // --- Configuration record and saving ---
    void onBtnSaveClicked();

    // --- Board parameter block ---
    void onBtnLoadBoardClicked();
    void onBtnBackupBoardClicked();
    void onBtnRestoreBoardClicked();
    void onBtnSaveToBoardClicked();
    void onBtnExportClicked();
    void setBoardParamCtlEnabled(bool on);

    // --- Heads and waveforms ---
    void onWaveBoxIndexChanged();
    void onBtnSaveWaveClicked();

    // --- Device selection and board information ---
    void onDeviceIndexChanged(int index);

    // --- Motors, move tests and cleaning positions ---
    bool onBtnMotorMoveToClicked(bool bToOrigin);
    bool onBtnYMotorMoveToClicked(bool bToOrigin);
    bool onBtnZMotorMoveToClicked(bool bToOrigin);
    bool onBtnICMotorMoveToClicked(bool bToOrigin);
    bool onBtnSIMotorMoveToClicked(bool bToOrigin);
    void onBtnXMotorMoveTestClicked();
    void onBtnYMotorMoveTestClicked();
    void onBtnZMotorMoveTestClicked();
    void onXMotrStateTimeOut();
    void onYMotrStateTimeOut();
    void onY2MotrStateTimeOut();
    void onZMotrStateTimeOut();
    void onICMotrStateTimeOut();
    void onSIMotrStateTimeOut();
    void onXMotrMoveTestTimeOut();
    void onYMotrMoveTestTimeOut();
    void onZMotrMoveTestTimeOut();
    void onICMotrMoveTestTimeOut();
    void onSIMotrMoveTestTimeOut();
    void onTBtnXMoveLeftPreased();
    void onTBtnXMoveRightPreased();
    void onTBtnFeedPreased();
    void onTBtnBackPreased();
    void onBtnXResetClicked();
    void YMotorMoveBtnClicked();
    void Y2MotorMoveBtnClicked();
    void ZMotorMoveBtnClicked();
    // Motor calibration
    void onBtnXCalculateClicked();
    bool onBtnXMotorAutoCalculationClicked();
    void onXGearRateTimeOut();
    void onYComputeBtnClicked();
    void onY2ComputeBtnClicked();
    void onZComputeBtnClicked();
    bool onYPrintTestPic();
    bool onY2PrintTestPic();
    void onMotorCompensationChanged(int index);
    void onYCompensationBtnClicked();
    void onYMotorCompensatorClicked();
    // UV lamps
    void onBtnUVStartPointClicked();
    void onBtnUVEndPointClicked();
    void onTestLeftUVBtnClicked();
    void onTestRightUVBtnClicked();
    void onBtnUVTestFileClicked();

    // --- Board tests, registers and board update ---
    void onBtn24VOutOpenAllClicked();
    void onBtn24VOutCloseAllClicked();
    void onBtn5VOut_H04Clicked();
    void onShowBtnTimeOut();
    void onBtnFlashTestClicked();
    void onBtnReadRegisterClicked();
    void onBtnWriteRegisterClicked();
    void onBtnMainBoardUpdateClicked();
    void onBtnHeadBoardUpdateClicked();
    void onBtnStopBoardUpdateClicked();
    void onRWFlashTimeOut();
    void onBtnSpeedTestClicked();
    void onSpeedTimeOut();

    // --- Configuration files, packs and the print log ---
    void onBtnExportConfigClicked();
    void onBtnInportConfigClicked();
    bool onBtnLoadParameterClicked();
    void onBtnExportOriginTSClicked();
    void onBtnExportConfigPackClicked();
    void onBtnInportConfigPackClicked();
    void onBtnPrintLogExportClicked();
    void onBtnPrintLogCleanClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // --- Shell ---
    void initTimers();
    void initValidators();
    void wireShell();
    void wirePages();
    void initPages();
    void retranslateTexts();
    void loadStyleSheet();
    // The message box of the page: texts are English keys of the page.
    static void showMessage(const char *title, const QString &message, bool modal = false, int mode = 0);
    static int askQuestion(const char *title, const char *message);
    static int storeDelayMs();
    QString appDir() const;
    // The side bar's page buttons and the pages they show.
    struct SideBarEntry
    {
        QToolButton *button;
        QWidget *page;
    };
    std::vector<SideBarEntry> sideBar() const;
    // Shows the page and tab holding field and puts the cursor in it.
    void showField(QWidget *field);

    std::unique_ptr<Ui_EngineerSetWidgetClass> ui;
    QRect m_dragArea;
    bool m_dragActive = false;
    QPoint m_pressPos;
    EngineerFileDialogs m_fileDialogs;
    DeviceWait::Sleep m_deviceSleep;
    QString m_currentTranslationFile;
    bool m_xPulsePositioning = false;

    // --- Configuration record and saving ---
    void loadRecordPages();
    // Stores the page's edits (what it holds now against what it showed)
    // onto the record read fresh from the device and onto the block read
    // fresh from the board; nothing is stored when an entry is refused or
    // either cannot be read.
    void saveConfigParameters();
    // What the pages hold, collected onto record and block (copies of the
    // ones they were filled from), and what the save does besides.
    struct Collected
    {
        std::optional<EngineerRecordPages::MoveDistances> distances;
        EngineerHeadPage::Result head;
        EngineerFileChoices::Choice choice;
        int choiceFlags = 0;
        uint16_t heating = 0; // the heating word, also for the board's register
        EditMerge::Fields blockFields; // the block's fields, when one is held
    };
    Collected collectPages(TL_PRINTER_CONFIG &record, CBoardParam &block, EngineerEntries &entries) const;
    // What the pages show now becomes what they showed: after filling and
    // after a save; the block's part after it was loaded or restored.
    void rememberShown();
    void rememberShownRecord();
    void rememberShownBlock();
    // What the Save tells of fields another road stored while they were
    // edited here (stored: as saved; other: as read before the save); empty
    // when there were none.
    static QString clashNotice(const EditMerge::Fields &recordClashes, const TL_PRINTER_CONFIG &stored,
                               const TL_PRINTER_CONFIG &other, const EditMerge::Fields &blockClashes,
                               const CBoardParam &storedBlock, const CBoardParam &otherBlock);
    // Another road stored the record of the page's board: the pages show
    // it, with the operator's edits not yet saved kept.
    void onConfigRecordStored(qint64 handle, const TL_PRINTER_CONFIG &record);
    // The list choices of the pages, to keep across a refill.
    QList<QComboBox *> choiceBoxes() const;
    // The record as last read or stored; what the pages were filled from
    // (the edited fields keep the value they were typed over); the pages
    // collected onto it then. The block's two likewise.
    std::unique_ptr<TL_PRINTER_CONFIG> m_config;
    std::unique_ptr<TL_PRINTER_CONFIG> m_base;
    std::unique_ptr<TL_PRINTER_CONFIG> m_shown;
    std::unique_ptr<CBoardParam> m_blockBase;
    std::unique_ptr<CBoardParam> m_shownBlock;
    QString m_shownWaveDir;
    QStringList m_shownChoices;
    bool m_storing = false;
    int m_savedFlags = 0;
    // The heads refused the record's voltage: the next Save sends it again.
    bool m_voltagePending = false;

    // --- Board parameter block ---
    void showBoardBlock();
    std::unique_ptr<CBoardParam> m_boardParam;

    // --- Heads and waveforms ---
    void initHeadPage();
    void fillWaveSelections();
    void buildHeadTables();
    EngineerHeadPage::Input headPageInput() const;
    bool saveWaveToFlash();
    EngineerHeadPage m_headPage;
    QGridLayout *m_headSwitchLayout = nullptr;
    QStandardItemModel *m_headColourModel = nullptr;
    QStandardItemModel *m_headTempModel = nullptr;
    // The set temperatures as the table showed them, by head.
    QStringList m_shownSetTemps;

    // --- Software options ---
    void loadSoftConfig();
    EngineerSoftOptions softOptions() const;
    EngineerSoftOptions::Values softOptionValues() const;

    // --- Device selection and board information ---
    void loadDeviceList();
    void SetBoardIOTestIOBtnEnabled(bool enabled);
    void showBoardInfo();
    const EngineerDeviceEntry &selectedDevice() const;
    std::vector<EngineerDeviceEntry> m_devices;
    TLHANDLE m_deviceHandle = 0;

    // --- Motors, move tests and cleaning positions ---
    // The files of these slots connect and start the timers; their intervals
    // are set here: motor states and the gear rate 500 ms, move tests 100 ms.
    QTimer m_xStateTimer, m_yStateTimer, m_y2StateTimer, m_zStateTimer, m_icStateTimer, m_siStateTimer;
    QTimer m_xMoveTestTimer, m_yMoveTestTimer, m_zMoveTestTimer, m_icMoveTestTimer, m_siMoveTestTimer;
    QTimer m_xGearRateTimer;
    // One motor's controls, state polling and move sequence: every motor
    // runs its own sequence, so two can run side by side.
    struct MotorPanel
    {
        int motor = 0;
        QTimer *stateTimer = nullptr;
        QTimer *testTimer = nullptr;
        QLabel *status = nullptr;
        QLineEdit *acc = nullptr, *speed = nullptr, *distance = nullptr;
        QList<QWidget *> movingOn, movingOff, stoppedOn, stoppedOff;
        // Set when a Move End or Move Orign is accepted.
        QList<QWidget *> startedOn, startedOff;
        // Disabled while its sequence runs, enabled again when it ends.
        QList<QWidget *> sequenceButtons;
        MotorSequencer sequence{0};
    };
    enum MotorIndex { kMotorX, kMotorY, kMotorY2, kMotorZ, kMotorIC, kMotorSI, kMotorCount };
    MotorPanel m_motors[kMotorCount];
    void wireMotors();
    void wireCalibration();
    void showDeviceResult(int code);
    bool moveMotorTo(MotorIndex index, bool toOrigin);
    void pollMotorState(MotorIndex index);
    void startSequence(MotorIndex index, QPushButton *pressed, std::vector<MotorLeg> legs);
    void tickSequence(MotorIndex index);
    void endSequence(MotorIndex index);
    void jog(int action, int (*call)(TLHANDLE, bool));
    void moveByMillimetres(MotorIndex index, QLineEdit *distanceField, QLineEdit *pulsesField, double minimumMM,
                           double speed, double acc);
    void testCleanXPosition(QPushButton *button, QLineEdit *field);
    // The cleaning page's Test buttons with the field each one moves to.
    struct CleanTest
    {
        MotorIndex motor;
        QPushButton *button;
        QLineEdit *field;
    };
    QList<CleanTest> m_cleanTests;
    void syncCleanTestButtons();
    void testCleanHeight(MotorIndex index, QPushButton *button, QLineEdit *field);
    void computePulsesPerMM(QLineEdit *commanded, QLineEdit *measured, QLineEdit *result);
    // "Actual distance:" of the step correction of the record's material in a coefficient's column.
    void showStepCorrection(const TL_PRINTER_CONFIG &record, int column);
    bool printFeedTest(quint32 type, QLineEdit *lengthField);
    double m_uvStartXPos = 0;
    bool m_leftUvTestState = true;
    bool m_rightUvTestState = true;

    // --- Board tests, registers and board update ---
    void wireBoardTest();
    void toggle24V(int output);
    void show24VSwitch(quint32 word);
    void Show5V();
    void ShowMotorLevel();
    void ShowMBIOState();
    void startFirmwareUpdate(bool mainBoard);
    void endFirmwareUpdate();
    FirmwareUpdate m_firmware;
    QTimer m_speedTimer, m_rwFlashTimer;
    // The data-speed test this page started; the page stops it when it goes.
    void stopSpeedTest();
    bool m_speedTestRunning = false;
    // The 300 ms refresh of the IO indicators (a child of the page), connected
    // and started where its slot lives; the others 500 ms.
    QTimer *m_statusTimer = nullptr;

    // --- Configuration files, packs and the print log ---
    void wireFiles();
    static std::optional<QSet<quint32>> askPackChoices(QWidget *parent, const QSet<quint32> &offered);
    PackChoices m_packChoices;
    RestartHeld m_restartHeld;
    RestartHeld m_startHeld;
    bool restartHeld(const char *refused);
    packageFirmwareWidget *m_packBuilder = nullptr;
};
