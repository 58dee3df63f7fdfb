#pragma once
#include "HotFolderJobs.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// The image hot folder: image files ("bmp", "tif", "tiff", "jpg", "jpeg",
// "png", any letter case) that appear in the folder itself are announced for
// the RIP once their size is above 0 and has held over three looks. The files
// present when watching starts are old. A file not ready after kGiveUpMs is
// dropped until it leaves the folder and comes back. A folder that is not
// there is looked for again at every look, where the finder says it is now.
// The images not yet seen through (not announced yet, or announced and their
// RIP not ended) are kept in a jobs file: at the program's next start they
// are not counted as present but taken again.
class AutoRipWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckMs = 500;
    static constexpr qint64 kGiveUpMs = 5 * 60 * 1000;

    explicit AutoRipWatcher(QObject *parent = nullptr);
    ~AutoRipWatcher() override;

    static const QStringList &imageSuffixes();
    static bool isImageFile(const QString &fileName);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setCheckInterval(int ms);

    // Where the folder is now; empty when it names none.
    using FolderFinder = std::function<QString()>;

    // Where the images owed are kept; what the last run left there is taken
    // at the first start after it (set before that start).
    void setJobsFile(const QString &file);
    // Without a finder the folder is looked for under its own name only.
    void start(bool enabled, const QString &folder, FolderFinder finder = {});
    void stop();
    // Takes the file up again (the RIP was busy).
    void requeueFile(const QString &path);
    // The RIP of an announced image has ended (done, failed or refused).
    void ripEnded(const QString &path);

    bool isEnabled() const { return m_enabled; }
    QStringList candidates() const { return m_candidates.keys(); }

signals:
    void sigNewFile(const QString &srcPath);

public slots:
    void onDirectoryChanged(const QString &path);
    // One look: scan, then measure each candidate.
    void onCheckTick();

private:
    struct RipCandidate
    {
        qint64 lastSize = -1;
        int stableCount = 0;
        QDateTime firstSeen;
    };
    QSet<QString> imageFiles() const;
    void scan();
    void keepJobs();
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_checkTimer = nullptr;
    QString m_folder;
    bool m_enabled = false;
    QMap<QString, RipCandidate> m_candidates;
    QSet<QString> m_taken;
    QSet<QString> m_seen;
    QSet<QString> m_baseline;
    QSet<QString> m_ripping; // announced, their RIP not ended
    HotFolderJobs m_jobs;
    QStringList m_lastRunJobs; // taken at the first start
    FolderFinder m_finder;
    std::function<QDateTime()> m_clock;
};
