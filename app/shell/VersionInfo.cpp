/*
 * Looks up a version entry by scanning a constant table assembled from the build's version macros.
 */
#include "VersionInfo.h"

#include "VersionStrings.h"

namespace {

struct Row
{
    const char *key;
    const char *value;
};

constexpr Row kResource[] = {
    {"CompanyName", "Trelvo"},
    {"FileDescription", "TrelvoPrinterApp"},
    {"BuildDescription", "ver: " TRELVO_APP_VERSION " git: " TRELVO_GIT_ID " build: " TRELVO_BUILD_TIME},
    {"FileVersion", TRELVO_APP_VERSION},
    {"InternalName", "TrelvoPrinterApp"},
    {"LegalCopyright", "Copyright (C) Trelvo"},
    {"OriginalFilename", "TrelvoPrinterApp"},
    {"ProductName", "TrelvoPrinterApp"},
    {"ProductVersion", TRELVO_APP_VERSION},
};

} // namespace

QString VersionInfo::value(const QString &key)
{
    // Names must match exactly, case included: "fileversion" finds nothing and falls through to
    // the null text.
    for (const Row &row : kResource)
        if (key == QLatin1String(row.key))
            return QString::fromUtf8(row.value);
    return QString();
}
