#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

#include <map>
#include <optional>
#include <string>

// The key-value forms of the UDP text commands. Keys compare with their
// letter case; a later equal key replaces an earlier one.
class RemoteKeyValues
{
public:
    using Parameters = std::map<std::string, std::string>;

    // "SetPrintPara nSpeed=2, XMargin = 10.5": blanks removed, the first
    // "SetPrintPara" removed, items split at ","; an item's key is the text
    // before its first "=", its value all after it. Items without "=" are
    // skipped; an item without a key too.
    static Parameters printParameters(const QByteArray &text);

    // "task=1&file=a.png&Mode=0": blanks removed, parts split at "&", each
    // exactly a key, "=" and a value. Nothing when a part is not.
    static std::optional<QMap<QString, QString>> pairs(const QString &text);

    // "WaveConfigSet:<folder>" and "SpecialPrintMode:<0..5>" (blanks
    // removed): the value, nothing when the text is malformed.
    static std::optional<QString> waveConfigSet(const QString &text);
    static std::optional<int> specialPrintMode(const QString &text);

    // One white-layer override of the RIP from the pairs "SpotIndex" (0..3),
    // "SpotEnable" (0 or 1), "SpotMode" (0..5), "SpotDensity" (0..100) and
    // "SpotIndent" (a whole number): nothing when one is missing, not a
    // number or out of range.
    struct WhiteSpot
    {
        int index = 0;
        bool enable = false;
        int type = 0;
        float density = 100.0f;
        int indent = 0;
    };
    static bool hasWhiteSpotKeys(const QMap<QString, QString> &pairs);
    static std::optional<WhiteSpot> whiteSpot(const QMap<QString, QString> &pairs);

    // "Set MOTO=X,MODE=1,DISTANCE=20.5": items split at ",", each exactly a
    // key and a value around "=", both trimmed. A missing or unreadable mode
    // or distance reads 0.
    struct MotoMove
    {
        QString axis;
        int mode = 0;
        double distance = 0;
    };
    static MotoMove motoMove(const QString &text);
};
