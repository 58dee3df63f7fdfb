/*
 * Turns the two memory settings into byte limits and words the refusal of an ink picture that
 * exceeds its limit.
 */
#include "DecodeBudget.h"

#include "MemoryRoom.h"

#include <algorithm>
#include <string>

std::uint64_t DecodeBudget::bytes()
{
    return MemoryRoom::settingBytes(budget());
}

std::uint64_t DecodeBudget::inkRoomBytes()
{
    std::uint64_t room = MemoryRoom::measureMachine();
    const std::uint64_t cap = MemoryRoom::settingBytes(inkRoom());
    // A setting of 0 sets no cap, so the measured room stands.
    if (cap > 0)
        room = std::min(room, cap);
    return room;
}

std::string DecodeBudget::inkRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t bytesAPixel)
{
    const std::uint64_t room = inkRoomBytes();
    const std::uint64_t pixels = width * height;
    // Dividing the room avoids multiplying before the check: 100 bytes at 3 a pixel admit 33
    // pixels, not 34.
    if (bytesAPixel == 0 || pixels <= room / bytesAPixel)
        return {};
    return "picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels: its ink picture takes "
           + std::to_string(pixels * bytesAPixel) + " bytes, more than the " + std::to_string(room)
           + " bytes the machine can give it";
}
