/*
 * Builds small raster files from a PrnSpec and reads previews back, so that a test can state its
 * input and check single pixels. headerBytes lays out the header of one variant; writePrn puts it
 * in front of a raster that is either a run of zeros or one repeated row. readBmp32 loads a bitmap
 * whole and sets ok only when its size fits, which the caller checks before asking for a pixel.
 */
#include "PrnTestFiles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace rastertest {

namespace {

void put(std::string &h, int at, uint32_t v)
{
    std::memcpy(&h[at], &v, 4);
}

} // namespace

std::string headerBytes(const PrnSpec &s)
{
    const uint32_t bpl = s.bytesPerLine ? s.bytesPerLine : (s.width * s.bits + 7) / 8;
    std::string h;
    switch (s.variant) {
    case Variant::Qmrx:
        // Fields not put below stay zero. The offsets differ by variant, and put does not check
        // that its 4 bytes lie within the string.
        h.assign(64, '\0');
        std::memcpy(&h[0], "qmrx", 4);
        put(h, 4, s.xdpi); put(h, 8, s.ydpi); put(h, 12, bpl); put(h, 16, s.height);
        put(h, 20, s.width); put(h, 24, s.planes); put(h, 28, s.bits); put(h, 32, 1);
        break;
    case Variant::Byhx:
    case Variant::Atcm:
        h.assign(84, '\0');
        std::memcpy(&h[0], s.variant == Variant::Byhx ? "BYHX" : "ATCM", 4);
        put(h, 8, s.width); put(h, 12, s.height); put(h, 16, s.planes); put(h, 20, s.bits);
        put(h, 24, s.xdpi); put(h, 28, s.ydpi); put(h, 36, bpl); put(h, 44, 1);
        break;
    case Variant::Legacy:
        h.assign(48, '\0');
        put(h, 0, s.legacyTag);
        put(h, 4, s.xdpi); put(h, 8, s.ydpi); put(h, 12, bpl); put(h, 16, s.height);
        put(h, 20, s.width); put(h, 28, s.planes); put(h, 32, s.bits); put(h, 36, 1);
        break;
    }
    return h;
}

bool writePrn(const std::string &path, const PrnSpec &s)
{
    const uint32_t bpl = s.bytesPerLine ? s.bytesPerLine : (s.width * s.bits + 7) / 8;
    const uint64_t row = uint64_t(bpl) * s.planes;
    const uint64_t whole = row * s.height;
    const uint64_t raster = std::min(whole, s.rasterBytes);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const std::string h = headerBytes(s);
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size();
    if (!s.fill) {
        // The header must leave stdio's buffer before the descriptor is given its length;
        // ftruncate then extends the file with zeros that need no writing.
        ok = ok && std::fflush(f) == 0 && ::ftruncate(fileno(f), off_t(h.size() + raster)) == 0;
    } else {
        // One row is a line of each plane in turn: 64 dots at 1 bit give 8 bytes, times 4 planes
        // 32.
        std::vector<uint8_t> line(row);
        for (uint32_t p = 0; p < s.planes; ++p)
            std::memset(line.data() + uint64_t(p) * bpl, s.fill(p), bpl);
        uint64_t left = raster;
        while (ok && left > 0) {
            // rasterBytes may end inside a row, so the last write can be shorter.
            const std::size_t n = std::size_t(std::min<uint64_t>(left, row));
            ok = std::fwrite(line.data(), 1, n, f) == n;
            left -= n;
        }
    }
    return std::fclose(f) == 0 && ok;
}

uint32_t Bmp::pixel(int r, int i) const
{
    uint32_t v = 0;
    std::memcpy(&v, pixels.data() + (std::size_t(r) * width + i) * 4, 4);
    return v;
}

Bmp readBmp32(const std::string &path)
{
    Bmp bmp;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string data = ss.str();
    if (data.size() < 54 || data.compare(0, 2, "BM") != 0)
        return bmp;
    std::memcpy(&bmp.width, &data[18], 4);
    std::memcpy(&bmp.height, &data[22], 4);
    std::memcpy(&bmp.bits, &data[28], 2);
    bmp.pixels = data.substr(54);
    // A width of 0 with no pixels passes too, as 0 == 0 * 300 * 4.
    bmp.ok = bmp.pixels.size() == std::size_t(bmp.width) * bmp.height * 4;
    return bmp;
}

} // namespace rastertest
