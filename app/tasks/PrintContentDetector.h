#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <vector>

// One run of non-zero bytes of a file.
struct ContentRun
{
    qint64 offset = 0;
    qint64 length = 0;
    double mean = 0.0;
    uint8_t peak = 0;
};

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

    // Bytes from offset to the end; empty on failure or when the rest is too
    // large to hold (kMaxReadBytes).
    QByteArray readFromOffset(const QString &path, qint64 offset) const;

    // The maximal runs of non-zero bytes from offset on, in file order. Read
    // in chunks, so files of any size work.
    std::vector<ContentRun> contentRuns(const QString &path, qint64 offset) const;

    static constexpr qint64 kChunkBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxReadBytes = qint64(1) << 30;
};
