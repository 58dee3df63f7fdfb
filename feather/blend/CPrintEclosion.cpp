/*
 * Produces pairs of head and tail masks in which the tail is the bitwise complement of the head's
 * pattern. Template masks come from a picture stretched to the wanted size and dithered to 1 or 2
 * bits; halftone masks are assembled from planes that the halftone library holds. The narrow
 * per-pass masks and the wide masks share ditherTemplate, and the three wide entry points differ
 * in the margin they hand to wideMasks. Results go into buffers the caller owns and sizes.
 * Diagnostic images are written on the way, and their failure does not fail the call.
 */
#include "CPrintEclosion.h"

#include "DitherTable.h"
#include "EclosionImageWriter.h"
#include "EclosionTemplate.h"
#include "EclosionTestPattern.h"
#include "Halftone.h"
#include "HalftoneMaskBuilder.h"
#include "ModulePaths.h"

#include <cstdio>
#include <cstring>
#include <memory>

using trelvo::feather::EclosionImageWriter;
using trelvo::feather::EclosionTemplate;
using trelvo::feather::EclosionTestPattern;
using trelvo::feather::HalftoneMaskBuilder;

namespace {
// Masks and templates beyond this many rows are refused: a host asking for
// more has passed a wrong count, and the working pictures would not fit.
constexpr uint64_t kMaxTemplateRows = 1u << 16;

// Rounds up to whole bytes: 512 pixels take 64 bytes at 1 bit and 128 at 2 bits.
int lineBytesOf(int width, int bitCount)
{
    return int((unsigned(width) * unsigned(bitCount) + 7u) / 8u);
}
} // namespace

CPrintEclosion::CPrintEclosion(const std::string &programDir)
    : m_programDir(programDir.empty() ? trelvo::paths::executableDir() : programDir)
{
}

std::string CPrintEclosion::specialPrnPath(const char *name) const
{
    return trelvo::paths::join(m_programDir, std::string("SpecialPRN/") + name);
}

// Reads the picture at one byte per pixel, then dithers it into packed rows. Any depth other than
// 1 takes the 2-bit path, so callers must rule out other depths first. False means an unreadable
// picture, failed allocation or a zero result from the dithering.
bool CPrintEclosion::ditherTemplate(int width, int height, int bitCount,
                                    std::vector<uint8_t> &out) const
{
    std::vector<uint8_t> picture;
    if (!EclosionTemplate::readStretched(specialPrnPath("SpecialPRN.prn"), width, height, picture))
        return false;
    try {
        out.assign(size_t(lineBytesOf(width, bitCount)) * size_t(height), 0);
    } catch (...) {
        return false;
    }
    const int ok = bitCount == 1
                       ? TL_GetImageTempateData_1Bit(picture.data(), out.data(), width, height)
                       : TL_GetImageTempateData_2Bit(picture.data(), out.data(), width, height);
    return ok != 0;
}

