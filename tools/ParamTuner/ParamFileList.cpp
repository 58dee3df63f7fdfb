/*
 * Finds the parameter files in a folder and picks the entry to preselect. The scan filters by name
 * and size before it opens a file, so a skipped file costs no read. It then tests the content for
 * the marker words, sorts the remaining names and only afterwards looks for the wanted one, so the
 * index refers to the sorted list.
 */
#include "ParamFileList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

bool ParamFileList::isParamFileText(const QByteArray &bytes)
{
    const int end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    return text.contains("group") && text.contains("name") && text.contains("TL_PRINTER_CONFIG")
        && text.contains("alias");
}

ParamFileList::Result ParamFileList::scan(const QString &folder, const QString &select)
{
    Result result;
    if (folder.isNull())
        return result;
    const QDir dir(folder);
    const QFileInfoList found = dir.entryInfoList({"*.xml"}, QDir::Files | QDir::Hidden | QDir::System);
    if (found.isEmpty())
        return result;
    for (const QFileInfo &info : found) {
        const QString name = info.fileName();
        if (name.startsWith('.'))
            continue;
        if (!info.isFile() || info.size() > kMaxFileBytes)
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (isParamFileText(file.readAll()))
            result.names.append(name);
    }
    std::sort(result.names.begin(), result.names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in letter case fall back to an exact comparison, which keeps the
        // order fixed: "A.xml" comes before "a.xml".
        return c != 0 ? c < 0 : a < b;
    });
    if (!select.isEmpty()) {
        for (int i = 0; i < result.names.size() && result.selected < 0; ++i) {
            if (QString::compare(result.names[i], select, Qt::CaseInsensitive) == 0)
                result.selected = i;
        }
    }
    if (result.selected < 0 && !result.names.isEmpty())
        result.selected = 0;
    // Also reached with no names: a folder whose XML files all fail the tests gives ok with
    // selected at -1.
    result.ok = true;
    return result;
}
