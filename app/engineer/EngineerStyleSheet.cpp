#include "EngineerStyleSheet.h"

#include "StyleSheetScale.h"

#include <QFile>

// The resources live in the core library; registering them here links them in
// wherever a sheet is loaded. (Outside any namespace, as the macro needs.)
static void initEngineerResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(engineer);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

constexpr int kSkinCount = 3;
const QLatin1String kSheetFamily("SimSun");


QString sheetResource(const QString &sheetName, int skin)
{
    if (skin < 0 || skin >= kSkinCount)
        return QString();
    return QStringLiteral(":/qss/Resources/qss/%1_%2.qss").arg(sheetName).arg(skin);
}

QString loadResource(const QString &name, const QString &fontFamily, double factor)
{
    initEngineerResources();
    if (name.isEmpty())
        return QString();
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString sheet = QString::fromUtf8(file.readAll());
    scaleStyleSheet(sheet, factor);
    if (EngineerStyleSheet::isSafeFontFamily(fontFamily))
        sheet.replace(kSheetFamily, fontFamily);
    return sheet;
}

} // namespace

QString EngineerStyleSheet::resourceName(int skin)
{
    return sheetResource(QStringLiteral("EngineerSet"), skin);
}

bool EngineerStyleSheet::isSafeFontFamily(const QString &family)
{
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

QString EngineerStyleSheet::load(int skin, const QString &fontFamily, double factor)
{
    return loadResource(resourceName(skin), fontFamily, factor);
}

QString EngineerStyleSheet::load(int skin, const QString &fontFamily)
{
    return load(skin, fontFamily, uiScaleFactor());
}

QString EngineerStyleSheet::loadNamed(const QString &sheetName, int skin, const QString &fontFamily)
{
    return loadResource(sheetResource(sheetName, skin), fontFamily, uiScaleFactor());
}
