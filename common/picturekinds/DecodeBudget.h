#pragma once
#include "MemoryRoom.h"

#include <cstdint>
#include <string>

// What one decode of a picture may hold at once, and the memory the RIP
// engine may take for its ink picture: each one setting, read here and
// nowhere else, so that every road that reads a picture (the engine, the
// RIP dialog's preview, the file list, the picture download, the MainTop
// page and the layout canvas) bounds it alike.
class DecodeBudget
{
public:
    using Setting = MemoryRoom::Setting;
    // Values, not objects: this library is linked into several shared
    // libraries and programs, and an object of its own in each would be one
    // definition made many times.
    static constexpr Setting budget()
    {
        return {"TRELVO_DECODE_BUDGET_MB", 384, "the most one decode of a picture may hold"};
    }
    static constexpr Setting inkRoom()
    {
        return {"TRELVO_RIP_MEMORY_MB", 0, "the most the RIP engine may take for its ink picture"};
    }

    // The most bytes one decode of a picture may hold beside what reads it.
    static std::uint64_t bytes();
    // The most bytes the engine may take for its ink picture now: the
    // memory the machine has available less MemoryRoom::kReserveBytes, and no more than
    // inkRoom() where it is set.
    static std::uint64_t inkRoomBytes();
    // Why an ink picture of width x height pixels at bytesAPixel does not
    // fit inkRoomBytes(); empty when it does.
    static std::string inkRefusal(std::uint64_t width, std::uint64_t height, std::uint64_t bytesAPixel);
};
