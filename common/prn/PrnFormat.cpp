/*
 * Reads, judges and writes the headers of PRN raster files. The first four bytes pick the header
 * variant, and the variant picks the header's size and its table of field offsets, so that all
 * variants end up in one TL_PRN_IMAGE_INFO. readHeader() and fileFault() share readHeaderBytes()
 * and parseHeader(); fileFault() then sets the file's length against the raster the fields
 * promise. Both users of rasterBytes() here ask isSaneLayout() first, because its 0 for an
 * overflow would look like an empty raster.
 */
#include "PrnFormat.h"

#include <cstring>
#include <sys/stat.h>

namespace prn {


HeaderKind kindOfTag(uint32_t tag)
{
    if (tag == kTagQmrx)
        return HeaderKind::Qmrx;
    if (tag == kTagByhx)
        return HeaderKind::Byhx;
    if (tag == kTagAtcm)
        return HeaderKind::Atcm;
    return HeaderKind::Legacy;
}

std::size_t headerSize(HeaderKind kind)
{
    switch (kind) {
    case HeaderKind::Qmrx: return kQmrxHeaderSize;
    case HeaderKind::Byhx:
    case HeaderKind::Atcm: return kVendorHeaderSize;
    case HeaderKind::Legacy: break;
    }
    return kLegacyHeaderSize;
}

// Each limit is the tight line length at that depth plus 32 bytes of slack, and the smallest depth
// that reaches wins. At width 1000 the limits are 157, 282, 532, 1032 and 2032: 158 bytes give 2
// bits, 2033 give 0.
uint32_t deriveDotBit(uint32_t w, uint32_t b)
{
    if (b <= w / 8 + 32)
        return 1;
    if (b <= w / 4 + 32)
        return 2;
    if (b <= w / 2 + 32)
        return 4;
    if (b <= w + 32)
        return 8;
    if (uint64_t(b) <= 2 * uint64_t(w) + 32)
        return 16;
    return 0;
}

ReadStatus parseHeader(const uint8_t *data, std::size_t size, TL_PRN_IMAGE_INFO *info, HeaderKind *kindOut)
{
    if (!data || size < 4)
        return ReadStatus::ShortFlag;
    HeaderKind kind = kindOfTag(le32(data));
    // Handed out before the size check, so the caller learns the variant even of a cut header.
    if (kindOut)
        *kindOut = kind;
    TL_PRN_IMAGE_INFO h{};
    if (!mapHeaderFields(data, size, &h, &kind))
        return ReadStatus::ShortHeader;
    if (kind == HeaderKind::Legacy) {
        // A width of 0 must be gone before the division below. An nYDPI of 0 passes here and is
        // left to layoutFault().
        if (h.nHeight == 0 || h.nWidth == 0 || h.nXDPI == 0)
            return ReadStatus::Rejected;
        if (h.nDotBit > 16) {
            // A depth above 16 is replaced by what the line holds: 25 bytes over 100 pixels give
            // 2, while 300 bytes give 24 and are rejected. A quotient of 0 goes on to
            // deriveDotBit().
            h.nDotBit = uint32_t(uint64_t(h.nBytesPerLine) * 8 / h.nWidth);
            if (h.nDotBit > 16)
                return ReadStatus::Rejected;
        }
    }
    if (h.nDotBit == 0)
        h.nDotBit = deriveDotBit(h.nWidth, h.nBytesPerLine);
    // The caller's pass count stays: only the header's first eight fields are taken.
    if (info)
        std::memcpy(info, &h, offsetof(TL_PRN_IMAGE_INFO, nPassNum));
    return ReadStatus::Ok;
}

bool mapHeaderFields(const uint8_t *data, std::size_t size, TL_PRN_IMAGE_INFO *info, HeaderKind *kindOut)
{
    if (!data || size < 4 || !info)
        return false;
    const HeaderKind kind = kindOfTag(le32(data));
    if (kindOut)
        *kindOut = kind;
    if (size < headerSize(kind))
        return false;
    uint32_t *fields[9] = {&info->nSignature, &info->nXDPI, &info->nYDPI, &info->nBytesPerLine, &info->nHeight,
                           &info->nWidth, &info->nColorChannelNum, &info->nDotBit, &info->nPassNum};
    for (int k = 0; k < 9; ++k)
        *fields[k] = le32(data + fieldOffset(kind, Field(k)));
    return true;
}

std::size_t fieldOffset(HeaderKind kind, Field field)
{
    // Byte offsets of signature, xdpi, ydpi, bytes per line, height, width,
    // planes, bits and passes in each variant.
    static const uint8_t kOwn[9] = {0, 4, 8, 12, 16, 20, 24, 28, 32};
    static const uint8_t kVendor[9] = {0, 24, 28, 36, 12, 8, 16, 20, 44};
    // Bytes 24 to 27 belong to none of the nine fields here, so the planes stand at 28, not at 24
    // as in the own header.
    static const uint8_t kLegacy[9] = {0, 4, 8, 12, 16, 20, 28, 32, 36};
    const uint8_t *at = kind == HeaderKind::Qmrx ? kOwn : kind == HeaderKind::Legacy ? kLegacy : kVendor;
    const int k = int(field);
    return k >= 0 && k < 9 ? at[k] : 0;
}

namespace {

// The header's bytes of the file at path (need of them, by the tag) and the
// size of the file opened.
ReadStatus readHeaderBytes(const std::string &path, uint8_t (&buf)[kMaxHeaderSize], std::size_t *need,
                           uint64_t *fileBytes)
{
    struct stat st {};
    // Checked before fopen, since opening a FIFO for reading would wait for a writer.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return ReadStatus::NoFile;
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return ReadStatus::OpenFailed;
    // The size of the file opened, not of whatever the path named a moment ago.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return ReadStatus::OpenFailed;
    }
    *fileBytes = uint64_t(st.st_size);
    // The tag is read alone first, because it decides how long the rest of the header is.
    std::size_t got = std::fread(buf, 1, 4, f);
    if (got < 4) {
        std::fclose(f);
        return ReadStatus::ShortFlag;
    }
    *need = headerSizeForTag(le32(buf));
    got += std::fread(buf + 4, 1, *need - 4, f);
    std::fclose(f);
    return got < *need ? ReadStatus::ShortHeader : ReadStatus::Ok;
}

} // namespace

