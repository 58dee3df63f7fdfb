#pragma once
#include "DeviceErrorDialog.h"
#include "InkCounterHost.h"
#include "LanguageList.h"
#include "NozzleTempTable.h"
#include "PrnCutJobs.h"
#include "SpecialPrnData.h"
#include "TLInkCountControl.h"
#include "TrelvoPrinter.h"

#include <QMainWindow>

#include <atomic>
#include <memory>

class PrintProgressWatchdog;
class QThread;
class StandbyAction;
class TLErrorMsgWork;

// The operator's main window. One class that the subsystems extend: members
// and slots stay grouped by subsystem here, and the implementation is split
// into one source file per concern in the folder of its subsystem.
class TrelvoPrinterClassic : public QMainWindow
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

    // Application-wide filter: the TLEvent types the window handles.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // --- Application foundation ---
    // The text of a device message in a language, from the language list.
    QString GetLanguageString(const QString &key, const QString &languageId);

    qint64 deviceHandle() const { return m_deviceHandle.load(); }
    const TL_PRINTER_CONFIG &config() const { return m_config; }
    // The wave set named by the record the window was made with.
    const QString &waveName() const { return m_waveName; }

    // --- Device control ---
    // Queries over the window's device handle, safe on any thread: false / 0
    // without a window or handle.
    static bool isDeviceValid();
    static unsigned getFunctionStatus();
    static double getPrintProgress();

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

    // --- Print tasks ---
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
    TLInkCountControl *inkCounter() const { return m_inkCounter.counter(); }
    QThread *inkCounterThread() const { return m_inkCounter.thread(); }
    const InkCountResult &inkCountResult() const { return m_inkCountResult; }
    const TL_PRINT_TASK &inkCountTask() const { return m_inkCountTask; }

signals:
    // --- Device control ---
    void siginited();
    void sigConnectSuccessed();
    void sigSerialPortMessage(const QString &text);
    // --- Print tasks ---
    void sigToInkCount();

public slots:
    // --- Device control ---
    void OnPrintStuck(double progress, qint64 stuckMs);
    // --- Print tasks ---
    void onPreviewItemHorizontalCut(const QString &path);
    void onPreviewItemVerticalCut(const QString &path);
    void onInkCountFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static TrelvoPrinterClassic *s_instance;

    // --- Device control ---
    void initDeviceControl();
    void stopDeviceControl();

    std::atomic<qint64> m_deviceHandle{0};
    TL_PRINTER_CONFIG m_config;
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

    // --- Print tasks ---
    void initInkCounter();
    void previewItemCut(const QString &path, bool horizontal);

    std::atomic<int> m_cutEventPauseMs{300};
    InkCountResult m_inkCountResult{};
    TL_PRINT_TASK m_inkCountTask{};
    InkCounterHost m_inkCounter;
    // After what the cuts read: they end before it goes.
    PrnCutJobs m_cutJobs;

    // --- Application foundation ---
    LanguageList m_languageList;
    QString m_waveName;
};
