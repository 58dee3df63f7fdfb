// Every road that ends or restarts the program, taken while each long work
// the program runs is under way. The operator's roads (the close button, the
// window system's close, "Change and reboot", the engineering page's
// parameter file switch and imports) are refused with the work's reason,
// before they ask or store anything, and go once the work has ended. A
// peer's end ("exit_app", "restart_app", "shotdown", "reboot") stops a print
// as the operator's Stop does and books it canceled where it stood, calls a
// MainTop job, an export or a cut off and waits until it has returned, cuts
// the RIP dialog's job, and waits for a network change, a picture check or
// the service action, and says what it waits for; a firmware transfer
// refuses it. A termination signal waits even for the firmware transfer.
// Every end waits for a board store, removes the scratch files of the run,
// closes every window and box and ends the event loop itself; once it is on
// its way no new work is taken. Read back as they stand when the program
// leaves: the board, the task row, the history, the print log, the folders
// the works write. Restarts are recorded, not made; the system's power
// command is captured; the adapter commands are recorded.
#include "AccessCodes.h"
#include "AppStartup.h"
#include "CPrintParam.h"
#include "CommandRunner.h"
#include "ConfigPack.h"
#include "DeviceCommand.h"
#include "EngineerSetWidget.h"
#include "ExportSettings.h"
#include "HistoryTaskManager.h"
#include "LocalHttpServer.h"
#include "MainTopRipManager.h"
#include "NetworkImageDownloader.h"
#include "OpenDeviceControl.h"
#include "OpenDeviceManager.h"
#include "AdapterReset.h"
#include "PrintLogFile.h"
#include "PrnTestFiles.h"
#include "RecordText.h"
#include "RemoteChannels.h"
#include "RemotePeers.h"
#include "PrnCutter.h"
#include "RipCanvas.h"
#include "RipDlg.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "ScratchFiles.h"
#include "SerialPortManager.h"
#include "SettingsWindowFixture.h"
#include "SysfsFolder.h"
#include "TaskTableModel.h"
#include "WidgetDriver.h"
#include "XListWidget.h"
#include "XvfbDisplay.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <condition_variable>
#include <cstdio>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>

namespace {

const QString kFirmwareHolds = QStringLiteral("A firmware update is in progress! Wait for it to end or stop it first.");
const QString kPrinting = QStringLiteral("Printing action is in progress!");
const QString kRipping = QStringLiteral("RIP in progress, please try again later.");
const QString kExporting = QStringLiteral("A layout export is in progress, please try again later.");
const QString kChangingNetwork = QStringLiteral("The network adapter is being changed, please try again later.");
const QString kCheckingPicture = QStringLiteral("A downloaded picture is being checked, please try again later.");
const QString kImportQuestion = QStringLiteral("Are you sure to import and overwrite parameters?");
const QString kSaveNotice =
    QStringLiteral("Write the Config parameters successfully and take effect after restarting the device.\n"
                   "The other changes of this page were not stored on the device.");
const QString kRebootQuestion = QStringLiteral("Are you sure to reboot?");
const QString kExitQuestion = QStringLiteral("Are you sure to exit?");
const QString kServiceQuestion = QStringLiteral("Clear the board's service area (64 KiB of flash at 0x20000)?");
const QString kServiceCode = QStringLiteral("Sv0987");
const QByteArray kServiceSalt = QByteArray::fromHex("ffeeddccbbaa99887766554433221100");
// The service action's flash area, as its question names it.
constexpr unsigned kServiceAddress = 0x20000;
constexpr unsigned kServiceBytes = 0x10000;
const QString kClearingServiceArea =
    QStringLiteral("The board's service area is being cleared, please try again later.");
const QString kCutting = QStringLiteral("A print file is being cut, please try again later.");
// 256 KiB go in one board second: 187.5 ms of it are 18.75 %.
constexpr unsigned kImageBytes = 256 * 1024;
constexpr double kPartMs = 187.5;
constexpr int kTimerMs = 10;

constexpr char kLoopbackAddress[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
    R"("local":"127.0.0.1","prefixlen":8,"scope":"254","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295}]}])";

class CapturingRunner : public CommandRunner
{
public:
    explicit CapturingRunner(std::vector<std::vector<std::string>> *calls) : m_calls(calls) {}
    int run(const std::vector<std::string> &argv) override
    {
        m_calls->push_back(argv);
        return 0;
    }

private:
    std::vector<std::vector<std::string>> *m_calls;
};

// The adapter commands recorded, the first one held until the test lets it
// go: a DHCP change cut there would leave the adapter without its address.
class HeldAdapterRunner : public CommandRunner
{
public:
    int run(const std::vector<std::string> &argv) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_commands.push_back(argv);
        if (m_commands.size() == 1)
            m_released.wait(lock, [this] { return m_free; });
        return 0;
    }
    int captureWithin(const std::vector<std::string> &argv, int, std::string &output) override
    {
        const bool route = std::find(argv.begin(), argv.end(), "route") != argv.end();
        output = route ? "[]" : kLoopbackAddress;
        return 0;
    }
    bool hasProgram(const std::string &) override { return true; }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }
    std::size_t commands()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::vector<std::vector<std::string>> m_commands;
    bool m_free = false;
};

// A work held on its own thread where it calls wait(), until released: a
// check of a downloaded picture before it decodes, a cut once its
// temporary halves exist, the service action's flash write between two
// polls.
class Hold
{
public:
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_reached = true;
        m_released.wait(lock, [this] { return m_free; });
    }
    bool reached()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reached;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_reached = false;
    bool m_free = false;
};

// The ink count's read of a printed file held, as a share that stopped
// answering holds it: it returns (having read nothing) once released, or
// after kLimitMs, so that an end that waits for it without a bound ends a
// test all the same. Once the end says it waits for the count, atWait runs
// on the counter's thread.
class HeldInkRead
{
public:
    static constexpr int kLimitMs = 15000;
    explicit HeldInkRead(std::function<void()> atWait = {}) : m_state(std::make_shared<State>())
    {
        m_state->atWait = std::move(atWait);
    }
    TLInkCountControl::DotCount read() const
    {
        return [state = m_state](const QString &, const TL_PRN_IMAGE_INFO &, InkDotCounter::Counts &,
                                 std::atomic<double> *, const std::atomic<bool> *) {
            state->reached = true;
            const int mark = LogCapture::instance().mark();
            bool told = !state->atWait;
            QElapsedTimer held;
            held.start();
            for (int look = 0; !state->released && held.elapsed() < kLimitMs; ++look) {
                if (!told && look % 20 == 0) {
                    XLogger::instance()->flush();
                    if (LogCapture::instance().since(mark).contains("The end waits for the ink count of")) {
                        told = true;
                        state->atWait();
                    }
                }
                QThread::msleep(1);
            }
            return false;
        };
    }
    bool reached() const { return m_state->reached; }
    void release() { m_state->released = true; }

private:
    struct State
    {
        std::atomic<bool> reached{false};
        std::atomic<bool> released{false};
        std::function<void()> atWait;
    };
    std::shared_ptr<State> m_state;
};

// Holds a layout export between two of its strips (each strip is a queued
// call on the window's thread) until released: the export stays under way,
// as a long one does, and goes on from where it was.
class ExportHold : public QObject
{
public:
    explicit ExportHold(RipCanvas *canvas) : m_canvas(canvas) { canvas->installEventFilter(this); }
    ~ExportHold() override { release(); }
    // A strip waits.
    bool holding() const { return m_holding; }
    void release()
    {
        if (!m_canvas)
            return;
        m_canvas->removeEventFilter(this);
        if (m_holding)
            QMetaObject::invokeMethod(m_canvas, "processNextExportStrip", Qt::QueuedConnection);
        m_holding = false;
        m_canvas = nullptr;
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || !m_canvas || !m_canvas->isExporting())
            return false;
        m_holding = true;
        return true;
    }

private:
    QPointer<RipCanvas> m_canvas;
    bool m_holding = false;
};

// The window in a process of its own on a real X server of the test's: this
// test program again, running one test (and one row of it) with
// kOnItsOwnDisplay set. Every folder the process makes is in one that goes
// with the test; the test kills the display when the process has said it is
// ready.
class OnItsOwnDisplay
{
public:
    static constexpr const char *kOnItsOwnDisplay = "TRELVO_TEST_WINDOW_ON_ITS_OWN_DISPLAY";
    static constexpr const char *kRow = "TRELVO_TEST_WINDOW_ROW";
    static bool inside() { return qEnvironmentVariableIsSet(kOnItsOwnDisplay); }
    static QString row() { return qEnvironmentVariable(kRow); }

    // Why no display can be had (the test is skipped), "" once it runs.
    QString startDisplay() { return m_display.start(); }
    // Runs the test's row until the process has printed ready.
    bool run(const char *test, const QString &row, const QByteArray &ready)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOnItsOwnDisplay, "1");
        env.insert(kRow, row);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", m_display.name());
        env.insert("TMPDIR", QString::fromStdString(m_folders.path()));
        env.remove("TRELVO_BOARD_DIR");
        env.remove("TRELVO_PROGRAM_DIR");
        process.setProcessEnvironment(env);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
        if (!process.waitForStarted())
            return false;
        while (!said.contains(ready) && process.waitForReadyRead(60000))
            said += process.readAllStandardOutput();
        return said.contains(ready);
    }
    // What the process said on a line "name: value".
    QString told(const char *name) const
    {
        return QRegularExpression(QStringLiteral("%1: ([^\n]*)\n").arg(QLatin1String(name)))
            .match(QString::fromUtf8(said))
            .captured(1);
    }
    void loseDisplay() { m_display.kill(); }
    // The program's log.
    QString trace() const
    {
        QString text;
        const QDir made(QString::fromStdString(m_folders.path()));
        for (const QFileInfo &logs : made.entryInfoList({"logcapture-*"}, QDir::Dirs))
            text += QString::fromStdString(trelvo::test::readFile(logs.filePath().toStdString() + "/log/trace.log"));
        return text;
    }
    // The processes still running that the window's process started (they
    // name its folders: the serial line's relay).
    QStringList left() const
    {
        QStringList running;
        const QByteArray folders = QByteArray::fromStdString(m_folders.path());
        for (const QFileInfo &entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs)) {
            QFile commandLine(entry.filePath() + QStringLiteral("/cmdline"));
            if (!entry.fileName().toInt() || !commandLine.open(QIODevice::ReadOnly))
                continue;
            const QByteArray words = commandLine.readAll().replace('\0', ' ');
            if (words.contains(folders))
                running << entry.fileName() + QLatin1Char(' ') + QString::fromUtf8(words);
        }
        return running;
    }

private:
    // In this order: the process goes first, its folders last.
    trelvo::test::TempDir m_folders{"displayend"};
    XvfbDisplay m_display;

public:
    QProcess process;
    QByteArray said;
};

// What a road does while a work runs.
enum class Outcome {
    Refused, // refused with the work's reason; goes once the work has ended
    Stopped, // the print stopped through the operator's stop and booked canceled first
    CutFirst, // the work called off; leaves once it has returned
    CutAtEnd, // leaves at once; the work's partial file goes with the program
    Waited,  // leaves once the work has ended on its own
    Stored,  // leaves once the board store has ended
};

enum class Kind { Operator, Restart, Peer, Signal };

