// Remote control through its real channels against the main window offscreen
// on the simulated board: a serial peer on a pty pair, WebSocket peers over
// loopback both ways, and pictures fetched from a local HTTP server and
// ripped by the RIP stand-in into tasks.
#include "AdvancedTaskSetWidget.h"
#include "AutoRipWatcher.h"
#include "BoxOperator.h"
#include "LocalHttpServer.h"
#include "MemoryRoom.h"
#include "PicturePool.h"
#include "PngPictures.h"
#include "PrintEndTracker.h"
#include "PreviewPictures.h"
#include "PrintTaskManager.h"
#include "PrnTestFiles.h"
#include "ProcessStatus.h"
#include "QtGbk.h"
#include "ReadChange.h"
#include "RemotePeers.h"
#include "RemoteWindowFixture.h"
#include "RipDlg.h"
#include "RipParamStore.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "ScratchFiles.h"
#include "StandbyAction.h"
#include "TaskRecord.h"
#include "TaskTableModel.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"
#include "XListWidget.h"
#include "XLogger.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidgetItem>
#include <QScopeGuard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using remote_test::PtyPair;
using remote_test::SerialPeer;
using remote_test::WebSocketPeer;
using remote_test::WebSocketPeerServer;

// A command, its answer's "data", and the board call it makes (none: null).
struct Row
{
    const char *name;
    QJsonObject data;
    QJsonObject answer;
    const char *boardCall;
};

class RemoteEndToEndTest : public RemoteWindowFixture
{
protected:
    void TearDown() override
    {
        window.reset();
        pty.unplug();
        RemoteWindowFixture::TearDown();
    }

    // A picture on every road that reads one, and what each road is to make
    // of it.
    struct RoadPicture
    {
        const char *what;
        const char *name; // as each road takes it
        QByteArray bytes;
        const char *refusal; // as every road says it; none: taken
    };
    // The bytes of a file a writer made.
    static QByteArray madeFile(const QString &name, const std::function<bool(const QString &)> &write)
    {
        const QString path = programDir() + "/made-" + name;
        QFile file(path);
        return write(path) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A PNG every road takes: the first of each group, so that the
    // libraries each road loads are loaded before what the others take is
    // counted.
    static RoadPicture aPng()
    {
        return {"a PNG", "taken.png", madeFile("taken.png", [](const QString &path) {
                    return previewtest::quadrantImage(200, 150, 11811, 11811).save(path, "PNG");
                }),
                nullptr};
    }
    // Each picture through every road that reads one: the RIP dialog's RIP
    // Start, the file list, the image hot folder, a peer's add_picture_file
    // and add_network_picture_file. A picture taken is ripped (and listed);
    // one refused is not, on any road, and each says why in the same words,
    // holds no more than a few megabytes for it, and keeps nothing of it (no
    // print file, no download); the list shows it with why.
    void everyRoad(const std::vector<RoadPicture> &pictures);

    // The RIP stand-in where the program looks for its engine.
    void installRip()
    {
        QDir(programDir()).mkpath("RIP");
        QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", programDir() + "/RIP/Rip.so");
    }

    QString writePrn(const QString &name)
    {
        const QString path = remoteFolder() + "/" + name;
        EXPECT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        return path;
    }

    // The window with its serial line on the program's end of the pty pair,
    // and the peer on the other end.
    void buildWithSerialLine()
    {
        ASSERT_TRUE(pty.plug());
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setSerialPortEnable(true);
        ui->setSerialPortName(pty.programEnd());
        ui->setSerialPortBaudRate(115200);
        build(openReady());
        ASSERT_TRUE(waitUntil([this] { return log().contains("Successfully opened and configured port:"); }));
        ASSERT_TRUE(peer.open(pty.peerEnd()));
    }

    // The next answer to the named command on the serial line ("<none>" when
    // none comes); every frame is acknowledged as the peer does.
    QJsonObject serialAnswer(const QString &name, int timeoutMs = 10000)
    {
        QJsonObject found;
        waitUntil(
            [&] {
                for (const QString &frame : peer.takeFrames()) {
                    peer.write(("![sessId:" + SerialPeer::idOf(frame) + "]#").toUtf8());
                    const QString payload = frame.mid(frame.indexOf(']') + 1).chopped(1);
                    lineAnswers << QJsonDocument::fromJson(payload.toUtf8()).object();
                }
                for (int i = 0; i < lineAnswers.size(); ++i)
                    if (lineAnswers.at(i).value("command").toString() == name) {
                        found = lineAnswers.takeAt(i);
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found.isEmpty() ? QJsonObject{{"<none>", true}} : found.value("data").toObject();
    }
    QJsonObject serial(const char *name, const QJsonObject &data = {})
    {
        peer.write("!" + QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact) + "#");
        return serialAnswer(QLatin1String(name));
    }

    // The window on the board with its WebSocket server listening: its port.
    quint16 buildWithWebSocketServer()
    {
        AppUiEnvConfig::instance()->config()->setWebSocketServerEnable(true);
        build(openReady());
        emit window->sigConnectSuccessed();
        WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
        EXPECT_TRUE(waitUntil([server] { return server->listeningPort() != 0; }));
        return server->listeningPort();
    }

    // The next reply to the named command ("<none>" when none comes); the
    // reports sent meanwhile are passed over.
    static QJsonObject replyTo(WebSocketPeer &peer, const QString &name, int timeoutMs = 10000)
    {
        QJsonObject found;
        waitUntil(
            [&] {
                while (!peer.texts.isEmpty() && found.isEmpty()) {
                    const QJsonObject o = QJsonDocument::fromJson(peer.texts.takeFirst().toUtf8()).object();
                    if (o.value("command").toString() == name)
                        found = o.value("data").toObject();
                }
                return !found.isEmpty();
            },
            timeoutMs);
        return found.isEmpty() ? QJsonObject{{"<none>", true}} : found;
    }

    // The remote server listening on loopback, and the window's WebSocket
    // client set to connect to it once the window is built.
    static void listenForTheClient(WebSocketPeerServer &remote)
    {
        ASSERT_TRUE(remote.listen());
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setWebSocketClientEnable(true);
        ui->setWebSocketClientUrl(QStringLiteral("ws://127.0.0.1:%1").arg(remote.server.serverPort()));
    }

    // The image hot folder, empty, set in the record to be read at build();
    // its path.
    static QString imageHotFolder(TL_PRINTER_CONFIG &cfg)
    {
        const QString hot = programDir() + "/ripin";
        QDir(hot).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(hot));
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, hot);
        return hot;
    }

    // The connection stands (the servers and the hot folders start) and the
    // window is shown with its file list filled (build() waited for the
    // window's start): the list, taking pictures, or null where that did not
    // come.
    XListWidget *connectAndShowTheList()
    {
        window->onConnectSuccessed();
        if (!window->autoRipWatcher() || !window->autoRipWatcher()->isEnabled())
            return nullptr;
        window->autoRipWatcher()->setCheckInterval(20);
        window->show();
        auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
        if (!list || list->isLoading())
            return nullptr;
        list->setPreviewMode(1);
        return list;
    }

    // A command the remote server sends the window's WebSocket client, and
    // the "data" of its answer (empty when none comes).
    static QJsonObject askThroughClient(WebSocketPeerServer &remote, const char *name, const QJsonObject &data = {})
    {
        remote.texts.clear();
        remote.last()->sendTextMessage(QString::fromUtf8(QJsonDocument(command(name, data)).toJson()));
        QJsonObject reply;
        waitUntil([&] {
            for (const QString &t : remote.texts) {
                const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                if (o.value("command").toString() == QLatin1String(name))
                    reply = o.value("data").toObject();
            }
            return !reply.isEmpty();
        });
        return reply;
    }

    // Runs rows through ask, each answer and board call checked.
    void runRows(const std::vector<Row> &rows, const std::function<QJsonObject(const Row &)> &ask)
    {
        for (const Row &r : rows) {
            SCOPED_TRACE(r.name);
            tlsimClearCommands();
            EXPECT_EQ(ask(r), r.answer);
            if (r.boardCall) {
                EXPECT_EQ(tlsimCountCommands(r.boardCall), 1);
            }
        }
    }

    // With the pause button on, an accepted cancel and at once a pause of the
    // printing task: the pause is refused while the stop worker stops the
    // print, and nothing of it reaches the board. ask(name) asks for the
    // printing task.
    void cancelThenPause(const std::function<QJsonObject(const char *name)> &ask)
    {
        ASSERT_TRUE(waitUntil([this] {
            window->onActionTimeout(); // the buttons follow the board
            return window->findChild<QToolButton *>("tbtn_pause")->isEnabled();
        }));
        EXPECT_EQ(ask("print_cancel"), QJsonObject({{"ret", true}, {"message", "Execution succeeded!"}}));
        EXPECT_EQ(ask("print_pause"), QJsonObject({{"ret", false}, {"message", "Execution failed!"}}));
        EXPECT_EQ(tlsimCountCommands("tlPrintPause"), 0);
    }

    trelvo::test::TempDir lineDir{"remoteline"};
    PtyPair pty{QString::fromStdString(lineDir.path())};
    SerialPeer peer;
    QList<QJsonObject> lineAnswers;
};

} // namespace

