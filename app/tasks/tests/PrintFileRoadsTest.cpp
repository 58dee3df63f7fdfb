// Print files that cannot print as their header says, on every road that
// adds one, against the main window offscreen on the simulated board: the
// thumbnail list's double click and "Horizontal Cut", a peer's UDP
// "SetPrintFile" and WebSocket "add_print_file" over the real channels, the
// print hot folder and the TCP raster port. Each is refused when it is added
// and named to whoever added it; the own files of every header kind are
// taken on the same road afterwards.
// Files taken on any road leave a margin the operator is typing as typed.
#include "AutoPrintMamager.h"
#include "BoxOperator.h"
#include "HotFolderNotes.h"
#include "PrnTestFiles.h"
#include "QStringPrinter.h"
#include "QtGbk.h"
#include "RemotePeers.h"
#include "RemoteWindowFixture.h"
#include "TaskTableModel.h"
#include "WebSocketServerWorker.h"
#include "WidgetDriver.h"
#include "XListWidget.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using remote_test::WebSocketPeer;

// Where each header kind keeps its fields, as the print file format lists
// them: size, then X and Y resolution, bytes per line, height, width,
// planes and bits per pixel.
struct Kind
{
    const char *tag;
    std::size_t size;
    int xdpi, ydpi, bytesPerLine, height, width, planes, bits;
};
const Kind kOwn{"qmrx", 64, 4, 8, 12, 16, 20, 24, 28};
const Kind kByhx{"BYHX", 84, 24, 28, 36, 12, 8, 16, 20};
const Kind kAtcm{"ATCM", 84, 24, 28, 36, 12, 8, 16, 20};
const Kind kLegacy{"LGCY", 48, 4, 8, 12, 16, 20, 28, 32};

// 16 pixels of 2 bits in 4 planes, 2900 rows at 720 dpi: 102 mm long, so
// that the cut takes it.
struct Fields
{
    uint32_t xdpi = 720, ydpi = 720, bytesPerLine = 4, height = 2900, width = 16, planes = 4, bits = 2;
};

// The header, the raster it promises and what follows.
std::string printFile(const Kind &k, const Fields &f, const std::string &after = {})
{
    std::string out(k.size, '\0');
    std::memcpy(&out[0], k.tag, 4);
    const std::pair<int, uint32_t> fields[] = {{k.xdpi, f.xdpi},     {k.ydpi, f.ydpi},     {k.bytesPerLine, f.bytesPerLine},
                                               {k.height, f.height}, {k.width, f.width},   {k.planes, f.planes},
                                               {k.bits, f.bits}};
    for (const auto &field : fields)
        for (int b = 0; b < 4; ++b)
            out[std::size_t(field.first + b)] = char(field.second >> (8 * b));
    const std::vector<uint8_t> raster =
        tasks_test::noise(std::size_t(f.planes) * f.bytesPerLine * f.height, f.planes + f.bytesPerLine);
    out.append(raster.begin(), raster.end());
    return out + after;
}

Fields with(const std::function<void(Fields &)> &change)
{
    Fields f;
    change(f);
    return f;
}

enum Fault { Whole, Longer, Layout, Zero };

struct Case
{
    const char *name;
    std::string bytes;
    Fault fault;
    std::size_t after; // bytes after the raster
};

