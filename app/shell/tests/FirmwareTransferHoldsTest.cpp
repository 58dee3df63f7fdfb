// What a firmware transfer of the engineering page holds, tried while the
// board has written 18.75 % of it: every road that ends or restarts the
// program, the board load and the service action are refused and said, the
// board goes on writing, no new program is started, and each road works once
// the transfer has ended. Restarts are recorded, not made; the system's power
// command is captured.
#include "AccessCodes.h"
#include "AppStartup.h"
#include "CommandRunner.h"
#include "ConfigPack.h"
#include "DeviceCommand.h"
#include "EngineerSetWidget.h"
#include "RemotePeers.h"
#include "SettingsWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>

#include <csignal>
#include <string>
#include <vector>

namespace {

const QString kHolding = QStringLiteral("A firmware update is in progress! Wait for it to end or stop it first.");
const QString kImportQuestion = QStringLiteral("Are you sure to import and overwrite parameters?");
const QString kSaveNotice =
    QStringLiteral("Write the Config parameters successfully and take effect after restarting the device.\n"
                   "The other changes of this page were not stored on the device.");
const QString kRebootQuestion = QStringLiteral("Are you sure to reboot?");
const QString kExitQuestion = QStringLiteral("Are you sure to exit?");
const QString kServiceQuestion = QStringLiteral("Clear the board's service area (64 KiB of flash at 0x20000)?");
// 256 KiB go in one board second: 187.5 ms of it are 18.75 %.
constexpr unsigned kImageBytes = 256 * 1024;
constexpr double kPartMs = 187.5;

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

class FirmwareTransferHolds : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        // As the program's start installs it; the window takes the signals.
        AppStartup::quitOnTerminationSignals();
        TrelvoPrinterClassic::settingsRuntime().leaveEventLoop = [this] { ++leaves; };
        TrelvoPrinterClassic::setPowerCommandRunner(std::make_unique<CapturingRunner>(&systemCalls));
        m_oldPath = centerConfig()->path();
        const QString shipped = QString::fromStdString(trelvo::test::binDir()) + "/SoftConfig/trelvo_default.xml";
        const QString folder = processFolder();
        QDir(folder).mkpath("SoftConfig");
        QDir(folder).mkpath("incoming");
        for (const char *name : {"SoftConfig/A.xml", "SoftConfig/B.xml", "incoming/C.xml"})
            ASSERT_TRUE(QFile::copy(shipped, folder + "/" + name));
        // The engineering page's motor distances, as shipped.
        ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/System/Config.ini",
                                folder + "/System/Config.ini"));
        QFile param(shipped);
        ASSERT_TRUE(param.open(QIODevice::ReadOnly));
        ASSERT_TRUE(trelvo::test::writeFile(
            file("pack.cfg"), ConfigPack::entryBytes(ConfigPack::ParamFile, param.readAll(), "P.xml").toStdString()));
        ASSERT_TRUE(trelvo::test::writeFile(file("fw.bin"), std::string(kImageBytes, 'f')));
        image = std::string(kImageBytes, 'f');
    }
    void TearDown() override
    {
        AppUiEnvConfig::instance()->config()->setSerialPortEnable(false);
        TrelvoPrinterClassic::setPowerCommandRunner(nullptr);
        SettingsWindowFixture::TearDown();
        // A window's exit asked the event loop to end: taken back.
        takeBackPendingQuit();
        centerConfig()->setPath(m_oldPath);
    }

    // A window on the board, the serial line open when a peer is there, and
    // its engineering page with the file dialogs and pack choices answered.
    void buildWithPage()
    {
        tlCloseAll();
        handle = openReady();
        centerConfig()->setPath("A.xml");
        const int opened = log().count("Successfully opened and configured port:");
        build(handle);
        if (serialLine) {
            ASSERT_TRUE(waitUntil([&] { return log().count("Successfully opened and configured port:") > opened; }));
            peer.takeFrames();
        }
        window->setRemoteExitDelayMs(10);
        window->show();
        window->openEngineerSetWidget();
        page = window->engineerSetWidget();
        ASSERT_NE(page, nullptr);
        EngineerFileDialogs d;
        d.openFile = [this](QWidget *, const QString &, const QString &, const QString &) { return answer; };
        page->setFileDialogs(d);
        page->setPackChoices([](QWidget *, const QSet<quint32> &) -> std::optional<QSet<quint32>> {
            return QSet<quint32>{ConfigPack::ParamFile};
        });
        page->setDeviceSleep(TrelvoPrinterClassic::settingsRuntime().deviceSleep);
    }
    // The page's firmware update started and followed to 18.75 %.
    void startTransfer()
    {
        answer = QString::fromStdString(file("fw.bin"));
        tlsimClearCommands();
        page->findChild<QPushButton *>("btn_mainBoardUpdata")->click();
        ASSERT_EQ(tlsimCountCommands("tlSpiFlash region=1 dir=0"), 1);
        tlsimAdvanceTime(kPartMs);
    }
    // The board still writes, where it was, and nothing stopped it.
    void expectStillWriting()
    {
        int finished = 1;
        ASSERT_EQ(tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished), 0);
        EXPECT_EQ(finished, 0);
        double percent = 0;
        ASSERT_EQ(tlGetActionStatus(handle, TL_STATUS_ID_FLASH_PROGRESS, &percent), 0);
        EXPECT_DOUBLE_EQ(percent, 18.75);
        EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);
    }
    // The board ends the transfer; the page's timer sees it.
    void endTransfer()
    {
        tlsimAdvanceTime(5000);
        auto *update = page->findChild<QPushButton *>("btn_mainBoardUpdata");
        ASSERT_TRUE(waitUntil([&] { return update->isEnabled(); }, 5000));
        std::string held(kImageBytes, '\0');
        ASSERT_EQ(tlsimReadFlash(nullptr, TL_FLASH_REGION_MAIN_LOGIC, 0, reinterpret_cast<unsigned char *>(&held[0]),
                                 kImageBytes),
                  0);
        EXPECT_EQ(held, image);
        EXPECT_EQ(boxes(), QStringList{"Upgrade successful !"});
        closeBoxes();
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
        asked << seen;
    }
    void clickPage(const char *name) { page->findChild<QPushButton *>(name)->click(); }
    // A command on the serial line and its answer's "data", as text.
    QString serial(const char *name)
    {
        peer.write("!" + QJsonDocument(QJsonObject{{"command", name}, {"data", QJsonObject()}}).toJson(QJsonDocument::Compact)
                   + "#");
        QJsonObject found{{"<none>", true}};
        waitUntil([&] {
            for (const QString &frame : peer.takeFrames()) {
                peer.write(("![sessId:" + remote_test::SerialPeer::idOf(frame) + "]#").toUtf8());
                const QJsonObject reply =
                    QJsonDocument::fromJson(frame.mid(frame.indexOf(']') + 1).chopped(1).toUtf8()).object();
                if (reply.value("command").toString() == QLatin1String(name))
                    found = reply.value("data").toObject();
            }
            return !found.contains("<none>");
        });
        return QString::fromUtf8(QJsonDocument(found).toJson(QJsonDocument::Compact));
    }

    TLHANDLE handle = 0;
    QPointer<EngineerSetWidget> page;
    QString answer;
    std::string image;
    QStringList asked;
    int leaves = 0;
    std::vector<std::vector<std::string>> systemCalls;
    bool serialLine = false;
    trelvo::test::TempDir lineDir{"leavingline"};
    remote_test::PtyPair pty{QString::fromStdString(lineDir.path())};
    remote_test::SerialPeer peer;

