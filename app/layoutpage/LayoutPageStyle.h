#pragma once
#include <QString>

class QMenu;
class QWidget;

// The style sheets of the layout page's own windows:
// ":/qss/Resources/qss/<name>_<skin>.qss" for the interface skin, scaled to
// the screen. A skin without a sheet gives an empty text (the platform look).
namespace LayoutPageStyle {

// Registers the page's sheets and icons (the core is a static library);
// more calls do nothing.
void initResources();
QString sheet(const QString &name, int skin);
// The sheet of the current skin (config/UIShowMode).
QString sheet(const QString &name);
// The frame of the main window's code-built dialogs: a title bar without
// buttons and the "CommonDialog" sheet.
void prepareDialog(QWidget *dialog);
// The page's menus take the same sheet: the main window's sheet gives every
// widget its text colour, but a menu keeps the platform's background.
void prepareMenu(QMenu *menu);

} // namespace LayoutPageStyle
