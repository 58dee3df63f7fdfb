// The UDP text-command table: matching, arguments and replies, with the
// window side faked.
#include "FakeRemoteWindow.h"
#include "Gbk.h"
#include "UdpTextCommands.h"

#include <gtest/gtest.h>

namespace {

QByteArray gbk(const char *utf8)
{
    return QByteArray::fromStdString(trelvo::text::utf8ToGbk(utf8));
}

struct Row
{
    const char *what;
    const char *text;     // the datagram's text, UTF-8
    const char *reply;    // expected reply, UTF-8 (sent in GBK)
    const char *call;     // the window call expected, "" for none
    const char *failing;  // an operation that answers false, "" for none
};

// Replies as the command table gives them; the window fakes the values
// below (X at 125.4 mm, progress 37.5 %, state 0x80000000, outputs 0x1f,
// inputs 0xabc, message box mode 22).
const Row kRows[] = {
    {"name in lower case", "xleft", "xleft:ok", "RipXLeft", ""},
    {"name in upper case, refused", "XLEFT", "XLEFT:err", "RipXLeft", "RipXLeft"},
    {"blanks and line end trimmed", "  Stop \r\n", "Stop:ok", "RipPrintStop", ""},
    {"U axis front", "UFront", "UFront:ok", "RipUFront", ""},
    {"pause", "Pause", "Pause:ok", "RipPrintPause", ""},
    {"continue", "Continue", "Continue:ok", "RipPrintContinue", ""},
    {"clean", "clean", "clean:ok", "RipClean", ""},
    {"X position", "GegXRasterPos", "GegXRasterPos:125.40mm", "getXPos", ""},
    {"progress", "Progress", "Progress:37.50", "getPrintProgress", ""},
    {"state of a lost device", "State", "State:0x80000000", "RipPrintState", ""},
    {"outputs", "In", "In:0x1f", "RipOutState", ""},
    {"outputs unreadable", "In", "In:0x0", "RipOutState", "RipOutState"},
    {"input word", "InSignal", "InSignal:0xabc", "RipInSignal", ""},
    {"device connected", "IsOnOff", "IsOnOff:1", "RipIsOnOff", ""},
    {"device away", "IsOnOff", "IsOnOff:0", "RipIsOnOff", "RipIsOnOff"},
    {"address, listening everywhere", "get ip", "Ip add,192.168.1.20", "RipGetIp", ""},
    {"message box mode", "ShowErrorCode", "ShowErrorCode:0x16", "dialogOpenMode", ""},
    {"motor query", "Get MOTO X", "Get MOTO X,RUN=0,POS=12.00", "RipMotoMoveGet(Get MOTO X)", ""},
    {"motor query failing", "get moto x", "get moto x:err", "RipMotoMoveGet(get moto x)", "RipMotoMoveGet"},
    {"Get without MOTO", "Get X", "Get X:commad error!", "", ""},
    {"motor move", "Set MOTO=X,MODE=1,DISTANCE=20.5", "Set MOTO=X,MODE=1,DISTANCE=20.5:ok",
     "RipMotoMoveSet(Set MOTO=X,MODE=1,DISTANCE=20.5)", ""},
    {"Set without MOTO", "Set X=1", "Set X=1:commad error!", "", ""},
    {"output on", "Out 3 1", "Out 3 1:ok", "RipSetOut(3,1)", ""},
    {"output with signs, extra parts", "out -2 +1 9", "out -2 +1 9:ok", "RipSetOut(-2,1)", ""},
    {"output without value", "Out 3", "Out 3:commad error!", "", ""},
    {"output value not a number", "Out 3 x", "Out 3 x:commad error!", "", ""},
    {"print file", "SetPrintFile /data/a.prn", "SetPrintFile /data/a.prn:ok", "RipSetPrintFile(/data/a.prn)", ""},
    {"print file, any case", "setprintfile   C:/x.prn", "setprintfile   C:/x.prn:ok", "RipSetPrintFile(C:/x.prn)",
     ""},
    {"print start", "SetPrintStart 3", "SetPrintStart 3:ok", "RipSetPrintStart(3)", ""},
    {"print start without argument", "SetPrintStart", "SetPrintStart:err", "", ""},
    {"task query", "TaskId", "TaskId:1", "RipTaskCommand(TaskId)", ""},
    {"task info form", "Task=info&taskid=20240101120000123", "Task=info&taskid=20240101120000123:1",
     "RipTaskCommand(Task=info&taskid=20240101120000123)", ""},
    {"task query refused", "TaskBad", "TaskBad:err", "RipTaskCommand(TaskBad)", "RipTaskCommand"},
    {"Task in lower case falls through", "task=info&taskid=1", "task=info&taskid=1:ok",
     "RipSetCmdAnalysis(task=info&taskid=1)", ""},
    {"other text", "PrintParaClean", "PrintParaClean:ok", "RipSetCmdAnalysis(PrintParaClean)", ""},
    {"JSON array is text", "[1,2]", "[1,2]:ok", "RipSetCmdAnalysis([1,2])", ""},
    {"empty text, device away", "", ":err", "RipSetCmdAnalysis()", "RipSetCmdAnalysis"},
    {"a name inside a longer word", "InSignalX", "InSignalX:ok", "RipSetCmdAnalysis(InSignalX)", ""},
};

FakeRemoteWindow configuredWindow()
{
    FakeRemoteWindow w;
    w.progress = 37.5;
    w.state = 0x80000000u;
    w.outBits = 0x1f;
    w.inWord = 0xabc;
    w.dialogMode = 22;
    return w;
}

} // namespace

