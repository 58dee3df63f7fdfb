#pragma once
#include <QImage>
#include <QTransform>

#include <vector>

struct CmykSource;

// One CMYK image over the rows of a strip: where its separations go back
// in place of the colours its rendering was converted to.
struct CmykPlacement
{
    const CmykSource *source = nullptr;
    QTransform toItem;   // export pixel to item mm
    QTransform toSource; // export pixel to source pixel
    double itemWidthMM = 0;
    double itemHeightMM = 0;
    int x0 = 0, x1 = -1; // columns of the image's box, in export pixels
    int y0 = 0, y1 = -1; // rows
    // Coverage of what is painted above the image, from export pixel
    // (overlayX, overlayY); null when nothing is.
    QImage overlay;
    int overlayX = 0;
    int overlayY = 0;
    // Output channel of every source channel (-1: not written).
    std::vector<int> channelMap;
    // Source channels that are alpha: a source pixel with 0 in one of them
    // is not painted.
    std::vector<int> alphaChannels;

    // Channel map for a page with spots spot channels.
    void mapChannels(int spots);
};
