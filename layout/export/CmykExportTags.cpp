/*
 * Scans the images' separations to settle how many spot channels the export has, then fills the
 * tags that depend on that count and picks an ICC profile last. The count is the largest of any
 * image, and ink names and Photoshop resources are set only when it is above zero.
 */
#include "CmykExportTags.h"

#include "CmykSource.h"

#include <QStringList>

#include <algorithm>

CmykExportTags CmykExportTags::collect(const QVector<const CmykSource *> &sources, const QByteArray &outputProfile)
{
    CmykExportTags tags;
    bool namesFromFile = false;
    QStringList names;
    for (const CmykSource *s : sources) {
        tags.spots = std::max(tags.spots, CmykSourceInfo::spotCount(*s));
        if (!CmykSourceInfo::inkNamesFromFile(*s))
            continue;
        namesFromFile = true;
        for (int j = 0; j + 4 < s->channels && j < s->inkNames.size(); ++j) {
            const QString &name = s->inkNames.at(j);
            if (CmykSourceInfo::isSpot(*s, j) && !name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    if (tags.spots > 0 && namesFromFile) {
        // Exactly one name per written channel.
        names = names.mid(0, tags.spots);
        // With three spots and one known name, the other two become Spot2 and Spot3.
        while (names.size() < tags.spots)
            names.append(QStringLiteral("Spot%1").arg(names.size() + 1));
        const QStringList all = QStringList{"Cyan", "Magenta", "Yellow", "Black"} + names;
        for (const QString &name : all)
            tags.inkNames += name.toUtf8() + '\0';
    }
    if (tags.spots > 0) {
        for (const CmykSource *s : sources) {
            const QByteArray block = CmykSourceInfo::photoshopResources(*s);
            if (!block.isEmpty()) {
                tags.photoshop = block;
                break;
            }
        }
    }
    // One profile for every CMYK image, or none.
    bool conflict = false;
    // The first profile found is the reference, and images without one are passed over. A single
    // different profile clears the tag; outputProfile steps in only when there are no images at
    // all.
    for (const CmykSource *s : sources) {
        if (s->iccProfile.isEmpty())
            continue;
        if (tags.iccProfile.isEmpty())
            tags.iccProfile = s->iccProfile;
        else if (s->iccProfile != tags.iccProfile)
            conflict = true;
    }
    if (conflict)
        tags.iccProfile.clear();
    else if (sources.isEmpty())
        tags.iccProfile = outputProfile;
    return tags;
}
