#pragma once
#include "TlPrinterConfig.h"

namespace tlsim {

// The stand-in's built-in configuration, used the first time the library runs
// with an empty state folder (until the program's default parameter file can
// be mapped into a record): one USB board, four heads, plausible gears,
// travel and station positions.
class DefaultConfig
{
public:
    static void fill(TL_PRINTER_CONFIG &cfg);
};

} // namespace tlsim
