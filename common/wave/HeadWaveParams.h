#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// One dot mode of a head type: drive settings, two wave groups, period, name.
// Fields the tool does not show are carried from the file unchanged.
struct WaveDotMode
{
    uint8_t g_level;
    uint8_t pck_cfg_num;
    uint16_t cyc_mask;
    uint16_t wActOnStart[6];
    uint16_t wActOnEnd[6];
    uint16_t wActOffStart[6];
    uint16_t wActOffEnd[6];
    uint16_t wInactStart[6];
    uint16_t wInactEnd[6];
    uint8_t drop_0;
    uint8_t drop_1;
    uint8_t drop_2;
    uint8_t drop_3;
    uint8_t drop_tick;
    uint8_t byWaveNum_0;
    uint8_t byWaveNum_1;
    uint8_t byWaveChmask_0;
    uint8_t byWaveChmask_1;
    uint16_t wWaveLevel;
    uint32_t dwWaveSel_0;
    uint32_t dwWaveSel_1;
    uint32_t dwWaveConfBits;
    uint32_t dwWaveConfBits2;
    uint8_t byWaveNumBA;
    uint8_t byWaveChmaskBA;
    uint16_t wWaveLevelA;
    uint16_t wWaveLevelB;
    uint32_t dwWaveSelBA;
    uint32_t dwWaveConfBitsBA;
    uint32_t dwWaveConfBitsA;
    uint32_t dwWaveConfBitsB;
    uint32_t dwPeriod;       // recomputed before every write, never read
    char szWaveName[260];    // GBK, NUL-terminated
};

// A numeric field of a dot mode by its byte offset and width (8, 16 or 32
// bits); the INI keys and the hexadecimal fields are tables of these.
inline uint32_t dotModeField(const WaveDotMode &mode, std::size_t offset, int widthBits)
{
    const auto *p = reinterpret_cast<const unsigned char *>(&mode) + offset;
    if (widthBits == 8)
        return *p;
    if (widthBits == 16) {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Stores the low 8, 16 or 32 bits of value.
inline void setDotModeField(WaveDotMode &mode, std::size_t offset, int widthBits, uint32_t value)
{
    auto *p = reinterpret_cast<unsigned char *>(&mode) + offset;
    if (widthBits == 8) {
        *p = static_cast<uint8_t>(value);
    } else if (widthBits == 16) {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, sizeof v);
    } else {
        std::memcpy(p, &value, sizeof value);
    }
}

constexpr int kMaxDotModes = 16;
constexpr int kMaxHeadTypes = 128;
// The tool adds head types only below this count.
constexpr int kMaxAddedHeadTypes = 32;

// One head type of a waveform set.
struct HeadWaveParams
{
    int32_t nHeadTypeID;
    uint32_t nPrintDotModeNum;   // 0 to 16
    WaveDotMode dotModes[kMaxDotModes];
    char szHeadName[260];        // GBK, NUL-terminated
};

// The head-type table of the open set: the count and room for 128 head types.
struct HeadTypeTable
{
    int32_t nHeadTypeNums = 0;
    HeadWaveParams heads[kMaxHeadTypes] = {};

    void clear()
    {
        nHeadTypeNums = 0;
        std::memset(heads, 0, sizeof heads);
    }
};

// The table is large (about 860 KB): owners keep it on the heap.
using HeadTypeTablePtr = std::unique_ptr<HeadTypeTable>;
