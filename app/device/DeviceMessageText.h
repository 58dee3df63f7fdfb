#pragma once
#include "TlSystemTime.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>

// The cells of one row of the device message table, and the title of the
// question box, from a message of the library's information queue.
class DeviceMessageText
{
public:
    using Translate = std::function<QString(const QString &english)>;
    // The text of a message in the operator's language (the text itself when none).
    using Language = std::function<QString(const QString &text)>;

    enum Kind { Information = 0, Warning = 1, Error = 2, Question = 3 };

    // "information", "Warning", "Error", "Questions"; empty for another kind.
    static QString statusText(int kind, const Translate &tr);
    // The question box's title: the lower-case words; empty for another kind.
    static QString titleText(int kind, const Translate &tr);
    // The event name from the table, else the event text.
    static QString eventText(const QString &event, const QMap<QString, QString> &names);
    // The description: the table's text, else the first rule that matches.
    static QString describe(const QString &message, const QMap<QString, QString> &texts, const Translate &tr,
                            const Language &language);
    // "yyyy-mm-dd hh:mm:ss.zzz" (the day of the week is not shown).
    static QString timeText(const SYSTEMTIME &time);
    // The same for a message of the program's own.
    static QString timeText(const QDateTime &time);

    static constexpr int kMaxRows = 1000;
};
