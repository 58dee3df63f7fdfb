#include "ImageOutline.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace ImageOutline {

namespace {

// Sliding maximum over a window of 2r + 1 along one line (cut at its ends),
// with a monotonic queue so that the cost does not grow with r.
void dilateLine(const uchar *in, uchar *out, int n, int stride, int r)
{
    std::deque<int> q;
    int next = 0;
    for (int i = 0; i < n; ++i) {
        const int hi = std::min(n - 1, i + r);
        for (; next <= hi; ++next) {
            while (!q.empty() && in[q.back() * stride] <= in[next * stride])
                q.pop_back();
            q.push_back(next);
        }
        while (q.front() < i - r)
            q.pop_front();
        out[i * stride] = in[q.front() * stride];
    }
}

// A square dilation of side 2r + 1: rows first, then columns.
std::vector<uchar> dilate(const std::vector<uchar> &mask, int w, int h, int r)
{
    std::vector<uchar> rows(mask.size()), out(mask.size());
    for (int y = 0; y < h; ++y)
        dilateLine(mask.data() + std::size_t(y) * w, rows.data() + std::size_t(y) * w, w, 1, r);
    for (int x = 0; x < w; ++x)
        dilateLine(rows.data() + x, out.data() + x, h, w, r);
    return out;
}

} // namespace

QImage render(const QImage &image, int r, const QColor &color)
{
    const QImage img = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = img.width(), h = img.height();
    const int n = std::min(w, h);
    if (2 * r >= n)
        r = std::max(1, n / 2 - 1);
    r = std::max(1, r);
    // The mask has a margin of r around the image, which counts as transparent.
    const int mw = w + 2 * r, mh = h + 2 * r;
    std::vector<uchar> opaque(std::size_t(mw) * mh, 0);
    for (int y = 0; y < h; ++y) {
        const uchar *line = img.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (line[4 * x + 3] > 0)
                opaque[std::size_t(y + r) * mw + x + r] = 255;
    }
    std::vector<uchar> clear(opaque.size());
    std::transform(opaque.begin(), opaque.end(), clear.begin(), [](uchar v) { return uchar(255 - v); });
    const std::vector<uchar> nearOpaque = dilate(opaque, mw, mh, r), nearClear = dilate(clear, mw, mh, r);

    QImage out(w, h, QImage::Format_RGBA8888);
    out.fill(Qt::transparent);
    for (int y = 0; y < h; ++y) {
        uchar *line = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y + r) * mw + x + r;
            if (nearOpaque[i] != 0 && nearClear[i] == 255) {
                line[4 * x] = uchar(color.red());
                line[4 * x + 1] = uchar(color.green());
                line[4 * x + 2] = uchar(color.blue());
                line[4 * x + 3] = 255;
            }
        }
    }
    return out;
}

} // namespace ImageOutline