class EndsAndRestarts : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        // As the program's start installs it; the window takes the signals.
        AppStartup::quitOnTerminationSignals();
        TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
        runtime.leaveEventLoop = [this] {
            ++leaves;
            left();
        };
        TrelvoPrinterClassic::setPowerCommandRunner(std::make_unique<CapturingRunner>(&systemCalls));
        m_oldPath = centerConfig()->path();
        program = processFolder();
        const QString bin = QString::fromStdString(trelvo::test::binDir());
        for (const char *folder : {"SoftConfig", "incoming", "temp", "RIP", "exports"})
            QDir(program).mkpath(folder);
        ASSERT_TRUE(QFile::copy(bin + "/System/Config.ini", program + "/System/Config.ini"));
        QFile::link(bin + "/MT", program + "/MT");
        ASSERT_TRUE(trelvo::test::writeFile(file("fw.bin"), std::string(kImageBytes, 'f')));
        picture = program + "/pic.png";
        ASSERT_TRUE(riptest::writeSolidImage(picture.toStdString(), 40, 30, 0, 255, 0));
        ASSERT_TRUE(http.serveFile("/pic.png", picture, "image/png"));
        // The board notes its prints where the window looks for them.
        tlsimSetProgramDir(program.toLocal8Bit().constData());
        AppUiEnvConfig::instance()->config()->setPrintLogMode(1);
        serialLine = remote_test::PtyPair::available();
        if (serialLine) {
            ASSERT_TRUE(pty.plug());
            IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
            ui->setSerialPortEnable(true);
            ui->setSerialPortName(pty.programEnd());
            ui->setSerialPortBaudRate(115200);
            ASSERT_TRUE(peer.open(pty.peerEnd()));
        }
        // An Ethernet board, whose network panel offers the loopback as a
        // PCI Express card; its commands are recorded only.
        TL_PRINTER_CONFIG cfg = readConfig();
        std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], "192.168.0.2");
        cfg.stUiConfig.nMtRipShowMode = 1;
        cfg.stHeadConfig.nHeadType = 257;
        cfg.stUiConfig.nPrnDivideShowMode = 1; // the list offers its cuts
        saveConfig(cfg);
        // The parameter files to switch to hold this machine's record, each
        // named after itself: a switch takes their values.
        for (const char *name : {"SoftConfig/A.xml", "SoftConfig/B.xml", "incoming/C.xml", "P.xml"}) {
            RecordText::write(cfg.stUiConfig.szName, QFileInfo(QString::fromLatin1(name)).fileName());
            ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(program + "/" + name).constData(), cfg));
        }
        QFile param(program + "/P.xml");
        ASSERT_TRUE(param.open(QIODevice::ReadOnly));
        ASSERT_TRUE(trelvo::test::writeFile(
            file("pack.cfg"), ConfigPack::entryBytes(ConfigPack::ParamFile, param.readAll(), "P.xml").toStdString()));
        sys.pciFunction("pci0000:00/0000:00:1f.6", "0x8086", "0x15bc", true, "e1000e");
        sys.adapter("lo", "pci0000:00/0000:00:1f.6", 1, "00:00:00:00:00:00");
        AdapterList::Sources sources;
        sources.sysNet = sys.sysNet();
        adapterreset::setAdapterSources(sources);
    }
    void TearDown() override
    {
        watcher.reset();
        // A work a failed row left held ends, so that the window can go.
        if (mainTopHold)
            mainTopHold->release();
        if (adapter)
            adapter->release();
        for (Hold *held : {check.get(), cut.get(), service.get()})
            if (held)
                held->release();
        exportHold.reset();
        trelvo::test::writeFile((program + "/pic.prn.go").toStdString(), "");
        if (window && window->canvas())
            window->canvas()->cancelExport();
        closeBoxes();
        window.reset();
        PrnCutter::setHalvesCreatedHook({});
        centerConfig()->remove(QStringLiteral("access"));
        adapterreset::setCommandRunner(nullptr);
        adapterreset::setAdapterSources({});
        AppUiEnvConfig::instance()->config()->setSerialPortEnable(false);
        AppUiEnvConfig::instance()->config()->setPrintLogMode(0);
        TrelvoPrinterClassic::setPowerCommandRunner(nullptr);
        SettingsWindowFixture::TearDown();
        takeBackPendingQuit();
        centerConfig()->setPath(m_oldPath);
        centerConfig()->setLoadConfigSel(1);
    }

    // The window as the program runs on the board: its device timers on a
    // short interval, its clock and waits the board's, the serial line open
    // when a peer is there, its engineering page open with the file dialogs
    // and pack choices answered. Watched: its connection comes from the
    // program's connection watcher, whose debounce runs on the board's clock,
    // else it is told the board is there.
    void buildRunning(bool watched = false)
    {
        tlCloseAll();
        handle = openReady();
        tlsimClearCommands();
        centerConfig()->setPath("A.xml");
        const int opened = log().count("Successfully opened and configured port:");
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        const QDateTime base = QDateTime::currentDateTime();
        window->setClock([base] { return base.addMSecs(qint64(tlsimNowMs())); });
        window->setDeviceSleep(boardSleep());
        window->setRemoteExitDelayMs(10);
        for (const char *name : {"timer_checkDevice", "timer_action", "timer_stateCheck"})
            window->findChild<QTimer *>(QLatin1String(name))->setInterval(kTimerMs);
        // Its start step's load of the preview folder too: a folder the test
        // has the list load meanwhile would not be loaded.
        ASSERT_TRUE(window_start::started(*window));
        if (watched) {
            watcher = std::make_unique<OpenDeviceControl>();
            OpenDeviceManager::Timing looks;
            looks.beforeOpenMs = looks.retryMs = looks.watchMs = 5;
            watcher->worker()->setTiming(looks);
            watcher->worker()->setClock([] { return qint64(tlsimNowMs()); });
            watcher->start();
        } else {
            TLEvent::post(tlevent::ConnectStatus{handle, true});
        }
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        if (serialLine) {
            ASSERT_TRUE(waitUntil([&] { return log().count("Successfully opened and configured port:") > opened; }))
                << log().right(6000).toStdString();
            peer.takeFrames();
        }
        window->show();
        window->installEventFilter(&hideWatch);
        window->openEngineerSetWidget();
        page = window->engineerSetWidget();
        ASSERT_NE(page, nullptr);
        EngineerFileDialogs d;
        d.openFile = [this](QWidget *, const QString &, const QString &, const QString &) { return answer; };
        page->setFileDialogs(d);
        page->setPackChoices([](QWidget *, const QSet<quint32> &) -> std::optional<QSet<quint32>> {
            return QSet<quint32>{ConfigPack::ParamFile};
        });
        page->setDeviceSleep(boardSleep());
    }
    QToolButton *button(const char *name) const { return window->findChild<QToolButton *>(QLatin1String(name)); }
    // Waits while the board's clock moves on by step at each look.
    static bool settle(const std::function<bool()> &condition, double stepMs = 100)
    {
        return waitUntil([&] {
            tlsimAdvanceTime(stepMs);
            return condition();
        });
    }

    // The road taken with the operator answering its question (the box
    // showing it) with OK; asked notes the question, or "" when none came.
    void answering(const QString &question, const std::function<void()> &road)
    {
        QString seen;
        QTimer answerer;
        answerer.setInterval(5);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            for (TLDialog *box : TLDialog::openBoxes()) {
                if (box->isVisible() && box->findChild<QLabel *>("label_message")->text() == question) {
                    seen = question;
                    click(box, "btn_ok");
                    return;
                }
            }
        });
        answerer.start();
        road();
        asked = seen;
    }
    void clickPage(const char *name) { page->findChild<QPushButton *>(name)->click(); }
    // The print of the first task booked canceled at progress: its row, the
    // history and the print log.
    void expectBookedCanceledAt(double progress)
    {
        EXPECT_EQ(taskState(0), "Canceled");
        expectBookedCanceledIn(*window->historyTaskManager(), program, progress);
    }
    // The same in the history and the print log of a program folder.
    static void expectBookedCanceledIn(const HistoryTaskManager &history, const QString &folder, double progress)
    {
        TL_PRINT_TASK_EA booked{};
        ASSERT_TRUE(history.getTask(&booked, 0));
        EXPECT_EQ(booked.nEndState, kPrintRowCanceled);
        EXPECT_DOUBLE_EQ(booked.fEndProgress, progress);
        PrintLogRecord record{};
        QFile printLog(PrintLogFile::filePath(folder));
        ASSERT_TRUE(printLog.open(QIODevice::ReadOnly));
        ASSERT_EQ(printLog.size(), qint64(sizeof record));
        printLog.read(reinterpret_cast<char *>(&record), sizeof record);
        EXPECT_EQ(record.status.state, kPrintRowCanceled);
        EXPECT_DOUBLE_EQ(record.status.progress, progress);
    }
    // A task of a small print file in the list, added as a dropped file is.
    void addTask(const QString &name)
    {
        const QString prn = program + "/temp/" + name;
        ASSERT_TRUE(trelvo::test::writeFile(
            prn.toStdString(), tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        const int rows = window->taskTables().rowCount();
        TLEvent::post(tlevent::AddFile{prn});
        ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == rows + 1; }));
    }
    // The first task printed with the Print button until the board has
    // printed percent of it; its clock then stands still.
    void printFirstTo(double percent)
    {
        auto *table = window->findChild<QTableView *>("tableView_task");
        driver::click(table, table->model()->index(0, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] {
            readPrintedPercent();
            return printedPercent >= percent && taskState(0).startsWith("Printing:");
        }));
    }
    void printFirstTo40() { printFirstTo(40); }
    void readPrintedPercent()
    {
        int unused = 0, pages = 0;
        float yPages = 0;
        double area = 0, length = 0;
        tlGetPrintImageStatus(handle, &unused, &printedPercent, &pages, &yPages, &area, &length);
    }

    // The engineering page's "Main Board Update" of the image, under way.
    void startFirmwareTransfer(const std::string &image)
    {
        answer = QString::fromStdString(image);
        clickPage("btn_mainBoardUpdata");
        ASSERT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 1);
    }
    // The network panel's change to DHCP, held at its first adapter command.
    void startNetworkChange()
    {
        adapter = std::make_unique<HeldAdapterRunner>();
        adapterreset::setCommandRunner(adapter.get());
        QTest::mouseClick(button("btn_engineer"), Qt::LeftButton);
        auto *cards = window->findChild<QComboBox *>("comboBox_19");
        ASSERT_TRUE(waitUntil([&] { return cards->count() == 1; }));
        window->findChild<QCheckBox *>("checkBox_11")->setChecked(true);
        window->findChild<QPushButton *>("pushButton_22")->click();
        ASSERT_TRUE(waitUntil([&] { return adapter->commands() == 1; }));
    }
    // A task printed to its end, its ink count held by the read.
    void printWithHeldCount(const HeldInkRead &hold)
    {
        window->inkCounter()->setDotCount(hold.read());
        addTask("job.prn");
        auto *table = window->findChild<QTableView *>("tableView_task");
        driver::click(table, table->model()->index(0, 0));
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return taskState(0) == "Finished" && hold.reached(); }));
    }

    // The window gone, the next row starts on no task, history, print log,
    // import or restart.
    void nextRow()
    {
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
        QFile::remove(program + "/SoftConfig/C.xml");
        QFile::remove(QString::fromStdString(file("restarts.txt")));
        leaves = 0;
    }

    // A chart another station started on the board: long, and not the window's.
    void startChartElsewhere()
    {
        TL_PRINT_TASK chart;
        std::memset(&chart, 0, sizeof chart);
        chart.ptdPrintType = 10;
        chart.stPrnInfo.nHeight = 200000;
        chart.isTestFileType = 1;
        ASSERT_EQ(tlPrintSendTask(handle, &chart, nullptr), 0);
    }

    // A command on the serial line; its answer's "data" as text, "<none>"
    // when none came.
    QString serial(const char *name, const QJsonObject &data = {})
    {
        peer.write("!" + QJsonDocument(QJsonObject{{"command", name}, {"data", data}}).toJson(QJsonDocument::Compact)
                   + "#");
        return serialAnswer(name);
    }
    QString serialAnswer(const char *name, int timeoutMs = 10000)
    {
        QJsonObject found{{"<none>", true}};
        waitUntil(
            [&] {
                for (const QString &frame : peer.takeFrames()) {
                    peer.write(("![sessId:" + remote_test::SerialPeer::idOf(frame) + "]#").toUtf8());
                    const QJsonObject reply =
                        QJsonDocument::fromJson(frame.mid(frame.indexOf(']') + 1).chopped(1).toUtf8()).object();
                    if (reply.value("command").toString() == QLatin1String(name))
                        found = reply.value("data").toObject();
                }
                return !found.contains("<none>");
            },
            timeoutMs);
        return QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact));
    }

    // The close button leaves the RIP dialog to the program's end: it goes
    // with the window, and its engine with it.
    static void deleteRipDialogs()
    {
        QList<QPointer<QWidget>> dialogs;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->inherits("RipDlg"))
                dialogs << w;
        for (const QPointer<QWidget> &dialog : dialogs)
            delete dialog.data();
    }

    // Runs what the test reads at the moment the program leaves: the end of
    // the event loop, or the window going.
    void left()
    {
        if (atLeave)
            atLeave();
        atLeave = {};
    }
    class HideWatch : public QObject
    {
    public:
        explicit HideWatch(EndsAndRestarts *test) : m_test(test) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                m_test->left();
            return false;
        }

    private:
        EndsAndRestarts *m_test;
    };

    // A scratch file of this run that nothing names.
    QString noteScratch()
    {
        const QString scratch = program + "/temp/101010001.jpg";
        EXPECT_TRUE(trelvo::test::writeFile(scratch.toStdString(), "scratch"));
        ScratchFiles::instance().note(scratch);
        return scratch;
    }
    // No RIP dialog's job runs (one may be on its way out).
    bool ripEnded()
    {
        return waitUntil([this] {
            RipDlg *dialog = window->ripDialog();
            return !dialog || dialog->ripState() != 1;
        });
    }
    // What the log says since the road's work began.
    QString cellLog() const { return log().mid(m_cellMark); }
    void markCell() { m_cellMark = log().size(); }
    QString taskState(int row) const { return window->taskTables().cellText(row, TaskTableModel::Status); }
    // The windows and boxes of the program shown now, by class.
    static QStringList shownWindows()
    {
        QStringList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << QLatin1String(w->metaObject()->className());
        return shown;
    }
    QStringList hiddenExportFiles() const
    {
        return QDir(program + "/exports").entryList({".page.tif.*"}, QDir::Files | QDir::Hidden);
    }

    TLHANDLE handle = 0;
    std::unique_ptr<OpenDeviceControl> watcher;
    double printedPercent = 0;
    QString program, picture, answer, asked;
    QPointer<EngineerSetWidget> page;
    int leaves = 0;
    std::function<void()> atLeave;
    HideWatch hideWatch{this};
    // The holds of the works, released at the latest when the test ends.
    std::unique_ptr<RowHold> mainTopHold;
    std::unique_ptr<HeldAdapterRunner> adapter;
    std::unique_ptr<Hold> check;
    std::unique_ptr<Hold> cut;
    std::unique_ptr<Hold> service;
    std::unique_ptr<ExportHold> exportHold;
    std::vector<std::vector<std::string>> systemCalls;
    bool serialLine = false;
    trelvo::test::TempDir lineDir{"endsline"};
    remote_test::PtyPair pty{QString::fromStdString(lineDir.path())};
    remote_test::SerialPeer peer;
    trelvo::test::LocalHttpServer http;
    trelvo::test::TempDir sysDir{"endssys"};
    SysfsFolder sys{sysDir.file("sys")};