TEST(UdpTextCommandsTest, EachCommandRepliesAsItsRowSays)
{
    for (const Row &row : kRows) {
        SCOPED_TRACE(row.what);
        FakeRemoteWindow w = configuredWindow();
        if (*row.failing)
            w.results[QString::fromLatin1(row.failing)] = false;
        const QByteArray reply = UdpTextCommands(w, QHostAddress(QHostAddress::Any)).answer(QString::fromUtf8(row.text));
        EXPECT_EQ(reply, gbk(row.reply));
        // Only the query of the row is made; nothing moves besides it.
        const QStringList expected = *row.call ? QStringList{QString::fromLatin1(row.call)} : QStringList();
        EXPECT_EQ(w.calls, expected);
    }
}

TEST(UdpTextCommandsTest, LocalTextsTravelInGbkBothWays)
{
    FakeRemoteWindow w;
    const QByteArray reply = UdpTextCommands(w, QHostAddress(QHostAddress::Any)).answer(QStringLiteral("打印 测试"));
    EXPECT_EQ(reply, gbk("打印 测试:ok"));
    ASSERT_EQ(w.calls.size(), 1);
    EXPECT_EQ(w.calls.first(), QStringLiteral("RipSetCmdAnalysis(") + QString::fromLatin1(gbk("打印 测试")) + ")");
}

TEST(UdpTextCommandsTest, GetIpNamesTheBoundAddressWhenBoundToOne)
{
    FakeRemoteWindow w;
    EXPECT_EQ(UdpTextCommands(w, QHostAddress(QStringLiteral("127.0.0.1"))).answer(QStringLiteral("Get Ip")),
              QByteArray("Ip add,127.0.0.1"));
    EXPECT_TRUE(w.calls.isEmpty());
    EXPECT_EQ(UdpTextCommands(w, QHostAddress(QHostAddress::AnyIPv4)).answer(QStringLiteral("Get Ip")),
              QByteArray("Ip add,192.168.1.20"));
}

TEST(UdpTextCommandsTest, AHandlersAnswerIsCutToTheFieldItIsWrittenInto)
{
    FakeRemoteWindow w;
    w.taskAnswer = ":" + QByteArray(300, 'a');
    const QByteArray reply = UdpTextCommands(w, QHostAddress(QHostAddress::Any)).answer(QStringLiteral("TaskName"));
    EXPECT_EQ(reply, "TaskName:" + QByteArray(UdpTextCommands::kAnswerChars - 1, 'a'));
    // A two-byte character is never split at the cut.
    w.motoAnswer = QByteArray(UdpTextCommands::kAnswerChars - 1, 'b') + gbk("中");
    EXPECT_EQ(UdpTextCommands(w, QHostAddress(QHostAddress::Any)).answer(QStringLiteral("Get MOTO Y")),
              "Get MOTO Y" + QByteArray(UdpTextCommands::kAnswerChars - 1, 'b'));
}
