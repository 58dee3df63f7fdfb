#pragma once
#include "TlPrinterConfig.h"

#include <string>

namespace tlsim {

// Builds what the library prepares for the board's waveform areas.
// The current waveform set is the record's sWaveCfgPathName ("wave\<set>",
// relative to the program folder, matched without regard to letter case); it
// holds "PW.bat" (the waveform settings) and "PWV.bat" (the node file).
//
// Image layout (16384 bytes, deterministic): "WAVE", u32 size of PW.bat,
// u32 size of PWV.bat, u32 byte sum of both, the set name (48 bytes from 16),
// PWV.bat from byte 64 (at most 2048 bytes), PW.bat from byte 2112, zero fill.
//
// Wave parameters: the library's 64 bytes at 960..1023 of the parameter
// block's first 1024 bytes: "WVPR", the two waveform selections (u16), the
// voltage in hundredths of a volt (i16) and the head type (u16). Every other
// byte is left as it was, so the block's own words are kept.
class WaveSource
{
public:
    static constexpr int kImageSize = 16384;
    static constexpr int kParamSize = 1024;
    static constexpr int kParamOffset = 960;

    // TlResult: 1 when the set or one of its files is missing.
    static int buildImage(const std::string &programDir, const TL_PRINTER_CONFIG &cfg, unsigned char *image);
    static void writeParams(const TL_PRINTER_CONFIG &cfg, unsigned char *buffer);
};

} // namespace tlsim
