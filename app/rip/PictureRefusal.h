#pragma once
#include <QString>

// How a refused picture is told, the same on every road: a lead, then why,
// in the words the one judge of pictures gives (PictureCheck): the RIP
// dialog's preview area, the MainTop page, the layout canvas and a peer's
// answer to its download.
class PictureRefusal
{
public:
    // The lead translated, for the windows.
    static QString forOperator(const QString &why);
    // The lead as it stands, for a peer's answer.
    static QString forPeer(const QString &why);
};
