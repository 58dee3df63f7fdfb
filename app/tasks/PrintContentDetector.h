#pragma once
#include <QString>
#include <QtGlobal>

#include <cstdint>

// Tells whether a PRN raster holds anything to print. Keeps no state; any
// thread may use it.
class PrintContentDetector
{
public:
    enum class Content { Blank, Printable, Unreadable };

    // Scans from offset to the end of the file: Printable at the first byte
    // above threshold, Blank when there is none (also when the file ends at or
    // before offset), Unreadable when the file cannot be opened or read.
    Content check(const QString &path, qint64 offset, uint8_t threshold) const;

    // The same, starting where the file's raster starts (after its header,
    // whichever variant it is).
    Content checkRaster(const QString &path, uint8_t threshold) const;

    // True only for a readable file with nothing above threshold.
    bool isBlank(const QString &path, qint64 offset, uint8_t threshold) const;

    static constexpr qint64 kChunkBytes = 8 * 1024 * 1024;
};
