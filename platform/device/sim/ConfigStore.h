#pragma once
#include "StateFiles.h"
#include "TlPrinterConfig.h"

#include <string>

namespace tlsim {

// The library's current configuration record, shared by handle 0 and every
// device handle, kept in "current_config.bin" of the state folder (lock file
// "library.lock"). A missing or damaged file is seeded from the built-in
// defaults; a damaged one is kept aside as "current_config.bin.bad".
// The in-memory copy is re-read when another process changed the file.
class ConfigStore
{
public:
    explicit ConfigStore(const std::string &stateDir);

    const TL_PRINTER_CONFIG &current();
    bool save(const TL_PRINTER_CONFIG &cfg);

private:
    void reloadIfChanged();

    std::string m_dir;
    std::string m_path;
    std::string m_lockPath;
    TL_PRINTER_CONFIG m_cfg;
    files::Stamp m_stamp;
};

} // namespace tlsim
