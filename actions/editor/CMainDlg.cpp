/*
 * Runs the step editor: a tab for each group, a list of the group's steps, a kind combo and one
 * page for each family of kinds. The model owns the groups and the selection, while each page
 * works on its own copy of a step. CommitPage writes the copy of the page chosen by the combo into
 * the selected step, and SelectStep loads a step into the pages. Handlers that change the
 * selection or the steps therefore commit first, then change the model, and then redraw from it.
 */
#include "CMainDlg.h"

#include "ActionBlocksBase.h"
#include "CCarResetDlg.h"
#include "CDlgIfelse.h"
#include "CFlashDlg.h"
#include "CInkpumpDlg.h"
#include "CListCtrlEx.h"
#include "CMotorDlg.h"
#include "CSwitchDlg.h"
#include "CWaitDlg.h"
#include "CWaitMotorDlg.h"
#include "QtGbk.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// The kind is stored as item data because the combo order differs from the numbers: kind 10 is at
// index 6, so kind 6 is at index 7.
struct KindEntry
{
    int kind;
    const char *name;
};

// The combo lists the kinds in this order.
const KindEntry kComboOrder[] = {
    {0, "X 电机信号"}, {1, "Y 电机信号"}, {2, "Z 电机信号"}, {3, "墨栈电机信号"}, {4, "刮片电机信号"},
    {5, "24V输出信号"}, {10, "喷头墨泵信号"}, {6, "闪喷信号"}, {7, "等待电机停止"}, {8, "等待"},
    {9, "小车复位"}, {11, "条件满足执行"}, {12, "结束条件执行"}};

// The show-on-cleaning-screen flag of the step's own kind, or null.
const bool *showFlag(const tagTL_ACTIONBLOCKS_NODE &s)
{
    switch (s.kind) {
    case 0: return &s.xmotor.show;
    case 1: return &s.ymotor.show;
    case 2: return &s.zmotor.show;
    case 3: return &s.icmotor.show;
    case 4: return &s.simotor.show;
    case 6: return &s.flash.show;
    case 8: return &s.wait.show;
    default: return nullptr;
    }
}

} // namespace

CMainDlg::CMainDlg(std::shared_ptr<StepListModel> model, bool bClean, QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_bClean(bClean)
{
    setObjectName("2000");
    resize(CStepPage::dlu(0, 0, 437, 177).size());

    m_tab = new QTabBar(this);
    m_tab->setObjectName("1000");
    m_tab->setGeometry(CStepPage::dlu(0, 1, 254, 13));
    m_tab->setExpanding(false);
    m_tab->setUsesScrollButtons(true);
    m_list = new CListCtrlEx(this);
    m_list->setObjectName("1001");
    m_list->setGeometry(CStepPage::dlu(0, 14, 252, 161));
    m_comboKind = new QComboBox(this);
    m_comboKind->setObjectName("1010");
    m_comboKind->setGeometry(CStepPage::dlu(256, 3, 178, 12));

    // The pages, hidden, at one spot below the kind combo.
    const QPoint anchor = m_comboKind->geometry().bottomLeft() + QPoint(0, 1);
    m_dlgSwitch = new CSwitchDlg(this);
    m_dlgMotor = new CMotorDlg(this);
    m_dlgWait = new CWaitDlg(this);
    m_dlgWaitMotor = new CWaitMotorDlg(this);
    m_dlgCarReset = new CCarResetDlg(this);
    m_dlgFlash = new CFlashDlg(this);
    m_dlgIfelse = new CDlgIfelse(this);
    m_dlgInkpump = new CInkpumpDlg(this);
    const tagTL_ACTIONBLOCKS_NODE *init = ActionBlocks_GetInitParam();
    for (CStepPage *page : {static_cast<CStepPage *>(m_dlgSwitch), static_cast<CStepPage *>(m_dlgMotor),
                            static_cast<CStepPage *>(m_dlgWait), static_cast<CStepPage *>(m_dlgWaitMotor),
                            static_cast<CStepPage *>(m_dlgCarReset), static_cast<CStepPage *>(m_dlgFlash),
                            static_cast<CStepPage *>(m_dlgIfelse), static_cast<CStepPage *>(m_dlgInkpump)}) {
        // The pages start from the default step with item -1, the mark for a copy that belongs to
        // no step.
        page->m_stParam = *init;
        page->m_stParam.item = -1;
        page->move(anchor);
        page->hide();
    }

    m_list->setColumnCount(4);
    m_list->setHorizontalHeaderLabels(
        {QStringLiteral("序号"), QStringLiteral("动作"), QStringLiteral("显示"), QStringLiteral("备注")});
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 140);
    m_list->setColumnWidth(2, 40);
    m_list->horizontalHeader()->setStretchLastSection(true);

    for (const auto &e : kComboOrder)
        m_comboKind->addItem(QString::fromUtf8(e.name), e.kind);
    m_comboKind->setCurrentIndex(-1);

    connect(m_tab, &QTabBar::currentChanged, this, &CMainDlg::onTabChange);
    // The list reports row changes made by mouse or keyboard; changes made by code are blocked in
    // fillRows and showSelection.
    connect(m_list, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { onCurrentRowChanged(row); });
    connect(m_list, &CListCtrlEx::sigClickedEmpty, this, &CMainDlg::onClickedEmpty);
    connect(m_list, &CListCtrlEx::sigRightClicked, this, &CMainDlg::onListRightClick);
    connect(m_list, &CListCtrlEx::sigKeyDown, this, &CMainDlg::onListKeyDown);
    connect(m_list, &CListCtrlEx::sigDrop, this, &CMainDlg::onListDrop);
    // activated fires only on a user's choice, so setCurrentIndex in SelectKind does not start a
    // kind change and reset the step just loaded.
    connect(m_comboKind, QOverload<int>::of(&QComboBox::activated), this, &CMainDlg::onKindChange);

    RefreshGroups();
}

