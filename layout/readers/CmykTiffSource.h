#pragma once
#include <QImage>
#include <QString>

#include <memory>

struct CmykSource;

// What the reader of separated TIFF files gives the canvas: an RGB preview
// (RGBA, alpha 255), the resolution and the file's own separations.
struct CmykTiffImage
{
    QImage preview;
    double dpiX = 0;
    double dpiY = 0;
    std::unique_ptr<CmykSource> source;

    CmykTiffImage();
    ~CmykTiffImage();
};

// Reads a TIFF in separated colour (CMYK and extra channels, 8 bits a
// sample, pixel-interleaved, in strips). False when the file is not one, is
// damaged, or holds more than maxSampleBytes of samples: the caller then
// tries the ordinary image readers. Never reports anything itself.
namespace CmykTiffSource {

// Largest image taken: pixels and bytes of samples.
constexpr qint64 kMaxPixels = qint64(1) << 28;
constexpr qint64 kMaxSampleBytes = qint64(1) << 30;
// Resolution of a file that states none.
constexpr double kDefaultDpi = 300;

bool read(const QString &path, CmykTiffImage *out, qint64 maxSampleBytes = kMaxSampleBytes);

} // namespace CmykTiffSource
