/*
 * Turns text into frames that await an acknowledgement, and a received byte stream back into
 * command texts. frame stores each frame in m_pending under its time stamp, where dueResend and
 * noteResent work on it until feed, through handlePayload, meets the peer's acknowledgement or a
 * limit drops it. The keys are times of fixed width, so the map's order is the order of framing.
 * Between calls feed keeps an unfinished frame in m_buffer.
 */
#include "SerialFraming.h"

#include "QtGbk.h"
#include "RemoteMessage.h"
#include "XLogger.h"

#include <QRegularExpression>

QByteArray SerialFraming::frame(const QString &text, const QDateTime &now)
{
    // Ids must rise strictly, as a repeated id would replace a pending frame in the map. With a
    // last stamp ending in 005, a now of 005 or earlier, as after the clock was set back, gives
    // 006.
    QDateTime stamp = now;
    if (m_lastStamp.isValid() && stamp <= m_lastStamp)
        stamp = m_lastStamp.addMSecs(1);
    m_lastStamp = stamp;
    const QString id = stamp.toString(QString::fromLatin1(kIdFormat));
    QString payload = text;
    payload.replace(QLatin1Char('#'), QStringLiteral("\\u0023"));
    const QByteArray bytes =
        (QStringLiteral("![sessId:") + id + QLatin1Char(']') + payload + QLatin1Char('#')).toUtf8();
    // Room is made before the insert, so the new frame is never the one dropped.
    while (m_pending.size() >= m_limits.maxPending) {
        const auto oldest = m_pending.begin();
        XLOG_ERROR(QStringLiteral("Serial frame dropped, never acknowledged:") + QString::fromUtf8(oldest->frame));
        m_pending.erase(oldest);
    }
    m_pending.insert(id, Pending{bytes, 0});
    return bytes;
}

QByteArray SerialFraming::dueResend(const QDateTime &now, QString *id)
{
    while (!m_pending.isEmpty()) {
        const auto oldest = m_pending.begin();
        const QDateTime sent = QDateTime::fromString(oldest.key(), QString::fromLatin1(kIdFormat));
        // The age comes from the id, which a resend leaves unchanged: by default a frame still
        // waits at 1700 ms and is due at every call from 1701 ms. While the oldest is not due, no
        // younger one is.
        if (!sent.isValid() || sent.msecsTo(now) <= m_limits.resendAfterMs)
            return QByteArray();
        if (oldest->resends >= m_limits.maxResends) {
            XLOG_ERROR(QStringLiteral("Serial frame dropped after %1 resends:").arg(oldest->resends)
                       + QString::fromUtf8(oldest->frame));
            m_pending.erase(oldest);
            continue;
        }
        *id = oldest.key();
        return oldest->frame;
    }
    return QByteArray();
}

void SerialFraming::noteResent(const QString &id)
{
    auto it = m_pending.find(id);
    if (it != m_pending.end())
        ++it->resends;
}

QStringList SerialFraming::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    QStringList commands;
    for (;;) {
        const int start = m_buffer.indexOf('!');
        if (start < 0) {
            m_buffer.clear(); // bytes outside a frame are never used
            break;
        }
        const int end = m_buffer.indexOf('#', start + 1);
        if (end < 0) {
            // Only the bytes before the "!" go; the rest waits for the next call. From "x!a#!b"
            // the payload "a" is handled and "!b" stays.
            m_buffer.remove(0, start);
            if (m_buffer.size() - 1 <= m_limits.maxFrameBytes)
                break;
            // A frame that never ends: give up its start, look for the next one.
            XLOG_ERROR(QStringLiteral("Serial frame longer than %1 bytes dropped").arg(m_limits.maxFrameBytes));
            const int next = m_buffer.indexOf('!', 1);
            m_buffer.remove(0, next < 0 ? m_buffer.size() : next);
            continue;
        }
        if (end - start - 1 > m_limits.maxFrameBytes) {
            // Too long for a frame: a frame may start inside it.
            XLOG_ERROR(QStringLiteral("Serial frame longer than %1 bytes dropped").arg(m_limits.maxFrameBytes));
            const int next = m_buffer.indexOf('!', start + 1);
            // With a "!" inside the long payload the search resumes there; otherwise the frame
            // goes together with its "#".
            m_buffer.remove(0, next >= 0 && next < end ? next : end + 1);
            continue;
        }
        const QByteArray payload = m_buffer.mid(start + 1, end - start - 1);
        m_buffer.remove(0, end + 1);
        handlePayload(payload, &commands);
    }
    if (m_buffer.size() > m_limits.maxBufferBytes) {
        XLOG_ERROR(QStringLiteral("Serial input over %1 bytes dropped").arg(m_limits.maxBufferBytes));
        m_buffer.clear();
    }
    return commands;
}

void SerialFraming::handlePayload(const QByteArray &payload, QStringList *commands)
{
    const QString text = trelvo::text::fromGbkBytes(payload);
    if (text.startsWith(QLatin1String("[sessId"))) {
        static const QRegularExpression ack(QStringLiteral("sessId:(\\d+)"));
        const QRegularExpressionMatch m = ack.match(text);
        if (m.hasMatch())
            m_pending.remove(m.captured(1));
        // Such a payload is never taken for a command, even without a readable id; an unknown or
        // repeated id removes nothing.
        return;
    }
    if (RemoteMessage::isCommandText(text))
        *commands << text;
}