private:
    QString m_oldPath;
    int m_cellMark = 0;
};

// A row that ctest runs as a test of its own, beside the others.
struct NamedRow
{
    const char *id;   // the test's name
    const char *what; // the row's
};

void PrintTo(const NamedRow &row, std::ostream *out)
{
    *out << row.what;
}

std::string testName(const ::testing::TestParamInfo<NamedRow> &row)
{
    return row.param.id;
}

class EndsAndRestartsRow : public EndsAndRestarts, public ::testing::WithParamInterface<NamedRow>
{
};

// The works of the table below, one test each.
const NamedRow kWorkRows[] = {
    {"AFirmwareTransfer", "a firmware transfer"},
    {"APrint", "a print"},
    {"TheRipDialogsJob", "the RIP dialog's job"},
    {"AMainTopJob", "a MainTop job"},
    {"ALayoutExport", "a layout export"},
    {"ANetworkChange", "a network change"},
    {"APictureDownloadsCheck", "a picture download's check"},
    {"TheServiceAction", "the service action"},
    {"APrintFilesCut", "a print file's cut"},
    {"ABoardStore", "a board store"},
};

using EveryRoadDuring = EndsAndRestartsRow;

} // namespace

// Every road into an end or a restart, taken during one work: refused with
// its reason, or gone once the work is dealt with as the table says, every
// window and box closed and the event loop ended by the end itself.
TEST_P(EveryRoadDuring, AsksWhatItWouldCutAndLeavesNothingHalfDone)
{
    const auto restarted = [this] { return restarts().endsWith(" #2\n"); };
    const auto gone = [this] { return !window->isVisible(); };
    struct Road
    {
        const char *what;
        Kind kind;
        std::function<QString()> take; // a peer's answer, "" for the others
        std::function<bool()> done;    // what the road did once it went
        QString question;              // asked on the way once it goes, "" none
    };
    const auto otherFile = [this](QComboBox *files) {
        files->setCurrentIndex(files->findText(centerConfig()->path() == "B.xml" ? "A.xml" : "B.xml"));
    };
    const auto signal = [](int sig) {
        return [sig] {
            std::raise(sig);
            return QString();
        };
    };
    const std::vector<Road> roads = {
        {"the close button", Kind::Operator,
         [this] {
             answering(kExitQuestion, [this] { window->findChild<QPushButton *>("btn_close")->click(); });
             return QString();
         },
         gone, kExitQuestion},
        {"the window system's close", Kind::Operator,
         [this] {
             window->close();
             return QString();
         },
         gone, ""},
        {"Change and reboot", Kind::Restart,
         [&] {
             otherFile(child<QComboBox>("comboBox_configFile"));
             answering(kRebootQuestion, [this] { child<QPushButton>("btn_configChang")->click(); });
             return QString();
         },
         restarted, kRebootQuestion},
        {"the engineering page's parameter file switch", Kind::Restart,
         [&] {
             otherFile(page->findChild<QComboBox *>("comboBox_7"));
             answering(kSaveNotice, [this] { clickPage("btn_save"); });
             return QString();
         },
         restarted, kSaveNotice},
        {"Import config", Kind::Restart,
         [this] {
             answer = program + "/incoming/C.xml";
             answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
             return QString();
         },
         restarted, kImportQuestion},
        {"Import config pack", Kind::Restart,
         [this] {
             answer = QString::fromStdString(file("pack.cfg"));
             clickPage("btn_importConfigPack");
             asked.clear();
             return QString();
         },
         restarted, ""},
        {"exit_app", Kind::Peer, [this] { return serial("exit_app"); }, gone, ""},
        {"restart_app", Kind::Peer, [this] { return serial("restart_app"); },
         [&] { return restarted() && gone(); }, ""},
        {"shotdown", Kind::Peer, [this] { return serial("shotdown"); },
         [this] { return systemCalls == std::vector<std::vector<std::string>>{{"systemctl", "poweroff"}}; }, ""},
        {"reboot", Kind::Peer, [this] { return serial("reboot"); },
         [this] { return systemCalls == std::vector<std::vector<std::string>>{{"systemctl", "reboot"}}; }, ""},
        {"SIGTERM", Kind::Signal, signal(SIGTERM), [this] { return leaves == 1; }, ""},
        {"SIGINT", Kind::Signal, signal(SIGINT), [this] { return leaves == 1; }, ""},
        {"SIGHUP", Kind::Signal, signal(SIGHUP), [this] { return leaves == 1; }, ""},
        {"SIGQUIT", Kind::Signal, signal(SIGQUIT), [this] { return leaves == 1; }, ""},
    };

    // The works, each with what the peers' ends and the signals do about
    // it; the operator's roads refuse every one but the board store.
    const QString ripPrn = program + "/pic.prn";
    const QString mainTopPrn = program + "/exports/mt.prn";
    const QString exported = program + "/exports/page.tif";
    const QString jobs = program + "/jobs";
    const QString poster = jobs + "/poster.prn";
    struct Work
    {
        const char *what;
        const char *logged; // as the log names it
        QString reason;     // why the operator's roads are refused
        Outcome byPeer, bySignal;
        std::function<void()> start;   // under way once this returns
        std::function<void()> letEnd;  // lets it end (a held job called off returns) while a road waits
        std::function<void()> finish;  // its end, waited for, after a refusal
        std::function<void()> atLeave; // read as the program leaves by a peer or a signal
        std::function<void()> cleanup; // before the window goes
    };
    const std::vector<Work> works = {
        {"a firmware transfer", "the firmware update", kFirmwareHolds, Outcome::Refused, Outcome::Waited,
         [this] {
             ASSERT_NO_FATAL_FAILURE(startFirmwareTransfer(file("fw.bin")));
             tlsimAdvanceTime(kPartMs);
         },
         [] { tlsimAdvanceTime(5000); },
         [this] {
             tlsimAdvanceTime(5000);
             auto *update = page->findChild<QPushButton *>("btn_mainBoardUpdata");
             ASSERT_TRUE(waitUntil([&] { return update->isEnabled(); }, 5000));
             closeBoxes(); // "Upgrade successful !"
         },
         [this] {
             // The board wrote its firmware whole; nothing stopped it.
             std::string held(kImageBytes, '\0');
             EXPECT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0,
                                      reinterpret_cast<unsigned char *>(&held[0]), kImageBytes),
                       0);
             EXPECT_EQ(held, std::string(kImageBytes, 'f'));
             EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);
         },
         {}},
        {"a print", "the print", kPrinting, Outcome::Stopped, Outcome::Stopped,
         [&] {
             addTask("job.prn");
             // The board prints on to 40 %, and stays there.
             printFirstTo40();
             tlsimSetFault("print_stall", true);
         },
         {},
         [this] {
             tlsimSetFault("print_stall", false);
             ASSERT_TRUE(settle([&] { return taskState(0) == "Finished"; }));
             ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));
         },
         [&] {
             // Stopped, and booked canceled where it stood.
             EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);
             expectBookedCanceledAt(printedPercent);
         },
         [] { tlsimSetFault("print_stall", false); }},
        {"the RIP dialog's job", "the RIP dialog's job", kRipping, Outcome::CutAtEnd, Outcome::CutAtEnd,
         [&] {
             QFile::remove(program + "/RIP/Rip.so");
             ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/fake_engine_hold.so",
                                     program + "/RIP/Rip.so"));
             window->openRipDialog(picture);
             RipDlg *dialog = window->ripDialog();
             ASSERT_NE(dialog, nullptr);
             auto *autoPrint = dialog->findChild<QRadioButton *>("radioButton");
             if (autoPrint->isChecked())
                 QTest::mouseClick(autoPrint, Qt::LeftButton);
             ASSERT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PrnPath")->text(), ripPrn);
             QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
             ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(ripPrn + ".part"); }));
         },
         {},
         [&] {
             ASSERT_TRUE(trelvo::test::writeFile((ripPrn + ".go").toStdString(), ""));
             ASSERT_TRUE(waitUntil([&] { return window->ripDialog()->ripState() == 2; }));
             EXPECT_TRUE(QFileInfo::exists(ripPrn));
             window->ripDialog()->close();
         },
         [&] {
             // Its partial file is gone with the program; nothing whole was made.
             EXPECT_FALSE(QFileInfo::exists(ripPrn + ".part"));
             EXPECT_FALSE(QFileInfo::exists(ripPrn));
             EXPECT_TRUE(cellLog().contains("RIP job cut by the program's end: removed " + ripPrn + ".part"));
         },
         [&] {
             // The engine's thread, still holding, lets the dialog go.
             trelvo::test::writeFile((ripPrn + ".go").toStdString(), "");
             ripEnded();
             QFile::remove(ripPrn);
             QFile::remove(ripPrn + ".go");
         }},
        {"a MainTop job", "the MainTop job", kRipping, Outcome::CutFirst, Outcome::CutFirst,
         [&] {
             // Held where the engine reads the picture (a copy nothing else reads).
             const QString own = program + "/exports/mt.png";
             QFile::remove(own);
             ASSERT_TRUE(QFile::copy(picture, own));
             mainTopHold = std::make_unique<RowHold>(
                 [own](const std::string &path) { return path == own.toStdString(); }, ReadHook::kDecode);
             window->findChild<QLineEdit *>("lineEdit_11")->setText(own);
             window->findChild<QLineEdit *>("lineEdit_10")->setText(mainTopPrn);
             window->findChild<QPushButton *>("pushButton_5")->click();
             ASSERT_TRUE(waitUntil([&] { return mainTopHold->reached(); }));
         },
         [&] { mainTopHold->release(); },
         [&] {
             mainTopHold->release();
             auto *info = window->findChild<QLabel *>("label_15");
             ASSERT_TRUE(waitUntil([&] { return info->text() == "RIP successful"; }));
             EXPECT_TRUE(QFileInfo::exists(mainTopPrn));
         },
         [&] {
             // Called off, it has returned ("user cancel"): no print file, whole or partial.
             EXPECT_TRUE(cellLog().contains("result:1"));
             EXPECT_FALSE(QFileInfo::exists(mainTopPrn + ".part"));
             EXPECT_FALSE(QFileInfo::exists(mainTopPrn));
         },
         [&] {
             mainTopHold.reset();
             window->mainTopRipManager()->waitForJobs();
             QFile::remove(mainTopPrn);
         }},
        {"a layout export", "the layout export", kExporting, Outcome::CutFirst, Outcome::CutFirst,
         [&] {
             RipCanvas *canvas = window->canvas();
             canvas->addImages({picture});
             ASSERT_TRUE(waitUntil([&] { return !canvas->isReadingPictures(); }));
             ExportSettings settings;
             settings.colorMode = 0;
             settings.dpi = 600;
             settings.widthMM = 400;
             settings.heightMM = 400;
             ASSERT_EQ(canvas->exportAsTIFF(exported, settings, true), RipCanvas::NoError);
             ASSERT_TRUE(canvas->isExporting());
             // Held between two strips, as long as a large page takes.
             exportHold = std::make_unique<ExportHold>(canvas);
             ASSERT_TRUE(waitUntil([&] { return exportHold->holding(); }));
         },
         [&] { exportHold->release(); },
         [&] {
             // The operator's Cancel ends it.
             exportHold->release();
             window->canvas()->cancelExport();
             ASSERT_TRUE(waitUntil([&] { return !window->canvas()->isExporting(); }));
         },
         [&] {
             // Called off: no hidden temporary, no file.
             EXPECT_FALSE(window->canvas()->isExporting());
             EXPECT_EQ(hiddenExportFiles(), QStringList());
             EXPECT_FALSE(QFileInfo::exists(exported));
         },
         [&] {
             exportHold.reset();
             if (window->canvas()->isExporting()) {
                 window->canvas()->cancelExport();
                 waitUntil([&] { return !window->canvas()->isExporting(); }, 60000);
             }
             QFile::remove(exported);
         }},
        {"a network change", "the network change", kChangingNetwork, Outcome::Waited, Outcome::Waited,
         [&] { ASSERT_NO_FATAL_FAILURE(startNetworkChange()); },
         [&] { adapter->release(); },
         [&] {
             adapter->release();
             ASSERT_TRUE(waitUntil([&] { return window->findChild<QPushButton *>("pushButton_22")->isEnabled(); }));
         },
         [&] {
             // The adapter got its address back before the program went.
             EXPECT_EQ(adapter->commands(), 2u);
             EXPECT_TRUE(cellLog().contains("Set IP succeeded!"));
         },
         [&] {
             adapter->release();
             waitUntil([&] { return window->findChild<QPushButton *>("pushButton_22")->isEnabled(); });
             adapterreset::setCommandRunner(nullptr);
             adapter.reset();
         }},
        {"a picture download's check", "the picture check", kCheckingPicture, Outcome::Waited, Outcome::Waited,
         [&] {
             QFile::remove(program + "/RIP/Rip.so");
             ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so",
                                     program + "/RIP/Rip.so"));
             check = std::make_unique<Hold>();
             window->remoteChannels()->serialDownloader()->setCheckObserver([this] { check->wait(); });
             peer.write("!"
                        + QJsonDocument(QJsonObject{{"command", "add_network_picture_file"},
                                                    {"data", QJsonObject{{"url", http.url("/pic.png").toString()}}}})
                              .toJson(QJsonDocument::Compact)
                        + "#");
             ASSERT_TRUE(waitUntil([&] { return check->reached(); }));
         },
         [&] { check->release(); },
         [&] {
             check->release();
             // Checked, ripped, and added as a task.
             EXPECT_TRUE(serialAnswer("add_network_picture_file").contains("\"ret\":true"));
             ASSERT_TRUE(ripEnded());
         },
         [&] {
             // The check has ended: its copy was moved into place, none is left beside it.
             EXPECT_EQ(QDir(program + "/temp").entryList({"*.trelvo-staged.*"}, QDir::Files), QStringList());
         },
         [&] {
             check->release();
             ripEnded();
             check.reset();
         }},
        {"the service action", "the service action", kClearingServiceArea, Outcome::Waited, Outcome::Waited,
         [&] {
             // The login's service code; the flash write held between two of its polls.
             AccessCodes::store(centerConfig(), AccessCodes::Kind::Service,
                                AccessCodes::make(kServiceCode, kServiceSalt));
             service = std::make_unique<Hold>();
             TrelvoPrinterClassic::settingsRuntime().deviceSleep = [this](int ms) {
                 service->wait();
                 tlsimAdvanceTime(ms);
             };
             answering(kServiceQuestion, [this] {
                 child<QLineEdit>("lineEdit_49")->setText(kServiceCode);
                 QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
             });
             ASSERT_EQ(asked, kServiceQuestion);
             ASSERT_TRUE(waitUntil([&] { return service->reached(); }));
         },
         [&] { service->release(); },
         [&] {
             service->release();
             ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning() && !boxes().isEmpty(); }));
             closeBoxes(); // "The board's service area was cleared."
         },
         [&] {
             // The board's service area written whole before the program went.
             EXPECT_TRUE(cellLog().contains("Service action: done"));
             std::string area(kServiceBytes, 'x');
             EXPECT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_PARAM, kServiceAddress,
                                      reinterpret_cast<unsigned char *>(&area[0]), kServiceBytes),
                       0);
             EXPECT_EQ(area, std::string(kServiceBytes, '\0'));
         },
         [&] {
             service->release();
             waitUntil([&] { return !window->isServiceActionRunning(); });
             TrelvoPrinterClassic::settingsRuntime().deviceSleep = [](int ms) {
                 tlsimAdvanceTime(ms);
                 QThread::msleep(1);
             };
             service.reset();
         }},
        {"a print file's cut", "the print file's cut", kCutting, Outcome::CutFirst, Outcome::CutFirst,
         [&] {
             // 3000 rows at 720 dpi (105.8 mm), cut from the list's menu and
             // held once its temporary halves stand beside the file.
             QDir(jobs).removeRecursively();
             QDir().mkpath(jobs);
             ASSERT_TRUE(trelvo::test::writeFile(
                 poster.toStdString(), tasks_test::qmrxFile(8, 3000, 1, 2, tasks_test::noise(3000 * 2, 5))));
             cut = std::make_unique<Hold>();
             PrnCutter::setHalvesCreatedHook([this](const QString &) { cut->wait(); });
             auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
             list->loadFolder(jobs, 0);
             ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == 1; }));
             driver::MenuChooser chooser(QStringLiteral("Horizontal Cut"));
             driver::rightClick(list, list->model()->index(0, 0));
             ASSERT_TRUE(chooser.seen().isEnabled("Horizontal Cut")) << chooser.seen().texts.join(", ").toStdString();
             ASSERT_TRUE(waitUntil([&] { return cut->reached(); }));
             ASSERT_EQ(QDir(jobs).entryList({"*.part"}, QDir::Files | QDir::Hidden).size(), 2);
         },
         [&] { cut->release(); },
         [&] {
             cut->release();
             window->waitForCuts();
             ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 2; }));
             closeBoxes();
         },
         [&] {
             // Called off: no half, and no temporary beside the operator's file.
             EXPECT_EQ(QDir(jobs).entryList({"*_half_*"}, QDir::Files | QDir::Hidden), QStringList());
             EXPECT_TRUE(cellLog().contains("Cut of [" + poster + " ] stopped: the program is ending."));
         },
         [&] {
             cut->release();
             window->waitForCuts();
             PrnCutter::setHalvesCreatedHook({});
             cut.reset();
         }},
        {"a board store", "", "", Outcome::Stored, Outcome::Stored,
         [this] {
             // The print settings Save stores on the board after a while.
             centerConfig()->setLoadConfigSel(1);
             TrelvoPrinterClassic::settingsRuntime().boardStoreDelayMs = 400;
             TrelvoPrinterClassic::settingsRuntime().deviceSleep = [](int ms) {
                 QThread::msleep(static_cast<unsigned long>(ms));
             };
             tlsimClearCommands();
             QTest::mouseClick(button("tbtn_SaveConfig"), Qt::LeftButton);
             ASSERT_TRUE(window->isBoardStoreRunning());
         },
         {},
         {},
         [this] {
             // Stored before the program goes, and before a switched file
             // is stored: the board's copy names the file switched to.
             QStringList backups;
             for (int i = 0; i < tlsimCommandCount(); ++i) {
                 char line[512] = {};
                 tlsimCommandAt(i, line, sizeof line);
                 if (QString::fromLatin1(line).startsWith("tlBackupCfgPara"))
                     backups << QString::fromLatin1(line);
             }
             ASSERT_FALSE(backups.isEmpty());
             EXPECT_EQ(backups.first(), "tlBackupCfgPara current -> 0");
             EXPECT_EQ(backups.filter("current").size(), 1);
         },
         [this] {
             TrelvoPrinterClassic::settingsRuntime().boardStoreDelayMs = 10;
             TrelvoPrinterClassic::settingsRuntime().deviceSleep = [](int ms) {
                 tlsimAdvanceTime(ms);
                 QThread::msleep(1);
             };
             centerConfig()->setLoadConfigSel(3);
         }},
    };

    int cells = 0;
    for (const Work &work : works) {
        if (std::string(work.what) != GetParam().what)
            continue;
        for (const Road &road : roads) {
            ++cells;
            SCOPED_TRACE(std::string(road.what) + " during " + work.what);
            if (!serialLine && (road.kind == Kind::Peer || std::string(work.what) == "a picture download's check"))
                continue;
            ASSERT_NO_FATAL_FAILURE(buildRunning());
            markCell();
            work.start();
            const QString scratch = noteScratch();
            const QString pathBefore = centerConfig()->path();
            const Outcome outcome = road.kind == Kind::Peer     ? work.byPeer
                                    : road.kind == Kind::Signal ? work.bySignal
                                    : work.reason.isEmpty()     ? Outcome::Stored
                                                                : Outcome::Refused;
            const QString accepted = QStringLiteral("{\"ret\":true}");
            asked.clear();
            // What the program holds as it leaves: the work's end, and the scratch files gone.
            atLeave = [&] {
                if (outcome != Outcome::Refused && work.atLeave)
                    work.atLeave();
                EXPECT_FALSE(QFileInfo::exists(scratch)) << "the scratch files go on every end";
            };
            if (outcome == Outcome::Refused) {
                // Refused and said once, before anything was asked, stored or started.
                atLeave = [] { ADD_FAILURE() << "left while refused"; };
                tlsimClearCommands();
                const QString answered = road.take();
                if (road.kind == Kind::Peer) {
                    EXPECT_EQ(answered, "{\"message\":\"" + work.reason + "\",\"ret\":false}");
                }
                EXPECT_TRUE(waitUntil([&] { return boxes().contains(work.reason); }, 3000))
                    << boxes().join(" | ").toStdString();
                EXPECT_EQ(boxes().count(work.reason), 1);
                EXPECT_EQ(asked, QString());
                EXPECT_FALSE(road.done());
                EXPECT_FALSE(restartComing());
                EXPECT_EQ(leaves, 0);
                EXPECT_TRUE(systemCalls.empty());
                EXPECT_TRUE(window->isVisible());
                EXPECT_TRUE(QFileInfo::exists(scratch));
                EXPECT_EQ(centerConfig()->path(), pathBefore);
                EXPECT_FALSE(QFileInfo::exists(program + "/SoftConfig/C.xml")) << "nothing imported";
                EXPECT_FALSE(QFileInfo::exists(program + "/SoftConfig/P.xml")) << "nothing imported";
                EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
                EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
                closeBoxes();
                // Once the work has ended, the same road goes.
                work.finish();
                atLeave = [&] { EXPECT_FALSE(QFileInfo::exists(scratch)); };
                asked.clear();
                const QString again = road.take();
                if (road.kind == Kind::Peer) {
                    EXPECT_EQ(again, accepted);
                }
            } else {
                const QString answered = road.take();
                if (road.kind == Kind::Peer) {
                    EXPECT_EQ(answered, accepted);
                }
                if (outcome == Outcome::CutFirst || outcome == Outcome::Waited) {
                    // Said, and not gone while the work runs.
                    const QString waits = QStringLiteral("The program %1 once %2 has ended")
                                              .arg(std::string(road.what) == "restart_app" ? "restarts" : "ends",
                                                   QLatin1String(work.logged));
                    ASSERT_TRUE(waitUntil([&] { return cellLog().contains(waits); })) << waits.toStdString();
                    // Said as a wait, not as a refusal: the end is not refused.
                    const QString told = QStringLiteral("The program %1 once %2 has ended.")
                                             .arg(std::string(road.what) == "restart_app" ? "restarts" : "ends",
                                                  QLatin1String(work.logged));
                    EXPECT_TRUE(boxes().contains(told)) << boxes().join(" | ").toStdString();
                    EXPECT_FALSE(boxes().contains(work.reason)) << boxes().join(" | ").toStdString();
                    EXPECT_FALSE(cellLog().contains(" refused: ")) << cellLog().toStdString();
                    EXPECT_FALSE(road.done());
                    EXPECT_TRUE(QFileInfo::exists(scratch));
                    if (work.letEnd)
                        work.letEnd();
                }
            }
            EXPECT_TRUE(waitUntil(road.done, 20000)) << restarts().toStdString();
            EXPECT_EQ(asked, road.question);
            EXPECT_FALSE(QFileInfo::exists(scratch));
            // The end ended the program itself: nothing of it is left shown,
            // and its event loop was ended once.
            EXPECT_EQ(shownWindows(), QStringList());
            EXPECT_EQ(leaves, 1);

            atLeave = {};
            if (work.cleanup)
                work.cleanup();
            closeBoxes();
            window.reset();
            deleteRipDialogs();
            takeBackPendingQuit();
            // The next window starts on no task and no history, and imports anew.
            QDir(program + "/TrelvoPrinter").removeRecursively();
            QFile::remove(program + "/SoftConfig/C.xml");
            QFile::remove(program + "/SoftConfig/P.xml");
            QFile::remove(QString::fromStdString(file("restarts.txt")));
            QFile::remove(PrintLogFile::filePath(program));
            leaves = 0;
            systemCalls.clear();
            tlsimSetFault("print_stall", false);
        }
    }
    EXPECT_GT(cells, 0) << "no row for " << GetParam().what;
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: the peers' rows were not run";
    }
}

