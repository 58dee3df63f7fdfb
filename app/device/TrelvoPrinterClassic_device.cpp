// The main window's device-control slots and loaders: each hands over to the
// plain class that holds the logic.
#include "TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardFilesStore.h"
#include "ConfigFileList.h"
#include "DeviceCommand.h"
#include "DeviceErrorDialog.h"
#include "PrintProgressWatchdog.h"
#include "StandbyAction.h"
#include "TLDialog.h"
#include "TLErrorMsgWork.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "WorkerThread.h"
#include "XLogger.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QThread>
#include <QTimer>

#include <cstring>

namespace {

// Starts and stops the window's background workers and passes device reads and file loads on to
// helper classes. The watchdog, the standby worker and the error worker are created by one init
// method each and tied to the window through queued connections, so no side runs the other's slots
// in its own thread. stopDeviceControl takes them down again in a fixed order, then frees the
// dialog, the stop worker and the loaded libraries. The board and temperature loaders read
// m_deviceHandle at the moment of the call, so they work on whichever device is connected then.
constexpr int kStopWaitMs = 2000;

QString trWindow(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"), QString::fromLatin1(text));
}

IAppCenterConfig *centerConfig()
{
    return AppCenterEnvConfig::instance()->config();
}

QString appDir()
{
    return centerConfig()->appDirPath();
}

} // namespace

void TrelvoPrinterClassic::initPrintWatchdog()
{
    // The three checks find the window through s_instance instead of a captured pointer, so they
    // can answer with false or 0 when there is no window.
    m_printWatchdog = new PrintProgressWatchdog({&TrelvoPrinterClassic::isDeviceValid,
                                                 &TrelvoPrinterClassic::getFunctionStatus,
                                                 &TrelvoPrinterClassic::getPrintProgress},
                                                this);
    // Queued, so the slot runs in the window's thread even though the watchdog emits from its own.
    connect(m_printWatchdog, &PrintProgressWatchdog::sigPrintStuck, this, &TrelvoPrinterClassic::OnPrintStuck,
            Qt::QueuedConnection);
    m_printWatchdog->start(QThread::InheritPriority);
}

void TrelvoPrinterClassic::initStandbyWorker()
{
    // Created without a parent, because stopDeviceControl deletes the worker by hand once its
    // thread has ended.
    m_standby = new StandbyAction;
    m_standbyThread = startWorkerThread(m_standby, QStringLiteral("Standby"));
    connect(this, &TrelvoPrinterClassic::sigConnectSuccessed, m_standby, &StandbyAction::start,
            Qt::QueuedConnection);
    connect(m_standby, &StandbyAction::sigActionStateChanged, this,
            &TrelvoPrinterClassic::onStandbyActionStateChanged, Qt::QueuedConnection);
}

void TrelvoPrinterClassic::initErrorWorker()
{
    m_errorWorker = new TLErrorMsgWork;
    // A Cancel answer stops the print the error is about: its end is a cancel.
    m_errorWorker->setOnCanceled([this] { m_printTracker.noteErrorCanceled(); });
    m_errorThread = startWorkerThread(m_errorWorker, QStringLiteral("DeviceErrors"));
    connect(this, &TrelvoPrinterClassic::siginited, m_errorWorker, &TLErrorMsgWork::work, Qt::QueuedConnection);
    // The dialog is given the worker's pointer, so the worker has to exist first.
    m_errorDialog = std::make_unique<DeviceErrorDialog>(m_errorWorker);
    // Both answers end in the print tracker, which has to tell a print that goes on from one that
    // was cancelled.
    m_errorDialog->setOnPrintContinued([this] { m_printTracker.continueAfterError(); });
    m_errorDialog->setOnCanceled([this] { m_printTracker.noteErrorCanceled(); });
}

// The pointer checks let this run even if an init method was never called. Clearing the worker
// pointers makes a second call skip those blocks.
void TrelvoPrinterClassic::stopDeviceControl()
{
    // The loops end on their own after their current pass; no thread is
    // killed. A loop still inside a library call is left to the process end.
    if (m_printWatchdog) {
        // Its checks read this window: it ends before the window goes.
        m_printWatchdog->stop();
        // This wait has no time limit, unlike the ones below: the checks read the window's
        // members, so the window must not go on closing while a check may still run.
        m_printWatchdog->wait();
    }
    // Ends one worker thread. The worker's own stop must be called before, since quit only takes
    // effect once the running slot has returned to the event loop.
    const auto finish = [](QObject *worker, QThread *thread) {
        thread->quit();
        // If the thread is still running after the 2000 ms, neither object is deleted: the thread
        // still uses the worker, and destroying a running QThread aborts the program.
        if (thread->wait(kStopWaitMs)) {
            delete worker;
            delete thread;
        }
    };
    if (m_errorWorker) {
        m_errorWorker->stop();
        finish(m_errorWorker, m_errorThread);
        // Cleared whether or not the thread ended in time, so the window lets go of the worker in
        // both cases.
        m_errorWorker = nullptr;
    }
    if (m_standby) {
        m_standby->stop();
        finish(m_standby, m_standbyThread);
        m_standby = nullptr;
    }
    m_errorDialog.reset();
    m_stopWorker.stop();
    // The RIP folder's libraries, in reverse order of loading.
    for (int i = int(sizeof m_ripLibraries / sizeof m_ripLibraries[0]) - 1; i >= 0; --i) {
        // The signed index lets the loop end below 0; an array of three would be visited as 2, 1,
        // 0. Slots that were never loaded are null and are skipped.
        if (m_ripLibraries[i]) {
            // Deleting a QLibrary does not unload it, so the unload has to be asked for
            // explicitly.
            m_ripLibraries[i]->unload();
            delete m_ripLibraries[i];
            m_ripLibraries[i] = nullptr;
        }
    }
}

