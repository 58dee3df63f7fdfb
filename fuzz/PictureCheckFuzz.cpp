// The judgement every road makes of a picture file before it decodes any of
// it, on any bytes, and the RIP engine's read of what it takes: a file taken
// states a picture its bytes can hold, and the engine reads it whole.
#include "FuzzInput.h"
#include "GuardedFile.h"
#include "ImageReader.h"
#include "PictureCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string path = fuzzinput::writeTemp(data, size, "");
    GuardedFile file;
    if (!file.open(path))
        return 0;
    const PictureCheck check = PictureCheck::of(file);
    if (check.taken()) {
        // Taken: a kind on the list, a size stated within bounds; a JPEG of
        // no more scans than its coding allows, holding what its blocks need.
        if (!PictureKinds::taken(check.kind) || check.width <= 0 || check.height <= 0
            || std::uint32_t(check.width) > PictureCheck::kMaxSide || std::uint32_t(check.height) > PictureCheck::kMaxSide)
            __builtin_trap();
        const JpegMarkers &jpeg = check.jpeg;
        if (check.kind == PictureKinds::Kind::Jpeg
            && (jpeg.tooManyScans() || jpeg.fewestCodedBytes() < 0
                || jpeg.codedBytes < std::uint64_t(jpeg.fewestCodedBytes())))
            __builtin_trap();
    } else if (check.refusal.empty()) {
        __builtin_trap();
    }
    file.close();

    // The engine refuses what the judgement refuses, and reads the rest
    // (or fails to) within what the file holds.
    ripcore::ImageReader reader;
    const bool opened = reader.open(path);
    if (opened && !check.taken())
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
