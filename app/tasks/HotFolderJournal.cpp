/*
 * Turns the journal file into a list of jobs at construction; after that each change edits the
 * list in memory and ends in save(), which rebuilds the whole text and writes it when it differs
 * from what the file holds. Jobs are addressed by number, given out afresh from 1 at each start,
 * so a number means nothing to the next run. Pointers handed out by the lookups point into the
 * list and hold only until it next gains or loses a job. The counting of attempts sits in move(),
 * with the start, the orderly end and setAsideDiedOn() working on the same count.
 */
#include "HotFolderJournal.h"

#include "AtomicFile.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace {

using State = HotFolderJournal::State;

// As the file names them, in the order of State.
constexpr const char *kStateNames[] = {"arriving", "owed",    "listed", "printing", "ripping",
                                       "printed",  "kept",    "refused", "withdrawn"};
// The table is indexed by the value of State, so a new state needs its name at the same position;
// the assertion catches a wrong count but not a wrong order.
static_assert(std::size(kStateNames) == std::size_t(State::Withdrawn) + 1, "a name for each state");

// '%' is escaped along with the separators so that a name holding the text "%09" does not come
// back as a tab: "a%09b" is written as "a%2509b".
QByteArray encodePath(const QString &path)
{
    QByteArray out;
    for (const char c : path.toUtf8()) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\t': out += "%09"; break;
        case '\n': out += "%0A"; break;
        case '\r': out += "%0D"; break;
        default: out += c;
        }
    }
    return out;
}

// After a stamp: the attempts noted.
constexpr char kDiedMark[] = " died:";

bool isAttempt(State state)
{
    return state == State::Printing || state == State::Ripping;
}

// Printed is not among these: its file is still to be removed, so admit() and dropGone() must
// leave that job in the list.
bool isOutcome(State state)
{
    return state == State::Kept || state == State::Refused || state == State::Withdrawn;
}

FileStamp stampOf(const QString &path)
{
    return FileStamp::of(QFile::encodeName(path).toStdString());
}

} // namespace

HotFolderJournal::HotFolderJournal(const QString &file)
    : m_file(file)
{
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = in.readAll();
    for (const QByteArray &raw : content.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.trimmed().isEmpty())
            continue;
        Job job;
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 1) {
            job.path = QString::fromUtf8(line.trimmed());
        } else {
            // A line of two fields lacks a path or a stamp and is treated like an unknown state
            // name.
            const int state = fields.size() < 3 ? -1 : [&] {
                for (std::size_t i = 0; i < std::size(kStateNames); ++i)
                    if (fields.at(0) == kStateNames[i])
                        return int(i);
                return -1;
            }();
            if (state < 0) {
                XLOG_ERROR(QStringLiteral("Hot folder journal line not understood, left out: ") + QString::fromUtf8(line));
                continue;
            }
            job.state = State(state);
            QByteArray stamp = fields.at(1);
            if (const int mark = stamp.lastIndexOf(kDiedMark); mark >= 0) {
                bool ok = false;
                // sizeof counts the terminating zero, hence the 1 taken off: the mark is 6
                // characters long and the number starts at mark + 6.
                const int died = stamp.mid(mark + int(sizeof kDiedMark) - 1).toInt(&ok);
                // An unreadable or negative number counts as no attempt; a larger one is capped at
                // the count that already sets the job aside.
                job.died = ok && died > 0 ? std::min(died, kMostDeaths) : 0;
                stamp.truncate(mark);
            }
            job.file = FileStamp::fromText(stamp.toStdString());
            // Cut from the whole line behind the second tab, so an unescaped tab in a path does
            // not shorten it. fields.at(1) still has the died mark, since only the copy in stamp
            // was truncated, and so gives the right length.
            job.path = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(fields.at(0).size() + fields.at(1).size() + 2)));
            // The last run's tasks and RIPs went with it.
            if (job.state == State::Listed || job.state == State::Printing || job.state == State::Ripping)
                job.state = State::Owed;
            // What has no file to tell it by is still arriving.
            if (!job.file.exists() && job.state != State::Arriving)
                job.state = State::Arriving;
            // Tested after the changes of state above, so a job sent back to arriving loses its
            // count too, while one that was printing with " died:1" becomes owed and keeps the 1.
            if (job.state == State::Arriving || isOutcome(job.state))
                job.died = 0;
        }
        if (job.path.isEmpty() || !QDir::isAbsolutePath(job.path))
            continue;
        job.number = ++m_last;
        m_jobs << job;
    }
    // Written again only as this run holds it.
    m_saved = content;
    // Puts the changed states and the dropped lines into the file at once; nothing is written when
    // the text comes out the same.
    save();
}

