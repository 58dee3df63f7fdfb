#pragma once
#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <vector>

// The separations of an image read from a separated-colour TIFF: its own
// 8-bit samples with the profile, spot ink names and resources that the CMYK
// export writes back. An ImageItem owns its record; copies get a deep copy.
struct CmykSource
{
    int width = 0;
    int height = 0;
    int channels = 4;   // cyan, magenta, yellow, black, then extra channels
    QByteArray samples; // height x width x channels bytes, pixel-interleaved, top row first
    QByteArray iccProfile; // the file's ICC profile, empty without one
    QStringList inkNames;  // one per extra channel (channel 4 on)
#ifndef PLATE_LAYOUT_D
    bool inkNamesFromFile = false;        // at least one name came from the file
    std::vector<unsigned char> spotFlags; // per extra channel: 1 spot ink, 0 alpha or other
    QVector<QColor> spotColors;           // display colours of the spot channels, in order
    QByteArray photoshopResources;        // the file's image resources, unchanged
#endif
};

// What the export asks of a record, in both builds (the debug build's
// record knows no alpha channels, ink-name origin or resources).
namespace CmykSourceInfo {

// Whether extra channel j (source channel 4 + j) is a spot ink; a channel
// the flags do not cover counts as one.
inline bool isSpot(const CmykSource &s, int j)
{
#ifdef PLATE_LAYOUT_D
    Q_UNUSED(s)
    Q_UNUSED(j)
    return true;
#else
    return j >= int(s.spotFlags.size()) || s.spotFlags[std::size_t(j)] != 0;
#endif
}

// The spot channels the record declares.
inline int spotCount(const CmykSource &s)
{
#ifdef PLATE_LAYOUT_D
    return std::max(0, s.channels - 4);
#else
    return int(std::count_if(s.spotFlags.begin(), s.spotFlags.end(), [](unsigned char f) { return f != 0; }));
#endif
}

inline bool inkNamesFromFile(const CmykSource &s)
{
#ifdef PLATE_LAYOUT_D
    Q_UNUSED(s)
    return false;
#else
    return s.inkNamesFromFile;
#endif
}

inline QByteArray photoshopResources(const CmykSource &s)
{
#ifdef PLATE_LAYOUT_D
    Q_UNUSED(s)
    return QByteArray();
#else
    return s.photoshopResources;
#endif
}

} // namespace CmykSourceInfo
