/*
 * Finds the waveform sets on disk, reads the chosen one and moves the head page's values into the
 * printer record. waveFolders() and folderOfRecord() give the set to show; loadWaveConfig() then
 * fills m_types and sets m_waveLoaded, on which dotModes() and most of apply() depend.
 * loadTempTable() has to succeed before edited set temperatures can be turned into codes. apply()
 * changes the record in place and leaves everything else to its caller through Result, while
 * captionOf() goes the other way, from a byte offset in the record to the control that shows it.
 */
#include "EngineerHeadPage.h"

#include "EngineerEntries.h"
#include "EngineerTexts.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "WaveConfigIni.h"
#include "XLogger.h"

#include <QDir>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <limits>

namespace {

// Names the page's area for each entry checked in apply() and begins each caption made by
// captionOf().
constexpr auto &kArea = EngineerArea::kHead;

// The count comes from the record and bounds loops over arrays of kMaxHeads elements, so it is
// limited first: -1 gives 0 and 40 gives 32.
int heads(const TL_HEAD_CONFIG &h)
{
    return std::clamp(h.nHeadCount, 0, EngineerHeadPage::kMaxHeads);
}

// Limited for the same reason as heads(), here to the 8 columns of a colour row.
int lines(const TL_HEAD_CONFIG &h)
{
    return std::clamp(h.nLinePerHead, 0, EngineerHeadPage::kMaxLines);
}

// Tenths of a volt, the voltage limited to the drive's range; a shown value
// read back gives its own tenths (2.3 is 23, not 22.999...).
int32_t tenths(double volts)
{
    // Limiting before the conversion keeps the result within -64 to 64, so the cast cannot
    // overflow.
    const double v = std::clamp(volts, -EngineerHeadPage::kMaxVoltage, EngineerHeadPage::kMaxVoltage) * 10;
    // The small addition points away from zero on either side, and further decimals are cut, not
    // rounded: 2.25 gives 22 and -2.25 gives -22.
    return static_cast<int32_t>(std::trunc(v + (v >= 0 ? 1e-6 : -1e-6)));
}

} // namespace

// Zero would be a real choice for a colour or a switch, so the arrays start at -1, which apply()
// skips. A control the page does not fill in thus leaves the record's value alone.
EngineerHeadPage::Input::Input()
{
    for (auto &head : colours)
        head.fill(-1);
    switches.fill(-1);
}

// The table is created once here and afterwards only filled or cleared, so the other methods use
// it without a null check.
EngineerHeadPage::EngineerHeadPage()
    : m_types(std::make_unique<HeadTypeTable>())
{
}

int EngineerHeadPage::waveHeadType(uint16_t headType)
{
    switch (headType) {
    case 257: case 258: case 262:
        return 257;
    case 259: case 261: case 265: case 266:
        return 259;
    case 513: case 514:
        return 513;
    // Takes 260 itself and every code not named above, so an unlisted model is looked up as 260
    // instead of being reported.
    default:
        return 260;
    }
}

// A missing folder gives no value, while an existing folder without sets gives an empty list;
// callers can tell the two apart.
std::optional<QStringList> EngineerHeadPage::waveFolders(const QString &appDir)
{
    const QDir dir(appDir + QStringLiteral("/wave"));
    if (!dir.exists())
        return std::nullopt;
    // QDir::Hidden brings in folders that carry the hidden attribute. The names with a leading dot
    // that it may add are removed in the next step.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return n.startsWith(QLatin1Char('.')); }),
                names.end());
    // The cut comes after sorting and filtering, so the first 127 usable names remain.
    if (names.size() > kMaxFolders)
        names = names.mid(0, kMaxFolders);
    return names;
}

// Only the end of the path is compared, so more than one name can fit. With "set1" and "xset1" in
// the list, the path "wave\xset1" fits both, and the higher index stands because the loop runs on.
int EngineerHeadPage::folderOfRecord(const QStringList &folders, const QString &waveCfgPath)
{
    int found = -1;
    for (int i = 0; i < folders.size(); ++i)
        if (waveCfgPath.endsWith(folders[i], Qt::CaseInsensitive))
            found = i;
    return found;
}

QString EngineerHeadPage::waveFilePath(const QString &appDir, const QString &folder)
{
    QString set = folder;
    set.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QDir dir(set.isEmpty() ? appDir + QStringLiteral("/wave") : appDir + QStringLiteral("/wave/") + set);
    // The set's files are named without regard to case ("PW.bat" as well).
    const QStringList found = dir.entryList({QStringLiteral("pw.bat")}, QDir::Files);
    // Without a match the plain name is still returned, so the reader fails on a definite path
    // that loadWaveConfig() can put in the log.
    return dir.filePath(found.isEmpty() ? QStringLiteral("pw.bat") : found.first());
}