std::vector<Case> cases()
{
    const std::string raster = printFile(kLegacy, {}).substr(48);
    // Refused everywhere first: a stream the raster port takes prints from
    // memory and keeps the board busy, so the streams before it are judged
    // for a print from memory.
    return {
        {"byhx_no_ydpi.prn", printFile(kByhx, with([](Fields &f) { f.ydpi = 0; })), Zero, 0},
        {"legacy_no_xdpi.prn", printFile(kLegacy, with([](Fields &f) { f.xdpi = 0; })), Zero, 0},
        {"legacy_no_width.prn", printFile(kLegacy, with([](Fields &f) { f.width = 0; })), Zero, 0},
        {"legacy_no_height.prn", printFile(kLegacy, with([](Fields &f) { f.height = 0; })), Zero, 0},
        {"own_no_planes.prn", printFile(kOwn, with([](Fields &f) { f.planes = 0; })), Layout, 0},
        {"byhx_no_line.prn", printFile(kByhx, with([](Fields &f) { f.bytesPerLine = 0; })), Layout, 0},
        {"atcm_short_line.prn", printFile(kAtcm, with([](Fields &f) { f.bytesPerLine = 3; })), Layout, 0},
        {"legacy_3_bits.prn", printFile(kLegacy, with([](Fields &f) { f.bits = 3; f.bytesPerLine = 6; })), Layout, 0},
        {"own_65_planes.prn", printFile(kOwn, with([](Fields &f) { f.planes = 65; })), Layout, 0},
        {"own_byte_after.prn", printFile(kOwn, {}, "x"), Longer, 1},
        {"byhx_blank_row_after.prn", printFile(kByhx, {}, std::string(16, '\0')), Longer, 16},
        {"atcm_text_after.prn", printFile(kAtcm, {}, std::string(512, 'T')), Longer, 512},
        {"legacy_raster_again.prn", printFile(kLegacy, {}, raster), Longer, raster.size()},
        {"own.prn", printFile(kOwn, {}), Whole, 0},
        {"byhx.prn", printFile(kByhx, {}), Whole, 0},
        {"atcm.prn", printFile(kAtcm, {}), Whole, 0},
        {"legacy.prn", printFile(kLegacy, {}), Whole, 0},
    };
}

// What the operator's box says after "The print file <path>", by fault.
const char *const kBoxEnd[] = {
    nullptr,
    " is longer than its header says and was not added.",
    " states a raster layout the printer cannot print and was not added.",
    " states a resolution or size of 0 and was not added.",
};

class PrintFileRoadsTest : public RemoteWindowFixture
{
protected:
    void SetUp() override
    {
        RemoteWindowFixture::SetUp();
        program = QFileInfo(programDir()).canonicalFilePath();
        listed = program + "/listed";
        QDir(listed).removeRecursively();
        QDir().mkpath(listed);
        hot = program + "/hot";
        QDir(hot).removeRecursively();
        QDir().mkpath(hot);
        ASSERT_TRUE(trelvo::test::writeFile((hot + "/marker.txt").toStdString(), "x"));
    }
    void TearDown() override
    {
        peer.reset();
        takeBoxTexts();
        RemoteWindowFixture::TearDown();
        QDir(listed).removeRecursively();
        QDir(hot).removeRecursively();
    }

    // The window connected to the board: its hot folder watched, its
    // WebSocket and raster servers listening, its list on the listed folder.
    void buildConnected()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, hot + "/marker.txt");
        cfg.stUiConfig.nPrnDivideShowMode = 1; // the cut entries are offered
        saveConfig(cfg);
        AppUiEnvConfig::instance()->config()->setWebSocketServerEnable(true);
        build(openReady());
        window->setCutEventPauseMs(0);
        window->onConnectSuccessed();
        ASSERT_NE(window->autoPrintWatcher(), nullptr);
        ASSERT_TRUE(window->autoPrintWatcher()->isWatching());
        window->autoPrintWatcher()->setCheckInterval(5);
        WebSocketServerWorker *server = window->remoteChannels()->webSocketServer();
        ASSERT_TRUE(waitUntil([server] { return server->listeningPort() != 0; }));
        peer = std::make_unique<WebSocketPeer>(server->listeningPort());
        ASSERT_TRUE(peer->connected());
        ASSERT_TRUE(window->remoteChannels()->ripTcpServer()->isRunning());
        list = window->findChild<XListWidget *>("listWidget_itemPreview");
    }

    // Every file in the listed folder, each with the preview an earlier look
    // left beside it, so that the list offers every one to the operator. The
    // folder is picked once the window's start step has listed its own
    // (build() waited for it): nothing of the window loads over the pick.
    void showListed(const std::vector<Case> &files)
    {
        for (const Case &c : files) {
            ASSERT_TRUE(trelvo::test::writeFile((listed + "/" + c.name).toStdString(), c.bytes));
            QImage preview(16, 16, QImage::Format_RGB32);
            preview.fill(Qt::gray);
            ASSERT_TRUE(preview.save(listed + "/" + c.name + ".bmp"));
        }
        ASSERT_FALSE(list->isLoading());
        list->showFolder(listed, 0, QString());
        ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == int(files.size()); }))
            << list->count();
    }
    // The item of a listed file on the preview page, which the operator
    // turns to first: an add shows the task page.
    QModelIndex indexOf(const QString &name) const
    {
        QTest::mouseClick(window->findChild<QToolButton *>("btn_taskPreview"), Qt::LeftButton);
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(waitUntil([&] { return !list->isLoading(); }));
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        EXPECT_FALSE(found.isEmpty()) << name.toStdString();
        return found.isEmpty() ? QModelIndex() : list->model()->index(list->row(found.first()), 0);
    }

    // What the message table says of the print hot folder's files, oldest first.
    QStringList hotFolderNotes() const { return ::hotFolderNotes(*window); }

    QStringList taskNames() const
    {
        QStringList names;
        for (int row = 0; row < window->taskTables().rowCount(); ++row)
            names << window->taskTables().nameAt(row);
        return names;
    }
    // Something came of an add: a box, a line of the message table, or as
    // many tasks (a print from memory is one too).
    bool outcome(int tasksBefore, int tasks, int notesBefore) const
    {
        return waitUntil([&] {
            return openBox() || hotFolderNotes().size() > notesBefore
                   || window->taskTables().rowCount() >= tasksBefore + tasks;
        });
    }

    // The peer's answer to "add_print_file", the reports sent meanwhile passed over.
    QString addOverWebSocket(const QString &name)
    {
        peer->send(QJsonDocument(command("add_print_file", {{"path", name}})).toJson(QJsonDocument::Compact));
        QJsonObject answer;
        waitUntil([&] {
            while (!peer->texts.isEmpty() && answer.isEmpty()) {
                const QJsonObject o = QJsonDocument::fromJson(peer->texts.takeFirst().toUtf8()).object();
                if (o.value("command").toString() == "add_print_file")
                    answer = o.value("data").toObject();
            }
            return !answer.isEmpty();
        });
        return answer.value("ret").toBool() ? QStringLiteral("ret true")
                                            : "ret false: " + answer.value("message").toString();
    }

    std::unique_ptr<WebSocketPeer> peer;
    XListWidget *list = nullptr;
    QString program, listed, hot;
};

} // namespace

