// The TCP raster server over loopback against the simulated board, with the
// window side faked.
#include "DeviceFixture.h"
#include "FakeRemoteWindow.h"
#include "JobTestNet.h"
#include "RipTcpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include <csignal>
#include <sys/resource.h>

namespace {

// Feeds raster streams to a RipTcpServer and checks what arrives in its temp folder, on the
// simulated board and in the calls the fake window records. The window's task count picks the
// path: with no task waiting, a stream is printed from memory as it arrives and also saved;
// otherwise it is only saved and announced as a task. The fixture opens the device, points window
// and server at one handle and starts the server on a free port. Board counts and recorded calls
// pile up, so tests that loop clear the calls and, after a memory print, restart the board.
const QDateTime kFixedTime = QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0, 123));

// Builds a 64-byte header followed by rows * planes * bytesPerLine raster bytes. For example, 6
// rows of 4 planes at 100 bytes give 64 + 2400 = 2464 bytes. With blank set, only the raster is
// zeroed and the header stays valid.
QByteArray qmrxStream(uint32_t rows, uint32_t planes, uint32_t bytesPerLine, bool blank = false)
{
    QByteArray raster = QByteArray::fromStdString(jobtest::rasterRows(rows, planes * bytesPerLine));
    if (blank)
        raster.fill('\0');
    return QByteArray::fromStdString(jobtest::qmrxHeader(rows, planes, bytesPerLine)) + raster;
}

class RipTcpServerTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        m_handle = openReady();
        window.device = m_handle;
        window.sendMemoryTask = true;
        server.setDevice(m_handle);
        // Port 0 lets the system choose a free port, so test runs do not collide. Clients must
        // therefore ask server.port() for the real one.
        server.setPort(0);
        server.setAppDir(appDir());
        server.start();
        // A fatal failure in SetUp keeps the test body from running against a server that is not
        // listening.
        ASSERT_TRUE(server.isRunning());
    }

    // Returns only once the server has counted the connection, because the client side can be
    // connected before the server has accepted it. It fits only connections the server takes;
    // tests of refusals use a plain QTcpSocket. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<QTcpSocket> connectClient()
    {
        const int before = server.clientCount();
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, server.port());
        EXPECT_TRUE(s->waitForConnected(3000));
        EXPECT_TRUE(waitUntil([&] { return server.clientCount() == before + 1; }));
        return s;
    }

    // Writes the bytes in pieces of the given size, letting the server read between them.
    static void writeInPieces(QTcpSocket &s, const QByteArray &bytes, int piece)
    {
        // The last piece may be shorter, since mid() stops at the end of the bytes: 2464 bytes in
        // pieces of 333 are seven full pieces and one of 133.
        for (int at = 0; at < bytes.size(); at += piece) {
            s.write(bytes.mid(at, piece));
            s.flush();
            QTest::qWait(2);
        }
    }

    // Waits for the socket to reach the unconnected state. Bytes received before the close can
    // still be read afterwards, which the tests of reply texts rely on. A failed connection
    // attempt ends in the same state, so the refusal tests also look at the log.
    static bool closedByServer(QTcpSocket &s)
    {
        return waitUntil([&] { return s.state() == QAbstractSocket::UnconnectedState; });
    }

    // Sorted by name, which for names made from the time of day is also the order of creation;
    // lastFile() depends on this.
    QStringList tempFiles() const
    {
        return QDir(appDir() + "/temp").entryList(QDir::Files, QDir::Name);
    }

    // The marker text keeps a file that cannot be opened apart from an empty one.
    QByteArray fileBytes(const QString &name) const
    {
        QFile f(appDir() + "/temp/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // A board without the last memory print.
    void freshBoard()
    {
        // Window and server must both get the new handle, or one of them would go on using the
        // board from before the restart.
        m_handle = restart();
        window.device = m_handle;
        server.setDevice(m_handle);
    }

    static double boardRows()
    {
        // No row count is negative, so if the call leaves the value untouched, comparisons with
        // expected counts fail, including those with 0.
        double rows = -1;
        tlsimGetValue(nullptr, "print_rows_received", &rows);
        return rows;
    }

    // Sets the limits while the server is stopped. The restart may pick another port, so clients
    // connected earlier are of no use and new ones must come from connectClient().
    void restartWith(const RipTcpServer::Limits &limits)
    {
        server.stop();
        server.setLimits(limits);
        server.setPort(0);
        server.start();
        ASSERT_TRUE(server.isRunning());
    }

    // The newest stream file.
    QString lastFile() const
    {
        const QStringList files = tempFiles();
        return files.isEmpty() ? QString() : appDir() + "/temp/" + files.last();
    }

    // Declared before the server, which holds a pointer to it: members are destroyed in reverse
    // order, so the window outlives the server.
    FakeRemoteWindow window;
    RipTcpServer server{&window};
    TLHANDLE m_handle = 0;
};

} // namespace

