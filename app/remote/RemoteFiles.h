#pragma once
#include <QString>
#include <QTime>

#include <functional>

// Which files remote peers may name, and where the files they send land.
// A peer names files of one folder only (the remote-files folder, a
// setting, "RemoteFiles" by default): a path is taken when it is a regular
// file whose real path, links followed, lies inside that folder. A relative
// path is read from that folder. What peers send (uploads, downloads) lands
// in the program's scratch folder "temp".
class RemoteFiles
{
public:
    // folder: absolute, or relative to appDir; empty: the setting's default.
    RemoteFiles(const QString &appDir, const QString &folder);

    const QString &folder() const { return m_folder; }
    // The file's real path, or empty when the peer may not name it.
    QString accepted(const QString &path) const;
    // The same for a path a peer sent. A path that lies outside the folder is
    // logged (the first time with the setting that names the folder) and
    // answered like a file that is not there.
    QString peerFile(const QString &path) const;
    // How a peer names the file: its path inside the folder, or only its
    // name for a file elsewhere; never where the program keeps its files.
    QString peerName(const QString &path) const;

    // "upload_file": the uploaded file named by a plain file name (no folder
    // part, not "." or "..") in the program's "temp" folder; empty otherwise.
    static QString uploadedFile(const QString &appDir, const QString &fileName);

    // A picture download's file in "temp": the time as "HHmmsszzz" and
    // ".jpg", with "_2", "_3" ... before the suffix while taken(path) holds
    // or the file exists.
    static QString downloadTarget(const QString &appDir, const QTime &now,
                                  const std::function<bool(const QString &)> &taken);

private:
    QString m_folder;
    mutable bool m_toldSetting = false;
};
