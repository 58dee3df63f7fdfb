#pragma once
#include <QByteArray>
#include <QString>

// The two halves of one cut while they are written: each under a temporary
// name beside its final name (same folder, so the rename cannot cross file
// systems; the name does not end in ".prn", so hot folders and file lists
// ignore it). commit() gives both their final names together; until then
// halves of an earlier cut stay as they were, and a pair that is never
// committed removes its temporary files when it goes.
class PrnHalfPair
{
public:
    enum Half { First = 0, Second = 1 };

    PrnHalfPair(const QString &firstPath, const QString &secondPath);
    ~PrnHalfPair();
    PrnHalfPair(const PrnHalfPair &) = delete;
    PrnHalfPair &operator=(const PrnHalfPair &) = delete;

    // Creates the temporary file of one half; false when it cannot.
    bool create(Half half);
    int fd(Half half) const { return m_fd[half]; }
    QString finalPath(Half half) const { return m_final[half]; }

    // Closes both and renames them to their final names. Should the second
    // rename fail, the first half of the earlier cut is put back where the
    // file system allows it. False on any failure, with the temporaries gone.
    bool commit();

private:
    void discard();

    QString m_final[2];
    QByteArray m_temp[2];
    int m_fd[2] = {-1, -1};
};
