// The frame limit of the WebSocket server over client byte streams.
#include "WebSocketFrameLimit.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const char *data, int size)
{
    return QByteArray(data, size);
}

// Frames from the examples of the WebSocket protocol's framing section.
const QByteArray kHello = bytes("\x81\x05\x48\x65\x6c\x6c\x6f", 7);
const QByteArray kMaskedHello = bytes("\x81\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58", 11);
const QByteArray kHelFirst = bytes("\x01\x03\x48\x65\x6c", 5);
const QByteArray kLoLast = bytes("\x80\x02\x6c\x6f", 4);
const QByteArray kPingHello = bytes("\x89\x05\x48\x65\x6c\x6c\x6f", 7);
const QByteArray kMaskedPong = bytes("\x8a\x85\x37\xfa\x21\x3d\x7f\x9f\x4d\x51\x58", 11);
const QByteArray kBinary256 = bytes("\x82\x7E\x01\x00", 4) + QByteArray(256, 'b');
const QByteArray kBinary64K = bytes("\x82\x7F\x00\x00\x00\x00\x00\x01\x00\x00", 10) + QByteArray(65536, 'b');
// The same headers with other flags: a binary message begun, a continuation
// of 64 KiB ending it, a continuation of 5 bytes on its own.
const QByteArray kBinary256First = bytes("\x02\x7E\x01\x00", 4) + QByteArray(256, 'b');
const QByteArray kContinued64KLast = bytes("\x80\x7F\x00\x00\x00\x00\x00\x01\x00\x00", 10) + QByteArray(65536, 'b');
const QByteArray kContinuedHello = bytes("\x80\x05\x48\x65\x6c\x6c\x6f", 7);
// A masked text frame announcing 200 MiB, its payload not sent.
const QByteArray kText200M = bytes("\x81\xFF\x00\x00\x00\x00\x0C\x80\x00\x00\x00\x00\x00\x00", 14);

constexpr qint64 kAll = -1;

} // namespace

TEST(WebSocketFrameLimitTest, TextFramesAreHeldToTheTextLimitByTheirHeadersAndARefusalEndsTheStream)
{
    struct Row
    {
        const char *what;
        qint64 maxText;
        QByteArray stream;
        qint64 passed; // kAll: the whole stream
        const char *refusal;
    };
    const Row rows[] = {
        {"a text frame at the limit", 5, kHello, kAll, ""},
        {"a masked one", 5, kMaskedHello, kAll, ""},
        {"a text message in two frames at the limit", 5, kHelFirst + kLoLast, kAll, ""},
        {"each message has the limit to itself", 5, kHello + kHelFirst + kLoLast + kMaskedHello, kAll, ""},
        {"control frames between fragments count for none", 5, kHelFirst + kPingHello + kMaskedPong + kLoLast, kAll,
         ""},
        {"binary frames of 16- and 64-bit lengths", 5, kBinary256 + kBinary64K, kAll, ""},
        {"a binary message's continuation", 5, kBinary256First + kPingHello + kContinued64KLast + kHello, kAll, ""},
        {"a text frame beyond the limit", 4, kHello, 2, "a text message longer than 4 bytes"},
        {"its masked form, up to the end of its mask", 4, kMaskedHello, 6, "a text message longer than 4 bytes"},
        {"a text message whose fragments outgrow the limit", 4, kHelFirst + kLoLast, 7,
         "a text message longer than 4 bytes"},
        {"after a binary message", 4, kBinary256 + kHello, 262, "a text message longer than 4 bytes"},
        {"a text frame announced 200 MiB", 65536, kText200M + QByteArray(4096, 'a'), 14,
         "a text message longer than 65536 bytes"},
        {"control frames and reserved opcodes are the WebSocket's to refuse", 4,
         kPingHello + kMaskedPong + bytes("\x83\x05Hello", 7), kAll, ""},
        {"a continuation of no message", 4, kContinuedHello, 2, "a continuation of no message longer than 4 bytes"},
        {"a continuation after a binary message ended", 4, kBinary256 + kContinuedHello, 262,
         "a continuation of no message longer than 4 bytes"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const qint64 passed = r.passed == kAll ? r.stream.size() : r.passed;
        WebSocketFrameLimit whole(r.maxText);
        EXPECT_EQ(whole.take(r.stream.constData(), r.stream.size()), passed);
        EXPECT_EQ(whole.refusal(), QString::fromLatin1(r.refusal));
        if (*r.refusal) {
            EXPECT_EQ(whole.take(kBinary256.constData(), kBinary256.size()), 0); // nothing passes once refused
        }
        // Byte by byte, as a slow peer sends: the same.
        WebSocketFrameLimit single(r.maxText);
        qint64 singlePassed = 0;
        for (const char c : r.stream)
            singlePassed += single.take(&c, 1);
        EXPECT_EQ(singlePassed, passed);
        EXPECT_EQ(single.refusal(), QString::fromLatin1(r.refusal));
    }
}
