// A WebSocket client's frames after the handshake, cut into pieces: the frame
// limit lets the same bytes through, and refuses for the same reason, however
// the stream is cut.
#include "WebSocketFrameLimit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