QString CMainDlg::GetKindName(int kind)
{
    for (const auto &e : kComboOrder) {
        if (e.kind == kind)
            return QString::fromUtf8(e.name);
    }
    return QString();
}

// Returns the group's position in the model, or -1 when there are no tabs.
int CMainDlg::GetCurGroup() const
{
    const int index = m_tab->currentIndex();
    return index < 0 ? -1 : m_tab->tabData(index).toInt();
}

int CMainDlg::GetSelectedRow() const
{
    return m_model->selectedRow();
}

// Kinds 0 to 4 share the motor page, and 9 and 12 share the reset page. Every kind from 0 to 12
// has a page; others, including -1 for an empty combo, give null.
CStepPage *CMainDlg::pageForKind(int kind) const
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: return m_dlgMotor;
    case 5: return m_dlgSwitch;
    case 6: return m_dlgFlash;
    case 7: return m_dlgWaitMotor;
    case 8: return m_dlgWait;
    case 9:
    case 12: return m_dlgCarReset;
    case 10: return m_dlgInkpump;
    case 11: return m_dlgIfelse;
    default: return nullptr;
    }
}

void CMainDlg::RefreshGroups()
{
    // Removing and adding tabs changes the current tab; without the blocker onTabChange would run
    // on a half-built tab bar.
    QSignalBlocker block(m_tab);
    while (m_tab->count() > 0)
        m_tab->removeTab(0);
    m_nCurGroup = -1;
    const auto &groups = m_model->groups();
    // A tab carries its group's position: numbers read from a file may be
    // anything, and each tab must still show its own group.
    for (const auto &g : groups) {
        const int index = m_tab->addTab(trelvo::text::fromGbk(g.name));
        m_tab->setTabData(index, index);
    }
    const int first = groups.empty() ? -1 : 0;
    if (first != -1)
        m_tab->setCurrentIndex(0);
    // Nothing is committed: no group was shown before.
    m_model->showGroup(-1);
    // Forced, because with no groups first is -1 and equals m_nCurGroup, and the list must still
    // be emptied.
    if (ShowGroup(first, true))
        m_nCurGroup = first;
}

bool CMainDlg::ShowGroup(int group, bool force)
{
    // The commit must come before showGroup, while the model's selection still points at the step
    // that the page was loaded from.
    CommitPage();
    if (group == m_nCurGroup && !force)
        return true;
    // On failure the list is refilled from whatever the model still shows, and the caller leaves
    // m_nCurGroup as it was.
    if (!m_model->showGroup(group)) {
        fillRows();
        return false;
    }
    fillRows();
    SelectStep(0);
    return true;
}

void CMainDlg::fillRows()
{
    // Refilling can move the list's current cell. The flag and the blocker both keep
    // onCurrentRowChanged from committing or selecting in the meantime.
    m_bTrackSel = false;
    {
        QSignalBlocker block(m_list);
        m_list->clearContents();
        const auto *steps = m_model->currentSteps();
        m_list->setRowCount(steps ? static_cast<int>(steps->size()) : 0);
        if (steps) {
            for (int row = 0; row < static_cast<int>(steps->size()); ++row)
                writeRow(row, (*steps)[static_cast<std::size_t>(row)]);
        }
    }
    m_bTrackSel = true;
}

