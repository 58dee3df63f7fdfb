// The main window's remote control: its channels made, started and ended at
// the points of its life, each channel's commands handed to their handlers
// on the GUI thread, replies sent back on the channel that asked, and the
// preview of a file received over the network.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "CommandRunner.h"
#include "NetworkImageDownloader.h"
#include "PrnToBmpConverter.h"
#include "RemoteChannels.h"
#include "RemoteJsonCommands.h"
#include "RemoteMessage.h"
#include "RemoteWindowSide.h"
#include "ResizableLabel.h"
#include "RipTcpServer.h"
#include "ScratchFiles.h"
#include "SerialPortManager.h"
#include "TaskConfigManager.h"
#include "UdpServerWorker.h"
#include "WebSocketClientWorker.h"
#include "WebSocketServerWorker.h"
#include "XLogger.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTimer>

namespace {

QString appDir()
{
    return AppCenterEnvConfig::instance()->config()->appDirPath();
}

// Hands out a reference, not a copy, so that setPowerCommandRunner() can replace the object held
// here. The holder belongs to the process, not to one window, and starts as a ProcessRunner at the
// first call. The setter never stores null, so callers use the result without a check.
std::unique_ptr<CommandRunner> &powerRunner()
{
    static std::unique_ptr<CommandRunner> runner = std::make_unique<ProcessRunner>();
    return runner;
}

// Yields nothing both for malformed text and for valid JSON of another shape, such as "[1]". A
// failed parse leaves a null document, so the one isObject() test covers both cases.
std::optional<QJsonObject> jsonObject(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

// Has to run before initSerialWorker() and initRemoteServers(), which use m_remote without a
// check. The order inside matters too: the window side is built first because the JSON commands
// and the channels are both constructed on it.
void TrelvoPrinterClassic::initCommandHandlers()
{
    const RemoteSettings settings = RemoteSettings::load(*AppUiEnvConfig::instance()->config());
    m_remoteSide = std::make_unique<RemoteWindowSide>(*this, appDir(), settings.remoteFilesDir);
    m_jsonCommands = std::make_unique<RemoteJsonCommands>(*m_remoteSide);
    m_remote = new RemoteChannels(settings, m_remoteSide.get(), appDir(), this);

    RemoteWindowSide *side = m_remoteSide.get();
    // Binds each kind of completion to the signal of the channel it belongs to. The two serial
    // kinds share sigSerialPortMessage and the two client kinds share
    // sigWebSocketClientMessageReply, so a kind alone is enough to choose the way back.
    side->setAnswer(RipCompletion::SerialPicture, [this](const QJsonObject &m) {
        emit sigSerialPortMessage(RemoteJsonCommands::toText(m));
    });
    side->setAnswer(RipCompletion::SerialDownload, [this](const QJsonObject &m) {
        emit sigSerialPortMessage(RemoteJsonCommands::toText(m));
    });
    side->setAnswer(RipCompletion::ClientPicture, [this](const QJsonObject &m) {
        emit sigWebSocketClientMessageReply(RemoteJsonCommands::toText(m));
    });
    side->setAnswer(RipCompletion::ClientDownload, [this](const QJsonObject &m) {
        emit sigWebSocketClientMessageReply(RemoteJsonCommands::toText(m));
    });
}

// Routes a downloader's two outcomes to the window side. The kind is captured by value, so each
// result is reported under the channel it was wired for. A null downloader is accepted and leaves
// nothing connected. Call it once per downloader: a second call would connect the signals again
// and report each result twice.
void TrelvoPrinterClassic::connectDownloader(NetworkImageDownloader *downloader, int channel)
{
    if (!downloader)
        return;
    const auto kind = RipCompletion::Kind(channel);
    connect(downloader, &NetworkImageDownloader::saved, this,
            [this, kind](const QString &path) { m_remoteSide->onDownloadSaved(kind, path); });
    connect(downloader, &NetworkImageDownloader::failed, this,
            [this, kind](const QString &path, const QString &message) {
                m_remoteSide->onDownloadFailed(kind, path, message);
            });
}

// Only creates and wires the line; the port is opened later, on siginited. Where the manager lives
// in a thread of its own, the default connection type queues both directions, so commands are
// handled on the window's thread and replies are written on the manager's.
void TrelvoPrinterClassic::initSerialWorker()
{
    SerialPortManager *serial = m_remote->createSerialLine();
    connect(serial, &SerialPortManager::sigMessageReceived, this, &TrelvoPrinterClassic::onSerialPortMessage);
    connect(this, &TrelvoPrinterClassic::sigSerialPortMessage, serial, &SerialPortManager::sendMessage);
}

void TrelvoPrinterClassic::initRemoteServers()
{
    UdpServerWorker *udp = m_remote->createUdpServer();
    // Direct, so that the command runs inside the worker's read loop. A reply emitted during the
    // handler then leaves while the worker still holds this sender's address; a queued call could
    // run after a later datagram had replaced it.
    connect(udp, &UdpServerWorker::jsonMessageReceived, this, &TrelvoPrinterClassic::onUdpJsonMessage,
            Qt::DirectConnection);
    connect(this, &TrelvoPrinterClassic::sigSendUdpJsonMessage, udp, &UdpServerWorker::sendJsonMessage);
    m_remote->createRipTcpServer();

    // The two report timers exist only when a WebSocket server was created. They are given their
    // interval here but not started, so code that starts them must allow for a setup without a
    // server.
    if (WebSocketServerWorker *server = m_remote->createWebSocketServer()) {
        connect(server, &WebSocketServerWorker::messageReceived, this, &TrelvoPrinterClassic::processWebsocketMessage);
        connect(server, &WebSocketServerWorker::uploadStored, this, &TrelvoPrinterClassic::onWebSocketUpload);
        connect(this, &TrelvoPrinterClassic::sigSendWebsocketMessage, server, &WebSocketServerWorker::sendMessage);
        connect(this, &TrelvoPrinterClassic::sigWebsocketReply, server, &WebSocketServerWorker::sendReply);
        m_ripProgressTimer = new QTimer(this);
        m_ripProgressTimer->setInterval(settingsRuntime().remoteReportMs);
        m_printProgressTimer = new QTimer(this);
        m_printProgressTimer->setInterval(settingsRuntime().remoteReportMs);
        connect(m_ripProgressTimer, &QTimer::timeout, this, [this] {
            emit sigSendWebsocketMessage(RemoteJsonCommands::toText(
                RemoteMessage::reply(QStringLiteral("report_rip_progress"), m_remoteSide->ripReport())));
        });
        // Unlike the RIP report, which goes out at every tick, this one is skipped when
        // printTick() has nothing to give.
        connect(m_printProgressTimer, &QTimer::timeout, this, [this] {
            if (const std::optional<QJsonObject> data = m_remoteSide->printTick())
                emit sigSendWebsocketMessage(RemoteJsonCommands::toText(
                    RemoteMessage::reply(QStringLiteral("report_print_progress"), *data)));
        });
    }

    if (WebSocketClientWorker *client = m_remote->createWebSocketClient()) {
        connect(client, &WebSocketClientWorker::sigMessageReceived, this, &TrelvoPrinterClassic::onWebSocketClientMessage);
        connect(this, &TrelvoPrinterClassic::sigWebSocketClientMessageReply, client, &WebSocketClientWorker::onSendMessage);
        // When the signal is emitted on the window's thread, this call is made or posted during
        // the emission. The stopAll() connected below to the same signal is queued and waits for
        // the event loop, which keeps the client's notice ahead of the shutdown.
        connect(this, &TrelvoPrinterClassic::sigApplicationQuit, client, &WebSocketClientWorker::onAppClosed);
        connectDownloader(m_remote->webSocketClientDownloader(), RipCompletion::ClientDownload);
    }

    // The servers that need the board start with its first connection; the
    // client connects and the serial line opens once the window is built.
    connect(this, &TrelvoPrinterClassic::sigConnectSuccessed, this, [this] {
        // Runs at each emission of the signal, so a later connection calls both start functions
        // again. The device handle is loaded at that moment rather than when the servers are
        // wired, because it is the connection that supplies it.
        m_remote->startWebSocketServer();
        m_remote->startRipTcpServer(m_deviceHandle.load());
    });
    connect(this, &TrelvoPrinterClassic::siginited, this, [this] {
        m_remote->connectWebSocketClient();
        // The serial downloader is asked for only after the line has started successfully; without
        // a started line there is nothing to connect.
        if (m_remote->startSerialLine())
            connectDownloader(m_remote->serialDownloader(), RipCompletion::SerialDownload);
    });
    // Leaving: after the client has been told, every channel ends.
    connect(this, &TrelvoPrinterClassic::sigApplicationQuit, m_remote, &RemoteChannels::stopAll, Qt::QueuedConnection);
}

// Ends all the remote channels, not just the serial one. m_remote is still null if
// initCommandHandlers() has not run. The quit signal leads to stopAll() as well, so that function
// can be called more than once in one shutdown.
void TrelvoPrinterClassic::stopSerialWorker()
{
    if (m_remote)
        m_remote->stopAll();
}

void TrelvoPrinterClassic::setPowerCommandRunner(std::unique_ptr<CommandRunner> runner)
{
    // Passing null restores the real process runner, which keeps powerRunner() from ever holding a
    // null pointer.
    powerRunner() = runner ? std::move(runner) : std::make_unique<ProcessRunner>();
}

// Puts off an ending by m_remoteExitDelayMs, so that the event loop can first send the reply to
// the peer that asked for it. Only one ending is pending at a time: a new call replaces the road
// and the function and restarts the timer. With a delay of 1000 ms, calls at 0 and 100 ms give a
// single ending at 1100 ms, the second one.
void TrelvoPrinterClassic::endAfterAnswer(LeavingGuard::Road road, std::function<void()> end)
{
    if (!m_peerEndTimer) {
        m_peerEndTimer = new QTimer(this);
        m_peerEndTimer->setObjectName(QStringLiteral("peerEndTimer"));
        m_peerEndTimer->setSingleShot(true);
        connect(m_peerEndTimer, &QTimer::timeout, this, [this] {
            // The function is taken out of the member before it is called, so an ending that
            // itself calls endAfterAnswer() does not have its new function wiped. A moved-from
            // std::function has an unspecified value, hence the explicit reset.
            const std::function<void()> due = std::move(m_peerEnd);
            m_peerEnd = {};
            if (due)
                due();
        });
    }
    m_peerEndRoad = road;
    m_peerEnd = std::move(end);
    m_peerEndTimer->start(m_remoteExitDelayMs);
}

// Hands the system command to exitApp() as the last step instead of running it here. The flag is
// captured by value because the callback can outlive this call.
void TrelvoPrinterClassic::powerOffAfterExit(bool reboot)
{
    // The print stops and the devices close before the PC goes down.
    exitApp(
        [reboot] {
            // A non-zero result is only logged, with no retry: a reboot command that returns 1
            // logs "reboot failed: 1".
            const std::vector<std::string> argv{"systemctl", reboot ? "reboot" : "poweroff"};
            const int code = powerRunner()->run(argv);
            if (code != 0)
                XLOG_ERROR(
                    QStringLiteral("%1 failed: %2").arg(QLatin1String(reboot ? "reboot" : "poweroff")).arg(code));
        },
        LeavingGuard::Road::PeerPowerOff);
}

// Text that is not a JSON object is dropped without a reply. The logged time covers the run() call
// alone, so work that a command leaves to finish later is not in it, and commands that run() does
// not know are not logged.
void TrelvoPrinterClassic::onSerialPortMessage(const QString &msg)
{
    const std::optional<QJsonObject> command = jsonObject(msg);
    if (!command)
        return;
    QElapsedTimer timer;
    timer.start();
    const bool known = m_jsonCommands->run(RemoteJsonCommands::Serial, *command, [this](const QJsonObject &reply) {
        emit sigSerialPortMessage(RemoteJsonCommands::toText(reply));
    });
    if (known)
        XLOG_DEBUG(QStringLiteral("命令[%1]耗时:%2ms")
                       .arg(command->value(QLatin1String("command")).toString())
                       .arg(timer.elapsed()));
}

void TrelvoPrinterClassic::onWebSocketClientMessage(const QString &msg)
{
    const std::optional<QJsonObject> command = jsonObject(msg);
    if (!command)
        return;
    m_jsonCommands->run(RemoteJsonCommands::WebSocketClient, *command, [this](const QJsonObject &reply) {
        emit sigWebSocketClientMessageReply(RemoteJsonCommands::toText(reply));
    });
}

// Called from within the worker's read loop, so a slow command holds up the datagrams behind it.
// The reply carries no address: the worker sends it to the latest sender, which is the right one
// only while this call lasts.
void TrelvoPrinterClassic::onUdpJsonMessage(const QJsonObject &jsonObject)
{
    QElapsedTimer timer;
    timer.start();
    const bool known = m_jsonCommands->run(RemoteJsonCommands::UdpJson, jsonObject,
                                           [this](const QJsonObject &reply) { emit sigSendUdpJsonMessage(reply); });
    if (known)
        XLOG_DEBUG(QStringLiteral("命令[%1]耗时:%2ms")
                       .arg(jsonObject.value(QLatin1String("command")).toString())
                       .arg(timer.elapsed()));
}

// Parses the text itself instead of using jsonObject(), so that the log tells malformed text from
// valid JSON that is not an object. The client number is captured with the reply, since several
// clients can share the server and the answer belongs to the one that asked.
void TrelvoPrinterClassic::processWebsocketMessage(const QString &msg, quint64 client)
{
    // Answered with or without the board: without it the device commands
    // answer as their board calls fail, so "connect_state" can say false.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(msg.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        XLOG_ERROR(QStringLiteral("WebSocket message parse failed! -") + msg);
        return;
    }
    if (!doc.isObject()) {
        XLOG_ERROR(QStringLiteral("WebSocket message conversion failed! -") + msg);
        return;
    }
    XLOG_DEBUG(msg);
    m_jsonCommands->run(
        RemoteJsonCommands::WebSocketServer, doc.object(),
        [this, client](const QJsonObject &reply) { emit sigWebsocketReply(RemoteJsonCommands::toText(reply), client); },
        client);
}

// The stored file is noted before the command runs, so it is on record whatever the command does
// with it. The name is taken relative to the temp directory under appDir().
void TrelvoPrinterClassic::onWebSocketUpload(const QString &fileName, int size, quint64 client)
{
    ScratchFiles::instance().note(appDir() + QStringLiteral("/temp/") + fileName);
    m_jsonCommands->runUpload(client, fileName, size, [this, client](const QJsonObject &reply) {
        emit sigWebsocketReply(RemoteJsonCommands::toText(reply), client);
    });
}

// Converts the received file and then refreshes the task page, but only if the operator already
// has that file's row selected. Another selection is left as it is. The conversion comes first, so
// it has been called by the time the row is described again.
void TrelvoPrinterClassic::onNetworkFileReceived(const QString &path)
{
    switchContentPage(ui->page_taskSet, ui->btn_taskSet);

    PrnToBmpConverter converter;
    converter.setDevice(m_deviceHandle.load());
    converter.converter(path, m_config.stUiConfig.nThumbShowMode == 1);

    // With no selected row or no table model, the file has still been converted; only the refresh
    // is left out.
    const QModelIndex current = ui->tableView_task->currentIndex();
    if (!current.isValid() || !m_taskTableModel)
        return;
    const QStandardItem *item = m_taskTableModel->item(current.row(), 0);
    // Compares the bare file name with the text in column 0, exactly and with case: "/x/job.prn"
    // matches a row "job.prn" but not "Job.prn".
    if (!item || item->text() != QFileInfo(path).fileName())
        return;
    // The task page then describes the received file as it does when the
    // operator selects its row: its information and its preview.
    onTaskTableItemClicked(current);
}