TEST_F(RipTcpServerTest, WithTasksWaitingAStreamIsSavedWholeAndBecomesATask)
{
    // One waiting task is enough to send the stream down the file path.
    window.taskCount = 1;
    const QByteArray stream = qmrxStream(6, 4, 100);
    auto client = connectClient();
    writeInPieces(*client, stream, 333);
    ASSERT_TRUE(closedByServer(*client));
    // Waited for, not checked at once, so the test does not depend on whether the close or the
    // announcement comes first.
    ASSERT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
    const QStringList files = tempFiles();
    ASSERT_EQ(files.size(), 1);
    // Nine digits are hours, minutes, seconds and milliseconds: 12:00:00.123 gives 120000123.prn.
    // A suffix is added only when the name is taken.
    EXPECT_TRUE(QRegExp("\\d{9}\\.prn").exactMatch(files.first())) << files.first().toStdString();
    EXPECT_EQ(fileBytes(files.first()), stream);
    EXPECT_EQ(window.calls.last(), "RipAddPrintFile(" + appDir() + "/temp/" + files.first() + ")");
    // No memory print, no row on the board.
    EXPECT_EQ(window.count("PrintHeadData"), 0);
    EXPECT_EQ(tlsimCountCommands("tlSetPrnImageData"), 0);
    EXPECT_EQ(server.clientCount(), 0);
}

// The stream is 64 + 9 * 400 = 3664 bytes. In pieces of 37 the header is whole only with the
// second piece, rows of 400 bytes never line up with the pieces, and the last piece is a single
// byte.
TEST_F(RipTcpServerTest, WithNoTaskWaitingRowsReachTheBoardAsTheyArrive)
{
    const QByteArray stream = qmrxStream(9, 4, 100);
    auto client = connectClient();
    // Pieces that cut rows apart, and a first piece shorter than the header.
    writeInPieces(*client, stream, 37);
    ASSERT_TRUE(closedByServer(*client));
    ASSERT_TRUE(waitUntil([&] { return window.count("RipNetworkFileReceived") == 1; }));
    // A row counts once with all its planes, so four planes still make nine rows.
    EXPECT_EQ(boardRows(), 9);
    ASSERT_EQ(window.headers.size(), 1);
    EXPECT_EQ(window.headers.first().nHeight, 9u);
    EXPECT_EQ(window.headers.first().nColorChannelNum, 4u);
    EXPECT_EQ(window.headers.first().nBytesPerLine, 100u);
    const QStringList files = tempFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(window.headerPaths.first(), appDir() + "/temp/" + files.first());
    // A memory print keeps a full copy of the stream on disk too, header included.
    EXPECT_EQ(fileBytes(files.first()), stream);
    EXPECT_TRUE(window.appCodes.isEmpty()); // it has ink
}

TEST_F(RipTcpServerTest, AStreamWholeInOneWriteFinishesInBothModes)
{
    for (int tasks : {0, 1}) {
        SCOPED_TRACE(tasks ? "file mode" : "memory print");
        window.taskCount = tasks;
        const QByteArray stream = qmrxStream(3, 2, 10);
        auto client = connectClient();
        // Header and raster can arrive in a single read. The server then has to carry on from
        // header to raster by itself, since no further bytes will come to wake it.
        client->write(stream);
        ASSERT_TRUE(closedByServer(*client));
        const char *announce = tasks ? "RipAddPrintFile" : "RipNetworkFileReceived";
        EXPECT_TRUE(waitUntil([&] { return window.count(announce) == 1; }));
        // The next round expects a count of exactly one again, so the recorded calls must go.
        window.calls.clear();
        QTest::qWait(2); // the next stream gets a name of its own time
        freshBoard();
    }
}

