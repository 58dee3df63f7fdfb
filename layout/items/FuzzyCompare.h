#pragma once
#include <algorithm>
#include <cmath>

// Sizes, positions and angles of canvas items are equal when they differ by
// at most a 1e-12 part of the smaller one; values within 1e-12 of zero count
// as zero.
inline bool canvasFuzzyEqual(double a, double b)
{
    if (std::fabs(a) <= 1e-12 && std::fabs(b) <= 1e-12)
        return true;
    return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b));
}

inline bool canvasFuzzyZero(double v)
{
    return std::fabs(v) <= 1e-12;
}
