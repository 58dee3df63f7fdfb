#pragma once
#include <QString>

// The settings file of one RIP scheme, "<root>/<name>/<name>.ini" (INI,
// UTF-8, group "config"), with the defaults a reader takes for missing keys.
struct RipSchemeFile
{
    unsigned nDpiX = 720;
    unsigned nDpiY = 1200;
    unsigned nBit = 1;
    unsigned ripEngine = 0;
    QString IccDir;
    unsigned ColorChan = 0; // 0 four colours, any other six
    QString CureDir;
    QString IccRgbProfile;
    QString IccCmykProfile;

    // A missing or damaged file reads as the defaults.
    static RipSchemeFile read(const QString &iniPath);
    // Writes every key in the order above; false when the file cannot be
    // written, and then this process goes on reading what the file holds.
    bool write(const QString &iniPath) const;

    // "<app>/RIP/Scheme", and the three files of a scheme in it.
    static QString rootFolder(const QString &appDir);
    static QString folder(const QString &appDir, const QString &name);
    static QString iniPath(const QString &appDir, const QString &name);
    static QString curvePath(const QString &appDir, const QString &name);
    static QString iccPath(const QString &appDir, const QString &name);
    // A complete scheme: its folder holds both the ".ini" and the ".bin".
    static bool isComplete(const QString &appDir, const QString &name);
    // The complete schemes, by folder name, ignoring case.
    static QStringList list(const QString &appDir);
    // Whether the file holds an ICC profile (its header's signature).
    static bool isIccProfile(const QString &path);
    // A name that may become a folder of the root: a plain file name, whose
    // folder lies inside the root.
    static bool isAcceptableName(const QString &appDir, const QString &name);
};
