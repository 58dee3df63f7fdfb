// Placeholders: the main window's RIP operations that the frame already
// wires and dispatches before the RIP front end is built. The window's RIP
// dialog member stays null until then. This file goes when it is built.
#include "TrelvoPrinterClassic.h"

#include "XLogger.h"

void TrelvoPrinterClassic::onRIPStartEvent(const QString &path)
{
    XLOG_WARN(QStringLiteral("RIP is not available yet: ") + path);
}

void TrelvoPrinterClassic::onMainTopRipBrowseClicked() {}
void TrelvoPrinterClassic::onMainTopRipStartClicked() {}
void TrelvoPrinterClassic::onMainTopRipOutPathBrowseClicked() {}
void TrelvoPrinterClassic::initMainTopRipLists() {}
