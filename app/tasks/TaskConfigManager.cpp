#include "TaskConfigManager.h"

#include "CodeMarker.h"
#include "Gbk.h"
#include "ModulePaths.h"
#include "PrnFormat.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDateTime>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

// A decimal that does not fit 32 bits counts as 0.
int toInt32(const QString &digits)
{
    bool ok = false;
    const int v = digits.toInt(&ok);
    return ok ? v : 0;
}

// Code images handed to tasks. Tasks are copied by value into lists, signals
// and dialogs, so an image must outlive every copy: images are kept for the
// life of the program, one copy per distinct image.
const uint8_t *internImage(const std::vector<uint8_t> &pixels)
{
    static std::mutex lock;
    static std::unordered_set<std::string> images;
    std::lock_guard<std::mutex> guard(lock);
    const auto it = images.emplace(reinterpret_cast<const char *>(pixels.data()), pixels.size()).first;
    return reinterpret_cast<const uint8_t *>(it->data());
}

// Largest code image side in pixels (one pixel per millimetre).
constexpr int kMaxCodeSide = 4096;

} // namespace

TaskConfigManager::TaskConfigManager(QObject *parent)
    : TaskConfigManager(QString::fromStdString(trelvo::paths::executableDir()), parent)
{
}

TaskConfigManager::TaskConfigManager(const QString &programDir, QObject *parent)
    : QObject(parent), m_programDir(QFileInfo(programDir).absoluteFilePath()),
      m_settings(m_programDir + "/System/taskConfig.ini", QSettings::IniFormat)
{
    m_settings.setIniCodec("UTF8");
    if (!QFileInfo::exists(m_settings.fileName()))
        writeDefaults();
    loadPrintModes(m_programDir + "/System/CfDpiDef.ini");
    m_reverse = readTaskReverse();
    m_horizontalMirror = readTaskHorizontalMirror();
    m_renderCode = [](EncodeInof *record) { return CodeMarkerToBuffer(record); };
}

bool TaskConfigManager::GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info)
{
    if (!info)
        return false;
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
    case prn::ReadStatus::ShortHeader:
    case prn::ReadStatus::Rejected:
        break;
    }
    return false;
}

void TaskConfigManager::setTaskReverse(bool v)
{
    write("task", "isReverse", v);
    m_reverse = v;
}

void TaskConfigManager::setTaskHorizontalMirror(bool v)
{
    write("task", "isHorizontalMirror", v);
    m_horizontalMirror = v;
}

QVariant TaskConfigManager::read(const char *group, const char *key, const QVariant &def) const
{
    // Another instance may have written the file: read it afresh.
    m_settings.sync();
    return m_settings.value(QLatin1String(group) + '/' + QLatin1String(key), def);
}

void TaskConfigManager::write(const QString &group, const QString &key, const QVariant &value)
{
    m_settings.beginGroup(group);
    m_settings.setValue(key, value);
    m_settings.endGroup();
    m_settings.sync();
}

QVariant TaskConfigManager::value(const QString &key, const QVariant &defaultValue) const
{
    m_settings.sync();
    return m_settings.value(key, defaultValue);
}

void TaskConfigManager::setValue(const QString &key, const QVariant &value, const QString &group)
{
    write(group, key, value);
}

void TaskConfigManager::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

void TaskConfigManager::writeDefaults()
{
    const std::pair<const char *, QVariant> task[] = {
        {"nPage", 1}, {"nXPage", 1}, {"fXSpace", 0.0}, {"nYPage", 1}, {"fYSpace", 0.0},
        {"bRegionalPrint", false}, {"isReverse", false}, {"isHorizontalMirror", false},
        {"isVerticalMirror", false},
    };
    const std::pair<const char *, QVariant> qr[] = {
        {"eLevel", 0}, {"isFlg", false}, {"isFile", false}, {"szText", QString()}, {"nTextAdd", 0},
        {"szLogoPath", QString()}, {"eMode", 0}, {"nBarHeight", 0}, {"nRotateAngle", 0}, {"nVersion", 0},
        {"nBlackmargin", 0}, {"nWritemargin", 0}, {"isHorizontalMirror", false}, {"isVerticalMirror", false},
        {"nXPos", 0}, {"nYPos", 0}, {"nW", 0}, {"nH", 0},
    };
    for (const auto &kv : task)
        write("task", kv.first, kv.second);
    for (const auto &kv : qr)
        write("QRCode", kv.first, kv.second);
}

