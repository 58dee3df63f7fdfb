// The answers remote commands give from what the window knows: the "Task"
// queries, the ends of RIP jobs, the progress reports and the PC's addresses.
#include "RemoteNetwork.h"
#include "RemoteReports.h"
#include "RemoteTaskQuery.h"
#include "RipCompletion.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Checks the texts, JSON objects and addresses that remote commands answer with, without a window,
// a board or a network. The query test reads its state from a FakeSource, whose members are
// changed between calls to ask(). The RIP completion tests pass lambdas as the add and remove
// steps and record their calls, so both the answer and the side effects are seen. The report and
// network tests pass plain rows and adapters as arguments. Expected replies are parsed by json()
// and compared as objects, so the order of their keys does not matter.
struct FakeSource : RemoteTaskQuery::Source
{
    // -1 means no RIP dialog, which the query answers as state 2, finished.
    int rip = -1;
    double ripPercent = 0;
    unsigned lackInk = 0;
    bool boardOk = true;
    // The two words are printed in hex without leading zeros and joined: 0x00AB12CD and 0x00000F01
    // give "AB12CDF01".
    unsigned high = 0x00AB12CD;
    unsigned low = 0x00000F01;
    QString printed = QStringLiteral("093015123.prn");
    unsigned codes = 0;
    QString last = QStringLiteral("20240101120000123");
    QString mac;
    int error = 0;
    QMap<QString, QPair<int, double>> results;

    // The comma operator stores the percentage first and then returns the state, so progress is
    // written whatever the state is.
    int ripState(double *progress) override { return *progress = ripPercent, rip; }
    unsigned lackInkBits() override { return lackInk; }
    bool boardId(unsigned *h, unsigned *l) override
    {
        // A failed read may leave anything in the words.
        *h = high;
        *l = low;
        return boardOk;
    }
    QString printedTaskId() override { return printed; }
    unsigned appCodes() override { return codes; }
    void clearAppCodes() override { codes = 0; }
    QString lastCreatedTaskId() override { return last; }
    QString macAddress() override { return mac; }
    int deviceErrorCode() override { return error; }
    // An unknown id leaves state and progress untouched, so the caller must go by the return
    // value.
    bool taskResult(const QString &id, int *state, double *progress) override
    {
        if (!results.contains(id))
            return false;
        *state = results.value(id).first;
        *progress = results.value(id).second;
        return true;
    }
};

// The marker "<false>" keeps a refused query apart from one answered with an empty text. The
// source is not const because a query can change it: "TaskAppCodeClean" clears its codes.
QString ask(FakeSource &source, const char *text)
{
    QByteArray answer;
    if (!RemoteTaskQuery::answer(QString::fromLatin1(text), source, &answer))
        return QStringLiteral("<false>");
    return QString::fromLatin1(answer);
}

