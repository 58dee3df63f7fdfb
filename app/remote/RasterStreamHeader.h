#pragma once
#include "TlPrnImageInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The PRN header at the start of a TCP raster stream: which header it is,
// whether the receiver takes it, and the image information a memory print
// is made from.
class RasterStreamHeader
{
public:
    enum class Verdict {
        Ok,
        HeadError,   // "head data is error!"
        InfoError,   // "Info data is error!" (legacy header, memory print)
        DotBitError  // "head dotbit data is error!" (legacy header, memory print)
    };

    // The longest row a stream may have (planes x bytes per line).
    static constexpr uint64_t kMaxRowBytes = 64ull * 1024 * 1024;

    // Header length of the stream whose first four bytes make tag.
    static std::size_t headerSize(uint32_t tag);

    // The receiver's check of the tag's own limits; head holds at least the
    // header. A row of zero bytes, or longer than kMaxRowBytes, is refused
    // too: no row could be cut from it. rowBytes and rasterBytes receive the
    // row length and the raster length.
    static Verdict check(const QByteArray &head, quint64 *rowBytes, quint64 *rasterBytes);

    // The image information of the stream: the header's fields, the tag as
    // signature (0 for a legacy header), a legacy bit depth above 16 taken
    // from the line length and a bit depth of 0 derived from it. Judged as a
    // print file is: a resolution, width or height of 0 is an InfoError, a
    // layout the board refuses a HeadError.
    static Verdict imageInfo(const QByteArray &head, TL_PRN_IMAGE_INFO *info);

    // The reply text of a refusal.
    static const char *replyText(Verdict verdict);
};
