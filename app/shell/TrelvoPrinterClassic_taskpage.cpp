// Small operations around the task lists: switching between the task table
// and the history table, and the file list's search.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::onBtnTaskTableClicked()
{
    ui->btn_taskTable->setChecked(true);
    ui->stackedWidget_task->setCurrentWidget(ui->page_printTask);
    setFloatingToolBarVisible(false);
}

void TrelvoPrinterClassic::onBtnHistoryTaskTableClicked()
{
    // The two buttons are auto-exclusive: the clicked one is checked already.
    ui->stackedWidget_task->setCurrentWidget(ui->page_historyTask);
    setFloatingToolBarVisible(false);
}

void TrelvoPrinterClassic::onBtnSearchClicked()
{
    // Taken up when the list has ended a load it is running.
    syncPreviewList();
}
