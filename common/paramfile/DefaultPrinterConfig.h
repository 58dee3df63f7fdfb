#pragma once
#include "TlPrinterConfig.h"

// The program's factory configuration: one USB board at "0.0.0.0", four xp600
// heads printing K, C, M and Y, plausible gears, travels and station positions,
// interface language "cn". The built-in "trelvo_default.xml" is written from it
// at build time, and the simulated board falls back to it when that file cannot
// be read. It is a fixed point of the mapping: written and read back, it gives
// the same record.
class DefaultPrinterConfig
{
public:
    static void fill(TL_PRINTER_CONFIG &cfg);
};