ReadStatus readHeader(const std::string &path, TL_PRN_IMAGE_INFO *info, HeaderKind *kind, std::size_t *headerBytes,
                      uint64_t *fileBytes)
{
    uint8_t buf[kMaxHeaderSize];
    std::size_t need = 0;
    uint64_t size = 0;
    const ReadStatus status = readHeaderBytes(path, buf, &need, &size);
    // The size is known once the file is open, so it is passed on even when the header is cut.
    // headerBytes needs the whole header, but is set even if parseHeader() then rejects it.
    if (fileBytes && status != ReadStatus::NoFile && status != ReadStatus::OpenFailed)
        *fileBytes = size;
    if (status != ReadStatus::Ok)
        return status;
    if (headerBytes)
        *headerBytes = need;
    return parseHeader(buf, need, info, kind);
}

Fault layoutFault(const TL_PRN_IMAGE_INFO &info)
{
    // Tested first, because isSaneLayout() also refuses a width or height of 0, which would then
    // come out as BadLayout.
    if (info.nXDPI == 0 || info.nYDPI == 0 || info.nWidth == 0 || info.nHeight == 0)
        return Fault::NothingToPrint;
    return isSaneLayout(info) ? Fault::None : Fault::BadLayout;
}

Fault fileFault(const std::string &path, ReadStatus *status)
{
    uint8_t buf[kMaxHeaderSize];
    std::size_t need = 0;
    uint64_t size = 0;
    TL_PRN_IMAGE_INFO info{};
    ReadStatus read = readHeaderBytes(path, buf, &need, &size);
    if (read == ReadStatus::Ok)
        read = parseHeader(buf, need, &info);
    if (status)
        *status = read;
    // parseHeader() leaves info untouched when it rejects, so the raw fields are mapped again to
    // choose the fault.
    if (read == ReadStatus::Rejected) {
        // Only a legacy header is rejected: for a field of 0, or a bit depth
        // that its line length does not explain either.
        mapHeaderFields(buf, need, &info);
        return info.nHeight == 0 || info.nWidth == 0 || info.nXDPI == 0 ? Fault::NothingToPrint : Fault::BadLayout;
    }
    if (read != ReadStatus::Ok)
        return Fault::None;
    const Fault layout = layoutFault(info);
    if (layout != Fault::None)
        return layout;
    // A sane layout keeps the raster below 2^62 bytes.
    const uint64_t raster = rasterBytes(info);
    // The first test keeps the unsigned difference from wrapping. With a 64-byte header and 1000
    // bytes of raster, 1063 bytes are CutShort, 1064 fit and 1065 are Overlong.
    if (size < need || size - need < raster)
        return Fault::CutShort;
    return size - need > raster ? Fault::Overlong : Fault::None;
}

