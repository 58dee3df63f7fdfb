// The WebSocket server in a thread of its own, with clients on loopback and
// the main window's side played by the test.
#include "DeviceFixture.h"
#include "RemotePeers.h"
#include "TLDialog.h"
#include "TLErrorMsgWork.h"
#include "WebSocketServerWorker.h"
#include "WebSocketUpload.h"

#include <QDir>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One text the worker passed on, with the id of the client that sent it. Tests give that id back
// to reply(), so an answer can be aimed at one connection.
struct Received
{
    QString text;
    quint64 client;
};

// One uploadStored signal. The size is the number the upload's header states, not a count of the
// stored bytes: a header saying 10 over 31 bytes of content gives 10 here.
struct Stored
{
    QString fileName;
    int size;
    quint64 client;
};

using Client = remote_test::WebSocketPeer;

// The worker lives in its own thread, while the tests and both vectors belong to the main thread.
// Tests see results by waiting on a condition, not by calling into the worker and reading on at
// once.
class WebSocketServerTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // Set ahead of start(), which hands the limits to the worker once. A test that wants other
        // values calls stop(), changes them and calls start() again.
        limits.handshakeTimeoutMs = 300;
        limits.pingIntervalMs = 60000; // the liveliness test sets its own
        limits.maxClients = 3;
        limits.maxUploadBytes = 4 * 1024 * 1024;
        start();
    }

    void TearDown() override
    {
        stop();
        DeviceFixture::TearDown();
    }

    // Builds a fresh worker from the current limits, clock and peer filter. Clients ask it for its
    // port, so no test relies on a fixed number.
    void start(const RemotePeerFilter &peers = RemotePeerFilter())
    {
        worker = new WebSocketServerWorker(0);
        worker->setAppDir(appDir());
        worker->setLimits(limits);
        worker->setPeerFilter(peers);
        if (clock)
            worker->setClock(clock);
        // Configuration comes first, while the worker still belongs to this thread and nothing
        // else can be reading it. After the move its slots run in the server's thread,
        // startServer() among them.
        worker->moveToThread(&thread);
        QObject::connect(&thread, &QThread::started, worker, &WebSocketServerWorker::startServer);
        // With qApp as the context, the lambda is queued to the main thread. The vectors are
        // therefore filled only while the test processes events, and they need no lock.
        QObject::connect(worker, &WebSocketServerWorker::messageReceived, qApp,
                         [this](const QString &t, quint64 c) { received.push_back({t, c}); });
        QObject::connect(worker, &WebSocketServerWorker::uploadStored, qApp,
                         [this](const QString &n, int size, quint64 c) { stored.push_back({n, size, c}); });
        thread.start();
        // A failed ASSERT leaves this helper only, so the calling test would still run on.
        ASSERT_TRUE(waitUntil([this] { return worker->listeningPort() != 0; }));
    }

    // Ends the worker but keeps the fixture's limits, clock and vectors. The same QThread object
    // is started again by start(); the connections to the old worker vanish with it.
    void stop()
    {
        // Deleted as its thread finishes: a queued call could still be
        // waiting when the thread's loop ends, and the worker would leak.
        QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
        // quit() only asks the event loop to end. wait() must follow, because the worker is
        // deleted in that thread just before it finishes, and the pointer is stale from then on.
        thread.quit();
        thread.wait();
        worker = nullptr;
    }

    std::unique_ptr<Client> connectClient()
    {
        auto c = std::make_unique<Client>(worker->listeningPort());
        EXPECT_TRUE(c->connected());
        return c;
    }

    // As the main window answers: through the worker's own thread.
    void reply(const QString &text, quint64 client)
    {
        // The slot is looked up by name and argument types at run time. Renaming it or changing a
        // parameter type still compiles, and shows up only as a reply that does not come.
        QMetaObject::invokeMethod(worker, "sendReply", Qt::QueuedConnection, Q_ARG(QString, text),
                                  Q_ARG(quint64, client));
    }
    void report(const QString &text)
    {
        QMetaObject::invokeMethod(worker, "sendMessage", Qt::QueuedConnection, Q_ARG(QString, text));
    }

    // A pass of the idle check at nowMs, in the worker's thread.
    void checkIdle(qint64 nowMs)
    {
        // Blocks until the pass has run, so its decisions are made when this returns. The closing
        // itself reaches the client later and has to be waited for. Called from the worker's own
        // thread, this would deadlock.
        QMetaObject::invokeMethod(
            worker, [this, nowMs] { worker->checkIdle(nowMs); }, Qt::BlockingQueuedConnection);
    }

    WebSocketServerWorker::Limits limits;
    std::function<qint64()> clock; // the worker's own when empty
    WebSocketServerWorker *worker = nullptr;
    QThread thread;
    std::vector<Received> received;
    std::vector<Stored> stored;
};

