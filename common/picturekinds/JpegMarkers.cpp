#include "JpegMarkers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Segments looked at before the first scan, at most.
constexpr int kMaxJpegSegments = 4096;
// The file read this much at a time: its picture data is walked byte by byte.
constexpr std::size_t kChunkBytes = 64 * 1024;

int be16(const std::uint8_t *p)
{
    return (int(p[0]) << 8) | int(p[1]);
}

// The file read forward through a buffer of its own.
class Bytes
{
public:
    explicit Bytes(const JpegMarkers::ReadAt &read) : m_read(read), m_buffer(kChunkBytes) {}

    // The next byte; -1 at the end of the file.
    int next()
    {
        if (m_at == m_held && !fill())
            return -1;
        return m_buffer[m_at++];
    }
    // The next n bytes into `to`; false where the file ends before them.
    bool next(std::uint8_t *to, std::size_t n)
    {
        while (n > 0) {
            if (m_at == m_held && !fill())
                return false;
            const std::size_t take = std::min(n, m_held - m_at);
            std::memcpy(to, m_buffer.data() + m_at, take);
            m_at += take;
            to += take;
            n -= take;
        }
        return true;
    }
    // Skips to the next 0xFF and past it; false at the end of the file.
    // `skipped`: the bytes passed over before it.
    bool toNextFF(std::uint64_t *skipped)
    {
        for (;;) {
            if (m_at == m_held && !fill())
                return false;
            const auto *from = m_buffer.data() + m_at;
            const void *ff = std::memchr(from, 0xFF, m_held - m_at);
            if (ff) {
                const std::size_t n = std::size_t(static_cast<const std::uint8_t *>(ff) - from);
                *skipped += n;
                m_at += n + 1;
                return true;
            }
            *skipped += m_held - m_at;
            m_at = m_held;
        }
    }

private:
    bool fill()
    {
        m_start += m_held;
        m_at = 0;
        m_held = m_read(m_buffer.data(), m_buffer.size(), m_start);
        return m_held > 0;
    }

    const JpegMarkers::ReadAt &m_read;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_start = 0; // the file's offset of the buffer's first byte
    std::size_t m_held = 0;
    std::size_t m_at = 0;
};

// How often each coefficient of each component was coded, scan by scan,
// and the passes over blocks the scans make.
class ScanCount
{
public:
    void start(const JpegMarkers &m) { m_counts.assign(m.sampling.size(), {}); }
    std::uint64_t blockPasses() const { return m_passes; }

    // A scan's segment after its length: its components, then the first and
    // last coefficient it codes. The most scans of one coefficient, or more
    // than any coding allows where it names a component the frame has not.
    int add(const JpegMarkers &m, const std::uint8_t *b, std::size_t n)
    {
        const std::size_t count = n >= 1 ? b[0] : 0;
        if (count == 0 || n < 1 + 2 * count + 3)
            return 0;
        const int ss = b[1 + 2 * count], se = b[2 + 2 * count];
        // Sequential scans code every coefficient whatever they state.
        const int first = m.progressive() ? std::min(ss, 63) : 0;
        const int last = m.progressive() ? std::min(se, 63) : 0;
        int most = 0;
        for (std::size_t c = 0; c < count; ++c) {
            const auto it = std::find_if(m.sampling.begin(), m.sampling.end(),
                                         [&](const JpegMarkers::Sampling &s) { return s.id == b[1 + 2 * c]; });
            if (it == m.sampling.end())
                return JpegMarkers::kMostProgressiveScans + 1;
            auto &counts = m_counts[std::size_t(it - m.sampling.begin())];
            m_passes += m.componentBlocks(std::size_t(it - m.sampling.begin()));
            for (int k = first; k <= last; ++k)
                most = std::max(most, ++counts[std::size_t(k)]);
        }
        return most;
    }

private:
    std::vector<std::array<int, 64>> m_counts;
    std::uint64_t m_passes = 0;
};

} // namespace