void TaskConfigManager::loadPrintModes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    static const QRegularExpression section(QStringLiteral("^\\[(\\d+x\\d+)\\]$"));
    static const QRegularExpression modeNum(QStringLiteral("^ModeNum\\s*=\\s*(\\d+)$"));
    static const QRegularExpression pass(QStringLiteral("^Pass_(\\d+)\\s*=\\s*(\\d+)$"));
    // A pass index is bounded: the list is indexed by it.
    constexpr int kMaxModes = 1024;
    QTextStream in(&file);
    PrintMode *current = nullptr;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        QRegularExpressionMatch m;
        if ((m = section.match(line)).hasMatch()) {
            current = &m_printModes[m.captured(1)];
            *current = PrintMode{};
        } else if ((m = modeNum.match(line)).hasMatch()) {
            if (current)
                current->modeCount = toInt32(m.captured(1));
        } else if ((m = pass.match(line)).hasMatch()) {
            const int index = toInt32(m.captured(1));
            if (!current || index < 0 || index >= kMaxModes)
                continue;
            while (current->passes.size() <= index)
                current->passes.append(0);
            current->passes[index] = toInt32(m.captured(2));
        }
    }
}

int TaskConfigManager::getPass0(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_printModes.find(QString("%1x%2").arg(xdpi).arg(ydpi));
    if (it == m_printModes.end()) {
        XLOG_ERROR("Failed to read Pass count!");
        return 0;
    }
    return it->second.passes.isEmpty() ? 0 : it->second.passes.first();
}

QList<int> TaskConfigManager::getPassList(unsigned xdpi, unsigned ydpi) const
{
    const auto it = m_printModes.find(QString("%1x%2").arg(xdpi).arg(ydpi));
    return it == m_printModes.end() ? QList<int>() : it->second.passes;
}

void TaskConfigManager::qStringToChar(char *field, std::size_t size, const QString &text)
{
    // An emptied setting must not leave the old text printing.
    trelvo::text::copyToField(field, size, trelvo::text::utf8ToGbk(text.toStdString()));
}

void TaskConfigManager::loadQREncodeInfo()
{
    m_qr.nXPos = getQRXPos();
    m_qr.nYPos = getQRYPos();
    m_qr.nW = getQRWidth();
    m_qr.nH = getQRHeight();
    m_qr.isFlg = getQREnabled();
    m_qr.isFile = getQRFromFile();
    qStringToChar(m_qr.szText, sizeof m_qr.szText, getQRText());
    m_qr.nTextAdd = getQRTextAdd();
    qStringToChar(m_qr.szLogoPath, sizeof m_qr.szLogoPath, getQRLogoPath());
    m_qr.eMode = getQRMode();
    m_qr.isShowText = getQRShowText();
    m_qr.nBarHeight = getQRBarHeight();
    m_qr.eLevel = getQRLevel();
    m_qr.nRotateAngle = getQRRotateAngle();
    m_qr.nVersion = getQRVersion();
    m_qr.nBlackmargin = getQRBlackMargin();
    m_qr.nWritemargin = getQRWhiteMargin();
    m_qr.isHorizontalMirror = getQRHorizontalMirror();
    m_qr.isVerticalMirror = getQRVerticalMirror();
    m_qrLoaded = true;
}

