#pragma once
#include "FileStamp.h"
#include "HotFolderJournal.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFileSystemWatcher;
class QTimer;

// The print hot folder: "*.prt" and "*.prn" files that other programs drop
// into the folder of the configured path become print jobs, kept in the
// folder's journal from the moment they are seen until their outcome. Every
// tick looks at every file of the folder (by its canonical path): a file
// new or changed in any way since the last look is measured until it is
// ready, in the order the files came (files found at one look by the time
// they were made, then by name): readable, its size the same at two ticks
// in a row and as long as its header says (a file still being written can
// be opened here). Each file waits on its own: one that goes leaves the
// queue, one whose size has not changed for kGiveUpMs without being ready
// is left until it changes again. A slow copy is never given up while it
// still grows, and a broken one holds up no other file. A ready file the
// journal does not know is a job; every job owed (not yet a task) is handed
// over at every tick until it is one.
// While the folder cannot be read (a share away for a moment, the folder
// renamed) nothing is looked at, taken or handed over: the jobs wait, and
// a file is gone only when its folder is there and the file is not.
// At start, the jobs the last run left without an outcome are handed over
// again in their order; mode 1 leaves the other files present alone, mode 2
// hands them over too.
class AutoPrintMamager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckMs = 1000;
    static constexpr qint64 kGiveUpMs = 5 * 60 * 1000;

    explicit AutoPrintMamager(QObject *parent = nullptr);
    AutoPrintMamager(int mode, const QString &path, QObject *parent = nullptr);
    ~AutoPrintMamager() override;

    int mode() const { return m_mode; }
    QString path() const { return m_path; }
    // The folder watched, links resolved.
    QString folder() const { return m_folder; }
    bool isWatching() const { return m_watcher != nullptr; }
    // Watched, and the folder cannot be read now: its jobs wait, none is gone.
    bool isFolderAway() const;
    // The files measured until they are ready, in the order they came.
    QStringList pending() const;

    // The tick's interval (also of a running tick) and the clock (tests
    // shorten and set them).
    void setCheckInterval(int ms);
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Where the folder's jobs are kept (set before start); in memory only
    // without a file.
    void setJournalFile(const QString &file) { m_journal = std::make_unique<HotFolderJournal>(file); }
    HotFolderJournal &journal() { return *m_journal; }
    void start();

signals:
    // A job owed, to become a task: again at every tick until it is one.
    void sigNewFile(const QString &path);
    // At start: the jobs owed, in their order (those the last run left, and
    // in mode 2 the files present).
    void sigFileList(const QStringList &list);
    // A file not ready for kGiveUpMs is left until it changes.
    void sigFileGivenUp(const QString &path);
    // At start: a job the last run left whose file is gone (it has left the journal).
    void sigJobGone(const QString &path);
    // At start: a job the last run printed whose file is still to go.
    void sigJobPrinted(const QString &path);
    // At start: a job whose send the program died in twice, set aside as refused.
    void sigJobSetAside(const QString &path);
    // The folder cannot be read: once until it can again.
    void sigFolderAway(const QString &folder);
    // At start: a job waiting in the folder the path named before; kept, not printed.
    void sigJobElsewhere(const QString &path);

public slots:
    void onDirectoryChanged(const QString &path);
    // One tick: the folder looked at, every ready file taken, every job owed handed over.
    void onFileCheckTimeout();

private:
    struct Pending
    {
        QString path;
        quint64 job = 0; // its place in the journal
        qint64 lastSize = -1;
        int stableCount = 0;
        QDateTime lastChange; // when its size was last seen to change
    };
    enum class Look { Waiting, Ready, Gone, GivenUp };
    Look look(Pending &p, const QDateTime &at) const;
    // What changed since the last look is measured.
    void scan();
    // Into the queue behind every file that came before it.
    void enqueue(const QString &path, const QDateTime &at);
    bool isPending(const QString &path) const;
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    static bool isComplete(const QString &path);
    // Whether the folder is the root of a mount (on another device than its parent).
    static bool isMountRoot(const QString &folder);
    static FileStamp stampOf(const QString &path);

    QFileSystemWatcher *m_watcher = nullptr;
    QString m_path;
    QString m_folder;
    int m_mode = 0;
    QTimer *m_checkTimer = nullptr;
    QList<Pending> m_pending;
    QHash<QString, FileStamp> m_seen; // each file of the folder as last looked at
    bool m_folderGone = false;
    bool m_mountRoot = false; // the folder is where a share or disk is mounted
    int m_checkMs = kCheckMs;
    std::function<QDateTime()> m_clock;
    std::unique_ptr<HotFolderJournal> m_journal;
};
