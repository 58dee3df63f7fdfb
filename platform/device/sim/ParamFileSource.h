#pragma once
#include "TlPrinterConfig.h"

#include <string>

namespace tlsim {

// Turns a parameter file named by tlBackupCfgPara into a record for the board.
// Until the program's parameter-file mapping can be used here, only a raw
// 16048-byte record file is understood; a parameter XML file is refused with
// TL_ERR_NOT_SUPPORTED ("This feature is not supported") rather than storing
// something else under its name.
class ParamFileSource
{
public:
    // path is in the local 8-bit code page. TlResult: 14 for a missing or
    // unreadable file, 1 for a format not understood.
    static int load(const std::string &localPath, TL_PRINTER_CONFIG &out);
};

} // namespace tlsim
