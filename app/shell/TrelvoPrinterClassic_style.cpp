// The main window's look: the theme's style sheet and the dynamic property
// "IconState" by which the sheet picks a widget's picture.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "StyleSheetScale.h"
#include "WindowStyleSheet.h"

#include <QStyle>

// Installs one sheet on the window, built from the display and special modes, the program
// directory, the font and the scale factor, and changes dynamic properties so that the sheet's
// selectors are matched afresh.
void TrelvoPrinterClassic::loadStyleSheet()
{
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    setStyleSheet(WindowStyleSheet::build(uiConfig->uiShowMode(), uiConfig->specialMode(),
                                          AppCenterEnvConfig::instance()->config()->appDirPath(), uiConfig->font(),
                                          uiScaleFactor()));
}

void TrelvoPrinterClassic::setWidgetProperty(QWidget *widget, const char *name, const QString &value)
{
    // A property never set reads as an empty string, so writing an empty value to it also ends
    // here.
    if (!widget || widget->property(name).toString() == value)
        return;
    widget->setProperty(name, value);
    // Property selectors are matched when a widget is polished, so without this pair the old look
    // would stay.
    style()->unpolish(widget);
    widget->setStyleSheet(QString());
    style()->polish(widget);
}

void TrelvoPrinterClassic::setWidgetStyleProperty(QWidget *widget, const char *name, const QString &value)
{
    setWidgetProperty(widget, name, value);
}

void TrelvoPrinterClassic::setDeviceButtonsEnabled(bool on)
{
    StatusButtonMapper::Toolbar bar = readToolbar();
    StatusButtonMapper::setDeviceButtonsEnabled(bar, on);
    applyToolbar(bar);
}
