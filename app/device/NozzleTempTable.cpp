/*
 * Loads the calibration table of a head model and converts between raw codes and temperatures with
 * it. The head model code selects a folder, the file there is parsed into consecutive entries, and
 * each pair of neighbouring entries spans 41 codes that are interpolated linearly. The conversions
 * read whatever the last load or parse left behind, so one of these has to come first, and a
 * failed load leaves an empty table.
 */
#include "NozzleTempTable.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

QString NozzleTempTable::modelFolder(uint16_t headType)
{
    switch (headType) {
    case 257: case 259: case 261: case 262: case 265: case 266:
        return QStringLiteral("/TX800");
    case 258:
        return QStringLiteral("/DX7");
    case 264:
        return QStringLiteral("/7610");
    case 267:
        return QStringLiteral("/I1600");
    case 513:
        return QStringLiteral("/G5");
    default: // 260, 263 and every unlisted code
        return QStringLiteral("/I3200");
    }
}

QString NozzleTempTable::filePath(const QString &appDir, uint16_t headType)
{
    return appDir + QStringLiteral("/Temperature") + modelFolder(headType) + QStringLiteral("/tempCali.ini");
}

NozzleTempTable::LoadResult NozzleTempTable::load(const QString &appDir, uint16_t headType)
{
    // Cleared before the file is looked for, so a failure cannot leave the previous head's values
    // in use. The path is set early as well because failureText() quotes it.
    m_values.fill(0.0);
    m_count = 0;
    m_path = filePath(appDir, headType);
    if (!QFileInfo::exists(m_path))
        return NotFound;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    parse(file.readAll());
    return Loaded;
}

void NozzleTempTable::parse(const QByteArray &text)
{
    m_values.fill(0.0);
    m_count = 0;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        if (m_count >= kMaxValues)
            break;
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const double v = line.toDouble(&ok); // C locale: period, no group separators
        // Only accepted numbers advance the count. A blank or text line therefore takes no entry,
        // and the following number moves up to the next multiple of 41.
        if (ok && std::isfinite(v))
            m_values[static_cast<size_t>(m_count++)] = v;
    }
}

bool NozzleTempTable::heaterCode(double t, uint32_t *code) const
{
    if (!code || !isUsable())
        return false;
    // Bit 0 carries the table's direction, so the code itself loses its lowest bit: 102 is stored
    // as 103 for a falling table and as 102 for a rising one.
    const uint32_t raw = static_cast<uint32_t>(temperatureToCode(t)) & 0xFFFF;
    *code = isFalling() ? (raw | 1u) : (raw & ~1u);
    return true;
}

bool NozzleTempTable::isFalling() const
{
    if (m_count < 2)
        return false;
    // Short tables compare with their last value read, since the entries behind it are 0 and would
    // make a rising table look falling. Equal values count as not falling.
    const int other = std::min(40, m_count - 1);
    return m_values[0] - m_values[static_cast<size_t>(other)] > 0;
}

bool NozzleTempTable::temperatureAt(unsigned raw, double *celsius) const
{
    if (raw >= kMaxRaw)
        return false;
    *celsius = codeToTemperature(static_cast<uint16_t>(raw));
    return true;
}

QString NozzleTempTable::failureText(LoadResult result) const
{
    switch (result) {
    case NotFound:
        return QStringLiteral("Nozzle temp table file not found: ") + m_path;
    case CannotOpen:
        return QStringLiteral("Nozzle temp table file cannot be opened: ") + m_path;
    default:
        return QString();
    }
}

double NozzleTempTable::codeToTemperature(uint16_t code) const
{
    // Example: code 100 lies in segment 2 (from 82) with d = 18. Between entries of 50 and 46
    // degrees that gives 50 - 4 / 41 x 18, about 48.2.
    const int segment = code / kStep;
    if (segment >= kMaxValues - 1)
        return 0;
    const double t0 = m_values[static_cast<size_t>(segment)];
    const double t1 = m_values[static_cast<size_t>(segment + 1)];
    const int d = code - kStep * segment;
    return t1 > t0 ? t0 + (t1 - t0) / kStep * d : t0 - (t0 - t1) / kStep * d;
}

int NozzleTempTable::temperatureToCode(double t) const
{
    for (int i = 0; i + 1 < kMaxValues; ++i) {
        const double t0 = m_values[static_cast<size_t>(i)], t1 = m_values[static_cast<size_t>(i + 1)];
        // Each segment includes its lower temperature and excludes its higher one, so two equal
        // entries match neither test and the division never meets a zero difference.
        if (t0 <= t && t < t1)
            return static_cast<int>(kStep * i + kStep / (t1 - t0) * (t - t0));
        // Example: 48 degrees between 50 at entry 2 and 46 at entry 3 is 82 + 41 / 4 x 2 = 102.5,
        // cut to 102.
        if (t1 <= t && t < t0)
            return static_cast<int>(kStep * i + kStep / (t0 - t1) * (t0 - t));
    }
    return 0;
}
