#pragma once
#include <QByteArray>
#include <QString>

// What the main window does after the engineering window saved: which road
// a save code takes, and road A's settling of the current parameter file
// (its own name, the waveform folder and cleaning file it names) and the
// cleaning path of the record. The device calls and the restart stay with
// the window.
class EngineerSaveRoads
{
public:
    enum class Road {
        ConfigurationReplaced, // bit value 2: settle the file, store it on the board, restart
        OtherChange,           // refresh the record and the settings pages
    };
    static Road road(int code) { return (code & 2) ? Road::ConfigurationReplaced : Road::OtherChange; }

    // Why a file was not settled.
    enum class Failure { None, OpenFailed, ParseFailed, RefusedName, WaveNotFound, CleanNotFound, WriteFailed };
    struct Settled
    {
        bool ok = false;
        Failure failure = Failure::None;
        QString error; // the log line when not ok
        QString refused; // the name a RefusedName, WaveNotFound or CleanNotFound failure is about
        bool hasWave = false;
        QString waveDir; // empty: the file names no waveform set
        bool hasClean = false;
        QString clean;   // empty: the file names no cleaning file
        QByteArray content; // the settled file
    };

    // Reads the parameter file bytes (to be named ownName), sets its first
    // "szName" to that name and takes the last path component of its first
    // "sWaveCfgPathName" and "sCleanCfgPathName". Each name is taken once.
    // A waveform folder must be a plain name of a folder in the program's
    // "wave" folder, a cleaning file a plain name of a file in its "Action"
    // folder, each fitting the record's 260 bytes behind its prefix; else
    // the file is not settled. An entry that names the "wave" folder itself
    // or nothing (as the shipped default file) names no set, an empty
    // cleaning entry no cleaning file. The settled file (indented one space)
    // is content; nothing is written.
    static Settled settle(const QByteArray &bytes, const QString &ownName, const QString &appDir);

    // The last component of a path written with '/' or '\'.
    static QString lastComponent(const QString &value);
    // "action\" and the cleaning file's name, in lower case and GBK, into
    // the record's 260-byte field; false (field untouched) when it does not
    // fit with its terminating zero.
    static bool cleanRecordPath(const QString &clean, char *field, int size);
    // Whether the texts must be set again: the translation file noted at
    // start (or at the last re-text) differs from the current one.
    static bool retextNeeded(const QString &noted, const QString &current) { return noted != current; }

    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    static constexpr int kRecordPathBytes = 260;
};