bool EngineerHeadPage::loadWaveConfig(const QString &appDir, const QString &folder)
{
    const QString path = waveFilePath(appDir, folder);
    WaveConfigIni ini;
    ini.setPath(trelvo::text::toGbk(path));
    m_waveLoaded = ini.readHeadTypes(*m_types);
    if (!m_waveLoaded) {
        // Clearing drops whatever the failed read or an earlier set left in the table, in step
        // with m_waveLoaded being false.
        m_types->clear();
        XLOG_ERROR(QStringLiteral("GET GENERAL_PARAMS ERROR! ") + path + QStringLiteral(": ")
                   + ini.problems().join(QStringLiteral(", ")));
    }
    return m_waveLoaded;
}

int EngineerHeadPage::dotModes(uint16_t headType) const
{
    if (!m_waveLoaded)
        return -1;
    const int type = waveHeadType(headType);
    int modes = -1;
    // The count read from the file is limited to the array before it is used, and the loop does
    // not stop at a match, so a later entry with the same id wins.
    for (int i = 0; i < std::clamp(m_types->nHeadTypeNums, 0, kMaxHeadTypes); ++i)
        if (m_types->heads[i].nHeadTypeID == type)
            modes = static_cast<int>(m_types->heads[i].nPrintDotModeNum);
    return modes;
}

bool EngineerHeadPage::loadTempTable(const QString &appDir, uint16_t headType)
{
    const NozzleTempTable::LoadResult r = m_temp.load(appDir, headType);
    if (r != NozzleTempTable::Loaded) {
        XLOG_WARN(m_temp.failureText(r));
        return false;
    }
    return true;
}

QString EngineerHeadPage::setTempText(int32_t code) const
{
    // Only the low 16 bits hold the code, matching the mask apply() uses when it stores one.
    return QString::number(m_temp.codeToTemperature(static_cast<uint16_t>(code & 0xFFFF)), 'f', 1);
}

QString EngineerHeadPage::voltText(int32_t tenths)
{
    // Dividing by 10.0 keeps the decimal: 23 becomes "2.3" and -5 becomes "-0.5".
    return QString::number(tenths / 10.0, 'f', 1);
}

// The record is changed step by step, so an entry refused late leaves the earlier changes in it,
// and a refused field keeps its old value while the rest go on. Colours, switches and wave
// selections are stored even when no waveform set is loaded; everything after that needs one.
EngineerHeadPage::Result EngineerHeadPage::apply(const Input &input, TL_PRINTER_CONFIG &record,
                                                 const QString &configuredWaveDir, EngineerEntries &entries) const
{
    Result result;
    TL_HEAD_CONFIG &h = record.stHeadConfig;
    for (int i = 0; i < heads(h); ++i) {
        for (int j = 0; j < lines(h); ++j)
            if (input.colours[i][j] >= 0)
                h.nColorPerHeadLine[i][j] = input.colours[i][j];
        if (input.switches[i] >= 0)
            h.nHeadsItemOpen[i] = input.switches[i] > 0 ? 1 : 0;
    }
    for (int k = 0; k < 2; ++k) {
        // A box without items or without a selection is skipped, and an unchanged selection is not
        // reported, so waveSel names only settings that have to be written.
        if (input.waveCount[k] > 0 && input.waveIndex[k] >= 0 && input.waveIndex[k] != h.nWaveSel[k]) {
            h.nWaveSel[k] = input.waveIndex[k];
            result.waveSel[k] = input.waveIndex[k];
            result.changed = true;
        }
    }
    if (!m_waveLoaded)
        return result;
    result.applied = true;

    // The drive's voltage range holds whatever the entry says.
    const std::optional<double> typed = entries.number(input.voltage, kArea, "Voltage:",
                                                       -std::numeric_limits<float>::max(),
                                                       std::numeric_limits<float>::max());
    if (typed) {
        // A voltage outside the range is corrected rather than refused: 9 becomes 6.4, and
        // voltageShown then carries "6.4" back to the page.
        const double limited = std::clamp(*typed, -kMaxVoltage, kMaxVoltage);
        const float voltage = static_cast<float>(limited);
        if (limited != *typed)
            result.voltageShown = QString::number(voltage, 'f', 1);
        if (std::fabs(voltage - h.fWaveVoltage[0]) > 0.1) {
            h.fWaveVoltage[0] = voltage;
            result.changed = true;
        }
    }
    // Taken from the record, so it is the value in force even when the entry was refused or left
    // unchanged.
    result.voltage = h.fWaveVoltage[0];

    const QString path = RecordText::read(record.stCommonConfig.sWaveCfgPathName);
    const bool matches = path.endsWith(input.folder, Qt::CaseInsensitive);
    if (!matches)
        XLOG_WARN(QStringLiteral("wave file not match!"));
    // Either disagreement, with the record or with the setting, rewrites both, so they name the
    // same set afterwards.
    if (!matches || input.folder.compare(configuredWaveDir, Qt::CaseInsensitive) != 0) {
        const QString newPath = (QStringLiteral("wave\\") + input.folder).toLower();
        const std::optional<std::string> gbk = trelvo::text::toGbkChecked(newPath);
        // The length is counted in GBK bytes, as a Chinese character takes two, and a name that
        // exactly fills the field is refused because no room is left for the closing zero.
        if (!gbk || gbk->size() >= sizeof record.stCommonConfig.sWaveCfgPathName) {
            entries.refuse(kArea, "Wave Select:");
        } else {
            RecordText::write(record.stCommonConfig.sWaveCfgPathName, newPath);
            result.waveDir = input.folder;
            result.folderChanged = true;
            result.changed = true;
            XLOG_INFO(QStringLiteral("set wave dir ") + input.folder);
        }
    }

    for (int i = 0; i < heads(h); ++i) {
        const TempRow &row = input.rows[i];
        if (!row.present)
            continue;
        if (const auto wave = entries.whole(row.wave, kArea, "Wave", 0, std::numeric_limits<int32_t>::max()))
            h.nBoardWaveSel[i] = static_cast<int32_t>(*wave);
        // A set temperature the operator left as shown keeps its code; a
        // new one is converted, when a table can.
        if (row.setTemp != row.setTempShown) {
            if (const auto t = entries.number(row.setTemp, kArea, "Set Temp", -1000, 1000)) {
                if (m_temp.isUsable())
                    h.nHeadTemperature[i] = m_temp.temperatureToCode(*t) & 0xFFFF;
                else
                    result.setTempsNotStored << i;
            }
        }
        // The entry may lie far outside the drive's range, since tenths() limits it: 20 is stored
        // as 64.
        if (const auto a = entries.number(row.channelA, kArea, "Channel A", -1e6, 1e6))
            h.nHeadAVolt[i] = tenths(*a);
        if (const auto b = entries.number(row.channelB, kArea, "Channel B", -1e6, 1e6))
            h.nHeadBVolt[i] = tenths(*b);
    }
    return result;
}