private:
    QString m_oldPath;
};

} // namespace

TEST_F(FirmwareTransferHolds, EveryEndAndRestartWaitsForIt)
{
    const QString refused = "{\"message\":\"" + kHolding + "\",\"ret\":false}";
    const QString accepted = QStringLiteral("{\"ret\":true}");
    const auto restarted = [this] { return restarts().endsWith(" #2\n"); };
    const auto gone = [this] { return !window->isVisible(); };
    struct Row
    {
        const char *what;
        bool peer;                       // a serial line command
        std::function<void()> road;      // taken once during the transfer, once after
        QString answerDuring;            // a peer's answer
        std::function<bool()> done;      // what the road did once it may
        QString question;                // asked on the way once it may go, "" none
        bool beforeQuestion;             // refused before its question, nothing done
    };
    const std::vector<Row> rows = {
        {"Import config", false,
         [this] {
             answer = processFolder() + "/incoming/C.xml";
             answering(kImportQuestion, [this] { clickPage("btn_inportConfig"); });
         },
         {}, restarted, kImportQuestion, false},
        {"Import config pack", false,
         [this] {
             answer = QString::fromStdString(file("pack.cfg"));
             clickPage("btn_importConfigPack");
             closeBoxes(); // what the pack gave
         },
         {}, restarted, "", false},
        {"engineering Save with another parameter file", false,
         [this] {
             auto *files = page->findChild<QComboBox *>("comboBox_7");
             files->setCurrentIndex(files->findText(centerConfig()->path() == "B.xml" ? "A.xml" : "B.xml"));
             answering(kSaveNotice, [this] { clickPage("btn_save"); });
         },
         {}, restarted, kSaveNotice, false},
        {"Change and reboot", false,
         [this] {
             auto *files = child<QComboBox>("comboBox_configFile");
             files->setCurrentIndex(files->findText("B.xml"));
             answering(kRebootQuestion, [this] { child<QPushButton>("btn_configChang")->click(); });
         },
         {}, restarted, kRebootQuestion, true},
        {"the close button", false,
         [this] { answering(kExitQuestion, [this] { child<QPushButton>("btn_close")->click(); }); }, {}, gone,
         kExitQuestion, true},
        {"the window system's close", false, [this] { window->close(); }, {}, gone, "", false},
        // Held off during the transfer, the end comes at its end; the next signal ends again.
        {"SIGTERM", false, [] { std::raise(SIGTERM); }, {}, [this] { return leaves == 2; }, "", false},
        {"restart_app", true, [] {}, refused, [&] { return restarted() && gone(); }, "", false},
        {"exit_app", true, [] {}, refused, gone, "", false},
        {"shotdown", true, [] {}, refused,
         [this] { return systemCalls == std::vector<std::vector<std::string>>{{"systemctl", "poweroff"}}; }, "", false},
        {"reboot", true, [] {}, refused,
         [this] { return systemCalls == std::vector<std::vector<std::string>>{{"systemctl", "reboot"}}; }, "", false},
    };
    serialLine = remote_test::PtyPair::available();
    if (serialLine) {
        ASSERT_TRUE(pty.plug());
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setSerialPortEnable(true);
        ui->setSerialPortName(pty.programEnd());
        ui->setSerialPortBaudRate(115200);
        ASSERT_TRUE(peer.open(pty.peerEnd()));
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.peer && !serialLine)
            continue;
        buildWithPage();
        startTransfer();
        const QString pathBefore = centerConfig()->path();
        asked.clear();
        // During the transfer: refused, said once, and nothing started or stopped.
        if (row.peer) {
            EXPECT_EQ(serial(row.what), row.answerDuring);
        } else {
            row.road();
        }
        EXPECT_TRUE(waitUntil([&] { return boxes().contains(kHolding); }, 3000)) << boxes().join(" | ").toStdString();
        EXPECT_EQ(boxes().count(kHolding), 1);
        EXPECT_FALSE(restartComing());
        EXPECT_EQ(leaves, 0);
        EXPECT_TRUE(systemCalls.empty());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(DeviceCommand::isValid(handle));
        expectStillWriting();
        if (row.beforeQuestion) {
            EXPECT_EQ(asked, QStringList{QString()});
            EXPECT_EQ(centerConfig()->path(), pathBefore);
        }
        closeBoxes();

        endTransfer();
        if (std::string(row.what) == "SIGTERM") {
            // The end held off comes by itself once the transfer has ended.
            EXPECT_TRUE(waitUntil([&] { return leaves == 1; }, 3000));
            EXPECT_TRUE(log().contains("The program ends once the firmware update has ended"));
        }
        // Once it has ended, the same road goes.
        asked.clear();
        if (row.peer) {
            EXPECT_EQ(serial(row.what), accepted);
        } else {
            row.road();
        }
        EXPECT_TRUE(waitUntil(row.done)) << restarts().toStdString();
        if (!row.question.isEmpty()) {
            EXPECT_EQ(asked, QStringList{row.question});
        }
        EXPECT_FALSE(boxes().contains(kHolding));
        EXPECT_EQ(tlsimCountCommands("tlStopSpiFlash"), 0);

        closeBoxes();
        window.reset();
        takeBackPendingQuit();
        QFile::remove(QString::fromStdString(file("restarts.txt")));
        leaves = 0;
        systemCalls.clear();
    }
    if (!serialLine) {
        GTEST_SKIP() << "socat is not installed: the serial line's rows were not run";
    }
}

