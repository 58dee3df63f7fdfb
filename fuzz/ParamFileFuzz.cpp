// A parameter file of any text, read into its tree and mapped onto the
// device library's configuration record.
#include "CPrintParam.h"
#include "ParamFile.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    ParamGroup root;
    if (!LoadParamFile(text.c_str(), root))
        return 0;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    CPrintParam param;
    param.readPrinterTree(root, *record);
    return 0;
}
