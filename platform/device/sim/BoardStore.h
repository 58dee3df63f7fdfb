#pragma once
#include "TlPrinterConfig.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tlsim {

// What one board keeps across power cycles, in its own sub-folder of the
// state folder: the flash regions, the configuration stored on the board, the
// registers, and a log of firmware and service writes. Every access takes the
// board's file lock, since another process may use the same board.
//   flash0.bin      region 0 (parameter block, waveform, files, sub-configuration ...)
//   flash1.bin      main-board logic, flash2.bin head-board logic
//   stored_config.bin   the record stored by tlBackupCfgPara (absent until then)
//   registers.bin   written registers, (u32 address, u16 value) pairs
//   board.log       firmware writes, service wipes and other notable writes
class BoardStore
{
public:
    explicit BoardStore(const std::string &folder);

    const std::string &folder() const { return m_folder; }

    static uint32_t regionSize(int region);

    // Reads length bytes at address; bytes never written read as 0. False
    // when the region's file exists but cannot be read; writing then fails
    // too, rather than rewriting the rest of the region from zeros.
    bool readFlash(int region, uint32_t address, uint8_t *out, uint32_t length) const;
    bool writeFlash(int region, uint32_t address, const uint8_t *data, uint32_t length);

    bool hasStoredConfig() const;
    bool readStoredConfig(TL_PRINTER_CONFIG &cfg) const;
    bool writeStoredConfig(const TL_PRINTER_CONFIG &cfg);

    std::map<uint32_t, uint16_t> loadRegisters() const;
    bool saveRegisters(const std::map<uint32_t, uint16_t> &regs);

    void log(const std::string &line);

private:
    std::string path(const char *name) const { return m_folder + "/" + name; }
    std::string flashPath(int region) const;
    std::string lockPath() const { return path("board.lock"); }

    std::string m_folder;
};

} // namespace tlsim
