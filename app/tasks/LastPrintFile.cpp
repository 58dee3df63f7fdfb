/*
 * Turns the device library's resume note into a LastPrintFile, decides whether that note concerns
 * a given file's unfinished print, and copies its figures into a print task. printLeftUnfinished()
 * chains filePath(), read() and leftUnfinished() for callers that need just the answer. applyTo()
 * checks nothing itself, so call it on a record for which read() returned Read.
 */
#include "LastPrintFile.h"

#include "CIniFile.h"
#include "QtGbk.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <limits>

namespace {

const char *const kGroup = "LAST_FILE";

// A key's text as a whole number: missing or empty is 0; the library writes
// some of them as floats ("3.000000"), which are taken when whole.
bool readNumber(const CIniFile &ini, const char *key, int *out, QString *error)
{
    std::string text;
    ini.readString(kGroup, key, text);
    const QString s = QString::fromLatin1(text.c_str()).trimmed();
    if (s.isEmpty()) {
        *out = 0;
        return true;
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    // "3.000000" parses to 3 and equals its truncation, so it passes; "2.5" differs from 2 and is
    // refused. The range test must come before the cast below, because converting a double outside
    // int's range is undefined.
    if (!ok || !std::isfinite(v) || v != std::trunc(v) || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max()) {
        if (error)
            *error = QStringLiteral("LPI.ini: %1 \"%2\" is not a whole number").arg(QLatin1String(key), s);
        return false;
    }
    *out = int(v);
    return true;
}

} // namespace

QString LastPrintFile::filePath(const QString &programDir)
{
    return programDir + QStringLiteral("/System/LPI.ini");
}

LastPrintFile::Status LastPrintFile::read(const QString &iniPath, LastPrintFile *out, QString *error)
{
    if (!QFile::exists(iniPath))
        return Missing;
    CIniFile ini;
    ini.setFileName(QFile::encodeName(iniPath).toStdString());
    // Filled locally and copied to *out only once all six numbers have parsed, so a Missing or
    // Invalid result leaves the caller's record as it was.
    LastPrintFile f;
    std::string path;
    ini.readString(kGroup, "strLastFilePath", path);
    f.path = trelvo::text::fromGbk(path);
    const struct
    {
        const char *key;
        int *value;
    } numbers[] = {
        {"bPrintEnd", &f.printEnd},   {"nRePrintCopys", &f.copies},  {"nXPrintNum", &f.xPages},
        {"nYPrintNum", &f.yPages},    {"nPrintDoneNum", &f.doneNum}, {"nPassNum", &f.passNum},
    };
    for (const auto &n : numbers)
        if (!readNumber(ini, n.key, n.value, error))
            return Invalid;
    *out = f;
    return Read;
}

void LastPrintFile::applyTo(TL_PRINT_TASK &t) const
{
    t.nXPage = float(xPages);
    t.nYPage = float(yPages);
    t.nPage = uint32_t(copies);
    t.fPrintDoneNum = float(doneNum);
    t.nYPrintDoneNum = 0;
    t.nResumePassNum = passNum;
}

bool LastPrintFile::leftUnfinished(const QString &file) const
{
    // Backslashes are replaced first because cleanPath() takes them for separators only on
    // Windows. "D:\jobs\a.prn" and "d:/jobs//a.prn" then compare equal.
    const auto norm = [](QString p) { return QDir::cleanPath(p.replace(QLatin1Char('\\'), QLatin1Char('/'))); };
    return offersResume() && !file.isEmpty() && norm(path).compare(norm(file), Qt::CaseInsensitive) == 0;
}

bool LastPrintFile::printLeftUnfinished(const QString &programDir, const QString &file)
{
    LastPrintFile last;
    QString error;
    return read(filePath(programDir), &last, &error) == Read && last.leftUnfinished(file);
}
