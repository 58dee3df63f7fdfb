#pragma once
#include "HotFolderJobs.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// The print hot folder: "*.prt" and "*.prn" files that other programs drop
// into the folder of the configured path become print tasks. Every tick looks
// at every new file and hands over each one that is ready, in the order they
// came (files found at one look by the time they were made, then by name):
// readable, its size the same at two ticks in a row and as long as its header
// says (a file still being written can be opened here). Each file waits on
// its own: one that goes leaves the queue, one whose size has not changed for
// kGiveUpMs without being ready is dropped, and a dropped file is taken up
// again as soon as its size or time changes. A slow copy is never given up
// while it still grows, and a broken one holds up no other file.
// Mode 2 also hands over, once, the files present when watching starts.
// The files not yet handed over are kept in a jobs file: one the program's
// end caught (still being copied in, waiting for room) is not counted as
// present at the next start but taken as it gets ready.
class AutoPrintMamager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCheckMs = 1000;
    static constexpr qint64 kGiveUpMs = 5 * 60 * 1000;

    explicit AutoPrintMamager(QObject *parent = nullptr);
    AutoPrintMamager(int mode, const QString &path, QObject *parent = nullptr);

    int mode() const { return m_mode; }
    QString path() const { return m_path; }
    QString folder() const { return m_folder; }
    bool isWatching() const { return m_watcher != nullptr; }
    // Whether the file is one of the print files of the folder watched.
    bool takesFile(const QString &path) const;
    QStringList pending() const;

    // The tick's interval (also of a running tick) and the clock (tests
    // shorten and set them).
    void setCheckInterval(int ms);
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Where the files not yet handed over are kept (set before start).
    void setJobsFile(const QString &file) { m_jobs = HotFolderJobs(file); }
    void start();
    // Takes the file up again, to be handed over once it is ready, in its
    // place by arrival: a file still being copied, or one a full task list
    // refused. One refused as it is handed over is ready again at the next
    // tick unless it changes.
    void requeueFile(const QString &path);
    // The program removed the file itself: a file of its name, now or
    // later, is a new one (the folder's change may have been seen with
    // the name still there).
    void forgetFile(const QString &path);

signals:
    void sigNewFile(const QString &path);
    void sigFileList(const QStringList &list);
    // A file not ready for kGiveUpMs is left until it changes.
    void sigFileGivenUp(const QString &path);

public slots:
    void onDirectoryChanged(const QString &path);
    // One tick: every ready file handed over.
    void onFileCheckTimeout();

private:
    struct Pending
    {
        QString path;
        qint64 lastSize = -1;
        int stableCount = 0;
        QDateTime lastChange; // when its size was last seen to change
        quint64 arrival = 0;  // its place in the order the files came
    };
    // What a dropped file looked like when it was given up.
    struct Dropped
    {
        qint64 size = -1;
        QDateTime modified;
    };
    enum class Look { Waiting, Ready, Gone, GivenUp };
    Look look(Pending &p, const QDateTime &at) const;
    void takeUpChangedDropped(const QDateTime &at);
    // Into the queue behind every file that came before it.
    void enqueue(const QString &path, const QDateTime &at);
    quint64 arrivalOf(const QString &path);
    QSet<QString> scan(const QString &folder) const;
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    static bool isComplete(const QString &path);
    // The files owed now into the jobs file.
    void keepJobs();

    QFileSystemWatcher *m_watcher = nullptr;
    QSet<QString> m_known;
    QString m_path;
    QString m_folder;
    int m_mode = 0;
    QTimer *m_checkTimer = nullptr;
    QList<Pending> m_pending;
    QHash<QString, quint64> m_arrivals; // files of the folder by their place in the order they came
    quint64 m_lastArrival = 0;
    const Pending *m_handing = nullptr; // the file being handed over
    QMap<QString, Dropped> m_dropped;
    int m_checkMs = kCheckMs;
    std::function<QDateTime()> m_clock;
    HotFolderJobs m_jobs;
};
