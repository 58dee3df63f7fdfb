#include "RipWindowStyle.h"

#include "AppUiConfig.h"
#include "StyleSheetScale.h"

#include <QFile>
#include <QWidget>

void applyRipWindowStyle(QWidget *window, const QString &className)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    QFile file(QStringLiteral(":/qss/Resources/qss/%1_%2.qss").arg(className).arg(ui->uiShowMode()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QString sheet = QString::fromUtf8(file.readAll());
    scaleStyleSheet(sheet);
    sheet.replace(QStringLiteral("SimSun"), ui->font());
    window->setStyleSheet(sheet);
}
