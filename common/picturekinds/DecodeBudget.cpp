#include "DecodeBudget.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

// A setting in MiB; its default where it is not set or not a whole number.
std::uint64_t mebibytes(const DecodeBudget::Setting &setting)
{
    const char *text = std::getenv(setting.variable);
    if (!text || !*text)
        return setting.defaultMiB;
    char *end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > std::numeric_limits<std::uint64_t>::max() / kMiB)
        return setting.defaultMiB;
    return value;
}

// The memory the system says it can give without swapping (MemAvailable).
std::uint64_t memoryAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kb = 0;
    while (meminfo >> name) {
        if (name == "MemAvailable:" && meminfo >> kb)
            return kb * 1024;
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

} // namespace

std::uint64_t DecodeBudget::bytes()
{
    return mebibytes(budget()) * kMiB;
}

std::uint64_t DecodeBudget::inkRoomBytes()
{
    const std::uint64_t available = memoryAvailable();
    std::uint64_t room = available > kReserveBytes ? available - kReserveBytes : 0;
    const std::uint64_t capMiB = mebibytes(inkRoom());
    if (capMiB > 0)
        room = std::min(room, capMiB * kMiB);
    return room;
}

std::string DecodeBudget::inkRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t bytesAPixel)
{
    const std::uint64_t room = inkRoomBytes();
    const std::uint64_t pixels = width * height;
    if (bytesAPixel == 0 || pixels <= room / bytesAPixel)
        return {};
    return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels: its ink picture takes "
           + std::to_string(pixels * bytesAPixel) + " bytes, more than the " + std::to_string(room)
           + " bytes the machine can give it";
}