QString EngineerHeadPage::captionOf(std::size_t offset)
{
    // A per-head array of the head configuration: the head (from 0) of offset.
    const auto headOf = [offset](std::size_t start, std::size_t element, std::size_t count) {
        // The first comparison must come before the subtraction, which would wrap around for an
        // unsigned offset below start. Integer division lets any byte of an element find its head.
        return offset >= start && offset < start + element * count ? int((offset - start) / element) : -1;
    };
    const auto area = [](const QString &what) {
        return EngineerTexts::translate(kArea) + QStringLiteral(": ") + what;
    };
    const auto headCell = [&](int head, const char *column) {
        return area(EngineerTexts::translate("Head %1").arg(head + 1) + QStringLiteral(", ")
                    + EngineerTexts::translate(column));
    };
    // The form's label may end in an ASCII or a full-width colon; it is removed because area()
    // puts its own colon before the text.
    const auto plain = [&](const char *caption) {
        QString text = EngineerTexts::translate(caption);
        if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
            text.chop(1);
        return area(text);
    };
    constexpr std::size_t head = offsetof(TL_PRINTER_CONFIG, stHeadConfig);
    using H = TL_HEAD_CONFIG;
    constexpr std::size_t lineCell = sizeof(int32_t);
    // The cells are numbered row by row, 8 to a head. An offset 40 bytes into the array is cell
    // 10: 10 / 8 is head 1, shown as "Head 2", and 10 % 8 is 2, shown as "Col 3".
    if (const int at = headOf(head + offsetof(H, nColorPerHeadLine), lineCell, kMaxHeads * kMaxLines); at >= 0) {
        static const char *const kColumns[kMaxLines] = {"Col 1", "Col 2", "Col 3", "Col 4",
                                                        "Col 5", "Col 6", "Col 7", "Col 8"};
        return headCell(at / kMaxLines, kColumns[at % kMaxLines]);
    }
    if (const int at = headOf(head + offsetof(H, nHeadsItemOpen), sizeof(int32_t), kMaxHeads); at >= 0)
        return area(EngineerTexts::translate("head%1").arg(at + 1));
    if (headOf(head + offsetof(H, nWaveSel), sizeof(int32_t), 2) >= 0
        || headOf(offsetof(TL_PRINTER_CONFIG, stCommonConfig.sWaveCfgPathName), 1,
                  sizeof(TL_COMMON_CONFIG::sWaveCfgPathName))
               >= 0)
        return plain("Wave Select:");
    // Only the first element is matched, the one apply() stores the typed voltage in.
    if (headOf(head + offsetof(H, fWaveVoltage), sizeof(float), 1) >= 0)
        return plain("Voltage:");
    const struct
    {
        std::size_t start;
        const char *column;
    } columns[] = {
        {head + offsetof(H, nBoardWaveSel), "Wave"},
        {head + offsetof(H, nHeadTemperature), "Set Temp"},
        {head + offsetof(H, nHeadAVolt), "Channel A"},
        {head + offsetof(H, nHeadBVolt), "Channel B"},
    };
    for (const auto &c : columns)
        if (const int at = headOf(c.start, sizeof(int32_t), kMaxHeads); at >= 0)
            return headCell(at, c.column);
    return QString();
}
