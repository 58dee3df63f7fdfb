// Streams a PRN file of about the given size (default 2000 MB) through the
// job client into the TCP raster server, once in file mode and once as a
// memory print on the simulated board (fast clock), timing each and the
// longest stall of the thread the server lives on; socat copies the same
// file over loopback into a file in the same folder for comparison. Then
// 1,000 WebSocket round trips of a command the server answers itself and of
// one answered through the main thread, beside a plain echo server.
// Usage: bench_remote [folder] [megabytes] [runs, default 5]
#include "FakeRemoteWindow.h"
#include "BenchStats.h"
#include "LinkClient.h"
#include "PrnFormat.h"
#include "RipTcpServer.h"
#include "StallMeter.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"
#include "UdpServerWorker.h"
#include "WebSocketServerWorker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

// Runs the event loop until the condition holds.
void spinUntil(const std::function<bool()> &condition)
{
    if (condition())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(1);
    loop.exec();
}

uint64_t writePrn(const QString &path, uint64_t megabytes)
{
    const uint32_t planes = 4, bytesPerLine = 4096;
    const uint64_t rowBytes = uint64_t(planes) * bytesPerLine;
    const uint32_t rows = uint32_t(megabytes * 1000000 / rowBytes);
    const prn::QMRX_PRN_IMAGE_INFO h = prn::makeQmrxHeader(720, 600, bytesPerLine * 4, rows, planes, 2);
    std::FILE *f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f || !prn::writeQmrxHeader(f, h))
        return 0;
    std::vector<char> row(rowBytes);
    for (uint32_t r = 0; r < rows; ++r) {
        std::fill(row.begin(), row.end(), char(r * 7 + 1));
        if (std::fwrite(row.data(), 1, row.size(), f) != row.size()) {
            std::fclose(f);
            return 0;
        }
    }
    std::fclose(f);
    return rowBytes * rows + prn::kQmrxHeaderSize;
}

// Seconds for socat to copy the file over loopback into a file; <0 on failure.
double socatSeconds(const QString &source, const QString &target, quint16 port)
{
    QProcess sink;
    sink.start("socat", {"-u", "-b", "1048576",
                         QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(port),
                         "CREATE:" + target});
    if (!sink.waitForStarted(3000))
        return -1;
    ::sync();
    QElapsedTimer clock;
    clock.start();
    QProcess sender;
    sender.start("socat", {"-u", "-b", "1048576", "OPEN:" + source,
                           QStringLiteral("TCP:127.0.0.1:%1,retry=100,interval=0.01").arg(port)});
    const bool ok = sender.waitForFinished(-1) && sink.waitForFinished(-1) && sender.exitCode() == 0
                    && sink.exitCode() == 0;
    return ok ? clock.elapsed() / 1000.0 : -1;
}

// The load averages over 1, 5 and 15 minutes.
QString loadText()
{
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return "load " + QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Median and 99th percentile of 1,000 round trips of text, in microseconds.
std::pair<double, double> roundTrips(QWebSocket &socket, const QString &text)
{
    std::vector<double> us;
    QEventLoop loop;
    const auto connection = QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&] { loop.quit(); });
    for (int i = 0; i < 1000; ++i) {
        QElapsedTimer t;
        t.start();
        socket.sendTextMessage(text);
        loop.exec();
        us.push_back(t.nsecsElapsed() / 1000.0);
    }
    QObject::disconnect(connection);
    std::sort(us.begin(), us.end());
    return {us[500], us[989]};
}

