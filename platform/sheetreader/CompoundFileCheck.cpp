#include "CompoundFileCheck.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kFirstMark = 0xFFFFFFFA; // sector numbers from here up are marks
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderFatIds = 109;
constexpr std::size_t kEntrySize = 128;
constexpr uint32_t kMaxNameBytes = 64;
constexpr uint32_t kMiniCutoff = 4096;
constexpr uint32_t kMiniSectorSize = 64;
constexpr uint8_t kStream = 2;
constexpr uint8_t kRoot = 5;

uint16_t u16(const std::string &b, std::size_t at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint32_t u32(const std::string &b, std::size_t at)
{
    return u16(b, at) | uint32_t(u16(b, at + 2)) << 16;
}

} // namespace

bool CompoundFileCheck::isSound(const std::string &path)
{
    CompoundFileCheck file(path);
    return file.m_in && file.check();
}

bool CompoundFileCheck::readAt(uint64_t offset, std::size_t size, std::string &out)
{
    if (offset > m_fileSize || size > m_fileSize - offset)
        return false;
    out.assign(size, '\0');
    m_in.seekg(std::streamoff(offset));
    return bool(m_in.read(out.data(), std::streamsize(size)));
}

bool CompoundFileCheck::readSector(uint32_t id, std::string &out)
{
    return id < m_sectorCount && readAt((uint64_t(id) + 1) * m_sectorSize, m_sectorSize, out);
}

bool CompoundFileCheck::check()
{
    m_in.seekg(0, std::ios::end);
    m_fileSize = uint64_t(std::max<std::streamoff>(m_in.tellg(), 0));
    std::string header;
    if (!readAt(0, kHeaderSize, header) || header.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
        return false;
    const uint16_t shift = u16(header, 0x1E);
    if ((shift != 9 && shift != 12) || u16(header, 0x20) != 6 || u32(header, 0x38) != kMiniCutoff)
        return false;
    m_sectorSize = 1u << shift;
    // The header fills sector -1; a last sector cut short still counts, reads
    // of whole sectors are bounded by the file size anyway.
    if (m_fileSize < m_sectorSize)
        return false;
    m_sectorCount = uint32_t(std::min<uint64_t>((m_fileSize - 1) / m_sectorSize, kFirstMark));
    m_claimed.assign(m_sectorCount, false);
    if (!loadFat(header))
        return false;
    const uint32_t miniFatSectors = u32(header, 0x40);
    if (miniFatSectors > 0) {
        const std::optional<uint32_t> chain = claimChain(u32(header, 0x3C));
        if (!chain || *chain < miniFatSectors)
            return false;
    }
    return checkDirectory(u32(header, 0x30));
}

// Gathers the FAT's sector numbers from the header and the DIFAT chain, then
// reads the FAT itself.
bool CompoundFileCheck::loadFat(const std::string &header)
{
    const uint32_t fatSectors = u32(header, 0x2C);
    if (fatSectors == 0 || fatSectors > m_sectorCount)
        return false;
    std::vector<uint32_t> ids;
    for (std::size_t i = 0; i < kHeaderFatIds && ids.size() < fatSectors; ++i)
        ids.push_back(u32(header, 0x4C + 4 * i));
    // Each DIFAT sector adds ids, so this ends after at most fatSectors rounds.
    uint32_t difat = u32(header, 0x44);
    std::string sector;
    for (uint32_t n = u32(header, 0x48); n > 0 && ids.size() < fatSectors; --n) {
        if (!readSector(difat, sector))
            return false;
        const std::size_t last = m_sectorSize - 4;
        for (std::size_t at = 0; at < last && ids.size() < fatSectors; at += 4)
            ids.push_back(u32(sector, at));
        difat = u32(sector, last);
    }
    if (ids.size() < fatSectors)
        return false;
    m_fat.clear();
    m_fat.reserve(std::size_t(fatSectors) * (m_sectorSize / 4));
    for (uint32_t id : ids) {
        if (!readSector(id, sector))
            return false;
        for (std::size_t at = 0; at < m_sectorSize; at += 4)
            m_fat.push_back(u32(sector, at));
    }
    return true;
}

// Follows a chain through the FAT and claims its sectors: the number of sectors,
// or nothing when a link leaves the file or the FAT, or meets a sector already
// claimed (a loop, or two chains sharing a sector).
std::optional<uint32_t> CompoundFileCheck::claimChain(uint32_t start, std::vector<uint32_t> *ids)
{
    uint32_t count = 0;
    for (uint32_t id = start; id != kEndOfChain; id = m_fat[id]) {
        if (id >= m_sectorCount || id >= m_fat.size() || m_claimed[id])
            return std::nullopt;
        m_claimed[id] = true;
        if (ids)
            ids->push_back(id);
        ++count;
    }
    return count;
}

bool CompoundFileCheck::checkDirectory(uint32_t start)
{
    std::vector<uint32_t> ids;
    if (!claimChain(start, &ids) || ids.empty())
        return false;
    std::string dir;
    std::string sector;
    for (uint32_t id : ids) {
        if (!readSector(id, sector))
            return false;
        dir += sector;
    }
    const std::size_t entries = dir.size() / kEntrySize;
    // Version 3 files keep garbage in the upper half of a stream size.
    const bool wideSizes = m_sectorSize > kHeaderSize;
    auto sizeAt = [&](std::size_t e) {
        const std::size_t at = e * kEntrySize + 120;
        return wideSizes ? u32(dir, at) | uint64_t(u32(dir, at + 4)) << 32 : uint64_t(u32(dir, at));
    };
    const uint64_t miniStreamSize = uint8_t(dir[66]) == kRoot ? sizeAt(0) : 0;
    for (std::size_t e = 0; e < entries; ++e) {
        const std::size_t at = e * kEntrySize;
        const uint16_t nameBytes = u16(dir, at + 64);
        if (nameBytes > kMaxNameBytes || nameBytes % 2 != 0)
            return false;
        const uint8_t type = uint8_t(dir[at + 66]);
        if (type == 0)
            continue;
        for (std::size_t link = 68; link <= 76; link += 4) {
            const uint32_t other = u32(dir, at + link);
            if (other != kNoEntry && other >= entries)
                return false;
        }
        if (type != kStream && type != kRoot)
            continue;
        const uint32_t first = u32(dir, at + 116);
        const uint64_t size = sizeAt(e);
        if (size == 0)
            continue;
        if (type == kStream && size < kMiniCutoff) {
            // In the mini stream, whose own chain is checked with the root entry.
            if (size > miniStreamSize || first >= (miniStreamSize + kMiniSectorSize - 1) / kMiniSectorSize)
                return false;
            continue;
        }
        const std::optional<uint32_t> chain = claimChain(first);
        if (!chain || uint64_t(*chain) * m_sectorSize < size)
            return false;
    }
    return true;
}
