#pragma once
#include <lcms2.h>

#include <QColor>
#include <QTransform>
#include <QtGlobal>

#include <vector>

struct CmykPlacement;
struct CmykSource;

// Builds the rows of a CMYK export: the rendered RGBA row converted to CMYK
// (through the profiles, or by formula without a transform), then the
// separations of the CMYK images put back where they show.
class CmykRowComposer
{
public:
    // Largest box of source pixels averaged for one output pixel.
    static constexpr int kMaxBoxSide = 32;
    // Slots of the cache of converted colours: 2^kCacheBits.
    static constexpr int kCacheBits = 16;

    // transform: TYPE_RGBA_8 to TYPE_CMYK_8, or null; not owned.
    CmykRowComposer(int width, int spots, cmsHTRANSFORM transform);

    int samplesPerPixel() const { return 4 + m_spots; }
    // rgba: one rendered row, premultiplied ARGB32 as QImage keeps it; out:
    // width x (4 + spots) bytes.
    void convert(const quint32 *rgba, uchar *out);
    // Puts the placement's separations into row y of out.
    void putBack(const CmykPlacement &p, int y, uchar *out);

private:
    // Source pixels along one axis of an export pixel: first to last, or
    // the nearest when none lies wholly inside.
    struct Span
    {
        int first = 0;
        int last = -1;
        int nearest = 0;
        bool shown = true; // a column's: the image is painted there
        bool asBefore = false; // a column's: the same source pixels as the column before
    };
    // The columns' spans of a placement without turns or shears.
    struct Columns
    {
        const CmykSource *source = nullptr;
        int sourceWidth = 0;
        int x0 = 0, x1 = -1;
        QTransform toItem, toSource;
        double itemWidthMM = 0;
        std::vector<Span> spans; // x0 .. x1
        // Source columns the shown spans take, at most kMaxBoxSide each.
        int sourceFirst = 0, sourceLast = -1;
    };
    // Tables kept before they are all dropped and made anew.
    static constexpr std::size_t kMaxColumnTables = 64;

    static Span span(double a, double b, double centre, int size);
    const Columns &columnsOf(const CmykPlacement &p, int x0, int x1);
    // The coverage above a placement along one row.
    struct Cover
    {
        const QRgb *row = nullptr; // null: nothing above
        int x = 0;                 // export column of row[0]
        int width = 0;
        int at(int column) const
        {
            const int i = column - x;
            return row && i >= 0 && i < width ? qAlpha(row[i]) : 0;
        }
    };
    // A row of a placement without turns, shears or alpha channels.
    void putScaledRow(const CmykSource &s, const Columns &across, const Span &down, const Cover &cover,
                      uchar *out);
    // The box of source pixels averaged into dst, laid under coverage o.
    void putPixel(const CmykSource &s, const Span &across, const Span &down, int o, uchar *dst);

    int m_width;
    int m_spots;
    cmsHTRANSFORM m_transform;
    std::vector<uchar> m_rgba;
    std::vector<quint32> m_sums;
    // Per source column of a row's box, per output channel: the samples
    // summed down the box.
    std::vector<quint32> m_columnSums;
    struct ChannelSum
    {
        int source;
        std::size_t output;
    };
    std::vector<ChannelSum> m_mapped;
    std::vector<int> m_outputSource;
    std::vector<int> m_alphaChannels;
    std::vector<Columns> m_columns;
    // Rendered pixels and their conversions, one per slot (with a transform).
    std::vector<quint32> m_cacheKeys;
    std::vector<quint32> m_cacheValues;
    std::vector<int> m_misses; // columns of the row's pixels not in the cache

};