TEST_F(RipTcpServerTest, RefusedStreamsGetTheirTextAndMakeNoTask)
{
    using Fields = std::initializer_list<std::pair<int, uint32_t>>;
    // Gives a 48-byte header with the chosen fields and 100 filler bytes behind it, so a refusal
    // comes from the header and not from missing data.
    const auto legacy = [](Fields f) {
        return QByteArray::fromStdString(jobtest::header("abcd", 48, f)) + QByteArray(100, 'x');
    };
    struct Row
    {
        const char *what;
        QByteArray stream;
        int tasksWaiting;
        bool printRefused;
        const char *reply; // "" when the stream is taken
    };
    const Row rows[] = {
        {"BYHX with 9 planes", QByteArray::fromStdString(jobtest::header("BYHX", 84, {{12, 1}, {16, 9}, {36, 8}})), 0,
         false, "head data is error!"},
        {"row of zero bytes", QByteArray::fromStdString(jobtest::header("qmrx", 64, {{16, 5}, {24, 4}})), 0, false,
         "head data is error!"},
        {"legacy without width, memory print", legacy({{4, 720}, {12, 10}, {16, 1}, {28, 1}}), 0, false,
         "Info data is error!"},
        {"legacy without width, file mode", legacy({{4, 720}, {12, 10}, {16, 10}, {28, 1}}), 1, false,
         "Info data is error!"},
        {"legacy bit depth beyond 16", legacy({{4, 720}, {12, 3000}, {16, 1}, {20, 1000}, {28, 1}, {32, 32}}), 0,
         false, "head dotbit data is error!"},
        {"window refuses the memory print", qmrxStream(2, 1, 10), 0, true, "print head data is error!"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        window.calls.clear();
        window.taskCount = r.tasksWaiting;
        // Set for each row, so that the refusal in the last one cannot leak into others if the
        // table is reordered.
        window.results["PrintHeadData"] = !r.printRefused;
        const int filesBefore = tempFiles().size();
        auto client = connectClient();
        client->write(r.stream);
        ASSERT_TRUE(closedByServer(*client));
        // The reply is still in the socket's buffer after the server has closed the connection.
        EXPECT_EQ(client->readAll(), QByteArray(r.reply));
        EXPECT_EQ(window.count("RipNetworkFileReceived"), 0);
        // The first character of a non-empty reply is not zero, so a refused stream is expected to
        // announce no task.
        EXPECT_EQ(window.count("RipAddPrintFile"), *r.reply ? 0 : 1);
        // A refused stream leaves no file behind.
        EXPECT_EQ(tempFiles().size(), filesBefore + (*r.reply ? 0 : 1));
        EXPECT_EQ(server.clientCount(), 0);
        QTest::qWait(2);
    }
}

TEST_F(RipTcpServerTest, ABlankMemoryPrintRaisesCodeOneAndIsCopied)
{
    // With the clock standing still, both streams ask for the same file name and the second must
    // take the suffix _1.
    server.setClock([] { return kFixedTime; });
    // A file of that name in the blank folder already: the copy fails, the stream still finishes.
    ASSERT_TRUE(trelvo::test::writeFile(file("blankPrn/120000123_1.prn"), "old"));
    // The first stream is saved as 120000123.prn and its copy succeeds. The second becomes
    // 120000123_1.prn, which the blank folder already holds, so its copy fails while the stream is
    // still announced.
    for (const char *expectedName : {"120000123.prn", "120000123_1.prn"}) {
        SCOPED_TRACE(expectedName);
        auto client = connectClient();
        client->write(qmrxStream(4, 2, 10, true));
        ASSERT_TRUE(closedByServer(*client));
        ASSERT_TRUE(waitUntil([&] { return window.count("RipNetworkFileReceived") == 1; }));
        EXPECT_EQ(window.appCodes, QList<unsigned>{1});
        window.appCodes.clear();
        window.calls.clear();
        freshBoard();
    }
    // The 64 header bytes plus 4 rows of 2 * 10 bytes: the copy holds the whole stream, 144 bytes.
    EXPECT_EQ(trelvo::test::readFile(file("blankPrn/120000123.prn")).size(), 64u + 80u);
    EXPECT_EQ(trelvo::test::readFile(file("blankPrn/120000123_1.prn")), "old");
    EXPECT_TRUE(log().contains("blank file copy error!"));
}

TEST_F(RipTcpServerTest, StreamFilesNeverOverwriteOneAnother)
{
    server.setClock([] { return kFixedTime; });
    window.taskCount = 1;
    // The fixed clock leads to this very name, so the two streams have to move on to _1 and _2.
    ASSERT_TRUE(trelvo::test::writeFile(file("temp/120000123.prn"), "older job"));
    for (int i = 0; i < 2; ++i) {
        auto client = connectClient();
        client->write(qmrxStream(2, 1, 10));
        ASSERT_TRUE(closedByServer(*client));
    }
    ASSERT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 2; }));
    // A dot sorts before an underscore, so the name without a suffix comes first.
    EXPECT_EQ(tempFiles(), (QStringList{"120000123.prn", "120000123_1.prn", "120000123_2.prn"}));
    EXPECT_EQ(fileBytes("120000123.prn"), QByteArray("older job"));
}