// Every road, with its file where the road takes it from: the operator and
// the peer hear of each refused file by its name, nothing of it reaches the
// task list or the board, and the own files of every kind are taken on the
// same road afterwards. A stream's bytes after the raster are no part of it:
// the raster port keeps the raster and takes it.
TEST_F(PrintFileRoadsTest, AFileThatCannotPrintAsItsHeaderSaysIsRefusedWhenAddedOnEveryRoad)
{
    buildConnected();
    const std::vector<Case> files = cases();
    showListed(files);
    RipTcpServer *tcp = window->remoteChannels()->ripTcpServer();
    const QString remote = remoteFolder();

    // folder: where the road takes its files from (none: they come as a
    // stream); add: adds the named file as the road does and gives what the
    // peer was answered, empty where none asks ("%1": the refusal, naming the
    // file as the peer did).
    enum Told { Nobody, Box, MessageTable };
    struct Road
    {
        const char *name;
        QString folder;
        std::function<QString(const Case &)> add;
        const char *answers[4]; // by fault
        Told told;              // how the operator is told of a refused file
        bool takesLonger;       // a stream ends with its raster
        int tasksPerFile;
    };
    const auto stream = [&](const Case &c) {
        return QString::fromUtf8(streamTo(tcp, QByteArray::fromStdString(c.bytes)));
    };
    const auto put = [](const QString &folder, const Case &c) {
        EXPECT_TRUE(trelvo::test::writeFile((folder + "/" + c.name).toStdString(), c.bytes));
    };
    const char *const wsRefused = "ret false: %1";
    const Road roads[] = {
        {"the TCP raster port, printing from memory", QString(), stream,
         {"", "", "head data is error!", "Info data is error!"}, Nobody, true, 1},
        {"the TCP raster port, saved as a task", QString(), stream,
         {"", "", "head data is error!", "Info data is error!"}, Nobody, true, 1},
        {"a double click in the thumbnail list", listed,
         [&](const Case &c) {
             driver::doubleClick(list, indexOf(c.name));
             return QString();
         },
         {"", "", "", ""}, Box, false, 1},
        {"the thumbnail list's Horizontal Cut", listed,
         [&](const Case &c) {
             driver::MenuChooser chooser("Horizontal Cut");
             // The menu runs until it closes; one that a late activation of
             // the window closed before it was seen is opened again.
             for (int tries = 0; tries < 3 && !chooser.done(); ++tries)
                 driver::rightClick(list, indexOf(c.name));
             // The refusal, or the wait while the cut runs.
             EXPECT_TRUE(waitUntil([&] { return chooser.done() && openBox(); }, 3000));
             window->waitForCuts();
             EXPECT_TRUE(waitUntil([] { return TLDialog::openMode() != TLDialog::ModeUntilDone; }));
             return QString();
         },
         {"", "", "", ""}, Box, false, 2},
        {"UDP \"SetPrintFile\"", remote,
         [&](const Case &c) {
             put(remote, c);
             // The answer ends in ":ok" or ":err" after the command it repeats.
             const QByteArray answer = udp("SetPrintFile " + QByteArray(c.name));
             return QString::fromUtf8(answer.mid(answer.lastIndexOf(':') + 1));
         },
         {"ok", "err", "err", "err"}, Box, false, 1},
        {"WebSocket \"add_print_file\"", remote,
         [&](const Case &c) {
             put(remote, c);
             return addOverWebSocket(c.name);
         },
         {"ret true", wsRefused, wsRefused, wsRefused}, Box, false, 1},
        {"the print hot folder", hot,
         [&](const Case &c) {
             put(hot, c);
             return QString();
         },
         {"", "", "", ""}, MessageTable, false, 1},
    };
    const auto tempFiles = [&] { return QDir(program + "/temp").entryList({"*.prn"}, QDir::Files); };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        for (const Case &c : files) {
            SCOPED_TRACE(c.name);
            const bool taken = c.fault == Whole || (c.fault == Longer && road.takesLonger);
            const int tasksBefore = window->taskTables().rowCount();
            const int sentBefore = tlsimCountCommands("tlPrintSendTask");
            const int rowsBefore = tlsimCountCommands("tlSetPrnImageData");
            const QStringList tempBefore = tempFiles();
            const int notesBefore = hotFolderNotes().size();
            const QString path = QFileInfo(road.folder).canonicalFilePath() + "/" + c.name;
            const QString refusal = taken ? QString() : "The print file " + QDir::toNativeSeparators(path) + kBoxEnd[c.fault];
            // A peer hears of the file by the name it sent.
            const QString peerRefusal =
                taken ? QString() : "The print file " + QLatin1String(c.name) + kBoxEnd[c.fault];

            EXPECT_EQ(road.add(c), QString::fromLatin1(road.answers[c.fault]).replace("%1", peerRefusal));
            if (road.told != Nobody || taken) {
                EXPECT_TRUE(outcome(tasksBefore, taken ? road.tasksPerFile : 1, notesBefore));
            }
            const QStringList told = takeBoxTexts();
            const QStringList noted = hotFolderNotes().mid(notesBefore);
            QStringList received = tempFiles();
            for (const QString &name : tempBefore)
                received.removeAll(name);
            if (taken) {
                EXPECT_EQ(told, QStringList());
                EXPECT_EQ(noted, QStringList());
                EXPECT_EQ(window->taskTables().rowCount(), tasksBefore + road.tasksPerFile);
                if (road.takesLonger) {
                    // The received file holds the raster and nothing after it.
                    ASSERT_EQ(received.size(), 1);
                    EXPECT_EQ(trelvo::test::readFile((program + "/temp/" + received.first()).toStdString()),
                              c.bytes.substr(0, c.bytes.size() - c.after));
                } else {
                    const QString base = QFileInfo(c.name).completeBaseName();
                    const QStringList names = road.tasksPerFile == 2
                                                  ? QStringList{base + "_half_top.prn", base + "_half_bottom.prn"}
                                                  : QStringList{c.name};
                    EXPECT_EQ(taskNames().mid(tasksBefore), names);
                }
                continue;
            }
            EXPECT_EQ(told, road.told == Box ? QStringList{refusal} : QStringList());
            EXPECT_EQ(noted, road.told == MessageTable ? QStringList{refusal} : QStringList());
            EXPECT_EQ(window->taskTables().rowCount(), tasksBefore);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), sentBefore);
            EXPECT_EQ(tlsimCountCommands("tlSetPrnImageData"), rowsBefore);
            EXPECT_EQ(received, QStringList()) << "a refused stream leaves no file";
        }
    }
    // The cut made halves of the own files only.
    EXPECT_EQ(QDir(listed).entryList({"*_half_*.prn"}, QDir::Files).size(), 8);
}

