#pragma once
#include "Control_Poinr.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// An ink-curve file ("RIP/Config/CurveData.bin" or a scheme's ".bin"): the
// header "CURV" "E", six curves of 256 output levels (binary64), six control
// point lists and the nine ink limits, all little-endian.
class InkCurveFile
{
public:
    static constexpr int kChannels = 6;
    static constexpr int kLevels = 256;
    static constexpr int kMaxPoints = 256;
    static constexpr int kLimits = 9;
    static constexpr int kHeaderBytes = 12;
    static constexpr int kDefaultFileBytes = 13026; // defaults, 21 points per channel

    enum class Load {
        Loaded,        // the whole file
        LimitsMissing, // curves and points read, the file ends before the limits
        Missing,       // no file: defaults
        BadHeader,     // not a curve file: defaults
        Damaged,       // cut short or an impossible count or level: defaults
    };

    InkCurveFile(); // identity curves, 21 shown points per channel, default limits

    double curves[kChannels][kLevels];
    double positions[kLevels]; // the input axis, 0..255
    std::vector<Control_Poinr> points[kChannels];
    double limits[kLimits];

    // One channel back to the identity with its 21 default points.
    void resetChannel(int channel);
    static std::vector<Control_Poinr> defaultPoints();
    static const double kDefaultLimits[kLimits];

    // Reads the file; anything but Loaded and LimitsMissing leaves every
    // value at its default, and a damaged file is logged.
    Load load(const QString &path);
    bool wasDamaged() const { return m_damaged; }
    // Writes the whole file through a temporary file and a rename. A file
    // that was found damaged at load is kept aside as "<name>.bad-<time>".
    bool save(const QString &path);
    QByteArray toBytes() const;

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    void setDefaults();

    bool m_damaged = false;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
};
