#pragma once
#include <vector>

// The natural cubic spline through n knots (strictly increasing positions),
// in slope form; outside the knots the first or last piece goes on.
class CubicSpline
{
public:
    // Fewer than 3 knots, or a pivot of magnitude 1e-6 or less: invalid.
    CubicSpline(const double *x, const double *y, int n);

    bool isValid() const { return m_valid; }
    // False (nothing written) for an invalid spline, count < 1 or no arrays.
    bool evaluate(int count, const double *positions, double *out) const;

private:
    double value(double t) const;

    bool m_valid = false;
    int m_intervals = 0;
    std::vector<double> m_x, m_y, m_slope, m_h;
};
