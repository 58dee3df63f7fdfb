#include "LayoutPageStyle.h"

#include "AppUiConfig.h"
#include "StyleSheetScale.h"

#include <QFile>
#include <QMenu>
#include <QWidget>

static void registerLayoutPageResources()
{
    Q_INIT_RESOURCE(layoutpage);
}

namespace LayoutPageStyle {

void initResources()
{
    static const bool done = (registerLayoutPageResources(), true);
    Q_UNUSED(done)
}

QString sheet(const QString &name, int skin)
{
    initResources();
    QFile file(QStringLiteral(":/qss/Resources/qss/%1_%2.qss").arg(name).arg(skin));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    scaleStyleSheet(text);
    return text;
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
