#pragma once
#include "TlPrinterConfig.h"

#include <string>

namespace tlsim {

// Turns a parameter file into a record: a parameter XML file through the
// program's parameter-file mapping (CPrintParam), or a raw 16048-byte record
// file. A record without a name is named after its file.
class ParamFileSource
{
public:
    // For tlBackupCfgPara: path in the local 8-bit code page. TlResult: 14 for
    // a missing or unreadable file or one that is neither form.
    static int load(const std::string &localPath, TL_PRINTER_CONFIG &out);
    // For the first start: the program's default parameter file (a file
    // system path); false when it is missing or does not load.
    static bool loadDefault(const std::string &path, TL_PRINTER_CONFIG &out);
};

} // namespace tlsim
