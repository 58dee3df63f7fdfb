/*
 * Checks typed text against two salted hashes, and reads and writes those hashes as hexadecimal
 * settings. fromSettings() builds both salt and hash pairs through readCode(); check() derives a
 * hash from the text with each pair's salt and compares it with the stored one. make() and store()
 * go the other way, from a code to its settings. An object keeps the pairs it was built with, so
 * codes stored later count only for one built afterwards.
 */
#include "AccessCodes.h"

#include "DeviceSettingsTable.h"
#include "ISettingsStore.h"

#include <QPasswordDigestor>

#include <utility>

namespace {

// The rows of each code in "DeviceConfig.ini"; their fallbacks hold the
// hashes of the codes the program was delivered with.
struct CodeKeys
{
    DeviceSetting salt;
    DeviceSetting hash;
};

constexpr CodeKeys kEngineering{DeviceSetting::AccessEngineerSalt, DeviceSetting::AccessEngineerHash};
constexpr CodeKeys kService{DeviceSetting::AccessServiceSalt, DeviceSetting::AccessServiceHash};

AccessCodes::Code readCode(ISettingsStore *settings, const CodeKeys &keys)
{
    const auto hexValue = [&](DeviceSetting id) {
        // The enum's number is the row's index, so the table has to keep the enum's order.
        const SettingRow &row = deviceSettingTable().at(int(id));
        const QVariant fallback = row.fallback.toVariant();
        // Without a settings store the row's fallback is used alone.
        const QVariant value = settings ? settings->value(row.fullKey(), fallback) : fallback;
        return QByteArray::fromHex(value.toString().toLatin1());
    };
    return {hexValue(keys.salt), hexValue(keys.hash)};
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
    // Empty text passes, so check() goes on to hash it.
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
    // Changing the digest, the iterations or the length makes hashes already stored stop matching.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, kIterations,
                                              kHashBytes);
}

bool AccessCodes::sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the whole length, with no exit at the first one: 0x41 against
    // 0x43 leaves 0x02 in diff, and later equal bytes cannot clear it.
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
    // Service is tested first, so it wins if both codes are the same text.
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
    // Any kind other than Service selects the engineering rows.
    const CodeKeys &keys = kind == Kind::Service ? kService : kEngineering;
    for (const auto &[id, bytes] : {std::make_pair(keys.salt, code.salt), std::make_pair(keys.hash, code.hash)}) {
        const SettingRow &row = deviceSettingTable().at(int(id));
        settings->setValue(QLatin1String(row.key), QString::fromLatin1(bytes.toHex()), QLatin1String(row.group));
    }
}
