/*
 * Turns a JSON command from one of the channels into calls on the Host or a RemoteDevice, and
 * sends the outcome through the caller's reply function. run() checks the name against the
 * channel's own list. A WebSocket-server command is tried in serverCommand() first and goes on to
 * dispatch() when that returns false; serial and WebSocket-client commands go straight to
 * dispatch(), and UDP has its own path and reply form. Picture jobs that start are answered later,
 * from their completion. m_uploads remembers each server client's uploads: runUpload() fills it,
 * uploadFile() checks and prunes it.
 */
#include "RemoteJsonCommands.h"

#include "QtGbk.h"
#include "RemoteCommandTable.h"
#include "RemoteDevice.h"
#include "RemoteFiles.h"
#include "RemoteMessage.h"
#include "RipRequest.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>

#include <iterator>

namespace {

using Data = QJsonObject;

QString str(const char *text)
{
    return QString::fromLatin1(text);
}

Data retOnly(bool ret)
{
    return {{str("ret"), ret}};
}

Data retMessage(bool ret, const QString &message)
{
    return {{str("ret"), ret}, {str("message"), message}};
}

Data retMessage(bool ret, const char *message)
{
    return retMessage(ret, str(message));
}

struct MotorRow
{
    const char *name;
    AxisJog::Axis axis;
};
// dispatch() searches these rows before its other names; each one toggles the given axis.
constexpr MotorRow kMotors[] = {
    {"motor_x_left", AxisJog::XLeft},   {"motor_x_right", AxisJog::XRight}, {"motor_y_front", AxisJog::YFront},
    {"motor_y_back", AxisJog::YBack},   {"motor_z_up", AxisJog::ZUp},       {"motor_z_down", AxisJog::ZDown},
    {"motor_u_front", AxisJog::UFront}, {"motor_u_back", AxisJog::UBack},   {"motor_x_reset", AxisJog::XReset},
    {"motor_y_reset", AxisJog::YReset}, {"motor_z_reset", AxisJog::ZReset},
};

const char *const kPictureSuffixes[] = {"tif", "tiff", "jpg", "png", "bmp", "jpeg"};

bool isPicture(const QString &path)
{
    // suffix() is the text after the last dot, so "scan.v2.JPG" gives "JPG", which matches
    // whatever its case.
    const QString suffix = QFileInfo(path).suffix();
    for (const char *s : kPictureSuffixes)
        if (suffix.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Used for local files, uploads and downloads alike, so all of them read the same four keys.
PictureDownloads::Settings pictureSettings(const Data &data)
{
    PictureDownloads::Settings s;
    s.width = float(RemoteMessage::number(data, "width"));
    s.height = float(RemoteMessage::number(data, "height"));
    s.rotate = RemoteMessage::integer(data, "rotate");
    s.mode = RemoteMessage::integer(data, "mode");
    return s;
}

} // namespace

RemoteJsonCommands::RemoteJsonCommands(Host &host)
    : m_host(host)
{
}

void RemoteJsonCommands::Call::answer(const QJsonObject &replyData) const
{
    reply(RemoteMessage::reply(name, replyData));
}

// Each channel is checked against its own list, and for the WebSocket client the number 0 means an
// unknown name. Being known here does not give a command a handler: that is a branch in
// serverCommand() or dispatch().
bool RemoteJsonCommands::knows(Channel channel, const QString &name)
{
    switch (channel) {
    case Serial: return RemoteCommandTable::serialCommands().contains(name);
    case WebSocketClient: return RemoteCommandTable::id(name) != 0;
    case UdpJson: return RemoteCommandTable::udpJsonCommands().contains(name);
    case WebSocketServer: return RemoteCommandTable::webSocketServerCommands().contains(name);
    }
    return false;
}

QString RemoteJsonCommands::toText(const QJsonObject &message)
{
    // toJson() without an argument writes the indented form, so one message spans several lines.
    return QString::fromUtf8(QJsonDocument(message).toJson());
}

bool RemoteJsonCommands::runUpload(quint64 client, const QString &fileName, int size, const Reply &reply)
{
    // The name has to be recorded before run(), because uploadFile() looks it up within that same
    // call and refuses a name the client does not own.
    m_uploads[client].insert(fileName);
    const QJsonObject data{{QStringLiteral("fileName"), fileName}, {QStringLiteral("size"), size}};
    return run(WebSocketServer, {{QStringLiteral("command"), QStringLiteral("upload_file")}, {QStringLiteral("data"), data}},
               reply, client);
}

// Returns false only for a name the channel does not know. A command that was refused or failed
// still returns true, since its answer went through reply.
bool RemoteJsonCommands::run(Channel channel, const QJsonObject &command, const Reply &reply, quint64 client)
{
    // A missing "command", or one that is no string, becomes an empty name, which no list holds;
    // missing "data" becomes an empty object.
    Call call{channel, command.value(QLatin1String("command")).toString(),
              command.value(QLatin1String("data")).toObject(), reply, client};
    if (channel == WebSocketServer) {
        // Names of the other channels pass unanswered.
        if (!knows(channel, call.name))
            return false;
        // serverCommand() has to come first: "connect_state", "device_state" and others are
        // handled in both places with different replies, and the server's form must win.
        if (!serverCommand(call))
            dispatch(call);
        return true;
    }
    if (!knows(channel, call.name)) {
        XLOG_ERROR(QStringLiteral("未注册命令：%1").arg(call.name));
        return false;
    }
    // UDP gets the whole command rather than the Call, because its answer is a copy of the
    // request.
    if (channel == UdpJson)
        udpMotorXLeft(command, reply);
    else
        dispatch(call);
    return true;
}

void RemoteJsonCommands::udpMotorXLeft(const QJsonObject &request, const Reply &reply)
{
    // The peer reads its own request back, with "code" saying what happened.
    const AxisJog::Outcome o = AxisJog::toggleOutcome(m_host.deviceHandle(), AxisJog::XLeft);
    // The copy keeps the peer's other keys; a "code" the peer sent itself is replaced.
    QJsonObject answer = request;
    answer.insert(QStringLiteral("code"), o.stage == AxisJog::Outcome::NoDevice      ? kUdpNoDevice
                                          : o.stage == AxisJog::Outcome::QueryFailed ? kUdpQueryFailed
                                                                                     : o.result);
    reply(answer);
}

unsigned RemoteJsonCommands::status(bool *ok) const
{
    // The handle is asked of the host on each call, so two calls within one command may see
    // different device states.
    return RemoteDevice(m_host.deviceHandle()).functionStatus(ok);
}

// Runs one command by comparing its name branch by branch. Each branch leaves through return, so a
// command is handled once; a new branch must do the same or it falls through to the
// unknown-command log at the end.
void RemoteJsonCommands::dispatch(const Call &call)
{
    const QString &name = call.name;
    for (const MotorRow &row : kMotors)
        if (name == QLatin1String(row.name))
            return motor(call, row.axis);

    const RemoteDevice device(m_host.deviceHandle());
    if (name == QLatin1String("clean"))
        return call.answer(retOnly(m_host.clean()));
    if (name == QLatin1String("flash"))
        return call.answer(retOnly(m_host.flash()));
    if (name == QLatin1String("device_state")) {
        bool ok = false;
        const unsigned word = status(&ok);
        // The word goes out in hexadecimal with lower-case digits: 0x2a0000 is sent as "0X2a0000".
        // The server channel sends the same word without the "0X".
        return call.answer({{str("ret"), ok}, {str("state"), QStringLiteral("0X") + QString::number(word, 16)}});
    }
    // "ret" is true even without a device, since the question itself was answered; "state" carries
    // the connection.
    if (name == QLatin1String("connect_state"))
        return call.answer({{str("ret"), true}, {str("state"), device.isValid()}});
    if (name == QLatin1String("motor_x_pos") || name == QLatin1String("motor_y_pos")
        || name == QLatin1String("motor_z_pos")) {
        double pos = 0;
        // Index 6 is the axis letter in all three names: "motor_x_pos" gives 'x'. It is raised to
        // 'X' because position() knows upper case only.
        const bool ok = device.position(name.at(6).toUpper().toLatin1(), &pos);
        return call.answer({{str("ret"), ok}, {str("pos"), pos}});
    }
    if (name == QLatin1String("set_motor"))
        return setMotor(call);
    if (name == QLatin1String("task_clean"))
        return call.answer(retOnly(m_host.clearTasks()));
    if (name == QLatin1String("print_info"))
        return printInfo(call);
    if (name == QLatin1String("rip_info"))
        return ripInfo(call);
    if (name == QLatin1String("add_picture_file"))
        return addPicture(call);
    if (name == QLatin1String("add_network_picture_file"))
        return addNetworkPicture(call);
    if (name == QLatin1String("add_print_file"))
        return addPrintFile(call);
    if (name == QLatin1String("print_start"))
        return printStart(call);
    if (name == QLatin1String("print_pause"))
        return printPause(call);
    if (name == QLatin1String("print_cancel"))
        return printCancel(call);
    if (name == QLatin1String("handle_dialog")) {
        const bool select = RemoteMessage::flag(call.data, "select");
        m_host.answerDialog(select);
        return call.answer({{str("ret"), true}, {str("select"), select}});
    }
    if (name == QLatin1String("set_print_parameters"))
        return setPrintParameters(call);
    if (name == QLatin1String("clean_print_parameters")) {
        m_host.printParameters().clear();
        return call.answer(retOnly(true));
    }
    if (name == QLatin1String("get_boardid")) {
        unsigned high = 0, low = 0;
        const bool ok = device.boardId(&high, &low);
        // The two halves are sent without leading zeros, so their length varies: 0x0A2B becomes
        // "A2B".
        return call.answer({{str("ret"), ok},
                            {str("id1"), QString::number(high, 16).toUpper()},
                            {str("id2"), QString::number(low, 16).toUpper()}});
    }
    if (name == QLatin1String("get_version"))
        return call.answer({{str("ret"), true}, {str("version"), QCoreApplication::applicationVersion()}});
    if (name == QLatin1String("get_taskcount"))
        return call.answer({{str("ret"), true}, {str("count"), m_host.taskCount()}});
    if (name == QLatin1String("get_printprogress")) {
        // The mask joins 0x80000 and 0x200000, so a paused print is reported as "printing" too.
        const bool printing = status() & RemoteDevice::kPrintingOrPaused;
        return call.answer({{str("ret"), true},
                            {str("state"), printing ? str("printing") : str("idle")},
                            {str("progress"), device.printProgress()}});
    }
    // The leaving commands answer before they act (nothing answers once the
    // program has gone), so a refusal is answered instead of "ret" true; the
    // host acts by timers.
    if (name == QLatin1String("shotdown") || name == QLatin1String("reboot") || name == QLatin1String("exit_app")
        || name == QLatin1String("restart_app")) {
        const QString refused = m_host.leaveRefusal(name);
        if (!refused.isEmpty())
            return call.answer(retMessage(false, refused));
        call.answer(retOnly(true));
        if (name == QLatin1String("exit_app"))
            return m_host.exitApp();
        if (name == QLatin1String("restart_app"))
            return m_host.restartApp();
        // True asks for a restart, false, for "shotdown", for switching off.
        return m_host.powerOff(name == QLatin1String("reboot"));
    }
    // Reached by a name that is in a channel's list but has no branch above. It is logged and the
    // peer gets no answer, so a name added to a list needs its branch as well.
    XLOG_ERROR(QStringLiteral("未注册命令：%1").arg(name));
}

void RemoteJsonCommands::motor(const Call &call, AxisJog::Axis axis)
{
    call.answer(retOnly(m_host.toggleAxis(axis)));
}

void RemoteJsonCommands::setMotor(const Call &call)
{
    const int mode = RemoteMessage::integer(call.data, "mode");
    const double distance = RemoteMessage::number(call.data, "distance");
    const QString motor = RemoteMessage::text(call.data, "motor");
    // Only the library's 0 counts as success; an unknown motor or mode gives -2 and so "ret"
    // false. The reply repeats the values as they were read from the request.
    const bool ok = RemoteDevice(m_host.deviceHandle()).moveAxis(motor, mode, distance) == 0;
    call.answer({{str("motor"), motor}, {str("mode"), mode}, {str("ret"), ok}, {str("distance"), distance}});
}

void RemoteJsonCommands::printInfo(const Call &call)
{
    // With neither bit set the answer is "ret" false alone, without the other keys.
    if (!(status() & RemoteDevice::kPrintingOrPaused))
        return call.answer(retOnly(false));
    const RemoteDevice::PrintImage p = RemoteDevice(m_host.deviceHandle()).printImage();
    // The keys reach the peer exactly as spelled here, so respelling one changes the protocol.
    // "ypage" drops its fraction: 2.9 is sent as 2.
    call.answer({{str("progess"), p.progress},
                 {str("area_per_hour"), p.areaPerHour},
                 {str("print_lenth"), p.length},
                 {str("page"), p.page},
                 {str("ypage"), int(p.yPage)},
                 {str("ret"), p.ok}});
}

void RemoteJsonCommands::ripInfo(const Call &call)
{
    double progress = 0;
    // Only state 1 means a job is running. Every other state is reported as finished at 100,
    // whether or not a job ran before.
    if (m_host.ripState(&progress) == 1)
        return call.answer({{str("ret"), true},
                            {str("state"), str("progressing")},
                            {str("progress"), progress},
                            {str("message"), str("Rip progressing!")}});
    call.answer({{str("ret"), true}, {str("state"), str("finished")}, {str("progress"), 100},
                 {str("message"), str("Rip finished!")}});
}

void RemoteJsonCommands::addPicture(const Call &call)
{
    // Peers name files of the remote-files folder only.
    const QString path = m_host.remoteFiles().peerFile(RemoteMessage::text(call.data, "path"));
    if (path.isEmpty())
        return call.answer(retMessage(false, "File not exits!"));
    // The path is already the resolved one, so for a link the suffix of its target decides.
    if (!isPicture(path))
        return call.answer(retMessage(false, "The file format is incorrect!"));
    // The kind records which channel asked. The last case is the serial line, since UDP commands
    // never come this way.
    const RipCompletion::Kind kind = call.channel == WebSocketClient ? RipCompletion::ClientPicture
                                     : call.channel == WebSocketServer ? RipCompletion::ServerPicture
                                                                       : RipCompletion::SerialPicture;
    // The caller's picture stays: nothing to remove after the job.
    ripPicture(call, kind, path, QString());
}

// Starts the job for a picture whose path has been checked. Exactly one of two things should
// answer the peer: this method, when the job is refused or does not start, or the completion, when
// it does.
void RemoteJsonCommands::ripPicture(const Call &call, RipCompletion::Kind kind, const QString &path,
                                    const QString &removeAfter)
{
    if (m_host.ripState(nullptr) == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        return call.answer(retMessage(false, "rip busy!"));
    }
    const QString prn = RipRequest::prnPathFor(path);
    const bool reports = RipCompletion::stopsRipReports(kind);
    // Switched on before the start: done afterwards, it could undo the switching off by a job that
    // had already completed.
    if (reports)
        m_host.setRipReports(true);
    // The completion may run after this call has returned, when the Call no longer exists, so the
    // reply function is copied. The host is held by reference and must outlive the job.
    const Reply reply = call.reply;
    Host &host = m_host;
    const bool started = m_host.startRip(kind, path, prn, pictureSettings(call.data), removeAfter,
                                         [reply, reports, &host](const QJsonObject &message) {
                                             // Progress reports stop before the result goes out,
                                             // so the switch is already off when the peer is
                                             // answered.
                                             if (reports)
                                                 host.setRipReports(false);
                                             reply(message);
                                         });
    // From here on the completion owes the answer; answering here as well would send two.
    if (started)
        return;
    // A job that never started is answered now, and reports no progress.
    if (reports)
        m_host.setRipReports(false);
    call.answer(RipCompletion::finish(kind, false, 0, prn, QString(), {}));
}

void RemoteJsonCommands::addNetworkPicture(const Call &call)
{
    // Strict parsing leaves a malformed address invalid instead of repairing it.
    const QUrl url(RemoteMessage::text(call.data, "url"), QUrl::StrictMode);
    // Two kinds are enough, because the WebSocket server's list does not hold this command.
    const RipCompletion::Kind kind =
        call.channel == WebSocketClient ? RipCompletion::ClientDownload : RipCompletion::SerialDownload;
    // The downloader refuses what is no http or https URL and answers through
    // the completion.
    m_host.startDownload(kind, url, pictureSettings(call.data));
}

void RemoteJsonCommands::addPrintFile(const Call &call)
{
    const QString given = RemoteMessage::text(call.data, "path");
    // The suffix is taken from the peer's own text before any file is looked up, and its case
    // counts: "job.prn" passes, "job.PRN" does not.
    const QString suffix = QFileInfo(given).suffix();
    if (suffix != QLatin1String("prn") && suffix != QLatin1String("prt"))
        return call.answer({{str("ret"), false}, {str("path"), given}, {str("message"), str("format error!")}});
    // A file that is not there, or not the peer's to name, makes no task.
    const QString path = m_host.remoteFiles().peerFile(given);
    QString refusal;
    // An empty uuid is the sign of failure for both causes. When the path was not accepted the
    // host is not asked, refusal stays empty and the general message is sent.
    const QString uuid = path.isEmpty() ? QString() : m_host.addPrintFile(path, &refusal);
    if (uuid.isEmpty())
        return call.answer({{str("ret"), false}, {str("path"), given}, {str("uuid"), QString()},
                            {str("message"), refusal.isEmpty() ? str("The task create error!") : refusal}});
    // The path goes back as the peer wrote it, not as the resolved one.
    call.answer({{str("ret"), true}, {str("path"), given}, {str("uuid"), uuid}});
}

void RemoteJsonCommands::printStart(const Call &call)
{
    const QString uuid = RemoteMessage::text(call.data, "uuid");
    // Tested before the uuid, so a busy device is what the peer hears of even when it named no
    // task.
    if (m_host.printBusy())
        return call.answer(retMessage(false, "Device is busy!"));
    if (uuid.isEmpty())
        return call.answer(retMessage(false, "Task not found!"));
    // Answered once the start has been tried, with what stopped it.
    const QString refused = m_host.startTask(uuid);
    if (!refused.isEmpty())
        return call.answer(retMessage(false, refused));
    // Only a start that succeeded turns the reports on, and only for the server channel;
    // printCancel() turns them off again.
    if (call.channel == WebSocketServer)
        m_host.setPrintReports(true);
    call.answer(retMessage(true, "Print start."));
}

void RemoteJsonCommands::printPause(const Call &call)
{
    const QString uuid = RemoteMessage::text(call.data, "uuid");
    // The mask 0x380000 covers three bits, 0x80000, 0x100000 and 0x200000; any one of them lets
    // the command through.
    if (!(status() & RemoteDevice::kPrintInProgress))
        return call.answer(retMessage(false, "The device is not printing!"));
    // A task is named by its id, or by any text ending in "prn", which is not compared with the
    // running task. printCancel() accepts the id alone.
    if ((uuid.isEmpty() || uuid != m_host.printingTaskId()) && !uuid.endsWith(QLatin1String("prn")))
        return call.answer(retMessage(false, "The task is not printing!"));
    // This channel's only pause word: it stays a toggle.
    const bool ok = m_host.pauseOrContinue();
    call.answer(retMessage(ok, ok ? "Execution succeeded!" : "Execution failed!"));
}

void RemoteJsonCommands::printCancel(const Call &call)
{
    const QString uuid = RemoteMessage::text(call.data, "uuid");
    if (!(status() & RemoteDevice::kPrintInProgress))
        return call.answer(retMessage(false, "The device is not printing!"));
    if (uuid.isEmpty() || uuid != m_host.printingTaskId())
        return call.answer(retMessage(false, "The task is not printing!"));
    // The status is read again, and the cancel is sent only while the 0x80000 bit is set. A print
    // that shows only the other progress bits counts as refused and is answered with "Execution
    // failed!".
    const Host::Cancel done = (status() & RemoteDevice::kPrinting) ? m_host.cancelPrint() : Host::Cancel::Refused;
    // Too late: the print has ended, as a cancel a moment later is told.
    if (done == Host::Cancel::AlreadyEnded)
        return call.answer(retMessage(false, "The device is not printing!"));
    const bool ok = done == Host::Cancel::Stopped;
    // Only an accepted cancel ends the print reports.
    if (ok && call.channel == WebSocketServer)
        m_host.setPrintReports(false);
    call.answer(retMessage(ok, ok ? "Execution succeeded!" : "Execution failed!"));
}

void RemoteJsonCommands::setPrintParameters(const Call &call)
{
    Data answer = retOnly(true);
    for (const char *key : {"XMargin", "YMargin"}) {
        const QString text = RemoteMessage::text(call.data, key);
        // A missing or empty key leaves the stored value as it was, so one margin can be set
        // without the other. Only the keys that were set appear in the answer.
        if (text.isEmpty())
            continue;
        // The host's table takes the text as GBK bytes, while the answer carries a number: "12.5"
        // is stored as text and returned as 12.5.
        m_host.printParameters()[key] = trelvo::text::toGbk(text);
        answer.insert(str(key), text.toDouble());
    }
    call.answer(answer);
}

// Handles the commands whose server form differs from dispatch() or that only the server has. True
// means the command has been dealt with, refusals included; false sends it on to dispatch(), so it
// must not be returned after an answer.
bool RemoteJsonCommands::serverCommand(const Call &call)
{
    const QString &name = call.name;
    const RemoteDevice device(m_host.deviceHandle());
    if (name == QLatin1String("connect_state")) {
        // Here "ret" itself is the connection state; there is no separate "state" key as in
        // dispatch().
        call.answer(retOnly(device.isValid()));
    } else if (name == QLatin1String("device_state")) {
        bool ok = false;
        const unsigned word = status(&ok);
        call.answer({{str("ret"), ok}, {str("state"), QString::number(word, 16)}});
    } else if (name == QLatin1String("get_motor")) {
        const QString motor = RemoteMessage::text(call.data, "motor");
        double pos = 0;
        // The length test comes first and keeps at(0) off an empty string. A failed query leaves
        // "pos" at 0.
        const bool ok = motor.size() == 1 && device.position(motor.at(0).toLatin1(), &pos);
        call.answer({{str("motor"), motor}, {str("ret"), ok}, {str("pos"), pos}});
    } else if (name == QLatin1String("task_clear")) {
        call.answer(retOnly(m_host.clearTasks()));
    } else if (name == QLatin1String("upload_file")) {
        uploadFile(call);
    } else if (name == QLatin1String("add_print_file")) {
        // Unlike addPrintFile(), the path is resolved first: a missing file gets its own message,
        // and the suffix checked is that of the real file.
        const QString path = m_host.remoteFiles().peerFile(RemoteMessage::text(call.data, "path"));
        const QString suffix = QFileInfo(path).suffix();
        // Starts out as a failure, so the refusing branches only add their message.
        Data answer{{str("ret"), false}, {str("uuid"), QString()}};
        if (path.isEmpty()) {
            answer.insert(str("message"), str("File not exits!"));
        } else if (suffix != QLatin1String("prn") && suffix != QLatin1String("prt")) {
            answer.insert(str("message"), str("The file format is incorrect!"));
        } else {
            QString refusal;
            const QString uuid = m_host.addPrintFile(path, &refusal);
            answer.insert(str("ret"), !uuid.isEmpty());
            answer.insert(str("uuid"), uuid);
            answer.insert(str("message"), !uuid.isEmpty()       ? str("Add file successed!")
                                          : refusal.isEmpty() ? str("Add file error!")
                                                              : refusal);
        }
        call.answer(answer);
    } else if (name == QLatin1String("print_start")) {
        printStart(call);
    } else if (name == QLatin1String("print_pause") || name == QLatin1String("print_resume")) {
        const bool pause = name == QLatin1String("print_pause");
        const QString uuid = RemoteMessage::text(call.data, "uuid");
        // answer() returns nothing, so the comma supplies the true. Returning false would send
        // "print_pause" on to dispatch() and answer it twice.
        if (!(status() & RemoteDevice::kPrintInProgress))
            return call.answer(retMessage(false, "The device is not printing!")), true;
        // Resuming needs the id of the printing task; the looser "prn" ending is accepted for a
        // pause only.
        const bool named = (!uuid.isEmpty() && uuid == m_host.printingTaskId())
            || (pause && uuid.endsWith(QLatin1String("prn")));
        if (!named)
            return call.answer(retMessage(false, "The task is not printing!")), true;
        // Each word asks for its own state.
        const bool ok = m_host.pauseTowards(pause);
        call.answer(retMessage(ok, ok ? "Execution succeeded!" : "Execution failed!"));
    } else if (name == QLatin1String("print_cancel")) {
        printCancel(call);
    } else if (name == QLatin1String("report_rip_progress")) {
        call.answer(m_host.ripReport());
    } else if (name == QLatin1String("report_print_progress")) {
        call.answer(m_host.printReport(RemoteMessage::text(call.data, "uuid")));
    } else if (name == QLatin1String("get_mac_address")) {
        const QString mac = m_host.macAddress();
        call.answer({{str("ret"), !mac.isEmpty()}, {str("mac_address"), mac}, {str("message"), QString()}});
    } else {
        return false;
    }
    return true;
}

// Starts a job for a file this client uploaded before. The client's set is pruned first, then the
// name is looked up in it, and only a name found there is resolved to a path.
void RemoteJsonCommands::uploadFile(const Call &call)
{
    // Only a file that this client's own upload put in "temp": another
    // peer's upload in flight, or a picture kept there, is no one's to name.
    QSet<QString> &own = m_uploads[call.client];
    // Drops names whose file is gone from "temp", for instance after an earlier job. erase()
    // returns the next element, so the iterator moves on once in either case.
    for (auto it = own.begin(); it != own.end();)
        it = RemoteFiles::uploadedFile(m_host.appDir(), *it).isEmpty() ? own.erase(it) : std::next(it);
    const QString name = RemoteMessage::text(call.data, "fileName");
    const QString path = own.contains(name) ? RemoteFiles::uploadedFile(m_host.appDir(), name) : QString();
    // The lookup by [] creates an empty set for a client that had none; removing it keeps
    // m_uploads from growing with each such client. The reference own is invalid after this, so
    // nothing below may use it.
    if (own.isEmpty())
        m_uploads.remove(call.client);
    if (path.isEmpty() && !name.isEmpty())
        XLOG_WARN(QStringLiteral("upload_file refused: %1 is no upload of this client").arg(name));
    if (path.isEmpty())
        return call.answer({{str("ret"), false}, {str("uuid"), QString()}, {str("message"), str("Receive failed!")}});
    if (!isPicture(path))
        return call.answer(retMessage(false, "The file format is incorrect!"));
    // The path is passed a second time as the file to remove after the job, unlike addPicture(),
    // which passes none.
    ripPicture(call, RipCompletion::ServerUpload, path, path);
}
