/*
 * Turns the raw bytes of a print task record into a usable record and reads its text, path and log
 * form back out. Bytes from disk come in through fromRaw, which leaves a record whose flags can be
 * read as bools; the other functions read a record they are given and change nothing in it. No
 * state is kept between calls, so each call decodes the GBK text fields it needs anew.
 */
#include "TaskRecord.h"

#include "Gbk.h"
#include "QtGbk.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace TaskRecord {

namespace {

// These flags lie inside stTask, yet the offset counts from the start of the whole record, which
// is how fromRaw indexes its bytes.
#define TASK_FLAG(field) offsetof(TL_PRINT_TASK_EA, stTask.field)
// Every one-byte flag of the record; a file may hold any byte there.
constexpr std::size_t kFlagOffsets[] = {
    offsetof(TL_PRINT_TASK_EA, isMemoryTask),
    offsetof(TL_PRINT_TASK_EA, isMemoryTaskTail),
    TASK_FLAG(bRegionalPrint),
    TASK_FLAG(bTaskMarginEnable),
    TASK_FLAG(nYMarginEn),
    TASK_FLAG(nAStationEn),
    TASK_FLAG(bTaskOtherParaEnable),
    TASK_FLAG(bPasssEclosionEn),
    TASK_FLAG(bBetweenHeadEclosion),
    TASK_FLAG(bFirstPassEclosionIndent),
    TASK_FLAG(bEclosionBold),
    TASK_FLAG(isReverse),
    TASK_FLAG(isHorizontalMirror),
    TASK_FLAG(isVerticalMirror),
    TASK_FLAG(bChannelInTask),
    TASK_FLAG(bColorInk),
    TASK_FLAG(bWhiteInk),
    TASK_FLAG(bOilInk),
    TASK_FLAG(bSpotInk),
    TASK_FLAG(stEncodeInof.isFlg),
    TASK_FLAG(stEncodeInof.isFile),
    TASK_FLAG(stEncodeInof.isShowText),
    TASK_FLAG(stEncodeInof.isHorizontalMirror),
    TASK_FLAG(stEncodeInof.isVerticalMirror),
    TASK_FLAG(stEncodeInof.isReserved),
};
#undef TASK_FLAG
// Checks the length of the table alone: 2 flags of the outer record and 23 inside stTask. A flag
// added to the record needs its row here and the new count.
static_assert(std::size(kFlagOffsets) == 25, "the record's 25 flags");

} // namespace

// Copies the bytes, zeroes what they did not fill, then mends the flags and the image address. The
// mending has to follow the copy, which would overwrite it.
TL_PRINT_TASK_EA fromRaw(const char *bytes, std::size_t size)
{
    // Built in place, as bytes: a flag may hold any byte until it is mended.
    TL_PRINT_TASK_EA task;
    unsigned char *raw = reinterpret_cast<unsigned char *>(&task);
    // Caps the copy at one record, so longer input is cut off. With 976 bytes n is 976, and
    // everything from offset 976 on is zeroed below.
    const std::size_t n = std::min(size, sizeof task);
    std::memcpy(raw, bytes, n);
    std::memset(raw + n, 0, sizeof task - n);
    // A byte of 0xFF becomes 1 and 0 stays 0. Reading a bool that holds another value is
    // undefined, so this is done through raw before the record is handed out.
    for (const std::size_t offset : kFlagOffsets)
        raw[offset] = raw[offset] != 0 ? 1 : 0;
    // An address is only good in the process that made it, so one read from a file must not
    // survive.
    task.stTask.stEncodeInof.pDataValue = 0;
    return task;
}

QString taskId(const TL_PRINT_TASK_EA &task)
{
    // Ids are GBK like every text field: a received raster is named after its file.
    return trelvo::text::fromGbkField(task.szTaskId);
}

