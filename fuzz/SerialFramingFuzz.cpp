// Serial input in arbitrary pieces: frames, acknowledgements, noise.
#include "SerialFraming.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    SerialFraming framing;
    SerialFraming::Limits limits;
    limits.maxFrameBytes = 512;
    limits.maxBufferBytes = 2048;
    limits.maxPending = 4;
    framing.setLimits(limits);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000);
    // The first byte cuts the rest into pieces; a frame goes out between them.
    const std::size_t piece = size ? 1 + data[0] % 64 : 1;
    int n = 0;
    for (std::size_t at = size ? 1 : 0; at < size; at += piece, ++n) {
        const std::size_t len = size - at < piece ? size - at : piece;
        const QByteArray bytes(reinterpret_cast<const char *>(data + at), int(len));
        framing.feed(bytes);
        framing.frame(QString::fromLatin1(bytes), start.addMSecs(n % 3));
        QString id;
        if (!framing.dueResend(start.addSecs(n), &id).isEmpty())
            framing.noteResent(id);
    }
    return 0;
}
