#include "CmykRowComposer.h"

#include "CmykPlacement.h"
#include "CmykSource.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// floor((a x v + 255 x (255 - a)) / 255): the colour laid over white.
inline int overWhite(int v, int a)
{
    return (a * v + 255 * (255 - a)) / 255;
}

// QTransform::map of an affine transform, inline for the per-pixel loop:
// the same products and sums in the same order, so the same results.
class PointMap
{
public:
    explicit PointMap(const QTransform &t)
        : m_t(t), m_type(t.type()), m11(t.m11()), m12(t.m12()), m21(t.m21()), m22(t.m22()), dx(t.dx()), dy(t.dy())
    {
    }
    QPointF operator()(qreal fx, qreal fy) const
    {
        switch (m_type) {
        case QTransform::TxNone:
            return QPointF(fx, fy);
        case QTransform::TxTranslate:
            return QPointF(fx + dx, fy + dy);
        case QTransform::TxScale:
            return QPointF(m11 * fx + dx, m22 * fy + dy);
        case QTransform::TxRotate:
        case QTransform::TxShear:
            return QPointF(m11 * fx + m21 * fy + dx, m12 * fx + m22 * fy + dy);
        default:
            return m_t.map(QPointF(fx, fy));
        }
    }

private:
    const QTransform &m_t;
    const QTransform::TransformationType m_type;
    const qreal m11, m12, m21, m22, dx, dy;
};

// floor(sum / count) as (sum x table[count]) >> 40, exact for sums below
// 2^18 (a box of kMaxBoxSide^2 samples of 255 is 261120) and counts up to
// 1024: the error of the rounded-up reciprocal stays below 2^-22, less than
// the 1/count a quotient's fraction keeps from the next whole number.
constexpr int kReciprocalShift = 40;
static_assert(CmykRowComposer::kMaxBoxSide * CmykRowComposer::kMaxBoxSide <= 1024, "counts beyond the table's proof");

const std::vector<quint64> &reciprocals()
{
    static const std::vector<quint64> table = [] {
        std::vector<quint64> t(CmykRowComposer::kMaxBoxSide * CmykRowComposer::kMaxBoxSide + 1, 0);
        for (quint64 d = 1; d < t.size(); ++d)
            t[d] = ((quint64(1) << kReciprocalShift) + d - 1) / d;
        return t;
    }();
    return table;
}

inline int divided(quint32 sum, quint64 reciprocal)
{
    return int((quint64(sum) * reciprocal) >> kReciprocalShift);
}

// A slot of the colour cache for a rendered pixel.
inline std::size_t cacheSlot(quint32 pixel)
{
    return (pixel * 2654435761u) >> (32 - CmykRowComposer::kCacheBits);
}

} // namespace

CmykRowComposer::CmykRowComposer(int width, int spots, cmsHTRANSFORM transform)
    : m_width(width), m_spots(spots), m_transform(transform), m_rgba(std::size_t(width) * 4),
      m_sums(std::size_t(4 + spots))
{
    if (!m_transform)
        return;
    // Every slot starts as the transparent pixel (all bytes 0), converted as
    // white: each slot then holds a pixel and its conversion.
    uchar white[4] = {255, 255, 255, 255};
    cmsDoTransform(m_transform, white, white, 1); // in place, as every other pixel
    quint32 converted = 0;
    std::memcpy(&converted, white, 4);
    m_cacheKeys.assign(std::size_t(1) << kCacheBits, 0);
    m_cacheValues.assign(std::size_t(1) << kCacheBits, converted);
    m_misses.resize(std::size_t(width));
}