TEST_F(RipTcpServerTest, AConnectionClosedMidStreamDropsItsRecordAndKeepsItsFile)
{
    window.taskCount = 1;
    // Two planes of 10 bytes make a row of 20, so the raster is 200 bytes. The cut after 55 of
    // them falls 15 bytes into the third row.
    const QByteArray stream = qmrxStream(10, 2, 10);
    {
        auto client = connectClient();
        client->write(stream.left(64 + 55)); // header and five and a half rows
        client->flush();
        // All 119 bytes must be on disk before the client hangs up, or the byte count expected in
        // the log below could differ.
        ASSERT_TRUE(waitUntil([&] { return tempFiles().size() == 1 && fileBytes(tempFiles().first()).size() == 119; }));
        client->disconnectFromHost();
        ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
    }
    EXPECT_EQ(window.count("RipAddPrintFile"), 0);
    EXPECT_TRUE(log().contains("ended after 55 of 200 raster bytes"));
    // The next stream is a stream of its own.
    QTest::qWait(2);
    auto client = connectClient();
    client->write(stream);
    ASSERT_TRUE(closedByServer(*client));
    EXPECT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
}

TEST_F(RipTcpServerTest, OnlyOneStreamAtATimePrintsFromMemory)
{
    const QByteArray stream = qmrxStream(6, 2, 10);
    auto first = connectClient();
    // The header and one row of 20 bytes are enough for the server to begin the memory print,
    // which the PrintHeadData call shows.
    first->write(stream.left(64 + 20));
    ASSERT_TRUE(waitUntil([&] { return window.count("PrintHeadData") == 1; }));
    auto second = connectClient();
    QTest::qWait(2);
    // No task is waiting, yet this stream goes to a file, because the first one still holds the
    // memory print.
    second->write(stream);
    ASSERT_TRUE(closedByServer(*second));
    ASSERT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
    // The memory print was chosen for the first stream and stays with it.
    window.taskCount = 1;
    first->write(stream.mid(64 + 20));
    ASSERT_TRUE(closedByServer(*first));
    ASSERT_TRUE(waitUntil([&] { return window.count("RipNetworkFileReceived") == 1; }));
    EXPECT_EQ(window.count("PrintHeadData"), 1);
    // All six rows come from the first stream; the second added none.
    EXPECT_EQ(boardRows(), 6);
}

TEST_F(RipTcpServerTest, BytesWaitWhileTheDeviceIsAwayAndAreReadWhenItReturns)
{
    window.taskCount = 1;
    // The task count above selects the file path, so this also shows that a stream which never
    // touches the board waits for the device.
    ASSERT_EQ(tlsimSetPlugged(nullptr, false), 0);
    auto client = connectClient();
    client->write(qmrxStream(3, 2, 10));
    client->flush();
    // Gives the server time to read too early, so that the empty folder below means something.
    QTest::qWait(50);
    EXPECT_TRUE(tempFiles().isEmpty());
    ASSERT_EQ(tlsimSetPlugged(nullptr, true), 0);
    // Nothing new arrives: the server's own pass reads what waited.
    server.checkIdle(0);
    ASSERT_TRUE(closedByServer(*client));
    EXPECT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
}