uint32_t minBytesPerLine(uint32_t width, uint32_t dotBit)
{
    // 101 pixels at 2 bits are 202 bits, and (202 + 7) / 8 gives 26 bytes.
    return uint32_t((uint64_t(width) * dotBit + 7) / 8);
}

uint64_t rowBytes(const TL_PRN_IMAGE_INFO &info)
{
    return uint64_t(info.nColorChannelNum) * info.nBytesPerLine;
}

uint64_t rasterBytes(const TL_PRN_IMAGE_INFO &info)
{
    // planes and bytes per line are 32-bit each; a product with the height can
    // exceed 64 bits only for absurd headers, which report 0.
    const uint64_t row = rowBytes(info);
    if (info.nHeight != 0 && row > UINT64_MAX / info.nHeight)
        return 0;
    return row * info.nHeight;
}

bool isSaneLayout(const TL_PRN_IMAGE_INFO &info, uint32_t maxPlanes)
{
    if (info.nWidth == 0 || info.nHeight == 0 || info.nBytesPerLine == 0)
        return false;
    if (info.nColorChannelNum == 0 || info.nColorChannelNum > maxPlanes)
        return false;
    switch (info.nDotBit) {
    case 1: case 2: case 4: case 8: case 16: break;
    default: return false;
    }
    if (info.nBytesPerLine < minBytesPerLine(info.nWidth, info.nDotBit))
        return false;
    // Row size stays far below 2^32 and the raster below 2^63.
    const uint64_t row = rowBytes(info);
    if (row > (uint64_t(1) << 31))
        return false;
    // Divided instead of multiplied, so the test itself cannot overflow; nHeight is known not to
    // be 0 by now.
    return row <= (uint64_t(1) << 62) / info.nHeight;
}

bool rasterFits(const TL_PRN_IMAGE_INFO &info, uint64_t fileSize, std::size_t headerBytes)
{
    if (!isSaneLayout(info))
        return false;
    if (fileSize < headerBytes)
        return false;
    return rasterBytes(info) <= fileSize - headerBytes;
}

QMRX_PRN_IMAGE_INFO makeQmrxHeader(uint32_t xdpi, uint32_t ydpi, uint32_t width, uint32_t height,
                                   uint32_t planes, uint32_t dotBit)
{
    QMRX_PRN_IMAGE_INFO h{};
    h.info.nSignature = kTagQmrx;
    h.info.nXDPI = xdpi;
    h.info.nYDPI = ydpi;
    h.info.nWidth = width;
    h.info.nHeight = height;
    h.info.nColorChannelNum = planes;
    h.info.nDotBit = dotBit;
    h.info.nBytesPerLine = minBytesPerLine(width, dotBit);
    h.info.nPassNum = 0;
    return h;
}

void serializeQmrxHeader(const QMRX_PRN_IMAGE_INFO &header, uint8_t out[kQmrxHeaderSize])
{
    const TL_PRN_IMAGE_INFO &i = header.info;
    const uint32_t fields[9] = {i.nSignature, i.nXDPI, i.nYDPI, i.nBytesPerLine, i.nHeight,
                                i.nWidth, i.nColorChannelNum, i.nDotBit, i.nPassNum};
    for (int k = 0; k < 9; ++k)
        putLe32(out + 4 * k, fields[k]);
    // The nine fields end at 36, and the 28 reserved bytes fill the header up to 64.
    std::memcpy(out + 36, header.reserved, sizeof header.reserved);
}

bool writeQmrxHeader(std::FILE *file, const QMRX_PRN_IMAGE_INFO &header)
{
    if (!file)
        return false;
    uint8_t buf[kQmrxHeaderSize];
    serializeQmrxHeader(header, buf);
    // True means stdio took the 64 bytes; they may sit in its buffer until the caller flushes or
    // closes the file.
    return std::fwrite(buf, 1, sizeof buf, file) == sizeof buf;
}

} // namespace prn
