/*
 * Builds complete task records from three sources: the raster's header, the operator's task
 * settings and the printer configuration. The settings go in first, then fillFromConfig copies the
 * configuration and resets several switches, so whatever depends on those switches is set after
 * it. Pass count and task id come last. A failed creation returns false and may leave the task
 * partly filled, so the caller must not use it then. takeFileHeader updates an existing task in
 * place and keeps its id.
 */
#include "PrintTaskFactory.h"

#include "ConfigRecordEdit.h"
#include "Gbk.h"
#include "QtGbk.h"
#include "PrnFormat.h"
#include "TaskCodeRenderer.h"
#include "TaskIdIssuer.h"
#include "TaskRecordList.h"
#include "TaskSettings.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <optional>

PrintTaskFactory::PrintTaskFactory(const TaskSettings &settings, TaskCodeRenderer &code)
    : m_settings(settings), m_code(code)
{
}

bool PrintTaskFactory::GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info)
{
    if (!info)
        return false;
    // encodeName turns the path into the bytes the local file system expects.
    switch (prn::readHeader(QFile::encodeName(path).toStdString(), info)) {
    case prn::ReadStatus::Ok:
        return true;
    case prn::ReadStatus::NoFile:
        XLOG_ERROR("File:" + path + "does not exist!");
        return false;
    case prn::ReadStatus::OpenFailed:
        XLOG_ERROR("File [" + path + " ] open failed!");
        return false;
    case prn::ReadStatus::ShortFlag:
        XLOG_ERROR("Failed to read prn file flag!");
        return false;
    // These two fail without a log line here; the caller sees only false.
    case prn::ReadStatus::ShortHeader:
    case prn::ReadStatus::Rejected:
        break;
    }
    return false;
}

void PrintTaskFactory::fillCommonSettings(TL_PRINT_TASK &t) const
{
    using S = TaskSetting;
    t.nPage = uint32_t(m_settings.get<int>(S::Page));
    t.nXPage = float(m_settings.get<int>(S::XPage));
    t.fXSpace = m_settings.get<double>(S::XSpace);
    t.nYPage = float(m_settings.get<int>(S::YPage));
    t.fYSpace = m_settings.get<double>(S::YSpace);
}

// Copies the machine-wide values into the task. Three blocks are copied as raw bytes, each
// starting at the first task field of its group, so the task's fields must keep the order and size
// of the configuration structures. The asserts check the size of those structures, not the order
// of the task's fields.
void PrintTaskFactory::fillFromConfig(TL_PRINT_TASK &t, const TL_PRINTER_CONFIG &cfg)
{
    const TL_COMMON_CONFIG &common = cfg.stCommonConfig;
    t.nPrintColorOrder = common.stSpecailPrintConfig.nPrintColorOrder;
    t.nSectionWidth = common.stSpecailPrintConfig.nSectionWidth;
    static_assert(sizeof(TL_MARGIN_CONFIG) == 120, "the task's margin block is a TL_MARGIN_CONFIG");
    std::memcpy(&t.nPrintStation, &common.stMarginConfig, sizeof(TL_MARGIN_CONFIG));
    t.nXMarginMode = cfg.stUiConfig.nXMarginShowMode == 2 ? 1 : 0;
    t.nXPrintSpeedMode = common.nXPrintSpeedMode;
    t.nXPrintDirMode = common.nXPrintDirMode;
    static_assert(sizeof(TL_ECLOSION_CONFIG) == 32 && sizeof(TL_COLOR_BAR_CONFIG) == 32, "task blocks");
    // Also writes bPasssEclosionEn, the block's first field, which is cleared again further down.
    // That clearing must stay after this copy.
    std::memcpy(&t.bPasssEclosionEn, &common.stEclosionConfig, sizeof(TL_ECLOSION_CONFIG));
    std::memcpy(&t.nColorBarMode, &common.stColorBarConfig, sizeof(TL_COLOR_BAR_CONFIG));
    // One switch per ink kind, in the order colour, white, oil, spot. The last three also decide
    // whether a multiple is taken over below.
    const int32_t *open = common.stCutInkConfig.nChlIsOpen;
    t.bColorInk = open[0] != 0;
    t.bWhiteInk = open[1] != 0;
    t.bOilInk = open[2] != 0;
    t.bSpotInk = open[3] != 0;
    t.nPrintStartAciontMode = 0;
    t.nPrintEndActionMode = 0;
    t.bChannelInTask = false;
    t.bTaskMarginEnable = false;
    t.bTaskOtherParaEnable = false;
    t.bPasssEclosionEn = false;
    // An ink that is switched off gets a multiple of 0, whatever the configuration holds for it.
    t.nMultyWhiteInk = open[1] ? common.stSpecailPrintConfig.nMultyWhiteInk : 0;
    t.nMultyOil = open[2] ? common.stSpecailPrintConfig.nMultyOil : 0;
    t.nMultySpot = open[3] ? common.stSpecailPrintConfig.nMultySpot : 0;
}