bool openSocket(QWebSocket &socket, quint16 port)
{
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
    QElapsedTimer t;
    t.start();
    spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState || t.elapsed() > 5000; });
    return socket.state() == QAbstractSocket::ConnectedState;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QString::fromLocal8Bit(qgetenv("TMPDIR").isEmpty() ? "/tmp" : qgetenv("TMPDIR"));
    const uint64_t megabytes = argc > 2 ? QByteArray(argv[2]).toULongLong() : 2000;
    const int repeats = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 5;
    const QString work = folder + QStringLiteral("/bench_remote_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(work);

    tlsimSetStateDir(QFile::encodeName(work + "/BoardSim").constData());
    tlsimSetProgramDir(QFile::encodeName(work).constData());
    tlsimSetTimeScale(1000);
    TLHANDLE device = 0;
    if (tlOpenAll(&device, 2000, 0) != 0) {
        std::fprintf(stderr, "the simulated board did not open\n");
        return 1;
    }
    spinUntil([&] {
        bool valid = false;
        tlIsValid(device, &valid);
        return valid;
    });

    const QString prnPath = work + "/stream.prn";
    std::printf("writing a %llu MB PRN file in %s; %d cores\n", (unsigned long long)megabytes, qPrintable(work),
                QThread::idealThreadCount());
    const uint64_t fileBytes = writePrn(prnPath, megabytes);
    if (fileBytes == 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(prnPath));
        return 1;
    }
    const double fileMB = fileBytes / 1e6;

    // The window side: a task waits (file mode) or none does (memory print).
    FakeRemoteWindow window;
    window.device = device;
    window.sendMemoryTask = true;
    const auto received = [&window] {
        return window.count("RipAddPrintFile") + window.count("RipNetworkFileReceived");
    };
    UdpServerWorker udp(&window);
    udp.setPort(0);
    udp.start();
    RipTcpServer tcp(&window);
    tcp.setPort(0);
    tcp.setDevice(device);
    tcp.setAppDir(work);
    tcp.start();

    LinkClient client;
    client.settings().broadcastAddress = "127.0.0.1";
    client.settings().udpPort = udp.boundPort();
    client.settings().tcpPort = tcp.port();
    QFuture<bool> found = QtConcurrent::run([&] { return client.init(); });
    spinUntil([&] { return found.isFinished(); });
    if (!found.result()) {
        std::fprintf(stderr, "the client found no server\n");
        return 1;
    }

    // One transfer through the server: seconds, and the longest stall of
    // this thread meanwhile.
    StallMeter stalls;
    const auto ours = [&](int tasksWaiting, double *longestStallMs) -> double {
        window.taskCount = tasksWaiting;
        const int before = received();
        ::sync(); // no transfer starts with the dirty pages of the one before
        stalls.start();
        QElapsedTimer clock;
        clock.start();
        if (!client.print(QFile::encodeName(prnPath).constData()))
            return -1;
        spinUntil([&] { return received() > before; });
        const double s = clock.elapsed() / 1000.0;
        stalls.stop();
        *longestStallMs = std::max(*longestStallMs, stalls.longestMs);
        const QString last = window.calls.last();
        QFile::remove(last.mid(last.indexOf('(') + 1).chopped(1));
        spinUntil([&] { return !client.isSending(); });
        tlsimAdvanceTime(600000); // the memory print ends on the board
        return s;
    };
    const auto socat = [&] {
        const double s = socatSeconds(prnPath, work + "/socat.prn", freePort());
        QFile::remove(work + "/socat.prn");
        return s;
    };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };

    // What this machine's load alone does to a thread that only waits for
    // its timer: the floor under the stalls below.
    StallMeter idle;
    idle.start();
    QElapsedTimer idleClock;
    idleClock.start();
    spinUntil([&] { return idleClock.elapsed() >= 3000; });
    idle.stop();
    std::printf("longest stall of an idle thread over 3 s: %.0f ms (%s)\n", idle.longestMs,
                qPrintable(loadText()));

    // The first transfer of a run is slower (allocator and caches warming
    // up); then each mode alternates with socat, and the medians are shown,
    // since other work on the machine makes single runs vary.
    double warmStall = 0;
    std::printf("warm-up (file mode): %.2f s\n", ours(1, &warmStall));
    for (const int tasks : {1, 0}) {
        std::vector<double> mine, theirs;
        double longestStall = 0;
        for (int i = 0; i < repeats; ++i) {
            mine.push_back(ours(tasks, &longestStall));
            theirs.push_back(socat());
        }
        const double m = median(mine), t = median(theirs);
        const bench::Timing ourRuns = bench::fromRuns(mine), socatRuns = bench::fromRuns(theirs);
        bench::recordRow(tasks ? "stream into the TCP server, file mode" : "stream into the TCP server, memory print",
                         ourRuns, &socatRuns, "socat");
        if (m < 0) {
            std::fprintf(stderr, "the client refused to send\n");
            return 1;
        }
        std::printf("%-14s %.1f MB: median %.2f s = %.0f MB/s; longest stall of the server's thread %.0f ms "
                    "(target < 20); %s\n",
                    tasks ? "file mode:" : "memory print:", fileMB, m, fileMB / m, longestStall,
                    qPrintable(loadText()));
        if (t < 0)
            std::printf("  socat: not run (is socat installed?)\n");
        else
            std::printf("  socat into a file: median %.2f s = %.0f MB/s; ours / socat = %.2f (target >= 0.95)\n", t,
                        fileMB / t, t / m);
    }
    client.uninit();

    // WebSocket round trips.
    WebSocketServerWorker *server = new WebSocketServerWorker(0);
    server->setAppDir(work);
    QThread serverThread;
    server->moveToThread(&serverThread);
    QObject::connect(&serverThread, &QThread::started, server, &WebSocketServerWorker::startServer);
    // The main window's side: answers on this thread.
    QObject::connect(server, &WebSocketServerWorker::messageReceived, &app, [server](const QString &t, quint64 c) {
        QMetaObject::invokeMethod(server, "sendReply", Qt::QueuedConnection, Q_ARG(QString, t), Q_ARG(quint64, c));
    });
    serverThread.start();
    spinUntil([&] { return server->listeningPort() != 0; });

    QWebSocketServer echo(QStringLiteral("echo"), QWebSocketServer::NonSecureMode);
    QThread echoThread;
    echo.moveToThread(&echoThread);
    QObject::connect(&echo, &QWebSocketServer::newConnection, &echo, [&echo] {
        while (QWebSocket *s = echo.nextPendingConnection())
            QObject::connect(s, &QWebSocket::textMessageReceived, s, [s](const QString &t) { s->sendTextMessage(t); });
    });
    echoThread.start();
    quint16 echoPort = 0;
    QMetaObject::invokeMethod(&echo, [&] {
        echo.listen(QHostAddress::LocalHost, 0);
        echoPort = echo.serverPort();
    }, Qt::BlockingQueuedConnection);

    QWebSocket toServer, toEcho;
    if (!openSocket(toServer, server->listeningPort()) || !openSocket(toEcho, echoPort)) {
        std::fprintf(stderr, "WebSocket connection failed\n");
        return 1;
    }
    const auto inWorker = roundTrips(toServer, QStringLiteral("{\"command\":\"get_error_info\"}"));
    const auto viaMain = roundTrips(toServer, QStringLiteral("{\"command\":\"device_state\"}"));
    const auto plain = roundTrips(toEcho, QStringLiteral("{\"command\":\"device_state\"}"));
    std::printf("WebSocket round trip over 1000 commands, median / 99th percentile:\n");
    std::printf("  answered in the server's thread: %.0f / %.0f us\n", inWorker.first, inWorker.second);
    std::printf("  through the main thread:         %.0f / %.0f us\n", viaMain.first, viaMain.second);
    std::printf("  plain echo server:               %.0f / %.0f us\n", plain.first, plain.second);
    const bench::Timing echoTrip = bench::fromRuns({plain.first / 1e6});
    bench::recordRow("WebSocket round trip, in the server's thread", bench::fromRuns({inWorker.first / 1e6}), &echoTrip,
                     "echo server");
    bench::recordRow("WebSocket round trip, through the main thread", bench::fromRuns({viaMain.first / 1e6}),
                     &echoTrip, "echo server");

    toServer.close();
    toEcho.close();
    QMetaObject::invokeMethod(server, &QObject::deleteLater, Qt::QueuedConnection);
    serverThread.quit();
    serverThread.wait();
    QMetaObject::invokeMethod(&echo, [&] { echo.close(); echo.moveToThread(app.thread()); }, Qt::BlockingQueuedConnection);
    echoThread.quit();
    echoThread.wait();
    tlCloseAll();
    QDir(work).removeRecursively();
    return 0;
}
