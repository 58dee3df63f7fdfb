// XML text parsing (the parameter, print-work and cleaning files all go
// through it) on any bytes.
#include "XmlFileBridge.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An exact copy on the heap, so a read past the end of the text shows.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    XmlNode node;
    ParseXmlText(bytes, node);
    return 0;
}