INSTANTIATE_TEST_SUITE_P(EndsAndRestarts, EveryRoadDuring, ::testing::ValuesIn(kWorkRows), testName);

// The board reads, writes and switches nothing else while it writes its
// firmware: the engineering page's "Load board", the login's service
// action, the flash switch and a peer's "flash" say that a firmware update
// is in progress (a peer is answered false), send nothing and change
// nothing; once the transfer has ended each works.
TEST_F(EndsAndRestarts, AFirmwareTransferHoldsTheBoardLoadTheServiceActionAndTheFlashSwitch)
{
    const QString service = kServiceCode;
    AccessCodes::store(centerConfig(), AccessCodes::Kind::Service,
                       AccessCodes::make(service, QByteArray::fromHex("ffeeddccbbaa99887766554433221100")));
    buildRunning();
    auto *boardGroup = page->findChild<QWidget *>("groupBox_23");
    ASSERT_NE(boardGroup, nullptr);
    const bool groupBefore = boardGroup->isEnabled();
    const bool sprayingBefore = readConfig().stCommonConfig.stFlashConfig.bFlashEn;
    answer = QString::fromStdString(file("fw.bin"));
    clickPage("btn_mainBoardUpdata");
    ASSERT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 1);
    tlsimAdvanceTime(kPartMs);
    const auto login = [this, &service] {
        child<QLineEdit>("lineEdit_49")->setText(service);
        QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
    };
    const struct
    {
        const char *what;
        std::function<QString()> road; // a peer's answer, "" for the others
        const char *logged;
        QString answered;
    } rows[] = {
        {"Load board",
         [this] {
             clickPage("btn_loadBoard");
             return QString();
         },
         "Board parameter load refused", ""},
        // Refused before its question.
        {"the service action",
         [&] {
             answering(kServiceQuestion, login);
             return QString();
         },
         "Service action refused", ""},
        {"the flash switch",
         [this] {
             QTest::mouseClick(button("tbtn_flash"), Qt::LeftButton);
             return QString();
         },
         "Flash switch refused", ""},
        {"a peer's flash", [this] { return serial("flash"); }, "Remote flash refused", "{\"ret\":false}"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (!serialLine && !row.answered.isEmpty())
            continue;
        tlsimClearCommands();
        asked.clear();
        EXPECT_EQ(row.road(), row.answered);
        EXPECT_EQ(boxes(), QStringList{kFirmwareHolds});
        EXPECT_NE(asked, kServiceQuestion);
        EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);
        EXPECT_EQ(tlsimCountCommands("tlFlash"), 0);
        EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
        EXPECT_EQ(readConfig().stCommonConfig.stFlashConfig.bFlashEn, sprayingBefore);
        EXPECT_FALSE(window->isServiceActionRunning());
        EXPECT_EQ(boardGroup->isEnabled(), groupBefore);
        EXPECT_TRUE(log().contains(QLatin1String(row.logged) + ": a firmware update is in progress"));
        // The board still writes, where it was, and nothing stopped it.
        int finished = 1;
        ASSERT_EQ(tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished), 0);
        EXPECT_EQ(finished, 0);
        double percent = 0;
        ASSERT_EQ(tlGetActionStatus(handle, TL_STATUS_ID_FLASH_PROGRESS, &percent), 0);
        EXPECT_DOUBLE_EQ(percent, 18.75);
        EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);
        closeBoxes();
    }

    // The board ends the transfer; the page's timer sees it.
    tlsimAdvanceTime(5000);
    auto *update = page->findChild<QPushButton *>("btn_mainBoardUpdata");
    ASSERT_TRUE(waitUntil([&] { return update->isEnabled(); }, 5000));
    std::string held(kImageBytes, '\0');
    ASSERT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0, reinterpret_cast<unsigned char *>(&held[0]),
                             kImageBytes),
              0);
    EXPECT_EQ(held, std::string(kImageBytes, 'f'));
    EXPECT_EQ(boxes(), QStringList{"Upgrade successful !"});
    closeBoxes();

    tlsimClearCommands();
    clickPage("btn_loadBoard");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=0 dir=1"), 1);
    EXPECT_TRUE(boardGroup->isEnabled());
    QTest::mouseClick(button("tbtn_flash"), Qt::LeftButton);
    EXPECT_EQ(tlsimCountCommands(sprayingBefore ? "tlFlash on=0" : "tlFlash on=1"), 1);
    if (serialLine) {
        EXPECT_EQ(serial("flash"), "{\"ret\":true}");
        EXPECT_EQ(tlsimCountCommands(sprayingBefore ? "tlFlash on=1" : "tlFlash on=0"), 1);
    }
    asked.clear();
    answering(kServiceQuestion, login);
    EXPECT_EQ(asked, kServiceQuestion);
    ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning() && !boxes().isEmpty(); }));
    EXPECT_EQ(boxes(), QStringList{"The board's service area was cleared."});
    EXPECT_TRUE(log().contains("Service action: done"));
    centerConfig()->remove(QStringLiteral("access"));
}

