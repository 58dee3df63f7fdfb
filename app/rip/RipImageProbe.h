#pragma once
#include <QString>

// Whether a source picture holds CMYK data, read from its TIFF structure
// alone (classic TIFF and BigTIFF, both byte orders); pixel data is never
// read. Anything that is not a TIFF counts as RGB. Reports to the log only.
class RipImageProbe
{
public:
    static bool isImageCmyk(const QString &path);

    // Bounds of the walk, so that directories that link in a circle or claim
    // huge counts end it instead of running on.
    static constexpr int kMaxDirectories = 256;
    static constexpr quint64 kMaxEntriesPerDirectory = 4096;
    static constexpr quint64 kMaxSubDirectoryPointers = 256;
};
