// The judgement every road makes of a picture file before it decodes any of
// it, on any bytes, for the engine's roads and the canvas's, and the RIP
// engine's read of what it takes: a file taken states a picture its bytes
// can hold, and the engine reads it in rows within what it reserves of the
// process's memory room (8 MiB here, so that a read stays small: run with
// -malloc_limit_mb, a read that allocates beyond it is a finding).
#include "FuzzInput.h"
#include "GuardedFile.h"
#include "ImageReader.h"
#include "MemoryRoom.h"
#include "PictureCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint64_t kRoomBytes = std::uint64_t(8) << 20;

// What every taken picture is, on either road: a kind on the list, a size
// stated within bounds, what its decode holds told; a JPEG of no more scans
// than its coding allows, holding what its blocks need where its coding has
// a least, and passing over its blocks no more than its read may take.
void checkTaken(const PictureCheck &check)
{
    if (!check.taken()) {
        if (check.refusal.empty())
            __builtin_trap();
        return;
    }
    if (!PictureKinds::taken(check.kind) || check.width <= 0 || check.height <= 0
        || std::uint32_t(check.width) > PictureCheck::kMaxSide || std::uint32_t(check.height) > PictureCheck::kMaxSide
        || check.rowsHold == 0 || check.wholeHold == 0)
        __builtin_trap();
    const JpegMarkers &jpeg = check.jpeg;
    if (check.kind == PictureKinds::Kind::Jpeg
        && (jpeg.tooManyScans() || jpeg.tooManyBlockPasses() || jpeg.fewestCodedBytes() < 0
            || (jpeg.huffmanCoded() && jpeg.codedBytes < std::uint64_t(jpeg.fewestCodedBytes()))))
        __builtin_trap();
    // Refused for display exactly when its picture makes its read hold
    // more; what it reserves is that and the library's own.
    for (const auto reading : {PictureCheck::Reading::Rows, PictureCheck::Reading::Whole}) {
        const std::uint64_t picture = reading == PictureCheck::Reading::Rows ? check.rowsHold : check.wholeHold;
        if (check.displayRefusal(reading, kRoomBytes).empty() != (picture <= kRoomBytes)
            || check.held(reading) != picture + PictureCheck::kDecoderBytes)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    static const bool room = ::setenv(MemoryRoom::roomSetting().variable, "8", 1) == 0;
    (void)room;
    const std::string path = fuzzinput::writeTemp(data, size, "");
    GuardedFile file;
    if (!file.open(path))
        return 0;
    const PictureCheck check = PictureCheck::of(file);
    checkTaken(check);
    const PictureCheck canvas = PictureCheck::of(file, PictureCheck::Road::Canvas);
    checkTaken(canvas);
    // The canvas takes every layout the engine takes, and more.
    if (check.taken() && !canvas.taken())
        __builtin_trap();
    file.close();

    // The engine refuses what the judgement refuses, that beyond the room
    // included, and reads the rest (or fails to) within what the file holds
    // and what it reserved.
    ripcore::ImageReader reader;
    const bool opened = reader.open(path);
    if (opened && (!check.taken() || check.held(PictureCheck::Reading::Rows) > kRoomBytes))
        __builtin_trap();
    if (!opened)
        return 0;
    const ripcore::ImageInfo &info = reader.info();
    std::vector<uint8_t> rows(info.rowBytes() * 16);
    for (int32_t y = 0; y < info.height; y += 16)
        if (!reader.readRows(rows.data(), y, std::min(info.height, y + 16), info.rowBytes()))
            break;
    return 0;
}
