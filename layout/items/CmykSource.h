#pragma once
#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QVector>

#include <vector>

// The separations of an image read from a separated-colour TIFF: its own
// 8-bit samples with the profile, spot ink names and resources that the CMYK
// export writes back. An ImageItem owns its record; copies get a deep copy.
struct CmykSource
{
    int width = 0;
    int height = 0;
    int channels = 4;                     // cyan, magenta, yellow, black, then extra channels
    QByteArray samples;                   // height x width x channels bytes, pixel-interleaved, top row first
    QByteArray iccProfile;                // the file's ICC profile, empty without one
    QStringList inkNames;                 // one per extra channel (channel 4 on)
    bool inkNamesFromFile = false;        // at least one name came from the file
    std::vector<unsigned char> spotFlags; // per extra channel: 1 spot ink, 0 alpha or other
    QVector<QColor> spotColors;           // display colours of the spot channels, in order
    QByteArray photoshopResources;        // the file's image resources, unchanged
};
