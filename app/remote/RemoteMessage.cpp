/*
 * Turns the bytes of a remote channel into a JSON object, reads typed members out of it and builds
 * the texts that go back. The functions keep no state. parse comes first and sorts input into not
 * JSON, not an object, or a message; the readers then work on the object it gives and put a
 * default value where a member does not fit, so a caller cannot tell a missing member from one
 * that holds the default.
 */
#include "RemoteMessage.h"

#include "XLogger.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

// The object is filled only when error stays None, and errorText only for NotJson. For example,
// [1,2] is valid JSON but an array, so it gives NotObject with an empty errorText and an empty
// object.
RemoteMessage::Parsed RemoteMessage::parse(const QByteArray &utf8)
{
    Parsed parsed;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        parsed.error = Error::NotJson;
        parsed.errorText = error.errorString();
    } else if (!doc.isObject()) {
        parsed.error = Error::NotObject;
    } else {
        parsed.object = doc.object();
    }
    return parsed;
}

// A "command" that is missing or not a string reads as the empty text, so a message without a name
// still goes through here without an error.
QString RemoteMessage::command(const QJsonObject &message)
{
    return message.value(QStringLiteral("command")).toString();
}

QJsonObject RemoteMessage::data(const QJsonObject &message)
{
    return message.value(QStringLiteral("data")).toObject();
}

bool RemoteMessage::isHeartbeatAnswer(const QJsonObject &message)
{
    return message.value(QStringLiteral("action")).toString() == QLatin1String("heartbeatok");
}

bool RemoteMessage::isCommandText(const QString &text)
{
    const Parsed parsed = parse(text.toUtf8());
    if (parsed.error == Error::NotJson) {
        XLOG_ERROR(QStringLiteral("JsonParseError!"));
        return false;
    }
    if (parsed.error == Error::NotObject) {
        XLOG_ERROR(QStringLiteral("To Json Object Error!"));
        return false;
    }
    // Being an object and no heartbeat answer is enough here. Whether "command" is present or
    // known is not tested, so {"a": 1} gives true.
    return !isHeartbeatAnswer(parsed.object);
}

QString RemoteMessage::text(const QJsonObject &data, const char *key)
{
    return data.value(QLatin1String(key)).toString();
}

double RemoteMessage::number(const QJsonObject &data, const char *key)
{
    return data.value(QLatin1String(key)).toDouble();
}

int RemoteMessage::integer(const QJsonObject &data, const char *key)
{
    const QJsonValue v = data.value(QLatin1String(key));
    const double d = v.toDouble();
    if (!v.isDouble() || !std::isfinite(d) || std::trunc(d) != d)
        return 0;
    // The limits are applied while the value is still a double, since converting an out-of-range
    // double to int is undefined. 3000000000 becomes 2147483647.
    return int(qBound<double>(std::numeric_limits<int>::min(), d, std::numeric_limits<int>::max()));
}

bool RemoteMessage::flag(const QJsonObject &data, const char *key)
{
    return data.value(QLatin1String(key)).toBool();
}

QJsonObject RemoteMessage::reply(const QString &command, const QJsonObject &data)
{
    return QJsonObject{{QStringLiteral("command"), command}, {QStringLiteral("data"), data}};
}

QString RemoteMessage::toText(const QJsonObject &message)
{
    // QJsonObject keeps its members sorted by key; Indented uses four blanks.
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Indented));
}

QString RemoteMessage::heartbeatText()
{
    return toText(QJsonObject{{QStringLiteral("method"), QStringLiteral("heartbeat")}});
}
