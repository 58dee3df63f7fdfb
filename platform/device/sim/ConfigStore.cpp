/*
 * Holds one configuration record in memory and in a file, and keeps the two in step by comparing
 * file stamps. current() reloads when the stamp differs and seeds a new file if the old one is
 * unusable. save() writes the record and notes the new stamp, so that its own change is not read
 * back.
 */
#include "ConfigStore.h"

#include "DefaultPrinterConfig.h"
#include "ParamFileSource.h"
#include "StateFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tlsim {

ConfigStore::ConfigStore(const std::string &stateDir, const std::string &seedFile)
    : m_dir(stateDir), m_path(stateDir + "/current_config.bin"), m_lockPath(stateDir + "/library.lock"),
      m_seedFile(seedFile)
{
    std::memset(&m_cfg, 0, sizeof m_cfg); // read or seeded before first use
}

void ConfigStore::seed()
{
    if (m_seedFile.empty() || !ParamFileSource::loadDefault(m_seedFile, m_cfg))
        DefaultPrinterConfig::fill(m_cfg);
}

void ConfigStore::reloadIfChanged()
{
    files::Stamp now;
    if (files::stamp(m_path, now) && now == m_stamp)
        return;
    files::makeDirs(m_dir);
    FileLock lock(m_lockPath);
    std::vector<unsigned char> bytes;
    if (files::readAll(m_path, bytes) && bytes.size() == sizeof m_cfg) {
        std::memcpy(&m_cfg, bytes.data(), sizeof m_cfg);
    } else {
        // A wrong-sized file is moved aside before the seeded record takes its name; an empty one
        // is simply replaced.
        if (!bytes.empty())
            std::rename(m_path.c_str(), (m_path + ".bad").c_str());
        seed();
        files::writeAtomic(m_path, &m_cfg, sizeof m_cfg);
    }
    // Taken while the lock is still held, so that the stamp belongs to the record now in memory.
    if (!files::stamp(m_path, m_stamp))
        m_stamp = files::Stamp();
}

const TL_PRINTER_CONFIG &ConfigStore::current()
{
    reloadIfChanged();
    return m_cfg;
}

bool ConfigStore::save(const TL_PRINTER_CONFIG &cfg)
{
    std::memcpy(&m_cfg, &cfg, sizeof m_cfg);
    files::makeDirs(m_dir);
    FileLock lock(m_lockPath);
    bool ok = files::writeAtomic(m_path, &m_cfg, sizeof m_cfg);
    if (!ok || !files::stamp(m_path, m_stamp))
        m_stamp = files::Stamp();
    return ok;
}

} // namespace tlsim
