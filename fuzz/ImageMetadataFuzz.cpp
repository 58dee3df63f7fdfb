// The metadata readers on any bytes: JPEG and PNG profiles, the Exif
// resolution and the CMYK test, all from memory.
#include "CmykDetect.h"
#include "ImageExif.h"
#include "ImageIcc.h"
#include "SpotDisplayColors.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    ImageIcc::jpegIccProfile(bytes);
    ImageIcc::pngIccProfile(bytes);
    ImageIcc::inflatePngProfile(bytes);
    double x = 0, y = 0;
    if (ImageExif::jpegExifDpi(bytes, x, y) && !(x > 0 && y > 0))
        __builtin_trap();
    ImageExif::exifTiffDpi(bytes, x, y);
    SpotDisplayColors::read(bytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CmykDetect::isCmyk(&buffer);
    return 0;
}
