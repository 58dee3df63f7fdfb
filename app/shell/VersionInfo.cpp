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

// The names a version reader asks for, in its order; "Comments" is one the
// resource does not carry.
constexpr const char *kKnownNames[] = {"FileDescription", "FileVersion",    "ProductVersion",   "ProductName",
                                       "InternalName",    "CompanyName",    "LegalCopyright",   "OriginalFilename",
                                       "Comments",        "BuildDescription"};

} // namespace

QString VersionInfo::value(const QString &key)
{
    for (const Row &row : kResource)
        if (key == QLatin1String(row.key))
            return QString::fromUtf8(row.value);
    return QString();
}

QMap<QString, QString> VersionInfo::all()
{
    QMap<QString, QString> entries;
    for (const char *name : kKnownNames) {
        const QString v = value(QLatin1String(name));
        if (!v.isEmpty())
            entries.insert(QLatin1String(name), v);
    }
    return entries;
}