bool TaskConfigManager::flushTaskQREncode(TL_PRINT_TASK_EA &task)
{
    if (!m_qrLoaded)
        loadQREncodeInfo();
    if (!m_qr.isFlg)
        return true;
    m_qr.nXDpi = int32_t(task.stTask.stPrnInfo.nXDPI);
    m_qr.nYDpi = int32_t(task.stTask.stPrnInfo.nYDPI);
    const int w = m_qr.nW, h = m_qr.nH;
    m_qr.nPixelWidth = w;
    m_qr.nPixelHeight = h;
    const int64_t stride = (int64_t(w) * 8 + 31) / 32 * 4;
    const int64_t size = (w > 0 && h > 0 && w <= kMaxCodeSide && h <= kMaxCodeSide) ? stride * h : 0;
    if (size == 0) {
        XLOG_ERROR("QR code data size calculation invalid!");
        return false;
    }
    if (std::size_t(size) != m_qrImage.size())
        m_qrImage.assign(std::size_t(size), 0);
    m_qr.pData = m_qrImage.data();
    m_qr.nDataSize = uint32_t(size);
    if (m_qr.szText[0] == '\0') {
        // An emptied text ends the code: the task must not print the old one.
        task.stTask.stEncodeInof.isFlg = false;
        XLOG_ERROR("QR code data param invalid!");
        return false;
    }
    // The library leaves its error text in the text field; the setting's text
    // is put back either way.
    char kept[sizeof m_qr.szText];
    std::memcpy(kept, m_qr.szText, sizeof kept);
    const bool rendered = m_renderCode && m_renderCode(&m_qr);
    if (!rendered) {
        const QString reason = QString::fromStdString(
            trelvo::text::gbkToUtf8(trelvo::text::fromField(m_qr.szText, sizeof m_qr.szText)));
        std::memcpy(m_qr.szText, kept, sizeof kept);
        XLOG_ERROR("QR code render failed: " + reason);
        return false;
    }
    std::memcpy(m_qr.szText, kept, sizeof kept);

    uint8_t *px = m_qrImage.data();
    const QString logo = QString::fromStdString(
        trelvo::text::gbkToUtf8(trelvo::text::fromField(m_qr.szLogoPath, sizeof m_qr.szLogoPath)));
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        // A framed white box in the centre keeps room for the logo.
        const int lw = w / 4, lh = h / 4, x0 = (w - lw) / 2, y0 = (h - lh) / 2, y1 = y0 + lh;
        const auto at = [&](int x, int y) -> uint8_t & { return px[std::size_t(y * stride + x)]; };
        for (int x = x0; x <= x0 + lw && x < w; ++x) {
            at(x, y0) = 0;
            if (y1 < h)
                at(x, y1) = 0;
        }
        for (int y = y0 + 1; y < y1 && y < h; ++y) {
            for (int x = x0; x < x0 + lw; ++x)
                at(x, y) = 255;
            at(x0, y) = 0;
            if (x0 + lw < w)
                at(x0 + lw, y) = 0;
        }
    }
    // Bottom row first, as the raster side expects.
    std::vector<uint8_t> row(static_cast<std::size_t>(stride));
    for (int i = 0; i < h / 2; ++i) {
        uint8_t *a = px + std::size_t(i * stride), *b = px + std::size_t((h - 1 - i) * stride);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    task.stTask.stEncodeInof = m_qr;
    task.stTask.stEncodeInof.pData = const_cast<unsigned char *>(internImage(m_qrImage));
    return true;
}

void TaskConfigManager::fillCommonSettings(TL_PRINT_TASK &t) const
{
    t.nPage = uint32_t(getTaskPage());
    t.nXPage = float(getTaskXPage());
    t.fXSpace = getTaskXSpace();
    t.nYPage = float(getTaskYPage());
    t.fYSpace = getTaskYSpace();
}

bool TaskConfigManager::fillFromConfig(TL_PRINT_TASK &t, const TL_PRINTER_CONFIG &cfg)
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
    std::memcpy(&t.bPasssEclosionEn, &common.stEclosionConfig, sizeof(TL_ECLOSION_CONFIG));
    std::memcpy(&t.nColorBarMode, &common.stColorBarConfig, sizeof(TL_COLOR_BAR_CONFIG));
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
    t.nMultyWhiteInk = open[1] ? common.stSpecailPrintConfig.nMultyWhiteInk : 0;
    t.nMultyOil = open[2] ? common.stSpecailPrintConfig.nMultyOil : 0;
    t.nMultySpot = open[3] ? common.stSpecailPrintConfig.nMultySpot : 0;
    return true;
}

