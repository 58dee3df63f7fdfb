// A WebSocket client's frames after the handshake, cut into pieces: the frame
// limit lets through and refuses what a frame parser of this file's own, read
// off the protocol's framing rules, says it should; and it does so however
// the stream is cut.
#include "WebSocketFrameLimit.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Verdict
{
    qint64 passed = 0;
    QString refusal;
};

// The limit's rule over a whole stream, header by header: the frames of one
// text message hold at most maxText payload bytes together, a continuation
// of no message at most maxText on its own; a refusal lets the stream
// through to the end of the header that breaks the rule. Binary, control and
// reserved frames are never refused here.
Verdict expected(const uint8_t *s, std::size_t size, uint64_t maxText)
{
    enum class Open { None, Text, Binary }; // the fragmented message under way
    Open open = Open::None;
    uint64_t textBytes = 0;
    std::size_t at = 0;
    while (at < size) {
        // Byte 0: FIN, three reserved bits, the opcode. Byte 1: MASK and a
        // 7-bit length; 126 takes the next 2 bytes, 127 the next 8, in
        // network order; a masked frame carries a 4-byte key after them.
        if (size - at < 2)
            return {qint64(size), {}};
        const bool fin = (s[at] & 0x80) != 0;
        const unsigned opcode = s[at] & 0x0F;
        const bool masked = (s[at + 1] & 0x80) != 0;
        const unsigned shortLength = s[at + 1] & 0x7F;
        const std::size_t lengthBytes = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
        const std::size_t headerEnd = at + 2 + lengthBytes + (masked ? 4 : 0);
        if (headerEnd > size)
            return {qint64(size), {}};
        uint64_t payload = shortLength;
        if (lengthBytes) {
            payload = 0;
            for (std::size_t i = 0; i < lengthBytes; ++i)
                payload = payload * 256 + s[at + 2 + i];
        }

        const auto refuse = [&](const char *what) {
            return Verdict{qint64(headerEnd),
                           QStringLiteral("%1 longer than %2 bytes").arg(QLatin1String(what)).arg(maxText)};
        };
        if (opcode == 0x1) { // text: a new message
            if (payload > maxText)
                return refuse("a text message");
            textBytes = payload;
            open = fin ? Open::None : Open::Text;
        } else if (opcode == 0x2) { // binary: a new message
            open = fin ? Open::None : Open::Binary;
        } else if (opcode == 0x0) { // continuation
            if (open == Open::Text) {
                if (payload > maxText || textBytes + payload > maxText)
                    return refuse("a text message");
                textBytes += payload;
            } else if (open == Open::None && payload > maxText) {
                return refuse("a continuation of no message");
            }
            if (fin)
                open = Open::None;
        } else if (opcode < 0x8) { // reserved data opcode: starts no message, ends the one under way
            open = Open::None;
        } // control frames (0x8 and up) come between fragments and belong to no message

        if (size - headerEnd <= payload)
            return {qint64(size), {}};
        at = headerEnd + std::size_t(payload);
    }
    return {qint64(size), {}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte is the text limit, the second cuts the rest into pieces.
    const qint64 maxText = data[0];
    const qint64 piece = 1 + data[1] % 64;
    const char *stream = reinterpret_cast<const char *>(data + 2);
    const qint64 length = qint64(size - 2);

    WebSocketFrameLimit whole(maxText);
    const qint64 wholePassed = whole.take(stream, length);
    const Verdict model = expected(data + 2, size - 2, uint64_t(maxText));
    if (wholePassed != model.passed || whole.refusal() != model.refusal)
        std::abort();

    WebSocketFrameLimit pieces(maxText);
    qint64 piecesPassed = 0;
    for (qint64 at = 0; at < length; at += piece) {
        const qint64 n = std::min(piece, length - at);
        const qint64 passed = pieces.take(stream + at, n);
        if (passed < 0 || passed > n)
            std::abort();
        piecesPassed += passed;
    }
    // All of it passes unless refused.
    if (wholePassed < 0 || wholePassed > length || (whole.refusal().isEmpty() && wholePassed != length)
        || wholePassed != piecesPassed || whole.refusal() != pieces.refusal())
        std::abort();
    return 0;
}
