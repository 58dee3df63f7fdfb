#pragma once
#include <QByteArray>
#include <QString>

class ISettingsStore;

// The two codes of the engineer page's password row: the engineering access
// code opens the engineering window, the service code runs the board service
// action. Neither is kept in clear: each is a salt and a PBKDF2 hash
// (HMAC-SHA-256) in "DeviceConfig.ini", compared in constant time.
class AccessCodes
{
public:
    enum class Kind {
        Refused,     // a character outside 0-9, A-Z, a-z: no message
        Engineering,
        Service,
        Wrong,       // any other text, the empty one included
    };
    struct Code
    {
        QByteArray salt;
        QByteArray hash;
    };

    static constexpr int kIterations = 20000;
    static constexpr int kHashBytes = 32;

    AccessCodes(Code engineering, Code service);
    // The codes the settings hold (group "access"), else the built-in hashes.
    static AccessCodes fromSettings(ISettingsStore *settings);

    Kind check(const QString &text) const;

    static bool plainCharacters(const QString &text);
    static QByteArray derive(const QString &code, const QByteArray &salt);
    static bool sameBytes(const QByteArray &a, const QByteArray &b);
    // A salt and hash for a code (tests and service staff set their own).
    static Code make(const QString &code, const QByteArray &salt);
    // Stores a code's salt and hash as hexadecimal text under its keys.
    static void store(ISettingsStore *settings, Kind kind, const Code &code);

private:
    Code m_engineering;
    Code m_service;
};
