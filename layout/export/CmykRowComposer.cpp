#include "CmykRowComposer.h"

#include "CmykPlacement.h"
#include "CmykSource.h"

#include <QColor>

#include <algorithm>
#include <cmath>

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

} // namespace

CmykRowComposer::CmykRowComposer(int width, int spots, cmsHTRANSFORM transform)
    : m_width(width), m_spots(spots), m_transform(transform), m_rgba(std::size_t(width) * 4),
      m_sums(std::size_t(4 + spots))
{
}

void CmykRowComposer::convert(const quint32 *rgba, uchar *out)
{
    const int n = samplesPerPixel();
    if (m_transform) {
        for (int x = 0; x < m_width; ++x) {
            const QRgb p = qUnpremultiply(rgba[x]);
            const int a = qAlpha(p);
            uchar *t = m_rgba.data() + x * 4;
            t[0] = uchar(a == 255 ? qRed(p) : overWhite(qRed(p), a));
            t[1] = uchar(a == 255 ? qGreen(p) : overWhite(qGreen(p), a));
            t[2] = uchar(a == 255 ? qBlue(p) : overWhite(qBlue(p), a));
            t[3] = 255;
        }
        if (n == 4) {
            cmsDoTransform(m_transform, m_rgba.data(), out, cmsUInt32Number(m_width));
            return;
        }
        // Converted in place into the RGBA buffer, then spread out with the
        // spot samples at 0.
        cmsDoTransform(m_transform, m_rgba.data(), m_rgba.data(), cmsUInt32Number(m_width));
        std::fill(out, out + qint64(m_width) * n, 0);
        for (int x = 0; x < m_width; ++x)
            std::copy(m_rgba.begin() + x * 4, m_rgba.begin() + x * 4 + 4, out + qint64(x) * n);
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
    const CmykSource &s = *p.source;
    const int channels = s.channels;
    const int n = samplesPerPixel();
    // The source channels that are written, with where to; and the source
    // channel of every output one (-1: none), for boxes of one pixel.
    m_mapped.clear();
    m_outputSource.assign(std::size_t(n), -1);
    for (int c = 0; c < channels; ++c) {
        const int to = p.channelMap[std::size_t(c)];
        if (to >= 0) {
            m_mapped.push_back({c, std::size_t(to)});
            m_outputSource[std::size_t(to)] = c;
        }
    }
    // Without turns or shears a row's source rows and a column's source
    // columns do not depend on each other: the rows' part is worked out once.
    const QTransform::TransformationType scaled = QTransform::TxScale;
    if (p.toItem.type() <= scaled && p.toSource.type() <= scaled)
        putBackRow<true>(p, y, out);
    else
        putBackRow<false>(p, y, out);
}

template<bool Separable>
void CmykRowComposer::putBackRow(const CmykPlacement &p, int y, uchar *out)
{
    const CmykSource &s = *p.source;
    const int n = samplesPerPixel();
    const int channels = s.channels;
    const auto *samples = reinterpret_cast<const uchar *>(s.samples.constData());
    const int x0 = std::max(0, p.x0), x1 = std::min(m_width - 1, p.x1);
    const bool hasOverlay = !p.overlay.isNull() && y >= p.overlayY && y < p.overlayY + p.overlay.height();
    const auto *overlayRow =
        hasOverlay ? reinterpret_cast<const QRgb *>(p.overlay.constScanLine(y - p.overlayY)) : nullptr;
    const PointMap toItem(p.toItem), toSource(p.toSource);
    const int *alphaBegin = p.alphaChannels.data(), *alphaEnd = alphaBegin + p.alphaChannels.size();
    const int *outputSource = m_outputSource.data();

    // The row's part of every pixel's mapping, used as is when Separable.
    const QPointF rowItem = toItem(x0 + 0.5, y + 0.5);
    const QPointF rowA = toSource(x0, y), rowB = toSource(x0 + 1, y + 1);
    const double rowCy = (rowA.y() + rowB.y()) / 2;
    const int rowYa = int(std::max(0.0, std::floor(std::min(rowA.y(), rowB.y()) + 0.000001)));
    const int rowYb = int(std::min(std::ceil(std::max(rowA.y(), rowB.y()) - 0.000001), double(s.height))) - 1;
    if (Separable && !(rowItem.y() >= 0 && rowItem.y() < p.itemHeightMM && rowCy >= 0 && rowCy < s.height))
        return;

    for (int x = x0; x <= x1; ++x) {
        // Only where the image itself is painted.
        const QPointF inItem = Separable ? QPointF(toItem(x + 0.5, 0.0).x(), rowItem.y()) : toItem(x + 0.5, y + 0.5);
        if (!(inItem.x() >= 0 && inItem.x() < p.itemWidthMM && inItem.y() >= 0 && inItem.y() < p.itemHeightMM))
            continue;
        int o = 0;
        if (overlayRow) {
            const int ox = x - p.overlayX;
            if (ox >= 0 && ox < p.overlay.width())
                o = qAlpha(overlayRow[ox]);
        }
        if (o == 255)
            continue;

        const QPointF a = Separable ? QPointF(toSource(x, 0.0).x(), rowA.y()) : toSource(x, y);
        const QPointF b = Separable ? QPointF(toSource(x + 1, 0.0).x(), rowB.y()) : toSource(x + 1, y + 1);
        const double cx = (a.x() + b.x()) / 2, cy = Separable ? rowCy : (a.y() + b.y()) / 2;
        if (!(cx >= 0 && cx < s.width && cy >= 0 && cy < s.height))
            continue;
        int xa = int(std::max(0.0, std::floor(std::min(a.x(), b.x()) + 0.000001)));
        int xb = int(std::min(std::ceil(std::max(a.x(), b.x()) - 0.000001), double(s.width))) - 1;
        int ya = Separable ? rowYa : int(std::max(0.0, std::floor(std::min(a.y(), b.y()) + 0.000001)));
        int yb = Separable ? rowYb : int(std::min(std::ceil(std::max(a.y(), b.y()) - 0.000001), double(s.height))) - 1;
        if (xb < xa || yb < ya) {
            xa = xb = std::clamp(int(std::floor(cx)), 0, s.width - 1);
            ya = yb = std::clamp(int(std::floor(cy)), 0, s.height - 1);
        }
        xb = std::min(xb, xa + kMaxBoxSide - 1);
        yb = std::min(yb, ya + kMaxBoxSide - 1);

        uchar *dst = out + qint64(x) * n;
        if (xa == xb && ya == yb) {
            // A box of one: its samples as they are, no sums.
            const uchar *px = samples + (qint64(ya) * s.width + xa) * channels;
            if (std::any_of(alphaBegin, alphaEnd, [px](int c) { return px[c] == 0; }))
                continue;
            for (int k = 0; k < n; ++k) {
                const int v = outputSource[k] >= 0 ? px[outputSource[k]] : 0;
                dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
            }
            continue;
        }

        std::fill(m_sums.begin(), m_sums.end(), 0);
        quint32 count = 0;
        for (int sy = ya; sy <= yb; ++sy) {
            const uchar *px = samples + (qint64(sy) * s.width + xa) * channels;
            for (int sx = xa; sx <= xb; ++sx, px += channels) {
                if (std::any_of(alphaBegin, alphaEnd, [px](int c) { return px[c] == 0; }))
                    continue;
                for (const ChannelSum &m : m_mapped)
                    m_sums[m.output] += px[m.source];
                ++count;
            }
        }
        if (count == 0)
            continue;
        // A box holds at most kMaxBoxSide^2 samples of 255: sums fit 32
        // bits, whose division is the cheaper; a box of one needs none.
        for (int k = 0; k < n; ++k) {
            const quint32 sum = m_sums[std::size_t(k)];
            const int v = int(count == 1 ? sum : sum / count);
            dst[k] = o == 0 ? uchar(v) : uchar((v * (255 - o) + dst[k] * o + 127) / 255);
        }
    }
}
