#pragma once
#include "EncodeInof.h"
#include "PrnFormat.h"

#include <cstdint>

// Symbology numbers: the encoder's own numbers, handed to it unchanged.
enum CodeMarkerMode : int32_t {
    CodeMarkerCode11 = 1,
    CodeMarkerEan = 13,
    CodeMarkerCode128 = 20,
    CodeMarkerPdf417 = 55,
    CodeMarkerQrCode = 58,
    CodeMarkerDataMatrix = 71,
    CodeMarkerAztec = 92,
};

extern "C" {

// Symbology number of a display name; 1 ("Code 11") for null or unknown names.
int32_t GetEncode(const char *name);
// Display name of a symbology into buf (capacity bytes, terminator included).
bool GetEncodeName(int32_t mode, char *buf, int32_t capacity);

// Renders the code into the caller's 8-bit grey buffer pData (rows of
// ((nPixelWidth * 8 + 31) / 32) * 4 bytes, top row first) with a black frame
// of nBlackmargin and a white quiet zone of nWritemargin pixels.
bool CodeMarkerToBuffer(EncodeInof *info);
// Renders, then writes an 8-bit BMP with the record behind the pixels. A null
// or empty path only renders.
bool CodeMarkerToBmp(const char *path, EncodeInof *info);
// Reads such a BMP; allocates pData when it is null (free with CodeMarkerFree).
bool CodeMarkerReadBmp(const char *path, EncodeInof *info);
// Releases a buffer the library allocated and clears the record.
void CodeMarkerFree(EncodeInof *info);

// Renders the code at the print resolution (mm fields become pixels in the
// record) into a PRN raster in pData, every plane carrying the code, with an
// optional logo raster pasted into the centre.
bool CodeMarkerPrnData(EncodeInof *info, int planes, int bits, prn::QMRX_PRN_IMAGE_INFO logoHeader,
                       unsigned char *logo);
// The same with the logo named in szLogoPath, written as a PRN file.
bool CodeMarkerPrnFile(EncodeInof info, const char *path, int planes, int bits);
// Reads a PRN file: the header in the own layout and everything behind it.
// *raster must be null; the buffer is the library's (hand it back in an
// EncodeInof's pData to QRCodeFreePrnData).
bool CodeMarkerReadPrnFile(unsigned char **raster, prn::QMRX_PRN_IMAGE_INFO *header, const char *path);
// Releases pData; the result is always false.
bool QRCodeFreePrnData(EncodeInof *info);
// Writes "<path>.bmp", the preview of a PRN file, on the caller's thread.
bool CodeMarkerPrnToBmp(const char *path);

// Fills the list of serial data strings from the record's text, text file or
// workbook; gives their count.
uint32_t QRCodeGetStrCount(EncodeInof *info);
// Copies string index into buf (capacity bytes, terminator included).
bool QRCodeGetStr(char *buf, uint32_t capacity, uint32_t index);
}
