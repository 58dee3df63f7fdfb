#pragma once
#include <QHash>
#include <QString>
#include <QTime>

#include <optional>

// The picture downloads under way ("add_network_picture_file"), each with
// the RIP settings of the command that asked for it, so that downloads that
// overlap are each ripped as their own command said.
class PictureDownloads
{
public:
    struct Settings
    {
        float width = 0;
        float height = 0;
        int rotate = 0;
        int mode = 0;
    };

    // The file the download goes to (in "temp", never one taken), now
    // recorded with its settings.
    QString start(const QString &appDir, const QTime &now, const Settings &settings);
    // The settings of a finished download, forgotten; nothing for a path no
    // download of this list went to.
    std::optional<Settings> take(const QString &path);
    // Forgets downloads whose result never names their path.
    void clear() { m_pending.clear(); }
    int pendingCount() const { return m_pending.size(); }

private:
    QHash<QString, Settings> m_pending;
};