QString filePath(const TL_PRINT_TASK &task)
{
    QString path = trelvo::text::fromGbkField(task.cImageFilePath);
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

bool isFilePresent(const TL_PRINT_TASK_EA &task)
{
    const QString path = filePath(task.stTask);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Both tests must hold: a type of 0, and a name other than the mark of a raster held in memory.
// The mark is compared exactly, upper case included.
bool printsFile(const TL_PRINT_TASK &task)
{
    return task.ptdPrintType == 0 && trelvo::text::fromGbkField(task.cImageFileName) != QLatin1String("PRINT:MEM");
}

QString taskToString(const TL_PRINT_TASK &t)
{
    QString out;
    // Ends each entry with a line break, the last one too, so a caller can append more text
    // directly.
    const auto line = [&out](const char *name, const QString &value) {
        out += QLatin1String(name) + ':' + value + '\n';
    };
    // The size is passed along because the array's length is lost once the field is a plain
    // pointer.
    const auto text = [](const char *field, std::size_t n) {
        return trelvo::text::fromGbkField(field, n);
    };
    // Six significant digits without trailing zeros: 0.5 gives "0.5" and 1234567 gives
    // "1.23457e+06".
    const auto num = [](double v) { return QString::number(v, 'g', 6); };
    const auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    // Flags are read as bytes: any non-zero byte is true.
    const auto byteFlag = [&flag](const bool &field) {
        // Loading a bool whose byte is 2, say, is undefined, while an unsigned char is just a
        // number. This keeps the log usable for records that never went through fromRaw.
        return flag(*reinterpret_cast<const unsigned char *>(&field) != 0);
    };

    // The labels are typed by hand, so renaming a field of the record does not rename it in the
    // log.
    line("cImageFileName", text(t.cImageFileName, sizeof t.cImageFileName));
    line("cImageFilePath", text(t.cImageFilePath, sizeof t.cImageFilePath));
    line("ptdPrintType", QString::number(t.ptdPrintType));
    line("ePass", QString::number(t.ePass));
    line("nPage", QString::number(t.nPage));
    line("nXPage", num(t.nXPage));
    line("nYPage", num(t.nYPage));
    line("fXSpace", num(t.fXSpace));
    line("fYSpace", num(t.fYSpace));
    const TL_PRN_IMAGE_INFO &i = t.stPrnInfo;
    line("stPrnInfo.nWidth", QString::number(i.nWidth));
    line("stPrnInfo.nHeight", QString::number(i.nHeight));
    line("stPrnInfo.nXDPI", QString::number(i.nXDPI));
    line("stPrnInfo.nYDPI", QString::number(i.nYDPI));
    line("stPrnInfo.nColorChannelNum", QString::number(i.nColorChannelNum));
    line("stPrnInfo.nDotBit", QString::number(i.nDotBit));
    line("stPrnInfo.nBytesPerLine", QString::number(i.nBytesPerLine));
    line("stPrnInfo.nSignature", QString::number(i.nSignature));
    line("stPrnInfo.nPassNum", QString::number(i.nPassNum));
    line("Roi.x", QString::number(t.Roi.x));
    line("Roi.y", QString::number(t.Roi.y));
    line("Roi.w", QString::number(t.Roi.w));
    line("Roi.h", QString::number(t.Roi.h));
    line("bRegionalPrint", byteFlag(t.bRegionalPrint));
    line("bTaskMarginEnable", byteFlag(t.bTaskMarginEnable));
    line("fXMargin", num(t.fXMargin));
    line("fX2Margin", num(t.fX2Margin));
    line("fXSpaceMargin", num(t.fXSpaceMargin));
    line("fXMarginOffset", num(t.fXMarginOffset));
    line("fYMargin", num(t.fYMargin));
    line("fY2Margin", num(t.fY2Margin));
    line("fYSpaceMargin", num(t.fYSpaceMargin));
    line("fYMarginOffset", num(t.fYMarginOffset));
    line("bTaskOtherParaEnable", byteFlag(t.bTaskOtherParaEnable));
    line("bChannelInTask", byteFlag(t.bChannelInTask));
    line("bColorInk", byteFlag(t.bColorInk));
    line("bWhiteInk", byteFlag(t.bWhiteInk));
    line("bOilInk", byteFlag(t.bOilInk));
    line("bSpotInk", byteFlag(t.bSpotInk));
    line("nMultyColorInk", QString::number(t.nMultyColorInk));
    line("nMultyWhiteInk", QString::number(t.nMultyWhiteInk));
    line("nMultyOil", QString::number(t.nMultyOil));
    line("nMultySpot", QString::number(t.nMultySpot));
    line("nSpecialPrintMode", QString::number(t.nSpecialPrintMode));
    line("isReverse", byteFlag(t.isReverse));
    line("isHorizontalMirror", byteFlag(t.isHorizontalMirror));
    line("isVerticalMirror", byteFlag(t.isVerticalMirror));
    line("nPrintStartAciontMode", QString::number(t.nPrintStartAciontMode));
    line("nPrintEndActionMode", QString::number(t.nPrintEndActionMode));
    line("nPrintColorOrder", QString::number(t.nPrintColorOrder));
    line("nSectionWidth", QString::number(t.nSectionWidth));
    line("isTestFileType", QString::number(t.isTestFileType));
    return out;
}

} // namespace TaskRecord
