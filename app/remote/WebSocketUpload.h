#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// A file uploaded to the WebSocket server in one binary message: a JSON
// header {"command": "upload_file", "data": {..., "bytes" : "<content>"}}
// whose last member "bytes" holds the raw file, so the message ends with the
// content and three characters: a quote and two closing braces.
class WebSocketUpload
{
public:
    // Splits a message at the first marker (bytes, quote, blank, colon, blank,
    // quote) in its raw bytes. False when there is no marker or no room for
    // the closing characters; header then holds the message with the content
    // cut out (its "bytes" value empty).
    static bool split(const QByteArray &message, QByteArray *header, QByteArray *content);

    // A suffix peers may give: 1 to 8 ASCII letters or digits.
    static bool isSafeSuffix(const QString &suffix);

    // Stores content in tempDir as "yyyyMMddHHmmsszzz.<suffix>" (with "_n"
    // before the dot when that name is taken) through a temporary file and a
    // rename. Returns the file name, empty on failure (error says why).
    static QString store(const QString &tempDir, const QString &suffix, const QByteArray &content,
                         const QDateTime &now, QString *error);
};