TEST_F(RemoteEndToEndTest, ASerialPeerOnAPtyRunsCommandsOnTheBoard)
{
    if (!PtyPair::available())
        GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
    ASSERT_EQ(tlsimSetFlashId(nullptr, 0xAB12CD, 0xF01), 0);
    buildWithSerialLine();

    const std::vector<Row> rows = {
        {"connect_state", {}, {{"ret", true}, {"state", true}}, nullptr},
        {"device_state", {}, {{"ret", true}, {"state", "0X0"}}, nullptr},
        {"get_boardid", {}, {{"ret", true}, {"id1", "AB12CD"}, {"id2", "F01"}}, nullptr},
        {"motor_x_left", {}, {{"ret", true}}, "tlXMotorMoveToLeft start=1"},
        {"motor_x_left", {}, {{"ret", true}}, "tlXMotorMoveToLeft start=0"},
        {"motor_y_reset", {}, {{"ret", true}}, "tlYMotorReset start=1"},
        {"set_print_parameters", {{"XMargin", "12.5"}}, {{"ret", true}, {"XMargin", 12.5}}, nullptr},
        {"print_cancel", {{"uuid", "x"}}, {{"ret", false}, {"message", "The device is not printing!"}}, nullptr},
        {"add_print_file", {{"path", "../job.prn"}},
         {{"ret", false}, {"path", "../job.prn"}, {"uuid", ""}, {"message", "The task create error!"}}, nullptr},
        {"add_picture_file", {{"path", "../../pic.png"}}, {{"ret", false}, {"message", "File not exits!"}}, nullptr},
    };
    runRows(rows, [this](const Row &r) { return serial(r.name, r.data); });
    // Each path outside the folder is logged; the setting naming the folder, once.
    XLogger::instance()->flush();
    EXPECT_EQ(log().count("outside the remote-files folder"), 2);
    EXPECT_EQ(log().count("\"config/RemoteFilesDir\" in System/UiConfig.ini"), 1);
    EXPECT_EQ(window->remotePrintParameters().at("XMargin"), "12.5");

    // A print file in the remote folder becomes a task and starts on the board.
    writePrn("line.prn");
    const QJsonObject added = serial("add_print_file", {{"path", "line.prn"}});
    const QString uuid = window->lastCreatedTaskId();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(added, QJsonObject({{"ret", true}, {"path", "line.prn"}, {"uuid", uuid}}));
    tlsimClearCommands();
    // A board that raises its print bit a moment after it took the task: the
    // start is answered by the start's own result.
    ASSERT_EQ(tlsimSetFault("print_bit_late", true), 0);
    EXPECT_EQ(serial("print_start", {{"uuid", uuid}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=line.prn"), 1);
    ASSERT_EQ(tlsimSetFault("print_bit_late", false), 0);
    tlsimAdvanceTime(1000); // past the late bit

    // Just after an accepted cancel the stop worker is still stopping the
    // print: a pause is refused there, and the peer reads so.
    cancelThenPause([this, &uuid](const char *name) { return serial(name, {{"uuid", uuid}}); });
}

TEST_F(RemoteEndToEndTest, AWebSocketClientAddsStartsFollowsAndCancelsAPrint)
{
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());
    const auto ask = [&peer](const char *name, const QJsonObject &data = {}) {
        peer.send(QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact));
        return replyTo(peer, QLatin1String(name));
    };
    const std::vector<Row> rows = {
        {"connect_state", {}, {{"ret", true}}, nullptr},
        {"device_state", {}, {{"ret", true}, {"state", "0"}}, nullptr},
        {"get_motor", {{"motor", "Q"}}, {{"motor", "Q"}, {"ret", false}, {"pos", 0}}, nullptr},
        {"add_print_file", {{"path", "missing.prn"}}, {{"ret", false}, {"uuid", ""}, {"message", "File not exits!"}},
         nullptr},
    };
    runRows(rows, [&ask](const Row &r) { return ask(r.name, r.data); });

    writePrn("ws.prn");
    const QJsonObject added = ask("add_print_file", {{"path", "ws.prn"}});
    const QString uuid = added.value("uuid").toString();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(added, QJsonObject({{"ret", true}, {"uuid", uuid}, {"message", "Add file successed!"}}));
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);

    tlsimClearCommands();
    EXPECT_EQ(ask("print_start", {{"uuid", uuid}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=ws.prn"), 1);
    for (int tick = 0; tick <= PrintEndTracker::kStartWaitTicks; ++tick)
        window->onStateCheckTimeout();
    const QJsonObject report = ask("report_print_progress", {{"uuid", uuid}});
    EXPECT_EQ(report.value("state").toString(), "printing");
    EXPECT_EQ(report.value("uuid").toString(), uuid);

    EXPECT_EQ(ask("print_cancel", {{"uuid", "other"}}),
              QJsonObject({{"ret", false}, {"message", "The task is not printing!"}}));
    // The stop worker is busy with the cancel: a pause is refused, and said so.
    cancelThenPause([&ask, &uuid](const char *name) { return ask(name, {{"uuid", uuid}}); });
    // The stop worker stops the board; the next ticks see the end, canceled.
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(1000);
        window->onStateCheckTimeout();
        return window->printTracker().printEnded();
    }));
    EXPECT_TRUE(window->printTracker().lastPrintCanceled());
    EXPECT_EQ(ask("report_print_progress", {{"uuid", uuid}}).value("state").toString(), "canceled");

    // Without the board every command is still answered: those of the board
    // as its calls fail.
    tlCloseAll();
    const std::vector<Row> unplugged = {
        {"connect_state", {}, {{"ret", false}}, nullptr},
        {"device_state", {}, {{"ret", false}, {"state", "0"}}, nullptr},
        {"motor_x_left", {}, {{"ret", false}}, nullptr},
        {"get_motor", {{"motor", "X"}}, {{"motor", "X"}, {"ret", false}, {"pos", 0}}, nullptr},
        {"print_pause", {{"uuid", uuid}}, {{"ret", false}, {"message", "The device is not printing!"}}, nullptr},
        {"report_rip_progress", {},
         {{"ret", true}, {"state", "finished"}, {"uuid", ""}, {"progress", 100}, {"message", "Rip finished!"}},
         nullptr},
    };
    runRows(unplugged, [&ask](const Row &r) { return ask(r.name, r.data); });
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft"), 0);
}

// The reports a WebSocket client gets unasked: the print's from a started
// print until an accepted cancel, never while the board prints nothing; the
// RIP's while a job of a picture command runs.
TEST_F(RemoteEndToEndTest, TheServersReportsRunFromAStartedPrintUntilAnAcceptedCancel)
{
    int &reportMs = TrelvoPrinterClassic::settingsRuntime().remoteReportMs;
    const int keptReportMs = reportMs;
    const std::unique_ptr<int, std::function<void(int *)>> restore(&reportMs, [keptReportMs](int *ms) {
        *ms = keptReportMs;
    });
    reportMs = 20;
    installRip();
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());
    const auto ask = [&peer](const char *name, const QJsonObject &data = {}) {
        peer.send(QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact));
        return replyTo(peer, QLatin1String(name));
    };
    // The reports of that name that arrive within ten intervals ("data" of each).
    const auto reportsOver = [&peer](const char *name) {
        peer.texts.clear();
        QTest::qWait(200);
        QList<QJsonObject> found;
        for (const QString &t : peer.texts) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (o.value("command").toString() == QLatin1String(name))
                found << o.value("data").toObject();
        }
        return found;
    };

    EXPECT_TRUE(reportsOver("report_print_progress").isEmpty()) << "idle";
    EXPECT_TRUE(reportsOver("report_rip_progress").isEmpty()) << "no job";

    // A picture's job: its reports end with its answer.
    const QString picture = remoteFolder() + "/rep.png";
    riptest::writeSolidImage(picture.toStdString(), 40, 30, 0, 0, 255);
    EXPECT_EQ(ask("add_picture_file", {{"path", "rep.png"}}).value("message").toString(), "The task has been added.");
    EXPECT_TRUE(reportsOver("report_rip_progress").isEmpty()) << "after the job";

    const QString uuid = window->lastCreatedTaskId();
    ASSERT_FALSE(uuid.isEmpty());
    // Started, on a board that shows its print bit late: the reports run but
    // say nothing while the board reports no print.
    ASSERT_EQ(tlsimSetFault("print_bit_late", true), 0);
    EXPECT_EQ(ask("print_start", {{"uuid", uuid}}), QJsonObject({{"ret", true}, {"message", "Print start."}}));
    EXPECT_TRUE(reportsOver("report_print_progress").isEmpty()) << "no print bit yet";
    ASSERT_EQ(tlsimSetFault("print_bit_late", false), 0);
    tlsimAdvanceTime(1000);
    for (int tick = 0; tick <= PrintEndTracker::kStartWaitTicks; ++tick)
        window->onStateCheckTimeout();
    QList<QJsonObject> printing = reportsOver("report_print_progress");
    ASSERT_FALSE(printing.isEmpty()) << "printing";
    EXPECT_EQ(printing.first().value("state").toString(), "printing");
    EXPECT_EQ(printing.first().value("uuid").toString(), uuid);

    // A refused cancel leaves them running; an accepted one ends them.
    EXPECT_EQ(ask("print_cancel", {{"uuid", "other"}}),
              QJsonObject({{"ret", false}, {"message", "The task is not printing!"}}));
    EXPECT_FALSE(reportsOver("report_print_progress").isEmpty()) << "after a refused cancel";
    EXPECT_EQ(ask("print_cancel", {{"uuid", uuid}}), QJsonObject({{"ret", true}, {"message", "Execution succeeded!"}}));
    EXPECT_TRUE(reportsOver("report_print_progress").isEmpty()) << "after the cancel";
}

