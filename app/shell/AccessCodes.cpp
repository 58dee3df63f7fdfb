#include "AccessCodes.h"

#include "ISettingsStore.h"

#include <QPasswordDigestor>

namespace {

// The keys of each code in "DeviceConfig.ini" and the hash of its default,
// made once from the code the program was delivered with.
struct CodeKeys
{
    const char *saltKey;
    const char *hashKey;
    const char *defaultSalt;
    const char *defaultHash;
};

constexpr CodeKeys kEngineering{"engineerSalt", "engineerHash", "39ac27ed390a9220b8c0335b0cea7f63",
                                "4bd587ae355986943f09fdd27c8c1a3db356ea769fcb005a13a6e7d2cbf87743"};
constexpr CodeKeys kService{"serviceSalt", "serviceHash", "6a7a7b192b42766e76b9e708dc789768",
                            "6774027e6a131b01b7a21a371b1b942b23df174e3ae26a86dee359284f75925b"};
constexpr const char *kGroup = "access";

AccessCodes::Code readCode(ISettingsStore *settings, const CodeKeys &keys)
{
    const auto hexValue = [&](const char *key, const char *fallback) {
        const QString full = QLatin1String(kGroup) + QLatin1Char('/') + QLatin1String(key);
        const QByteArray text = settings ? settings->value(full, QString::fromLatin1(fallback)).toString().toLatin1()
                                         : QByteArray(fallback);
        return QByteArray::fromHex(text);
    };
    return {hexValue(keys.saltKey, keys.defaultSalt), hexValue(keys.hashKey, keys.defaultHash)};
}

bool matches(const QString &text, const AccessCodes::Code &code)
{
    // A broken setting (no salt, a short hash) opens nothing.
    if (code.salt.isEmpty() || code.hash.size() != AccessCodes::kHashBytes)
        return false;
    return AccessCodes::sameBytes(AccessCodes::derive(text, code.salt), code.hash);
}

} // namespace

AccessCodes::AccessCodes(Code engineering, Code service)
    : m_engineering(std::move(engineering))
    , m_service(std::move(service))
{
}

AccessCodes AccessCodes::fromSettings(ISettingsStore *settings)
{
    return AccessCodes(readCode(settings, kEngineering), readCode(settings, kService));
}

bool AccessCodes::plainCharacters(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok)
            return false;
    }
    return true;
}

QByteArray AccessCodes::derive(const QString &code, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, kIterations,
                                              kHashBytes);
}

bool AccessCodes::sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

AccessCodes::Kind AccessCodes::check(const QString &text) const
{
    if (!plainCharacters(text))
        return Kind::Refused;
    // Both codes are always derived, so the time taken tells nothing.
    const bool engineering = matches(text, m_engineering);
    const bool service = matches(text, m_service);
    if (service)
        return Kind::Service;
    if (engineering)
        return Kind::Engineering;
    return Kind::Wrong;
}

AccessCodes::Code AccessCodes::make(const QString &code, const QByteArray &salt)
{
    return {salt, derive(code, salt)};
}

void AccessCodes::store(ISettingsStore *settings, Kind kind, const Code &code)
{
    const CodeKeys &keys = kind == Kind::Service ? kService : kEngineering;
    settings->setValue(QLatin1String(keys.saltKey), QString::fromLatin1(code.salt.toHex()), QLatin1String(kGroup));
    settings->setValue(QLatin1String(keys.hashKey), QString::fromLatin1(code.hash.toHex()), QLatin1String(kGroup));
}