bool TrelvoPrinterClassic::isDeviceValid()
{
    const TrelvoPrinterClassic *w = s_instance;
    // The handle is copied once, so both tests below look at the same value even if the device
    // changes in between.
    const qint64 h = w ? w->m_deviceHandle.load() : 0;
    return h != 0 && DeviceCommand::isValid(h);
}

// Gives 0 without a window. A handle of 0 is not filtered out here but passed on, unlike in
// isDeviceValid.
unsigned TrelvoPrinterClassic::getFunctionStatus()
{
    const TrelvoPrinterClassic *w = s_instance;
    return w ? DeviceCommand::functionStatus(w->m_deviceHandle.load()) : 0;
}

double TrelvoPrinterClassic::getPrintProgress()
{
    const TrelvoPrinterClassic *w = s_instance;
    return w ? DeviceCommand::printProgress(w->m_deviceHandle.load()) : 0;
}

void TrelvoPrinterClassic::OnPrintStuck(double progress, qint64 stuckMs)
{
    // Only the log is rounded, 45.678 showing as 45.68%; the message below carries the full value.
    XLOG_WARN(QStringLiteral("print progress stuck detected: progress=%1%, stuck=%2ms")
                  .arg(progress, 0, 'f', 2)
                  .arg(stuckMs));
    QJsonObject data;
    data.insert(QStringLiteral("ret"), true);
    data.insert(QStringLiteral("progress"), progress);
    data.insert(QStringLiteral("stuckMs"), stuckMs);
    QJsonObject message;
    message.insert(QStringLiteral("command"), QStringLiteral("print_stuck_event"));
    message.insert(QStringLiteral("data"), data);
    // The event leaves as JSON text with a command and a data object. Nothing here stops the
    // print; that is left to whoever receives the signal.
    emit sigSerialPortMessage(QString::fromUtf8(QJsonDocument(message).toJson()));
}

void TrelvoPrinterClassic::handleThreadErrorMsg(const QString &title, const QString &message, const QString &button1,
                                                const QString &button2, int index, int code)
{
    m_errorDialog->handle(title, message, button1, button2, index, code);
}

int TrelvoPrinterClassic::cancelDialog(int mode)
{
    return TLDialog::cancelIfOpen(mode);
}

int TrelvoPrinterClassic::currentDeviceErrorCode() const
{
    // The dialog exists only between initErrorWorker and stopDeviceControl; outside that span the
    // code is 0.
    return m_errorDialog ? m_errorDialog->currentCode() : 0;
}

bool TrelvoPrinterClassic::LoadTempConfig()
{
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    // Zeroed first, so the head type below has a defined value even if the read fills nothing in.
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    ConfigRecordEdit::read(m_deviceHandle.load(), record.get(), "temperature table");
    const NozzleTempTable::LoadResult r = m_tempTable.load(appDir(), record->stHeadConfig.nHeadType);
    if (r != NozzleTempTable::Loaded) {
        XLOG_WARN(m_tempTable.failureText(r));
        return false;
    }
    return true;
}

// The combo box is looked up by its object name, so renaming it in the form breaks this without a
// compile error. The result is true whatever the filling did.
bool TrelvoPrinterClassic::loadConfigFileList()
{
    ConfigFileList::fill(findChild<QComboBox *>(QStringLiteral("comboBox_configFile")), appDir(), centerConfig(),
                         AppUiEnvConfig::instance()->config()->showConfigMode());
    return true;
}

void TrelvoPrinterClassic::showConfigurationName()
{
    ConfigFileList::showCurrent(findChild<QComboBox *>(QStringLiteral("comboBox_configFile")), centerConfig(),
                                AppUiEnvConfig::instance()->config()->showConfigMode());
    showTitle();
}

int TrelvoPrinterClassic::loadSpecialPrn(unsigned n)
{
    // A size of 0 means the file could not be loaded; the caller gets that 0 too, after the
    // operator has been told.
    const int size = m_specialPrn.load(appDir(), n);
    // The vertical cut may load the mask on a pool thread.
    if (size == 0)
        TLDialog::showMessageFromAnyThread(trWindow("error"), trWindow("Failed to open special prn file!"),
                                           trWindow("Yes"), false, QString(), 0);
    return size;
}

BoardFilesStore TrelvoPrinterClassic::boardFiles() const
{
    // A new store is built for each call, so it takes the current configuration and folder. The
    // sleep function is replaced only if the window has one set.
    BoardFilesStore store(centerConfig(), appDir());
    if (m_deviceSleep)
        store.setSleep(m_deviceSleep);
    return store;
}

bool TrelvoPrinterClassic::saveCleanAndWave2Board()
{
    return boardFiles().saveCleanAndWave2Board(m_deviceHandle.load());
}

bool TrelvoPrinterClassic::readCleanAndWaveData()
{
    return boardFiles().readCleanAndWaveData(m_deviceHandle.load(), &m_config);
}

bool TrelvoPrinterClassic::parseCleanAndWaveData(const QByteArray &payload)
{
    return boardFiles().parseCleanAndWaveData(m_deviceHandle.load(), payload, &m_config);
}

bool TrelvoPrinterClassic::readSubConfigData()
{
    QString stored;
    if (!boardFiles().readSubConfigData(m_deviceHandle.load(), &stored))
        return false;
    // An empty text still counts as success: the read worked, there is just nothing to add to the
    // list.
    if (!stored.isEmpty())
        ConfigFileList::fillWithStored(findChild<QComboBox *>(QStringLiteral("comboBox_configFile")), centerConfig(),
                                       stored);
    return true;
}