HotFolderJournal::~HotFolderJournal()
{
    endAttempts();
}

QString HotFolderJournal::stateName(State state)
{
    return QLatin1String(kStateNames[int(state)]);
}

bool HotFolderJournal::waitsToBeSent(State state)
{
    return state == State::Arriving || state == State::Owed || state == State::Listed;
}

// The folder is compared as text with an absolute path, so it must be given absolute and without a
// slash at its end.
QStringList HotFolderJournal::owedPaths(const QString &folder) const
{
    QStringList paths;
    for (const Job &j : m_jobs)
        if (j.state == State::Owed && (folder.isEmpty() || QFileInfo(j.path).absolutePath() == folder))
            paths << j.path;
    return paths;
}

const HotFolderJournal::Job *HotFolderJournal::job(quint64 number) const
{
    for (const Job &j : m_jobs)
        if (j.number == number)
            return &j;
    return nullptr;
}

HotFolderJournal::Job *HotFolderJournal::find(quint64 number)
{
    return const_cast<Job *>(job(number));
}

// Keeps the count of attempts in step with the state. Owed to Ripping makes 0 into 1; if the
// program dies there, the next start finds the job owed with 1, keeps it through Listed, and the
// second attempt makes it 2. Any end the program lives through, back to waiting or on to an
// outcome, sets it to 0. Moving between two attempt states never adds one.
void HotFolderJournal::move(Job &job, State state)
{
    // A picture's RIP that has ended: its print is not a decode of the file.
    if (job.state == State::Ripping && state == State::Printing && job.died > 0)
        --job.died;
    else if (isAttempt(state) && !isAttempt(job.state))
        ++job.died;
    else if (!isAttempt(state) && (isAttempt(job.state) || !waitsToBeSent(state)))
        job.died = 0;
    job.state = state;
}

const HotFolderJournal::Job *HotFolderJournal::jobOfTask(const QString &taskId) const
{
    // Jobs without a task carry an empty id, so an empty one must match none.
    if (taskId.isEmpty())
        return nullptr;
    for (const Job &j : m_jobs)
        if (j.taskId == taskId && (j.state == State::Listed || j.state == State::Printing))
            return &j;
    return nullptr;
}

const HotFolderJournal::Job *HotFolderJournal::waitingAt(const QString &path) const
{
    for (const Job &j : m_jobs)
        if (j.path == path && waitsToBeSent(j.state))
            return &j;
    return nullptr;
}

bool HotFolderJournal::holds(const QString &path) const
{
    for (const Job &j : m_jobs)
        if (j.path == path)
            return true;
    return false;
}

// A job still arriving has no stamp and never matches, so holds() can be true for a path where
// this is false.
bool HotFolderJournal::knows(const QString &path, const FileStamp &file) const
{
    for (const Job &j : m_jobs)
        if (j.path == path && j.file.exists() && j.file.sameFileAnyMount(file))
            return true;
    return false;
}

// A repeated sighting gets the number of the job already waiting, whose state is left as it is,
// even when owed or listed.
quint64 HotFolderJournal::arrive(const QString &path)
{
    if (const Job *waiting = waitingAt(path))
        return waiting->number;
    Job job;
    job.number = ++m_last;
    job.path = path;
    m_jobs << job;
    save();
    return job.number;
}

// Looks for the same file first, then clears old outcomes of the name, then hands the file to the
// waiting job or appends a new one. A changed file whose earlier job is printing, ripping or
// printed gets a job of its own, because waitingAt() passes over those states.
HotFolderJournal::Admission HotFolderJournal::admit(const QString &path, const FileStamp &file, quint64 *number)
{
    for (const Job &j : m_jobs)
        if (j.path == path && j.file.exists() && j.file.sameFileAnyMount(file)) {
            if (number)
                *number = j.number;
            return Admission::Known;
        }
    // An outcome of another file of the name is no more.
    for (auto it = m_jobs.begin(); it != m_jobs.end();)
        it = isOutcome(it->state) && it->path == path ? m_jobs.erase(it) : std::next(it);
    Admission admission = Admission::New;
    Job *job = nullptr;
    if (const Job *waiting = waitingAt(path)) {
        job = find(waiting->number);
        // Taken as it was being written, or written again before its send.
        if (job->state != State::Arriving)
            admission = Admission::Replaced;
        else
            job->state = State::Owed;
        // The attempts noted were made on the earlier content.
        job->died = 0;
    } else {
        m_jobs << Job{++m_last, path, {}, State::Owed, {}};
        // Taken after the append, which may move the list's elements.
        job = &m_jobs.last();
    }
    job->file = file;
    if (number)
        *number = job->number;
    save();
    return admission;
}

