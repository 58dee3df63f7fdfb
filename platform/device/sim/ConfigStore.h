#pragma once
#include "StateFiles.h"
#include "TlPrinterConfig.h"

#include <string>

namespace tlsim {

// The library's current configuration record, shared by handle 0 and every
// device handle, kept in "current_config.bin" of the state folder (lock file
// "library.lock"). A missing or damaged file is seeded from the program's
// default parameter file (seedFile), or from the built-in defaults when that
// does not load; a damaged one is kept aside as "current_config.bin.bad".
// The in-memory copy is re-read when another process changed the file.
class ConfigStore
{
public:
    ConfigStore(const std::string &stateDir, const std::string &seedFile);
    void setSeedFile(const std::string &seedFile) { m_seedFile = seedFile; }

    const TL_PRINTER_CONFIG &current();
    bool save(const TL_PRINTER_CONFIG &cfg);

private:
    void reloadIfChanged();
    void seed();

    std::string m_dir;
    std::string m_path;
    std::string m_lockPath;
    std::string m_seedFile;
    TL_PRINTER_CONFIG m_cfg;
    files::Stamp m_stamp;
};

} // namespace tlsim
