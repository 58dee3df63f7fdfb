#pragma once
#include <cstdint>
#include <string>

namespace ripcore {

// The ink-curve file ("CURV" "E", six curves of 256 doubles, the point
// lists, nine ink limits) as the engine applies it: one 8-bit table per
// channel C, M, Y, K, LC, LM and the limits as fractions.
class InkCurves
{
public:
    enum Channel { C = 0, M, Y, K, LC, LM, ChannelCount };
    InkCurves(); // identity curves, limits 1,1,1,1,1,1,2,3,4

    // Loads a curve file. False (and the identity kept) for a missing file or
    // a bad header; a file cut before the limits keeps the default limits.
    bool load(const std::string &path, std::string *error = nullptr);

    const uint8_t *table(int channel) const { return m_lut[channel]; }
    double channelLimit(int channel) const { return m_limits[channel]; }
    // Limit of the summed coverage of n (2..4) overlapping inks.
    double mixLimit(int n) const { return m_limits[4 + n]; }
    bool isIdentity() const { return m_identity; }

private:
    uint8_t m_lut[ChannelCount][256];
    double m_limits[9];
    bool m_identity = true;
};

} // namespace ripcore