void CmykRowComposer::convert(const quint32 *rgba, uchar *out)
{
    const int n = samplesPerPixel();
    if (m_transform) {
        // A page holds few distinct colours: those seen lately come from the
        // cache, the others are converted together, each as the transform
        // converts it alone.
        if (n != 4)
            std::fill(out, out + qint64(m_width) * n, 0);
        int misses = 0;
        for (int x = 0; x < m_width; ++x) {
            const quint32 pixel = rgba[x];
            const std::size_t slot = cacheSlot(pixel);
            if (m_cacheKeys[slot] == pixel) {
                std::memcpy(out + qint64(x) * n, &m_cacheValues[slot], 4);
                continue;
            }
            const QRgb p = qUnpremultiply(pixel);
            const int a = qAlpha(p);
            uchar *t = m_rgba.data() + misses * 4;
            t[0] = uchar(a == 255 ? qRed(p) : overWhite(qRed(p), a));
            t[1] = uchar(a == 255 ? qGreen(p) : overWhite(qGreen(p), a));
            t[2] = uchar(a == 255 ? qBlue(p) : overWhite(qBlue(p), a));
            t[3] = 255;
            m_misses[std::size_t(misses++)] = x;
        }
        if (misses == 0)
            return;
        // Converted in place: four bytes in, four out.
        cmsDoTransform(m_transform, m_rgba.data(), m_rgba.data(), cmsUInt32Number(misses));
        for (int i = 0; i < misses; ++i) {
            const int x = m_misses[std::size_t(i)];
            const uchar *converted = m_rgba.data() + i * 4;
            std::memcpy(out + qint64(x) * n, converted, 4);
            const std::size_t slot = cacheSlot(rgba[x]);
            m_cacheKeys[slot] = rgba[x];
            std::memcpy(&m_cacheValues[slot], converted, 4);
        }
        return;
    }
    std::fill(out, out + qint64(m_width) * n, 0);
    for (int x = 0; x < m_width; ++x) {
        const QRgb p = qUnpremultiply(rgba[x]);
        const int a = qAlpha(p);
        const int r = overWhite(qRed(p), a), g = overWhite(qGreen(p), a), b = overWhite(qBlue(p), a);
        const int m = std::max({r, g, b});
        uchar *o = out + qint64(x) * n;
        o[3] = uchar(255 - m);
        if (m > 0) {
            o[0] = uchar(255 * (m - r) / m);
            o[1] = uchar(255 * (m - g) / m);
            o[2] = uchar(255 * (m - b) / m);
        }
    }
}

void CmykRowComposer::putBack(const CmykPlacement &p, int y, uchar *out)
{
    if (y < p.y0 || y > p.y1 || !p.source)
        return;
    const int x0 = std::max(0, p.x0), x1 = std::min(m_width - 1, p.x1);
    if (x1 < x0)
        return;
    const CmykSource &s = *p.source;
    const int n = samplesPerPixel();
    // The source channel of every output one (-1: none), and the source
    // channels that are written, with where to.
    m_mapped.clear();
    m_outputSource.assign(std::size_t(n), -1);
    for (int c = 0; c < s.channels; ++c) {
        const int to = p.channelMap[std::size_t(c)];
        if (to >= 0) {
            m_mapped.push_back({c, std::size_t(to)});
            m_outputSource[std::size_t(to)] = c;
        }
    }
    const bool hasOverlay = !p.overlay.isNull() && y >= p.overlayY && y < p.overlayY + p.overlay.height();
    // Coverage above the pixel: 255 hides it.
    Cover cover;
    if (hasOverlay) {
        cover.row = reinterpret_cast<const QRgb *>(p.overlay.constScanLine(y - p.overlayY));
        cover.x = p.overlayX;
        cover.width = p.overlay.width();
    }
    const PointMap toItem(p.toItem), toSource(p.toSource);
    m_alphaChannels = p.alphaChannels;

    const QTransform::TransformationType scaled = QTransform::TxScale;
    if (p.toItem.type() > scaled || p.toSource.type() > scaled) {
        // Turned or sheared: every pixel mapped on its own.
        for (int x = x0; x <= x1; ++x) {
            // Only where the image itself is painted.
            const QPointF inItem = toItem(x + 0.5, y + 0.5);
            if (!(inItem.x() >= 0 && inItem.x() < p.itemWidthMM && inItem.y() >= 0 && inItem.y() < p.itemHeightMM))
                continue;
            const int o = cover.at(x);
            if (o == 255)
                continue;
            const QPointF a = toSource(x, y), b = toSource(x + 1, y + 1);
            const double cx = (a.x() + b.x()) / 2, cy = (a.y() + b.y()) / 2;
            if (!(cx >= 0 && cx < s.width && cy >= 0 && cy < s.height))
                continue;
            const Span across = span(a.x(), b.x(), cx, s.width), down = span(a.y(), b.y(), cy, s.height);
            putPixel(s, across, down, o, out + qint64(x) * n);
        }
        return;
    }

    // Without turns or shears a pixel's source columns depend on its column
    // alone and its source rows on its row alone: the rows' part is worked
    // out once per row, the columns' part once per placement and composer.
    const QPointF inItem = toItem(x0 + 0.5, y + 0.5);
    const QPointF a = toSource(x0, y), b = toSource(x0 + 1, y + 1);
    const double cy = (a.y() + b.y()) / 2;
    if (!(inItem.y() >= 0 && inItem.y() < p.itemHeightMM && cy >= 0 && cy < s.height))
        return;
    const Span down = span(a.y(), b.y(), cy, s.height);
    const Columns &across = columnsOf(p, x0, x1);
    if (m_alphaChannels.empty() && down.last >= down.first) {
        putScaledRow(s, across, down, cover, out);
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        const Span &column = across.spans[std::size_t(x - x0)];
        if (!column.shown)
            continue;
        const int o = cover.at(x);
        if (o == 255)
            continue;
        putPixel(s, column, down, o, out + qint64(x) * n);
    }
}