TEST_F(RemoteEndToEndTest, AWebPageGetsTheServerOnlyWhenItsOriginIsListed)
{
    using remote_test::RawWebSocketPeer;
    AppUiEnvConfig::instance()->config()->setValue(QStringLiteral("WebSocketServerAllowedOrigins"),
                                                   QStringLiteral("http://intranet.example:8080"),
                                                   QStringLiteral("WebSocket"));
    const quint16 port = buildWithWebSocketServer();
    const QByteArray jog = QJsonDocument(command("motor_x_left")).toJson(QJsonDocument::Compact);
    tlsimClearCommands();

    // A script of another web site, as a browser lets it: three tries, each
    // with its command right behind the handshake.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        RawWebSocketPeer page(port, "http://evil.example.com",
                              remote_test::wsFrame(remote_test::kTextFrame, true, jog, true));
        EXPECT_EQ(page.statusLine(), QByteArray("HTTP/1.1 403 Access Forbidden"));
        EXPECT_TRUE(waitUntil([&] { return page.socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(page.received.isEmpty());
    }
    QTest::qWait(100);
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft"), 0);
    // Logged once, with the setting that would let it in.
    EXPECT_EQ(log().count(QStringLiteral("\"http://evil.example.com\" is not in "
                                         "WebSocket/WebSocketServerAllowedOrigins")),
              1)
        << log().toStdString();

    // The listed page is served, and so is a program, which names no page.
    WebSocketPeer listed(port, QStringLiteral("http://intranet.example:8080"));
    ASSERT_TRUE(listed.connected());
    listed.send(jog);
    EXPECT_EQ(replyTo(listed, "motor_x_left"), QJsonObject({{"ret", true}}));
    EXPECT_EQ(tlsimCountCommands("tlXMotorMoveToLeft start=1"), 1);
    WebSocketPeer program(port);
    ASSERT_TRUE(program.connected());
    program.send(QJsonDocument(command("connect_state")).toJson(QJsonDocument::Compact));
    EXPECT_EQ(replyTo(program, "connect_state"), QJsonObject({{"ret", true}}));
}

TEST_F(RemoteEndToEndTest, APictureUploadedOverTheWebSocketIsRippedIntoATask)
{
    installRip();
    const QString png = programDir() + "/upload.png";
    riptest::writeSolidImage(png.toStdString(), 40, 30, 0, 255, 0);
    QFile picture(png);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());

    // One binary message: the JSON head, then the file as the last member.
    peer.socket.sendBinaryMessage("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",\"size\":"
                                  + QByteArray::number(picture.size()) + ",\"bytes\" : \"" + picture.readAll()
                                  + "\"}}");
    const QJsonObject answer = replyTo(peer, "upload_file", 20000);
    const QString uuid = window->lastCreatedTaskId();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(answer, QJsonObject({{"ret", true}, {"uuid", uuid}, {"message", "Rip finished."}}));
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    // The uploaded picture goes once its task is made.
    EXPECT_TRUE(QDir(programDir() + "/temp").entryList({"*.png"}, QDir::Files).isEmpty());
}

TEST_F(RemoteEndToEndTest, AnUploadIsNamedOnlyByThePeerThatSentItAndStaysAfterAFailedRip)
{
    installRip();
    const quint16 port = buildWithWebSocketServer();
    WebSocketPeer a(port), b(port);
    ASSERT_TRUE(a.connected());
    ASSERT_TRUE(b.connected());
    const QString temp = programDir() + "/temp";
    const QString kept = temp + "/kept.png";
    riptest::writeSolidImage(kept.toStdString(), 40, 30, 0, 255, 0);
    const QStringList before = QDir(temp).entryList({"*.png"}, QDir::Files);

    // A's upload is no picture the RIP can read: it fails, and the file stays
    // for A to try again.
    a.socket.sendBinaryMessage("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",\"size\":9,"
                               "\"bytes\" : \"not a png\"}}");
    EXPECT_EQ(replyTo(a, "upload_file", 20000),
              QJsonObject({{"ret", false}, {"uuid", ""}, {"message", "Rip failed."}}));
    QStringList uploaded = QDir(temp).entryList({"*.png"}, QDir::Files);
    for (const QString &name : before)
        uploaded.removeOne(name);
    ASSERT_EQ(uploaded.size(), 1);
    const QString upload = uploaded.first();

    const QJsonObject refused{{"ret", false}, {"uuid", ""}, {"message", "Receive failed!"}};
    const struct
    {
        const char *what;
        WebSocketPeer *peer;
        QString fileName;
        QJsonObject answer;
    } rows[] = {
        {"another peer names the upload", &b, upload, refused},
        {"a picture kept in temp, named by the uploader", &a, "kept.png", refused},
        {"a picture kept in temp, named by another peer", &b, "kept.png", refused},
        {"the uploader tries its own upload again", &a, upload, {{"ret", false}, {"uuid", ""}, {"message", "Rip failed."}}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        r.peer->send(QJsonDocument(command("upload_file", {{"fileName", r.fileName}})).toJson(QJsonDocument::Compact));
        EXPECT_EQ(replyTo(*r.peer, "upload_file", 20000), r.answer);
        EXPECT_TRUE(QFileInfo::exists(temp + "/" + upload));
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
    EXPECT_EQ(window->printTaskManager()->taskCount(), 0);
    // Made by this run for no task: it goes when the program ends.
    EXPECT_TRUE(ScratchFiles::instance().isNoted(temp + "/" + upload));
}

TEST_F(RemoteEndToEndTest, APeersPictureIsRippedUnderAFreeNameAndNothingOfThePeersIsReplacedOrRemoved)
{
    installRip();
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());
    const QString folder = remoteFolder();
    const struct
    {
        const char *what;
        const char *picture;
        QStringList taken; // print files of the peer's already there
        const char *prn;   // the task's print file
    } rows[] = {
        {"no print file of that name", "a.jpg", {}, "a.prn"},
        {"a.png after a.jpg: the name the last job made", "a.png", {}, "a_1.prn"},
        {"the peer's own print file of that name", "b.png", {"b.prn"}, "b_1.prn"},
        {"the first free number", "c.bmp", {"c.prn", "c_1.prn"}, "c_2.prn"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString picture = folder + "/" + r.picture;
        ASSERT_TRUE(riptest::writeSolidImage(picture.toStdString(), 40, 30, 0, 0, 255));
        for (const QString &name : r.taken)
            ASSERT_TRUE(trelvo::test::writeFile((folder + "/" + name).toStdString(), "the peer's " + name.toStdString()));
        peer.send(QJsonDocument(command("add_picture_file", {{"path", r.picture}})).toJson(QJsonDocument::Compact));
        const QJsonObject answer = replyTo(peer, "add_picture_file", 20000);
        const QString uuid = answer.value("uuid").toString();
        ASSERT_EQ(answer, QJsonObject({{"ret", true}, {"uuid", uuid}, {"message", "The task has been added."}}));
        TL_PRINT_TASK_EA task{};
        ASSERT_TRUE(window->printTaskManager()->getTask(&task, uuid));
        EXPECT_EQ(TaskRecord::filePath(task.stTask), folder + "/" + r.prn);
        for (const QString &name : r.taken)
            EXPECT_EQ(trelvo::test::readFile((folder + "/" + name).toStdString()), "the peer's " + name.toStdString());
        EXPECT_TRUE(QFileInfo::exists(picture)) << "the peer's picture stays";
    }
}

// A picture a peer asks to rip whose file is cut short, written over with a
// small picture (as cp writes over it) or zeroed in place while the engine
// reads it is answered as any failed rip: no task, no print file, the
// queue as it was. The program goes on: the picture put back is ripped
// into a task.
TEST_F(RemoteEndToEndTest, APictureChangedWhileTheEngineReadsItIsAFailedRipAndTheQueueGoesOn)
{
    installRip();
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());
    const auto ask = [&peer](const char *name, const QJsonObject &data) {
        peer.send(QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact));
        return replyTo(peer, QLatin1String(name), 20000);
    };
    writePrn("queued.prn");
    const QString queued = ask("add_print_file", {{"path", "queued.prn"}}).value("uuid").toString();
    ASSERT_FALSE(queued.isEmpty());
    const QString folder = remoteFolder();
    const QString original = programDir() + "/original.tif";
    ASSERT_TRUE(previewtest::writeStripedCmykTiff(original));
    const QByteArray small = previewtest::quadrantTiffBytes(programDir() + "/small.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    int tasks = 1;
    for (const ReadChange::Named &change : ReadChange::kEveryWay) {
        SCOPED_TRACE(change.name);
        const QString name = QString(change.name).remove(' ') + ".tif";
        const QString path = folder + "/" + name;
        ASSERT_TRUE(QFile::copy(original, path));
        ASSERT_TRUE(ReadChange::makeOlder(path));
        const QStringList printFiles = QDir(folder).entryList({"*.prn*"}, QDir::Files);
        QJsonObject answer;
        {
            const ReadChange changed(path, 1000, change.how, small);
            answer = ask("add_picture_file", {{"path", name}});
            EXPECT_TRUE(changed.happened());
            EXPECT_GT(changed.mappingsBefore(), 0);
        }
        EXPECT_EQ(answer, QJsonObject({{"ret", false}, {"uuid", ""}, {"message", "rip error."}}));
        EXPECT_EQ(window->printTaskManager()->taskCount(), tasks);
        TL_PRINT_TASK_EA task{};
        EXPECT_TRUE(window->printTaskManager()->getTask(&task, queued));
        EXPECT_EQ(QDir(folder).entryList({"*.prn*"}, QDir::Files), printFiles);
        EXPECT_EQ(ReadChange::mappingsOf(path), 0);
        // Put back, it is ripped into a task.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::copy(original, path));
        const QJsonObject again = ask("add_picture_file", {{"path", name}});
        EXPECT_EQ(again.value("message").toString(), "The task has been added.");
        EXPECT_EQ(window->printTaskManager()->taskCount(), ++tasks);
    }
}

TEST_F(RemoteEndToEndTest, TheWindowsWebSocketClientAnswersTheRemoteServer)
{
    WebSocketPeerServer remote;
    listenForTheClient(remote);
    build(openReady());
    ASSERT_TRUE(waitUntil([&] { return remote.connectedCount() == 1; }));

    const std::vector<Row> rows = {
        {"motor_x_reset", {}, {{"ret", true}}, "tlXMotorReset start=1"},
        {"motor_z_up", {}, {{"ret", true}}, "tlZMotorMoveToUp start=1"},
        {"print_start", {{"uuid", "20240101120000123"}}, {{"ret", false}, {"message", "Task not found!"}}, nullptr},
        {"set_print_parameters", {{"YMargin", "4"}}, {{"ret", true}, {"YMargin", 4}}, nullptr},
    };
    runRows(rows, [&remote](const Row &r) { return askThroughClient(remote, r.name, r.data); });
    EXPECT_EQ(window->remotePrintParameters().at("YMargin"), "4");
}

TEST_F(RemoteEndToEndTest, ANetworkPictureOnTheSerialLineEndsAsATask)
{
    if (!PtyPair::available())
        GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
    installRip();
    trelvo::test::LocalHttpServer http;
    ASSERT_TRUE(http.isListening());
    const QString png = programDir() + "/served.png";
    riptest::writeSolidImage(png.toStdString(), 40, 30, 0, 255, 0);
    ASSERT_TRUE(http.serveFile("/pic.png", png, "image/png"));
    buildWithSerialLine();

    const QJsonObject added = serial("add_network_picture_file", {{"url", http.url("/pic.png").toString()}});
    const QString uuid = window->lastCreatedTaskId();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(added, QJsonObject({{"ret", true}, {"uuid", uuid}, {"message", "The task has been added."}}));
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_EQ(http.requests(), QStringList{"/pic.png"});
    // The stored picture's path is logged at debug level.
    const QRegularExpression savedLine(QStringLiteral("\\] debug [^\\n]*%1/temp/\\d{9}\\.jpg\\n")
                                           .arg(QRegularExpression::escape(programDir())));
    EXPECT_TRUE(savedLine.match(log()).hasMatch()) << log().right(2000).toStdString();
    // The downloaded picture goes once its job is done.
    EXPECT_TRUE(QDir(programDir() + "/temp").entryList({"*.png", "*.jpg"}, QDir::Files).isEmpty());

    // URLs that give no picture: answered false, no task.
    const struct
    {
        const char *why;
        QString url;
    } refused[] = {
        {"not on the server", http.url("/gone.png").toString()},
        {"a local file", QUrl::fromLocalFile(png).toString()},
        {"empty", QString()},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.why);
        const QJsonObject answer = serial("add_network_picture_file", {{"url", r.url}});
        EXPECT_EQ(answer.value("ret"), QJsonValue(false));
        EXPECT_TRUE(answer.value("message").toString().startsWith("Download failed")) << answer.value("message").toString().toStdString();
    }
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
}

