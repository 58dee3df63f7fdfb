/*
 * Builds the display texts for device messages without holding any state: the tables and
 * translation functions come in from the caller. A description goes through a chain in which the
 * first match wins: exact table entry, board connection phrase, fixed phrase, then the language
 * function with the whole message.
 */
#include "DeviceMessageText.h"

#include <QStringList>

namespace {

constexpr const char *kStatus[] = {
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "information"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Warning"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Error"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Questions"),
};
constexpr const char *kTitles[] = {
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "information"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "warning"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "error"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "question"),
};
// Bounds the index into both arrays above, so a new kind needs an entry in each of them as well as
// a higher count.
constexpr int kKinds = 4;

// Message texts that stand for a fixed description, tested in this order
// ("Print test file" before "Print file", which it contains).
constexpr const char *kContained[] = {
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Clean head"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print test file"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print file"),
    QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Flash is open"),
};

// A missing key gives an empty string, so callers treat it the same as an entry whose text is
// empty.
QString lookup(const QString &key, const QMap<QString, QString> &table)
{
    const auto it = table.constFind(key);
    return it != table.constEnd() ? it.value() : QString();
}

} // namespace

QString DeviceMessageText::statusText(int kind, const Translate &tr)
{
    return kind >= 0 && kind < kKinds ? tr(QLatin1String(kStatus[kind])) : QString();
}

QString DeviceMessageText::titleText(int kind, const Translate &tr)
{
    return kind >= 0 && kind < kKinds ? tr(QLatin1String(kTitles[kind])) : QString();
}

QString DeviceMessageText::eventText(const QString &event, const QMap<QString, QString> &names)
{
    const QString name = lookup(event, names);
    return name.isEmpty() ? event : name;
}

QString DeviceMessageText::describe(const QString &message, const QMap<QString, QString> &texts, const Translate &tr,
                                    const Language &language)
{
    const QString known = lookup(message, texts);
    if (!known.isEmpty())
        return known;
    if (message.contains(QLatin1String("board connection"))) {
        // The second word names the board: "Create head board connection" yields "head" between
        // the two translated parts. The phrase just matched contains a space, so there are at
        // least two words.
        const QStringList words = message.split(QLatin1Char(' '));
        return tr(QStringLiteral("Create")) + words.value(1) + tr(QStringLiteral("board connection"));
    }
    // The fixed phrase replaces the whole message, so "Clean head 2" is shown as the translation
    // of "Clean head" without the number.
    for (const char *text : kContained)
        if (message.contains(QLatin1String(text)))
            return tr(QLatin1String(text));
    return language(message);
}

QString DeviceMessageText::timeText(const SYSTEMTIME &t)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                             t.wSecond, t.wMilliseconds);
}

QString DeviceMessageText::timeText(const QDateTime &time)
{
    // Upper-case MM is the month and lower-case mm the minutes. The pattern must stay in step with
    // the asprintf format above so that both kinds of row look alike.
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
