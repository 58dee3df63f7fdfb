#pragma once
#include <QString>

// The program's autostart entry: a desktop entry "TrelvoPrinter.desktop" in
// the "autostart" folder of the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). Switching it off keeps the file and
// marks it hidden with no command. It counts as set only when it is not
// hidden and its command is exactly this program's path.
class AutoStartEntry
{
public:
    // configHome: the configuration folder; empty for the user's own.
    explicit AutoStartEntry(const QString &configHome = QString());

    QString filePath() const;

    // The "Exec" value that runs the program at programPath: the path
    // quoted by the desktop-entry rules. Empty for a path those rules
    // cannot carry (a control character).
    static QString execValue(const QString &programPath);

    bool isSet(const QString &programPath) const;
    // Writes the entry (through a temporary file); false when it cannot be
    // written or the path cannot be carried.
    bool write(bool on, const QString &programPath) const;

    static constexpr const char *kFileName = "TrelvoPrinter.desktop";

private:
    QString m_configHome;
};