void CmykRowComposer::putScaledRow(const CmykSource &s, const Columns &across, const Span &down, const Cover &cover,
                                   uchar *out)
{
    const int n = samplesPerPixel();
    const int channels = s.channels;
    const qint64 rowStep = qint64(s.width) * channels;
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    const int *outputSource = m_outputSource.data();
    const quint64 *reciprocalOf = reciprocals().data();
    // Every pixel's box takes the same source rows: each source column's
    // samples are summed down them once, for all the pixels that take it.
    const int ya = down.first, yb = std::min(down.last, ya + kMaxBoxSide - 1), rows = yb - ya + 1;
    const int first = across.sourceFirst;
    m_columnSums.assign(std::size_t(std::max(0, across.sourceLast - first + 1)) * std::size_t(n), 0);
    for (int k = 0; k < n; ++k) {
        const int c = outputSource[k];
        if (c < 0)
            continue;
        const uchar *line = samples + qint64(ya) * rowStep + qint64(first) * channels + c;
        for (int sy = ya; sy <= yb; ++sy, line += rowStep) {
            quint32 *sum = m_columnSums.data() + k;
            const uchar *px = line;
            for (int sx = first; sx <= across.sourceLast; ++sx, px += channels, sum += n)
                *sum += *px;
        }
    }
    // An enlarged image's next pixel from the same source pixels, with
    // nothing above either, is a copy of the one before.
    int copyable = -1;
    for (int x = across.x0; x <= across.x1; ++x) {
        const Span &column = across.spans[std::size_t(x - across.x0)];
        if (!column.shown)
            continue;
        const int o = cover.at(x);
        if (o == 255)
            continue;
        uchar *dst = out + qint64(x) * n;
        if (column.last < column.first) {
            // No source column wholly inside: the nearest source pixel.
            putPixel(s, column, down, o, dst);
            copyable = -1;
            continue;
        }
        if (o == 0 && column.asBefore && copyable == x - 1) {
            std::memcpy(dst, dst - n, std::size_t(n));
            copyable = x;
            continue;
        }
        const int xa = column.first, xb = std::min(column.last, xa + kMaxBoxSide - 1);
        const quint32 *left = m_columnSums.data() + std::size_t(xa - first) * std::size_t(n);
        if (xb - xa <= 1 && rows <= 2) {
            // The box of an enlarged image, up to 2 x 2, without branches: a
            // column outside it is read from inside and weighed 0, and the
            // count, a power of two, divides by a shift.
            const quint32 extra = quint32(xb - xa);
            const quint32 *right = left + extra * quint32(n);
            const int shift = int(extra) + rows - 1;
            for (int k = 0; k < n; ++k) {
                const int v = int((left[k] + extra * right[k]) >> shift);
                dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
            }
        } else {
            const quint64 reciprocal = reciprocalOf[(xb - xa + 1) * rows];
            for (int k = 0; k < n; ++k) {
                quint32 sum = 0;
                for (const quint32 *c = left + k; c <= left + std::size_t(xb - xa) * std::size_t(n) + k; c += n)
                    sum += *c;
                const int v = divided(sum, reciprocal);
                dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
            }
        }
        copyable = o == 0 ? x : -1;
    }
}

CmykRowComposer::Span CmykRowComposer::span(double a, double b, double centre, int size)
{
    Span r;
    r.first = int(std::max(0.0, std::floor(std::min(a, b) + 0.000001)));
    r.last = int(std::min(std::ceil(std::max(a, b) - 0.000001), double(size))) - 1;
    r.nearest = std::clamp(int(std::floor(centre)), 0, size - 1);
    return r;
}