// A peer's second end while the first is on its way is answered false with
// why: "exit_app" then "restart_app" ends the program and starts none. The
// first end goes once the second has been answered.
TEST_F(EndsAndRestarts, ASecondEndWhileOneIsOnItsWayIsRefused)
{
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: no serial line";
    }
    buildRunning();
    // The end waits for its delay to be cut short below: every end closes
    // the channels, and the second command must find them open.
    window->setRemoteExitDelayMs(600000);
    EXPECT_EQ(serial("exit_app"), "{\"ret\":true}");
    EXPECT_EQ(serial("restart_app"), "{\"message\":\"The program is already ending.\",\"ret\":false}");
    child<QTimer>("peerEndTimer")->start(0);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(restarts(), QString());
}

// A peer's end is answered however soon the channels close after it: the
// answer handed to the serial line's thread is written before that thread
// ends, even when the thread is still busy as the end comes and its end
// comes at once.
TEST_F(EndsAndRestarts, APeersEndIsAnsweredHoweverSoonTheChannelsClose)
{
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: no serial line";
    }
    buildRunning();
    window->setRemoteExitDelayMs(0);
    // The line's thread held once it has handed the command on, until the
    // end has closed the channels.
    SerialPortManager *line = window->remoteChannels()->serialLine();
    ASSERT_NE(line, nullptr);
    Hold busy;
    const QMetaObject::Connection held = QObject::connect(
        line, &SerialPortManager::sigMessageReceived, line, [&busy] { busy.wait(); }, Qt::DirectConnection);
    const auto release = qScopeGuard([&] { busy.release(); });
    peer.write("!" + QJsonDocument(QJsonObject{{"command", "exit_app"}, {"data", QJsonObject{}}}).toJson(
                         QJsonDocument::Compact)
               + "#");
    ASSERT_TRUE(waitUntil([&] { return leaves == 1 && window->remoteChannels()->serialLine() == nullptr; }, 30000));
    QObject::disconnect(held);
    busy.release();
    EXPECT_EQ(serialAnswer("exit_app"), "{\"ret\":true}");
}

