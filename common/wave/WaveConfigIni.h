#pragma once
#include "HeadWaveParams.h"
#include "Waveform.h"
#include <CIniFile.h>
#include <QStringList>
#include <cstddef>
#include <string>

// The waveform configuration file of a set (an INI text file ending in
// ".bat"): head types, their dot modes and the drive settings of each. Read
// and written key by key through the program's INI layer, so keys and
// sections the writer does not write stay in the file; a write collects its
// keys in one batch and replaces the file once.
class WaveConfigIni
{
public:
    void setPath(const std::string &path) { m_ini.setFileName(path); }
    const std::string &path() const { return m_ini.fileName(); }

    // Reads the file into a cleared table. Counts beyond the table (more than
    // 128 head types, more than 16 dot modes, negative) are clamped. Keys
    // that are missing or not decimal numbers are listed in problems() as
    // "section/key"; their fields stay zero (or the prefix's value).
    bool read(HeadTypeTable &table);

    // Reads only what a set offers a printer: the head types with their ids,
    // dot-mode counts and names, into a cleared table. False when a count or
    // id is missing, not a number or out of range (problems() names it); a
    // missing name reads as empty.
    bool readHeadTypes(HeadTypeTable &table);

    // Brings every dwPeriod up to date from the waveforms, then writes the
    // table. False, the file as it was, when a key is refused or the file
    // cannot be written.
    bool write(HeadTypeTable &table, const WaveformSet &waves);
    // The same write staged beside the file, for a save that replaces it
    // together with the node file; nothing is staged when the file holds
    // the table already.
    bool stage(HeadTypeTable &table, const WaveformSet &waves, trelvo::paths::StagedFile &file);

    const QStringList &problems() const { return m_problems; }

private:
    // Texts are read through a 260-byte buffer.
    static constexpr std::size_t kReadLimit = 259;

    bool readNumber(const std::string &section, const std::string &key, int &value);
    void readDotMode(const std::string &section, WaveDotMode &mode);
    void readTable(HeadTypeTable &table, bool withDotModes);
    // Writes key=text unless the key already reads as that text.
    bool put(const std::string &section, const std::string &key, const std::string &text);
    bool writeDotMode(const std::string &section, const WaveDotMode &mode);
    bool writeTable(const HeadTypeTable &table);

    CIniFile m_ini;
    QStringList m_problems;
};
