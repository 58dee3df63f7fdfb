#include "ParamFileSource.h"

#include "Gbk.h"
#include "StateFiles.h"
#include "TlBoardRecords.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace tlsim {

int ParamFileSource::load(const std::string &localPath, TL_PRINTER_CONFIG &out)
{
    const std::string path = trelvo::text::gbkToUtf8(localPath);
    std::vector<unsigned char> bytes;
    if (path.empty() || !files::readAll(path, bytes))
        return TL_ERR_PARAMETER;
    if (bytes.size() != sizeof out)
        return TL_ERR_NOT_SUPPORTED;
    std::memcpy(&out, bytes.data(), sizeof out);
    if (out.stUiConfig.szName[0] == '\0') {
        // The stored record names the file it came from.
        const std::string name = std::filesystem::path(localPath).filename().string();
        trelvo::text::copyToField(out.stUiConfig.szName, sizeof out.stUiConfig.szName, name);
    }
    out.stUiConfig.szName[sizeof out.stUiConfig.szName - 1] = '\0';
    return TL_OK;
}

} // namespace tlsim