// Text that does not parse gives an empty object, so a typing error in an expected reply shows up
// as a mismatch, not as a parse error.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(RemoteTaskQueryTest, EachQueryAndItsAnswer)
{
    FakeSource s;
    s.results.insert("20240101120000123", {3, 100.0});
    // 42.9 is answered as "progress 42": the fraction is cut off, not rounded.
    s.results.insert("20240101120000456", {1, 42.9});
    s.codes = 1;
    s.error = 0;
    const struct
    {
        // Names are matched by case, so "Task=INFO" is refused. The two parts of an info query may
        // come in either order, with spaces around the id. An unknown id is still answered, with a
        // text of its own.
        const char *text;
        const char *answer;
    } rows[] = {
        {"TaskRipProgress", ":2 Rip task finished!"}, // no RIP dialog
        {"TaskLackInkState", ":0"},
        {"TaskGetBoardId", ":AB12CDF01"},
        {"TaskId", ":093015123.prn"},
        {"TaskAppCode", ":1"},
        {"TaskName", ":20240101120000123"},
        {"Task=info&taskid=20240101120000123", ":state 3, progress 100"},
        {"taskid= 20240101120000456 &Task=info", ":state 1, progress 42"},
        {"Task=info&taskid=1", ":task not exit!"},
        {"Task=INFO&taskid=1", "<false>"},
        {"TaskMAC", "<false>"}, // no adapter
        {"TaskErrorCode", ":0 ok"},
        {"TaskUnknown", "<false>"},
        {"Taskid", "<false>"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(ask(s, r.text), QString::fromLatin1(r.answer)) << r.text;

    // The rows above read ":1" from the same source, so the zero in the next query shows that the
    // codes were really cleared.
    EXPECT_EQ(ask(s, "TaskAppCodeClean"), ":0");
    EXPECT_EQ(ask(s, "TaskAppCode"), ":0");
    s.rip = 1;
    s.ripPercent = 37.5;
    EXPECT_EQ(ask(s, "TaskRipProgress"), ":1 progress: 37.5");
    // ripPercent is still 37.5 here, yet the answer has no progress: only state 1 adds it.
    s.rip = 0;
    EXPECT_EQ(ask(s, "TaskRipProgress"), ":0 No rip task!");
    // 7 is no known state; it is answered as -1 and the number itself is not passed on.
    s.rip = 7;
    EXPECT_EQ(ask(s, "TaskRipProgress"), ":-1 unknow");
    s.mac = QStringLiteral("00:1A:2B:3C:4D:5E");
    EXPECT_EQ(ask(s, "TaskMAC"), ":00:1A:2B:3C:4D:5E");
    // Bits 31 and 0 make 2147483648 + 1. The answer is the unsigned decimal; read as a signed int
    // the word would be negative.
    s.lackInk = 0x80000001u;
    EXPECT_EQ(ask(s, "TaskLackInkState"), ":2147483649");
    // A board id that cannot be read is answered as zeros, whatever the
    // failed read left in the words.
    s.boardOk = false;
    // Each zero word prints as a single digit, so ":00" is two words and not one padded number.
    EXPECT_EQ(ask(s, "TaskGetBoardId"), ":00");
}

TEST(RipCompletionTest, EachKindAnswersWhatTheJobDid)
{
    trelvo::test::TempDir dir("ripcompletion");
    const QString prn = QString::fromStdString(dir.file("a.prn"));
    // This file is never created. A client picture checks that its PRN exists before it asks for a
    // task, and the missing path takes that branch.
    const QString missing = QString::fromStdString(dir.file("none.prn"));
    ASSERT_TRUE(trelvo::test::writeFile(prn.toStdString(), "qmrx"));
    using K = RipCompletion;
    const struct
    {
        const char *what;
        RipCompletion::Kind kind;
        bool result;
        // With mode 1 a successful client picture or serial download still answers that the task
        // was added, but the add step is not called and the uuid stays empty.
        int mode;
        QString prn;
        // An empty id means the add step refused: the reply then has "ret" false although the rip
        // itself succeeded.
        QString madeId; // what the add road makes of it
        // Rows whose rip failed still carry a madeId such as "T1", so a wrong call of the add step
        // would show in the reply as well as in this flag.
        bool adds;      // the add road is asked
        const char *reply;
    } rows[] = {
        {"server picture", K::ServerPicture, true, 0, prn, "T1", true,
         R"({"message":"The task has been added.","ret":true,"uuid":"T1"})"},
        {"server picture, no task came of it", K::ServerPicture, true, 0, prn, "", true,
         R"({"message":"The task create error!","ret":false,"uuid":""})"},
        {"server picture fails", K::ServerPicture, false, 0, prn, "T1", false,
         R"({"message":"rip error.","ret":false,"uuid":""})"},
        {"upload", K::ServerUpload, true, 0, prn, "T2", true, R"({"message":"Rip finished.","ret":true,"uuid":"T2"})"},
        {"upload fails: no older id", K::ServerUpload, false, 0, prn, "T2", false,
         R"({"message":"Rip failed.","ret":false,"uuid":""})"},
        {"client picture", K::ClientPicture, true, 0, prn, "T3", true,
         R"({"message":"The task has been added.","ret":true,"uuid":"T3"})"},
        {"client picture, mode 1 makes none here", K::ClientPicture, true, 1, prn, "T3", false,
         R"({"message":"The task has been added.","ret":true,"uuid":""})"},
        {"client picture without its PRN", K::ClientPicture, true, 0, missing, "T3", false,
         R"({"message":"The task create error!","ret":false,"uuid":""})"},
        {"client download", K::ClientDownload, true, 0, prn, "T4", true,
         R"({"message":"The task has been added.","ret":true,"uuid":"T4"})"},
        {"serial picture, refused by the road", K::SerialPicture, true, 0, prn, "", true,
         R"({"message":"The task create error!","ret":false,"uuid":""})"},
        {"serial download", K::SerialDownload, true, 0, prn, "T6", true,
         R"({"message":"The task has been added.","ret":true,"uuid":"T6"})"},
        {"serial download, mode 1", K::SerialDownload, true, 1, prn, "T6", false,
         R"({"message":"The task has been added.","ret":true,"uuid":""})"},
        {"serial download fails", K::SerialDownload, false, 0, prn, "T6", false,
         R"({"message":"The task create error!","ret":false,"uuid":""})"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QStringList asked;
        RipCompletion::Steps steps;
        // The lambda refers to this pass's row and list, so the steps are built anew for each row.
        steps.addTask = [&](const QString &path) {
            asked << path;
            return r.madeId;
        };
        steps.removeFile = [](const QString &) { return true; };
        // The empty argument is the picture's path. These rows are about the task alone; removing
        // the picture has its own test below.
        const QJsonObject data = RipCompletion::finish(r.kind, r.result, r.mode, r.prn, QString(), steps);
        EXPECT_EQ(data, json(r.reply));
        // Comparing the whole list also catches a second call or a wrong path.
        EXPECT_EQ(asked, r.adds ? QStringList{r.prn} : QStringList());
    }
    // The kind decides the command name the reply goes out under: a fetched picture and a local
    // one have different names.
    EXPECT_EQ(RipCompletion::command(K::ServerUpload), "upload_file");
    EXPECT_EQ(RipCompletion::command(K::SerialDownload), "add_network_picture_file");
    EXPECT_EQ(RipCompletion::command(K::ClientPicture), "add_picture_file");
    EXPECT_TRUE(RipCompletion::stopsRipReports(K::ServerUpload));
    EXPECT_FALSE(RipCompletion::stopsRipReports(K::SerialPicture));
}

// A downloaded picture goes whether its rip succeeded or not. An upload goes only after success,
// because its sender can ask for the same file to be ripped again by name.
TEST(RipCompletionTest, PicturesGoWhenTheirJobNoLongerNeedsThem)
{
    const struct
    {
        const char *what;
        RipCompletion::Kind kind;
        bool result;
        bool removed;
    } rows[] = {
        {"a download, ripped", RipCompletion::SerialDownload, true, true},
        {"a download, failed", RipCompletion::SerialDownload, false, true},
        {"an upload, ripped", RipCompletion::ServerUpload, true, true},
        {"an upload, failed: kept to rip again", RipCompletion::ServerUpload, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        QStringList removed;
        RipCompletion::Steps steps;
        steps.addTask = [](const QString &) { return QStringLiteral("T"); };
        // Only records the path, so "/p/pic.jpg" need not exist on the disk.
        steps.removeFile = [&](const QString &path) {
            removed << path;
            return true;
        };
        RipCompletion::finish(r.kind, r.result, 0, QString(), QStringLiteral("/p/pic.jpg"), steps);
        EXPECT_EQ(removed, r.removed ? QStringList{"/p/pic.jpg"} : QStringList());
    }
    // A local picture is the peer's own: nothing is removed, nothing logged.
    RipCompletion::Steps steps;
    steps.addTask = [](const QString &) { return QStringLiteral("T"); };
    int removals = 0;
    // Counts the call first, then returns true through the comma operator.
    steps.removeFile = [&](const QString &) { return ++removals, true; };
    RipCompletion::finish(RipCompletion::ServerPicture, true, 0, QString(), QString(), steps);
    EXPECT_EQ(removals, 0);
}

TEST(RemoteReportsTest, RipAndPrintReports)
{
    // State -1 reports progress 100 although 0 is passed in: a finished report does not use the
    // given percentage.
    EXPECT_EQ(RemoteReports::ripReport(-1, 0),
              json(R"({"message":"Rip finished!","progress":100,"ret":true,"state":"finished","uuid":""})"));
    EXPECT_EQ(RemoteReports::ripReport(1, 37.5),
              json(R"({"message":"Rip progressing!","progress":37.5,"ret":true,"state":"progressing","uuid":""})"));
    EXPECT_EQ(RemoteReports::ripReport(2, 100), RemoteReports::ripReport(-1, 0));

    // Each row is a task id and its state: 2 is printing, 4 finished, 5 canceled, 0 and 1 waiting.
    // B stands at rows 1 and 4, so that a search ending at its first match would select 1 instead
    // of 4.
    const QList<RemoteReports::Row> rows{{"A", 4}, {"B", 0}, {"C", 2}, {"D", 5}, {"B", 1}};
    // Only the printing row shows this 42.5; finished and canceled rows report 100.
    const auto progress = [] { return 42.5; };
    const struct
    {
        const char *uuid;
        // The row left selected, counted from 0; -1 when no row has the id.
        int selected;
        const char *data;
    } asked[] = {
        {"C", 2, R"({"message":"","progress":42.5,"ret":true,"state":"printing","uuid":"C"})"},
        {"A", 0, R"({"message":"","progress":100,"ret":true,"state":"finished","uuid":"A"})"},
        {"D", 3, R"({"message":"","progress":100,"ret":true,"state":"canceled","uuid":"D"})"},
        // A waiting task: each of its rows is passed over, the last stays selected.
        {"B", 4, R"({"message":"Not this task!","progress":0,"ret":false,"state":"unknow","uuid":"B"})"},
        {"Z", -1, R"({"message":"Not this task!","progress":0,"ret":false,"state":"unknow","uuid":"Z"})"},
    };
    for (const auto &a : asked) {
        SCOPED_TRACE(a.uuid);
        const RemoteReports::PrintReport r = RemoteReports::printReport(rows, a.uuid, "C", progress);
        EXPECT_EQ(r.selectedRow, a.selected);
        // Must stop the test here, since reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(r.data.has_value());
        EXPECT_EQ(*r.data, json(a.data));
    }
    // A tick reports the printing task only, and never "Not this task!".
    EXPECT_EQ(*RemoteReports::printTick(rows, "C", progress).data, json(asked[0].data));
    // B is in the list but waiting. The tick gives no value at all, where printReport() gives an
    // object with "ret" false.
    EXPECT_FALSE(RemoteReports::printTick(rows, "B", progress).data.has_value());
    EXPECT_FALSE(RemoteReports::printTick(rows, QString(), progress).data.has_value());
}

// The first four adapters each fail one condition: lo is a loopback, wlan0 has no Ethernet name,
// eth1 is not running and enp1s0 has no IPv4 address. "Ethernet 2" is the first to pass them all.
TEST(RemoteNetworkTest, TheFirstRunningEthernetAdapterNamesThePc)
{
    using A = RemoteNetwork::Adapter;
    const A loopback{"lo", true, true, "00:00:00:00:00:00", {QHostAddress("127.0.0.1")}};
    const A wifi{"wlan0", true, false, "11:11:11:11:11:11", {QHostAddress("192.168.1.30")}};
    const A downEth{"eth1", false, false, "22:22:22:22:22:22", {QHostAddress("10.0.0.2")}};
    // An adapter without IPv4 is passed over for the MAC too, so both answers come from the same
    // adapter.
    const A v6only{"enp1s0", true, false, "33:33:33:33:33:33", {QHostAddress("fe80::1")}};
    // The IPv6 address comes first on purpose: ipAddress() has to skip it to find 192.168.1.20.
    const A eth{"Ethernet 2", true, false, "44:44:44:44:44:44", {QHostAddress("fe80::2"), QHostAddress("192.168.1.20")}};
    EXPECT_EQ(RemoteNetwork::macAddress({loopback, wifi, downEth, v6only, eth}), "44:44:44:44:44:44");
    EXPECT_EQ(RemoteNetwork::ipAddress({loopback, wifi, downEth, v6only, eth}), "192.168.1.20");
    // When no adapter qualifies the MAC is empty, which the "TaskMAC" query refuses, while the IP
    // is still a well-formed address.
    EXPECT_EQ(RemoteNetwork::macAddress({loopback, wifi}), "");
    EXPECT_EQ(RemoteNetwork::ipAddress({loopback, wifi}), "0.0.0.0");
}
