/*
 * Keeps a desktop entry in the user's configuration folder that starts the program at login, and
 * tells whether it is in force. The constructor settles the folder once, and filePath builds on
 * it. Both write and isSet form the command through execValue, so an entry written for a path
 * compares equal when it is read back for the same path.
 */
#include "AutoStartEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

const char kGroup[] = "[Desktop Entry]";

QString configHomeOf(const QString &given)
{
    if (!given.isEmpty())
        return given;
    // A relative XDG_CONFIG_HOME is ignored and the home folder's .config is used, as when the
    // variable is unset.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

AutoStartEntry::AutoStartEntry(const QString &configHome)
    : m_configHome(configHomeOf(configHome))
{
}

QString AutoStartEntry::filePath() const
{
    return m_configHome + QStringLiteral("/autostart/") + QLatin1String(kFileName);
}

QString AutoStartEntry::execValue(const QString &programPath)
{
    if (programPath.isEmpty())
        return QString();
    QString quoted;
    for (const QChar c : programPath) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
        // Inside a quoted argument these four are escaped with a backslash;
        // a percent sign would start a field code.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The value itself escapes each backslash once more.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // For example /a$b first becomes /a\$b, then /a\\$b once backslashes are doubled, and is
    // quoted last so that the outer quotes stay unescaped.
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool AutoStartEntry::isSet(const QString &programPath) const
{
    const QString expected = execValue(programPath);
    QFile file(filePath());
    if (expected.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inGroup = false;
    bool hidden = false;
    QString exec;
    // Only lines inside the [Desktop Entry] group count, and when a key is repeated there its last
    // value wins.
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line.trimmed() == QLatin1String(kGroup);
            continue;
        }
        if (!inGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    return !hidden && exec == expected;
}

bool AutoStartEntry::write(bool on, const QString &programPath) const
{
    // Switching off needs no valid path, because the command is left empty.
    const QString exec = on ? execValue(programPath) : QString();
    if (on && exec.isEmpty())
        return false;
    if (!QDir().mkpath(m_configHome + QStringLiteral("/autostart")))
        return false;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << kGroup << '\n'
        << "Type=Application\n"
        << "Name=TrelvoPrinter\n"
        << "Exec=" << exec << '\n'
        << "Hidden=" << (on ? "false" : "true") << '\n'
        << "X-GNOME-Autostart-enabled=" << (on ? "true" : "false") << '\n';
    out.flush();
    // The text must be flushed before the status is read; commit then replaces the old file, which
    // stays as it was if anything failed earlier.
    return out.status() == QTextStream::Ok && file.commit();
}
