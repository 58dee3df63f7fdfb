#include "RipWindowStyle.h"

#include "AppUiConfig.h"
#include "StyleSheetScale.h"

#include <QFile>
#include <QWidget>

static void initRipResources()
{
    // The core is a static library: its resources register only when asked.
    static const bool done = [] {
        Q_INIT_RESOURCE(rip);
        return true;
    }();
    (void)done;
}

void applyRipWindowStyle(QWidget *window, const QString &className)
{
    initRipResources();
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    QFile file(QStringLiteral(":/qss/Resources/qss/%1_%2.qss").arg(className).arg(ui->uiShowMode()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString sheet = QString::fromUtf8(file.readAll());
    scaleStyleSheet(sheet);
    sheet.replace(QStringLiteral("SimSun"), ui->font());
    window->setStyleSheet(sheet);
}