// A peer's "exit_app" answered while its "restart_app" waits for its delay
// goes instead of the restart: the later end wins, as it does over a restart
// waiting for a print, and both answers say what happens.
TEST_F(EndsAndRestarts, APeersExitGoesInsteadOfItsRestartStillInItsDelay)
{
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: no serial line";
    }
    buildRunning();
    markCell();
    // Both answered within the delay, which the test then cuts short.
    window->setRemoteExitDelayMs(600000);
    EXPECT_EQ(serial("restart_app"), "{\"ret\":true}");
    EXPECT_EQ(serial("exit_app"), "{\"ret\":true}");
    child<QTimer>("peerEndTimer")->start(0);
    EXPECT_TRUE(waitUntil([&] { return leaves == 1; }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(restarts(), QString());
    EXPECT_TRUE(cellLog().contains("The restart on its way gives way to the program's end"));
}

namespace {

// The moments an end is on its way, one test each.
const NamedRow kEndsOnTheirWay[] = {
    {"APeersExitStoppingAPrint", "exit_app"},
    {"ATerminationSignalStoppingAPrint", "SIGTERM"},
    {"ARestartAfterAnImport", "the restart of Import config"},
};

using NoNewWorkWhile = EndsAndRestartsRow;

} // namespace

// Once an end is on its way (a peer's end or a termination signal waiting
// for the stop of a print of a run, a restart in its delay), every work
// that writes is refused where the operator or a peer starts it, with why;
// the run's next task is not sent; and nothing any of them would have
// written is there when the program has gone.
TEST_P(NoNewWorkWhile, AnEndIsOnItsWay)
{
    const std::string moment = GetParam().what;
    if (!serialLine && moment == "exit_app") {
        GTEST_SKIP() << "socat is not installed: no serial line";
    }
    const bool restart = moment == "the restart of Import config";
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stCommonConfig.nArrayPrintMode = 1;
    saveConfig(cfg);
    // The RIP dialog's engine as shipped.
    QFile::remove(program + "/RIP/Rip.so");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", program + "/RIP/Rip.so"));
    ASSERT_NO_FATAL_FAILURE(buildRunning());
    markCell();
    window->setExitStopWaitMs(600000);
    addTask("first.prn");
    addTask("second.prn");
    // The adapter's commands recorded, none held.
    adapter = std::make_unique<HeldAdapterRunner>();
    adapter->release();
    adapterreset::setCommandRunner(adapter.get());
    if (restart) {
        TrelvoPrinterClassic::settingsRuntime().restartDelayMs = 600000;
        answer = program + "/incoming/C.xml";
        answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
        ASSERT_TRUE(child<QTimer>("restartTimer")->isActive());
    } else {
        printFirstTo40();
        // The stop reaches the board after the last row: the print ends
        // finished, as a run's task that goes on to the next, once the
        // board has wound up, which its clock standing still holds.
        tlsimSetFault("stop_after_end", true);
        if (moment == "exit_app")
            ASSERT_EQ(serial("exit_app"), "{\"ret\":true}");
        else
            std::raise(SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return cellLog().contains("leaving waits for the work it would cut"); }));
    }
    const QString refusal = restart ? QStringLiteral("The program is restarting, nothing new is started.")
                                    : QStringLiteral("The program is ending, nothing new is started.");
    const QString peerRefusal = "{\"message\":\"" + refusal + "\",\"ret\":false}";
    const QString mainTopPrn = program + "/exports/mt.prn";
    const QString jobs = program + "/jobs";
    const int sent = tlsimCountCommands("tlPrintSendTask");
    struct Start
    {
        const char *what;
        bool peer;
        bool whilePrinting; // a print runs now does not refuse it first
        std::function<QString()> start; // a peer's answer; "" for the operator's roads
        std::function<void()> nothingStarted;
    };
    const std::vector<Start> starts = {
        {"the Print button", false, false,
         [this] {
             QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
             return QString();
         },
         [&] { EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), sent); }},
        {"a peer's print_start", true, false,
         [this] { return serial("print_start", {{"uuid", window->taskTables().taskIdAt(0)}}); },
         [&] { EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), sent); }},
        {"a MainTop job", false, true,
         [&] {
             window->findChild<QLineEdit *>("lineEdit_11")->setText(picture);
             window->findChild<QLineEdit *>("lineEdit_10")->setText(mainTopPrn);
             window->findChild<QPushButton *>("pushButton_5")->click();
             return QString();
         },
         [&] {
             EXPECT_FALSE(window->mainTopRipManager()->isRunning());
             EXPECT_FALSE(QFileInfo::exists(mainTopPrn));
         }},
        {"a layout export for the RIP", false, true,
         [&] {
             window->canvas()->addImages({picture});
             EXPECT_TRUE(waitUntil([&] { return !window->canvas()->isReadingPictures(); }));
             QTest::mouseClick(child<QToolButton>("btn_ripParamSet"), Qt::LeftButton);
             return QString();
         },
         [&] {
             EXPECT_FALSE(window->canvas()->isExporting());
             EXPECT_EQ(QDir(program + "/temp").entryList({"*.tif*"}, QDir::Files | QDir::Hidden), QStringList());
         }},
        {"the RIP dialog's job", false, true,
         [&] {
             window->openRipDialog(picture);
             auto *autoPrint = window->ripDialog()->findChild<QRadioButton *>("radioButton");
             if (autoPrint->isChecked())
                 QTest::mouseClick(autoPrint, Qt::LeftButton);
             QTest::mouseClick(window->ripDialog()->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
             return QString();
         },
         [&] {
             EXPECT_NE(window->ripDialog()->ripState(), 1);
             EXPECT_FALSE(QFileInfo::exists(program + "/pic.prn.part"));
         }},
        {"a peer's picture download", true, true,
         [&] {
             return serial("add_network_picture_file", {{"url", http.url("/pic.png").toString()}});
         },
         [&] { EXPECT_FALSE(window->workRuns(LeavingGuard::Work::DownloadCheck)); }},
        {"a print file's cut", false, true,
         [&] {
             QDir().mkpath(jobs);
             EXPECT_TRUE(trelvo::test::writeFile(
                 (jobs + "/poster.prn").toStdString(),
                 tasks_test::qmrxFile(8, 3000, 1, 2, tasks_test::noise(3000 * 2, 5))));
             auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
             list->loadFolder(jobs, 0);
             EXPECT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == 1; }));
             driver::MenuChooser chooser(QStringLiteral("Horizontal Cut"));
             driver::rightClick(list, list->model()->index(0, 0));
             return QString();
         },
         [&] {
             window->waitForCuts();
             EXPECT_EQ(QDir(jobs).entryList(QDir::Files | QDir::Hidden).filter("poster_half"), QStringList());
         }},
        {"a network change", false, true,
         [&] {
             QTest::mouseClick(button("btn_engineer"), Qt::LeftButton);
             auto *cards = window->findChild<QComboBox *>("comboBox_19");
             EXPECT_TRUE(waitUntil([&] { return cards->count() == 1; }));
             window->findChild<QCheckBox *>("checkBox_11")->setChecked(true);
             window->findChild<QPushButton *>("pushButton_22")->click();
             return QString();
         },
         [&] { EXPECT_EQ(adapter->commands(), 0u); }},
        {"the service action", false, true,
         [&] {
             AccessCodes::store(centerConfig(), AccessCodes::Kind::Service,
                                AccessCodes::make(kServiceCode, kServiceSalt));
             answering(kServiceQuestion, [this] {
                 child<QLineEdit>("lineEdit_49")->setText(kServiceCode);
                 QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
             });
             return QString();
         },
         [&] {
             EXPECT_FALSE(window->isServiceActionRunning());
             EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=0 dir=0"), 0);
         }},
        {"a firmware transfer", false, true,
         [&] {
             answer = QString::fromStdString(file("fw.bin"));
             clickPage("btn_mainBoardUpdata");
             return QString();
         },
         [&] {
             EXPECT_FALSE(page->firmwareUpdateRunning());
             EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 0);
         }},
    };
    for (const Start &start : starts) {
        if ((start.peer && !serialLine) || (!start.whilePrinting && !restart))
            continue;
        SCOPED_TRACE(start.what);
        closeBoxes();
        const QString answered = start.start();
        if (start.peer) {
            EXPECT_EQ(answered, peerRefusal);
        } else {
            EXPECT_TRUE(waitUntil([&] { return boxes().contains(refusal); }, 3000))
                << boxes().join(" | ").toStdString();
        }
        start.nothingStarted();
        EXPECT_EQ(leaves, 0);
    }
    closeBoxes();

    // The end goes on and ends the program.
    if (restart) {
        child<QTimer>("restartTimer")->start(0);
        ASSERT_TRUE(waitUntil([&] { return leaves == 1; }));
        EXPECT_TRUE(restarts().endsWith(" #2\n"));
    } else {
        ASSERT_TRUE(settle([&] { return leaves == 1; }));
        // The stopped print reached its end; the run's next task was not sent.
        EXPECT_EQ(taskState(0), "Finished");
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        EXPECT_TRUE(cellLog().contains("Print start refused: the program is ending"));
    }
    EXPECT_EQ(shownWindows(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(mainTopPrn));
    EXPECT_FALSE(QFileInfo::exists(program + "/pic.prn"));
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=0 dir=0"), 0);
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 0);
    EXPECT_EQ(adapter->commands(), 0u);
    tlsimSetFault("stop_after_end", false);
}

INSTANTIATE_TEST_SUITE_P(EndsAndRestarts, NoNewWorkWhile, ::testing::ValuesIn(kEndsOnTheirWay), testName);

// Another window or box of the program left open does not keep the program
// running unseen: the operator's ends and the others close every window and
// box and end the event loop themselves; nothing is taken after that.
TEST_F(EndsAndRestarts, AnEndClosesEveryOtherWindowAndBoxAndEndsTheProgram)
{
    struct Open
    {
        const char *what;
        std::function<void()> open;
    };
    const std::vector<Open> others = {
        {"the RIP dialog", [this] { window->openRipDialog(picture); }},
        {"a box the operator left open",
         [this] {
             // Print with an empty task list.
             QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
             ASSERT_EQ(boxes(), QStringList{"Task list is empty, please add task."});
         }},
        {"the close's own refusal box",
         [this] {
             addTask("job.prn");
             printFirstTo40();
             window->findChild<QPushButton *>("btn_close")->click();
             ASSERT_EQ(boxes(), QStringList{kPrinting});
             ASSERT_TRUE(settle([&] { return taskState(0) == "Finished" && !window->isPrintFlg(); }));
         }},
    };
    struct Road
    {
        const char *what;
        std::function<void()> take;
    };
    const std::vector<Road> roads = {
        {"the close button",
         [this] {
             answering(kExitQuestion, [this] { window->findChild<QPushButton *>("btn_close")->click(); });
         }},
        {"the window system's close", [this] { window->close(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"exit_app", [this] { EXPECT_EQ(serial("exit_app"), "{\"ret\":true}"); }},
    };
    for (const Open &other : others) {
        for (const Road &road : roads) {
            SCOPED_TRACE(std::string(road.what) + " with " + other.what + " open");
            if (!serialLine && std::string(road.what) == "exit_app")
                continue;
            ASSERT_NO_FATAL_FAILURE(buildRunning());
            markCell();
            other.open();
            ASSERT_GT(shownWindows().size(), 2) << shownWindows().join(", ").toStdString();
            road.take();
            ASSERT_TRUE(waitUntil([&] { return leaves == 1; })) << shownWindows().join(", ").toStdString();
            EXPECT_EQ(shownWindows(), QStringList());
            // A print a peer starts after the end is not sent.
            const int sent = tlsimCountCommands("tlPrintSendTask");
            addTask("late.prn");
            TLEvent::post(tlevent::PrintStart{});
            EXPECT_TRUE(waitUntil([&] {
                return cellLog().contains("Print start refused: the program is ending")
                       || cellLog().contains("device not connted!");
            }));
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), sent);
            closeBoxes();
            window.reset();
            deleteRipDialogs();
            takeBackPendingQuit();
            QDir(program + "/TrelvoPrinter").removeRecursively();
            leaves = 0;
        }
    }
}

// A restart on its way (in its delay, or waiting for a print the board
// runs for another station) says what it waits for, and gives way to an
// end: the print is stopped, the program ends and no restart follows.
TEST_F(EndsAndRestarts, AnEndGoesInsteadOfARestartOnItsWay)
{
    const std::vector<std::string> moments = {"in its delay", "waiting for a print"};
    const std::vector<std::string> ends = {"SIGTERM", "exit_app"};
    for (const std::string &moment : moments) {
        for (const std::string &end : ends) {
            SCOPED_TRACE(end + " while a restart is " + moment);
            if (!serialLine && end == "exit_app")
                continue;
            ASSERT_NO_FATAL_FAILURE(buildRunning());
            markCell();
            TrelvoPrinterClassic::settingsRuntime().restartDelayMs = 600000;
            answer = program + "/incoming/C.xml";
            answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
            ASSERT_TRUE(child<QTimer>("restartTimer")->isActive());
            if (moment == "waiting for a print") {
                ASSERT_NO_FATAL_FAILURE(startChartElsewhere());
                child<QTimer>("restartTimer")->start(0);
                const QString told = QStringLiteral("The program restarts once the print has ended.");
                ASSERT_TRUE(waitUntil([&] { return boxes().contains(told); })) << boxes().join(" | ").toStdString();
                EXPECT_EQ(leaves, 0);
            }
            // A peer's end goes a while after its answer, as the program's
            // own; the print it stops has ended by then.
            window->setRemoteExitDelayMs(1000);
            if (end == "SIGTERM")
                std::raise(SIGTERM);
            else
                EXPECT_EQ(serial("exit_app"), "{\"ret\":true}");
            EXPECT_TRUE(settle([&] { return leaves == 1; }));
            EXPECT_FALSE(child<QTimer>("restartTimer")->isActive());
            EXPECT_EQ(restarts(), QString());
            EXPECT_EQ(tlsimCountCommands("tlPrintStop"), moment == "waiting for a print" ? 1 : 0);
            EXPECT_EQ(DeviceCommand::functionStatus(handle) & TL_FS_PRINTING, 0u);
            if (moment == "waiting for a print") {
                EXPECT_TRUE(cellLog().contains("The restart on its way gives way to the program's end"));
            }
            closeBoxes();
            window.reset();
            takeBackPendingQuit();
            QFile::remove(program + "/SoftConfig/C.xml");
            leaves = 0;
        }
    }
}

