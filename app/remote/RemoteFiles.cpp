#include "RemoteFiles.h"

#include "UiSettingsTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString defaultFolder()
{
    return QString::fromUtf8(uiSettingTable().at(int(UiSetting::RemoteFilesDir)).written.text);
}

} // namespace

RemoteFiles::RemoteFiles(const QString &appDir, const QString &folder)
    : m_folder(QDir::cleanPath(QDir(appDir).absoluteFilePath(folder.isEmpty() ? defaultFolder() : folder)))
{
}

QString RemoteFiles::accepted(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QFileInfo file(QDir(m_folder).absoluteFilePath(path));
    const QString real = file.canonicalFilePath();
    if (root.isEmpty() || real.isEmpty() || !QFileInfo(real).isFile())
        return QString();
    return real.startsWith(root + QLatin1Char('/')) ? real : QString();
}

QString RemoteFiles::uploadedFile(const QString &appDir, const QString &fileName)
{
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return QString();
    return RemoteFiles(appDir, QStringLiteral("temp")).accepted(fileName);
}

QString RemoteFiles::downloadTarget(const QString &appDir, const QTime &now,
                                    const std::function<bool(const QString &)> &taken)
{
    const QString stem = appDir + QStringLiteral("/temp/") + now.toString(QStringLiteral("HHmmsszzz"));
    QString path = stem + QStringLiteral(".jpg");
    for (int n = 2; (taken && taken(path)) || QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("_%1.jpg").arg(n);
    return path;
}