namespace {

// A grey PNG of 1600 x 1200 pixels, larger than every preview and check: read
// row by row on every road.
QByteArray greyPoster(const QString &path)
{
    QImage grey(1600, 1200, QImage::Format_Grayscale8);
    grey.fill(128);
    QFile file(path);
    return grey.save(path, "PNG") && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a picture read in the program's "temp" folder is a download's
// check (a copy beside the picture it is saved as, which ends in ".jpg").
bool isChecked(const std::string &path, const std::string &inTemp)
{
    const std::string saved = ".jpg";
    return path.rfind(inTemp, 0) == 0
           && !(path.size() >= saved.size() && path.compare(path.size() - saved.size(), saved.size(), saved) == 0);
}

} // namespace

// A board store never waits behind picture reads: the print settings' "Save"
// stores the board's copy on Qt's shared pool, and pictures are read on a
// pool of their own. On a computer whose shared pool has one thread, a read
// of a picture is held at its row 500 on each road in turn: the list of
// pictures, the RIP dialog's preview (a double click in that list), a peer's
// download over the serial line. Meanwhile "Save" stores the board's copy and
// its "Do not operate" box goes.
TEST_F(RemoteEndToEndTest, ABoardStoreNeverWaitsBehindPictureReads)
{
    if (!PtyPair::available())
        GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
    installRip();
    TrelvoPrinterClassic::SettingsRuntime &runtime = TrelvoPrinterClassic::settingsRuntime();
    const auto putBack = qScopeGuard([] { TrelvoPrinterClassic::settingsRuntime() = {}; });
    runtime.boardStoreDelayMs = 10;
    runtime.deviceSleep = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    const QString folder = programDir() + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString poster = folder + "/poster.png";
    trelvo::test::LocalHttpServer http;
    ASSERT_TRUE(http.isListening());
    trelvo::test::LocalHttpServer::Response served;
    served.contentType = "image/png";
    served.body = greyPoster(poster);
    ASSERT_FALSE(served.body.isEmpty());
    http.setResponse("/poster.png", served);
    buildWithSerialLine();
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    QSignalSpy listed(list, &XListWidget::displayFinished);
    list->loadFolder(folder, 1);
    ASSERT_TRUE(listed.wait(20000));
    ASSERT_EQ(list->count(), 1);

    QThreadPool *shared = QThreadPool::globalInstance();
    const int threads = shared->maxThreadCount();
    const auto threadsBack = qScopeGuard([shared, threads] { shared->setMaxThreadCount(threads); });
    shared->setMaxThreadCount(1);
    const struct
    {
        const char *road;
        std::function<void()> start;
    } roads[] = {
        {"the list of pictures", [&] { list->showFolder(folder, 1, QString()); }},
        {"the RIP dialog's preview",
         [&] {
             const QPoint at = list->visualItemRect(list->item(0)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
         }},
        {"a peer's download",
         [&] {
             peer.write("!"
                        + QJsonDocument(command("add_network_picture_file", {{"url", http.url("/poster.png").toString()}}))
                              .toJson(QJsonDocument::Compact)
                        + "#");
         }},
    };
    const std::string posterName = QFile::encodeName(poster).toStdString();
    const std::string temp = QFile::encodeName(programDir() + "/temp/").toStdString();
    auto *save = window->findChild<QToolButton *>("tbtn_SaveConfig");
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        {
            RowHold hold(
                [&](const std::string &path) { return path == posterName || isChecked(path, temp); },
                500);
            // The held read goes on once let go, and ends before its hold does.
            const auto letGo = qScopeGuard([&] {
                hold.release();
                EXPECT_TRUE(waitUntil([] { return PicturePool::instance()->activeThreadCount() == 0; }));
            });
            road.start();
            ASSERT_TRUE(waitUntil([&] { return hold.reached(); }));
            tlsimClearCommands();
            QTest::mouseClick(save, Qt::LeftButton);
            EXPECT_TRUE(waitUntil([&] { return tlsimCountCommands("tlBackupCfgPara") == 1 && save->isEnabled(); }));
            EXPECT_TRUE(hold.holding()) << "the board store waited behind the read";
            EXPECT_FALSE(TLDialog::isOwnBoxOpen(TLDialog::ModeWait, "Saving configuration to board. Do not operate."));
        }
        if (std::string(road.road) == "a peer's download") {
            EXPECT_EQ(serialAnswer("add_network_picture_file").value("ret"), QJsonValue(true));
        }
        ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
    }
}

// A picture that states no density, as most converters write it (a PNG
// without pHYs, a JPEG whose JFIF names no unit, a BMP of 0 pixels a metre,
// a TIFF without resolution tags), prints on every road at the size the RIP
// dialog shows for it: 300 x 150 px at 96 dpi, 79.4 x 39.7 mm, written by
// OpenCV as scripts write pictures.
TEST_F(RemoteEndToEndTest, APictureStatingNoDensityPrintsOnEveryRoadAtTheSizeTheDialogShows)
{
    installRip();
    const QString bin = QString::fromStdString(trelvo::test::binDir());
    QFile::link(bin + "/MT", programDir() + "/MT");
    // The RIP settings of the dialog and of the jobs without it: 720 dpi,
    // no scheme, "Size" off; put back afterwards, they are the process's.
    RipParamStore *store = RipParamStore::instance();
    const RipParamStore kept = *store;
    const auto putBack = qScopeGuard([store, &kept] { *store = kept; });
    store->setSchem(false);
    store->setNDpiX(720);
    store->setNDpiY(720);
    store->setNBit(1);
    store->setEnableOutputSize(false);
    store->setRIPAutoPrint(false);
    TL_PRINTER_CONFIG cfg = readConfig();
    const QString hot = imageHotFolder(cfg);
    cfg.stUiConfig.nMtRipShowMode = 1;
    cfg.stHeadConfig.nHeadType = 257;
    saveConfig(cfg);
    AppUiEnvConfig::instance()->config()->setWebSocketServerEnable(true);
    build(openReady());
    XListWidget *list = connectAndShowTheList();
    ASSERT_NE(list, nullptr);
    WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
    ASSERT_TRUE(waitUntil([server] { return server->listeningPort() != 0; }));
    WebSocketPeer peer(server->listeningPort());
    ASSERT_TRUE(peer.connected());
    const auto ask = [&peer](const char *name, const QJsonObject &data) {
        peer.send(QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact));
        return replyTo(peer, QLatin1String(name), 20000);
    };
    const auto taskFile = [this](const QString &uuid) {
        TL_PRINT_TASK_EA task{};
        return window->printTaskManager()->getTask(&task, uuid) ? TaskRecord::filePath(task.stTask) : QString();
    };