// A peer's end or a termination signal during a print whose board stopped
// answering waits for the stop's bound and then books the print canceled
// where it was last seen, in the history and the print log, before it goes.
TEST_F(EndsAndRestarts, APrintWhoseBoardStoppedAnsweringIsBookedBeforeTheProgramGoes)
{
    for (const std::string road : {"exit_app", "SIGTERM"}) {
        SCOPED_TRACE(road);
        if (!serialLine && road == "exit_app")
            continue;
        ASSERT_NO_FATAL_FAILURE(buildRunning());
        window->setExitStopWaitMs(300);
        addTask("job.prn");
        printFirstTo40();
        // The window has seen where the board stands, then loses the board.
        const double seen = printedPercent;
        ASSERT_TRUE(waitUntil([&] { return taskState(0) == "Printing:" + QString::number(seen, 'f', 1) + "%"; }));
        const auto replug = qScopeGuard([] { tlsimSetPlugged("192.168.0.2", true); });
        ASSERT_EQ(tlsimSetPlugged("192.168.0.2", false), 0);
        if (road == "SIGTERM")
            std::raise(SIGTERM);
        else
            EXPECT_EQ(serial("exit_app"), "{\"ret\":true}");
        ASSERT_TRUE(waitUntil([&] { return leaves == 1; }, 20000));
        expectBookedCanceledAt(seen);
        window.reset();
        takeBackPendingQuit();
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
        leaves = 0;
    }
}

// The display goes (its X server ended) while the engineering page writes
// the board's firmware: the end waits for the board to write it whole, as a
// termination signal's end does, and only then closes the link and leaves.
// The window runs in a process of its own on a real X server, whose display
// the test kills once the transfer is a quarter through; nothing that
// process started runs on after it.
TEST_F(EndsAndRestarts, TheDisplaysEndWaitsForTheFirmwareTransferItCatches)
{
    if (OnItsOwnDisplay::inside()) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_NO_FATAL_FAILURE(buildRunning());
        // As the program's start sets it. The board's clock, standing still
        // while the transfer is held a quarter through, runs once the display
        // has gone.
        AppStartup::setDisplayLostHandler([w = window.get()] {
            tlsimSetTimeScale(1);
            w->onDisplayLost();
        });
        answer = QString::fromStdString(file("fw.bin"));
        clickPage("btn_mainBoardUpdata");
        ASSERT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 1);
        tlsimAdvanceTime(kImageBytes / 4 / 262.144);
        double percent = 0;
        ASSERT_EQ(tlGetActionStatus(handle, TL_STATUS_ID_FLASH_PROGRESS, &percent), 0);
        ASSERT_DOUBLE_EQ(percent, 25);
        std::printf("board state: %s\ntransfer at 25 %%\n", file("BoardSim").c_str());
        std::fflush(stdout);
        // The process ends with the display.
        waitUntil([] { return false; }, 60000);
        FAIL() << "the display did not go";
    }
    OnItsOwnDisplay own;
    if (const QString why = own.startDisplay(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }
    ASSERT_TRUE(own.run("EndsAndRestarts.TheDisplaysEndWaitsForTheFirmwareTransferItCatches", QString(),
                        "transfer at 25 %\n"))
        << own.said.toStdString() << own.process.readAllStandardError().toStdString();
    const QString board = own.told("board state");
    ASSERT_FALSE(board.isEmpty()) << own.said.toStdString();

    own.loseDisplay();
    ASSERT_TRUE(own.process.waitForFinished(30000));
    EXPECT_EQ(own.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(own.process.exitCode(), 1);
    const QString trace = own.trace();
    const int gone = trace.indexOf("The display has gone: the program ends");
    const int waits = trace.indexOf("The program ends once the firmware update has ended");
    const int written = trace.indexOf("Firmware for board 192.168.0.2 region 1 written");
    const int exited = trace.indexOf("********Program exited********");
    EXPECT_GE(gone, 0) << trace.toStdString();
    EXPECT_GT(waits, gone);
    EXPECT_GT(written, waits);
    EXPECT_GT(exited, written);
    EXPECT_TRUE(waitUntil([&] { return own.left().isEmpty(); })) << own.left().join("\n").toStdString();
    // The board holds the whole image: nothing stopped or cut the transfer.
    ASSERT_EQ(tlsimSetStateDir(board.toLocal8Bit().constData()), 0);
    std::string held(kImageBytes, '\0');
    EXPECT_EQ(tlsimReadFlash("192.168.0.2", TL_FLASH_REGION_MAIN_LOGIC, 0,
                             reinterpret_cast<unsigned char *>(&held[0]), kImageBytes),
              0);
    EXPECT_TRUE(held == std::string(kImageBytes, 'f'))
        << "the board holds " << std::count(held.begin(), held.end(), 'f') << " bytes of the image";
}

// The display goes while a print runs: its end stops the print and books it
// canceled where the board stood, in the history and the print log, at any
// moment of the print: in its first second, before any of the window's state
// looks (one a second in the program) has come, and at 20 % of it. Nothing
// that process started runs on after it.
TEST_F(EndsAndRestarts, TheDisplaysEndBooksAPrintWhereItStood)
{
    const char *const kFirstSecond = "1 s into the print";
    if (OnItsOwnDisplay::inside()) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_NO_FATAL_FAILURE(buildRunning());
        // As the program's start sets it. The board's rows stand where the
        // display left them; its clock runs for the stop once it has gone.
        AppStartup::setDisplayLostHandler([w = window.get()] {
            tlsimSetFault("print_stall", true);
            tlsimSetTimeScale(1);
            w->onDisplayLost();
        });
        addTask("job.prn");
        if (OnItsOwnDisplay::row() == QLatin1String(kFirstSecond)) {
            child<QTimer>("timer_stateCheck")->setInterval(600000);
            auto *table = window->findChild<QTableView *>("tableView_task");
            driver::click(table, table->model()->index(0, 0));
            QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([] { return tlsimCountCommands("tlPrintSendTask") == 1; }));
            tlsimAdvanceTime(1000);
            readPrintedPercent();
        } else {
            ASSERT_NO_FATAL_FAILURE(printFirstTo(20));
        }
        std::printf("program: %s\nprinted: %.17g\n", qPrintable(program), printedPercent);
        std::fflush(stdout);
        // The process ends with the display.
        waitUntil([] { return false; }, 60000);
        FAIL() << "the display did not go";
    }
    for (const char *row : {kFirstSecond, "20 % into the print"}) {
        SCOPED_TRACE(row);
        OnItsOwnDisplay own;
        if (const QString why = own.startDisplay(); !why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(own.run("EndsAndRestarts.TheDisplaysEndBooksAPrintWhereItStood", row, "printed: "))
            << own.said.toStdString() << own.process.readAllStandardError().toStdString();
        ASSERT_TRUE(waitUntil([&] {
            own.said += own.process.readAllStandardOutput();
            return own.said.mid(own.said.indexOf("printed: ")).contains('\n');
        }));
        const QString folder = own.told("program");
        const double printed = own.told("printed").toDouble();
        ASSERT_GT(printed, 0) << own.said.toStdString();

        own.loseDisplay();
        ASSERT_TRUE(own.process.waitForFinished(30000));
        EXPECT_EQ(own.process.exitCode(), 1);
        const QString trace = own.trace();
        EXPECT_TRUE(trace.contains("The display has gone: the program ends")) << trace.toStdString();
        // Booked at once from the board's own figures, not after the stop's bound.
        EXPECT_FALSE(trace.contains("print stop did not end within")) << trace.toStdString();
        EXPECT_FALSE(trace.contains("was not seen: booked at"));
        EXPECT_TRUE(trace.contains("********Program exited********"));
        HistoryTaskManager history(folder);
        ASSERT_TRUE(history.loadHistoryTask());
        expectBookedCanceledIn(history, folder, printed);
        EXPECT_TRUE(waitUntil([&] { return own.left().isEmpty(); })) << own.left().join("\n").toStdString();
    }
}

// The board goes away mid-print (its cable pulled). Once the connection
// watcher has found it gone, the program can no longer see the print or
// stop it, so the print holds no road that would wait for it: the close asks
// its question and goes, the window system's close goes, a restart waiting
// for the print goes; each books the print canceled where it was last seen,
// as a peer's end does. Before that, and when the board answers again
// within the watcher's debounce, a read that failed is no sign of its
// print's end: the print holds each road as one the board answers for does,
// and the board prints on with the program following it.
TEST_F(EndsAndRestarts, APrintWhoseBoardIsAwayHoldsNoEnd)
{
    const struct
    {
        const char *what;
        bool sentHere; // printed from the task list, else a chart another station started
        std::function<void()> take;
    } roads[] = {
        {"the close button", true,
         [this] { answering(kExitQuestion, [this] { window->findChild<QPushButton *>("btn_close")->click(); }); }},
        {"the window system's close", true, [this] { window->close(); }},
        {"a restart waiting for the print", false, [] {}},
    };
    for (const auto &road : roads) {
        for (const bool forGood : {false, true}) {
            SCOPED_TRACE(std::string(road.what) + (forGood ? ", the board away for good" : ", the board away a moment"));
            ASSERT_NO_FATAL_FAILURE(buildRunning(true));
            markCell();
            double seen = 0;
            QTimer *restartWait = nullptr;
            if (road.sentHere) {
                addTask("job.prn");
                printFirstTo40();
                // The window has seen where the board stands.
                seen = printedPercent;
                ASSERT_TRUE(
                    waitUntil([&] { return taskState(0) == "Printing:" + QString::number(seen, 'f', 1) + "%"; }));
            } else {
                // The import's restart, on its way when a station starts a chart.
                TrelvoPrinterClassic::settingsRuntime().restartDelayMs = 600000;
                answer = program + "/incoming/C.xml";
                answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
                ASSERT_NO_FATAL_FAILURE(startChartElsewhere());
                // Followed by the window (the board runs it, not the window's list).
                ASSERT_TRUE(settle([&] { return cellLog().contains("following a print the window did not send"); }));
                const QList<QTimer *> before = window->findChildren<QTimer *>();
                child<QTimer>("restartTimer")->start(0);
                const QString told = QStringLiteral("The program restarts once the print has ended.");
                ASSERT_TRUE(waitUntil([&] { return boxes().contains(told); })) << boxes().join(" | ").toStdString();
                // The restart's wait looks at the print on a timer of its own.
                QList<QTimer *> made;
                for (QTimer *timer : window->findChildren<QTimer *>())
                    if (!before.contains(timer) && timer->isActive())
                        made << timer;
                ASSERT_EQ(made.size(), 1);
                restartWait = made.first();
                EXPECT_EQ(leaves, 0);
            }
            const auto replug = qScopeGuard([] { tlsimSetPlugged("192.168.0.2", true); });
            ASSERT_EQ(tlsimSetPlugged("192.168.0.2", false), 0);
            // The board misses its reads; the watcher has not found it gone yet.
            ASSERT_TRUE(waitUntil([&] { return cellLog().contains("device invalid detected, start debounce"); }));
            asked.clear();
            if (road.sentHere) {
                road.take();
                EXPECT_EQ(boxes(), QStringList{kPrinting});
                EXPECT_EQ(asked, QString());
                closeBoxes();
            } else {
                QSignalSpy looks(restartWait, &QTimer::timeout);
                ASSERT_TRUE(waitUntil([&] { return looks.count() >= 2; }));
            }
            EXPECT_EQ(leaves, 0);
            if (!forGood) {
                ASSERT_EQ(tlsimSetPlugged("192.168.0.2", true), 0);
                ASSERT_TRUE(waitUntil([&] { return cellLog().contains("device valid again within debounce window"); }));
                if (road.sentHere) {
                    // Followed to the end the board printed.
                    ASSERT_TRUE(settle([&] { return taskState(0) == "Finished"; })) << taskState(0).toStdString();
                    TL_PRINT_TASK_EA booked{};
                    ASSERT_TRUE(window->historyTaskManager()->getTask(&booked, 0));
                    EXPECT_EQ(booked.nEndState, kPrintRowFinished);
                    EXPECT_DOUBLE_EQ(booked.fEndProgress, 100);
                } else {
                    QSignalSpy looks(restartWait, &QTimer::timeout);
                    ASSERT_TRUE(waitUntil([&] { return looks.count() >= 2; }));
                    EXPECT_TRUE(DeviceCommand::functionStatus(handle) & TL_FS_PRINTING);
                    EXPECT_EQ(restarts(), QString());
                }
                EXPECT_EQ(leaves, 0);
                EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 0);
                EXPECT_FALSE(cellLog().contains("Device Disconnected"));
                EXPECT_FALSE(cellLog().contains("was not seen: booked at"));
            } else {
                ASSERT_TRUE(settle([&] { return cellLog().contains("Device Disconnected"); }));
                road.take();
                EXPECT_TRUE(waitUntil([&] { return leaves == 1; })) << boxes().join(" | ").toStdString();
                EXPECT_FALSE(boxes().contains(kPrinting));
                const int away = cellLog().indexOf("Device Disconnected");
                EXPECT_GT(cellLog().indexOf("was not seen: booked at"), away);
                if (road.sentHere) {
                    expectBookedCanceledAt(seen);
                } else {
                    EXPECT_TRUE(waitUntil([&] { return restarts().endsWith(" #2\n"); })) << restarts().toStdString();
                }
                if (std::string(road.what) == "the close button") {
                    EXPECT_EQ(asked, kExitQuestion);
                }
            }
            watcher.reset();
            nextRow();
            // The board forgets the print it ran on for the next row.
            restart();
        }
    }
}

