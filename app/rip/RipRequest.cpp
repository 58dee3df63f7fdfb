/*
 * Turns a request's text fields into numbers and decides which files may be ripped, where the PRN
 * goes and when a finished job becomes a print task.
 */
#include "RipRequest.h"

#include <QFileInfo>

RipRequest RipRequest::fromMap(const QMap<QString, QString> &map)
{
    RipRequest r;
    const auto positive = [&map](const char *key) {
        const QString text = map.value(QLatin1String(key));
        const float v = text.toFloat();
        return !text.isEmpty() && v > 0 ? v : 0.0f;
    };
    r.height = positive("Height");
    r.width = positive("Width");
    const QString mode = map.value(QStringLiteral("Mode"));
    // Folds the number to 0 or 1: "3" gives 1, while "-2" and "1.5", which is no integer, give 0.
    r.mode = !mode.isEmpty() && mode.toInt(nullptr, 10) > 0 ? 1 : 0;
    r.rotate = map.contains(QStringLiteral("Rotate")) ? map.value(QStringLiteral("Rotate")).toInt(nullptr, 10) : 0;
    return r;
}

QString RipRequest::prnPathFor(const QString &picture)
{
    const QFileInfo info(picture);
    // Drops the last suffix only: a.b.tif gives a.b.prn.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn");
}

bool RipRequest::isRippablePicture(const QString &path)
{
    static const QStringList suffixes = {"tif", "tiff", "jpg", "jpeg", "png", "bmp", "pdf"};
    const QFileInfo info(path);
    // isFile() follows links, so a link to a picture needs its own test to be turned away.
    return !path.isEmpty() && info.isFile() && !info.isSymLink()
           && suffixes.contains(info.suffix(), Qt::CaseInsensitive);
}

bool RipRequest::remoteJobMakesTask(bool result, int mode)
{
    return result && mode != 1;
}

bool RipRequest::canvasJobMakesTask(int mode, const QString &prnPath)
{
    return mode == 0 && !prnPath.isEmpty() && QFileInfo(prnPath).isFile();
}