    enum class Road { Dialog, HotFolder, UdpRequest, PeerFile, MainTop };
    // Each road's picture is written where the road takes it from; the print
    // file it made, empty when it made none.
    const auto printed = [&](Road road, const QString &picture) -> QString {
        const QString name = QFileInfo(picture).fileName();
        switch (road) {
        case Road::Dialog: {
            list->ListAddItem(picture);
            QListWidgetItem *item = list->item(list->count() - 1);
            driver::doubleClick(list->viewport(), list->visualItemRect(item).center());
            RipDlg *dialog = window->ripDialog();
            if (!dialog || !waitUntil([&] { return dialog->findChild<QPushButton *>("btn_turnLeft")->isEnabled(); }))
                return {};
            // What the dialog shows for the picture, greyed: "Size" is off.
            EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit")->text(), "79.4");
            EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_2")->text(), "39.7");
            EXPECT_FALSE(dialog->findChild<QGroupBox *>("groupBox")->isChecked());
            QSignalSpy finished(dialog, &RipDlg::sigRipTaskFinished);
            QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
            if (!waitUntil([&] { return finished.count() > 0; }, 20000))
                return {};
            const QString prn = finished.at(0).at(3).toString();
            QTest::mouseClick(dialog->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
            return prn;
        }
        case Road::HotFolder: {
            const QString prn = hot + "/" + QFileInfo(picture).completeBaseName() + ".prn";
            if (!waitUntil([&] {
                    return QFileInfo::exists(prn) && window->ripDialog() && window->ripDialog()->ripState() == 2;
                }, 20000))
                return {};
            return prn;
        }
        case Road::UdpRequest: {
            const QString before = window->lastCreatedTaskId();
            if (udp(("task=1&file=" + name).toUtf8()) != "task=1&file=" + name.toUtf8() + ":ok"
                || !waitUntil([&] { return window->lastCreatedTaskId() != before; }, 20000))
                return {};
            return taskFile(window->lastCreatedTaskId());
        }
        case Road::PeerFile:
            return taskFile(ask("add_picture_file", {{"path", name}}).value("uuid").toString());
        case Road::MainTop: {
            const QString prn = programDir() + "/mt-" + QFileInfo(picture).completeBaseName() + ".prn";
            QTest::mouseClick(window->findChild<QToolButton *>("btn_maintopRip"), Qt::LeftButton);
            driver::type(window->findChild<QLineEdit *>("lineEdit_11"), picture);
            driver::type(window->findChild<QLineEdit *>("lineEdit_10"), prn);
            auto *info = window->findChild<QLabel *>("label_15");
            QTest::mouseClick(window->findChild<QPushButton *>("pushButton_5"), Qt::LeftButton);
            if (!waitUntil([&] { return info->text() == "RIP successful"; }, 20000))
                return {};
            return prn;
        }
        }
        return {};
    };
    const struct
    {
        const char *what;
        Road road;
        QString folder; // where the road takes its picture from
    } roads[] = {
        {"the RIP dialog's RIP Start", Road::Dialog, programDir()},
        {"the image hot folder", Road::HotFolder, hot},
        {"a UDP RIP request", Road::UdpRequest, remoteFolder()},
        {"a peer's add_picture_file", Road::PeerFile, remoteFolder()},
        {"the MainTop page", Road::MainTop, programDir()},
    };
    for (const char *suffix : {"png", "jpg", "bmp", "tif"}) {
        for (const auto &r : roads) {
            SCOPED_TRACE(std::string(r.what) + ", " + suffix);
            const QString picture = r.folder + "/" + QString::number(int(r.road)) + "-" + suffix + "." + suffix;
            ASSERT_TRUE(riptest::writeSolidImage(picture.toStdString(), 300, 150, 0, 0, 255));
            const QString prn = printed(r.road, picture);
            ASSERT_FALSE(prn.isEmpty());
            const riptest::PrnContent content = riptest::readPrn(prn.toStdString());
            ASSERT_TRUE(content.ok) << prn.toStdString();
            // Printed size = dots x 25.4 / dpi, within a dot of what is shown.
            const TL_PRN_IMAGE_INFO &h = content.info;
            ASSERT_GT(h.nXDPI, 0u);
            ASSERT_GT(h.nYDPI, 0u);
            EXPECT_NEAR(h.nWidth * 25.4 / h.nXDPI, 79.4, 0.05 + 25.4 / h.nXDPI) << h.nWidth << " dots at " << h.nXDPI;
            EXPECT_NEAR(h.nHeight * 25.4 / h.nYDPI, 39.7, 0.05 + 25.4 / h.nYDPI) << h.nHeight << " dots at " << h.nYDPI;
        }
    }
}

void RemoteEndToEndTest::everyRoad(const std::vector<RoadPicture> &pictures)
{
    installRip();
    TL_PRINTER_CONFIG cfg = readConfig();
    const QString hot = imageHotFolder(cfg);
    saveConfig(cfg);
    trelvo::test::LocalHttpServer http;
    ASSERT_TRUE(http.isListening());
    WebSocketPeerServer remote;
    listenForTheClient(remote);
    build(openReady());
    XListWidget *list = connectAndShowTheList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return remote.connectedCount() == 1; }));

    // A command the remote server sends the window's client, and the "data"
    // of its answer; a rip may take a while.
    const auto askClient = [&remote](const char *name, const QJsonObject &data) {
        remote.texts.clear();
        remote.last()->sendTextMessage(QString::fromUtf8(QJsonDocument(command(name, data)).toJson()));
        QJsonObject reply;
        waitUntil(
            [&] {
                for (const QString &t : remote.texts) {
                    const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                    if (o.value("command").toString() == QLatin1String(name))
                        reply = o.value("data").toObject();
                }
                return !reply.isEmpty();
            },
            30000);
        return reply;
    };
    // What a road made of the picture, and what it said of it: the texts it
    // showed or answered, and the lines it logged meanwhile.
    struct Outcome
    {
        bool taken = false;
        QString said;
    };
    enum class Road { Dialog, List, HotFolder, PeerFile, NetworkPicture };
    const auto through = [&](Road road, const QString &name, const QByteArray &bytes) {
        Outcome out;
        const int logged = log().size();
        switch (road) {
        case Road::Dialog: {
            const QString picture = programDir() + "/" + name;
            trelvo::test::writeFile(picture.toStdString(), bytes.toStdString());
            const QString prn = programDir() + "/" + QFileInfo(name).completeBaseName() + ".prn";
            window->openRipDialog(picture);
            RipDlg *dialog = window->ripDialog();
            if (!dialog)
                return out;
            auto *autoPrint = dialog->findChild<QRadioButton *>("radioButton");
            if (autoPrint->isChecked())
                QTest::mouseClick(autoPrint, Qt::LeftButton);
            QSignalSpy finished(dialog, &RipDlg::sigRipTaskFinished);
            QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
            if (!waitUntil([&] { return finished.count() > 0; }, 30000))
                return out;
            out.taken = finished.at(0).at(0).toBool() && QFileInfo::exists(prn);
            out.said = dialog->findChild<QLabel *>("lb_RipSts")->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
            break;
        }
        case Road::List: {
            const QString picture = programDir() + "/" + name;
            trelvo::test::writeFile(picture.toStdString(), bytes.toStdString());
            const int before = list->count();
            list->ListAddItem(picture);
            // Listed: as it is, or refused, saying why.
            if (list->count() > before) {
                const QString why = list->item(list->count() - 1)->toolTip();
                out.taken = why.isEmpty();
                out.said = why;
            }
            break;
        }
        case Road::HotFolder: {
            const QString picture = hot + "/" + name;
            const QString prn = hot + "/" + QFileInfo(name).completeBaseName() + ".prn";
            trelvo::test::writeFile(picture.toStdString(), bytes.toStdString());
            // The job on the picture ends, ripped or not, and its dialog sees it.
            if (!waitUntil(
                    [&] {
                        return log().mid(logged).contains(QStringLiteral("RIP result :")) && window->ripDialog()
                               && window->ripDialog()->ripState() == 2;
                    },
                    30000))
                return out;
            out.taken = QFileInfo::exists(prn);
            break;
        }
        case Road::PeerFile: {
            trelvo::test::writeFile((remoteFolder() + "/" + name).toStdString(), bytes.toStdString());
            const QJsonObject answer = askClient("add_picture_file", {{"path", name}});
            out.taken = answer.value("ret").toBool();
            out.said = answer.value("message").toString();
            break;
        }
        case Road::NetworkPicture: {
            trelvo::test::LocalHttpServer::Response served;
            served.contentType = "application/octet-stream";
            served.body = bytes;
            http.setResponse("/" + name, served);
            const QJsonObject answer = askClient("add_network_picture_file", {{"url", http.url("/" + name).toString()}});
            out.taken = answer.value("ret").toBool();
            out.said = answer.value("message").toString();
            break;
        }
        }
        out.said += QLatin1Char('\n') + log().mid(logged);
        return out;
    };
    const struct
    {
        const char *what;
        Road road;
    } roads[] = {
        {"the RIP dialog's RIP Start", Road::Dialog},
        {"the file list", Road::List},
        {"the image hot folder", Road::HotFolder},
        {"a peer's add_picture_file", Road::PeerFile},
        {"a peer's add_network_picture_file", Road::NetworkPicture},
    };

    const auto downloads = [this] { return QDir(programDir() + "/temp").entryList(QDir::Files); };
    QStringList kept; // the downloads of the pictures taken
    for (const auto &picture : pictures) {
        ASSERT_FALSE(picture.bytes.isEmpty()) << picture.what;
        for (const auto &road : roads) {
            SCOPED_TRACE(std::string(road.what) + ": " + picture.what);
            Outcome outcome;
            const long grownKB = peakGrowthKB([&] { outcome = through(road.road, picture.name, picture.bytes); });
            if (!picture.refusal) {
                EXPECT_TRUE(outcome.taken) << outcome.said.toStdString();
                continue;
            }
            EXPECT_FALSE(outcome.taken);
            EXPECT_TRUE(outcome.said.contains(QLatin1String(picture.refusal))) << outcome.said.toStdString();
            EXPECT_LT(grownKB, 32 * 1024);
        }
        // Nothing of a refused picture is kept: no print file, no download.
        if (!picture.refusal) {
            kept = downloads();
            continue;
        }
        const QString base = QFileInfo(picture.name).completeBaseName();
        for (const QString &folder : {programDir(), hot, remoteFolder()})
            EXPECT_FALSE(QFileInfo::exists(folder + "/" + base + ".prn")) << folder.toStdString();
        EXPECT_EQ(downloads(), kept);
    }
}