// A printed file the end's ink count cannot read to its end (a share that
// stopped answering) does not hold the end: once the wait's bound has
// passed, the count is logged as not made with the file's name and the
// program goes. Another termination signal meanwhile (SIGHUP after SIGTERM,
// as a desktop's log-out sends them) joins the end.
TEST_F(EndsAndRestarts, AnInkCountThatDoesNotEndHoldsTheEndWithinItsBound)
{
    const QString notMade = QStringLiteral("ink not counted, the count did not end before the program's end; the "
                                           "printed file stays: ");
    const struct
    {
        const char *what;
        int again;   // the signal sent once the end waits, 0 none
        int boundMs; // the end's wait for the counts
    } rows[] = {
        {"SIGTERM", 0, 500},
        {"SIGTERM, then SIGHUP", SIGHUP, 1000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_NO_FATAL_FAILURE(buildRunning());
        markCell();
        TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
        runtime.inkCountWaitMs = row.boundMs;
        HeldInkRead hold(row.again ? std::function<void()>([sig = row.again] { std::raise(sig); })
                                   : std::function<void()>());
        const auto restore = qScopeGuard([&] { hold.release(); });
        ASSERT_NO_FATAL_FAILURE(printWithHeldCount(hold));

        std::raise(SIGTERM);
        ASSERT_TRUE(waitUntil([&] { return leaves == 1; }, 30000));
        EXPECT_TRUE(cellLog().contains(notMade + program + "/temp/job.prn")) << cellLog().toStdString();
        EXPECT_FALSE(cellLog().contains("ink used:"));
        // What the end stores before the counts was stored: the history holds the print.
        EXPECT_EQ(QFileInfo(program + "/TrelvoPrinter/historyTask.dat").size(), 2096);
        hold.release();
        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
        leaves = 0;
    }
}

// The same termination signal again (Ctrl+C twice) while its end waits
// cuts only what the end may cut, and books what it cuts: a print's stop (the
// print booked canceled where it stood) and the ink count's wait (logged as
// not made). It never cuts a firmware transfer or a network change: the
// board holds the whole firmware and the adapter its address before the
// program goes, and the wait is said once. A signal during a restart's last
// step ends the program instead of the restart: no replacement starts.
TEST_F(EndsAndRestarts, TheSameSignalAgainCutsOnlyWhatTheEndMayCut)
{
    constexpr unsigned kMainBoardBytes = 16u << 20; // at 256 KiB a board second: 64 s
    const std::string mainBoard = file("main16.bin");
    ASSERT_TRUE(trelvo::test::writeFile(mainBoard, std::string(kMainBoardBytes, 'f')));
    const QString notCounted = QStringLiteral("ink not counted, the count did not end before the program's end; the "
                                              "printed file stays: ")
                               + program + "/temp/job.prn";
    const QString firmwareWaits = QStringLiteral("The program ends once the firmware update has ended");
    const QString givesWay = QStringLiteral("The restart on its way gives way to the program's end");
    std::unique_ptr<HeldInkRead> hold;
    const auto releaseHold = qScopeGuard([&] {
        if (hold)
            hold->release();
    });
    struct Row
    {
        const char *what;
        // Under way; the end taken by the signal (sent twice by the hold, or
        // once here and again once waited says it waits).
        std::function<void(int sig)> start;
        QString waited; // logged once the first signal's end waits; "" the hold sends both
        std::function<void()> letEnd; // what the signal may not cut ends
        std::function<void()> check;  // read back once the program has left
    };
    const std::vector<Row> rows = {
        {"a firmware transfer",
         [&](int) {
             ASSERT_NO_FATAL_FAILURE(startFirmwareTransfer(mainBoard));
             tlsimAdvanceTime(5760); // 9 %
         },
         firmwareWaits, [] { tlsimAdvanceTime(70000); },
         [&] {
             std::string held(kMainBoardBytes, '\0');
             EXPECT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0,
                                      reinterpret_cast<unsigned char *>(&held[0]), kMainBoardBytes),
                       0);
             EXPECT_TRUE(held == std::string(kMainBoardBytes, 'f'))
                 << "the board holds " << std::count(held.begin(), held.end(), 'f') << " bytes of the image";
             EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);
             EXPECT_EQ(cellLog().count(firmwareWaits), 1);
         }},
        {"a print's stop",
         [&](int) {
             window->setExitStopWaitMs(600000);
             addTask("job.prn");
             ASSERT_NO_FATAL_FAILURE(printFirstTo40());
             ASSERT_TRUE(waitUntil(
                 [&] { return taskState(0) == "Printing:" + QString::number(printedPercent, 'f', 1) + "%"; }));
             tlsimSetFault("print_stall", true);
         },
         QStringLiteral("tlPrintStop"), {},
         [&] {
             tlsimSetFault("print_stall", false);
             EXPECT_EQ(tlsimCountCommands("tlPrintStop"), 1);
             expectBookedCanceledAt(printedPercent);
         }},
        {"the ink count's wait",
         [&](int sig) {
             TrelvoPrinterClassic::settingsRuntime().inkCountWaitMs = 600000;
             hold = std::make_unique<HeldInkRead>([sig] { std::raise(sig); });
             ASSERT_NO_FATAL_FAILURE(printWithHeldCount(*hold));
             std::raise(sig);
         },
         "", {},
         [&] {
             EXPECT_TRUE(cellLog().contains(notCounted)) << cellLog().toStdString();
             EXPECT_EQ(QFileInfo(program + "/TrelvoPrinter/historyTask.dat").size(), 2096);
         }},
        {"a network change", [&](int) { ASSERT_NO_FATAL_FAILURE(startNetworkChange()); },
         QStringLiteral("The program ends once the network change has ended"), [&] { adapter->release(); },
         [&] {
             EXPECT_EQ(adapter->commands(), 2u);
             EXPECT_TRUE(cellLog().contains("Set IP succeeded!"));
         }},
        {"a restart's last step",
         [&](int sig) {
             TrelvoPrinterClassic::settingsRuntime().inkCountWaitMs = 600000;
             TrelvoPrinterClassic::settingsRuntime().restartDelayMs = 10;
             // The signal as the restart waits for the count, and again once
             // its end is taken (on the counter's thread: the log read here).
             hold = std::make_unique<HeldInkRead>([sig, givesWay, mark = LogCapture::instance().mark()] {
                 std::raise(sig);
                 const QDeadlineTimer deadline(30000);
                 while (!deadline.hasExpired()) {
                     XLogger::instance()->flush();
                     if (LogCapture::instance().since(mark).contains(givesWay))
                         break;
                     QThread::msleep(5);
                 }
                 std::raise(sig);
             });
             ASSERT_NO_FATAL_FAILURE(printWithHeldCount(*hold));
             answer = program + "/incoming/C.xml";
             answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
             ASSERT_EQ(asked, kImportQuestion);
         },
         "", {},
         [&] {
             EXPECT_EQ(restarts(), QString()) << "no replacement";
             EXPECT_TRUE(cellLog().contains(givesWay));
             EXPECT_TRUE(cellLog().contains(notCounted)) << cellLog().toStdString();
         }},
    };
    for (const int sig : {SIGTERM, SIGINT}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.what) + (sig == SIGTERM ? ", SIGTERM" : ", SIGINT"));
            ASSERT_NO_FATAL_FAILURE(buildRunning());
            markCell();
            tlsimClearCommands();
            ASSERT_NO_FATAL_FAILURE(row.start(sig));
            if (!row.waited.isEmpty()) {
                std::raise(sig);
                ASSERT_TRUE(waitUntil([&] {
                    return cellLog().contains(row.waited) || tlsimCountCommands(qPrintable(row.waited)) > 0;
                }));
                std::raise(sig);
                const QString again = QStringLiteral("Termination signal %1 again").arg(sig);
                ASSERT_TRUE(waitUntil([&] { return cellLog().contains(again); }));
            }
            if (row.letEnd) {
                // Not cut, and said as a wait, not a refusal.
                EXPECT_EQ(leaves, 0);
                EXPECT_EQ(boxes(), QStringList{row.waited + "."});
                EXPECT_FALSE(cellLog().contains(" refused: ")) << cellLog().toStdString();
                row.letEnd();
            }
            ASSERT_TRUE(waitUntil([&] { return leaves == 1; }, 30000)) << cellLog().toStdString();
            EXPECT_FALSE(cellLog().contains("at once"));
            row.check();
            if (hold)
                hold->release();
            nextRow();
            hold.reset();
            adapterreset::setCommandRunner(nullptr);
            adapter.reset();
        }
    }
}

// A peer's end whose print stop the board refuses is answered false with
// why, and the program stays with its print; the operator is told too.
TEST_F(EndsAndRestarts, APeersEndWhoseStopTheBoardRefusesIsAnsweredSoAndTheProgramStays)
{
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: no serial line";
    }
    const QString refused = QStringLiteral("The board refused to stop the print (code 16).");
    for (const char *command : {"exit_app", "restart_app", "shotdown", "reboot"}) {
        SCOPED_TRACE(command);
        ASSERT_NO_FATAL_FAILURE(buildRunning());
        addTask("job.prn");
        printFirstTo40();
        tlsimFailNext("tlPrintStop", 16);
        EXPECT_EQ(serial(command), "{\"message\":\"" + refused + "\",\"ret\":false}");
        EXPECT_EQ(boxes(), QStringList{refused});
        // Still printing, still here: a later end is answered anew.
        EXPECT_TRUE(DeviceCommand::functionStatus(handle) & TL_FS_PRINTING);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(leaves, 0);
        EXPECT_EQ(restarts(), QString());
        EXPECT_TRUE(systemCalls.empty());
        closeBoxes();
        EXPECT_EQ(serial("exit_app"), "{\"ret\":true}");
        ASSERT_TRUE(settle([&] { return leaves == 1; }));
        EXPECT_EQ(taskState(0), "Canceled");
        window.reset();
        takeBackPendingQuit();
        QDir(program + "/TrelvoPrinter").removeRecursively();
        QFile::remove(PrintLogFile::filePath(program));
        leaves = 0;
    }
}
