#include "DisplayCopy.h"

#include <QPixmap>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// floor(v + 0.5), held within int.
int rounded(double v)
{
    const double f = std::floor(v + 0.5);
    return std::isfinite(f) ? int(std::clamp(f, double(INT_MIN), double(INT_MAX))) : 0;
}

// Whether any pixel of an image with an alpha channel is not opaque, as a
// pixmap made of it would find.
bool hasAlphaPixels(const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return hasAlphaPixels(image.convertToFormat(QImage::Format_ARGB32));
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

DisplayCopy::Formats DisplayCopy::Formats::ofScreen()
{
    Formats formats;
    QPixmap opaque(1, 1);
    opaque.fill(Qt::black);
    formats.opaque = opaque.toImage().format();
    QPixmap clear(1, 1);
    clear.fill(Qt::transparent);
    formats.alpha = clear.toImage().format();
    return formats;
}

QImage DisplayCopy::asPixmapHolds(QImage image, const Formats &formats)
{
    if (image.isNull())
        return image;
    // As QPixmap::fromImage chooses: a 1-bit picture is widened to 32 bits
    // whatever the screen, any other is held in the screen's format, with
    // alpha only where a pixel is not opaque.
    QImage::Format format;
    if (image.depth() == 1)
        format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    else if (image.hasAlphaChannel() && hasAlphaPixels(image))
        format = formats.alpha;
    else
        format = formats.opaque;
    if (format == QImage::Format_RGB32 &&
        (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied)) {
        image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }
    return std::move(image).convertToFormat(format);
}

std::uint64_t DisplayCopy::pixmapBytes(const QSize &pixels)
{
    return std::uint64_t(std::max(pixels.width(), 0)) * std::uint64_t(std::max(pixels.height(), 0)) * 4;
}

std::uint64_t DisplayCopy::newItemBytes(const QSize &pixels)
{
    // A side whose resolution is above 72 dpi shrinks, the other may grow
    // to the long side's bound; at 72 dpi or less both shrink, or the copy
    // is the picture itself.
    const std::uint64_t side = std::uint64_t(std::max({pixels.width(), pixels.height(), 0}));
    const std::uint64_t most = std::uint64_t(kMaxPixels) * kMaxPixels;
    return 4 * std::min(most, std::max(side * kMaxPixels, pixmapBytes(pixels) / 4));
}

QSize DisplayCopy::size(double widthMM, double heightMM)
{
    int w = rounded(widthMM / 25.4 * 72), h = rounded(heightMM / 25.4 * 72);
    if (w > kMaxPixels || h > kMaxPixels) {
        const double f = double(kMaxPixels) / std::max(w, h);
        w = int(std::floor(w * f + 0.5));
        h = int(std::floor(h * f + 0.5));
    }
    return QSize(w, h);
}

QRect DisplayCopy::cropPixels(const QRectF &cropMM, double widthMM, double heightMM, const QSize &pixels)
{
    const QRectF r = cropMM.normalized();
    if (r.isEmpty() || widthMM <= 0 || heightMM <= 0)
        return QRect();
    const double px = pixels.width(), py = pixels.height();
    return QRect(rounded(r.x() * px / widthMM), rounded(r.y() * py / heightMM), rounded(r.width() * px / widthMM),
                 rounded(r.height() * py / heightMM));
}

QImage DisplayCopy::ofPicture(const QImage &source, double dpiX, double dpiY, double widthMM, double heightMM)
{
    const QSize s = size(widthMM, heightMM);
    if (s.width() <= 0 || s.height() <= 0 || source.isNull())
        return source;
    // A picture of 72 dpi or less is shown at its own pixels, unless there
    // are more of them than the screen copy holds.
    if (dpiX > 72 || dpiY > 72 || source.width() > s.width() || source.height() > s.height())
        return source.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return source;
}

QImage DisplayCopy::ofPart(const QImage &source, const QRect &pixels, double widthMM, double heightMM)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return QImage();
    // Only what the source has: a part reaching beyond it shows less.
    const QRect within = pixels.intersected(source.rect());
    if (within.isEmpty())
        return QImage();
    const QImage part = within == source.rect() ? source : source.copy(within);
    const QSize target = size(widthMM, heightMM);
    if (target.width() <= 0 || target.height() <= 0)
        return part;
    return part.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
