#pragma once
#include "HeadWaveParams.h"
#include <cstddef>

// The seventeen hexadecimal fields of the dot mode on display, in the order
// they are filled and stored. Hidden ones never show but pass their values.
struct DotModeFieldInfo
{
    int id;                // control identifier
    const char *label;
    std::size_t offset;    // in WaveDotMode
    int widthBits;
    bool hidden;
};

#define DOT_FIELD(id, label, field, bits, hidden) DotModeFieldInfo{id, label, offsetof(WaveDotMode, field), bits, hidden}
inline constexpr DotModeFieldInfo kDotModeFields[] = {
    DOT_FIELD(1003, "wave_num_0:", byWaveNum_0, 8, false),
    DOT_FIELD(1017, "wave_num_1:", byWaveNum_1, 8, false),
    DOT_FIELD(1007, "wave_chmask_0:", byWaveChmask_0, 8, false),
    DOT_FIELD(1018, "wave_chmask_1:", byWaveChmask_1, 8, false),
    DOT_FIELD(1009, "wave_num_BA:", byWaveNumBA, 8, true),
    DOT_FIELD(1010, "wave_chmask_BA:", byWaveChmaskBA, 8, true),
    DOT_FIELD(1008, "wave_level:", wWaveLevel, 16, true),
    DOT_FIELD(1011, "wave_level_A:", wWaveLevelA, 16, true),
    DOT_FIELD(1012, "wave_level_B:", wWaveLevelB, 16, true),
    DOT_FIELD(1006, "wave_conf_bits1:", dwWaveConfBits, 32, false),
    DOT_FIELD(1020, "wave_conf_bits2:", dwWaveConfBits2, 32, false),
    DOT_FIELD(1004, "wave_sel_0:", dwWaveSel_0, 32, false),
    DOT_FIELD(1005, "wave_sel_1:", dwWaveSel_1, 32, false),
    DOT_FIELD(1013, "wave_sel_BA:", dwWaveSelBA, 32, true),
    DOT_FIELD(1014, "wave_conf_bits_BA:", dwWaveConfBitsBA, 32, true),
    DOT_FIELD(1015, "wave_conf_bits_A:", dwWaveConfBitsA, 32, true),
    DOT_FIELD(1016, "wave_conf_bits_B:", dwWaveConfBitsB, 32, true),
};
#undef DOT_FIELD

// The three fields of each wave group: count, selection word, channel mask.
inline constexpr int kGroupFieldIds[2][3] = {{1003, 1004, 1007}, {1017, 1005, 1018}};
