#pragma once
#include "TlPrintTask.h"
#include "TlPrinterConfig.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

// The settings a new print task takes over ("System/taskConfig.ini": copies,
// spacing, reverse and mirror, the task QR code, the Z adjustment), the
// print-mode table of "System/CfDpiDef.ini", the PRN header reader of the
// task road, and the making of print tasks.
class TaskConfigManager : public QObject
{
    Q_OBJECT
public:
    // The program folder is where "System" lies; by default the executable's.
    explicit TaskConfigManager(QObject *parent = nullptr);
    TaskConfigManager(const QString &programDir, QObject *parent);

    // Header of a PRN file into nSignature..nDotBit of info (nPassNum kept).
    static bool GetPrnFileInfo(const QString &path, TL_PRN_IMAGE_INFO *info);

    QString filePath() const { return m_settings.fileName(); }

    // group task
    int getTaskPage() const { return read("task", "nPage", 1).toInt(); }
    void setTaskPage(int v) { write("task", "nPage", v); }
    int getTaskXPage() const { return read("task", "nXPage", 1).toInt(); }
    void setTaskXPage(int v) { write("task", "nXPage", v); }
    double getTaskXSpace() const { return read("task", "fXSpace", 0.0).toDouble(); }
    void setTaskXSpace(double v) { write("task", "fXSpace", v); }
    int getTaskYPage() const { return read("task", "nYPage", 1).toInt(); }
    void setTaskYPage(int v) { write("task", "nYPage", v); }
    double getTaskYSpace() const { return read("task", "fYSpace", 0.0).toDouble(); }
    void setTaskYSpace(double v) { write("task", "fYSpace", v); }
    bool getTaskRegionalPrint() const { return read("task", "bRegionalPrint", false).toBool(); }
    void setTaskRegionalPrint(bool v) { write("task", "bRegionalPrint", v); }
    bool readTaskReverse() const { return read("task", "isReverse", false).toBool(); }
    bool isReverse() const { return m_reverse; }
    void setTaskReverse(bool v);
    bool readTaskHorizontalMirror() const { return read("task", "isHorizontalMirror", false).toBool(); }
    bool isHorizontalMirror() const { return m_horizontalMirror; }
    void setTaskHorizontalMirror(bool v);
    void setTaskVerticalMirror(bool v) { write("task", "isVerticalMirror", v); }

    // group QRCode
    int getQRLevel() const { return read("QRCode", "eLevel", 0).toInt(); }
    void setQRLevel(int v) { write("QRCode", "eLevel", v); }
    bool getQREnabled() const { return read("QRCode", "isFlg", false).toBool(); }
    void setQREnabled(bool v) { write("QRCode", "isFlg", v); }
    bool getQRFromFile() const { return read("QRCode", "isFile", false).toBool(); }
    void setQRFromFile(bool v) { write("QRCode", "isFile", v); }
    QString getQRText() const { return read("QRCode", "szText", QString()).toString(); }
    void setQRText(const QString &v) { write("QRCode", "szText", v); }
    int getQRTextAdd() const { return read("QRCode", "nTextAdd", 0).toInt(); }
    void setQRTextAdd(int v) { write("QRCode", "nTextAdd", v); }
    QString getQRLogoPath() const { return read("QRCode", "szLogoPath", QString()).toString(); }
    void setQRLogoPath(const QString &v) { write("QRCode", "szLogoPath", v); }
    int getQRMode() const { return read("QRCode", "eMode", 0).toInt(); }
    void setQRMode(int v) { write("QRCode", "eMode", v); }
    int getQRBarHeight() const { return read("QRCode", "nBarHeight", 0).toInt(); }
    void setQRBarHeight(int v) { write("QRCode", "nBarHeight", v); }
    int getQRRotateAngle() const { return read("QRCode", "nRotateAngle", 0).toInt(); }
    void setQRRotateAngle(int v) { write("QRCode", "nRotateAngle", v); }
    int getQRVersion() const { return read("QRCode", "nVersion", 0).toInt(); }
    void setQRVersion(int v) { write("QRCode", "nVersion", v); }
    int getQRBlackMargin() const { return read("QRCode", "nBlackmargin", 0).toInt(); }
    void setQRBlackMargin(int v) { write("QRCode", "nBlackmargin", v); }
    int getQRWhiteMargin() const { return read("QRCode", "nWritemargin", 0).toInt(); }
    void setQRWhiteMargin(int v) { write("QRCode", "nWritemargin", v); }
    bool getQRHorizontalMirror() const { return read("QRCode", "isHorizontalMirror", false).toBool(); }
    void setQRHorizontalMirror(bool v) { write("QRCode", "isHorizontalMirror", v); }
    bool getQRVerticalMirror() const { return read("QRCode", "isVerticalMirror", false).toBool(); }
    void setQRVerticalMirror(bool v) { write("QRCode", "isVerticalMirror", v); }
    int getQRXPos() const { return read("QRCode", "nXPos", 0).toInt(); }
    void setQRXPos(int v) { write("QRCode", "nXPos", v); }
    int getQRYPos() const { return read("QRCode", "nYPos", 0).toInt(); }
    void setQRYPos(int v) { write("QRCode", "nYPos", v); }
    int getQRWidth() const { return read("QRCode", "nW", 0).toInt(); }
    void setQRWidth(int v) { write("QRCode", "nW", v); }
    int getQRHeight() const { return read("QRCode", "nH", 0).toInt(); }
    void setQRHeight(int v) { write("QRCode", "nH", v); }
    bool getQRShowText() const { return read("QRCode", "isShowText", false).toBool(); }
    void setQRShowText(bool v) { write("QRCode", "isShowText", v); }

