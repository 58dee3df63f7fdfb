/*
 * Turns the texts and switches of the task page into fields of a print task, and compares or
 * copies that task's margins with a configuration. Page counts and region values out of range are
 * replaced, while a spacing or margin that cannot be read keeps its old value and is reported. The
 * task is changed in place, so a reported bad number does not undo the other fields.
 */
#include "TaskPageSave.h"

#include <algorithm>
#include <optional>

namespace {

// A decimal integer of an edit: empty or unreadable gives 0.
qint64 wholeNumber(const QString &text)
{
    // An entry such as 12.5, or one too large for 64 bits, gives 0 as well.
    return text.trimmed().toLongLong();
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// One region value against the file's size: outside 0..limit becomes replacement.
uint32_t regionValue(const QString &text, uint32_t limit, uint32_t replacement, bool &replaced)
{
    const qint64 v = wholeNumber(text);
    if (v < 0 || v > qint64(limit)) {
        replaced = true;
        return replacement;
    }
    return uint32_t(v);
}

} // namespace

TaskPageSave::Outcome TaskPageSave::apply(const Page &page, TL_PRINT_TASK &task)
{
    Outcome out;
    const auto readNumber = [&out](const QString &text, const char *name, double &field) {
        if (const auto v = number(text)) {
            field = *v;
        } else if (out.notNumber.isEmpty()) {
            // Only the first failure is named, so the order of the reads below decides which field
            // is reported.
            out.notNumber = QLatin1String(name);
        }
    };

    task.ePass = int32_t(wholeNumber(page.pass));
    const qint64 pages = wholeNumber(page.page);
    // Checked in 64 bits before the cast, which would wrap 4294967296 to 0.
    task.nPage = pages <= 0 || pages > 0xFFFFFFFFLL ? 1u : uint32_t(pages);
    task.nXPage = std::max(float(wholeNumber(page.xPage)), 1.0f);
    task.nYPage = std::max(float(wholeNumber(page.yPage)), 1.0f);
    // An empty spacing is no spacing.
    const auto readSpacing = [&readNumber](const QString &text, const char *name, double &field) {
        if (text.trimmed().isEmpty())
            field = 0;
        else
            readNumber(text, name, field);
    };
    readSpacing(page.xSpace, "X spacing", task.fXSpace);
    readSpacing(page.ySpace, "Y spacing", task.fYSpace);

    task.isReverse = page.reverse;
    task.isHorizontalMirror = page.horizontalMirror;
    task.bRegionalPrint = page.region;

    // The limits come from the task itself, so stPrnInfo must hold the file's size before this
    // call.
    const uint32_t width = task.stPrnInfo.nWidth;
    const uint32_t height = task.stPrnInfo.nHeight;
    bool replaced = false;
    TL_PRINT_ROI roi;
    roi.x = regionValue(page.regionX, width, 0, replaced);
    roi.y = regionValue(page.regionY, height, 0, replaced);
    roi.w = regionValue(page.regionWidth, width, width, replaced);
    roi.h = regionValue(page.regionHeight, height, height, replaced);
    // The region ends inside the file too.
    if (roi.w > width - roi.x) {
        // The subtraction cannot wrap, as regionValue keeps x within the width: for width 1000, x
        // 300 and w 900, w becomes 700.
        roi.w = width - roi.x;
        replaced = true;
    }
    if (roi.h > height - roi.y) {
        roi.h = height - roi.y;
        replaced = true;
    }
    task.Roi = roi;
    out.regionReplaced = replaced;

    task.bTaskMarginEnable = page.marginEnable;
    readNumber(page.xMargin, "X margin", task.fXMargin);
    task.nYMarginEn = page.yMarginEn;
    readNumber(page.yMargin, "Y margin", task.fYMargin);
    readNumber(page.x2Margin, "X2 margin", task.fX2Margin);
    task.nAStationEn = page.aStationEn;
    readNumber(page.y2Margin, "Y2 margin", task.fY2Margin);
    return out;
}

double TaskPageSave::printDpiForPass(double xRasterPrecision, int passIndex, double current)
{
    static constexpr double kFactors[] = {1.0, 0.5, 0.25};
    if (passIndex < 0 || passIndex > 2)
        return current;
    // The cast drops the fraction: 725 with pass 2 gives 181.25, stored as 181.
    return double(int(xRasterPrecision * kFactors[passIndex]));
}

bool TaskPageSave::marginsDiffer(const TL_PRINT_TASK &task, const TL_MARGIN_CONFIG &m)
{
    // These six fields must stay the same set as in copyMargins; the switch bTaskMarginEnable is
    // in neither.
    return m.fX1Margin != task.fXMargin || m.fY1Margin != task.fYMargin || m.fX2Margin != task.fX2Margin
           || m.fY2Margin != task.fY2Margin || m.nYMarginEn != task.nYMarginEn || m.nAStationEn != task.nAStationEn;
}

void TaskPageSave::copyMargins(const TL_PRINT_TASK &task, TL_MARGIN_CONFIG &m)
{
    m.fX1Margin = task.fXMargin;
    m.fX2Margin = task.fX2Margin;
    m.fY1Margin = task.fYMargin;
    m.fY2Margin = task.fY2Margin;
    m.nYMarginEn = task.nYMarginEn;
    m.nAStationEn = task.nAStationEn;
}

QString TaskPageSave::pagesText(const TL_PRINT_TASK &task)
{
    // The g format drops trailing zeros, so 2 pages and 3.0 Y pages read 2/3/0/0.
    return QStringLiteral("%1/%2/%3/%4").arg(task.nPage).arg(double(task.nYPage), 0, 'g', 6).arg(0).arg(0);
}
