#pragma once
#include <QString>
#include <QtGlobal>

// Follows the frames of a WebSocket client's byte stream header by header,
// so that a text frame too long is refused by its header, before its payload
// is held: the frames of one text message may hold maxTextBytes together,
// and so may a continuation of no message. Binary and control frames are
// left to the WebSocket, which limits them by their headers itself (binary
// ones to the upload limit). The stream starts at a frame's first byte (the
// handshake read).
class WebSocketFrameLimit
{
public:
    explicit WebSocketFrameLimit(qint64 maxTextBytes = 0) : m_maxTextBytes(quint64(qMax<qint64>(0, maxTextBytes))) {}

    // Takes the next size bytes of the stream; returns how many of them the
    // limit lets through: all while it holds, those up to the end of the
    // header that breaks it, none after.
    qint64 take(const char *data, qint64 size);
    // Why the limit broke ("a text message longer than 65536 bytes"); empty
    // while it holds.
    const QString &refusal() const { return m_refusal; }

private:
    enum class Message { None, Text, Binary };

    int headerSize() const;
    void onHeader();

    quint64 m_maxTextBytes;
    quint8 m_header[14] = {};
    int m_headerBytes = 0; // of the next frame's header, gathered so far
    quint64 m_payloadLeft = 0;
    Message m_message = Message::None; // the fragmented message under way
    quint64 m_textBytes = 0;           // of the text message under way
    QString m_refusal;
};
