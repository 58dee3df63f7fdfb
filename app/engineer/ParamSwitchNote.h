#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

class IAppCenterConfig;

// The note of a parameter file switch under way (ParamFileSwitch), kept as
// "SoftConfig/switch.trelvo-note" and always written whole (a temporary file
// and a rename): written before the switch first changes the record, the
// board's copy or a name, written again once the record and the board hold
// the file, and removed once the file is in place under its name and named.
// A switch cut short (the program killed, the power gone) leaves it behind;
// the next start then finishes the switch where the record and the board
// held the file and its staged file is whole (or in place already), and
// otherwise undoes it to the file, name, record and board of before: one
// whole configuration, never a mix.
class ParamSwitchNote
{
public:
    struct Switch
    {
        QString from;          // config/path and the load mode before
        int fromMode = 0;
        QString to;            // the file's name in "SoftConfig" and the load mode switched to
        int mode = 0;
        QString staged;        // the staged file, and the file it replaces
        QString target;
        QByteArray digest;     // SHA-256 (hex) of the staged content
        QByteArray recordBefore; // the record before, byte for byte; empty when it could not be read
        bool boardThere = false; // the switch could store on the board
        QString waveDir;       // the settings that follow the file, when it names them
        bool hasWave = false;
        QString clean;
        bool hasClean = false;
        bool applied = false;  // the record and the board hold the file
    };

    static QString path(const QString &appDir);
    static bool write(const QString &appDir, const Switch &s);
    static void clear(const QString &appDir);

    enum class Ended {
        None,     // no switch was cut short
        Finished, // the switch was made: the configuration is the file switched to
        Undone,   // the configuration is the one of before
        UnderWay, // the program that switches still runs: left to it
    };
    struct Recovery
    {
        Ended ended = Ended::None;
        QString line; // what the start shows, translated; empty for None
    };
    // At the start, before anything reads the configuration and before the
    // clean-up of what killed writes left (the staged file is the switch's).
    // Logged.
    static Recovery recover(IAppCenterConfig *center);

    // A seam for tests: called at these points of a switch, so that a test
    // can end the process there. Empty: none (the default).
    enum class Step {
        Staged,  // the file staged, nothing noted
        Checked, // it loads as a parameter file, nothing noted
        Noted,   // the note written, nothing changed
        Applied, // the record and the board hold the file, noted so
        Placed,  // the file in place under its name, not named
        Named,   // named, the note not yet removed
        Ended,   // the note removed
    };
    static void setStepHook(std::function<void(Step)> hook);
    static void reach(Step step);
};
