#include "EngineerStyleSheet.h"

#include "SkinStyleSheet.h"
#include "StyleSheetScale.h"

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

QString EngineerStyleSheet::resourceName(int skin)
{
    return SkinStyleSheet::resourceName(QStringLiteral("EngineerSet"), skin);
}

QString EngineerStyleSheet::load(int skin, const QString &fontFamily, double factor)
{
    initEngineerResources();
    return SkinStyleSheet::load(QStringLiteral("EngineerSet"), skin, fontFamily, factor);
}

QString EngineerStyleSheet::load(int skin, const QString &fontFamily)
{
    return load(skin, fontFamily, uiScaleFactor());
}

QString EngineerStyleSheet::loadNamed(const QString &sheetName, int skin, const QString &fontFamily)
{
    initEngineerResources();
    return SkinStyleSheet::load(sheetName, skin, fontFamily);
}
