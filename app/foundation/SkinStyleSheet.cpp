/*
 * Builds a window's style sheet from a compiled-in resource. The shorter load overloads fill in
 * the scale factor, the skin and the font, and end in the four-argument one, which reads the text,
 * scales its size tokens and swaps the font family. An unknown skin or an unreadable resource
 * gives an empty string.
 */
#include "SkinStyleSheet.h"

#include "AppUiConfig.h"
#include "StyleSheetScale.h"

#include <QFile>

namespace {

constexpr int kSkinCount = 3;
const QLatin1String kSheetFamily("SimSun");

} // namespace

bool SkinStyleSheet::isSafeFontFamily(const QString &family)
{
    // A name made of blanks alone counts as empty.
    if (family.trimmed().isEmpty())
        return false;
    for (const QChar c : family) {
        if (c.category() == QChar::Other_Control || c == QLatin1Char('"') || c == QLatin1Char('\'')
            || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(';')
            || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

QString SkinStyleSheet::resourceName(const QString &name, int skin)
{
    if (skin < 0 || skin >= kSkinCount)
        return QString();
    // The name "main" with skin 1 gives ":/qss/Resources/qss/main_1.qss".
    return QStringLiteral(":/qss/Resources/qss/%1_%2.qss").arg(name).arg(skin);
}

QString SkinStyleSheet::load(const QString &name, int skin, const QString &fontFamily, double factor)
{
    const QString resource = resourceName(name, skin);
    if (resource.isEmpty())
        return QString();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString sheet = QString::fromUtf8(file.readAll());
    // Scaling comes before the family is put in, so that nothing in a font name can be taken for a
    // size token.
    scaleStyleSheet(sheet, factor);
    if (isSafeFontFamily(fontFamily))
        sheet.replace(kSheetFamily, fontFamily);
    return sheet;
}

QString SkinStyleSheet::load(const QString &name, int skin, const QString &fontFamily)
{
    return load(name, skin, fontFamily, uiScaleFactor());
}

QString SkinStyleSheet::load(const QString &name)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    return load(name, ui->uiShowMode(), ui->font());
}