// Each head and tail buffer must hold 96 rows at the given depth, whatever its height, since both
// are filled completely. A failure partway leaves the earlier pairs written.
bool CPrintEclosion::GetPassEclosionMasks(unsigned count, const unsigned *heights, int bitCount,
                                          unsigned char **heads, unsigned char **tails)
{
    m_nHeightCount = int(count);
    // Stored before the checks, so GetMaskBytesPerRow reflects this depth even after a refused
    // call.
    m_nBitCount = bitCount;
    const int lineBytes = lineBytesOf(m_nMaskWidth, bitCount);
    m_nMaskLineBytes = lineBytes;
    if (count > 0 && (!heights || !heads || !tails))
        return false;
    // Deeper pixels would fill rows past the 128 bytes a host sizes at 2 bits.
    if (bitCount < 0 || bitCount > 2)
        return false;
    const size_t maskBytes = size_t(kPassMaskRows) * size_t(lineBytes);
    for (unsigned i = 0; i < count; ++i) {
        if (!heads[i] || !tails[i])
            return false;
        const unsigned h = heights[i];
        std::memset(heads[i], 0xFF, maskBytes);
        std::memset(tails[i], 0xFF, maskBytes);
        // A height of 0 or above 96 is not an error: that pair stays all 0xFF and the loop goes
        // on. Depth 0 also ends here, with zero-byte rows.
        if (h == 0 || h > unsigned(kPassMaskRows) || (bitCount != 1 && bitCount != 2))
            continue;
        std::vector<uint8_t> dithered;
        if (!ditherTemplate(m_nMaskWidth, int(h), bitCount, dithered))
            return false;
        const size_t bytes = size_t(h) * size_t(lineBytes);
        std::memcpy(heads[i], dithered.data(), bytes);
        // The head pattern starts at the top of its buffer and the tail pattern ends at the
        // bottom. With 40 rows at 2 bits the tail begins at row 56, byte 7168, and the rows above
        // it keep 0xFF.
        unsigned char *tail = tails[i] + (kPassMaskRows - h) * size_t(lineBytes);
        for (size_t k = 0; k < bytes; ++k)
            tail[k] = uint8_t(~dithered[k]);
    }
    return true;
}

// The share falls as the mask grows, in steps, so the margin can drop at a boundary: 299 rows give
// 17, 300 give 12. Fractions are cut, and 9 rows, at 0.9, are raised to 1.
unsigned CPrintEclosion::autoMargin(unsigned rows)
{
    double p = 0.02;
    if (rows < 75)
        p = 0.10;
    else if (rows < 150)
        p = 0.08;
    else if (rows < 300)
        p = 0.06;
    else if (rows < 600)
        p = 0.04;
    const auto m = unsigned(double(rows) * p);
    return m < 1 ? 1 : m;
}

bool CPrintEclosion::GetEclosionMask(int bitCount, unsigned char *head, unsigned char *tail,
                                     unsigned rows, bool doubleWidth)
{
    return wideMasks(bitCount, head, tail, rows, 0, doubleWidth);
}

bool CPrintEclosion::GetEclosionMaskAuto(int bitCount, unsigned char *head, unsigned char *tail,
                                         unsigned rows, bool doubleWidth)
{
    return wideMasks(bitCount, head, tail, rows, autoMargin(rows), doubleWidth);
}

bool CPrintEclosion::GetEclosionMaskPercent(int bitCount, unsigned char *head,
                                            unsigned char *tail, unsigned rows, unsigned percent)
{
    // Integer division cuts the fraction: 90 rows at 5 percent give 4, and 10 rows give 0, raised
    // to 1.
    unsigned margin = unsigned(rows * percent) / 100u;
    if (margin < 1)
        margin = 1;
    return wideMasks(bitCount, head, tail, rows, margin, false);
}

