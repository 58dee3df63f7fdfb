/*
 * Turns the text of remote commands into typed values and keeps no state, so each call depends on
 * its argument alone. Blanks are stripped first in every form except the motor move, whose first
 * key contains a space. Strictness differs: print parameters and motor moves skip malformed items
 * and keep the rest, while the other parsers reject the whole text. White-spot settings take two
 * steps, since their input is the map that the pair parser returns.
 */
#include "RemoteKeyValues.h"

#include <QStringList>

#include <cmath>

namespace {

QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

// "<word>:<value>" with blanks removed: the value when the word matches.
std::optional<QString> wordValue(const QString &text, const char *word)
{
    const QStringList parts = withoutBlanks(text).split(QLatin1Char(':'));
    // Exactly one colon is accepted, so a value that itself holds a colon gives three parts and is
    // refused.
    if (parts.size() != 2 || parts.at(0) != QLatin1String(word) || parts.at(1).isEmpty())
        return std::nullopt;
    return parts.at(1);
}

} // namespace

RemoteKeyValues::Parameters RemoteKeyValues::printParameters(const QByteArray &text)
{
    QByteArray rest = text;
    rest.replace(' ', QByteArray()).replace('\t', QByteArray());
    const int word = rest.indexOf("SetPrintPara");
    // sizeof counts the literal's terminating zero, hence the minus one.
    if (word >= 0)
        rest.remove(word, int(sizeof "SetPrintPara") - 1);
    Parameters parameters;
    for (const QByteArray &item : rest.split(',')) {
        const int eq = item.indexOf('=');
        // Covers both -1 (no "=") and 0 (empty key); "a=" passes and stores an empty value.
        if (eq <= 0)
            continue;
        parameters[item.left(eq).toStdString()] = item.mid(eq + 1).toStdString();
    }
    return parameters;
}

std::optional<QMap<QString, QString>> RemoteKeyValues::pairs(const QString &text)
{
    QMap<QString, QString> map;
    for (const QString &part : withoutBlanks(text).split(QLatin1Char('&'))) {
        const QStringList kv = part.split(QLatin1Char('='));
        // "a=" passes with an empty value, but "a=b=c", a trailing "&" and empty text all fail
        // here.
        if (kv.size() != 2)
            return std::nullopt;
        map.insert(kv.at(0), kv.at(1));
    }
    return map;
}

std::optional<QString> RemoteKeyValues::waveConfigSet(const QString &text)
{
    return wordValue(text, "WaveConfigSet");
}

std::optional<int> RemoteKeyValues::specialPrintMode(const QString &text)
{
    const std::optional<QString> value = wordValue(text, "SpecialPrintMode");
    bool ok = false;
    const int mode = value ? value->toInt(&ok, 10) : -1;
    // Without a value toInt never runs, so ok stays false and the -1 is never returned.
    if (!ok || mode < 0 || mode > 5)
        return std::nullopt;
    return mode;
}

bool RemoteKeyValues::hasWhiteSpotKeys(const QMap<QString, QString> &pairs)
{
    // Tests presence only; an empty value passes here and fails later in whiteSpot's number
    // conversion.
    for (const char *key : {"SpotIndex", "SpotEnable", "SpotMode", "SpotDensity", "SpotIndent"})
        if (!pairs.contains(QLatin1String(key)))
            return false;
    return true;
}

std::optional<RemoteKeyValues::WhiteSpot> RemoteKeyValues::whiteSpot(const QMap<QString, QString> &pairs)
{
    if (!hasWhiteSpotKeys(pairs))
        return std::nullopt;
    bool ok[5] = {};
    const uint index = pairs.value(QStringLiteral("SpotIndex")).toUInt(&ok[0], 10);
    const uint enable = pairs.value(QStringLiteral("SpotEnable")).toUInt(&ok[1], 10);
    const uint type = pairs.value(QStringLiteral("SpotMode")).toUInt(&ok[2], 10);
    const float density = pairs.value(QStringLiteral("SpotDensity")).toFloat(&ok[3]);
    const int indent = pairs.value(QStringLiteral("SpotIndent")).toInt(&ok[4], 10);
    for (bool b : ok)
        if (!b)
            return std::nullopt;
    // Negative index, enable and type already failed in toUInt, so only upper bounds remain. NaN
    // would slip through both density comparisons, hence isfinite.
    if (index > 3 || enable > 1 || type > 5 || !std::isfinite(density) || density < 0 || density > 100)
        return std::nullopt;
    WhiteSpot spot;
    spot.index = int(index);
    spot.enable = enable == 1;
    spot.type = int(type);
    spot.density = density;
    spot.indent = indent;
    return spot;
}

RemoteKeyValues::MotoMove RemoteKeyValues::motoMove(const QString &text)
{
    QMap<QString, QString> items;
    for (const QString &item : text.split(QLatin1Char(','))) {
        const QStringList kv = item.trimmed().split(QLatin1Char('='));
        if (kv.size() == 2)
            items.insert(kv.at(0).trimmed(), kv.at(1).trimmed());
    }
    MotoMove move;
    move.axis = items.value(QStringLiteral("Set MOTO"));
    bool ok = false;
    move.mode = items.value(QStringLiteral("MODE")).toInt(&ok, 10);
    if (!ok)
        move.mode = 0;
    move.distance = items.value(QStringLiteral("DISTANCE")).toDouble(&ok);
    if (!ok || !std::isfinite(move.distance))
        move.distance = 0;
    return move;
}