// The board reads and writes nothing else while it writes its firmware: the
// engineering page's "Load board" and the login's service action say that a
// firmware update is in progress, send nothing and change nothing; once the
// transfer has ended both work and say what they did.
TEST_F(FirmwareTransferHolds, TheBoardLoadAndTheServiceActionSaySo)
{
    const QString service = QStringLiteral("Sv0987");
    AccessCodes::store(centerConfig(), AccessCodes::Kind::Service,
                       AccessCodes::make(service, QByteArray::fromHex("ffeeddccbbaa99887766554433221100")));
    buildWithPage();
    auto *boardGroup = page->findChild<QWidget *>("groupBox_23");
    ASSERT_NE(boardGroup, nullptr);
    const bool groupBefore = boardGroup->isEnabled();
    startTransfer();
    const auto login = [this, &service] {
        child<QLineEdit>("lineEdit_49")->setText(service);
        QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
    };
    const struct
    {
        const char *what;
        std::function<void()> road;
        const char *logged;
    } rows[] = {
        {"Load board", [this] { clickPage("btn_loadBoard"); }, "Board parameter load refused"},
        // Refused before its question.
        {"the service action", [&] { answering(kServiceQuestion, login); }, "Service action refused"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        tlsimClearCommands();
        asked.clear();
        row.road();
        EXPECT_EQ(boxes(), QStringList{kHolding});
        EXPECT_FALSE(asked.contains(kServiceQuestion));
        EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);
        EXPECT_FALSE(window->isServiceActionRunning());
        EXPECT_EQ(boardGroup->isEnabled(), groupBefore);
        EXPECT_TRUE(log().contains(QLatin1String(row.logged) + ": a firmware update is in progress"));
        expectStillWriting();
        closeBoxes();
    }

    endTransfer();
    tlsimClearCommands();
    clickPage("btn_loadBoard");
    EXPECT_EQ(boxes(), QStringList());
    EXPECT_EQ(tlsimCountCommands("tlSpiFlash region=0 dir=1"), 1);
    EXPECT_TRUE(boardGroup->isEnabled());
    asked.clear();
    answering(kServiceQuestion, login);
    EXPECT_EQ(asked, QStringList{kServiceQuestion});
    ASSERT_TRUE(waitUntil([&] { return !window->isServiceActionRunning() && !boxes().isEmpty(); }));
    EXPECT_EQ(boxes(), QStringList{"The board's service area was cleared."});
    EXPECT_TRUE(log().contains("Service action: done"));
    centerConfig()->remove(QStringLiteral("access"));
}
