// A configuration pack of any bytes: read whole or refused whole; what is
// read writes back to a pack that reads the same.
#include "ConfigPack.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const ConfigPack::Read read = ConfigPack::parse(bytes);
    if (!read.ok()) {
        if (!read.entries.empty())
            std::abort();
        (void)ConfigPack::errorText(read);
        return 0;
    }
    QByteArray again;
    for (const auto &e : read.entries)
        again += ConfigPack::entryBytes(e.first, e.second.data, e.second.name);
    const ConfigPack::Read back = ConfigPack::parse(again);
    if (!back.ok() || back.entries.size() != read.entries.size())
        std::abort();
    for (const auto &e : read.entries)
        if (back.entries.at(e.first).data != e.second.data)
            std::abort();
    if (read.entries.count(ConfigPack::SubConfig))
        (void)ConfigPack::subConfigImage(read.entries.at(ConfigPack::SubConfig).data);
    return 0;
}
