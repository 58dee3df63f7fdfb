#pragma once
#include "JpegMarkers.h"

#include <QSize>

#include <vector>

class QIODevice;

// How a JPEG's picture is coded, as its segments before its first scan say
// (JpegMarkers), and what Qt's JPEG reader holds to decode it.
class JpegHeader
{
public:
    // Reads from the device's position; what cannot be read stays unknown.
    static JpegHeader read(QIODevice *device);

    // The frame: its marker (0xC0 baseline, 0xC2 progressive …), its size
    // and component count; and how many components the first scan holds.
    int frameMarker = 0;
    QSize size;
    int frameComponents = 0;
    int firstScanComponents = 0;
    std::vector<JpegMarkers::Sampling> sampling; // each component's, where the frame holds them

    // Whether its picture comes in one scan of every component, which
    // libjpeg decodes a few rows at a time. Progressive pictures, and ones
    // whose components come in scans of their own, are held whole while
    // they are decoded, 2 bytes a sample, whatever size they are decoded at.
    bool decodesInOneScan() const;
    // The size Qt's JPEG reader decodes the picture at, asked for it at
    // `scaled`: libjpeg scales by eighths (1/8 at the smallest), and the
    // reader takes the smallest that is not below `scaled` on both sides and
    // holds it whole while it scales it down the rest of the way.
    QSize qtDecodeSize(const QSize &scaled) const;
    // What libjpeg holds to decode a picture that does not come in one
    // scan, whatever size it is decoded at: every component's coefficients
    // whole, 2 bytes each, 64 a block, its blocks rounded up to its
    // sampling. -1 where the frame's components are not known.
    qint64 coefficientBytes() const;
};
