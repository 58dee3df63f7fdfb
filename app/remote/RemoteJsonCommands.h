#pragma once
#include "AxisJog.h"
#include "PictureDownloads.h"
#include "RipCompletion.h"
#include "TrelvoPrinter.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <string>

class RemoteFiles;

// The JSON commands of the serial line, the WebSocket client and the UDP
// JSON datagrams: {"command": name, "data": {...}} in, one reply out on the
// channel that asked. The handlers act through the window's operator paths
// (the Host); what they read of the board they read over its handle.
class RemoteJsonCommands
{
public:
    enum Channel { Serial, WebSocketClient, UdpJson, WebSocketServer };

    // What the commands ask of the main window.
    class Host
    {
    public:
        virtual TLHANDLE deviceHandle() = 0;
        virtual bool toggleAxis(AxisJog::Axis axis) = 0;
        virtual bool clean() = 0;
        // The flash button's toggle; false without a device or when the
        // board was not switched.
        virtual bool flash() = 0;
        // Whether a print runs, its end taken first when the board has ended it.
        virtual bool printBusy() = 0;
        // Empties the task list; false, and nothing cleared, while a print runs.
        virtual bool clearTasks() = 0;
        // 0 idle, 1 running (progress set), 2 ended; -1 without a RIP dialog.
        virtual int ripState(double *progress) = 0;
        // Rips picture into prnPath for a command; the answer comes as the
        // job ends. False when the job did not start (nothing will answer).
        // removeAfter: a picture this program stored for the job, or empty.
        virtual bool startRip(RipCompletion::Kind kind, const QString &picture, const QString &prnPath,
                              const PictureDownloads::Settings &settings, const QString &removeAfter,
                              const std::function<void(const QJsonObject &)> &reply) = 0;
        virtual void startDownload(RipCompletion::Kind kind, const QUrl &url,
                                   const PictureDownloads::Settings &settings) = 0;
        // Adds a print file through the add-file road: the id of the task it
        // made, empty when it made none; refusal gets why a file refused for
        // what it is was not added, in the peer's words (else empty).
        virtual QString addPrintFile(const QString &path, QString *refusal = nullptr) = 0;
        // Makes the task's row current and starts it: empty when it was
        // sent, else why not, in the peer's words.
        virtual QString startTask(const QString &uuid) = 0;
        virtual QString printingTaskId() = 0;
        // The pause button: pauses a running print, continues a paused one.
        // False when the board refused or the stop worker is busy.
        virtual bool pauseOrContinue() = 0;
        // Pauses (true) or continues (false); a print already so stays so.
        // False when the board refused or the stop worker is busy.
        virtual bool pauseTowards(bool paused) = 0;
        // Stops the running print, which then ends as canceled (Stopped);
        // Refused when the board refused the stop or the stop worker is
        // busy; AlreadyEnded when the stop reached the board after the
        // print's end, which leaves the print as the board ended it.
        enum class Cancel { Stopped, Refused, AlreadyEnded };
        virtual Cancel cancelPrint() = 0;
        virtual void answerDialog(bool ok) = 0;
        virtual std::map<std::string, std::string> &printParameters() = 0;
        virtual const RemoteFiles &remoteFiles() = 0;
        virtual int taskCount() = 0;
        // The WebSocket server's reports: the RIP's and the printing task's
        // (or uuid's) report data, and their 1000 ms timers.
        virtual QJsonObject ripReport() = 0;
        virtual QJsonObject printReport(const QString &uuid) = 0;
        virtual void setRipReports(bool on) = 0;
        virtual void setPrintReports(bool on) = 0;
        virtual QString appDir() = 0;
        virtual QString macAddress() = 0;
        // Whether the program may not go now (said on its screen too): why,
        // in English; empty when it may.
        virtual QString leaveRefusal(const QString &command) = 0;
        // After the reply has left: leave, restart, or power off / reboot the PC.
        virtual void exitApp() = 0;
        virtual void restartApp() = 0;
        virtual void powerOff(bool reboot) = 0;

    protected:
        ~Host() = default;
    };

    // A reply message, {"command": ..., "data": ...}.
    using Reply = std::function<void(const QJsonObject &message)>;

    explicit RemoteJsonCommands(Host &host);

    // Runs the command on the channel; false (nothing run, nothing answered)
    // for a name that channel does not know. A WebSocket-client command is
    // selected by its number (remoteCommandIds). client: the WebSocket
    // server's client that sent it.
    bool run(Channel channel, const QJsonObject &command, const Reply &reply, quint64 client = 0);
    // The WebSocket server's client stored fileName (in "temp") by its binary
    // upload: the name becomes that client's, and is ripped as "upload_file".
    // A text "upload_file" names only files of its own client's uploads.
    bool runUpload(quint64 client, const QString &fileName, int size, const Reply &reply);
    static bool knows(Channel channel, const QString &name);

    // The "code" of a UDP JSON reply when the board is not there, and when
    // its action query failed; otherwise it is the motor command's result.
    static constexpr int kUdpNoDevice = 11;
    static constexpr int kUdpQueryFailed = 2;

    // The reply as the serial line and the WebSocket client send it.
    static QString toText(const QJsonObject &message);

private:
    struct Call
    {
        Channel channel;
        QString name;
        QJsonObject data;
        Reply reply;
        quint64 client = 0;
        void answer(const QJsonObject &data) const;
    };
    void dispatch(const Call &call);
    // UDP JSON's one command: the request itself comes back with "code".
    void udpMotorXLeft(const QJsonObject &request, const Reply &reply);
    void motor(const Call &call, AxisJog::Axis axis);
    void setMotor(const Call &call);
    void printInfo(const Call &call);
    void ripInfo(const Call &call);
    void addPicture(const Call &call);
    void addNetworkPicture(const Call &call);
    void addPrintFile(const Call &call);
    void printStart(const Call &call);
    void printPause(const Call &call);
    void printCancel(const Call &call);
    bool serverCommand(const Call &call);
    void uploadFile(const Call &call);
    void ripPicture(const Call &call, RipCompletion::Kind kind, const QString &path, const QString &removeAfter);
    void setPrintParameters(const Call &call);
    unsigned status(bool *ok = nullptr) const;

    Host &m_host;
    // The names each WebSocket server client's uploads stored.
    QHash<quint64, QSet<QString>> m_uploads;
};
