#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Structure check of a compound file (the container of ".xls" workbooks) before
// FreeXL reads it: FreeXL trusts the container's tables, so a file whose tables
// point outside the file or outside their own records never reaches it.
class CompoundFileCheck
{
public:
    // True when the header, the FAT, the directory chain and every directory
    // entry hold together within the file.
    static bool isSound(const std::string &path);

private:
    explicit CompoundFileCheck(const std::string &path) : m_in(path, std::ios::binary) {}
    bool check();
    bool readAt(uint64_t offset, std::size_t size, std::string &out);
    bool readSector(uint32_t id, std::string &out);
    bool loadFat(const std::string &header);
    std::optional<uint32_t> claimChain(uint32_t start, std::vector<uint32_t> *ids = nullptr);
    bool checkDirectory(uint32_t start);

    std::ifstream m_in;
    uint64_t m_fileSize = 0;
    uint32_t m_sectorSize = 0;
    uint32_t m_sectorCount = 0;
    std::vector<uint32_t> m_fat;
    std::vector<bool> m_claimed; // sectors already owned by a chain
};