TEST_F(RipTcpServerTest, ConnectionsAreLimitedInNumberPeerAndSilence)
{
    RipTcpServer::Limits limits;
    limits.maxConnections = 2;
    limits.headerTimeoutMs = 1000;
    limits.streamIdleMs = 5000;
    limits.idleCheckMs = 3600000; // only the test's passes
    server.stop();
    server.setLimits(limits);
    server.setPort(0);
    server.start();

    auto a = connectClient();
    auto b = connectClient();
    // Both places are taken, so connectClient() would wait in vain for the count to rise. All
    // clients share one address here, and the log text tells the limit on all connections from the
    // one per peer.
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(closedByServer(third));
    EXPECT_EQ(server.clientCount(), 2);
    EXPECT_TRUE(log().contains("refused: 2 connections are open"));

    // b begins a stream; a stays silent without a header.
    window.taskCount = 1;
    // 70 bytes are the whole header and 6 raster bytes, which makes b a begun stream and puts it
    // under the other time limit.
    b->write(qmrxStream(3, 2, 10).left(70));
    ASSERT_TRUE(waitUntil([&] { return tempFiles().size() == 1; }));
    // A pass far beyond every silence limit.
    server.checkIdle(std::numeric_limits<qint64>::max() / 2);
    ASSERT_TRUE(closedByServer(*a));
    ASSERT_TRUE(closedByServer(*b));
    EXPECT_TRUE(log().contains("no whole header within"));
    EXPECT_TRUE(log().contains("bytes came in"));
    EXPECT_EQ(window.count("RipAddPrintFile"), 0);

    // The filter applies to a running server. Both earlier clients are gone by now, so only the
    // filter can turn this one away.
    server.setPeerFilter(RemotePeerFilter("10.9.9.9"));
    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(closedByServer(refused));
    EXPECT_TRUE(log().contains("refused: not an allowed peer"));
}

TEST_F(RipTcpServerTest, AStreamCutInsideItsHeaderLeavesNothing)
{
    auto client = connectClient();
    // 40 of the 64 header bytes.
    client->write(qmrxStream(3, 2, 10).left(40));
    client->flush();
    QTest::qWait(20);
    EXPECT_TRUE(tempFiles().isEmpty()); // nothing is decided before the header is whole
    client->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(log().contains("closed before its stream began"));
}

TEST_F(RipTcpServerTest, ClientIdsCountEveryConnection)
{
    auto a = connectClient();
    EXPECT_EQ(server.connectedClients(), QStringList{"Client_127.0.0.1_1"});
    a->disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
    auto b = connectClient();
    // The number goes up although the first client has left, so an id is not used twice.
    EXPECT_EQ(server.connectedClients(), QStringList{"Client_127.0.0.1_2"});
}

TEST_F(RipTcpServerTest, SendersThatTrickleHoldNoPlaceForLong)
{
    qint64 now = 0;
    // The clock reads now by reference: raising the variable moves the server's time without any
    // real waiting.
    server.setMonotonicClock([&now] { return now; });
    RipTcpServer::Limits limits;
    // All senders come from one address, so the share per address is raised to the total to let
    // them fill every place.
    limits.maxConnectionsPerAddress = limits.maxConnections;
    limits.idleCheckMs = 3600000; // only the test's passes
    restartWith(limits);
    window.taskCount = 1;
    const QByteArray stream = qmrxStream(100, 4, 100);

    // Every place taken: two streams begun, two that never finish a header.
    std::vector<std::unique_ptr<QTcpSocket>> senders;
    for (int i = 0; i < limits.maxConnections; ++i)
        senders.push_back(connectClient());
    // Holds how much each sender has sent, and needs one entry per connection: it must grow if
    // maxConnections does.
    int sent[] = {64 + 1000, 64 + 1000, 0, 0};
    for (int i = 0; i < 2; ++i) {
        senders[i]->write(stream.left(sent[i]));
        senders[i]->flush();
    }
    ASSERT_TRUE(waitUntil([&] { return tempFiles().size() == 2; }));
    // Then a byte a minute each, for ten minutes.
    for (int minute = 1; minute <= 10; ++minute) {
        // Just under the 60000 ms window, so a new byte arrives within every window. A limit on
        // silence alone would never close these senders; the limits on a whole header and on bytes
        // per window do.
        now += 59000;
        for (int i = 0; i < limits.maxConnections; ++i) {
            if (senders[i]->state() != QAbstractSocket::ConnectedState)
                continue;
            // Sends the next byte of the stream in order. The two senders that started at 0 reach
            // at most 10 of the 64 header bytes after ten rounds.
            senders[i]->write(stream.mid(sent[i]++, 1));
            senders[i]->flush();
        }
        // Lets the byte arrive before the pass, so that the pass has to judge a sender that is not
        // silent.
        QTest::qWait(20);
        server.checkIdle(now);
    }
    for (const auto &s : senders)
        EXPECT_TRUE(closedByServer(*s));
    EXPECT_EQ(server.clientCount(), 0);
    EXPECT_TRUE(log().contains("closed: no whole header within"));
    EXPECT_TRUE(log().contains("fewer than 4096 bytes came in"));
    EXPECT_EQ(window.count("RipAddPrintFile"), 0);

    // A sender that keeps up is served.
    auto next = connectClient();
    next->write(stream);
    ASSERT_TRUE(closedByServer(*next));
    EXPECT_TRUE(waitUntil([&] { return window.count("RipAddPrintFile") == 1; }));
}