// Multiplies how many times the head's resolution fits into the image's, per axis and rounded
// down. With fPrintDPI 360, two vertical groups and fHeadLineDPI 300, an image of 720 x 1200 gives
// 2 * 2 = 4. An image coarser than the head on either axis gives 0, as does an unusable
// configuration.
int PrintTaskFactory::passCount(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg)
{
    const TL_HEAD_CONFIG &head = cfg.stHeadConfig;
    const double xDiv = head.fPrintDPI;
    const double yDiv = double(head.nHeadsVerGroup) * head.fHeadLineDPI;
    // The negated comparisons catch NaN as well as 0, so the divisions below have a positive,
    // finite divisor.
    if (!(xDiv > 0.0) || !(yDiv > 0.0) || !std::isfinite(xDiv) || !std::isfinite(yDiv))
        return 0;
    const double passes = std::trunc(info.nXDPI / xDiv) * std::trunc(info.nYDPI / yDiv);
    // Converting a double outside the range of int is undefined, hence the bound before the cast.
    return passes > 0.0 && passes < 2147483647.0 ? int(passes) : 0;
}

void PrintTaskFactory::stampTaskId(TL_PRINT_TASK_EA &task)
{
    // isIdInUse is handed over so that the issuer can check a candidate id against those already
    // in use.
    const QString id = TaskIdIssuer::instance().next(QDateTime::currentDateTime(), TaskRecordList::isIdInUse);
    trelvo::text::copyToField(task.szTaskId, sizeof task.szTaskId, id.toStdString());
}

bool PrintTaskFactory::createPrintTask(TL_PRINT_TASK_EA &task, const QString &path)
{
    TL_PRINT_TASK &t = task.stTask;
    if (!GetPrnFileInfo(path, &t.stPrnInfo))
        return false;
    // A path the record cannot hold whole, or whose characters the local code
    // page lacks, would name another file, which the board then refuses.
    const std::optional<std::string> local = trelvo::text::toGbkChecked(path);
    if (!local) {
        // The log is written in that code page too: name the file in a form it keeps.
        XLOG_ERROR("File path has characters the local code page cannot hold: " + path + " (" +
                   QString::fromLatin1(path.toUtf8().toPercentEncoding("/ ")) + ")");
        return false;
    }
    // A path exactly as long as the field is refused too, which leaves a byte for the terminating
    // zero.
    if (local->size() >= sizeof t.cImageFilePath) {
        XLOG_ERROR("File path too long for a print task: " + path);
        return false;
    }
    fillCommonSettings(t);
    t.bRegionalPrint = m_settings.get<bool>(TaskSetting::RegionalPrint);
    // From the file, not from the kept copies.
    t.isReverse = m_settings.get<bool>(TaskSetting::Reverse);
    t.isHorizontalMirror = m_settings.get<bool>(TaskSetting::HorizontalMirror);
    t.isVerticalMirror = false;
    // The region starts out with the size of the whole image.
    t.Roi.w = t.stPrnInfo.nWidth;
    t.Roi.h = t.stPrnInfo.nHeight;

    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    if (!ConfigRecordEdit::read(0, &cfg, "print task")) {
        XLOG_ERROR("Failed to read the printer configuration; no task made for " + path);
        return false;
    }
    fillFromConfig(t, cfg);
    // fillFromConfig has just cleared this flag, so the order matters. It ends up true only when
    // both margin modes are 2.
    if (cfg.stUiConfig.nXMarginShowMode == 2)
        t.bTaskMarginEnable = cfg.stUiConfig.nYMarginShowMode == 2;
    if (cfg.stUiConfig.nQrCodeShowMode != 0)
        m_code.flushTaskQREncode(task); // a failed code is logged; the task prints without it
    t.ePass = passCount(t.stPrnInfo, cfg);
    stampTaskId(task);
    task.isMemoryTask = false;
    task.isMemoryTaskTail = false;
    trelvo::text::copyToField(t.cImageFilePath, sizeof t.cImageFilePath, *local);
    trelvo::text::toGbkField(t.cImageFileName, QFileInfo(path).fileName());
    return true;
}

