#pragma once
#include <QByteArray>
#include <QVector>

struct CmykSource;

// The channel layout and the tags of a CMYK export, from the separations of
// the page's CMYK images in painting order.
struct CmykExportTags
{
    int spots = 0;         // spot channels written after the four process ones
    QByteArray inkNames;   // InkNames (4 + spots NUL-terminated names), empty: no tag
    QByteArray photoshop;  // Photoshop resources, empty: no tag
    QByteArray iccProfile; // ICCProfile, empty: no tag

    // outputProfile: the output profile's bytes, embedded when the page has
    // no CMYK image (which then holds no profile that could disagree).
    static CmykExportTags collect(const QVector<const CmykSource *> &sources, const QByteArray &outputProfile);
    // Bytes the tags add to the file.
    qint64 tagBytes() const { return inkNames.size() + photoshop.size() + iccProfile.size(); }
};