// Stretches the template to rows plus a margin at each end and keeps the middle, so a margin
// removes the outermost part of the gradient. With 90 rows and margin 7 the template gets 104
// rows, of which 7 to 96 are used.
bool CPrintEclosion::wideMasks(int bitCount, unsigned char *head, unsigned char *tail,
                               unsigned rows, unsigned margin, bool doubleWidth)
{
    const int lineBytes = lineBytesOf(m_nTemplateWidth, bitCount);
    m_nTemplateLineBytes = lineBytes;
    m_nTemplateRows = int(rows);
    m_nBitCount = bitCount;
    // Other depths count as success and leave both buffers untouched.
    if (bitCount != 1 && bitCount != 2)
        return true;
    // Added in 64 bits, so large counts cannot wrap around below the limit.
    const uint64_t total = uint64_t(rows) + 2 * uint64_t(margin);
    if (!head || !tail || rows == 0 || total > kMaxTemplateRows)
        return false;

    std::vector<uint8_t> dithered;
    if (!ditherTemplate(m_nTemplateWidth, int(total), bitCount, dithered))
        return false;
    const size_t L = size_t(lineBytes);
    const uint8_t *feathered = dithered.data() + size_t(margin) * L;
    const size_t bytes = size_t(rows) * L;
    if (bitCount == 2 && doubleWidth) {
        for (size_t r = 0; r < rows; ++r) {
            const uint8_t *in = feathered + r * L;
            uint8_t *out = head + r * L;
            // Reads half of each row and writes every pixel twice, so the right half of the
            // template is left out. The byte 0x1B (pixels 0, 1, 2, 3) becomes 0x05 and 0xAF.
            for (size_t k = 0; k < L / 2; ++k) {
                const uint8_t b = in[k];
                const auto px = [b](int q) { return unsigned((b >> (6 - 2 * q)) & 3); };
                out[2 * k] = uint8_t(px(0) << 6 | px(0) << 4 | px(1) << 2 | px(1));
                out[2 * k + 1] = uint8_t(px(2) << 6 | px(2) << 4 | px(3) << 2 | px(3));
            }
        }
    } else {
        std::memcpy(head, feathered, bytes);
    }
    // Taken from the finished head, so the tail also follows the doubled pixels.
    for (size_t k = 0; k < bytes; ++k)
        tail[k] = uint8_t(~head[k]);
    // The image writer reads 2-bit rows; at 4096 pixels its row size is 1024 bytes, the same as
    // here.
    if (bitCount == 2) {
        EclosionImageWriter::write("pHeadBuf.bmp", head, m_nTemplateWidth, int(rows));
        EclosionImageWriter::write("pTailBuf.bmp", tail, m_nTemplateWidth, int(rows));
    }
    return true;
}

bool CPrintEclosion::GetHalftoneMaskInfo(int &v1, int &v2, int &v3, int &v4, int &v5, int &v6)
{
    GetMaskInfo(v1, v2, v3, v4, v5, v6);
    m_nHalftoneValue = v2;
    return true;
}

// Copies the planes into head, rearranges them for certain row sizes, then derives tail. Both
// buffers need blockCount times blockRows rows of kRowBytes each.
bool CPrintEclosion::GetHalftoneMask(unsigned char *head, unsigned char *tail, int, int lineBytes,
                                     int blockCount, int, int, int blockRows, int start)
{
    // Refused rather than read or written outside a buffer: rows that do not
    // fit the 1088-byte output row, counts below zero, or planes smaller than
    // the rows asked for.
    if (!head || !tail || lineBytes <= 0 || blockCount < 0 || blockRows < 0 || start < 0)
        return false;
    const int planes = HalftoneMaskBuilder::planeCount(lineBytes);
    if (int64_t(planes) * lineBytes > HalftoneMaskBuilder::kRowBytes)
        return false;
    // Multiplied in 64 bits, because two large int counts could overflow before the limit is
    // tested.
    const int64_t rows = int64_t(blockCount) * blockRows;
    if (rows > int64_t(kMaxTemplateRows))
        return false;
    int width = 0, level = 0, planeLineBytes = 0, planeRows = 0, planeCount = 0, bitCode = 0;
    GetMaskInfo(width, level, planeLineBytes, planeRows, planeCount, bitCode);
    const int64_t available = int64_t(planeLineBytes) * planeRows;
    if (planeCount < planes
        || HalftoneMaskBuilder::bytesNeeded(lineBytes, blockCount, blockRows, start) > available)
        return false;
    std::vector<const uint8_t *> src(size_t(planes), nullptr);
    for (int p = 0; p < planes; ++p)
        if (!(src[size_t(p)] = GetMaskData(p, 0)))
            return false;

    HalftoneMaskBuilder::rawCopy(head, src.data(), lineBytes, blockCount, blockRows, start);
    const int R = int(rows);
    EclosionImageWriter::write("pHeadHalftoneBuf.bmp", head, HalftoneMaskBuilder::kRowPixels, R);
    // These sizes go into the 1088-byte row 8, 4 and 2 times. The pointer array was handed to
    // rawCopy, so the plane starts are fetched afresh for the second pass.
    if (lineBytes == 136 || lineBytes == 272 || lineBytes == 544) {
        for (int p = 0; p < planes; ++p)
            src[size_t(p)] = GetMaskData(p, 0);
        HalftoneMaskBuilder::interleave(head, src.data(), lineBytes, blockCount, blockRows, start);
    }
    EclosionImageWriter::write("pHeadHalftonePassBuf.bmp", head, HalftoneMaskBuilder::kRowPixels,
                               R);
    const size_t bytes = size_t(R) * HalftoneMaskBuilder::kRowBytes;
    // Must follow the interleaving, or tail would complement the raw layout instead of the final
    // one.
    for (size_t k = 0; k < bytes; ++k)
        tail[k] = uint8_t(~head[k]);
    EclosionImageWriter::write("pTailHalftonePassBuf.bmp", tail, HalftoneMaskBuilder::kRowPixels,
                               R);
    return true;
}