// A picture the program does not take, whatever it is named, is refused on
// every road that reads one before anything of it is decoded, and each road
// says why in the same words, the RIP engine's; no road holds more than a
// few megabytes for it, makes a print file or a task of it, keeps the
// download, or lists it but with why. Each row group is one test: kinds and
// layouts the RIP does not take; files that cannot hold the picture they
// claim; pictures the memory room could never hold (48 MiB set here, and 16
// MiB for a read for display); the hostile files of small size and large
// picture; and the pictures the engine rips, which every road takes within
// the room. Each group first takes a PNG on every road: the libraries each
// road loads are then loaded.
TEST_F(RemoteEndToEndTest, APictureOfAKindOrLayoutTheRipDoesNotTakeIsRefusedOnEveryRoadInTheSameWords)
{
    const auto saved = [](const char *format) {
        return [format](const QString &path) {
            return previewtest::quadrantImage(200, 150, 11811, 11811).save(path, format);
        };
    };
    everyRoad({
        aPng(),
        {"a WebP named .png", "webp.png", madeFile("a.webp", saved("WEBP")),
         "a picture of the kind \"webp\", which the RIP does not take"},
        {"a PPM named .jpg", "ppm.jpg", madeFile("a.ppm", saved("PPM")),
         "a picture of the kind \"ppm\", which the RIP does not take"},
        {"a JPEG 2000 named .bmp", "jp2.bmp", madeFile("a.jp2", [](const QString &path) {
             return cv::imwrite(path.toStdString(), cv::Mat(150, 200, CV_8UC3, cv::Scalar(0, 0, 255)));
         }),
         "a picture of the kind \"jp2\", which the RIP does not take"},
        {"a TIFF in tiles", "tiled.tif", madeFile("tiled.tif", [](const QString &path) {
             SeparatedTiff t = previewtest::quadrantTiff(200, 150, PHOTOMETRIC_RGB);
             t.tiled = true;
             t.tileSide = 64;
             return t.write(path);
         }),
         "unsupported TIFF layout (8/16-bit contiguous strips only)"},
        {"a bilevel TIFF of 9800 x 9800 in Group 4", "g4.tif", madeFile("g4.tif", [](const QString &path) {
             return riptest::writeG4Tiff(path.toStdString(), 9800, 9800);
         }),
         "unsupported TIFF layout (8/16-bit contiguous strips only)"},
    });
}

TEST_F(RemoteEndToEndTest, AFileThatCannotHoldThePictureItClaimsIsRefusedOnEveryRoadInTheSameWords)
{
    const QSize huge(8000, 8000);
    everyRoad({
        aPng(),
        {"a progressive JPEG of the longest scan script libjpeg writes", "script.jpg",
         longestScanScriptJpeg({400, 300}), nullptr},
        {"an RLE BMP coded as writers code it", "runs.bmp", previewtest::rleBmpStating({600, 400}, true), nullptr},
        {"a JPEG in one scan stating 8000 x 8000", "frame.jpg", previewtest::jpegStating(huge, false, false),
         "JPEG file holds less data than the image it claims"},
        {"a progressive JPEG stating 8000 x 8000", "progressive.jpg", previewtest::jpegStating(huge, true, false),
         "JPEG file holds less data than the image it claims"},
        {"an RLE BMP stating 8000 x 8000", "rle.bmp", previewtest::rleBmpStating(huge, false),
         "BMP file holds less data than the image it claims"},
        {"a progressive JPEG whose last scan comes 2000 times", "scans.jpg",
         previewtest::jpegWithLastScanRepeated({1200, 1200}, 2000), "JPEG file with more scans than its coding allows"},
    });
}

TEST_F(RemoteEndToEndTest, APictureTheRoomCouldNeverHoldIsRefusedOnEveryRoadInTheSameWords)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "16");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    everyRoad({
        aPng(),
        // Scaled down, as a JPEG in one scan read in rows.
        {"the poster as a JPEG in one scan", "poster.jpg", madeFile("poster.jpg", [](const QString &path) {
             return previewtest::quadrantImage(3000, 1500, 11811, 11811).save(path, "JPG");
         }),
         nullptr},
        {"a JPEG whose scans pass over it too often", "passes.jpg", longestScanScriptJpeg({2500, 2500}),
         "JPEG of 2500 x 2500 pixels whose scans pass over its blocks more than 67108864 times beyond once: more than "
         "its read may take"},
        {"a progressive JPEG (its coefficients held whole)", "coefficients.jpg",
         madeFile("coefficients.jpg", [](const QString &path) {
             QImageWriter writer(path, "jpeg");
             writer.setProgressiveScanWrite(true);
             return writer.write(previewtest::quadrantImage(3000, 3000, 11811, 11811));
         }),
         "picture of 3000 x 3000 pixels: its decode and its ink picture takes 65059072 bytes, more than the 50331648 "
         "bytes of the memory room"},
        {"an interlaced PNG (held whole)", "interlaced.png", madeFile("interlaced.png", [](const QString &path) {
             return pngtest::writeQuadrantPng(path, 3000, 3000, {"rgb8", PNG_COLOR_TYPE_RGB, 8, true});
         }),
         "picture of 3000 x 3000 pixels: its decode and its ink picture takes 64075578 bytes, more than the 50331648 "
         "bytes of the memory room"},
        {"a TIFF in one LZMA strip (its dictionary as large as its data states)", "lzma.tif",
         madeFile("lzma.tif",
                  [](const QString &path) {
                      SeparatedTiff t = previewtest::quadrantTiff(3000, 3000, PHOTOMETRIC_RGB);
                      t.compression = COMPRESSION_LZMA;
                      t.rowsPerStrip = 3000;
                      return t.write(path);
                  }),
         "TIFF of 3000 x 3000 pixels in LZMA coding: its decoder is not held to the memory room"},
        // Some kilobytes, read in rows, 268 MB of ink picture.
        {"a 1-bit palette PNG of 8192 x 8192", "bits.png", madeFile("bits.png", [](const QString &path) {
             return pngtest::writeQuadrantPng(path, 8192, 8192, {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false});
         }),
         "picture of 8192 x 8192 pixels: its decode and its ink picture takes 269510658 bytes, more than the 50331648 "
         "bytes of the memory room"},
    });
}

