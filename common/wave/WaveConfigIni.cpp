/*
 * Carries a HeadTypeTable to and from an INI file with one section for the head count, one for
 * each head type and one for each dot mode. Two key tables drive both directions, so reading and
 * writing dot modes agree on names and widths. Reading clears the table, carries on past bad
 * values and lists them in m_problems. Writing recomputes the periods first, then puts the keys
 * into a batch that is staged as one file. beginBatch comes before the first key, and commitBatch
 * or stageBatch after the last.
 */
#include "WaveConfigIni.h"
#include "WaveGroup.h"

#include <Gbk.h>
#include <StagedFile.h>
#include <QRegularExpression>
#include <cstddef>
#include <cstdio>

namespace {

const char kGeneral[] = "GENERAL_PARAMS";

std::string headSection(int i)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "PRINT_WAVE_PARAM_%d", i);
    return buf;
}

// Both numbers count from 0: the second dot mode of the first head type is
// PRINT_WAVE_PARAM_0_DOT_MODE_1.
std::string dotModeSection(int i, int j)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "PRINT_WAVE_PARAM_%d_DOT_MODE_%d", i, j);
    return buf;
}

// The numeric keys of a dot-mode section, in the order they are written.
struct DotModeKey
{
    const char *key;
    int widthBits;
    std::size_t offset;
};

// The member's name becomes the key in the file, so renaming a member of WaveDotMode changes the
// file format. The bits must match the member's width, or a store would reach into its neighbours.
#define WAVE_KEY(field, bits) DotModeKey{#field, bits, offsetof(WaveDotMode, field)}
const DotModeKey kDotModeKeys[] = {
    WAVE_KEY(g_level, 8), WAVE_KEY(pck_cfg_num, 8), WAVE_KEY(cyc_mask, 16),
    WAVE_KEY(drop_0, 8), WAVE_KEY(drop_1, 8), WAVE_KEY(drop_2, 8), WAVE_KEY(drop_3, 8), WAVE_KEY(drop_tick, 8),
    WAVE_KEY(byWaveNum_0, 8), WAVE_KEY(byWaveNum_1, 8), WAVE_KEY(byWaveChmask_0, 8), WAVE_KEY(byWaveChmask_1, 8),
    WAVE_KEY(wWaveLevel, 16), WAVE_KEY(dwWaveSel_0, 32), WAVE_KEY(dwWaveSel_1, 32),
    WAVE_KEY(dwWaveConfBits, 32), WAVE_KEY(dwWaveConfBits2, 32),
    WAVE_KEY(byWaveNumBA, 8), WAVE_KEY(byWaveChmaskBA, 8), WAVE_KEY(wWaveLevelA, 16), WAVE_KEY(wWaveLevelB, 16),
    WAVE_KEY(dwWaveSelBA, 32), WAVE_KEY(dwWaveConfBitsBA, 32), WAVE_KEY(dwWaveConfBitsA, 32),
    WAVE_KEY(dwWaveConfBitsB, 32), WAVE_KEY(dwPeriod, 32),
};
#undef WAVE_KEY

// The six-fold timing arrays, written for each k in this order.
const struct
{
    const char *prefix;
    // The key is the prefix with the index appended: wActOnStart_2 is element 2 of wActOnStart.
    uint16_t (WaveDotMode::*array)[6];
} kTimingKeys[] = {
    {"wActOnStart_", &WaveDotMode::wActOnStart}, {"wActOnEnd_", &WaveDotMode::wActOnEnd},
    {"wActOffStart_", &WaveDotMode::wActOffStart}, {"wActOffEnd_", &WaveDotMode::wActOffEnd},
    {"wInactStart_", &WaveDotMode::wInactStart}, {"wInactEnd_", &WaveDotMode::wInactEnd},
};

} // namespace

