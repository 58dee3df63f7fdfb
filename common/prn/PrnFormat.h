#pragma once
#include "TlPrnImageInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The PRN raster file: a header (own "qmrx" 64 bytes, "BYHX"/"ATCM" 84 bytes,
// or a 48-byte legacy header) followed at once by the rows; each row holds
// nColorChannelNum plane lines of nBytesPerLine bytes. One reader and writer
// for every program and library of the suite.
namespace prn {

constexpr uint32_t makeTag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16)
           | (uint32_t(uint8_t(d)) << 24);
}

// Little-endian 32-bit values of headers.
inline uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void putLe32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

constexpr uint32_t kTagQmrx = makeTag('q', 'm', 'r', 'x');
constexpr uint32_t kTagByhx = makeTag('B', 'Y', 'H', 'X');
constexpr uint32_t kTagAtcm = makeTag('A', 'T', 'C', 'M');

constexpr std::size_t kQmrxHeaderSize = 64;
constexpr std::size_t kVendorHeaderSize = 84;
constexpr std::size_t kLegacyHeaderSize = 48;
constexpr std::size_t kMaxHeaderSize = kVendorHeaderSize;

enum class HeaderKind { Qmrx, Byhx, Atcm, Legacy };

#pragma pack(push, 4)
// The own header: the image information, then 28 reserved bytes.
typedef struct _QMRX_PRN_IMAGE_INFO
{
    TL_PRN_IMAGE_INFO info;
    uint8_t reserved[28];
} QMRX_PRN_IMAGE_INFO;
#pragma pack(pop)
static_assert(sizeof(QMRX_PRN_IMAGE_INFO) == 64, "the qmrx header is 64 bytes");

enum class ReadStatus {
    Ok,
    NoFile,      // empty path or nothing there
    OpenFailed,
    ShortFlag,   // fewer than four bytes
    ShortHeader, // the header is cut
    Rejected     // a legacy header that makes no sense
};

HeaderKind kindOfTag(uint32_t tag);
std::size_t headerSize(HeaderKind kind);
inline std::size_t headerSizeForTag(uint32_t tag) { return headerSize(kindOfTag(tag)); }

// Bits per pixel from the line length when the header leaves it 0; 0 when no
// rule holds.
uint32_t deriveDotBit(uint32_t width, uint32_t bytesPerLine);

// Parses a header held in memory. Fills nSignature..nDotBit of info (never
// nPassNum) only once the whole header is there.
ReadStatus parseHeader(const uint8_t *data, std::size_t size, TL_PRN_IMAGE_INFO *info,
                       HeaderKind *kind = nullptr);

// The nine fields of the image record, in its order, and where each stands
// in the header of a variant (tools that rewrite a header copy in place).
enum class Field { Signature, XDpi, YDpi, BytesPerLine, Height, Width, Planes, DotBit, Passes };
std::size_t fieldOffset(HeaderKind kind, Field field);

// Maps the nine fields of any variant into the image record exactly as they
// stand (passes included, no judgement, no derived bit depth); false when
// fewer bytes than the variant's header are given.
bool mapHeaderFields(const uint8_t *data, std::size_t size, TL_PRN_IMAGE_INFO *info,
                     HeaderKind *kind = nullptr);

// Reads the header of a file. headerBytes, when given, receives the header's
// size, which is where the raster starts; fileBytes the size of the file the
// header was read from.
ReadStatus readHeader(const std::string &path, TL_PRN_IMAGE_INFO *info,
                      HeaderKind *kind = nullptr, std::size_t *headerBytes = nullptr,
                      uint64_t *fileBytes = nullptr);

// Raster sizes in 64 bits; 0 for absurd values.
uint64_t rowBytes(const TL_PRN_IMAGE_INFO &info);
uint64_t rasterBytes(const TL_PRN_IMAGE_INFO &info);

// True when the fields are usable to index a raster: non-zero sizes, a known
// bit depth, a line long enough for the width at that depth, sane plane count.
bool isSaneLayout(const TL_PRN_IMAGE_INFO &info, uint32_t maxPlanes = 64);

// True when a file of fileSize bytes with a header of headerBytes holds the
// whole raster the header promises.
bool rasterFits(const TL_PRN_IMAGE_INFO &info, uint64_t fileSize, std::size_t headerBytes);

// Why a print file cannot print as its header says. The board prints only a
// sane layout; and nothing follows the raster, so a reader that finds the
// rows from the file's end misreads a file of any other length.
enum class Fault {
    None,
    NothingToPrint, // a resolution, width or height of 0
    BadLayout,      // planes, line length or bit depth the board refuses
    CutShort,       // fewer bytes than the header promises
    Overlong        // bytes after the raster
};

// The image information alone.
Fault layoutFault(const TL_PRN_IMAGE_INFO &info);

// The file at path, header and length. None when its header does not read
// (status, when given, says why); a legacy header the reader rejects is
// judged on its fields.
Fault fileFault(const std::string &path, ReadStatus *status = nullptr);

// Bytes of one plane line for width pixels at dotBit bits: (w*b+7)/8.
uint32_t minBytesPerLine(uint32_t width, uint32_t dotBit);

// Makes an own 64-byte header (nPassNum as given; reserved bytes zero).
QMRX_PRN_IMAGE_INFO makeQmrxHeader(uint32_t xdpi, uint32_t ydpi, uint32_t width, uint32_t height,
                                   uint32_t planes, uint32_t dotBit);

// The own header as its 64 little-endian bytes.
void serializeQmrxHeader(const QMRX_PRN_IMAGE_INFO &header, uint8_t out[kQmrxHeaderSize]);

// Writes the own header; false on a short write.
bool writeQmrxHeader(std::FILE *file, const QMRX_PRN_IMAGE_INFO &header);

// Pixel value at x in a packed plane line of dotBit bits, first pixel in the
// most significant bits.
inline uint32_t pixelAt(const uint8_t *line, uint32_t x, uint32_t dotBit)
{
    switch (dotBit) {
    case 1: return (line[x >> 3] >> (7 - (x & 7))) & 0x1u;
    case 2: return (line[x >> 2] >> (6 - 2 * (x & 3))) & 0x3u;
    case 4: return (line[x >> 1] >> (4 - 4 * (x & 1))) & 0xFu;
    case 8: return line[x];
    case 16: return (uint32_t(line[2 * x]) << 8) | line[2 * x + 1];
    default: return 0;
    }
}

} // namespace prn
