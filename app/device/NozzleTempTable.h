#pragma once
#include <QString>

#include <array>
#include <cstdint>

// The nozzle temperature calibration table of a head model:
// "Temperature/<model folder>/tempCali.ini" in the program folder, one number
// per line. Entry k is the nozzle temperature at the raw reading 41 x k.
class NozzleTempTable
{
public:
    enum LoadResult { Loaded, NotFound, CannotOpen };
    static constexpr int kEntries = 101;
    static constexpr int kMaxValues = 100;
    static constexpr int kStep = 41;

    // The model folder below "Temperature" for a head model code.
    static QString modelFolder(uint16_t headType);
    static QString filePath(const QString &appDir, uint16_t headType);

    // Clears the table and reads the file of the head model.
    LoadResult load(const QString &appDir, uint16_t headType);
    // The warning the caller logs for a failed load.
    QString failureText(LoadResult result) const;
    // Reads numbers from text, at most 100; other lines are skipped.
    void parse(const QByteArray &text);

    const std::array<double, kEntries> &values() const { return m_values; }
    int count() const { return m_count; }
    const QString &path() const { return m_path; }

    // The heater code the board stores for a nozzle temperature, as the
    // device-open worker and the engineering page both store it: the board
    // code of the temperature (temperatureToCode, low 16 bits) with bit 0
    // set when the table falls, cleared when it rises. False when fewer than
    // two values were read: the stored code then stays as it is.
    bool heaterCode(double temperature, uint32_t *code) const;
    // True when the table falls over its first 41 values (or over all it has).
    bool isFalling() const;

    // The nozzle temperature of a raw reading: segment k (41 x k <= raw <
    // 41 x k + 41, k up to 98) interpolated between entries k and k + 1.
    // False for a reading of 4059 or more, which lies past the last segment.
    bool temperatureAt(unsigned raw, double *celsius) const;
    static constexpr unsigned kMaxRaw = kStep * (kEntries - 2);
    // The head page's conversions over the whole table (entries not read
    // are 0). The temperature of a board code, interpolated in its segment
    // of 41 codes; 0 for codes of 4059 and above.
    double codeToTemperature(uint16_t code) const;
    // The board code of a temperature: the first of the 99 segments that
    // holds it, interpolated and truncated; 0 when none does.
    int temperatureToCode(double celsius) const;
    // Whether the table can convert at all (two values or more were read).
    bool isUsable() const { return m_count >= 2; }

private:
    std::array<double, kEntries> m_values{};
    int m_count = 0;
    QString m_path;
};
