#pragma once
#include "FileStamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The jobs of one hot folder, each from the moment its watcher first sees
// its file until its outcome, kept in a file of the program's own (written
// whole through a temporary file, at every change) so that no end, restart
// or crash loses one. A job is one file: its canonical path and what
// identifies the file (size, write and change times, inode; not the device
// number, which a share mounted again changes). A file
// changed in any way after its job took it is the next job of its name,
// unless its job was not sent yet: then the job takes the file as it is
// now, and one name never has two jobs waiting. Every part of the program
// that asks which files were taken asks this journal: the watcher, the task
// list, the send, the removal and the start.
//
// A job leaves at its outcome (printed and removed, ripped, gone before its
// turn); the outcomes whose file stays are kept while that file does, so
// that the same file is never taken again: printed but not removable,
// refused, or taken off the task list by the operator.
//
// Its RIP or its send is noted before it starts, and the note goes at the
// attempt's end or the program's orderly end: a note the next start finds
// is an attempt the program died in. Such a job is taken again once; one
// the program died on twice is set aside as refused, so that no file makes
// the program die at every start.
//
// The file holds one job a line, oldest first: its state, its stamp
// (FileStamp::text, followed by " died:N" while N attempts are noted) and
// its path ('%', tab and line ends as %25, %09, %0A, %0D), separated by
// tabs. A line that is a path alone (the jobs a watcher owed, as older runs
// kept them) is a job whose file was still arriving.
class HotFolderJournal
{
public:
    enum class State {
        Arriving,  // seen, not yet whole: no stamp
        Owed,      // whole, not a task (nor ripping) yet
        Listed,    // a task of the task list names it
        Printing,  // sent to the board
        Ripping,   // an image whose RIP runs
        Printed,   // printed; its file is still to be removed
        Kept,      // printed; its file could not be removed
        Refused,   // refused with a word the operator saw
        Withdrawn, // taken off the task list by the operator
    };
    struct Job
    {
        quint64 number = 0; // its place in the order the jobs came
        QString path;
        FileStamp file; // as taken; none while arriving
        State state = State::Arriving;
        QString taskId; // the task naming it in this run
        int died = 0;   // attempts noted and not ended: those the program died in, and the one under way
    };
    enum class Admission {
        Known,    // this very file is a job, or the outcome of one, already
        New,      // a job to be listed (or ripped)
        Replaced, // a job not sent yet takes the file as it is now
    };

    // Reads what the last run left (an empty name: kept in memory only).
    // Tasks and RIPs of the last run are gone: their jobs are owed again.
    explicit HotFolderJournal(const QString &file = QString());
    // An orderly end: the attempts under way did not end the program.
    ~HotFolderJournal();
    HotFolderJournal(const HotFolderJournal &) = delete;
    HotFolderJournal &operator=(const HotFolderJournal &) = delete;

    // The attempts a job may end the program in before it is set aside.
    static constexpr int kMostDeaths = 2;

    const QList<Job> &jobs() const { return m_jobs; }
    const Job *job(quint64 number) const;
    const Job *jobOfTask(const QString &taskId) const;
    // The job waiting at the path to be sent (arriving, owed or listed).
    const Job *waitingAt(const QString &path) const;
    // Whether a job (or an outcome) names the path at all.
    bool holds(const QString &path) const;
    // Whether this very file is a job or an outcome.
    bool knows(const QString &path, const FileStamp &file) const;
    static bool waitsToBeSent(State state);
    // The paths of the jobs owed (to be listed or ripped), in their order;
    // those of the folder only, when one is named.
    QStringList owedPaths(const QString &folder = QString()) const;

    // A file seen new or changed: its job, a new one arriving unless one
    // waits to be sent at the path.
    quint64 arrive(const QString &path);
    // The file found whole: see Admission. The number of its job.
    Admission admit(const QString &path, const FileStamp &file, quint64 *number = nullptr);

    void list(quint64 number, const QString &taskId);
    void send(quint64 number, const FileStamp &file);
    void setState(quint64 number, State state);
    // Its outcome, the file kept as it is now (printed but not removable,
    // refused, withdrawn).
    void close(quint64 number, State outcome, const FileStamp &file);
    // Its outcome, nothing left of it to keep.
    void remove(quint64 number);
    // The outcomes whose file is gone, and the arrivals whose file went
    // before it was whole.
    void dropGone();
    // The program ends in order: its attempts under way are not deaths.
    void endAttempts();
    // The jobs the program died on kMostDeaths times, closed as refused
    // with their file as it is now; their paths.
    QStringList setAsideDiedOn();

private:
    Job *find(quint64 number);
    // The state a job moves to; an attempt begun is noted, one ended forgotten.
    static void move(Job &job, State state);
    void save();
    static QString stateName(State state);

    QString m_file;
    QList<Job> m_jobs;
    quint64 m_last = 0;
    QByteArray m_saved; // what the file holds
    bool m_failed = false;
};