// The files of a few hundred bytes whose picture is large: a TIFF whose one
// strip is an arithmetic progressive JPEG stating 30000 x 30000 (libtiff's
// codec held its 1.8 GB of coefficients), and an arithmetic JPEG stating as
// much (its ink picture took 3.49 GB through a peer's download).
TEST_F(RemoteEndToEndTest, ASmallFileOfALargePictureIsRefusedOnEveryRoadInTheSameWords)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "16");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    const std::string strip = riptest::blankJpegStating(30000, 30000, riptest::JpegCoding::ArithmeticProgressive);
    everyRoad({
        aPng(),
        {"a TIFF whose strip is an arithmetic progressive JPEG stating 30000 x 30000", "strip.tif",
         madeFile("strip.tif",
                  [&](const QString &path) { return riptest::writeJpegStripTiff(path.toStdString(), 30000, 30000, 1, strip); }),
         "picture of 30000 x 30000 pixels: its decode and its ink picture takes 5401078576 bytes, more than the "
         "50331648 bytes of the memory room"},
        {"an arithmetic JPEG stating 30000 x 30000", "arithmetic.jpg",
         QByteArray::fromStdString(riptest::blankJpegStating(30000, 30000, riptest::JpegCoding::Arithmetic)),
         "picture of 30000 x 30000 pixels: its decode and its ink picture takes 3603930112 bytes, more than the "
         "50331648 bytes of the memory room"},
    });
}

// A TIFF of every coding this machine's libtiff has, on every road in a room
// of 48 MiB. One whose decoder the readers do not hold to the room is
// refused by name on every road before any of it is decoded, in the same
// words, holding a few megabytes for it; each in a process of its own that
// runs every road and ends with what it found, so that one that ends the
// program fails its row alone: the 144-byte TIFF of one JBIG strip stating
// 2^20 x 2^20 pixels ended it on every road (its decoder aborts when its
// allocation fails). One they hold is taken, or refused in the room's words
// (Zstandard's window, up to 128 MiB whatever its strip) or for its layout
// (the fax codings are bilevel).
TEST_F(RemoteEndToEndTest, ATiffOfEveryCodingIsTakenWithinTheRoomOrRefusedByNameOnEveryRoad)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "16");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    const std::vector<riptest::CodedTiff> tiffs = riptest::tiffsOfEveryCoding(programDir().toStdString(), 64, 48);
    // Each a name of its own: a print file of the name before would be asked
    // about.
    std::vector<std::string> refusals, names;
    for (const riptest::CodedTiff &tiff : tiffs)
        names.push_back("coded-" + std::to_string(tiff.compression) + ".tif");
    for (const riptest::CodedTiff &tiff : tiffs)
        refusals.push_back(!tiff.held ? tiff.refusal()
                           : tiff.compression == COMPRESSION_ZSTD
                               ? std::string(" bytes, more than the 50331648 bytes of the memory room")
                           : riptest::isFaxCoding(tiff.compression)
                               ? std::string("unsupported TIFF layout (8/16-bit contiguous strips only)")
                               : std::string());
    const auto picture = [&](std::size_t i) {
        return RoadPicture{tiffs[i].coding.c_str(), names[i].c_str(), QByteArray::fromStdString(tiffs[i].bytes),
                           refusals[i].empty() ? nullptr : refusals[i].c_str()};
    };
    // Every failure the roads find.
    const auto onEveryRoad = [&](const riptest::CodedTiff &tiff, const std::string &) {
        std::size_t i = 0;
        while (tiffs[i].compression != tiff.compression)
            ++i;
        ::testing::TestPartResultArray found;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &found);
            everyRoad({aPng(), picture(i)});
        }
        std::string failures;
        for (int f = 0; f < found.size(); ++f)
            if (found.GetTestPartResult(f).failed())
                failures += std::string(found.GetTestPartResult(f).message()) + "\n";
        return failures;
    };
    riptest::eachCodingInAChild(
        programDir().toStdString(), 64, 48, onEveryRoad, [this] { TearDown(); },
        [](const riptest::CodedTiff &tiff) { return !tiff.held; });
    // Those held, in this process (after the children, which run this test
    // as far as their own row).
    std::vector<RoadPicture> held{aPng()};
    for (std::size_t i = 0; i < tiffs.size(); ++i)
        if (tiffs[i].held)
            held.push_back(picture(i));
    everyRoad(held);
}

// What the engine rips, every road takes within the room (48 MiB here): a
// TIFF whose one strip is a progressive JPEG, read by libjpeg held to its
// reservation; a CMYK TIFF of 16-bit samples, now previewed and listed; an
// A0 BMP at 30 dpi and an A1 CMYK TIFF at 10 dpi, the BMP read in rows; a
// JPEG stating 72 dpi, ripped at ten times its pixels a side.
TEST_F(RemoteEndToEndTest, WhatTheEngineRipsIsTakenOnEveryRoadWithinTheRoom)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "16");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    const uint16_t inks16[4] = {0x1000, 0x8000, 0x2000, 0x4000};
    const uint8_t inks[4] = {10, 200, 30, 40};
    everyRoad({
        aPng(),
        {"a TIFF whose strip is a progressive JPEG", "strip.tif", madeFile("strip.tif", [](const QString &path) {
             return riptest::writeJpegStripTiff(
                 path.toStdString(), 256, 192, 1, riptest::jpegOf(256, 192, 1, riptest::JpegCoding::Progressive));
         }),
         nullptr},
        {"a CMYK TIFF of 16-bit samples", "cmyk16.tif", madeFile("cmyk16.tif", [&](const QString &path) {
             return riptest::writeCmyk16Tiff(path.toStdString(), 701, 993, inks16);
         }),
         nullptr},
        {"an A0 BMP at 30 dpi, stating 300", "a0.bmp", madeFile("a0.bmp", [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(993, 1404, 11811, 11811), 11811, 11811);
         }),
         nullptr},
        {"an A1 CMYK TIFF at 10 dpi", "a1.tif", madeFile("a1.tif", [&](const QString &path) {
             return riptest::writeCmykTiff(path.toStdString(), 234, 331, inks);
         }),
         nullptr},
        {"a JPEG stating 72 dpi", "72dpi.jpg", madeFile("72dpi.jpg", [](const QString &path) {
             return riptest::writeJpeg(path.toStdString(), 300, 200, 3, riptest::JpegCoding::Baseline, 72);
         }),
         nullptr},
    });
}