    // group ZMotor
    double getZAdjuestDistance() const { return read("ZMotor", "ZAdjuestDistance", 0.0).toDouble(); }
    void setZAdjuestDistance(double v) { write("ZMotor", "ZAdjuestDistance", v); }
    double getZAdjuestSpeed() const { return read("ZMotor", "ZAdjuestSpeed", 0.0).toDouble(); }
    void setZAdjuestSpeed(double v) { write("ZMotor", "ZAdjuestSpeed", v); }

    // Generic access; key may be "group/key".
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value, const QString &group = QString());
    void remove(const QString &key);

    // The task QR code: fills the held record from the QRCode keys, and
    // renders it for a task's resolution into the task's QR block. False (and
    // a log line) when the code cannot be made; the task then keeps its block.
    void loadQREncodeInfo();
    bool flushTaskQREncode(TL_PRINT_TASK_EA &task);
    // Local 8-bit text into a fixed field; an empty text clears the field.
    static void qStringToChar(char *field, std::size_t size, const QString &text);
    // The barcode renderer (the barcode library's by default).
    using CodeRenderer = std::function<bool(EncodeInof *)>;
    void setCodeRenderer(CodeRenderer renderer) { m_renderCode = std::move(renderer); }

    // Tasks from a PRN file or from a raster received in memory. Both read
    // the printer configuration and fail when it cannot be read.
    bool createPrintTask(TL_PRINT_TASK_EA &task, const QString &path);
    bool createMemoryTask(TL_PRINT_TASK_EA &task, TL_PRN_IMAGE_INFO &info);

    // Print-mode table: pass count of mode 0 (0 and a log line when the
    // resolution is unknown), and the whole pass list.
    int getPass0(unsigned xdpi, unsigned ydpi) const;
    QList<int> getPassList(unsigned xdpi, unsigned ydpi) const;

private:
    struct PrintMode
    {
        int modeCount = -1;
        QList<int> passes;
    };

    void fillCommonSettings(TL_PRINT_TASK &task) const;
    static bool fillFromConfig(TL_PRINT_TASK &task, const TL_PRINTER_CONFIG &cfg);
    static int passCount(const TL_PRN_IMAGE_INFO &info, const TL_PRINTER_CONFIG &cfg);
    static void stampTaskId(TL_PRINT_TASK_EA &task);

    QVariant read(const char *group, const char *key, const QVariant &def) const;
    void write(const QString &group, const QString &key, const QVariant &value);
    void writeDefaults();
    void loadPrintModes(const QString &path);

    QString m_programDir;
    mutable QSettings m_settings;
    std::map<QString, PrintMode> m_printModes;
    bool m_reverse = false;
    bool m_horizontalMirror = false;
    bool m_qrLoaded = false;
    EncodeInof m_qr{};
    std::vector<uint8_t> m_qrImage;
    CodeRenderer m_renderCode;
};
