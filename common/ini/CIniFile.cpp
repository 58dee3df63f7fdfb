/*
 * Converts between INI texts and C++ values, and decides whether a call goes to the file or to an
 * open batch. The typed readers get their text through profileString(), which loads the file anew
 * outside a batch and uses a document in memory inside one. The typed writers format their value
 * and hand it to writeString(), which writes at once or collects the entry in m_batch.
 * beginBatch() opens that state, and commitBatch() or stageBatch() closes it through endBatch().
 * Number conversions do not depend on the process locale, so the decimal point stays '.'.
 */
#include "CIniFile.h"

#include "IniProfile.h"
#include "ModulePaths.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// Both sizes count a closing zero, so strings are cut to 259 bytes and number texts to 127.
// formatFixed8() tests against kNumberBuffer too, which keeps a written number short enough to be
// read back whole.
constexpr std::size_t kStringBuffer = 260;
constexpr std::size_t kNumberBuffer = 128;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading blanks and an optional sign; returns where the number starts.
std::size_t skipBlanksAndSign(const std::string &text, bool &negative)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    return i;
}

// The standard decimal conversion (strtoll) without the process locale:
// leading blanks, an optional sign, digits up to the first other character,
// saturated at the limits of long long.
long long parseInteger(const std::string &text)
{
    bool negative = false;
    std::size_t i = skipBlanksAndSign(text, negative);
    unsigned long long magnitude = 0;
    // The negative side reaches one further: the magnitude 9223372036854775808 is valid only after
    // a minus sign.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    bool saturated = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tested before multiplying, so magnitude cannot overflow. With limit 9223372036854775807
        // and magnitude 922337203685477580, digit 7 passes because (limit - 7) / 10 equals the
        // magnitude; digit 8 lowers the bound by one and saturates.
        if (saturated || magnitude > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    // Negating while still unsigned lets the magnitude 9223372036854775808 become the lowest long
    // long without a signed overflow.
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

int clampToInt(long long v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The standard conversion to double with '.' as decimal point, whatever the
// process locale; text without a leading number gives 0.
double parseDouble(const std::string &text)
{
    bool negative = false;
    // from_chars accepts neither leading blanks nor a '+', so both are stepped over here and the
    // sign is put back at the end.
    const std::size_t i = skipBlanksAndSign(text, negative);
    double v = 0;
    const char *first = text.data() + i;
    const auto res = std::from_chars(first, text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves v untouched; strtod saturates to HUGE_VAL or 0.
        const bool tiny = [&] {
            for (const char *p = first; p < res.ptr; ++p)
                if (*p == 'e' || *p == 'E')
                    return p + 1 < res.ptr && p[1] == '-';
            return false;
        }();
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (res.ec != std::errc()) {
        v = 0;
    }
    return negative ? -v : v;
}

// "%.8f". A value whose fixed text the numeric readers would cut (beyond
// about 1e118, as garbage from a damaged record can be) is written in the
// shortest form that reads back exactly, with an exponent.
std::string formatFixed8(double v)
{
    char buf[kStringBuffer];
    // Two limits apply: to_chars fails when the text exceeds buf, and a text that fits must still
    // be under 128 characters. 1e117 takes 118 digits plus 9 for the decimals, 127 in all, and
    // stays fixed; 1e118 takes 128 and does not.
    const auto fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 8);
    if (fixed.ec == std::errc() && std::size_t(fixed.ptr - buf) < kNumberBuffer)
        return std::string(buf, fixed.ptr);
    // The shortest form of a double needs at most 24 characters, as in -1.7976931348623157e+308,
    // so buf has room for it.
    const auto general = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, general.ptr);
}

} // namespace

CIniFile::CIniFile()
    : m_fileName(trelvo::paths::join(trelvo::paths::executableDir(), "System/DeviceConfig.ini"))
{
}

void CIniFile::setFileName(const std::string &fileName)
{
    m_fileName = fileName;
    // The collected entries stay: the next read loads the new file and applies them to it.
    if (m_batch)
        m_batch->doc.reset(); // reads of the batch come from the new file
}

bool CIniFile::beginBatch()
{
    if (m_batch)
        return false;
    m_batch = Batch{}; // not emplace(): clang 14 refuses it for this nested type
    return true;
}

bool CIniFile::commitBatch()
{
    return endBatch([this](const std::vector<trelvo::ini::ProfileEntry> &entries) {
        return trelvo::ini::writePrivateProfileStrings(entries, m_fileName);
    });
}

bool CIniFile::stageBatch(trelvo::paths::StagedFile &file)
{
    return endBatch([this, &file](const std::vector<trelvo::ini::ProfileEntry> &entries) {
        return trelvo::ini::stagePrivateProfileStrings(entries, m_fileName, file);
    });
}

bool CIniFile::endBatch(const std::function<bool(const std::vector<trelvo::ini::ProfileEntry> &)> &write)
{
    if (!m_batch)
        return false;
    // Moved out and closed before writing, so the batch is over whatever write returns; after a
    // failure the caller has to collect the entries again. One refused entry skips write
    // altogether, and the accepted ones are dropped with it.
    const Batch batch = std::move(*m_batch);
    m_batch.reset();
    return !batch.refused && write(batch.entries);
}

std::string CIniFile::profileString(const std::string &section, const std::string &key, std::size_t bufferSize) const
{
    if (!m_batch)
        return trelvo::ini::getPrivateProfileString(section, key, m_fileName, bufferSize);
    // Loaded at the first read and not in beginBatch(), so a batch without reads does not load the
    // file here. Later reads reuse the document and do not see changes made to the file meanwhile.
    // m_batch is mutable so that the const readers can fill it.
    if (!m_batch->doc) {
        m_batch->doc.emplace();
        m_batch->doc->load(m_fileName); // a missing file starts empty
        for (const auto &e : m_batch->entries)
            m_batch->doc->setValue(e.section, e.key, e.value);
    }
    return m_batch->doc->value(section, key, bufferSize);
}

bool CIniFile::readString(const std::string &section, const std::string &key, std::string &value) const
{
    value = profileString(section, key, kStringBuffer);
    return true;
}

// The pointer belongs to value and is good until that string is changed or destroyed.
const char *CIniFile::readStringByNumber(const std::string &section, int key, std::string &value) const
{
    readString(section, std::to_string(key), value);
    return value.c_str();
}

bool CIniFile::readNumberText(const std::string &section, const std::string &key, std::string &text) const
{
    text = profileString(section, key, kNumberBuffer);
    // A value of blanks or of an empty pair of quotes ends up here as empty too, because the
    // document strips both first.
    return !text.empty();
}

bool CIniFile::readInt(const std::string &section, const std::string &key, int &value) const
{
    std::string text;
    if (!readNumberText(section, key, text))
        return false;
    // Limited in two steps: 99999999999 still fits long long and is then clamped to 2147483647.
    value = clampToInt(parseInteger(text));
    return true;
}

bool CIniFile::readChar(const std::string &section, const std::string &key, unsigned char &value) const
{
    int v = 0;
    if (!readInt(section, key, v))
        return false;
    // Keeps the low byte of the clamped int and does not clamp again: 300 gives 44, -1 gives 255.
    value = static_cast<unsigned char>(static_cast<unsigned>(v) & 0xFFu);
    return true;
}

bool CIniFile::readShort(const std::string &section, const std::string &key, short &value) const
{
    int v = 0;
    if (!readInt(section, key, v))
        return false;
    // The low 16 bits are taken as a signed number: 70000 gives 4464, and 65535, which
    // writeShort() can write, gives -1.
    value = static_cast<short>(static_cast<std::uint16_t>(static_cast<unsigned>(v) & 0xFFFFu));
    return true;
}

bool CIniFile::readBool(const std::string &section, const std::string &key, bool &value) const
{
    int v = 0;
    if (!readInt(section, key, v))
        return false;
    value = v != 0;
    return true;
}

bool CIniFile::readInt64(const std::string &section, const std::string &key, long long &value) const
{
    std::string text;
    if (!readNumberText(section, key, text))
        return false;
    value = parseInteger(text);
    return true;
}

bool CIniFile::readFloat(const std::string &section, const std::string &key, float &value) const
{
    double v = 0;
    if (!readDouble(section, key, v))
        return false;
    value = static_cast<float>(v);
    return true;
}

bool CIniFile::readDouble(const std::string &section, const std::string &key, double &value) const
{
    std::string text;
    if (!readNumberText(section, key, text))
        return false;
    value = parseDouble(text);
    return true;
}

bool CIniFile::writeString(const std::string &section, const std::string &key, const std::string &value)
{
    if (!m_batch)
        return trelvo::ini::writePrivateProfileString(section, key, value, m_fileName);
    // Checked now, since the file is written only when the batch ends. The flag makes endBatch()
    // fail even if the caller ignores this false.
    if (!trelvo::ini::IniDocument::acceptsEntry(section, key, value)) {
        m_batch->refused = true;
        return false;
    }
    m_batch->entries.push_back({section, key, value});
    // Before the first read there is no document to keep current; profileString() applies the
    // collected entries when it loads one.
    if (m_batch->doc)
        m_batch->doc->setValue(section, key, value);
    return true;
}

bool CIniFile::writeInt(const std::string &section, const std::string &key, int value)
{
    return writeString(section, key, std::to_string(value));
}

bool CIniFile::writeChar(const std::string &section, const std::string &key, unsigned char value)
{
    return writeString(section, key, std::to_string(static_cast<unsigned>(value)));
}

bool CIniFile::writeShort(const std::string &section, const std::string &key, unsigned short value)
{
    return writeString(section, key, std::to_string(static_cast<unsigned>(value)));
}

bool CIniFile::writeBool(const std::string &section, const std::string &key, bool value)
{
    return writeString(section, key, value ? "1" : "0");
}

bool CIniFile::writeInt64(const std::string &section, const std::string &key, long long value)
{
    return writeString(section, key, std::to_string(value));
}

bool CIniFile::writeFloat(const std::string &section, const std::string &key, float value)
{
    return writeString(section, key, formatFixed8(static_cast<double>(value)));
}

bool CIniFile::writeDouble(const std::string &section, const std::string &key, double value)
{
    return writeString(section, key, formatFixed8(value));
}