// Lists a key that is absent, empty or not a number as "section/key", yet still returns what
// readInt makes of it. Callers set value to 0 beforehand and go on either way, so one pass
// collects all the bad keys.
bool WaveConfigIni::readNumber(const std::string &section, const std::string &key, int &value)
{
    // Tests just the beginning: "12abc" passes, while "abc" and a lone "-" are listed.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]"));
    std::string text;
    m_ini.readString(section, key, text);
    if (text.empty() || !decimal.match(QString::fromLatin1(text.c_str())).hasMatch())
        m_problems << QString::fromStdString(section + "/" + key);
    return m_ini.readInt(section, key, value);
}

void WaveConfigIni::readDotMode(const std::string &section, WaveDotMode &mode)
{
    for (const DotModeKey &k : kDotModeKeys) {
        if (k.offset == offsetof(WaveDotMode, dwPeriod))
            continue;   // recomputed on every write, never read back
        int value = 0;
        // The cast keeps the bit pattern and the store cuts it to the field's width: -1 becomes
        // 255 in an 8-bit field and 0xFFFFFFFF in a 32-bit one.
        if (readNumber(section, k.key, value))
            setDotModeField(mode, k.offset, k.widthBits, static_cast<uint32_t>(value));
    }
    for (int i = 0; i < 6; ++i) {
        for (const auto &t : kTimingKeys) {
            int value = 0;
            if (readNumber(section, t.prefix + std::to_string(i), value))
                (mode.*(t.array))[i] = static_cast<uint16_t>(value);
        }
    }
    std::string name;
    m_ini.readString(section, "szWaveName", name);
    trelvo::text::copyToField(mode.szWaveName, sizeof mode.szWaveName, name);
}

// True even when keys were bad or absent; m_problems is what tells a complete set from a patched
// one.
bool WaveConfigIni::read(HeadTypeTable &table)
{
    // A set never inherits values of the set opened before.
    table.clear();
    m_problems.clear();
    // The file is read once for all keys; a batch without writes writes nothing.
    m_ini.beginBatch();
    readTable(table, true);
    m_ini.commitBatch();
    return true;
}

// Reads the head types without their dot modes and, unlike read, returns false on any problem,
// with the table filled as far as it went. Each head keeps its dot-mode count while the modes
// themselves stay zero, so writing such a table back would put zeros over the file's settings.
bool WaveConfigIni::readHeadTypes(HeadTypeTable &table)
{
    table.clear();
    m_problems.clear();
    m_ini.beginBatch();
    readTable(table, false);
    m_ini.commitBatch();
    return m_problems.isEmpty();
}

void WaveConfigIni::readTable(HeadTypeTable &table, bool withDotModes)
{
    int count = 0;
    readNumber(kGeneral, "nHeadTypeNums", count);
    if (count < 0 || count > kMaxHeadTypes)
        m_problems << QStringLiteral("%1/nHeadTypeNums=%2").arg(QLatin1String(kGeneral)).arg(count);
    // Keeps the loop below inside heads: a count of 200 is listed as a problem and read as 128,
    // and -1 is read as 0.
    table.nHeadTypeNums = std::min(std::max(count, 0), kMaxHeadTypes);

    for (int i = 0; i < table.nHeadTypeNums; ++i) {
        HeadWaveParams &head = table.heads[i];
        const std::string section = headSection(i);
        int id = 0;
        int modes = 0;
        readNumber(section, "nHeadTypeID", id);
        readNumber(section, "nPrintDotModeNum", modes);
        head.nHeadTypeID = id;
        if (modes < 0 || modes > kMaxDotModes)
            m_problems << QStringLiteral("%1/nPrintDotModeNum=%2").arg(QString::fromStdString(section)).arg(modes);
        // The same for dotModes, which has room for 16: a stated 20 is listed and becomes 16.
        head.nPrintDotModeNum = static_cast<uint32_t>(std::min(std::max(modes, 0), kMaxDotModes));
        std::string name;
        m_ini.readString(section, "szHeadName", name);
        trelvo::text::copyToField(head.szHeadName, sizeof head.szHeadName, name);
        for (uint32_t j = 0; withDotModes && j < head.nPrintDotModeNum; ++j)
            readDotMode(dotModeSection(i, static_cast<int>(j)), head.dotModes[j]);
    }
}

