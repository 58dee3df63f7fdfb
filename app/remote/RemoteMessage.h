#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The JSON message of the remote channels: {"command": name, "data": {...}}
// in, the same shape out. Every text the program writes is indented JSON,
// members in key order, a line end after the last brace.
class RemoteMessage
{
public:
    enum class Error { None, NotJson, NotObject };

    struct Parsed
    {
        Error error = Error::None;
        QString errorText; // the parser's message for NotJson
        QJsonObject object;
    };

    // Parses UTF-8 bytes; only an object is a message.
    static Parsed parse(const QByteArray &utf8);

    static QString command(const QJsonObject &message);
    // "data", or an empty object when it is missing or not an object.
    static QJsonObject data(const QJsonObject &message);
    // {"action": "heartbeatok"}: the answer to a heartbeat, never a command.
    static bool isHeartbeatAnswer(const QJsonObject &message);

    // The check of the WebSocket client and the serial line: true when text
    // is a command for the main window; a text that is no JSON object is
    // logged ("JsonParseError!", "To Json Object Error!"), a heartbeat
    // answer is swallowed.
    static bool isCommandText(const QString &text);

    // A command's parameters as it reads them: a member that is missing or of
    // another JSON type reads as the empty text, 0 or false; an integer only
    // from a whole number (one beyond the 32-bit range reads as its nearest
    // end, so that a range test refuses it).
    static QString text(const QJsonObject &data, const char *key);
    static double number(const QJsonObject &data, const char *key);
    static int integer(const QJsonObject &data, const char *key);
    static bool flag(const QJsonObject &data, const char *key);

    static QJsonObject reply(const QString &command, const QJsonObject &data);
    static QString toText(const QJsonObject &message);
    // {"method": "heartbeat"}, sent by the WebSocket client.
    static QString heartbeatText();
};