void PrintTaskFactory::takeFileHeader(TL_PRINT_TASK_EA &task, const TL_PRN_IMAGE_INFO &info,
                                      const TL_PRINTER_CONFIG &cfg)
{
    TL_PRINT_TASK &t = task.stTask;
    // Both comparisons need the old header, so they come before it is overwritten.
    const bool resized = t.stPrnInfo.nWidth != info.nWidth || t.stPrnInfo.nHeight != info.nHeight;
    // The pass the operator chose holds for the resolution it was chosen at.
    const bool resolution = t.stPrnInfo.nXDPI != info.nXDPI || t.stPrnInfo.nYDPI != info.nYDPI;
    // nPassNum belongs to the task, not to the file, and has to survive the assignment of the
    // whole header.
    const uint32_t stored = t.stPrnInfo.nPassNum;
    t.stPrnInfo = info;
    t.stPrnInfo.nPassNum = stored;
    if (resolution)
        t.ePass = passCount(info, cfg);
    // A region chosen on the old raster may not fit the new size, so it becomes the whole picture.
    // With an unchanged size the operator's region stays.
    if (resized)
        t.Roi = TL_PRINT_ROI{0, 0, info.nWidth, info.nHeight};
    // A code drawn for the old resolution; one that cannot be drawn is logged
    // and the print goes without it, as at the add.
    if (resolution && t.stEncodeInof.isFlg)
        m_code.renderTaskCode(task);
}

// Makes a task for a raster that has no file. Unlike a file task, it ignores the operator's
// mirror, reverse and region settings, and it gets no code image here.
bool PrintTaskFactory::createMemoryTask(TL_PRINT_TASK_EA &task, TL_PRN_IMAGE_INFO &info)
{
    TL_PRINT_TASK &t = task.stTask;
    fillCommonSettings(t);
    t.bRegionalPrint = false;
    t.isReverse = false;
    t.isHorizontalMirror = false;
    t.isVerticalMirror = false;
    t.isTestFileType = 0;
    t.stPrnInfo = info;
    t.Roi.w = info.nWidth;
    t.Roi.h = info.nHeight;

    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    if (!ConfigRecordEdit::read(0, &cfg, "received raster task")) {
        XLOG_ERROR("Failed to read the printer configuration; no task made for the received raster");
        return false;
    }
    fillFromConfig(t, cfg);
    t.ePass = passCount(info, cfg);
    t.stPrnInfo.nPassNum = uint32_t(t.ePass);
    // The pass count also goes back through info, so the caller's header agrees with the one in
    // the task.
    info.nPassNum = uint32_t(t.ePass);
    stampTaskId(task);
    task.isMemoryTask = true;
    task.isMemoryTaskTail = true;
    // A fixed label stands where a file task has its path, so this field cannot be opened as a
    // file.
    trelvo::text::copyToField(t.cImageFilePath, sizeof t.cImageFilePath, "RIP - Image");
    trelvo::text::copyToField(t.cImageFileName, sizeof t.cImageFileName, "PRINT:MEM");
    return true;
}
