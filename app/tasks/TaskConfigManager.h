#pragma once
#include "PrintModeTable.h"
#include "PrintTaskFactory.h"
#include "TaskCodeRenderer.h"
#include "TaskSettings.h"
#include "TlPrintTask.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// The task side of the main window in one object: the settings a new print
// task takes over ("System/taskConfig.ini": copies, spacing, reverse and
// mirror, the task QR code, the Z adjustment; TaskSettings), the print-mode
// table of "System/CfDpiDef.ini" (PrintModeTable), the task QR code
// (TaskCodeRenderer) and the making of print tasks (PrintTaskFactory).
class TaskConfigManager : public QObject
{
    Q_OBJECT
public:
    // programDir: the program folder, where "System" lies (the main window
    // hands over its own).
    explicit TaskConfigManager(const QString &programDir, QObject *parent = nullptr);
    // A parent alone names no folder (it would be taken for an empty one).
    TaskConfigManager(std::nullptr_t, QObject *parent = nullptr) = delete;

    // Header of a PRN file into nSignature..nDotBit of info (nPassNum kept).
    static bool GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info)
    {
        return PrintTaskFactory::GetPrnFileInfo(path, info);
    }

    QString filePath() const { return m_settings.filePath(); }

    // group task
    int getTaskPage() const { return m_settings.get<int>(TaskSetting::Page); }
    void setTaskPage(int v) { m_settings.set(TaskSetting::Page, v); }
    int getTaskXPage() const { return m_settings.get<int>(TaskSetting::XPage); }
    void setTaskXPage(int v) { m_settings.set(TaskSetting::XPage, v); }
    double getTaskXSpace() const { return m_settings.get<double>(TaskSetting::XSpace); }
    void setTaskXSpace(double v) { m_settings.set(TaskSetting::XSpace, v); }
    int getTaskYPage() const { return m_settings.get<int>(TaskSetting::YPage); }
    void setTaskYPage(int v) { m_settings.set(TaskSetting::YPage, v); }
    double getTaskYSpace() const { return m_settings.get<double>(TaskSetting::YSpace); }
    void setTaskYSpace(double v) { m_settings.set(TaskSetting::YSpace, v); }
    bool getTaskRegionalPrint() const { return m_settings.get<bool>(TaskSetting::RegionalPrint); }
    void setTaskRegionalPrint(bool v) { m_settings.set(TaskSetting::RegionalPrint, v); }
    bool readTaskReverse() const { return m_settings.get<bool>(TaskSetting::Reverse); }
    bool isReverse() const { return m_settings.reverseCached(); }
    void setTaskReverse(bool v) { m_settings.setReverse(v); }
    bool readTaskHorizontalMirror() const { return m_settings.get<bool>(TaskSetting::HorizontalMirror); }
    bool isHorizontalMirror() const { return m_settings.horizontalMirrorCached(); }
    void setTaskHorizontalMirror(bool v) { m_settings.setHorizontalMirror(v); }
    void setTaskVerticalMirror(bool v) { m_settings.set(TaskSetting::VerticalMirror, v); }

    // group QRCode
    int getQRLevel() const { return m_settings.get<int>(TaskSetting::QrLevel); }
    void setQRLevel(int v) { m_settings.set(TaskSetting::QrLevel, v); }
    bool getQREnabled() const { return m_settings.get<bool>(TaskSetting::QrEnabled); }
    void setQREnabled(bool v) { m_settings.set(TaskSetting::QrEnabled, v); }
    bool getQRFromFile() const { return m_settings.get<bool>(TaskSetting::QrFromFile); }
    void setQRFromFile(bool v) { m_settings.set(TaskSetting::QrFromFile, v); }
    QString getQRText() const { return m_settings.get<QString>(TaskSetting::QrText); }
    void setQRText(const QString &v) { m_settings.set(TaskSetting::QrText, v); }
    int getQRTextAdd() const { return m_settings.get<int>(TaskSetting::QrTextAdd); }
    void setQRTextAdd(int v) { m_settings.set(TaskSetting::QrTextAdd, v); }
    QString getQRLogoPath() const { return m_settings.get<QString>(TaskSetting::QrLogoPath); }
    void setQRLogoPath(const QString &v) { m_settings.set(TaskSetting::QrLogoPath, v); }
    int getQRMode() const { return m_settings.get<int>(TaskSetting::QrMode); }
    void setQRMode(int v) { m_settings.set(TaskSetting::QrMode, v); }
    int getQRBarHeight() const { return m_settings.get<int>(TaskSetting::QrBarHeight); }
    void setQRBarHeight(int v) { m_settings.set(TaskSetting::QrBarHeight, v); }
    int getQRRotateAngle() const { return m_settings.get<int>(TaskSetting::QrRotateAngle); }
    void setQRRotateAngle(int v) { m_settings.set(TaskSetting::QrRotateAngle, v); }
    int getQRVersion() const { return m_settings.get<int>(TaskSetting::QrVersion); }
    void setQRVersion(int v) { m_settings.set(TaskSetting::QrVersion, v); }
    int getQRBlackMargin() const { return m_settings.get<int>(TaskSetting::QrBlackMargin); }
    void setQRBlackMargin(int v) { m_settings.set(TaskSetting::QrBlackMargin, v); }
    int getQRWhiteMargin() const { return m_settings.get<int>(TaskSetting::QrWhiteMargin); }
    void setQRWhiteMargin(int v) { m_settings.set(TaskSetting::QrWhiteMargin, v); }
    bool getQRHorizontalMirror() const { return m_settings.get<bool>(TaskSetting::QrHorizontalMirror); }
    void setQRHorizontalMirror(bool v) { m_settings.set(TaskSetting::QrHorizontalMirror, v); }
    bool getQRVerticalMirror() const { return m_settings.get<bool>(TaskSetting::QrVerticalMirror); }
    void setQRVerticalMirror(bool v) { m_settings.set(TaskSetting::QrVerticalMirror, v); }
    int getQRXPos() const { return m_settings.get<int>(TaskSetting::QrXPos); }
    void setQRXPos(int v) { m_settings.set(TaskSetting::QrXPos, v); }
    int getQRYPos() const { return m_settings.get<int>(TaskSetting::QrYPos); }
    void setQRYPos(int v) { m_settings.set(TaskSetting::QrYPos, v); }
    int getQRWidth() const { return m_settings.get<int>(TaskSetting::QrWidth); }
    void setQRWidth(int v) { m_settings.set(TaskSetting::QrWidth, v); }
    int getQRHeight() const { return m_settings.get<int>(TaskSetting::QrHeight); }
    void setQRHeight(int v) { m_settings.set(TaskSetting::QrHeight, v); }
    bool getQRShowText() const { return m_settings.get<bool>(TaskSetting::QrShowText); }
    void setQRShowText(bool v) { m_settings.set(TaskSetting::QrShowText, v); }

    // group ZMotor
    double getZAdjuestDistance() const { return m_settings.get<double>(TaskSetting::ZAdjuestDistance); }
    void setZAdjuestDistance(double v) { m_settings.set(TaskSetting::ZAdjuestDistance, v); }
    double getZAdjuestSpeed() const { return m_settings.get<double>(TaskSetting::ZAdjuestSpeed); }
    void setZAdjuestSpeed(double v) { m_settings.set(TaskSetting::ZAdjuestSpeed, v); }

    // Generic access; key may be "group/key".
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const
    {
        return m_settings.value(key, defaultValue);
    }
    void setValue(const QString &key, const QVariant &value, const QString &group = QString())
    {
        m_settings.setValue(key, value, group);
    }
    void remove(const QString &key) { m_settings.remove(key); }

    // The task QR code: fills the held record from the QRCode keys, and
    // renders it for a task's resolution into the task's QR block. False (and
    // a log line) when the code cannot be made; the task then keeps its block.
    void loadQREncodeInfo() { m_code.loadQREncodeInfo(); }
    bool flushTaskQREncode(TL_PRINT_TASK_EA &task) { return m_code.flushTaskQREncode(task); }
    bool renderTaskCode(TL_PRINT_TASK_EA &task) { return m_code.renderTaskCode(task); }
    // Local 8-bit text into a fixed field; an empty text clears the field.
    static void qStringToChar(char *field, std::size_t size, const QString &text)
    {
        TaskCodeRenderer::qStringToChar(field, size, text);
    }
    // The barcode renderer (the barcode library's by default).
    using CodeRenderer = TaskCodeRenderer::CodeRenderer;
    void setCodeRenderer(CodeRenderer renderer) { m_code.setCodeRenderer(std::move(renderer)); }

    // Tasks from a PRN file or from a raster received in memory. Both read
    // the printer configuration and fail when it cannot be read.
    bool createPrintTask(TL_PRINT_TASK_EA &task, const QString &path) { return m_factory.createPrintTask(task, path); }
    bool createMemoryTask(TL_PRINT_TASK_EA &task, TL_PRN_IMAGE_INFO &info)
    {
        return m_factory.createMemoryTask(task, info);
    }
    // A file task made again from the raster its file now holds.
    void takeFileHeader(TL_PRINT_TASK_EA &task, const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg)
    {
        m_factory.takeFileHeader(task, info, cfg);
    }

    // Print-mode table: pass count of mode 0 (0 and a log line when the
    // resolution is unknown), and the whole pass list.
    int getPass0(unsigned xdpi, unsigned ydpi) const { return m_printModes.getPass0(xdpi, ydpi); }
    QList<int> getPassList(unsigned xdpi, unsigned ydpi) const { return m_printModes.getPassList(xdpi, ydpi); }

private:
    TaskSettings m_settings;
    PrintModeTable m_printModes;
    TaskCodeRenderer m_code{m_settings};
    PrintTaskFactory m_factory{m_settings, m_code};
};