void HotFolderJournal::list(quint64 number, const QString &taskId)
{
    if (Job *j = find(number)) {
        move(*j, State::Listed);
        j->taskId = taskId;
        save();
    }
}

// The stamp is that of the file as sent, and goes out in the same save as the attempt that move()
// counts.
void HotFolderJournal::send(quint64 number, const FileStamp &file)
{
    if (Job *j = find(number)) {
        move(*j, State::Printing);
        j->file = file;
        save();
    }
}

void HotFolderJournal::setState(quint64 number, State state)
{
    if (Job *j = find(number)) {
        move(*j, state);
        // Only owed and listed jobs keep their task id here. Printing set this way drops it,
        // unlike send(), and jobOfTask() then no longer finds the job.
        if (!waitsToBeSent(state) || state == State::Arriving)
            j->taskId.clear();
        // Another content: what the last one did is no more.
        if (state == State::Arriving) {
            j->file = FileStamp();
            j->died = 0;
        }
        save();
    }
}

// Either branch saves once. remove() erases the job, so j must not be used after it.
void HotFolderJournal::close(quint64 number, State outcome, const FileStamp &file)
{
    if (Job *j = find(number)) {
        move(*j, outcome);
        j->file = file;
        j->taskId.clear();
        // A file that is not there keeps nothing to tell it by.
        if (!file.exists())
            remove(number);
        else
            save();
    }
}

void HotFolderJournal::remove(quint64 number)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
        if (it->number == number) {
            m_jobs.erase(it);
            save();
            return;
        }
}

// Jobs owed, listed, under way or printed stay even when their file is not there. Any file found
// at the path keeps the entry, since stamps are not compared.
void HotFolderJournal::dropGone()
{
    const int before = m_jobs.size();
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        const bool gone = (isOutcome(it->state) || it->state == State::Arriving) && !stampOf(it->path).exists();
        it = gone ? m_jobs.erase(it) : std::next(it);
    }
    if (m_jobs.size() != before)
        save();
}

void HotFolderJournal::endAttempts()
{
    bool ended = false;
    for (Job &j : m_jobs)
        if (isAttempt(j.state) && j.died > 0) {
            // Takes back only the attempt under way: a count of 2 that includes one earlier death
            // becomes 1.
            --j.died;
            ended = true;
        }
    if (ended)
        save();
}

// Belongs before the first attempt of a run, because a job on its second attempt carries a count
// of 2 as well and would be closed while it runs.
QStringList HotFolderJournal::setAsideDiedOn()
{
    QStringList paths;
    // Walks a copy, since close() may erase from m_jobs.
    for (const Job &j : QList<Job>(m_jobs))
        if (j.died >= kMostDeaths) {
            paths << j.path;
            close(j.number, State::Refused, stampOf(j.path));
        }
    return paths;
}

void HotFolderJournal::save()
{
    if (m_file.isEmpty())
        return;
    QByteArray text;
    for (const Job &j : m_jobs)
        text += stateName(j.state).toLatin1() + '\t' + QByteArray::fromStdString(j.file.text())
                + (j.died > 0 ? kDiedMark + QByteArray::number(j.died) : QByteArray()) + '\t' + encodePath(j.path)
                + '\n';
    if (text == m_saved)
        return;
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    if (!trelvo::paths::writeFileAtomically(QFile::encodeName(m_file).toStdString(), text.constData(),
                                            std::size_t(text.size()))) {
        // Said once, not again until a write has gone through.
        if (!m_failed)
            XLOG_ERROR(QStringLiteral("The hot folder's jobs could not be kept in ") + m_file);
        m_failed = true;
        return;
    }
    m_failed = false;
    // Updated only after a successful write, so a failed one is tried again at the next save.
    m_saved = text;
}