const CmykRowComposer::Columns &CmykRowComposer::columnsOf(const CmykPlacement &p, int x0, int x1)
{
    // Placements of the same image in later strips map alike.
    for (const Columns &c : m_columns)
        if (c.source == p.source && c.sourceWidth == p.source->width && c.x0 == x0 && c.x1 == x1 && c.toItem == p.toItem && c.toSource == p.toSource &&
            c.itemWidthMM == p.itemWidthMM)
            return c;
    if (m_columns.size() >= kMaxColumnTables)
        m_columns.clear();
    Columns c;
    c.source = p.source;
    c.sourceWidth = p.source->width;
    c.x0 = x0;
    c.x1 = x1;
    c.toItem = p.toItem;
    c.toSource = p.toSource;
    c.itemWidthMM = p.itemWidthMM;
    c.spans.resize(std::size_t(x1 - x0 + 1));
    const PointMap toItem(p.toItem), toSource(p.toSource);
    const int width = p.source->width;
    for (int x = x0; x <= x1; ++x) {
        // The same products and sums as for a whole point: the y given has
        // no part in x without turns or shears.
        const double inItem = toItem(x + 0.5, 0.0).x();
        const double a = toSource(x, 0.0).x(), b = toSource(x + 1, 0.0).x();
        const double cx = (a + b) / 2;
        Span &column = c.spans[std::size_t(x - x0)];
        column.shown = inItem >= 0 && inItem < p.itemWidthMM && cx >= 0 && cx < width;
        if (column.shown) {
            column = span(a, b, cx, width);
            const Span *before = x > x0 ? &column - 1 : nullptr;
            column.asBefore = before && before->shown && before->first == column.first &&
                              before->last == column.last && before->nearest == column.nearest;
            if (column.last >= column.first) {
                c.sourceFirst = c.sourceLast < c.sourceFirst ? column.first : std::min(c.sourceFirst, column.first);
                c.sourceLast = std::max(c.sourceLast, std::min(column.last, column.first + kMaxBoxSide - 1));
            }
        }
    }
    m_columns.push_back(std::move(c));
    return m_columns.back();
}

Q_ALWAYS_INLINE void CmykRowComposer::putPixel(const CmykSource &s, const Span &across, const Span &down, int o, uchar *dst)
{
    const int n = samplesPerPixel();
    const int channels = s.channels;
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    const std::vector<int> &alpha = m_alphaChannels;
    const auto hidden = [&alpha](const uchar *px) {
        return std::any_of(alpha.cbegin(), alpha.cend(), [px](int c) { return px[c] == 0; });
    };
    int xa = across.first, xb = across.last, ya = down.first, yb = down.last;
    if (xb < xa || yb < ya) {
        xa = xb = across.nearest;
        ya = yb = down.nearest;
    }
    xb = std::min(xb, xa + kMaxBoxSide - 1);
    yb = std::min(yb, ya + kMaxBoxSide - 1);
    const int *outputSource = m_outputSource.data();

    const qint64 rowStep = qint64(s.width) * channels;
    const uchar *corner = samples + qint64(ya) * rowStep + qint64(xa) * channels;
    const quint64 *reciprocalOf = reciprocals().data();
    const int extraColumns = xb - xa, extraRows = yb - ya; // 0 or 1 for the boxes of an enlarged image
    if (alpha.empty() && extraColumns <= 1 && extraRows <= 1) {
        // A box of up to 2 x 2, the common one, summed without branches: a
        // sample outside the box is read from inside it and weighed 0.
        const uchar *right = corner + extraColumns * channels, *below = corner + extraRows * rowStep;
        const uchar *belowRight = below + extraColumns * channels;
        const quint64 reciprocal = reciprocalOf[(extraColumns + 1) * (extraRows + 1)];
        for (int k = 0; k < n; ++k) {
            const int c = outputSource[k];
            int v = 0;
            if (c >= 0) {
                const quint32 sum = corner[c] + quint32(extraColumns) * right[c] +
                                    quint32(extraRows) * (below[c] + quint32(extraColumns) * belowRight[c]);
                v = divided(sum, reciprocal);
            }
            dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
        }
        return;
    }
    if (alpha.empty()) {
        // Every sample counts: each channel summed on its own.
        const quint64 reciprocal = reciprocalOf[(extraColumns + 1) * (extraRows + 1)];
        for (int k = 0; k < n; ++k) {
            int v = 0;
            if (outputSource[k] >= 0) {
                quint32 sum = 0;
                const uchar *line = corner + outputSource[k];
                for (int sy = ya; sy <= yb; ++sy, line += rowStep) {
                    const uchar *px = line;
                    for (int sx = xa; sx <= xb; ++sx, px += channels)
                        sum += *px;
                }
                v = divided(sum, reciprocal);
            }
            dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
        }
        return;
    }
    std::fill(m_sums.begin(), m_sums.end(), 0);
    quint32 count = 0;
    for (int sy = ya; sy <= yb; ++sy) {
        const uchar *px = samples + (qint64(sy) * s.width + xa) * channels;
        for (int sx = xa; sx <= xb; ++sx, px += channels) {
            if (hidden(px))
                continue;
            for (const ChannelSum &m : m_mapped)
                m_sums[m.output] += px[m.source];
            ++count;
        }
    }
    if (count == 0)
        return;
    // A box holds at most kMaxBoxSide^2 samples of 255: sums fit 32 bits.
    const quint64 reciprocal = reciprocalOf[count];
    for (int k = 0; k < n; ++k) {
        const int v = divided(m_sums[std::size_t(k)], reciprocal);
        dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
    }
}
