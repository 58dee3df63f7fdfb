#pragma once
// Local copy of the record declared for the device library; identical layout.
// Goes once platform/device/EncodeInof.h is available to this folder.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 8)
// Barcode job and result record (1120 bytes). It is a file and interface
// format: written behind the pixels of code bitmaps, passed by value to the
// barcode library and embedded in every print task at task offset 864.
// Every gap is spelled out so that the layout is the same in 32-bit builds.
typedef struct _EncodeInof
{
    union {
        unsigned char* pData; // result buffer; only meaningful in the process that set it
        uint64_t pDataValue;  // the 8 bytes as stored, for records read back from files
    };
    uint32_t nDataSize;      // 8: size of the buffer in bytes
    int32_t nPixelWidth;     // 12
    int32_t nPixelHeight;    // 16
    int32_t nXDpi;           // 20
    int32_t nYDpi;           // 24
    int32_t nXPos;           // 28: mm (pixels once converted for PRN raster)
    int32_t nYPos;           // 32
    int32_t nW;              // 36
    int32_t nH;              // 40
    uint32_t nReserved;      // 44: carried unchanged
    bool isFlg;              // 48: code enabled
    bool isFile;             // 49: szText is a data file path
    char szText[512];        // 50: data text or path, local 8-bit
    uint8_t reserved562[2];  // 562
    int32_t nTextAdd;        // 564
    char szLogoPath[260];    // 568
    int32_t eMode;           // 828: CodeMarkerMode
    bool isShowText;         // 832
    uint8_t reserved833[3];  // 833
    int32_t nBarHeight;      // 836
    int32_t eLevel;          // 840
    int32_t nRotateAngle;    // 844
    int32_t nVersion;        // 848
    int32_t nBlackmargin;    // 852
    int32_t nWritemargin;    // 856
    bool isHorizontalMirror; // 860
    bool isVerticalMirror;   // 861
    bool isReserved;         // 862
    char szReserved[256];    // 863
    uint8_t reserved1119[1]; // 1119
} EncodeInof;
#pragma pack(pop)

static_assert(sizeof(EncodeInof) == 1120, "EncodeInof is 1120 bytes");
static_assert(offsetof(EncodeInof, nDataSize) == 8, "EncodeInof layout");
static_assert(offsetof(EncodeInof, nXDpi) == 20, "EncodeInof layout");
static_assert(offsetof(EncodeInof, nReserved) == 44, "EncodeInof layout");
static_assert(offsetof(EncodeInof, isFlg) == 48, "EncodeInof layout");
static_assert(offsetof(EncodeInof, szText) == 50, "EncodeInof layout");
static_assert(offsetof(EncodeInof, nTextAdd) == 564, "EncodeInof layout");
static_assert(offsetof(EncodeInof, szLogoPath) == 568, "EncodeInof layout");
static_assert(offsetof(EncodeInof, eMode) == 828, "EncodeInof layout");
static_assert(offsetof(EncodeInof, isShowText) == 832, "EncodeInof layout");
static_assert(offsetof(EncodeInof, nBarHeight) == 836, "EncodeInof layout");
static_assert(offsetof(EncodeInof, nWritemargin) == 856, "EncodeInof layout");
static_assert(offsetof(EncodeInof, isHorizontalMirror) == 860, "EncodeInof layout");
static_assert(offsetof(EncodeInof, szReserved) == 863, "EncodeInof layout");