// A peer's print parameters shape the task its picture becomes. The advanced
// settings of another task, Ok'd meanwhile, and the task page's save leave
// them on it; a print the peer starts but the board refuses leaves the page's
// save to the task the page shows.
TEST_F(RemoteEndToEndTest, APeersPrintParametersStayOnItsTaskThroughTheTaskPageAndTheAdvancedSettings)
{
    installRip();
    WebSocketPeer peer(buildWithWebSocketServer());
    ASSERT_TRUE(peer.connected());
    const auto ask = [&peer](const char *name, const QJsonObject &data = {}) {
        peer.send(QJsonDocument(command(name, data)).toJson(QJsonDocument::Compact));
        return replyTo(peer, QLatin1String(name), 20000);
    };
    window->show();
    auto *table = window->findChild<QTableView *>("tableView_task");
    const auto pageEdit = [this](const char *name) { return window->findChild<QLineEdit *>(QLatin1String(name)); };
    const auto save = [this] {
        QTest::mouseClick(window->findChild<QPushButton *>("btn_taskSetSave"), Qt::LeftButton);
    };
    const auto listed = [this](const QString &id) {
        TL_PRINT_TASK_EA task{};
        EXPECT_TRUE(window->printTaskManager()->getTask(&task, id));
        return task.stTask;
    };

    // The operator's task, shown on the task page, its advanced settings open.
    TLEvent::post(tlevent::AddFile{writePrn("own.prn")});
    ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == 1; }));
    const QString own = window->taskTables().taskIdAt(0);
    driver::click(table, table->model()->index(0, 1));
    QTest::mouseClick(window->findChild<QPushButton *>("btn_singleTaskSet"), Qt::LeftButton);
    AdvancedTaskSetWidget *dialog = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<AdvancedTaskSetWidget *>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    driver::tick(dialog->findChild<QGroupBox *>("groupBox_ChannelEnable"));
    driver::type(dialog->findChild<QLineEdit *>("lineEdit_whiteInkCount"), "2");

    // The peer's parameters, then its picture: a task of its own, shown on the page.
    EXPECT_EQ(udp("SetPrintPara XMargin=12.5,Copys=3"), "SetPrintPara XMargin=12.5,Copys=3:ok");
    riptest::writeSolidImage((remoteFolder() + "/peer.png").toStdString(), 40, 30, 0, 0, 255);
    EXPECT_EQ(ask("add_picture_file", {{"path", "peer.png"}}).value("message").toString(), "The task has been added.");
    const QString peers = window->lastCreatedTaskId();
    ASSERT_EQ(window->taskTables().rowOfTask(peers), 1);
    EXPECT_EQ(listed(peers).fXMargin, 12.5);
    EXPECT_EQ(pageEdit("lineEdit_XMargin")->text(), "12.50");

    // Ok on the operator's task leaves the page on the peer's.
    QTest::mouseClick(dialog->findChild<QPushButton *>("btn_confirm"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(listed(own).nMultyWhiteInk, 2);
    EXPECT_EQ(pageEdit("lineEdit_XMargin")->text(), "12.50");
    EXPECT_EQ(pageEdit("lineEdit_nPage")->text(), "3");

    // The operator sets the peer's task's pages on the page and saves.
    driver::type(pageEdit("lineEdit_nPage"), "2");
    save();
    EXPECT_EQ(listed(peers).nPage, 2u);
    EXPECT_EQ(listed(peers).fXMargin, 12.5);
    EXPECT_TRUE(listed(peers).bTaskMarginEnable);
    EXPECT_EQ(listed(own).nPage, 1u);
    EXPECT_EQ(listed(own).fXMargin, 0.0);

    // The operator's task shown again; the peer starts its own, but the board
    // refuses the task: the page still shows the operator's, and its save goes there.
    driver::click(table, table->model()->index(0, 1));
    ASSERT_EQ(tlsimFailNext("tlPrintSendTask", 5), 0);
    EXPECT_EQ(ask("print_start", {{"uuid", peers}}).value("ret"), QJsonValue(false));
    EXPECT_EQ(table->currentIndex().row(), 1);
    driver::type(pageEdit("lineEdit_nPage"), "4");
    save();
    EXPECT_EQ(listed(own).nPage, 4u);
    EXPECT_EQ(listed(peers).nPage, 2u);
    EXPECT_EQ(listed(peers).fXMargin, 12.5);

    // Printed, the peer's task carries what the peer and the page gave it.
    tlsimClearCommands();
    EXPECT_EQ(ask("print_start", {{"uuid", peers}}).value("ret"), QJsonValue(true));
    TL_PRINT_TASK sent{};
    ASSERT_EQ(tlsimGetLastTask(nullptr, &sent), 0);
    EXPECT_EQ(sent.fXMargin, 12.5);
    EXPECT_EQ(sent.nPage, 2u);
}

namespace {

// The window's standby worker on its own thread, its waits in the test's
// hands: idle waits pass at once, a spray lasts until the test ends it.
class StandbyWaits
{
public:
    // The record's spray time; the worker's spray waits it times 1000 ms.
    static constexpr unsigned kFlashTime = 3;

    explicit StandbyWaits(StandbyAction *worker)
    {
        // Shared with the worker, which may wait once more after the test.
        std::shared_ptr<State> state = m_state;
        worker->setSleep([state, worker](int ms) {
            if (ms != int(kFlashTime * 1000)) {
                ++state->idleWaits;
                QThread::msleep(1);
                return;
            }
            state->spraying = true;
            while (state->spraying && worker->isRunning())
                QThread::msleep(1);
        });
    }
    // The worker sprays on its own when the board's record asks it to.
    static void ask(bool spray)
    {
        TL_PRINTER_CONFIG cfg{};
        ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
        TL_STANDBY_CLEAN_CONFIG &standby = cfg.stCleanPara.stStandbyCleanConfig;
        standby.nDeepMode = spray ? 1 : 0;
        standby.nSpaceTime = StandbyAction::kMinSpaceTime;
        standby.nFlashTime = kFlashTime;
        cfg.stCleanPara.dbFlashXPos = 50; // the carriage at 0 is by the station
        ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
    }
    bool spraying() const { return m_state->spraying; }
    // Lets the spray end; true once the worker has ended it and waits again.
    bool endSpray()
    {
        const int before = m_state->idleWaits;
        m_state->spraying = false;
        return waitUntil([&] { return m_state->idleWaits > before; });
    }

private:
    struct State
    {
        std::atomic<bool> spraying{false};
        std::atomic<int> idleWaits{0};
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// While the standby worker sprays on its own, the operator's press, a peer's
// UDP "Flush" and a peer's JSON "flash" (on the serial line and through the
// window's WebSocket client) each switch the board from what it does:
// spraying stops, the record says so and the peer hears that it succeeded for
// a switch the board made. The worker's spray then ends with nothing left to
// switch, and the next press sprays.
TEST_F(RemoteEndToEndTest, TheFlashSwitchSwitchesFromWhatTheBoardDoesWhileTheStandbyWorkerSprays)
{
    WebSocketPeerServer remote;
    listenForTheClient(remote);
    const bool withLine = PtyPair::available();
    if (withLine)
        buildWithSerialLine();
    else
        build(openReady());
    const TLHANDLE h = window->deviceHandle();
    StandbyWaits standby(window->standbyAction());
    window->onConnectSuccessed(); // the worker starts with the connection
    ASSERT_TRUE(waitUntil([&] { return remote.connectedCount() == 1; }));
    // The buttons and the flash icon follow the board, as in the running program.
    window->findChild<QTimer *>("timer_action")->start(10);
    auto *flash = window->findChild<QToolButton *>("tbtn_flash");
    ASSERT_TRUE(waitUntil([&] { return window->findChild<QToolButton *>("tbtn_print")->isEnabled(); }));

    const auto boardSprays = [h] {
        bool on = false;
        EXPECT_EQ(tlGetFlashEnable(h, &on), 0);
        return on;
    };
    const auto recordSays = [] { return bool(readConfig().stCommonConfig.stFlashConfig.bFlashEn); };
    const auto iconShows = [flash](bool active) {
        return waitUntil([&] { return (flash->property("IconState").toString() == "Active") == active; });
    };
    enum Road { Button, Udp, SerialLine, WebSocketClient };
    const auto press = [&](Road road) {
        const QJsonObject succeeded{{"ret", true}};
        switch (road) {
        case Button:
            QTest::mouseClick(flash, Qt::LeftButton);
            return true;
        case Udp:
            return udp("Flush") == "Flush:ok";
        case SerialLine:
            return serial("flash") == succeeded;
        case WebSocketClient:
            return askThroughClient(remote, "flash") == succeeded;
        }
        return false;
    };
    const struct
    {
        const char *what;
        Road road;
    } rows[] = {
        {"the operator's press", Button},
        {"a peer's UDP Flush", Udp},
        {"a peer's JSON flash on the serial line", SerialLine},
        {"a remote server's JSON flash to the window's WebSocket client", WebSocketClient},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        if (r.road == SerialLine && !withLine)
            continue; // socat is not installed (scripts/install-deps.sh installs it)
        // Each road starts on an idle board: the operator switches off a
        // spray a road before left on.
        if (boardSprays())
            press(Button);
        ASSERT_FALSE(boardSprays());
        StandbyWaits::ask(true);
        ASSERT_TRUE(waitUntil([&] { return standby.spraying(); }));
        EXPECT_TRUE(boardSprays());
        EXPECT_TRUE(iconShows(true));

        tlsimClearCommands();
        EXPECT_TRUE(press(r.road));
        EXPECT_EQ(tlsimCountCommands("tlFlash on=0"), 1);
        EXPECT_EQ(tlsimCountCommands("tlFlash on=1"), 0);
        EXPECT_FALSE(boardSprays());
        EXPECT_FALSE(recordSays());
        EXPECT_TRUE(iconShows(false));

        // The worker's spray ends: the board is off already.
        StandbyWaits::ask(false);
        ASSERT_TRUE(standby.endSpray());
        EXPECT_EQ(tlsimCountCommands("tlFlash"), 1);
        EXPECT_FALSE(boardSprays());

        // The next press sprays, the one after stops.
        for (bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            tlsimClearCommands();
            EXPECT_TRUE(press(r.road));
            EXPECT_EQ(tlsimCountCommands(on ? "tlFlash on=1" : "tlFlash on=0"), 1);
            EXPECT_EQ(tlsimCountCommands("tlFlash"), 1);
            EXPECT_EQ(boardSprays(), on);
            EXPECT_EQ(recordSays(), on);
            EXPECT_TRUE(iconShows(on));
        }
    }
}
