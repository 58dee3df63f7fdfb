/*
 * Keeps two files under temporary names until they can be renamed as a pair. create() opens each,
 * the owner writes through fd(), and commit() closes both, lets chooseNames() settle the names and
 * moves the files with place(). A descriptor of -1 and an empty m_temp entry mean nothing is left
 * to clean up, so discard() can run after any step.
 */
#include "PrnHalfPair.h"

#include "NumberedFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

PrnHalfPair::PrnHalfPair(const QString &firstPath, const QString &secondPath)
    : m_final{firstPath, secondPath}
{
}

PrnHalfPair::~PrnHalfPair()
{
    discard();
}

bool PrnHalfPair::create(Half half)
{
    // Unique within the process and across processes; the mode follows the
    // umask like any print file.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = QFile::encodeName(m_final[half]) + "." + QByteArray::number(::getpid()) + "-"
                                + QByteArray::number(counter.fetch_add(1)) + ".part";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_temp[half] = name;
            m_fd[half] = fd;
            return true;
        }
        // Only a taken name is worth another try, as the counter makes the next one different;
        // other errors end the attempt.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void PrnHalfPair::discard()
{
    for (int i = 0; i < 2; ++i) {
        if (m_fd[i] >= 0)
            ::close(m_fd[i]);
        m_fd[i] = -1;
        if (!m_temp[i].isEmpty())
            ::unlink(m_temp[i].constData());
        m_temp[i].clear();
    }
}

namespace {

// "<folder>/<complete base name>_<n>.<suffix>".
QString numbered(const QString &path, int n)
{
    const QFileInfo info(path);
    return NumberedFile::name(info.absolutePath() + QLatin1Char('/') + info.completeBaseName(), n,
                              QLatin1Char('.') + info.suffix());
}

// Moves temp to its final name: over the file there only when replace (a
// cut's own half); else only while the name is still free.
bool place(const QByteArray &temp, const QByteArray &final, bool replace)
{
    if (replace)
        return std::rename(temp.constData(), final.constData()) == 0;
    // link() fails when the name exists, where rename() would overwrite, so a file that turned up
    // after chooseNames() looked is kept.
    if (::link(temp.constData(), final.constData()) != 0)
        return false;
    ::unlink(temp.constData());
    return true;
}

} // namespace

bool PrnHalfPair::chooseNames(const OwnFile &ownFile, bool replace[2])
{
    // Each try numbers the wanted names, not m_final, which the try before has overwritten;
    // otherwise numbers would pile up as "_1_2".
    const QString wanted[2] = {m_final[First], m_final[Second]};
    for (int n = 0; n <= kMaxNameTries; ++n) {
        bool free = true;
        for (int i = 0; i < 2 && free; ++i) {
            const QString name = n ? numbered(wanted[i], n) : wanted[i];
            replace[i] = NumberedFile::isTaken(name);
            // An earlier cut's own file counts as free under numbered names too, so "_1" is used
            // again instead of moving on to "_2".
            free = !replace[i] || (ownFile && ownFile(name));
            m_final[i] = name;
        }
        if (free)
            return true;
    }
    m_final[First] = wanted[First];
    m_final[Second] = wanted[Second];
    return false;
}

bool PrnHalfPair::commit(const OwnFile &ownFile)
{
    bool ok = m_fd[First] >= 0 && m_fd[Second] >= 0;
    for (int i = 0; i < 2; ++i) {
        // Some file systems report a failed write only here.
        if (m_fd[i] >= 0 && ::close(m_fd[i]) != 0)
            ok = false;
        m_fd[i] = -1;
    }
    bool replace[2] = {false, false};
    if (!ok || !chooseNames(ownFile, replace)) {
        discard();
        return false;
    }
    const QByteArray first = QFile::encodeName(m_final[First]);
    const QByteArray second = QFile::encodeName(m_final[Second]);
    // The earlier first half stays reachable until the second is in place.
    const QByteArray backup = m_temp[First] + ".old";
    // A second link keeps the earlier half's data alive when the rename below takes over its name.
    // Where linking fails, the commit goes on without a backup.
    const bool backedUp = replace[First] && ::link(first.constData(), backup.constData()) == 0;
    if (!place(m_temp[First], first, replace[First])) {
        if (backedUp)
            ::unlink(backup.constData());
        discard();
        return false;
    }
    // The temporary name is gone now; cleared, it leaves discard() only the second half to remove.
    m_temp[First].clear();
    if (!place(m_temp[Second], second, replace[Second])) {
        // Undoes the first half: the backup goes back over it, or, where the name was free before,
        // the new file is removed.
        if (backedUp)
            std::rename(backup.constData(), first.constData());
        else if (!replace[First])
            ::unlink(first.constData());
        discard();
        return false;
    }
    m_temp[Second].clear();
    if (backedUp)
        ::unlink(backup.constData());
    return true;
}
