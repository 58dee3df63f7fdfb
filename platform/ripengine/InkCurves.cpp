/*
 * Turns a curve file into 8-bit lookup tables and ink limits, read front to back in one pass.
 * Loading starts from the identity state, so whatever a cut file lacks keeps its default, and the
 * identity flag falls once a table entry or single-channel limit departs from it.
 */
#include "InkCurves.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace ripcore {

InkCurves::InkCurves()
{
    for (auto &t : m_lut)
        for (int x = 0; x < 256; ++x)
            t[x] = uint8_t(x);
    // Slots 0 to 5 are single channels; 6 to 8 are sums of two, three and four inks, so
    // mixLimit(2) reads slot 6.
    const double defaults[9] = {1, 1, 1, 1, 1, 1, 2, 3, 4};
    std::memcpy(m_limits, defaults, sizeof m_limits);
}

bool InkCurves::load(const std::string &path, std::string *error)
{
    *this = InkCurves();
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    auto fail = [&](const char *why) {
        if (error)
            *error = std::string(why) + ": " + path;
        *this = InkCurves();
        return false;
    };
    if (!f)
        return fail("cannot open curve file");
    unsigned char head[12];
    if (std::fread(head, 1, 12, f.get()) != 12 || std::memcmp(head, "CURVE", 5) != 0)
        return fail("not a curve file");
    double curves[ChannelCount][256];
    if (std::fread(curves, sizeof(double), ChannelCount * 256, f.get()) != ChannelCount * 256)
        return fail("curve file is cut");
    for (int c = 0; c < ChannelCount; ++c)
        for (int x = 0; x < 256; ++x) {
            double v = curves[c][x];
            // Replaced before the clamp, where fmax would turn a NaN into 0.
            if (!std::isfinite(v))
                v = x;
            v = std::fmin(255.0, std::fmax(0.0, v));
            m_lut[c][x] = uint8_t(std::lround(v));
            // Compared after rounding: 10.4 at input 10 still counts as identity.
            if (m_lut[c][x] != x)
                m_identity = false;
        }
    // Skip the point lists (5 bytes a point); a bad count ends the reading
    // with the default limits.
    for (int c = 0; c < ChannelCount; ++c) {
        int32_t n = 0;
        if (std::fread(&n, 4, 1, f.get()) != 1)
            return true;
        // A count of 3 skips 15 bytes; the curves already loaded stay.
        if (n < 0 || n > 256 || std::fseek(f.get(), long(n) * 5, SEEK_CUR) != 0)
            return true;
    }
    double limits[9];
    // Fewer than nine limits read means none is applied.
    if (std::fread(limits, sizeof(double), 9, f.get()) == 9) {
        for (int i = 0; i < 9; ++i)
            if (std::isfinite(limits[i]) && limits[i] > 0.0)
                m_limits[i] = limits[i];
        for (int i = 0; i < 6; ++i)
            if (m_limits[i] < 1.0)
                m_identity = false;
    }
    return true;
}

} // namespace ripcore
