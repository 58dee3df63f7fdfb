// Frames of the serial command line, without a port.
#include "Gbk.h"
#include "SerialFraming.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kNow = QDateTime::fromString("20240101120000123", "yyyyMMddHHmmsszzz");

QByteArray gbk(const char *utf8)
{
    return QByteArray::fromStdString(trelvo::text::utf8ToGbk(utf8));
}

} // namespace

TEST(SerialFramingTest, OutgoingFramesCarryUniqueIdsAndNoBareHash)
{
    SerialFraming f;
    EXPECT_EQ(f.frame("{\"a\": 1}", kNow), QByteArray("![sessId:20240101120000123]{\"a\": 1}#"));
    // The same millisecond again: the next id, so both stay pending apart.
    EXPECT_EQ(f.frame("{\"b\": 2}", kNow), QByteArray("![sessId:20240101120000124]{\"b\": 2}#"));
    EXPECT_EQ(f.pendingIds(), (QStringList{"20240101120000123", "20240101120000124"}));
    // A "#" in a text would end the frame at the peer.
    EXPECT_EQ(f.frame("{\"m\": \"a#b\"}", kNow.addSecs(1)),
              QByteArray("![sessId:20240101120001123]{\"m\": \"a\\u0023b\"}#"));
    // UTF-8 goes out as it is.
    EXPECT_EQ(f.frame("{\"m\": \"中\"}", kNow.addSecs(2)), QByteArray("![sessId:20240101120002123]{\"m\": \"中\"}#"));
}

TEST(SerialFramingTest, AcknowledgedFramesAreNotResent)
{
    SerialFraming f;
    f.frame("{\"a\": 1}", kNow);
    f.frame("{\"b\": 2}", kNow.addMSecs(10));
    QString id;
    EXPECT_TRUE(f.dueResend(kNow.addMSecs(1700), &id).isEmpty()); // not older than 1.7 s yet
    EXPECT_EQ(f.dueResend(kNow.addMSecs(1701), &id), QByteArray("![sessId:20240101120000123]{\"a\": 1}#"));
    EXPECT_EQ(id, QStringLiteral("20240101120000123"));

    // An id that is not pending changes nothing; text after the digits is ignored.
    EXPECT_TRUE(f.feed("![sessId:20991231235959999]#").isEmpty());
    EXPECT_EQ(f.pendingCount(), 2);
    EXPECT_TRUE(f.feed("![sessId:20240101120000123] ok#").isEmpty());
    EXPECT_FALSE(f.isPending("20240101120000123"));
    // The younger frame is next.
    EXPECT_EQ(f.dueResend(kNow.addMSecs(5000), &id), QByteArray("![sessId:20240101120000133]{\"b\": 2}#"));
}

TEST(SerialFramingTest, PendingFramesAndResendsAreBounded)
{
    SerialFraming f;
    SerialFraming::Limits limits;
    limits.maxPending = 3;
    limits.maxResends = 2;
    f.setLimits(limits);
    for (int i = 0; i < 5; ++i)
        f.frame(QStringLiteral("{\"n\": %1}").arg(i), kNow.addMSecs(i));
    // The two oldest made room.
    EXPECT_EQ(f.pendingIds(), (QStringList{"20240101120000125", "20240101120000126", "20240101120000127"}));
    QString id;
    for (int i = 0; i < 2; ++i) {
        ASSERT_FALSE(f.dueResend(kNow.addSecs(10), &id).isEmpty());
        f.noteResent(id);
    }
    // Resent twice: given up, the next one is due.
    EXPECT_EQ(f.dueResend(kNow.addSecs(10), &id), QByteArray("![sessId:20240101120000126]{\"n\": 3}#"));
    EXPECT_EQ(f.pendingCount(), 2);
}

TEST(SerialFramingTest, IncomingBytesBecomeCommands)
{
    struct Row
    {
        const char *what;
        QList<QByteArray> reads;
        QStringList commands;
    };
    const QByteArray clean = "{\"command\":\"clean\"}";
    const Row rows[] = {
        {"one frame", {"!" + clean + "#"}, {clean}},
        {"two frames in one read", {"!" + clean + "#!{\"command\":\"flash\"}#"}, {clean, "{\"command\":\"flash\"}"}},
        {"a frame over three reads", {"!{\"comm", "and\":\"cl", "ean\"}#"}, {clean}},
        {"noise around frames", {"xx\r\n!" + clean + "#yy", "zz"}, {clean}},
        {"broken JSON between good frames", {"!" + clean + "#!{broken#!" + clean + "#"}, {clean, clean}},
        {"an array between good frames", {"![1,2]#!" + clean + "#"}, {clean}},
        {"heartbeat answer, then a command", {"!{\"action\":\"heartbeatok\"}#!" + clean + "#"}, {clean}},
        {"heartbeat answer naming a command", {"!{\"action\":\"heartbeatok\",\"command\":\"clean\"}#"}, {}},
        {"a command inside an acknowledgement", {"![sessId:1]{\"command\":\"clean\"}#"}, {}},
        {"an unterminated frame waits", {"!" + clean}, {}},
        {"local 8-bit text", {"!" + gbk("{\"command\":\"中文\"}") + "#"}, {QStringLiteral("{\"command\":\"中文\"}")}},
        {"bytes that are no GBK", {"!{\"command\":\"\x81\x20\"}#!" + clean + "#"}, {"{\"command\":\"? \"}", clean}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        SerialFraming f;
        QStringList got;
        for (const QByteArray &read : r.reads)
            got += f.feed(read);
        EXPECT_EQ(got, r.commands);
    }
}

TEST(SerialFramingTest, ReceiveBufferIsBounded)
{
    SerialFraming f;
    SerialFraming::Limits limits;
    limits.maxFrameBytes = 100;
    f.setLimits(limits);
    // Noise without a frame start is never kept.
    f.feed(QByteArray(10000, 'x'));
    EXPECT_EQ(f.bufferedBytes(), 0);
    // A frame that never ends is given up once it outgrows a frame, and the
    // next frame after it still counts.
    f.feed("!" + QByteArray(150, 'a'));
    EXPECT_EQ(f.bufferedBytes(), 0);
    EXPECT_EQ(f.feed("!" + QByteArray(50, 'a') + "!{\"command\":\"clean\"}#"), QStringList{});
    EXPECT_EQ(f.feed("!" + QByteArray(120, 'a') + "!{\"command\":\"clean\"}#"), QStringList{"{\"command\":\"clean\"}"});
}
