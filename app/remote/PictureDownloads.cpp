/*
 * Keeps the settings of each download under its target path, from start() until take() hands them
 * out once.
 */
#include "PictureDownloads.h"

#include "RemoteFiles.h"

QString PictureDownloads::start(const QString &appDir, const QTime &now, const Settings &settings)
{
    const QString path = RemoteFiles::downloadTarget(appDir, now, [this](const QString &p) { return m_pending.contains(p); });
    m_pending.insert(path, settings);
    return path;
}

std::optional<PictureDownloads::Settings> PictureDownloads::take(const QString &path)
{
    const auto it = m_pending.constFind(path);
    if (it == m_pending.cend())
        return std::nullopt;
    // Copied first, since erasing the entry would leave the iterator dangling.
    const Settings s = it.value();
    m_pending.erase(it);
    return s;
}
