#pragma once
#include "HeadWaveParams.h"
#include "Waveform.h"

#include <StagedFile.h>
#include <QString>

class WaveConfigIni;

// Saves the two files of a waveform set as one: both are written to
// temporary files beside them first, so that any failure before the replaces
// leaves both old files whole; then the configuration file is put in place,
// then the node file. Only a node file that cannot be put in place after the
// configuration file leaves the two apart, and the result says so.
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

private:
    trelvo::paths::StagedFile m_config;
    trelvo::paths::StagedFile m_node;
    Result m_result = Result::NodeNotWritten;
};
