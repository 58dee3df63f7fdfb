// One message of a peer through every text parser it can reach: the JSON
// message, a WebSocket upload, the UDP text commands, their key-value forms,
// the task queries and the WebSocket handshake's origin.
#include "IRemoteWindow.h"
#include "RemoteKeyValues.h"
#include "RemoteMessage.h"
#include "RemoteTaskQuery.h"
#include "UdpTextCommands.h"
#include "WebSocketOriginFilter.h"
#include "WebSocketUpload.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Every operation refuses; only the table's own handling is exercised.
class NullWindow : public IRemoteWindow
{
public:
    bool RipXLeft() override { return false; }
    bool RipXRight() override { return false; }
    bool RipXReset() override { return false; }
    bool RipYFront() override { return false; }
    bool RipYBack() override { return false; }
    bool RipYReset() override { return false; }
    bool RipZUp() override { return false; }
    bool RipZDown() override { return false; }
    bool RipZReset() override { return false; }
    bool RipUFront() override { return false; }
    bool RipUBack() override { return false; }
    bool RipClean() override { return false; }
    bool RipPrintStop() override { return false; }
    bool RipPrintPause() override { return false; }
    bool RipPrintContinue() override { return false; }
    double getXPos() override { return -1; }
    double getPrintProgress() override { return 0; }
    // Only the top bit is set: 2147483648, one more than a signed 32-bit integer can hold, so a
    // state passed through int on its way into an answer would change sign.
    unsigned RipPrintState() override { return 0x80000000u; }
    bool RipOutState(unsigned &) override { return false; }
    bool RipInSignal(unsigned &) override { return false; }
    bool RipIsOnOff() override { return false; }
    QString RipGetIp() override { return QStringLiteral("0.0.0.0"); }
    int dialogOpenMode() override { return 0; }
    bool RipSetOut(int, int) override { return false; }
    // Succeeds, unlike the moves and print commands above, so that the caller goes on to use the
    // answer: 100 bytes of text come back as 300.
    bool RipMotoMoveGet(const QByteArray &text, QByteArray *answer) override
    {
        *answer = text.repeated(3); // an answer longer than its field
        return true;
    }
    bool RipMotoMoveSet(const QByteArray &) override { return false; }
    bool RipSetPrintFile(const QByteArray &) override { return false; }
    bool RipSetPrintStart(const QByteArray &) override { return false; }
    // Succeeds and echoes the peer's own bytes, so arbitrary content, not just a fixed word, has
    // to pass through the code that builds the reply.
    bool RipTaskCommand(const QByteArray &text, QByteArray *answer) override
    {
        *answer = text;
        return true;
    }
    bool RipSetCmdAnalysis(const QByteArray &) override { return false; }
    int RipTaskCount() override { return 0; }
    bool RipPrintBusy() override { return false; }
    bool PrintHeadData(const TL_PRN_IMAGE_INFO &, const QString &) override { return false; }
    bool RipAddPrintFile(const QString &) override { return false; }
    bool RipNetworkFileReceived(const QString &) override { return false; }
    void postAppCode(unsigned) override {}
    void stopMemoryPrint(const QString &, const QString &) override {}
};

// Task query answers from fixed state; the finished task's progress is not finite.
class FixedTaskSource : public RemoteTaskQuery::Source
{
public:
    // 1e300 is finite but far outside the range of every integer type, so a cast of the progress
    // without a range check is undefined behaviour that a sanitizer can report.
    int ripState(double *progress) override
    {
        *progress = 1e300;
        return 1;
    }
    // All 32 bits are set, so each bit the answer looks at reads as on.
    unsigned lackInkBits() override { return 0xFFFFFFFFu; }
    // The two halves differ in length, six hex digits and three, so a missing zero padding shows:
    // 0xF01 is 00000F01 at eight digits.
    bool boardId(unsigned *high, unsigned *low) override
    {
        *high = 0xAB12CD;
        *low = 0xF01;
        return true;
    }
    // Seventeen digits, above 2^53 and odd, so the id survives as text but not as a 32-bit integer
    // or a double.
    QString printedTaskId() override { return QStringLiteral("20240101120000123"); }
    unsigned appCodes() override { return 1; }
    void clearAppCodes() override {}
    // Two characters outside Latin-1, six bytes in UTF-8: the length in characters and the length
    // in bytes differ.
    QString lastCreatedTaskId() override { return QStringLiteral("中文"); }
    QString macAddress() override { return QString(); }
    int deviceErrorCode() override { return -1; }
    // The length of the id picks the progress, so the peer's text reaches both cases: 17
    // characters give NaN, an empty id or one of 18 gives 1e300. The state is 3 either way.
    bool taskResult(const QString &taskId, int *state, double *progress) override
    {
        *state = 3;
        *progress = taskId.size() % 2 ? std::nan("") : 1e300;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    // This constructor copies the input, so the parsers work on memory of their own with exactly
    // size bytes of content. Their results are mostly dropped: a failure shows as a crash or a
    // sanitizer report.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    RemoteMessage::isCommandText(QString::fromUtf8(bytes));
    QByteArray header, content;
    WebSocketUpload::split(bytes, &header, &content);
    // The JSON parser gets what split() put into header, not the raw input; if split() leaves
    // header alone, it parses an empty array.
    const RemoteMessage::Parsed parsed = RemoteMessage::parse(header);
    WebSocketUpload::isSafeSuffix(RemoteMessage::data(parsed.object).value(QStringLiteral("suffix")).toString());
    NullWindow window;
    // Latin-1 turns each byte into one character, so all 256 values reach the command table, where
    // UTF-8 decoding would replace malformed sequences. Accepted commands end in NullWindow and
    // move nothing.
    UdpTextCommands(window, QHostAddress(QHostAddress::Any)).answer(QString::fromLatin1(bytes));

    const QString text = QString::fromLatin1(bytes);
    RemoteKeyValues::printParameters(bytes);
    // whiteSpot() is called only on pairs that exist and that hasWhiteSpotKeys() has accepted;
    // keep both tests in front of it.
    if (const auto pairs = RemoteKeyValues::pairs(text)) {
        if (RemoteKeyValues::hasWhiteSpotKeys(*pairs))
            RemoteKeyValues::whiteSpot(*pairs);
    }
    RemoteKeyValues::waveConfigSet(text);
    RemoteKeyValues::specialPrintMode(text);
    RemoteKeyValues::motoMove(text);
    // The source holds no state, so the answer depends on the text alone and a failing input can
    // be replayed.
    FixedTaskSource source;
    QByteArray answer;
    RemoteTaskQuery::answer(text, source, &answer);
    // The first half as the allow-list an engineer wrote, the rest as the origin a peer names.
    WebSocketOriginFilter(text.left(text.size() / 2)).allows(text.mid(text.size() / 2));
    return 0;
}
