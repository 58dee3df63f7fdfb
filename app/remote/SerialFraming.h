#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// The frames of the serial command line: "!" payload "#" both ways. The
// program's frames carry "[sessId:<17-digit local time>]" and a JSON text in
// UTF-8 and are kept until the peer acknowledges them with a payload that
// begins "[sessId" and names that id; the peer's commands are JSON objects in
// the local 8-bit code page. Holds no port: the manager feeds it bytes and
// writes what it returns. Every bound is logged when it drops something.
class SerialFraming
{
public:
    struct Limits
    {
        int maxPending = 64;             // unacknowledged frames kept
        int maxResends = 30;             // resends of one frame before it is given up
        int resendAfterMs = 1700;        // age before a frame is resent
        int maxFrameBytes = 64 * 1024;   // payload of an incoming frame
        int maxBufferBytes = 256 * 1024; // bytes waiting for the end of a frame
    };

    SerialFraming() = default;
    void setLimits(const Limits &limits) { m_limits = limits; }

    // Frames text with an id made from now (one millisecond later than the
    // last id when now has been used), records it as pending and returns its
    // bytes. A "#" in the text becomes \u0023, so it cannot end the frame.
    QByteArray frame(const QString &text, const QDateTime &now);

    // The oldest pending frame when it is older than the resend age, else
    // empty; id receives its id. A frame resent maxResends times is dropped.
    QByteArray dueResend(const QDateTime &now, QString *id);
    // The frame was written again.
    void noteResent(const QString &id);

    // Takes received bytes; returns the commands of every whole frame in
    // them (the payload texts), acknowledgements consumed.
    QStringList feed(const QByteArray &bytes);

    int pendingCount() const { return m_pending.size(); }
    bool isPending(const QString &id) const { return m_pending.contains(id); }
    QStringList pendingIds() const { return m_pending.keys(); }
    int bufferedBytes() const { return m_buffer.size(); }

    static constexpr const char *kIdFormat = "yyyyMMddHHmmsszzz";

private:
    struct Pending
    {
        QByteArray frame;
        int resends = 0;
    };

    void handlePayload(const QByteArray &payload, QStringList *commands);

    Limits m_limits;
    QMap<QString, Pending> m_pending; // ordered by id: the first is the oldest
    QDateTime m_lastStamp;
    QByteArray m_buffer;
};