int TaskConfigManager::passCount(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg)
{
    const TL_HEAD_CONFIG &head = cfg.stHeadConfig;
    const double xDiv = head.fPrintDPI;
    const double yDiv = double(head.nHeadsVerGroup) * head.fHeadLineDPI;
    if (!(xDiv > 0.0) || !(yDiv > 0.0) || !std::isfinite(xDiv) || !std::isfinite(yDiv))
        return 0;
    const double passes = std::trunc(info.nXDPI / xDiv) * std::trunc(info.nYDPI / yDiv);
    return passes > 0.0 && passes < 2147483647.0 ? int(passes) : 0;
}

void TaskConfigManager::stampTaskId(TL_PRINT_TASK_EA &task)
{
    const QByteArray id = QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz").toLatin1();
    trelvo::text::copyToField(task.szTaskId, sizeof task.szTaskId, id.toStdString());
}

bool TaskConfigManager::createPrintTask(TL_PRINT_TASK_EA &task, const QString &path)
{
    TL_PRINT_TASK &t = task.stTask;
    if (!GetPrnFileInfo(path, &t.stPrnInfo))
        return false;
    // A path the record cannot hold whole would name another file.
    const std::string local = trelvo::text::utf8ToGbk(path.toStdString());
    if (local.size() >= sizeof t.cImageFilePath) {
        XLOG_ERROR("File path too long for a print task: " + path);
        return false;
    }
    fillCommonSettings(t);
    t.bRegionalPrint = getTaskRegionalPrint();
    t.isReverse = readTaskReverse();
    t.isHorizontalMirror = readTaskHorizontalMirror();
    t.isVerticalMirror = false;
    t.Roi.w = t.stPrnInfo.nWidth;
    t.Roi.h = t.stPrnInfo.nHeight;

    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    if (tlReadCfgPara(0, &cfg) != 0) {
        XLOG_ERROR("Failed to read the printer configuration; no task made for " + path);
        return false;
    }
    fillFromConfig(t, cfg);
    if (cfg.stUiConfig.nXMarginShowMode == 2)
        t.bTaskMarginEnable = cfg.stUiConfig.nYMarginShowMode == 2;
    if (cfg.stUiConfig.nQrCodeShowMode != 0)
        flushTaskQREncode(task); // a failed code is logged; the task prints without it
    t.ePass = passCount(t.stPrnInfo, cfg);
    stampTaskId(task);
    task.isMemoryTask = false;
    task.isMemoryTaskTail = false;
    trelvo::text::copyToField(t.cImageFilePath, sizeof t.cImageFilePath, local);
    trelvo::text::copyToField(t.cImageFileName, sizeof t.cImageFileName,
                              trelvo::text::utf8ToGbk(QFileInfo(path).fileName().toStdString()));
    return true;
}

bool TaskConfigManager::createMemoryTask(TL_PRINT_TASK_EA &task, TL_PRN_IMAGE_INFO &info)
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
    if (tlReadCfgPara(0, &cfg) != 0) {
        XLOG_ERROR("Failed to read the printer configuration; no task made for the received raster");
        return false;
    }
    fillFromConfig(t, cfg);
    t.ePass = passCount(info, cfg);
    t.stPrnInfo.nPassNum = uint32_t(t.ePass);
    info.nPassNum = uint32_t(t.ePass);
    stampTaskId(task);
    task.isMemoryTask = true;
    task.isMemoryTaskTail = true;
    trelvo::text::copyToField(t.cImageFilePath, sizeof t.cImageFilePath, "RIP - Image");
    trelvo::text::copyToField(t.cImageFileName, sizeof t.cImageFileName, "PRINT:MEM");
    return true;
}
