// The main window's engineering window: one at a time, built anew from the
// stored settings each time it is opened after a close.
#include "EngineerSetWidget.h"
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::openEngineerSetWidget()
{
    if (!m_engineerSetWidget) {
        auto *page = new EngineerSetWidget();
        m_engineerSetWidget = page;
        connect(page, &EngineerSetWidget::sigSaved, this, &TrelvoPrinterClassic::onEngineerSetSaved);
        // Its imports and its parameter file switch restart the program; a
        // print settings Save's board store goes before what they store.
        page->setRestartHeld([this](const char *refused) {
            if (switchHeld(refused))
                return true;
            waitForBoardSave();
            return false;
        });
        // Its firmware transfer is not started while the program ends.
        page->setStartHeld([this](const char *refused) { return endUnderWay(refused); });
        // The page emits sigClose from its own button's slot: it goes once
        // that slot has returned.
        connect(page, &EngineerSetWidget::sigClose, this, [this, page] {
            page->deleteLater();
            if (m_engineerSetWidget == page)
                m_engineerSetWidget = nullptr;
        }, Qt::DirectConnection);
        // A page still open when the window goes goes with it.
        connect(this, &QObject::destroyed, page, [page] { delete page; });
    }
    m_engineerSetWidget->show();
    m_engineerSetWidget->raise();
    m_engineerSetWidget->activateWindow();
}