void CMainDlg::writeRow(int row, const tagTL_ACTIONBLOCKS_NODE &step)
{
    auto cell = [this, row](int column) {
        QTableWidgetItem *item = m_list->item(row, column);
        // Cells are created on first use and reused later, so CommitPage can refresh a single row
        // without refilling the list.
        if (!item) {
            item = new QTableWidgetItem;
            m_list->setItem(row, column, item);
        }
        return item;
    };
    // Column 0 shows the position counted from 1, while the step's item number is kept as user
    // data.
    cell(0)->setText(QString::number(row + 1));
    cell(0)->setData(Qt::UserRole, step.item);
    cell(1)->setText(GetKindName(step.kind));
    // The show column is filled only in the cleaning variant, and is blank otherwise.
    if (!m_bClean)
        cell(2)->setText(QString());
    else if (const bool *show = showFlag(step))
        cell(2)->setText(*show ? QStringLiteral("是") : QStringLiteral("否"));
    cell(3)->setText(trelvo::text::fromGbk(step.remarks));
}

// Copies the model's selection to the list, never the other way round. Row -1 clears the
// highlight.
void CMainDlg::showSelection()
{
    m_bTrackSel = false;
    {
        QSignalBlocker block(m_list);
        const int row = m_model->selectedRow();
        if (row >= 0)
            m_list->setCurrentCell(row, 0);
        else
            m_list->clearSelection();
    }
    m_bTrackSel = true;
}

// Makes row the selected step and loads it into the pages. It does not commit, so edits still open
// in a page are lost unless the caller has called CommitPage first. If the row cannot be selected,
// the list goes back to the model's selection and the pages stay as they are.
bool CMainDlg::SelectStep(int row)
{
    if (m_model->currentGroup() < 0 || !m_model->selectRow(row)) {
        showSelection();
        return false;
    }
    showSelection();
    const tagTL_ACTIONBLOCKS_NODE *step = m_model->selectedStep();
    if (!step || step->item == -1)
        return false;
    if (!pageForKind(step->kind)) {
        // A kind without a page (only a file can bring one): no kind and no
        // page, so leaving the row commits no page's copy over the step.
        m_comboKind->setCurrentIndex(-1);
        loadPages(step);
        for (int k = 0; k <= 12; ++k)
            pageForKind(k)->hide();
        return true;
    }
    SelectKind(step->kind);
    loadPages(step);
    showPageOf(step->kind);
    return true;
}

// All pages get the step, not just the visible one, so that onKindChange finds the selected step's
// data in whichever page it switches to.
void CMainDlg::loadPages(const tagTL_ACTIONBLOCKS_NODE *step)
{
    m_dlgMotor->SetParam(m_bClean, step);
    m_dlgSwitch->SetParam(step);
    m_dlgFlash->SetParam(m_bClean, step);
    m_dlgWaitMotor->SetParam(step);
    m_dlgWait->SetParam(m_bClean, step);
    m_dlgCarReset->SetParam(step);
    m_dlgIfelse->SetParam(step);
    m_dlgInkpump->SetParam(step);
}

void CMainDlg::SelectKind(int kind)
{
    const int index = m_comboKind->findData(kind);
    if (index >= 0)
        m_comboKind->setCurrentIndex(index);
}

void CMainDlg::showPageOf(int kind)
{
    CStepPage *shown = pageForKind(kind);
    if (!shown)
        return;
    // Kinds that share a page are visited more than once, which gives the same result: for kind 2
    // the motor page is shown five times and the others are hidden.
    for (int k = 0; k <= 12; ++k) {
        if (CStepPage *page = pageForKind(k))
            page->setVisible(page == shown);
    }
}

bool CMainDlg::CommitPage()
{
    // The combo, not the visible page, decides which copy is written. With no kind chosen or no
    // row selected nothing is written and the result is false.
    const int kind = m_comboKind->currentIndex() < 0 ? -1 : m_comboKind->currentData().toInt();
    CStepPage *page = pageForKind(kind);
    if (!page || m_model->selectedRow() < 0)
        return false;
    if (!m_model->commit(page->m_stParam))
        return false;
    writeRow(m_model->selectedRow(), *m_model->selectedStep());
    return true;
}

// Marks the copies as belonging to no step once the selection is cleared. The other values stay,
// so onInsert can still use them for a new step.
void CMainDlg::detachPages()
{
    for (int k = 0; k <= 12; ++k) {
        if (CStepPage *page = pageForKind(k))
            page->m_stParam.item = -1;
    }
}

