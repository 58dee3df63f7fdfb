#pragma once
#include "HeadWaveParams.h"
#include "NozzleTempTable.h"
#include "TrelvoPrinter.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class EngineerEntries;

// The head page's rules without its widgets: the waveform sets of the
// "wave" folder and the head types and dot modes a set offers, the nozzle
// temperature calibration, and what the page's controls store into a record
// read fresh from the device when the page is saved.
class EngineerHeadPage
{
public:
    static constexpr int kMaxHeads = 32;
    static constexpr int kMaxLines = 8;
    static constexpr int kMaxFolders = 127;
    static constexpr double kMaxVoltage = 6.4;

    EngineerHeadPage();

    // The head type a waveform set lists for a head model code.
    static int waveHeadType(uint16_t headType);
    // The sets: folders below <appDir>/wave not beginning with ".", by name,
    // at most 127; nothing when the folder cannot be listed.
    static std::optional<QStringList> waveFolders(const QString &appDir);
    // The last set whose name the record's waveform path ends with, without
    // regard to case; -1 when none does.
    static int folderOfRecord(const QStringList &folders, const QString &waveCfgPath);
    // "pw.bat" of a set; of the "wave" folder itself for an empty name.
    static QString waveFilePath(const QString &appDir, const QString &folder);

    // Reads the head types of a set; false (and logged) when its file is
    // missing or a count or id is missing, out of range or not a number.
    bool loadWaveConfig(const QString &appDir, const QString &folder);
    bool waveConfigLoaded() const { return m_waveLoaded; }
    // The dot modes the set offers the head model: the last entry of its
    // waveform head type; -1 when the set has none (or is not loaded).
    int dotModes(uint16_t headType) const;

    // Reads the calibration table of the head model (a failure is logged;
    // the table is then empty and converts nothing).
    bool loadTempTable(const QString &appDir, uint16_t headType);
    const NozzleTempTable &tempTable() const { return m_temp; }

    // The head page's controls as the save finds them. An absent colour
    // box or switch is -1; a row of the temperature table keeps the set
    // temperature's text as it was shown, so an untouched row keeps its code.
    struct TempRow
    {
        bool present = false;
        QString wave;
        QString setTemp;
        QString setTempShown;
        QString channelA;
        QString channelB;
    };
    struct Input
    {
        std::array<std::array<int, kMaxLines>, kMaxHeads> colours;
        std::array<int, kMaxHeads> switches;
        std::array<int, 2> waveCount{};   // items of the two selection boxes
        std::array<int, 2> waveIndex{};
        QString folder;
        QString voltage;
        std::array<TempRow, kMaxHeads> rows;
        Input();
    };
    // What the save does besides the record: settings to write once every
    // entry was accepted, and the waveform voltage to apply when changed.
    struct Result
    {
        bool applied = false;          // false: the set is not loaded ("Wave file is not exist")
        bool changed = false;          // the waveform settings changed: apply the voltage
        bool folderChanged = false;    // saved-changes flag 4
        float voltage = 0;
        QString voltageShown;          // the clamped voltage to show back, when it was clamped
        std::array<std::optional<int>, 2> waveSel;
        std::optional<QString> waveDir;
        // Heads (from 0) whose edited set temperature was not stored: no
        // calibration table converts it for the head type.
        QList<int> setTempsNotStored;
    };
    // Stores the controls into record; configuredWaveDir: config/waveDir.
    Result apply(const Input &input, TL_PRINTER_CONFIG &record, const QString &configuredWaveDir,
                 EngineerEntries &entries) const;

    // The name of the head page's control that shows the record's field at
    // offset ("Head Cfg: Head 2, Col 3"), in the operator's language; empty
    // when the page shows none there.
    static QString captionOf(std::size_t offset);

    // The texts the temperature table shows.
    QString setTempText(int32_t code) const;
    static QString voltText(int32_t tenths);

private:
    HeadTypeTablePtr m_types;
    bool m_waveLoaded = false;
    NozzleTempTable m_temp;
};
