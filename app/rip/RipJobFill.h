#pragma once
#include "RipEngineApi.h"

#include <QString>

class RipParamStore;

// What the RIP dialog's controls hold when its "RIP Start" fills a job.
struct RipDialogValues
{
    QString imagePath;
    QString prnPath;
    bool useScheme = false;  // "Use Scheme"
    QString schemeName;      // the scheme list's current text
    bool autoPrint = false;  // "Auto Print"
    bool sizeChecked = false;
    float width = 0.0f;      // "Size" fields, read as numbers
    float height = 0.0f;
    int slantAngle = 0;
    int contrast = 0;
    int brightness = 0;
    int saturation = 0;
    int previewRotation = 0; // accumulated turns of the preview, degrees
    bool horizontalMirror = false;
    bool verticalMirror = false;
    bool forward = false;    // "Forward"
    int screeningIndex = 0;  // the screening list's current index
};

// What a job without dialog input takes from the dialog: the adjustment
// fields and the scheme list's current text.
struct RipJobContext
{
    int contrast = 0;
    int brightness = 0;
    int saturation = 0;
    QString schemeName;
};

// Where every field of a job's parameter and path blocks comes from, for the
// three kinds of job: the dialog's "RIP Start", a file job (remote commands,
// hot folder, UDP request) and the layout page's export. A path that does
// not fit its 260-unit field, or a colour order that does not fit 32 units,
// refuses the job (false, with the reason) rather than being cut. File and
// layout jobs never write over a file: their PRN takes a free name
// (freePrnPath); only the operator's own job may replace one, once asked.
class RipJobFill
{
public:
    explicit RipJobFill(const QString &appDir);

    bool fillInteractive(const RipDialogValues &dialog, const RipParamStore &store, __STRUCT_RIP_PARAM &param,
                         __STRUCT_RIP_PATH_INFO &paths, QString *error) const;
    bool fillFile(const QString &imagePath, const QString &prnPath, int mode, float width, float height,
                  int rotationCode, const RipJobContext &context, const RipParamStore &store,
                  __STRUCT_RIP_PARAM &param, __STRUCT_RIP_PATH_INFO &paths, QString *error) const;
    bool fillLayout(const QString &tiffPath, const RipJobContext &context, const RipParamStore &store,
                    __STRUCT_RIP_PARAM &param, __STRUCT_RIP_PATH_INFO &paths, QString *error) const;

    // Whether the scheme of that name has no settings file (none chosen, its
    // folder removed, or no ".ini" in it): a job that uses it is ripped at
    // the defaults.
    bool schemeMissing(const QString &name) const;

    // The engine rotation of the dialog's job: 0, 90, 180 or -90.
    static int interactiveRotation(int previewRotation, bool forward);
    // 1 -> 90, 2 -> 180, 3 -> -90, anything else 0.
    static int rotationFromCode(int code);
    // "<folder>/<complete base name>.prn" of a layout export.
    static QString layoutPrnPath(const QString &tiffPath);
    // prnPath while nothing (not even a link) lies there, else the first free
    // "<folder>/<complete base name>_<n>.<suffix>" from n = 1; empty when
    // kMaxNameTries names are all taken.
    static constexpr int kMaxNameTries = 9999;
    static QString freePrnPath(const QString &prnPath);

    // The process-wide white-layer overrides of jobs without dialog input.
    static void resetRipWhiteSpots();
    static void setRipWhiteSpot(const RipWhiteSpot *spot, int index);
    static RipWhiteSpot ripWhiteSpot(int index);
    static bool isDefaultWhiteSpot(const RipWhiteSpot &spot);

    // Copies text into a zero-terminated UTF-16 field of that many units;
    // false (field cleared) when it does not fit.
    static bool setField(char16_t *field, std::size_t units, const QString &text);
    static QString fieldText(const char16_t *field, std::size_t units);

    QString rgbFolder() const;
    QString cmykFolder() const;
    QString outputProfile() const;

private:
    struct Scheme;
    Scheme readScheme(const QString &name) const;
    bool commonParam(const RipParamStore &store, __STRUCT_RIP_PARAM &param, QString *error) const;
    static void takeSchemeValues(const Scheme &s, __STRUCT_RIP_PARAM &param);
    void takeFileJobValues(const RipJobContext &context, __STRUCT_RIP_PARAM &param) const;
    void applyOverrides(__STRUCT_RIP_PARAM &param) const;
    void storeValues(const RipParamStore &store, __STRUCT_RIP_PARAM &param) const;

    QString m_appDir;
};