void CMainDlg::onTabChange(int)
{
    const int group = GetCurGroup();
    // Compared with the last group shown successfully, so a repeated signal for it neither commits
    // nor reloads.
    if (group == m_nCurGroup)
        return;
    if (ShowGroup(group, false))
        m_nCurGroup = group;
}

void CMainDlg::onCurrentRowChanged(int row)
{
    if (!m_bTrackSel)
        return;
    // The list is already on the new row but the model still has the old one, so the commit goes
    // to the step being left. After SelectStep it would be too late.
    CommitPage();
    SelectStep(row);
}

void CMainDlg::onClickedEmpty()
{
    CommitPage();
    m_model->selectRow(-1);
    showSelection();
    detachPages();
}

// Switches to the page of the chosen kind, prepares its copy of the step for that kind, and
// commits it at once if a row is selected. Without a selection the page only holds the values for
// a later insert.
void CMainDlg::onKindChange(int index)
{
    const int kind = m_comboKind->itemData(index).toInt();
    CStepPage *page = pageForKind(kind);
    if (!page)
        return;
    showPageOf(kind);
    tagTL_ACTIONBLOCKS_NODE &w = page->m_stParam;
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        // A motor kind starts from the defaults, and only the item number is carried over, so the
        // copy still stands for the same step.
        const int32_t item = w.item;
        tagTL_ACTIONBLOCKS_NODE fresh = *ActionBlocks_GetInitParam();
        fresh.kind = kind;
        fresh.item = item;
        m_dlgMotor->SetParam(m_dlgMotor->m_bClean, &fresh);
        break;
    }
    case 6: {
        w.kind = 6;
        // Both modes are set to 1, the configured values, so SetParam disables the time and
        // frequency fields. The show flag is not touched.
        w.flash.time = 0;
        w.flash.time_mode = 1;
        w.flash.hz = 0;
        w.flash.hz_mode = 1;
        w.flash.delayed_time = 0;
        w.flash.pump_ink = false;
        // SetParam gets a separate copy because w is the page's own m_stParam, which would
        // otherwise be both source and target of the load.
        const tagTL_ACTIONBLOCKS_NODE copy = w;
        m_dlgFlash->SetParam(m_dlgFlash->m_bClean, &copy);
        break;
    }
    case 8: {
        w.kind = 8;
        const tagTL_ACTIONBLOCKS_NODE copy = w;
        m_dlgWait->SetParam(m_dlgWait->m_bClean, &copy);
        break;
    }
    case 9:
    case 12: {
        w.kind = kind;
        const tagTL_ACTIONBLOCKS_NODE copy = w;
        m_dlgCarReset->SetParam(&copy);
        break;
    }
    default: {
        w.kind = kind;
        const tagTL_ACTIONBLOCKS_NODE copy = w;
        if (kind == 5)
            m_dlgSwitch->SetParam(&copy);
        else if (kind == 7)
            m_dlgWaitMotor->SetParam(&copy);
        else if (kind == 10)
            m_dlgInkpump->SetParam(&copy);
        else
            m_dlgIfelse->SetParam(&copy);
        break;
    }
    }
    if (m_model->selectedRow() >= 0)
        CommitPage();
}

// Redraws the list and reloads the selected step after the model has changed. The reload
// overwrites the page copies, so callers commit before they edit.
void CMainDlg::afterEdit()
{
    fillRows();
    if (m_model->selectedRow() >= 0)
        SelectStep(m_model->selectedRow());
    else
        showSelection();
}

void CMainDlg::onCopy()
{
    m_model->copy();
}

void CMainDlg::onCopyPage()
{
    m_model->copyPage();
}

void CMainDlg::onCopyAll()
{
    m_model->copyAll();
}

void CMainDlg::onPaste()
{
    CommitPage();
    if (m_model->paste())
        afterEdit();
}

void CMainDlg::onReplaceAll()
{
    CommitPage();
    // Read before the replacement, because RefreshGroups goes back to the first group.
    const int keep = m_model->currentGroup();
    if (!m_model->replaceAll())
        return;
    RefreshGroups();
    // Stay on the group that was shown when it still exists.
    if (keep > 0 && keep < m_tab->count())
        m_tab->setCurrentIndex(keep);
}

void CMainDlg::onInsert()
{
    const int kind = m_comboKind->currentIndex() < 0 ? -1 : m_comboKind->currentData().toInt();
    CStepPage *page = pageForKind(kind);
    if (!page || m_model->currentGroup() < 0)
        return;
    // Saves the open edits to the selected step before a copy of the same page is inserted as a
    // new one. Without a selection the commit does nothing and the insert still goes ahead.
    CommitPage();
    tagTL_ACTIONBLOCKS_NODE step = page->m_stParam;
    if (m_model->insert(step))
        afterEdit();
}

