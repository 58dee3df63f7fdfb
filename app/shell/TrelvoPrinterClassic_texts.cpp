// The main window's texts: every text the operator reads, as English source
// texts passed through the translation table with the window's class name.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppUiConfig.h"
#include "CustomTableView.h"
#include "FloatingToolBar.h"
#include "MainWindowTexts.h"

#include <QAction>
#include <QStandardItemModel>

// Sets the window's texts again through one translation function, so it can run after a change of
// language. The form's own widgets go first, then the view menu and floating toolbar, the table
// headers, and the device event lookups kept in members. The special mode comes last, on top of
// the general texts.
void TrelvoPrinterClassic::retranslateTexts()
{
    const MainWindowTexts::Translate tr = translator();
    MainWindowTexts::apply(this, tr);
    MainWindowTexts::retextCombos(this, tr);
    MainWindowTexts::retextStateTexts(this, tr);

    const struct
    {
        QAction *action;
        const char *text;
    } viewMenu[] = {
        {m_fitViewAction, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Fit to view")},
        {m_zoomInAction, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Zoom in")},
        {m_zoomOutAction, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Zoom out")},
        {m_rulerAction, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Show or hide ruler")},
        {m_floatingToolBarAction, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Show or hide floating toolbar")},
    };
    // QT_TRANSLATE_NOOP only marks a text for extraction; the lookup happens here on each run. An
    // action not yet created is skipped.
    for (const auto &entry : viewMenu)
        if (entry.action)
            entry.action->setText(translate(entry.text));
    if (m_floatingToolBar)
        m_floatingToolBar->retranslate();

    ui->tableView_colorMatch->setHeaderLabels(MainWindowTexts::translated(MainWindowTexts::colorMatchHeader(), tr));
    const struct
    {
        QStandardItemModel *model;
        const char *view;
    } models[] = {
        {m_taskTableModel, "tableView_task"},         {m_historyTableModel, "tableView_historyTask"},
        {m_deviceMessageModel, "tableView_log"},      {m_headCorrectModel, "tableView_headCorrect"},
        {m_canvasTaskModel, "tableView_canvastasks"},
    };
    for (const auto &m : models) {
        if (!m.model)
            continue;
        // The two lists are paired by the view's name, compared as text. A model whose name has no
        // match keeps the headers it had.
        for (const MainWindowTexts::TableHeader &header : MainWindowTexts::tableHeaders())
            if (qstrcmp(header.view, m.view) == 0)
                m.model->setHorizontalHeaderLabels(MainWindowTexts::translated(header.labels, tr));
    }

    m_deviceEventNames = MainWindowTexts::lookup(MainWindowTexts::deviceEventNameKeys(), tr);
    m_deviceEventTexts = MainWindowTexts::lookup(MainWindowTexts::deviceEventTextKeys(), tr);

    // Runs after apply, so that texts it changes are not overwritten by the general pass.
    MainWindowTexts::applySpecialMode(this, AppUiEnvConfig::instance()->config()->specialMode(), tr);
}