TEST_F(RipTcpServerTest, OnePeerHoldsOnlyItsShareOfTheConnections)
{
    auto a = connectClient();
    auto b = connectClient();
    QTcpSocket third;
    third.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(closedByServer(third));
    EXPECT_TRUE(log().contains("refused: 2 connections of this peer are open"));
    EXPECT_EQ(server.clientCount(), 2);
    // Another address gets a place.
    QTcpSocket other;
    // Binding to a second loopback address makes the server see another peer on the same machine.
    ASSERT_TRUE(other.bind(QHostAddress("127.0.0.2"), 0));
    other.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(other.waitForConnected(3000));
    EXPECT_TRUE(waitUntil([&] { return server.clientCount() == 3; }));
}

TEST_F(RipTcpServerTest, AStreamThatBreaksOffStopsItsMemoryPrintAndTellsTheSender)
{
    qint64 now = 0;
    server.setMonotonicClock([&now] { return now; });
    // The header and 5 of 20 rows, each 2 * 10 bytes: 164 bytes in all, far fewer than the 4096 a
    // sender must deliver per window.
    const QByteArray quarter = qmrxStream(20, 2, 10).left(64 + 5 * 20);
    struct Row
    {
        const char *what;
        int tasksWaiting;
        bool senderCloses; // else it goes silent
        bool printStopped;
    };
    const Row rows[] = {
        {"memory print, sender closes", 0, true, true},
        {"memory print, sender silent", 0, false, true},
        {"file only, sender silent", 1, false, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        window.calls.clear();
        window.taskCount = r.tasksWaiting;
        auto sender = connectClient();
        sender->write(quarter);
        sender->flush();
        // A memory print shows its progress on the board. In file mode no row gets there, so the
        // new file is the sign that the stream has begun.
        ASSERT_TRUE(waitUntil([&] { return boardRows() == 5 || (r.tasksWaiting && !tempFiles().isEmpty()); }));
        QTest::qWait(20);
        if (r.senderCloses) {
            sender->disconnectFromHost();
        } else {
            // This test leaves the server's limits alone, so the default silence limit is the one
            // in force.
            now += RipTcpServer::Limits().streamIdleMs;
            server.checkIdle(now);
            ASSERT_TRUE(closedByServer(*sender));
            EXPECT_EQ(sender->readAll(), QByteArray(RipTcpServer::kBrokenStreamReply));
        }
        ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
        // Files of broken streams stay in the folder, so the last name belongs to this round.
        const QString path = appDir() + "/temp/" + tempFiles().last();
        // Only a stream that had begun a memory print has something to stop.
        EXPECT_EQ(window.count("stopMemoryPrint"), r.printStopped ? 1 : 0);
        if (r.printStopped) {
            EXPECT_EQ(window.calls.last(), QStringLiteral("stopMemoryPrint(%1: 5 of 20 rows arrived, %2)")
                                               .arg(path, r.senderCloses ? "the sender closed the connection"
                                                                         : "fewer than 4096 bytes came in 60000 ms"));
        }
        EXPECT_EQ(window.count("RipNetworkFileReceived") + window.count("RipAddPrintFile"), 0);
        freshBoard();
        QTest::qWait(2); // the next stream gets a name of its own time
    }
}

TEST_F(RipTcpServerTest, AStreamOfManyBuffersArrivesWholeInBothModes)
{
    // Some ten megabytes in rows that do not fit the server's buffers evenly:
    // the reads wait for the disk and the board, and rows span two buffers.
    // Once with passes of reads as long as usual, once with every pass
    // giving way after one buffer and the rest read in later passes.
    const QByteArray stream = qmrxStream(1000, 4, 2503);
    // The four passes cover each pairing: 0 and 2 print from memory, 1 and 3 go to a file, and the
    // last two use the short reads. A row is 4 * 2503 = 10012 bytes, the whole stream 10012064.
    for (int pass = 0; pass < 4; ++pass) {
        const int tasks = pass % 2;
        const bool shortPasses = pass >= 2;
        SCOPED_TRACE(tasks ? "file mode" : "memory print");
        SCOPED_TRACE(shortPasses ? "a buffer a pass" : "usual passes");
        RipTcpServer::Limits limits;
        limits.idleCheckMs = 3600000; // no idle pass reads for the server
        if (shortPasses)
            limits.readSliceMs = 0;
        restartWith(limits);
        window.calls.clear();
        window.taskCount = tasks;
        auto client = connectClient();
        client->write(stream);
        ASSERT_TRUE(closedByServer(*client));
        const char *announce = tasks ? "RipAddPrintFile" : "RipNetworkFileReceived";
        ASSERT_TRUE(waitUntil([&] { return window.count(announce) == 1; }));
        EXPECT_EQ(window.calls.last(), QStringLiteral("%1(%2)").arg(announce, lastFile()));
        QFile written(lastFile());
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // Compared inside EXPECT_TRUE so that a mismatch does not print ten megabytes.
        EXPECT_TRUE(written.readAll() == stream);
        EXPECT_EQ(boardRows(), tasks ? 0 : 1000);
        EXPECT_EQ(server.clientCount(), 0);
        freshBoard();
        QTest::qWait(2); // the next stream gets a name of its own time
    }
}

TEST_F(RipTcpServerTest, AStreamWhoseFileStopsTakingBytesIsAbandoned)
{
    // A file-size limit refuses bytes past it, as a full disk would.
    struct FileSizeLimit
    {
        rlimit old{};
        // Going over the limit raises SIGXFSZ, which by default ends the process; when it is
        // ignored, the write just fails. This initializer runs before the constructor body, so the
        // signal is ignored before the limit drops.
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        explicit FileSizeLimit(rlim_t bytes)
        {
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit limited = old;
            // Only the soft limit is lowered. The hard one stays, so the destructor can raise the
            // soft limit again.
            limited.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit()
        {
            // Undone in reverse order: the limit goes first, while the signal is still ignored.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
    };
    const QByteArray stream = qmrxStream(1000, 4, 2503);
    struct Row
    {
        const char *what;
        int tasksWaiting;
        rlim_t fileLimit;
    };
    // 2 << 20 is 2097152 bytes, which ends inside row 210 of 1000. The other limit lets through
    // all but the last 100 bytes, so the failure comes in the last row, when the stream looks
    // almost done.
    const Row rows[] = {
        {"memory print, the disk fills midway", 0, 2 << 20},
        {"file mode, the disk fills midway", 1, 2 << 20},
        {"memory print, only the last bytes are refused", 0, rlim_t(stream.size() - 100)},
        {"file mode, only the last bytes are refused", 1, rlim_t(stream.size() - 100)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        window.calls.clear();
        window.taskCount = r.tasksWaiting;
        // The limit holds for the whole process, so it lives for one round only and is lifted
        // before the next.
        FileSizeLimit limit(r.fileLimit);
        auto client = connectClient();
        client->write(stream);
        ASSERT_TRUE(closedByServer(*client));
        ASSERT_TRUE(waitUntil([&] { return server.clientCount() == 0; }));
        QTest::qWait(20);
        EXPECT_EQ(window.count("RipAddPrintFile") + window.count("RipNetworkFileReceived"), 0);
        // In file mode no print was begun, so the window has nothing to stop.
        EXPECT_EQ(window.count("stopMemoryPrint"), r.tasksWaiting ? 0 : 1);
        EXPECT_LE(QFileInfo(lastFile()).size(), qint64(r.fileLimit));
        EXPECT_TRUE(log().contains("file write error:" + lastFile()));
        EXPECT_TRUE(log().contains("(its file could not be written)"));
        freshBoard();
        QTest::qWait(2);
    }
}
