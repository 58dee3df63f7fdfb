/*
 * Turns a test code and the printer configuration into a print task, and derives the chart folder
 * and pass count from the same configuration. The builder first looks for a chart file switched on
 * for the code; if its header can be read, the task prints that file with a pass computed from it.
 * Otherwise the task carries only a type number derived from the code. Nothing is kept between
 * calls.
 */
#include "TestTaskBuilder.h"

#include "QtGbk.h"
#include "TaskConfigManager.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>

// Only a switch value of exactly 1 selects the file. Any other value, or a code outside the table,
// gives an empty string, which build() takes as a chart without a file.
QString TestTaskBuilder::chartFile(unsigned code, const TL_PRINTER_CONFIG &cfg)
{
    const TL_TEST_CFG_PRN_PARA &t = cfg.stTestCfgPrnPara;
    const struct
    {
        unsigned code;
        int32_t on;
        const char *file;
    } charts[] = {
        {40004, t.nVerDistanceTestFileType, "TestFile/HeadVerticalDistance.prn"},
        {40005, t.nLeftDistanceTestFileType, "TestFile/HeadLeftDistance.prn"},
        {40006, t.nRightDistanceTestFileType, "TestFile/HeadRightDistance.prn"},
        {40007, t.nLeftTabTestFileType, "TestFile/HeadLeftTab.prn"},
        {40008, t.nRightTabTestFileType, "TestFile/HeadRightTab.prn"},
    };
    for (const auto &chart : charts)
        if (chart.code == code && chart.on == 1)
            return QLatin1String(chart.file);
    return QString();
}

QString TestTaskBuilder::chartFolder(const TL_PRINTER_CONFIG &cfg)
{
    const TL_HEAD_CONFIG &heads = cfg.stHeadConfig;
    const uint16_t type = cfg.stHeadConfig.nHeadType;
    QString prefix = QStringLiteral("i3200_");
    for (const uint16_t small : {257, 258, 259, 261, 262, 265, 266})
        if (type == small)
            prefix = QStringLiteral("xp600_");
    if (type == 513)
        prefix = QStringLiteral("g5i_");
    // One flag per colour number 0..15; numbers outside that range are skipped below so they
    // cannot index past the array.
    bool present[16] = {};
    if (heads.nLinePerHead != 0) {
        // The table has 32 heads, whatever the count says.
        const int count = qBound(0, int(heads.nHeadCount), 32);
        for (int h = 0; h < count; ++h)
            for (const int32_t colour : heads.nColorPerHeadLine[h])
                if (colour >= 0 && colour < 16)
                    present[colour] = true;
    }
    const bool sixColours = prefix == QLatin1String("xp600_") && present[4] && present[5];
    return QStringLiteral("TestFile/") + prefix + (sixColours ? QStringLiteral("6C") : QStringLiteral("4C"));
}

// Product of the two resolution ratios, cut to a whole number: 720 x 720 dpi with 2 heads of 180
// lines and a print resolution of 360 gives 2 * 2 = 4.
int TestTaskBuilder::chartPass(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg)
{
    const double lines = double(cfg.stHeadConfig.nHeadsVerGroup) * cfg.stHeadConfig.fHeadLineDPI;
    const double xPrintDpi = cfg.stFunctionConfig.stAutoPrint.dbXPrintDpi;
    // Written as negated comparisons so that a NaN is turned away along with zero and negative
    // values.
    if (!(lines > 0) || !(xPrintDpi > 0))
        return 0;
    const double pass = (double(info.nYDPI) / lines) * (double(info.nXDPI) / xPrintDpi);
    // The bound keeps the value within int, since converting a larger double is undefined.
    return std::isfinite(pass) && pass < 1e9 ? int(std::trunc(pass)) : 0;
}

bool TestTaskBuilder::build(unsigned code, const TL_PRINTER_CONFIG &cfg, const QString &programDir,
                            const TL_PRN_IMAGE_INFO &templateInfo, TL_PRINT_TASK *task)
{
    if (code < kFirstCode || code > kLastCode)
        return false;
    std::memset(task, 0, sizeof *task);
    const TL_MARGIN_CONFIG &margin = cfg.stCommonConfig.stMarginConfig;
    task->nPrintStation = margin.nPrintStation;
    task->fXMargin = margin.fX1Margin;
    task->fYMargin = margin.fY1Margin;
    task->fZMargin = margin.fZMargin;
    // Types count from 1: code 40000 gives 1, 40004 gives 5.
    const uint32_t type = code - (kFirstCode - 1);

    const QString chart = chartFile(code, cfg);
    if (!chart.isEmpty()) {
        task->isTestFileType = 1;
        task->ptdPrintType = 0;
        task->nPage = 1;
        task->nXPage = task->nYPage = 1.0f;
        const QString path = programDir + QLatin1Char('/') + chart;
        trelvo::text::toGbkField(task->cImageFilePath, path);
        trelvo::text::toGbkField(task->cImageFileName, QFileInfo(path).fileName());
        if (TaskConfigManager::GetPrnFileInfo(path, &task->stPrnInfo)) {
            task->ePass = chartPass(task->stPrnInfo, cfg);
        } else {
            // No chart file: the board draws the chart itself.
            std::memset(task, 0, sizeof *task);
            task->ptdPrintType = type;
        }
        return true;
    }
    task->ptdPrintType = type;
    // The offset would give 11 for this code, so the type is set to 12 explicitly.
    if (code == kTemplateCode) {
        task->ptdPrintType = 12;
        task->stPrnInfo.nWidth = templateInfo.nWidth;
        task->stPrnInfo.nXDPI = templateInfo.nXDPI;
    }
    return true;
}
