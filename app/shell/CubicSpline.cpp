/*
 * Solves for the slope at each knot once, in the constructor, and then evaluates cubic pieces from
 * those slopes. The constructor builds a tridiagonal system and solves it by forward elimination
 * and back substitution. Every early return leaves m_valid false, and evaluate must test that flag
 * because value indexes the arrays unchecked.
 */
#include "CubicSpline.h"

#include <cmath>

namespace {
constexpr double kMinPivot = 1e-6;
}

CubicSpline::CubicSpline(const double *x, const double *y, int n)
{
    if (!x || !y || n < 3)
        return;
    const int N = n - 1;
    m_intervals = N;
    m_x.assign(x, x + n);
    m_y.assign(y, y + n);
    std::vector<double> mu(n), lambda(n), diagonal(n, 2.0);
    m_slope.assign(n, 0.0);
    m_h.assign(n, 0.0);
    for (int i = 0; i < N; ++i)
        m_h[i] = m_x[i + 1] - m_x[i];
    for (int k = 1; k < N; ++k) {
        if (std::fabs(m_h[k - 1] + m_h[k]) <= kMinPivot || std::fabs(m_h[k - 1]) <= kMinPivot
            || std::fabs(m_h[k]) <= kMinPivot)
            return;
        // mu weighs the next knot's slope and lambda the previous one's; they add up to 1, and the
        // diagonal is 2.
        mu[k] = m_h[k - 1] / (m_h[k - 1] + m_h[k]);
        lambda[k] = 1.0 - mu[k];
        m_slope[k] = 3.0 * (lambda[k] * (m_y[k] - m_y[k - 1]) / m_h[k - 1] + mu[k] * (m_y[k + 1] - m_y[k]) / m_h[k]);
    }
    if (std::fabs(m_h[0]) <= kMinPivot || std::fabs(m_h[N - 1]) <= kMinPivot)
        return;
    // The end rows make the second derivative zero at both ends.
    mu[0] = 1.0;
    lambda[0] = 0.0;
    m_slope[0] = 3.0 * (m_y[1] - m_y[0]) / m_h[0];
    mu[N] = 0.0;
    lambda[N] = 1.0;
    m_slope[N] = 3.0 * (m_y[N] - m_y[N - 1]) / m_h[N - 1];
    for (int j = 1; j <= N; ++j) {
        if (std::fabs(diagonal[j - 1]) <= kMinPivot)
            return;
        mu[j - 1] /= diagonal[j - 1];
        m_slope[j - 1] /= diagonal[j - 1];
        diagonal[j] -= mu[j - 1] * lambda[j];
        m_slope[j] -= lambda[j] * m_slope[j - 1];
    }
    if (std::fabs(diagonal[N]) <= kMinPivot)
        return;
    m_slope[N] /= diagonal[N];
    for (int k = N - 1; k >= 0; --k)
        m_slope[k] -= m_slope[k + 1] * mu[k];
    m_valid = true;
}

double CubicSpline::value(double t) const
{
    const int N = m_intervals;
    int n = 0;
    if (t < m_x[0]) {
        n = 0;
    } else if (t > m_x[N]) {
        n = N - 1;
    } else {
        // A position on an inner knot takes the piece that ends there: with knots 0, 1, 2, t = 1
        // gives n = 0.
        for (int j = 1; j <= N; ++j) {
            if (m_x[j] >= t) {
                n = j - 1;
                break;
            }
        }
    }
    const double A = t - m_x[n], B = m_x[n + 1] - t, H = m_h[n];
    // Knots (0,0), (1,1), (2,0) get slopes 1.5, 0, -1.5; at t = 0.5 this gives 0.5 + 0.125 * 1.5 =
    // 0.6875.
    return ((3 * B * B - 2 * B * B * B / H) * m_y[n] + (3 * A * A - 2 * A * A * A / H) * m_y[n + 1]
            + (H * B * B - B * B * B) * m_slope[n] - (H * A * A - A * A * A) * m_slope[n + 1])
           / (H * H);
}

bool CubicSpline::evaluate(int count, const double *positions, double *out) const
{
    if (!m_valid || count < 1 || !positions || !out)
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = value(positions[i]);
    return true;
}
