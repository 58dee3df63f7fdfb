#include "RipWindowStyle.h"

#include "SkinStyleSheet.h"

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
    const QString sheet = SkinStyleSheet::load(className);
    if (!sheet.isEmpty())
        window->setStyleSheet(sheet);
}
