/*
 * Loads the layout page's style sheets by name and skin, registering the resources first, and puts
 * the common sheet on dialogs and menus.
 */
#include "LayoutPageStyle.h"

#include "AppUiConfig.h"
#include "SkinStyleSheet.h"

#include <QMenu>
#include <QWidget>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void registerLayoutPageResources()
{
    Q_INIT_RESOURCE(layoutpage);
}

namespace LayoutPageStyle {

void initResources()
{
    // A static's initialiser runs once; the comma gives it a value.
    static const bool done = (registerLayoutPageResources(), true);
    Q_UNUSED(done)
}

QString sheet(const QString &name, int skin)
{
    initResources();
    // The page's sheets keep their own font.
    return SkinStyleSheet::load(name, skin, QString());
}

QString sheet(const QString &name)
{
    return sheet(name, AppUiEnvConfig::instance()->config()->uiShowMode());
}

void prepareDialog(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setStyleSheet(sheet(QStringLiteral("CommonDialog")));
}

void prepareMenu(QMenu *menu)
{
    menu->setStyleSheet(sheet(QStringLiteral("CommonDialog")));
}

} // namespace LayoutPageStyle
