#pragma once
#include "HeadWaveParams.h"
#include "Waveform.h"

#include <StagedFile.h>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class WaveConfigIni;

// Saves the two files of a waveform set as one: both are written to
// temporary files beside them first, so that any failure before the replaces
// leaves both old files whole; then the configuration file is put in place,
// then the node file. Two renames cannot be one, so before them a note beside
// the configuration file names both staged files with a digest of each, and
// it goes once both are in place: a save cut between them (the process
// killed, the power gone) is finished from the note when the set's folder is
// tidied, and a set the note cannot make whole is told as broken. Only a
// node file that cannot be put in place after the configuration file leaves
// the two apart: the result says so, and the note stays, so that the set is
// told as broken until it is saved again.
class WaveSetWriter
{
public:
    enum class Result {
        Saved,
        ConfigNotWritten,  // nothing written: the configuration file was refused
        NodeNotWritten,    // nothing written: the node file was refused
        OnlyConfigWritten, // the configuration file replaced, the node file as it was
    };

    // Stage, then commit.
    Result save(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath, WaveformSet &waves);

    // Writes both temporary files; false, nothing staged, when one cannot be
    // written (result() tells which). The configuration file is staged only
    // when it changes.
    bool stage(WaveConfigIni &ini, HeadTypeTable &table, const QString &nodePath, WaveformSet &waves);
    // Puts the staged files in place, the configuration file first. A file
    // in place counts as written even when its folder could not be flushed.
    Result commit();
    Result result() const { return m_result; }

    // The note of a save under way: the configuration file's name and this.
    static constexpr char kNoteSuffix[] = ".trelvo-saving";

    // What tidyFolder did, by the configuration files of the sets.
    struct Tidied
    {
        QStringList finished; // a cut save put in place: the set reads as that save
        QStringList broken;   // not to be made whole: its files are of two saves
        QStringList underWay; // its save's writer runs: left to it
        QStringList removed;  // temporary files of killed writes
    };
    // Finishes the cut saves of the sets in folder whose writer no longer
    // runs, then removes what killed writes of the sets' files left there.
    static Tidied tidyFolder(const QString &folder);

    // A seam for tests: called at these points of a commit, so that a test
    // can end the process there. Empty: none (the default).
    enum class Step {
        Staged,         // both files staged, nothing noted or replaced
        Noted,          // the note written, nothing replaced
        ConfigReplaced, // between the two replaces
        NodeReplaced,   // both replaced, the note not yet removed
    };
    static void setStepHook(std::function<void(Step)> hook);

private:
    bool writeNote() const;

    trelvo::paths::StagedFile m_config;
    trelvo::paths::StagedFile m_node;
    std::string m_notePath;
    Result m_result = Result::NodeNotWritten;
};