bool CPrintEclosion::SetHalftoneMaskParam(int, int type, int param9, int level, int param1,
                                          int kind, int param4)
{
    if ((type == 4 || type == 1) && level > 99)
        level = 99;
    // Sees the level after capping. The scaled value is cut to an integer: 101 becomes 121.
    if (type == 1 && level > 66)
        param1 = int(double(param1) * 1.2);
    const int bitCode = kind == 1 ? 8 : (kind == 4 ? 2 : 4);
    SetMaskPata(param1, 1, kind, param4, bitCode, 2, 1, level, param9, 1, 100, 0);
    return true;
}

// Draws into a local buffer; the caller's two buffers are not touched, and the result appears only
// as an image at 2 bits.
bool CPrintEclosion::MakeTestPattern(int bitCount, unsigned char *, unsigned char *, unsigned rows)
{
    if (bitCount <= 0 || bitCount > 8 || rows > kMaxTemplateRows)
        return false;
    const int lineBytes = lineBytesOf(m_nTemplateWidth, bitCount);
    std::vector<uint8_t> pattern;
    try {
        pattern.assign(size_t(lineBytes) * rows, 0);
    } catch (...) {
        return false;
    }
    EclosionTestPattern::draw(pattern.data(), lineBytes, int(rows));
    // The image reads 2-bit rows; other depths have no image.
    if (bitCount == 2)
        EclosionImageWriter::write("pHeadBuf.bmp", pattern.data(), m_nTemplateWidth, int(rows));
    return true;
}

bool CPrintEclosion::LoadSpecialPrnFile(int which, unsigned char *buffer)
{
    if (!buffer)
        return false;
    // The whole 4194304 bytes are cleared even when which is 1 and only half is read, so the
    // buffer must have full size in both cases.
    std::memset(buffer, 0, kSavedDataBytes);
    const bool first = which == 1;
    const size_t wanted = first ? kSavedDataBytes / 2 : kSavedDataBytes;
    FILE *f = std::fopen(specialPrnPath(first ? "SaveInkHaze_1.prn" : "SaveInkHaze_2.prn").c_str(),
                         "rb");
    if (!f)
        return false;
    const size_t got = std::fread(buffer, 1, wanted, f);
    std::fclose(f);
    // A short file returns false but leaves what was read in the buffer, followed by zeros.
    return got == wanted;
}

int CPrintEclosion::GetMaskWidth()
{
    return m_nMaskWidth;
}

int CPrintEclosion::GetMaskBytesPerRow()
{
    // Uses the depth of the latest mask request, narrow or wide, so the answer can change between
    // calls.
    m_nMaskLineBytes = lineBytesOf(m_nMaskWidth, m_nBitCount);
    return m_nMaskLineBytes;
}
