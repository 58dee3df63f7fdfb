/*
 * Judges the PRN header that opens a raster stream, in two steps over the same mapped fields.
 * check() holds them to limits that depend on the header's kind and works out the row and raster
 * lengths; imageInfo() parses the header in full, then applies the layout rule. Both write their
 * results only on an Ok verdict, so a refused stream leaves the caller's variables as they were.
 * replyText() turns a verdict into words for the peer.
 */
#include "RasterStreamHeader.h"

#include "PrnFormat.h"

namespace {

const uint8_t *bytes(const QByteArray &a)
{
    return reinterpret_cast<const uint8_t *>(a.constData());
}

} // namespace

std::size_t RasterStreamHeader::headerSize(uint32_t tag)
{
    return prn::headerSizeForTag(tag);
}

RasterStreamHeader::Verdict RasterStreamHeader::check(const QByteArray &head, quint64 *rowBytes,
                                                      quint64 *rasterBytes)
{
    TL_PRN_IMAGE_INFO f{};
    prn::HeaderKind kind = prn::HeaderKind::Legacy;
    if (!prn::mapHeaderFields(bytes(head), std::size_t(head.size()), &f, &kind))
        return Verdict::HeadError;
    bool ok = false;
    switch (kind) {
    case prn::HeaderKind::Atcm:
        // The cast keeps a byte of 0x80 or more from turning negative where char is signed, and so
        // passing as below 4.
        ok = uint8_t(head[54]) <= 3 && f.nColorChannelNum <= 8 && f.nPassNum <= 12 && f.nDotBit <= 12;
        break;
    case prn::HeaderKind::Byhx:
        ok = uint8_t(head[54]) <= 3 && f.nColorChannelNum <= 8 && f.nPassNum <= 12;
        break;
    case prn::HeaderKind::Qmrx:
        ok = f.nColorChannelNum <= 8 && f.nDotBit <= 6 && f.nPassNum <= 32;
        break;
    case prn::HeaderKind::Legacy:
        ok = f.nColorChannelNum <= 10 && f.nXDPI <= 1000;
        break;
    }
    // Widened before multiplying so the product cannot wrap at 32 bits. Ten planes of 8,000,000
    // bytes make 80,000,000, above the limit of 67,108,864, and are refused.
    const uint64_t row = uint64_t(f.nBytesPerLine) * f.nColorChannelNum;
    if (!ok || row == 0 || row > kMaxRowBytes)
        return Verdict::HeadError;
    *rowBytes = row;
    *rasterBytes = row * f.nHeight;
    return Verdict::Ok;
}

RasterStreamHeader::Verdict RasterStreamHeader::imageInfo(const QByteArray &head, TL_PRN_IMAGE_INFO *info)
{
    TL_PRN_IMAGE_INFO fields{};
    prn::HeaderKind kind = prn::HeaderKind::Legacy;
    if (!prn::mapHeaderFields(bytes(head), std::size_t(head.size()), &fields, &kind))
        return Verdict::HeadError;
    // fields keeps the mapped values, so a failed parse is judged on them whatever became of
    // parsed.
    TL_PRN_IMAGE_INFO parsed = fields;
    if (prn::parseHeader(bytes(head), std::size_t(head.size()), &parsed) != prn::ReadStatus::Ok) {
        // Only a legacy header is judged here: which of its two rules failed.
        return fields.nHeight == 0 || fields.nWidth == 0 || fields.nXDPI == 0 ? Verdict::InfoError
                                                                               : Verdict::DotBitError;
    }
    // The print files' own rule: nothing to print, or a layout the board refuses.
    switch (prn::layoutFault(parsed)) {
    case prn::Fault::None:
        break;
    case prn::Fault::NothingToPrint:
        return Verdict::InfoError;
    default:
        return Verdict::HeadError;
    }
    if (kind == prn::HeaderKind::Legacy)
        parsed.nSignature = 0;
    *info = parsed;
    return Verdict::Ok;
}

const char *RasterStreamHeader::replyText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Ok: return "";
    case Verdict::HeadError: return "head data is error!";
    case Verdict::InfoError: return "Info data is error!";
    case Verdict::DotBitError: return "head dotbit data is error!";
    }
    return "";
}
