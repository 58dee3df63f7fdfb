#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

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
    // Tells whether a file under a half's name is a half a cut wrote.
    using OwnFile = std::function<bool(const QString &)>;
    static constexpr int kMaxNameTries = 999;

    PrnHalfPair(const QString &firstPath, const QString &secondPath);
    ~PrnHalfPair();
    PrnHalfPair(const PrnHalfPair &) = delete;
    PrnHalfPair &operator=(const PrnHalfPair &) = delete;

    // Creates the temporary file of one half; false when it cannot.
    bool create(Half half);
    int fd(Half half) const { return m_fd[half]; }
    // The final name; after commit() the one the half took.
    QString finalPath(Half half) const { return m_final[half]; }

    // Closes both and gives them their final names. A half replaces only a
    // file that ownFile says a cut wrote; when another file (the operator's
    // own) holds either name, both take the first pair of names
    // "<name>_<n>.prn" that are free. Should the second half fail to take its
    // name, the first half of the earlier cut is put back where the file
    // system allows it. False on any failure, with the temporaries gone.
    bool commit(const OwnFile &ownFile);

private:
    void discard();
    // Picks the final names; false when every pair is taken.
    bool chooseNames(const OwnFile &ownFile, bool replace[2]);

    QString m_final[2];
    QByteArray m_temp[2];
    int m_fd[2] = {-1, -1};
};
