#include "JpegMarkers.h"

#include <vector>

namespace {

// Segments looked at before the scan, at most.
constexpr int kMaxJpegSegments = 4096;

int be16(const std::uint8_t *p)
{
    return (int(p[0]) << 8) | int(p[1]);
}

} // namespace

JpegMarkers JpegMarkers::read(const ReadAt &read)
{
    JpegMarkers h;
    std::uint64_t at = 0;
    const auto next = [&](std::uint8_t *to, std::size_t n) {
        const std::size_t got = read(to, n, at);
        at += got;
        return got == n;
    };
    std::uint8_t soi[2] = {};
    if (!next(soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return h;
    std::vector<std::uint8_t> body;
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        // A marker: 0xFF, any fill bytes 0xFF, and its code; bytes between
        // segments are skipped, as libjpeg skips them.
        std::uint8_t c = 0;
        do {
            if (!next(&c, 1))
                return h;
        } while (c != 0xFF);
        do {
            if (!next(&c, 1))
                return h;
        } while (c == 0xFF);
        const std::uint8_t code = c;
        if (code == 0xD9) // the end of the picture
            return h;
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // no marker, or one without a segment
        std::uint8_t length[2] = {};
        if (!next(length, 2) || be16(length) < 2)
            return h;
        const std::size_t rest = std::size_t(be16(length) - 2);
        body.resize(rest);
        if (!next(body.data(), rest))
            return h;
        const std::uint8_t *b = body.data();
        if (code == 0xDA) { // the first scan
            h.firstScanComponents = rest >= 1 ? b[0] : 0;
            return h;
        }
        // "JFIF\0", the version, the unit, the densities across and down.
        if (code == 0xE0 && rest >= 14 && b[0] == 'J' && b[1] == 'F' && b[2] == 'I' && b[3] == 'F' && b[4] == 0) {
            h.jfifUnit = b[7];
            h.jfifX = be16(b + 8);
            h.jfifY = be16(b + 10);
        }
        // A frame (0xC0 to 0xCF but the tables 0xC4, 0xC8 and 0xCC): the
        // precision, the height, the width, the component count, then each
        // component's id, sampling factors and table.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC && rest >= 6) {
            h.frameMarker = code;
            h.height = be16(b + 1);
            h.width = be16(b + 3);
            h.frameComponents = b[5];
            h.sampling.clear();
            if (rest >= 6 + 3 * std::size_t(h.frameComponents))
                for (int c = 0; c < h.frameComponents; ++c)
                    h.sampling.push_back({b[7 + 3 * c] >> 4, b[7 + 3 * c] & 0x0F});
        }
    }
    return h;
}
