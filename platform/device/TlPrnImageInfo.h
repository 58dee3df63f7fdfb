#pragma once
#include <cstdint>

#pragma pack(push, 4)
// Image information of a PRN raster, the form in which it is passed to the
// device library, kept in task records and sent in signals. It is also the
// first 36 bytes of the own "qmrx" PRN header.
typedef struct _TL_PRN_IMAGE_INFO
{
    uint32_t nSignature;       // tag of the header, "qmrx" for the own files
    uint32_t nXDPI;            // horizontal resolution
    uint32_t nYDPI;            // vertical resolution
    uint32_t nBytesPerLine;    // bytes of one plane of one row
    uint32_t nHeight;          // rows
    uint32_t nWidth;           // pixels per row
    uint32_t nColorChannelNum; // planes in each row
    uint32_t nDotBit;          // bits per pixel: 1, 2, 4, 8 (16 read)
    uint32_t nPassNum;         // passes stored by the writer
} TL_PRN_IMAGE_INFO;
#pragma pack(pop)

static_assert(sizeof(TL_PRN_IMAGE_INFO) == 36, "TL_PRN_IMAGE_INFO is 36 bytes");
