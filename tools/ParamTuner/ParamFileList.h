#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The parameter files of a folder, as the file list of the tool shows them:
// "*.xml" files (names not beginning with ".") whose text, up to its first
// zero byte, holds "group", "name", "TL_PRINTER_CONFIG" and "alias".
class ParamFileList
{
public:
    // Bigger files are no parameter files and are not read.
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;

    struct Result
    {
        bool ok = false;     // false: no folder, or no "*.xml" file in it
        QStringList names;   // sorted as the list sorts them (letter case ignored)
        int selected = -1;   // the entry to select, -1 when the list is empty
    };

    // folder ends with a separator; select is compared ignoring letter case;
    // without a match the first entry is selected.
    static Result scan(const QString &folder, const QString &select);
    static bool isParamFileText(const QByteArray &bytes);
};