// True also when nothing had to be written; false means that writeString failed, and the callers
// stop at the first such key.
bool WaveConfigIni::put(const std::string &section, const std::string &key, const std::string &text)
{
    // A key that already reads as the text keeps its line, so a value an
    // engineer wrote in another form (" 513 ", quoted) stays as it is. A
    // value read at the buffer's limit may have been cut: written anyway.
    std::string current;
    m_ini.readString(section, key, current);
    // An empty text is written every time, since an empty reading does not tell a blank value from
    // an absent key.
    if (!text.empty() && current == text && current.size() < kReadLimit)
        return true;
    return m_ini.writeString(section, key, text);
}

bool WaveConfigIni::writeDotMode(const std::string &section, const WaveDotMode &mode)
{
    // Unlike readDotMode, this takes dwPeriod along, which is why stage computes the periods
    // before any key is put.
    for (const DotModeKey &k : kDotModeKeys) {
        // Bytes and words are unsigned; 32-bit fields are written as their signed pattern.
        const uint32_t value = dotModeField(mode, k.offset, k.widthBits);
        // A 32-bit 0xFFFFFFFF is written as -1, which readNumber can take back through an int; a
        // byte of 255 stays 255.
        if (!put(section, k.key, std::to_string(k.widthBits == 32 ? static_cast<long long>(static_cast<int32_t>(value))
                                                                  : static_cast<long long>(value))))
            return false;
    }
    for (int i = 0; i < 6; ++i)
        for (const auto &t : kTimingKeys)
            if (!put(section, t.prefix + std::to_string(i), std::to_string((mode.*(t.array))[i])))
                return false;
    return put(section, "szWaveName", trelvo::text::fromField(mode.szWaveName, sizeof mode.szWaveName));
}

// Stages and commits in one go. A stage that succeeded but left no file staged counts as done, and
// after a failed one commit is not called.
bool WaveConfigIni::write(HeadTypeTable &table, const WaveformSet &waves)
{
    trelvo::paths::StagedFile file;
    return stage(table, waves, file) && (!file.isStaged() || file.commit());
}

// Leaves the commit to the caller. The table is not const because its periods are filled in here.
bool WaveConfigIni::stage(HeadTypeTable &table, const WaveformSet &waves, trelvo::paths::StagedFile &file)
{
    computeDotModePeriods(table, waves);
    // One replacement of the file for the whole set instead of one per key.
    m_ini.beginBatch();
    const bool collected = writeTable(table);
    // Called even when writeTable failed, so that the batch begun above gets its ending call; the
    // two results are joined only afterwards.
    const bool staged = m_ini.stageBatch(file);
    return collected && staged;
}

// Sections beyond the count are not touched here; the count written first is what keeps readTable
// away from them.
bool WaveConfigIni::writeTable(const HeadTypeTable &table)
{
    const int count = std::min(std::max(table.nHeadTypeNums, 0), kMaxHeadTypes);
    if (!put(kGeneral, "nHeadTypeNums", std::to_string(count)))
        return false;
    for (int i = 0; i < count; ++i) {
        const HeadWaveParams &head = table.heads[i];
        const std::string section = headSection(i);
        // The count is unsigned, so an upper limit is enough, and the file states the same number
        // of modes as the loop below writes.
        const uint32_t modes = std::min<uint32_t>(head.nPrintDotModeNum, kMaxDotModes);
        if (!put(section, "nHeadTypeID", std::to_string(head.nHeadTypeID))
            || !put(section, "nPrintDotModeNum", std::to_string(modes))
            || !put(section, "szHeadName", trelvo::text::fromField(head.szHeadName, sizeof head.szHeadName)))
            return false;
        for (uint32_t j = 0; j < modes; ++j)
            if (!writeDotMode(dotModeSection(i, static_cast<int>(j)), head.dotModes[j]))
                return false;
    }
    return true;
}
