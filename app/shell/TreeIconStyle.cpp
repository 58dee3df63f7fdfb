/*
 * Loads the drive and folder icons of a numbered style: the number gives a resource path, the text
 * there is parsed into name and value pairs, and two known names set the caller's icons.
 */
#include "TreeIconStyle.h"

#include "AppUiConfig.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

static void registerTreeResources()
{
    Q_INIT_RESOURCE(widgets);
}

QString TreeIconStyle::stylePath(int style)
{
    return QStringLiteral(":/qss/Resources/qss/XFileSystemModel_%1.qss").arg(style);
}

QMap<QString, QString> TreeIconStyle::parse(const QString &text)
{
    // Finds one pair per row: "diskIcon=:/a.png;" gives diskIcon the value ":/a.png", and a row
    // without the closing semicolon is skipped.
    static const QRegularExpression line(QStringLiteral("(\\w+)=(:?)([^;]+);"));
    QMap<QString, QString> names;
    for (const QStringRef &row : text.splitRef(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = line.match(row);
        if (m.hasMatch())
            names.insert(m.captured(1), m.captured(2) + m.captured(3));
    }
    return names;
}

bool TreeIconStyle::load(int style, QIcon *disk, QIcon *folder)
{
    // Registration has to come before the file is opened, and the static runs it once.
    static const bool registered = (registerTreeResources(), true);
    Q_UNUSED(registered)
    QFile file(stylePath(style));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QMap<QString, QString> names = parse(QTextStream(&file).readAll());
    if (names.contains(QStringLiteral("diskIcon")))
        *disk = QIcon(names.value(QStringLiteral("diskIcon")));
    if (names.contains(QStringLiteral("fileIcon")))
        *folder = QIcon(names.value(QStringLiteral("fileIcon")));
    return true;
}

int TreeIconStyle::currentStyle()
{
    return AppUiEnvConfig::instance()->config()->uiShowMode();
}