// The header must end where another member may follow, after a comma or an opening brace. The
// spaces around the colon belong to the marker: the row with "bytes":"abc" below is refused for
// lacking them.
QByteArray upload(const QByteArray &header, const QByteArray &content)
{
    return header + "\"bytes\" : \"" + content + "\"}}";
}

// The resident memory of this process, the server's thread included, in KiB.
qint64 residentKiB()
{
    // This file exists on Linux only. Elsewhere the function gives -1, which the caller's check
    // for a positive value turns into a failure instead of a meaningless comparison.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

TEST_F(WebSocketServerTest, ErrorInfoIsTheLastDeviceError)
{
    auto c = connectClient();
    c->send("{\"command\":\"get_error_info\"}");
    // The key "indedx" is what goes over the wire. Correcting its spelling on one side alone would
    // break the match.
    EXPECT_EQ(c->nextReply(), QJsonDocument::fromJson("{\"command\":\"get_error_info\",\"data\":{\"code\":0,"
                                                      "\"indedx\":0,\"message\":\"\",\"ret\":false}}")
                                  .object());

    // An error raised on the board, taken by the device-error worker.
    openReady();
    const int index = tlsimPushError(4021, "Ink low, refill tank 2", "OK", "Cancel");
    TLErrorMsgWork errors;
    // The pushed error becomes visible to the server only once this has fetched it. Without the
    // call the second request would still describe no error.
    errors.checkInterface();
    c->send("{\"command\":\"get_error_info\",\"data\":{}}");
    const QJsonObject data = c->nextReply().value("data").toObject();
    EXPECT_EQ(data.value("ret").toBool(), true);
    EXPECT_EQ(data.value("indedx").toInt(), index);
    EXPECT_EQ(data.value("code").toInt(), 4021);
    EXPECT_EQ(data.value("message").toString(), "Ink low, refill tank 2");
    EXPECT_TRUE(received.empty()); // answered in the server's thread alone
}

TEST(WebSocketErrorInfoTest, TheTextIsSplitAtItsFirstTwoHashesOnly)
{
    struct Row
    {
        const char *info;
        bool ret;
        int index;
        int code;
        const char *message;
    };
    // Only an empty text means that there is no error. Parts that are missing or not numeric
    // become 0 or an empty message while ret stays true, so "x#y#z" gives index 0, code 0 and
    // message "z". Hashes after the second one stay in the message.
    const Row rows[] = {
        {"", false, 0, 0, ""},
        {"3#4021#Ink low", true, 3, 4021, "Ink low"},
        {"3#4021#Ink # low #2", true, 3, 4021, "Ink # low #2"},
        {"3#4021#", true, 3, 4021, ""},
        {"x#y#z", true, 0, 0, "z"},
        {"7", true, 7, 0, ""},
        {"7#8", true, 7, 8, ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.info);
        const QJsonObject reply = WebSocketServerWorker::errorInfoReply(QString::fromUtf8(r.info));
        EXPECT_EQ(reply.value("command").toString(), "get_error_info");
        EXPECT_EQ(reply.value("data").toObject(), (QJsonObject{{"ret", r.ret},
                                                               {"indedx", r.index},
                                                               {"code", r.code},
                                                               {"message", QString::fromUtf8(r.message)}}));
    }
}

TEST_F(WebSocketServerTest, SetErrorInfoValueAnswersTheOpenMessageBox)
{
    TLDialog::showMessage("Question", "Ink low", "OK", true, "Cancel", false, 0);
    ASSERT_TRUE(TLDialog::isOpen());
    auto c = connectClient();
    c->send("{\"command\":\"set_error_info_value\",\"data\":{\"value\":true}}");
    EXPECT_EQ(c->nextReply(), QJsonDocument::fromJson("{\"command\":\"set_error_info_value\","
                                                      "\"data\":{\"ret\":true,\"value\":true}}")
                                  .object());
    // The reply does not wait for the box to close, so the closing is awaited separately.
    EXPECT_TRUE(waitUntil([] { return !TLDialog::isOpen(); }));
    // With no box open, and a value that is no bool: still answered.
    c->send("{\"command\":\"set_error_info_value\",\"data\":{\"value\":\"yes\"}}");
    EXPECT_EQ(c->nextReply().value("data").toObject(), (QJsonObject{{"ret", true}, {"value", false}}));
}

TEST_F(WebSocketServerTest, RepliesReachTheAskerAndReportsTheNewestOpenClient)
{
    // The order of these two connections matters: the second is the newest and so the one that
    // gets reports.
    auto first = connectClient();
    auto second = connectClient();
    const QByteArray clean = "{\"command\":\"clean\",\"extra\":[1]}";
    first->send(clean);
    ASSERT_TRUE(waitUntil([this] { return received.size() == 1; }));
    EXPECT_EQ(received[0].text, QString::fromUtf8(clean)); // unchanged
    reply("{\"command\":\"clean\",\"data\":{\"ret\":true}}", received[0].client);
    EXPECT_EQ(first->nextReply().value("command").toString(), "clean");
    report("{\"command\":\"report_print_progress\"}");
    EXPECT_EQ(second->nextReply().value("command").toString(), "report_print_progress");
    // The first client has taken its own reply already, so a report sent to every client would be
    // left over here.
    EXPECT_TRUE(first->texts.isEmpty());

    // The newest goes: its socket is freed and reports reach the one left.
    second->socket.close();
    // The report must not be sent before the worker has noticed the close, or the closing client
    // could still count as the newest.
    ASSERT_TRUE(waitUntil([this] { return worker->clientCount() == 1; }));
    report("{\"command\":\"report_rip_progress\"}");
    EXPECT_EQ(first->nextReply().value("command").toString(), "report_rip_progress");
    // A reply to a client that has gone is dropped, logged.
    first->send(clean);
    ASSERT_TRUE(waitUntil([this] { return received.size() == 2; }));
    first->socket.close();
    ASSERT_TRUE(waitUntil([this] { return worker->clientCount() == 0; }));
    // The id outlives its connection. It was noted while the client was there and is used after
    // the count fell to 0.
    reply("{}", received[1].client);
    EXPECT_TRUE(waitUntil([this] { return log().contains("reply dropped: its client has gone"); }));
}

TEST_F(WebSocketServerTest, BadTextsAreLoggedAndTheServerGoesOn)
{
    auto c = connectClient();
    // One connection's messages are handled in order. Once the third has arrived, the two bad ones
    // before it have been dealt with, and the log can be read without another wait.
    c->send("clean");
    c->send("[1,2]");
    c->send("{\"command\":\"motor_x_left\"}");
    ASSERT_TRUE(waitUntil([this] { return received.size() == 1; }));
    EXPECT_EQ(received[0].text, "{\"command\":\"motor_x_left\"}");
    const QString text = log();
    EXPECT_TRUE(text.contains("WebSocket message parse failed! -clean"));
    EXPECT_TRUE(text.contains("WebSocket message conversion failed! -[1,2]"));
    // A text that cannot be understood gets no answer at all, only its log line.
    EXPECT_TRUE(c->texts.isEmpty());
}

TEST_F(WebSocketServerTest, AnUploadIsStoredInTempAndAnnouncedWithItsClientNotAsText)
{
    auto c = connectClient();
    // Bytes that look like the marker's end, a NUL among them: the marker is found in raw bytes.
    static const char head[] = "\x89PNG\r\n\0\x01\"}}bytes\" : \"";
    // The explicit length keeps the NUL inside the array and drops only the terminator. That makes
    // 21 bytes, and with the ten 0xFF bytes 31, none of which may be cut or converted.
    const QByteArray content = QByteArray(head, sizeof head - 1) + QByteArray(10, '\xff');
    c->socket.sendBinaryMessage(
        upload("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",\"size\":10,", content));
    ASSERT_TRUE(waitUntil([this] { return stored.size() == 1; }));
    EXPECT_EQ(stored[0].size, 10); // as the header says
    // The same client's text names the same client; the upload itself was no text.
    c->send("{\"command\":\"clean\"}");
    ASSERT_TRUE(waitUntil([this] { return received.size() == 1; }));
    EXPECT_EQ(received[0].text, "{\"command\":\"clean\"}");
    // Both signals must carry the same id, so that whoever handles a later command can tell which
    // client's file it refers to.
    EXPECT_EQ(stored[0].client, received[0].client);
    const QString name = stored[0].fileName;
    // Seventeen digits are the date and time down to the millisecond: 8 for the date, 6 for the
    // time, 3 for the milliseconds.
    EXPECT_TRUE(QRegExp("\\d{17}\\.png").exactMatch(name)) << name.toStdString();
    QFile file(appDir() + "/temp/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

TEST_F(WebSocketServerTest, BrokenUploadsAreLoggedAndStoreNothing)
{
    struct Row
    {
        const char *what;
        QByteArray message;
        const char *logged; // "" for a silent drop
    };
    // The rows go through the checks in turn: finding the marker, the command, then the suffix. A
    // slash, nine letters and an absent suffix are all refused.
    const Row rows[] = {
        {"no marker", "{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",\"bytes\":\"abc\"}}",
         "Byte stream to JSON failed!"},
        {"not an upload", upload("{\"command\":\"clean\",\"data\":{\"suffix\":\"png\",", "abc"), ""},
        {"a path for a suffix", upload("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"/../../x\",", "abc"),
         "suffix \"/../../x\" refused"},
        {"a long suffix", upload("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"abcdefghi\",", "abc"),
         "suffix \"abcdefghi\" refused"},
        {"no suffix", upload("{\"command\":\"upload_file\",\"data\":{", "abc"), "suffix \"\" refused"},
    };
    auto c = connectClient();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        c->socket.sendBinaryMessage(r.message);
        // A command after it arrives: the broken upload was handled before.
        c->send("{\"command\":\"clean\"}");
        ASSERT_TRUE(waitUntil([this] { return !received.empty(); }));
        EXPECT_EQ(received.back().text, "{\"command\":\"clean\"}");
        // Emptied for the next row, whose wait would otherwise be satisfied by this row's command.
        received.clear();
        if (*r.logged) {
            EXPECT_TRUE(log().contains(r.logged)) << log().toStdString();
        }
    }
    // A temp directory that was never created lists as empty too, so this holds whether or not the
    // worker made one.
    EXPECT_TRUE(QDir(appDir() + "/temp").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(stored.empty());
}

TEST_F(WebSocketServerTest, AMessageOverTheLimitsClosesItsConnection)
{
    auto c = connectClient();
    // The content alone fills the limit of 4 * 1024 * 1024 = 4194304 bytes, so the header around
    // it takes the message over.
    c->socket.sendBinaryMessage(upload("{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",",
                                       QByteArray(int(limits.maxUploadBytes), 'x')));
    EXPECT_TRUE(waitUntil([&] { return c->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(waitUntil([this] { return log().contains("closed: a message longer than 4194304 bytes"); }));
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(QDir(appDir() + "/temp").entryList(QDir::Files).isEmpty());
    // The server goes on.
    auto next = connectClient();
    next->send("{\"command\":\"clean\"}");
    EXPECT_TRUE(waitUntil([this] { return received.size() == 1; }));
}

TEST_F(WebSocketServerTest, FramesAndTextsBeyondTheirLimitsCloseTheConnectionAsTheyCome)
{
    using namespace remote_test;
    stop();
    limits.maxTextBytes = 16 * 1024;
    // The raw peer leaves the server's close frame unanswered. The grace time is what ends such a
    // connection, and 200 ms keeps each row short.
    limits.closeGraceMs = 200;
    start();
    // The opening fragment has 12 bytes and each continuation 1024. After fifteen the sum is
    // 15372; the sixteenth makes it 16396, over 16384. No fragment is marked final, so the server
    // has to add up the sizes as they arrive.
    QByteArray manyTextFrames = wsFrame(kTextFrame, false, "{\"command\":\"", true);
    for (int i = 0; i < 20; ++i)
        manyTextFrames += wsFrame(kContinuationFrame, false, QByteArray(1024, 'a'), true);
    struct Row
    {
        const char *what;
        QByteArray bytes; // sent after the handshake; never a whole message
    };
    // The first row announces 4194305 bytes but sends 64 KiB, so only the announced length can
    // give it away. The last holds 8192 characters of three bytes each: 24590 bytes with its
    // wrapper, though just 8206 characters.
    const Row rows[] = {
        {"the start of a binary frame announced longer than an upload",
         wsFrame(kBinaryFrame, true, QByteArray(64 * 1024, 'x'), true, limits.maxUploadBytes + 1)},
        {"text frames that outgrow the text limit", manyTextFrames},
        {"one text frame longer than the text limit",
         wsFrame(kTextFrame, false, QByteArray(limits.maxTextBytes + 1, 'a'), true)},
        {"a text frame within the limit in characters, beyond it in bytes",
         wsFrame(kTextFrame, true,
                 "{\"command\":\"" + QString(int(limits.maxTextBytes) / 2, QChar(0x4E2D)).toUtf8() + "\"}", true)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        RawWebSocketPeer peer(worker->listeningPort());
        ASSERT_TRUE(peer.statusLine().startsWith("HTTP/1.1 101"));
        peer.send(r.bytes);
        EXPECT_EQ(peer.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        // It need not answer the close: it is cut off.
        EXPECT_TRUE(waitUntil([&] { return peer.socket.state() == QAbstractSocket::UnconnectedState; }));
        // The count must be back at 0 before the next row, so that each peer meets a server with
        // no other connection.
        EXPECT_TRUE(waitUntil([this] { return worker->clientCount() == 0; }));
        EXPECT_TRUE(received.empty());
    }
    // One text message at the limit is whole and goes on; the server serves on.
    auto c = connectClient();
    // The JSON around the padding takes 28 bytes, so the whole text is exactly 16384. The limit is
    // inclusive: this length passes, one byte more does not.
    const QByteArray atLimit = "{\"command\":\"clean\",\"pad\":\"" + QByteArray(16 * 1024 - 28, ' ') + "\"}";
    ASSERT_EQ(atLimit.size(), limits.maxTextBytes);
    c->send(atLimit);
    ASSERT_TRUE(waitUntil([this] { return received.size() == 1; }));
    EXPECT_EQ(received[0].text.toUtf8(), atLimit);
    // So is one in fragments with a ping between them.
    RawWebSocketPeer peer(worker->listeningPort());
    ASSERT_TRUE(peer.statusLine().startsWith("HTTP/1.1 101"));
    // Control frames may come between the fragments of a message. The ping must neither end the
    // text nor add to it, and the two parts, cut at byte 100, must join unchanged.
    peer.send(wsFrame(kTextFrame, false, atLimit.left(100), true) + wsFrame(kPingFrame, true, "p", true)
              + wsFrame(kContinuationFrame, true, atLimit.mid(100), true));
    ASSERT_TRUE(waitUntil([this] { return received.size() == 2; }));
    EXPECT_EQ(received[1].text.toUtf8(), atLimit);
}

TEST_F(WebSocketServerTest, ATextFrameAnnouncedLongIsRefusedByItsHeaderNotHeld)
{
    using namespace remote_test;
    stop();
    limits.maxUploadBytes = 256 * 1024 * 1024; // as shipped: the WebSocket itself takes frames this long
    limits.closeGraceMs = 200;
    start();
    // Chosen below the upload limit of 256 MiB and far above the text limit, so the refusal has to
    // come from the rule for text frames and not from the general limit on frames.
    constexpr qint64 kAnnounced = 200 * 1024 * 1024;
    constexpr qint64 kStreamed = 32 * 1024 * 1024; // of its payload, at most
    struct Row
    {
        const char *what;
        QByteArray head;
        bool withHandshake; // in the same write as the handshake
    };
    // Each head is a frame header with a length but no payload. The row sent with the handshake
    // covers bytes that are already waiting when the connection becomes a WebSocket, and the last
    // row a continuation with nothing to continue.
    const Row rows[] = {
        {"a text frame", wsFrame(kTextFrame, true, {}, true, kAnnounced), false},
        {"a text frame sent with the handshake", wsFrame(kTextFrame, true, {}, true, kAnnounced), true},
        {"the continuation of a text message",
         wsFrame(kTextFrame, false, "{\"command\":", true) + wsFrame(kContinuationFrame, true, {}, true, kAnnounced),
         false},
        {"a continuation of no message", wsFrame(kContinuationFrame, true, {}, true, kAnnounced), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Measured anew for each row, so that growth left by an earlier row is not counted against
        // this one.
        const qint64 before = residentKiB();
        ASSERT_GT(before, 0);
        RawWebSocketPeer peer(worker->listeningPort(), QByteArray(), r.withHandshake ? r.head : QByteArray());
        ASSERT_TRUE(peer.statusLine().startsWith("HTTP/1.1 101"));
        if (!r.withHandshake)
            peer.send(r.head);
        // Up to 32 MiB, or 32768 KiB, are offered against an allowed growth of 8192 KiB. The gap
        // leaves room for ordinary allocations and still exposes a server that buffers the
        // payload.
        const qint64 sent = peer.stream(kStreamed);
        // Held, the frame would have grown the server by all that was streamed.
        EXPECT_LT(residentKiB() - before, 8 * 1024) << sent << " bytes streamed";
        EXPECT_EQ(peer.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
        EXPECT_TRUE(waitUntil([&] { return peer.socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(waitUntil([this] { return worker->clientCount() == 0; }));
    }
    // This test leaves maxTextBytes alone, so the 65536 is the worker's default. Changing that
    // default means changing these two texts.
    EXPECT_TRUE(log().contains("closed: a text message longer than 65536 bytes"));
    EXPECT_TRUE(log().contains("closed: a continuation of no message longer than 65536 bytes"));
    EXPECT_TRUE(received.empty());
}

TEST_F(WebSocketServerTest, UploadsUpToTheLimitAreStoredInOneFrameOrInFragments)
{
    using namespace remote_test;
    // The stated size of 1 is deliberately far from the real length: the stored file must hold the
    // whole content all the same.
    const QByteArray head = "{\"command\":\"upload_file\",\"data\":{\"suffix\":\"png\",\"size\":1,";
    // Building an upload with no content gives the length of the wrapping. Subtracting it makes
    // the finished message exactly as long as the limit, the largest that may pass.
    const QByteArray content(int(limits.maxUploadBytes) - upload(head, {}).size(), '\x89');
    const QByteArray message = upload(head, content);
    ASSERT_EQ(message.size(), limits.maxUploadBytes);
    const int half = message.size() / 2;
    struct Row
    {
        const char *what;
        QByteArray frames; // none: sent by a library client
    };
    // The same message travels three ways and must give the same file. The fragments matter
    // because neither half is over a limit or complete by itself.
    const Row rows[] = {
        {"one frame", wsFrame(kBinaryFrame, true, message, true)},
        {"fragments with a ping between", wsFrame(kBinaryFrame, false, message.left(half), true)
                                              + wsFrame(kPingFrame, true, "p", true)
                                              + wsFrame(kContinuationFrame, true, message.mid(half), true)},
        {"a library client's message", {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Each row reads stored[0], so entries from the row before must go first.
        stored.clear();
        if (r.frames.isEmpty()) {
            auto c = connectClient();
            c->socket.sendBinaryMessage(message);
            ASSERT_TRUE(waitUntil([this] { return stored.size() == 1; }));
        } else {
            RawWebSocketPeer peer(worker->listeningPort());
            ASSERT_TRUE(peer.statusLine().startsWith("HTTP/1.1 101"));
            peer.send(r.frames);
            ASSERT_TRUE(waitUntil([this] { return stored.size() == 1; }));
        }
        QFile file(appDir() + "/temp/" + stored[0].fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }
}

TEST_F(WebSocketServerTest, ClientsThatSendNothingAreClosedThoughTheyAnswerPings)
{
    stop();
    // Pings, and idle checks, each second: slack enough for a busy machine
    // to answer every ping.
    limits.pingIntervalMs = 1000;
    // The idle time spans more than two ping rounds. A client that answers them stays alive as far
    // as pings go and can be closed only for its silence.
    limits.idleMs = 2500;
    start();
    // As many as may connect, all silent: a library client answers pings by itself.
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < limits.maxClients; ++i)
        idle.push_back(connectClient());
    for (const auto &c : idle) {
        ASSERT_TRUE(waitUntil([&] { return c->socket.state() == QAbstractSocket::UnconnectedState; }));
        // The close code tells this end apart from a message that was too long, which gives
        // CloseCodeTooMuchData.
        EXPECT_EQ(c->socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
    }
    EXPECT_TRUE(log().contains("closed: no message for"));
    // Their places are free for one that speaks.
    auto next = connectClient();
    next->send("{\"command\":\"clean\"}");
    EXPECT_TRUE(waitUntil([this] { return received.size() == 1; }));
}

TEST_F(WebSocketServerTest, IdleTimeCountsFromTheLastMessage)
{
    stop();
    // Atomic because the test sets it in the main thread while the worker's thread reads it
    // through the clock.
    std::atomic<qint64> now{0};
    clock = [&now] { return now.load(); };
    limits.idleMs = 1000;
    start();
    auto quiet = connectClient();
    auto talking = connectClient();
    // The clock moves before the message is sent, so the talking client is marked at 900 while the
    // quiet one still counts from 0.
    now = 900;
    talking->send("{\"command\":\"clean\"}");
    ASSERT_TRUE(waitUntil([this] { return received.size() == 1; }));
    // At 999 the quiet client has been idle for 999 ms, one short of the limit, so both must stay.
    checkIdle(999);
    // There is no event to wait for when nothing should happen. The pause gives a wrongly started
    // close time to show in the count.
    QTest::qWait(50);
    EXPECT_EQ(worker->clientCount(), 2);
    // At 1500 the quiet client has been idle for 1500 ms and is closed, the other for 600 ms and
    // stays.
    checkIdle(1500);
    ASSERT_TRUE(waitUntil([&] { return quiet->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(talking->socket.state(), QAbstractSocket::ConnectedState);
    talking->send("{\"command\":\"clean\"}");
    EXPECT_TRUE(waitUntil([this] { return received.size() == 2; }));
}

TEST_F(WebSocketServerTest, OneAddressHoldsOnlyItsShareOfTheConnections)
{
    using namespace remote_test;
    stop();
    limits.maxClientsPerAddress = 2;
    start();
    auto a = connectClient();
    auto b = connectClient();
    RawWebSocketPeer third(worker->listeningPort());
    EXPECT_EQ(third.statusLine(), QByteArray()); // closed unanswered
    EXPECT_TRUE(log().contains("Client refused: 127.0.0.1 has 2 connections open"));
    // Another address still gets the last place.
    RawWebSocketPeer other(worker->listeningPort(), QByteArray(), QByteArray(), QHostAddress("127.0.0.2"));
    EXPECT_TRUE(other.statusLine().startsWith("HTTP/1.1 101"));
}

TEST(WebSocketUploadTest, UploadsOfOneMillisecondGetNamesOfTheirOwn)
{
    trelvo::test::TempDir dir;
    // A fixed time makes the names predictable and forces the clash that the test is about.
    const QDateTime now = QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0, 123));
    QString error;
    const QString temp = QString::fromStdString(dir.path()) + "/temp";
    EXPECT_EQ(WebSocketUpload::store(temp, "png", "a", now, &error), "20240101120000123.png");
    // Only the full name counts as a clash. The second png gets "_1", while the jpg of the same
    // millisecond needs no number.
    EXPECT_EQ(WebSocketUpload::store(temp, "png", "b", now, &error), "20240101120000123_1.png");
    EXPECT_EQ(WebSocketUpload::store(temp, "jpg", "c", now, &error), "20240101120000123.jpg");
    // The first file still holds its own content, so the second upload was written beside it and
    // not over it.
    EXPECT_EQ(trelvo::test::readFile(dir.file("temp/20240101120000123.png")), "a");
    // Only what a peer may name: ASCII letters and digits.
    for (const char *bad : {"", "p/g", "..", "p.g", "abcdefghi", "ｐｎｇ"})
        EXPECT_FALSE(WebSocketUpload::isSafeSuffix(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(WebSocketUpload::isSafeSuffix("TIF8"));
}

TEST_F(WebSocketServerTest, ClientsAreLimitedInNumberPeerHandshakeAndLiveliness)
{
    stop();
    // Pings come often enough for an unanswered one to end its connection within the five seconds
    // allowed below.
    limits.pingIntervalMs = 300;
    start();
    auto a = connectClient();
    auto b = connectClient();
    auto c = connectClient();
    // A fourth gets no handshake answer and is closed.
    QTcpSocket fourth;
    fourth.connectToHost(QHostAddress::LocalHost, worker->listeningPort());
    ASSERT_TRUE(waitUntil([&] { return fourth.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(fourth.readAll().isEmpty());
    EXPECT_TRUE(log().contains("Client refused: 3 clients are connected"));
    // Frees a place for the next two connections. At the full count of 3 they would be refused at
    // once, and neither timeout would be reached.
    c->socket.close();
    ASSERT_TRUE(waitUntil([this] { return worker->clientCount() == 2; }));

    // A connection that never finishes its handshake is closed.
    QTcpSocket silent;
    silent.connectToHost(QHostAddress::LocalHost, worker->listeningPort());
    ASSERT_TRUE(silent.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }, 5000));

    // A client that finished its handshake but answers no ping is closed; the
    // live ones, which answer, stay.
    QTcpSocket dead;
    dead.connectToHost(QHostAddress::LocalHost, worker->listeningPort());
    ASSERT_TRUE(dead.waitForConnected(3000));
    // The handshake is written by hand on a plain socket. No WebSocket code stands behind it, so
    // the pings that follow arrive as bytes nobody answers.
    dead.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return dead.bytesAvailable() > 0; }));
    EXPECT_TRUE(dead.readAll().startsWith("HTTP/1.1 101"));
    EXPECT_TRUE(waitUntil([&] { return dead.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(log().contains("closed: no answer to a ping"));
    // Both have been through the same ping rounds by now, so the missing answer cost only the dead
    // client its connection.
    EXPECT_EQ(a->socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(b->socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(WebSocketServerTest, PeersOutsideTheAllowListGetNoAnswer)
{
    stop();
    // The list names a single address, and it is not the loopback address the test connects from.
    start(RemotePeerFilter("10.0.0.7"));
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, worker->listeningPort());
    ASSERT_TRUE(peer.waitForConnected(3000));
    // Sending a request rules out a server that was merely waiting for one. The log line then
    // shows that the address was the reason for the close.
    peer.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(waitUntil([&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(peer.readAll().isEmpty());
    EXPECT_TRUE(log().contains("Client refused: 127.0.0.1 is not an allowed peer"));
}
