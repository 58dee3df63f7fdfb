#include "WebSocketFrameLimit.h"

namespace {

constexpr int kContinuation = 0x0;
constexpr int kText = 0x1;
constexpr int kBinary = 0x2;

} // namespace

qint64 WebSocketFrameLimit::take(const char *data, qint64 size)
{
    qint64 at = 0;
    while (at < size && m_refusal.isEmpty()) {
        if (m_payloadLeft > 0) {
            const quint64 skipped = qMin(m_payloadLeft, quint64(size - at));
            m_payloadLeft -= skipped;
            at += qint64(skipped);
            continue;
        }
        m_header[m_headerBytes++] = quint8(data[at++]);
        if (m_headerBytes >= 2 && m_headerBytes == headerSize())
            onHeader();
    }
    return at;
}

int WebSocketFrameLimit::headerSize() const
{
    const int length = m_header[1] & 0x7F;
    const int extended = length == 126 ? 2 : length == 127 ? 8 : 0;
    const int mask = (m_header[1] & 0x80) ? 4 : 0;
    return 2 + extended + mask;
}

void WebSocketFrameLimit::onHeader()
{
    const int opcode = m_header[0] & 0x0F;
    const bool final = m_header[0] & 0x80;
    quint64 length = m_header[1] & 0x7F;
    const int extended = length == 126 ? 2 : length == 127 ? 8 : 0;
    if (extended) {
        length = 0;
        for (int i = 0; i < extended; ++i)
            length = length << 8 | m_header[2 + i];
    }
    m_headerBytes = 0;
    m_payloadLeft = length;

    // Control frames (opcodes 8 and up) may come between the frames of a
    // message and belong to none. The WebSocket refuses one longer than 125
    // bytes by its header, as it does a reserved opcode.
    if (opcode >= 8)
        return;
    Message kind = Message::None;
    if (opcode == kContinuation)
        kind = m_message;
    else if (opcode == kText || opcode == kBinary)
        kind = opcode == kText ? Message::Text : Message::Binary;
    if (opcode != kContinuation)
        m_textBytes = 0;
    m_message = final ? Message::None : kind;
    if (kind == Message::Text) {
        if (length > m_maxTextBytes - m_textBytes)
            m_refusal = QStringLiteral("a text message longer than %1 bytes").arg(m_maxTextBytes);
        else
            m_textBytes += length;
    } else if (kind == Message::None && opcode == kContinuation && length > m_maxTextBytes) {
        // The WebSocket refuses it only once it has read it.
        m_refusal = QStringLiteral("a continuation of no message longer than %1 bytes").arg(m_maxTextBytes);
    }
}
