#pragma once
#include <QMap>
#include <QString>

// The main window's rules around the RIP dialog that need no window: the
// values of a UDP text RIP request, which paths such a request may name,
// where its PRN goes, and when a finished job becomes a print task.
struct RipRequest
{
    float width = 0.0f;
    float height = 0.0f;
    int mode = 0;
    int rotate = 0;

    // "Width"/"Height": the number when greater than 0, else 0; "Mode": 1
    // when its integer is greater than 0; "Rotate": its integer (0 when
    // missing or no number).
    static RipRequest fromMap(const QMap<QString, QString> &map);
    // "<absolute folder>/<complete base name>.prn".
    static QString prnPathFor(const QString &picture);
    // A path from a datagram: an existing regular file with a picture or PDF
    // suffix.
    static bool isRippablePicture(const QString &path);

    // A picture named by a remote command: a successful job whose mode is not 1.
    static bool remoteJobMakesTask(bool result, int mode);
    // The layout page's dialog: mode 0 and a PRN file of that name, whatever
    // the result.
    static bool canvasJobMakesTask(int mode, const QString &prnPath);
};