// A print file without a whole header (emptied, or cut inside its header)
// was dropped by these roads with a log line only: the operator and the
// peer that named it now hear which file and why, and nothing of it reaches
// the task list or the board.
TEST_F(PrintFileRoadsTest, AFileWithoutAWholeHeaderIsRefusedByNameOnTheRoadsThatTakeFiles)
{
    buildConnected();
    const std::string whole = printFile(kOwn, {});
    const std::vector<Case> files = {
        {"emptied.prn", std::string(), Whole, 0},
        {"two_bytes.prn", whole.substr(0, 2), Whole, 0},
        {"own_header_cut.prn", whole.substr(0, 30), Whole, 0},
        {"byhx_header_cut.prn", printFile(kByhx, {}).substr(0, 60), Whole, 0},
    };
    showListed(files);
    const QString remote = remoteFolder();
    const auto put = [&](const Case &c) {
        EXPECT_TRUE(trelvo::test::writeFile((remote + "/" + c.name).toStdString(), c.bytes));
    };
    // folder: where the road finds the file; add: adds it as the road does
    // and gives what the peer was answered ("%1": the operator's words, the
    // file named as the peer did), empty where none asks.
    const struct
    {
        const char *name;
        QString folder;
        std::function<QString(const Case &)> add;
        const char *answer;
    } roads[] = {
        {"a double click in the thumbnail list", listed,
         [&](const Case &c) {
             driver::doubleClick(list, indexOf(c.name));
             return QString();
         },
         ""},
        {"a drop on the window", listed,
         [&](const Case &c) {
             QMimeData dropped;
             dropped.setUrls({QUrl::fromLocalFile(listed + "/" + c.name)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &enter);
             EXPECT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &drop);
             return QString();
         },
         ""},
        {"UDP \"SetPrintFile\"", remote,
         [&](const Case &c) {
             put(c);
             const QByteArray answer = udp("SetPrintFile " + QByteArray(c.name));
             return QString::fromUtf8(answer.mid(answer.lastIndexOf(':') + 1));
         },
         "err"},
        {"WebSocket \"add_print_file\"", remote,
         [&](const Case &c) {
             put(c);
             return addOverWebSocket(c.name);
         },
         "ret false: %1"},
        {"serial \"add_print_file\"", remote,
         [&](const Case &c) {
             put(c);
             const QList<QJsonObject> replies = serial(command("add_print_file", {{"path", c.name}}));
             const QJsonObject data = replies.value(0).value("data").toObject();
             return data.value("ret").toBool() ? QStringLiteral("ret true")
                                               : "ret false: " + data.value("message").toString();
         },
         "ret false: %1"},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        for (const Case &c : files) {
            SCOPED_TRACE(c.name);
            const int sentBefore = tlsimCountCommands("tlPrintSendTask");
            const QString told = "The print file " + QDir::toNativeSeparators(QFileInfo(road.folder).canonicalFilePath())
                                 + "/" + c.name + " has no whole header and was not added.";
            // A peer hears of the file by the name it sent.
            const QString toldPeer =
                "The print file " + QLatin1String(c.name) + " has no whole header and was not added.";
            EXPECT_EQ(road.add(c), QString::fromLatin1(road.answer).replace("%1", toldPeer));
            EXPECT_TRUE(waitUntil([] { return openBox() != nullptr; }));
            EXPECT_EQ(takeBoxTexts(), QStringList{told});
            EXPECT_EQ(window->taskTables().rowCount(), 0);
            EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), sentBefore);
        }
    }
}

