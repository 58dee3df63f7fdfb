#pragma once
#include <QColor>

// What a page export writes: which area, at which resolution, in which
// colour model.
struct ExportSettings
{
    int region = 0;             // 1: the whole page; anything else: the content bounds
    double dpi = 0;             // 0 or less: the highest image resolution on the page
    double widthMM = 0;         // 0 or less: the region's width
    double heightMM = 0;        // 0 or less: the region's height
    int colorMode = 1;          // 1: CMYK with spot channels; anything else: RGB with alpha
    bool outline = false;       // images as their outlines (always RGB)
    QColor outlineColor = Qt::black;
    double outlineWidthMM = 1.0;
};
