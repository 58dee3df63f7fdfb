#pragma once
#include "FileStamp.h"
#include "HotFolderJournal.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

// The image hot folder: image files ("bmp", "tif", "tiff", "jpg", "jpeg",
// "png", any letter case; not the previews of print files) that appear in
// the folder itself, or change there,
// become jobs for the RIP once their size is above 0 and has held over three
// looks; the folder's journal keeps each from the moment it is seen until
// its RIP has ended. The files present when watching starts are old, unless
// the journal holds them (a job the last run did not see through). A file
// not ready after kGiveUpMs is left until it changes. A folder that is not
// there is looked for again at every look, where the finder says it is now;
// meanwhile its jobs wait.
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
    // The preview the task list writes beside a print file ("<file>.prn.bmp"):
    // the program's own, never a picture to rip.
    static bool isPrintFilePreview(const QString &fileName);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setCheckInterval(int ms);

    // Where the folder is now; empty when it names none.
    using FolderFinder = std::function<QString()>;

    // Where the folder's jobs are kept (set before the first start); in
    // memory only without a file.
    void setJournalFile(const QString &file) { m_journal = std::make_unique<HotFolderJournal>(file); }
    HotFolderJournal &journal() { return *m_journal; }
    // Without a finder the folder is looked for under its own name only.
    void start(bool enabled, const QString &folder, FolderFinder finder = {});
    void stop();

    bool isEnabled() const { return m_enabled; }
    // The files measured until they are ready.
    QStringList candidates() const { return m_candidates.keys(); }

signals:
    // A job owed, to be ripped: again at every look until its RIP runs.
    void sigNewFile(const QString &srcPath);
    // At start: an image whose RIP the program died in twice, set aside as refused.
    void sigJobSetAside(const QString &path);
    // The folder, found before, cannot be read: once until it can again.
    void sigFolderAway(const QString &folder);
    // At start: a picture waiting in the folder the path named before; kept, not ripped.
    void sigJobElsewhere(const QString &path);

public slots:
    void onDirectoryChanged(const QString &path);
    // One look: scan, measure each candidate, hand over the jobs owed.
    void onCheckTick();

private:
    struct RipCandidate
    {
        qint64 lastSize = -1;
        int stableCount = 0;
        QDateTime firstSeen;
    };
    // The folder's image files, links of the folder resolved.
    QStringList imageFiles() const;
    void scan();
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    static FileStamp stampOf(const QString &path);

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_checkTimer = nullptr;
    QString m_folder;
    bool m_enabled = false;
    bool m_folderAway = false;
    QSet<QString> m_toldElsewhere; // the jobs of a folder named before, said
    QMap<QString, RipCandidate> m_candidates;
    QHash<QString, FileStamp> m_seen; // each image of the folder as last looked at
    FolderFinder m_finder;
    std::function<QDateTime()> m_clock;
    std::unique_ptr<HotFolderJournal> m_journal;
};
