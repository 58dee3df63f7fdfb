#pragma once
#include <lcms2.h>

#include <QtGlobal>

#include <vector>

struct CmykPlacement;

// Builds the rows of a CMYK export: the rendered RGBA row converted to CMYK
// (through the profiles, or by formula without a transform), then the
// separations of the CMYK images put back where they show.
class CmykRowComposer
{
public:
    // Largest box of source pixels averaged for one output pixel.
    static constexpr int kMaxBoxSide = 32;

    // transform: TYPE_RGBA_8 to TYPE_CMYK_8, or null; not owned.
    CmykRowComposer(int width, int spots, cmsHTRANSFORM transform);

    int samplesPerPixel() const { return 4 + m_spots; }
    // rgba: one rendered row, premultiplied ARGB32 as QImage keeps it; out:
    // width x (4 + spots) bytes.
    void convert(const quint32 *rgba, uchar *out);
    // Puts the placement's separations into row y of out.
    void putBack(const CmykPlacement &p, int y, uchar *out);

private:
    template<bool Separable>
    void putBackRow(const CmykPlacement &p, int y, uchar *out);

    int m_width;
    int m_spots;
    cmsHTRANSFORM m_transform;
    std::vector<uchar> m_rgba;
    std::vector<quint32> m_sums;
    struct ChannelSum
    {
        int source;
        std::size_t output;
    };
    std::vector<ChannelSum> m_mapped;
    std::vector<int> m_outputSource;
};
