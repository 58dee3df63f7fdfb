/*
 * Keeps one board's lasting state as files in a single folder. A change to part of a flash region
 * loads the image, patches it and replaces the whole file. Writers create the folder before they
 * take the lock, because the lock file lies in it. Failed flash and configuration accesses return
 * false, while registers that cannot be read load as an empty map.
 */
#include "BoardStore.h"

#include "StateFiles.h"
#include "TlBoardRecords.h"

#include <cstring>
#include <ctime>

namespace tlsim {

// The folder is made with the first write, so that merely looking at a board
// leaves nothing behind.
BoardStore::BoardStore(const std::string &folder) : m_folder(folder) {}

// Size 0 marks an unknown region, which makes the bounds checks refuse a non-empty access.
uint32_t BoardStore::regionSize(int region)
{
    if (region == TL_FLASH_REGION_PARAM)
        return TL_FLASH_REGION0_SIZE;
    if (region == TL_FLASH_REGION_MAIN_LOGIC || region == TL_FLASH_REGION_HEAD_LOGIC)
        return TL_FLASH_LOGIC_MAX_SIZE;
    return 0;
}

std::string BoardStore::flashPath(int region) const
{
    return m_folder + "/flash" + std::to_string(region) + ".bin";
}

bool BoardStore::readFlash(int region, uint32_t address, uint8_t *out, uint32_t length) const
{
    // The sum needs 64 bits: address 0xFFFFFFFF plus length 2 would wrap to 1 in 32 bits and pass
    // the bounds check.
    const uint64_t end = uint64_t(address) + length;
    if (end > regionSize(region))
        return false;
    FileLock lock(lockPath());
    std::vector<unsigned char> image;
    // A missing file is an erased region; one that cannot be read is a fault.
    if (!files::readIfPresent(flashPath(region), image))
        return false;
    std::memset(out, 0, length);
    // The file may be shorter than the region. With a 100-byte image, 50 bytes read at address 80
    // give 20 from the file and 30 zeros.
    if (address < image.size()) {
        std::size_t n = std::min<std::size_t>(length, image.size() - address);
        std::memcpy(out, image.data() + address, n);
    }
    return true;
}

bool BoardStore::writeFlash(int region, uint32_t address, const uint8_t *data, uint32_t length)
{
    const uint64_t end = uint64_t(address) + length;
    if (end > regionSize(region) || !files::makeDirs(m_folder))
        return false;
    // Held from the load to the replacement, so that a write by another process in between is not
    // lost.
    FileLock lock(lockPath());
    std::vector<unsigned char> image;
    // The rest of a region that cannot be read must not be rewritten as zeros.
    if (!files::readIfPresent(flashPath(region), image))
        return false;
    // Both branches leave the image at least end bytes long, which the copy below relies on; a gap
    // before address is filled with zeros.
    if (region == TL_FLASH_REGION_PARAM)
        image.resize(TL_FLASH_REGION0_SIZE, 0); // region 0 always has its full size
    else if (image.size() < end)
        image.resize(end, 0);
    std::memcpy(image.data() + address, data, length);
    return files::writeAtomic(flashPath(region), image.data(), image.size());
}

bool BoardStore::hasStoredConfig() const
{
    files::Stamp st;
    return files::stamp(path("stored_config.bin"), st) && st.size == sizeof(TL_PRINTER_CONFIG);
}

bool BoardStore::readStoredConfig(TL_PRINTER_CONFIG &cfg) const
{
    FileLock lock(lockPath());
    std::vector<unsigned char> bytes;
    // The exact record size is the sole validity check; cfg is left untouched on failure.
    if (!files::readAll(path("stored_config.bin"), bytes) || bytes.size() != sizeof cfg)
        return false;
    std::memcpy(&cfg, bytes.data(), sizeof cfg);
    return true;
}

bool BoardStore::writeStoredConfig(const TL_PRINTER_CONFIG &cfg)
{
    if (!files::makeDirs(m_folder))
        return false;
    FileLock lock(lockPath());
    return files::writeAtomic(path("stored_config.bin"), &cfg, sizeof cfg);
}

std::map<uint32_t, uint16_t> BoardStore::loadRegisters() const
{
    std::map<uint32_t, uint16_t> regs;
    FileLock lock(lockPath());
    std::vector<unsigned char> bytes;
    if (!files::readAll(path("registers.bin"), bytes))
        return regs;
    // Records are 6 packed bytes in host byte order. An incomplete tail is skipped: 14 bytes give
    // two registers.
    for (std::size_t i = 0; i + 6 <= bytes.size(); i += 6) {
        uint32_t address;
        uint16_t value;
        std::memcpy(&address, bytes.data() + i, 4);
        std::memcpy(&value, bytes.data() + i + 4, 2);
        regs[address] = value;
    }
    return regs;
}

// Replaces the whole file, so regs must hold the full set and not just the changed registers.
bool BoardStore::saveRegisters(const std::map<uint32_t, uint16_t> &regs)
{
    std::vector<unsigned char> bytes(regs.size() * 6);
    std::size_t i = 0;
    for (const auto &[address, value] : regs) {
        std::memcpy(bytes.data() + i, &address, 4);
        std::memcpy(bytes.data() + i + 4, &value, 2);
        i += 6;
    }
    if (!files::makeDirs(m_folder))
        return false;
    FileLock lock(lockPath());
    return files::writeAtomic(path("registers.bin"), bytes.data(), bytes.size());
}

void BoardStore::log(const std::string &line)
{
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
    if (!files::makeDirs(m_folder))
        return;
    FileLock lock(lockPath());
    files::appendLine(path("board.log"), stamp + line);
}

} // namespace tlsim