// The operator has typed "1" into the parameter bar's X margin on the way to
// "12.5", or "-" on the way to "-5", and not finished it, when a peer, the
// print hot folder or the raster port adds a print file. The task is made
// and the task page shown; the field keeps what is typed, the board's record
// keeps the margin stored, and no box comes up. A peer's start after its add
// prints with the margin stored. The operator then finishes the margin and
// it is stored.
TEST_F(PrintFileRoadsTest, AnAddOnEveryRoadLeavesTheMarginTheOperatorIsTyping)
{
    const std::string job = printFile(kOwn, {});
    const QString remote = remoteFolder();
    const auto put = [&](const QString &folder, const QString &name) {
        EXPECT_TRUE(trelvo::test::writeFile((folder + "/" + name).toStdString(), job));
    };
    const auto streamJob = [this] {
        streamTo(window->remoteChannels()->ripTcpServer(), QByteArray::fromStdString(printFile(kOwn, {})));
    };
    const auto added = [this](int before) { return waitUntil([&] { return window->taskTables().rowCount() > before; }); };
    struct Road
    {
        const char *what;
        std::function<void()> before; // what happened before the operator began typing
        std::function<void(const QString &name)> add;
    };
    const Road roads[] = {
        {"WebSocket \"add_print_file\"", {},
         [&](const QString &name) {
             put(remote, name);
             EXPECT_EQ(addOverWebSocket(name), "ret true");
         }},
        {"serial \"add_print_file\"", {},
         [&](const QString &name) {
             put(remote, name);
             const QList<QJsonObject> answers = serial(command("add_print_file", {{"path", name}}));
             ASSERT_EQ(answers.size(), 1);
             EXPECT_TRUE(answers.first().value("data").toObject().value("ret").toBool());
         }},
        {"UDP \"SetPrintFile\"", {},
         [&](const QString &name) {
             put(remote, name);
             EXPECT_EQ(udp("SetPrintFile " + name.toUtf8()), "SetPrintFile " + name.toUtf8() + ":ok");
         }},
        {"the print hot folder", {},
         [&](const QString &name) {
             const int before = window->taskTables().rowCount();
             put(hot, name);
             EXPECT_TRUE(added(before));
         }},
        // A raster printing from memory keeps the board busy: the next is kept as a task.
        {"the TCP raster port, kept as a task", streamJob,
         [&](const QString &) {
             const int before = window->taskTables().rowCount();
             streamJob();
             EXPECT_TRUE(added(before));
         }},
        {"serial \"add_print_file\" and \"print_start\"", {},
         [&](const QString &name) {
             put(remote, name);
             const QList<QJsonObject> answers = serial(command("add_print_file", {{"path", name}}));
             ASSERT_EQ(answers.size(), 1);
             const QString uuid = answers.first().value("data").toObject().value("uuid").toString();
             ASSERT_FALSE(uuid.isEmpty());
             const QList<QJsonObject> started = serial(command("print_start", {{"uuid", uuid}}));
             ASSERT_EQ(started.size(), 1);
             EXPECT_EQ(started.first().value("data").toObject(),
                       QJsonObject({{"ret", true}, {"message", "Print start."}}));
             EXPECT_EQ(tlsimCountCommands(("tlPrintSendTask file=" + name).toUtf8().constData()), 1);
         }},
    };
    const struct
    {
        const char *typed, *finished;
        double stored;
    } typing[] = {{"1", "2.5", 12.5}, {"-", "5", -5}};
    int n = 0;
    for (const Road &road : roads) {
        for (const auto &t : typing) {
            SCOPED_TRACE(std::string(road.what) + ", \"" + t.typed + "\" typed");
            ASSERT_NO_FATAL_FAILURE(buildConnected());
            if (road.before)
                road.before();
            const double margin = readConfig().stCommonConfig.stMarginConfig.fX1Margin;
            window->show();
            QApplication::setActiveWindow(window.get());
            QTest::mouseClick(window->findChild<QToolButton *>("btn_printSet"), Qt::LeftButton);
            auto *bar = window->findChild<QLineEdit *>("lineEdit");
            driver::type(bar, t.typed);
            ASSERT_TRUE(bar->hasFocus());
            tlsimClearCommands();

            road.add(QStringLiteral("typing%1.prn").arg(n++));
            EXPECT_EQ(window->findChild<QStackedWidget *>("stackedWidget_content")->currentWidget(),
                      window->findChild<QWidget *>("page_taskSet"));
            EXPECT_EQ(takeBoxTexts(), QStringList());
            EXPECT_EQ(bar->text(), t.typed);
            EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
            EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, margin);
            EXPECT_DOUBLE_EQ(window->config().stCommonConfig.stMarginConfig.fX1Margin, margin);

            // The operator's own end of the edit stores it, once no print holds the bar.
            tlsimAdvanceTime(600000);
            ASSERT_TRUE(waitUntil([&] {
                tlsimAdvanceTime(1000);
                window->onStateCheckTimeout();
                return bar->isEnabled() && !window->isPrintFlg();
            }));
            QTest::mouseClick(bar, Qt::LeftButton);
            bar->end(false);
            QTest::keyClicks(bar, t.finished);
            QTest::keyClick(bar, Qt::Key_Return);
            EXPECT_DOUBLE_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, t.stored);
            EXPECT_EQ(takeBoxTexts(), QStringList());
            peer.reset();
            window.reset();
            tlCloseAll();
        }
    }
}
