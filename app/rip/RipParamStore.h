#pragma once
#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

// Every saved RIP setting, one row each: type, key (which is also the name of
// its element in "System/RipSavePara.xml"), setter suffix and default. The
// fields, the accessors and the file mapping are all made from this list.
#define RIP_PARAM_STORE_FIELDS(X)                          \
    X(double, fZoomX, FZoomX, 1.0)                         \
    X(double, fZoomY, FZoomY, 1.0)                         \
    X(int, nDpiX, NDpiX, 720)                              \
    X(int, nDpiY, NDpiY, 1200)                             \
    X(int, nBit, NBit, 2)                                  \
    X(int, nPass, NPass, 1)                                \
    X(bool, WhiteSpot1Enable, WhiteSpot1Enable, false)     \
    X(double, WhiteSpot1Density, WhiteSpot1Density, 100.0) \
    X(int, WhiteSpot1Indent, WhiteSpot1Indent, 0)          \
    X(int, WhiteSpot1Type, WhiteSpot1Type, 0)              \
    X(bool, WhiteSpot2Enable, WhiteSpot2Enable, false)     \
    X(double, WhiteSpot2Density, WhiteSpot2Density, 100.0) \
    X(int, WhiteSpot2Indent, WhiteSpot2Indent, 0)          \
    X(int, WhiteSpot2Type, WhiteSpot2Type, 0)              \
    X(bool, WhiteSpot3Enable, WhiteSpot3Enable, false)     \
    X(double, WhiteSpot3Density, WhiteSpot3Density, 100.0) \
    X(int, WhiteSpot3Indent, WhiteSpot3Indent, 0)          \
    X(int, WhiteSpot3Type, WhiteSpot3Type, 0)              \
    X(bool, WhiteSpot4Enable, WhiteSpot4Enable, false)     \
    X(double, WhiteSpot4Density, WhiteSpot4Density, 100.0) \
    X(int, WhiteSpot4Indent, WhiteSpot4Indent, 0)          \
    X(int, WhiteSpot4Type, WhiteSpot4Type, 0)              \
    X(QString, PicDir, PicDir, QString())                  \
    X(QString, PrnDir, PrnDir, QString())                  \
    X(QString, IccDir, IccDir, QString())                  \
    X(QString, ColorChan, ColorChan, QString())            \
    X(QString, PrnOrder, PrnOrder, QStringLiteral("KCMY")) \
    X(QString, IccRgbProfile, IccRgbProfile, QString())    \
    X(QString, IccCmykProfile, IccCmykProfile, QString())  \
    X(int, ripEngine, RipEngine, 2)                        \
    X(int, tiltAngle, TiltAngle, 0)                        \
    X(int, contrast, Contrast, 0)                          \
    X(int, brightness, Brightness, 0)                      \
    X(int, saturation, Saturation, 0)                      \
    X(bool, enableOutputSize, EnableOutputSize, true)      \
    X(float, outputWidth, OutputWidth, 100.0f)             \
    X(float, outputHeight, OutputHeight, 100.0f)           \
    X(bool, RIPScale, RIPScale, false)                     \
    X(bool, ripReverse, RipReverse, true)                  \
    X(bool, RIPAutoPrint, RIPAutoPrint, false)             \
    X(bool, showPrnOrder, ShowPrnOrder, false)             \
    X(bool, isSetShow, IsSetShow, true)                    \
    X(int, RIPOutputMode, RIPOutputMode, 0)                \
    X(QString, RIPScheme, RIPScheme, QString())            \
    X(bool, Schem, Schem, true)

// The operator's last RIP settings, kept across runs in the settings file.
// One store per process (instance()); it holds values only and validates
// nothing. GUI thread only, but for the creation of the instance.
class RipParamStore
{
public:
    // The process-wide store over the application folder's settings file,
    // created and loaded on the first call.
    static RipParamStore *instance();

    // A store over a settings file of its own, loaded at once (tests, tools).
    explicit RipParamStore(const QString &filePath);

#define RIP_PARAM_STORE_ACCESSORS(Type, key, Suffix, def) \
    Type key() const { return m_##key; }                  \
    void set##Suffix(Type value) { m_##key = value; }
    RIP_PARAM_STORE_FIELDS(RIP_PARAM_STORE_ACCESSORS)
#undef RIP_PARAM_STORE_ACCESSORS

    // The white-ink layer i (0..3) by number.
    bool whiteSpotEnable(int i) const;
    double whiteSpotDensity(int i) const;
    int whiteSpotIndent(int i) const;
    int whiteSpotType(int i) const;
    void setWhiteSpot(int i, bool enable, double density, int indent, int type);

    // Writes every key into the file, keeping what else the file holds. A
    // file that is no XML is kept aside as "<name>.bad-<time>" and a new one
    // written. False when the file cannot be written.
    bool save();

    const QString &filePath() const { return m_filePath; }
    // The clock that names a kept-aside file (tests set it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static constexpr int kKeyCount = 45;

private:
    void load();

    QString m_filePath;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };

#define RIP_PARAM_STORE_MEMBER(Type, key, Suffix, def) Type m_##key = def;
    RIP_PARAM_STORE_FIELDS(RIP_PARAM_STORE_MEMBER)
#undef RIP_PARAM_STORE_MEMBER

    friend struct RipParamStoreRows;
};
