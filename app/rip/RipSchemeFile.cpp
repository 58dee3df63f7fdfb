/*
 * Loads and stores a scheme's settings, and finds and checks schemes on disk. The path helpers
 * build on one another from the application folder, and the listing and the name check go through
 * them, so the folder layout is set in one place. Reading and writing use the same "config" keys,
 * which must stay in step. Nothing is cached: each call looks at the disk again.
 */
#include "RipSchemeFile.h"

#include "ModulePaths.h"
#include "SettingsWrite.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
// A missing key gives the fallback, but a key whose text is no unsigned decimal gives 0: with
// fallback 720, no nDpiX gives 720, while "abc" or "-1" gives 0.
unsigned readUnsigned(QSettings &s, const char *key, unsigned fallback)
{
    const QVariant v = s.value(QString::fromLatin1(key));
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const unsigned n = v.toString().toUInt(&ok, 10);
    return ok ? n : 0;
}
} // namespace

RipSchemeFile RipSchemeFile::read(const QString &iniPath)
{
    RipSchemeFile f;
    if (!QFileInfo(iniPath).isFile())
        return f;
    QSettings s(iniPath, QSettings::IniFormat);
    // The codec has to be set before the first value is read, or non-ASCII folder and profile
    // names would be decoded wrongly.
    s.setIniCodec("UTF-8");
    f.nDpiX = readUnsigned(s, "config/nDpiX", 720);
    f.nDpiY = readUnsigned(s, "config/nDpiY", 1200);
    f.nBit = readUnsigned(s, "config/nBit", 1);
    f.ripEngine = readUnsigned(s, "config/ripEngine", 0);
    f.IccDir = s.value(QStringLiteral("config/IccDir")).toString();
    f.ColorChan = readUnsigned(s, "config/ColorChan", 0);
    f.CureDir = s.value(QStringLiteral("config/CureDir")).toString();
    f.IccRgbProfile = s.value(QStringLiteral("config/IccRgbProfile")).toString();
    f.IccCmykProfile = s.value(QStringLiteral("config/IccCmykProfile")).toString();
    // A format error is only logged; the caller still gets the values read and is not told of it.
    if (s.status() == QSettings::FormatError)
        XLOG_ERROR(QStringLiteral("Scheme settings damaged, defaults used where unreadable: ") + iniPath);
    return f;
}

bool RipSchemeFile::write(const QString &iniPath) const
{
    SettingsWrite s(iniPath, "UTF-8");
    s.setValue(QStringLiteral("config/nDpiX"), nDpiX);
    s.setValue(QStringLiteral("config/nDpiY"), nDpiY);
    s.setValue(QStringLiteral("config/nBit"), nBit);
    s.setValue(QStringLiteral("config/ripEngine"), ripEngine);
    s.setValue(QStringLiteral("config/IccDir"), IccDir);
    s.setValue(QStringLiteral("config/ColorChan"), ColorChan);
    s.setValue(QStringLiteral("config/CureDir"), CureDir);
    s.setValue(QStringLiteral("config/IccRgbProfile"), IccRgbProfile);
    s.setValue(QStringLiteral("config/IccCmykProfile"), IccCmykProfile);
    return s.commit();
}

QString RipSchemeFile::rootFolder(const QString &appDir)
{
    return appDir + QStringLiteral("/RIP/Scheme");
}

QString RipSchemeFile::folder(const QString &appDir, const QString &name)
{
    return rootFolder(appDir) + QLatin1Char('/') + name;
}

QString RipSchemeFile::iniPath(const QString &appDir, const QString &name)
{
    return folder(appDir, name) + QLatin1Char('/') + name + QStringLiteral(".ini");
}

QString RipSchemeFile::curvePath(const QString &appDir, const QString &name)
{
    return folder(appDir, name) + QLatin1Char('/') + name + QStringLiteral(".bin");
}

QString RipSchemeFile::iccPath(const QString &appDir, const QString &name)
{
    return folder(appDir, name) + QLatin1Char('/') + name + QStringLiteral(".icc");
}

bool RipSchemeFile::isComplete(const QString &appDir, const QString &name)
{
    // The ".icc" file is not asked for, so a scheme without one still counts as complete.
    return QFileInfo(iniPath(appDir, name)).isFile() && QFileInfo(curvePath(appDir, name)).isFile();
}

QStringList RipSchemeFile::list(const QString &appDir)
{
    QStringList names;
    const QDir root(rootFolder(appDir));
    // The files must bear their folder's name: a folder renamed from A to B that still holds A.ini
    // and A.bin is left out. A missing root gives an empty list.
    for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (isComplete(appDir, name))
            names << name;
    return names;
}

bool RipSchemeFile::isIccProfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(128);
    // A profile header is 128 bytes with the signature "acsp" at byte 36.
    return header.size() == 128 && header.mid(36, 4) == "acsp";
}

bool RipSchemeFile::isAcceptableName(const QString &appDir, const QString &name)
{
    if (!trelvo::paths::isPlainFileName(QFile::encodeName(name).toStdString()))
        return false;
    const QString path = folder(appDir, name);
    // A name not yet taken is accepted here, since there is no folder to resolve.
    if (!QFileInfo::exists(path))
        return true;
    // An existing folder (or a link) must resolve inside the root, never to it.
    const QString root = QFileInfo(rootFolder(appDir)).canonicalFilePath();
    // Canonical paths have their links resolved, so a link in the root that points to a folder
    // elsewhere is judged by where it leads. The result is empty for a path that does not exist,
    // hence the test on root.
    const QString target = QFileInfo(path).canonicalFilePath();
    return !root.isEmpty() && target != root
           && trelvo::paths::isInside(QFile::encodeName(root).toStdString(), QFile::encodeName(target).toStdString());
}
