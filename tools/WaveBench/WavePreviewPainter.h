#pragma once
#include "WaveGroup.h"
#include <QString>
#include <vector>

class QPainter;

// Draws a waveform or a dot mode's sequence of waveforms: title, voltage and
// time grids, axes, the curve (alternating red and blue per waveform, "CH"
// boxes under marked separators) and node numbers. Every loop is bounded by
// the picture's size.
class WavePreviewPainter
{
public:
    struct Scale
    {
        bool hasPoints = false;
        float base = 0;     // voltage of the first point
        double pv = 0;      // pixels per volt
        double pt = 0;      // pixels per microsecond; 0 when no node has a time
    };

    static constexpr double kGridVolts = 4.1015625;   // 100 raw units

    static Scale scale(const std::vector<PreviewPoint> &points, int width, int height);
    static void paint(QPainter &painter, int width, int height, const std::vector<PreviewPoint> &points,
                      const QString &title);
};