void CMainDlg::onDelete()
{
    CommitPage();
    if (m_model->deleteSelected())
        afterEdit();
}

void CMainDlg::onCut()
{
    CommitPage();
    if (m_model->cut())
        afterEdit();
}

void CMainDlg::onDeletePage()
{
    // The open page is not committed, since its step is about to go. With no group shown the pages
    // are still reset below.
    if (!m_model->deletePage() && m_model->currentGroup() >= 0)
        return;
    fillRows();
    // The pages go back to the defaults as kind 0, so the motor page is shown and the combo
    // matches it.
    tagTL_ACTIONBLOCKS_NODE reset = *ActionBlocks_GetInitParam();
    reset.item = 0;
    reset.kind = 0;
    loadPages(&reset);
    showPageOf(0);
    SelectKind(0);
}

void CMainDlg::onListDrop(int dropRow, int dragRow)
{
    // A row dropped on itself is no move, and -1 means that no drag was running.
    if (dragRow < 0 || dragRow == dropRow)
        return;
    // Committed while the selected row still has its old position, before the move changes the
    // order.
    CommitPage();
    if (m_model->move(dragRow, dropRow))
        afterEdit();
}

void CMainDlg::onListKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (key == Qt::Key_Delete) {
        onDelete();
        return;
    }
    if (!ctrl)
        return;
    switch (key) {
    case Qt::Key_I: onInsert(); break;
    case Qt::Key_X: onCut(); break;
    case Qt::Key_C: onCopy(); break;
    case Qt::Key_A: onCopyPage(); break;
    case Qt::Key_V: onPaste(); break;
    default: break;
    }
}

// Builds a new menu for each call, so the enabled states match the selection, the row count and
// the copied data at that moment. Copying and replacing all groups is offered only in the cleaning
// variant.
QMenu *CMainDlg::buildPopupMenu()
{
    auto *menu = new QMenu(QStringLiteral("列表项编辑"), this);
    auto add = [this, menu](Command id, const QString &text, void (CMainDlg::*slot)()) {
        QAction *action = menu->addAction(text, this, slot);
        // The command id becomes the object name, by which an action can be found without its
        // text.
        action->setObjectName(QString::number(id));
        return action;
    };
    const bool selected = m_model->selectedStep() != nullptr;
    const bool rows = m_model->rowCount() > 0;
    add(IdInsert, QStringLiteral("插入\t(Ctrl+&I)"), &CMainDlg::onInsert);
    menu->addSeparator();
    add(IdDeletePage, QStringLiteral("删除当前页\t(Ctrl+&Del)"), &CMainDlg::onDeletePage)->setEnabled(rows);
    add(IdDelete, QStringLiteral("删除\t(&Del)"), &CMainDlg::onDelete)->setEnabled(selected);
    add(IdCut, QStringLiteral("剪切\t(Ctrl+&X)"), &CMainDlg::onCut)->setEnabled(selected);
    menu->addSeparator();
    add(IdCopy, QStringLiteral("复制\t(Ctrl+&C)"), &CMainDlg::onCopy)->setEnabled(selected);
    add(IdCopyPage, QStringLiteral("复制当前页\t(Ctrl+&P)"), &CMainDlg::onCopyPage)->setEnabled(rows);
    if (m_bClean)
        add(IdCopyAll, QStringLiteral("复制全部\t(Ctrl+&A)"), &CMainDlg::onCopyAll);
    menu->addSeparator();
    add(IdPaste, QStringLiteral("粘贴\t(Ctrl+&V)"), &CMainDlg::onPaste)->setEnabled(m_model->copyValid());
    if (m_bClean)
        add(IdReplaceAll, QStringLiteral("全部替换\t(Ctrl+&R)"), &CMainDlg::onReplaceAll)
            ->setEnabled(m_model->hasCopiedGroups());
    return menu;
}

void CMainDlg::onListRightClick(int row)
{
    // The menu acts on the row under the mouse: it is selected first, as a
    // left click selects it.
    if (row >= 0 && row != GetSelectedRow()) {
        // Saves the step being left before the row under the mouse replaces it. A click on empty
        // space gives row -1 and skips this; the selection has then already been cleared through
        // sigClickedEmpty.
        CommitPage();
        SelectStep(row);
    }
    QMenu *menu = buildPopupMenu();
    // popup returns at once, so the menu cannot be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

void CMainDlg::closeEvent(QCloseEvent *event)
{
    for (int k = 0; k <= 12; ++k) {
        if (CStepPage *page = pageForKind(k))
            page->close();
    }
    QWidget::closeEvent(event);
}