JpegMarkers JpegMarkers::read(const ReadAt &read, Walk walk)
{
    JpegMarkers h;
    Bytes in(read);
    std::uint8_t soi[2] = {};
    if (!in.next(soi, 2) || soi[0] != 0xFF || soi[1] != 0xD8)
        return h;
    std::vector<std::uint8_t> body;
    ScanCount counts;
    bool inScan = false; // after a scan's segment: its picture data comes first
    for (int segment = 0; walk == Walk::Whole || segment < kMaxJpegSegments; ++segment) {
        // A marker: 0xFF, any fill bytes 0xFF, and its code; bytes between
        // segments are skipped, as libjpeg skips them. In picture data a
        // 0xFF followed by 0 is a data byte, and the restart markers belong
        // to it.
        int c = 0;
        for (;;) {
            std::uint64_t skipped = 0;
            const bool found = in.toNextFF(&skipped);
            if (inScan)
                h.codedBytes += skipped;
            if (!found)
                return h;
            do
                c = in.next();
            while (c == 0xFF);
            if (c < 0)
                return h;
            if (!inScan || !(c == 0x00 || (c >= 0xD0 && c <= 0xD7)))
                break;
            h.codedBytes += 2;
        }
        inScan = false;
        const int code = c;
        if (code == 0xD9) // the end of the picture
            return h;
        if (code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // no marker, or one without a segment
        std::uint8_t length[2] = {};
        if (!in.next(length, 2) || be16(length) < 2)
            return h;
        const std::size_t rest = std::size_t(be16(length) - 2);
        body.resize(rest);
        if (!in.next(body.data(), rest))
            return h;
        const std::uint8_t *b = body.data();
        if (code == 0xDA) { // a scan
            if (++h.scans == 1)
                h.firstScanComponents = rest >= 1 ? b[0] : 0;
            if (walk == Walk::ToFirstScan)
                return h;
            h.mostScansOfACoefficient = std::max(h.mostScansOfACoefficient, counts.add(h, b, rest));
            h.blockPasses = counts.blockPasses();
            if (h.tooManyScans() || h.tooManyBlockPasses())
                return h;
            inScan = true;
            continue;
        }
        // "JFIF\0", the version, the unit, the densities across and down.
        if (code == 0xE0 && rest >= 14 && b[0] == 'J' && b[1] == 'F' && b[2] == 'I' && b[3] == 'F' && b[4] == 0) {
            h.jfifUnit = b[7];
            h.jfifX = be16(b + 8);
            h.jfifY = be16(b + 10);
        }
        // A frame (0xC0 to 0xCF but the tables 0xC4, 0xC8 and 0xCC): the
        // precision, the height, the width, the component count, then each
        // component's id, sampling factors and table. One before the first
        // scan is the picture's.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC && rest >= 6
            && h.scans == 0) {
            h.frameMarker = code;
            h.height = be16(b + 1);
            h.width = be16(b + 3);
            h.frameComponents = b[5];
            h.sampling.clear();
            if (rest >= 6 + 3 * std::size_t(h.frameComponents))
                for (int i = 0; i < h.frameComponents; ++i)
                    h.sampling.push_back({b[7 + 3 * i] >> 4, b[7 + 3 * i] & 0x0F, b[6 + 3 * i]});
            counts.start(h);
        }
    }
    return h;
}

bool JpegMarkers::huffmanCoded() const
{
    return frameMarker == 0xC0 || frameMarker == 0xC1 || frameMarker == 0xC2;
}

bool JpegMarkers::decodesInOneScan() const
{
    // Sequential, Huffman (baseline or extended) or arithmetic coded.
    const bool sequential = frameMarker == 0xC0 || frameMarker == 0xC1 || frameMarker == 0xC9;
    return sequential && frameComponents > 0 && firstScanComponents == frameComponents;
}

namespace {

// The frame's largest sampling factors across and down; false where a
// component's are outside what the format allows or the frame's components
// are not known.
bool mostSampling(const JpegMarkers &m, int *across, int *down)
{
    if (m.width <= 0 || m.height <= 0 || m.sampling.empty() || int(m.sampling.size()) != m.frameComponents)
        return false;
    *across = *down = 1;
    for (const JpegMarkers::Sampling &s : m.sampling) {
        if (s.across < 1 || s.across > 4 || s.down < 1 || s.down > 4)
            return false;
        *across = std::max(*across, s.across);
        *down = std::max(*down, s.down);
    }
    return true;
}

} // namespace

std::int64_t JpegMarkers::coefficientBytes() const
{
    // As libjpeg sizes its blocks and its whole-picture coefficient arrays.
    constexpr std::int64_t kBlockBytes = 64 * 2;
    int mostAcross = 1, mostDown = 1;
    if (!mostSampling(*this, &mostAcross, &mostDown))
        return -1;
    const auto blocks = [](std::int64_t pixels, int factor, int most) {
        const std::int64_t count = (pixels * factor + most * 8 - 1) / (most * 8);
        return (count + factor - 1) / factor * factor;
    };
    std::int64_t bytes = 0;
    for (const Sampling &s : sampling)
        bytes += blocks(width, s.across, mostAcross) * blocks(height, s.down, mostDown) * kBlockBytes;
    return bytes;
}

std::uint64_t JpegMarkers::componentBlocks(std::size_t component) const
{
    int mostAcross = 1, mostDown = 1;
    if (component >= sampling.size() || !mostSampling(*this, &mostAcross, &mostDown))
        return 0;
    const auto blocks = [](std::uint64_t pixels, int factor, int most) {
        return ((pixels * std::uint64_t(factor) + std::uint64_t(most) - 1) / std::uint64_t(most) + 7) / 8;
    };
    const Sampling &s = sampling[component];
    return blocks(std::uint64_t(width), s.across, mostAcross) * blocks(std::uint64_t(height), s.down, mostDown);
}

std::uint64_t JpegMarkers::extraBlockPasses() const
{
    std::uint64_t once = 0;
    for (std::size_t c = 0; c < sampling.size(); ++c)
        once += componentBlocks(c);
    return blockPasses > once ? blockPasses - once : 0;
}

std::int64_t JpegMarkers::fewestCodedBytes() const
{
    int mostAcross = 1, mostDown = 1;
    if (!mostSampling(*this, &mostAcross, &mostDown))
        return -1;
    std::uint64_t count = 0;
    for (std::size_t c = 0; c < sampling.size(); ++c)
        count += componentBlocks(c);
    const std::uint64_t bitsABlock = progressive() ? 1 : 2;
    return std::int64_t((count * bitsABlock + 7) / 8);
}

bool JpegMarkers::tooManyScans() const
{
    return mostScansOfACoefficient > (progressive() ? kMostProgressiveScans : kMostSequentialScans);
}
