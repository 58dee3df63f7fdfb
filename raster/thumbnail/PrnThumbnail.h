#pragma once
#include "PrnFormat.h"

#include <atomic>
#include <functional>
#include <string>

// The one PRN thumbnail algorithm of the suite: samples the ink coverage of a
// PRN file plane by plane and writes a small 32-bit BMP. The background
// previews and the one-call preview use it with different options.
namespace raster {

struct ThumbnailOptions
{
    bool quality = false;      // previews up to about 600 pixels a side instead of 300
    bool leaveEarly = true;    // the scaling loop stops as soon as a side falls below 2
    bool vendorRoles = true;   // "ATCM" files keep yellow, magenta, cyan, black in planes 0..3
    bool lightInks = false;    // six-plane files add planes 4 and 5 into cyan and magenta
    const std::atomic<int> *stop = nullptr; // polled before every preview pixel
    // Receives the file's header in the own layout (reserved words 0 for the
    // other variants) once it has been read.
    prn::QMRX_PRN_IMAGE_INFO *header = nullptr;
    // Called after every preview row (below 100) and once with 100 after the
    // file is written, always on the calling thread.
    std::function<void(float percent)> progress;
    // Rows are made on several threads when each has at least this many
    // bytes of the file to read.
    uint64_t bytesPerWorker = 8ull << 20;
};

enum class ThumbnailResult {
    Written,    // the BMP file is there (possibly with white rows after a short read)
    Ended,      // unusable file or header, or out of memory: nothing written
    Stopped,    // the stop flag was seen: nothing written
    NotWritten  // the BMP file could not be written
};

// Largest side of a preview: a flatter raster is scaled down further to fit.
// Largest sampling block: files that would need more are refused rather than
// allocated for.
constexpr long long kThumbnailMaxSide = 1200;
constexpr long long kThumbnailMaxBlockBytes = 256ll << 20;

ThumbnailResult makeThumbnail(const std::string &prnPath, const std::string &bmpPath,
                              const ThumbnailOptions &options, float *progress = nullptr);

} // namespace raster
