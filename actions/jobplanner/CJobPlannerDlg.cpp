/*
 * Builds a modal dialog that edits print works held in m_vecWork and saves them on request.
 * initDialog() fills the vector and the combos and embeds the step editor; from then on m_nCurMode
 * and m_nCurCategory name the item whose groups the editor shows. The handlers that switch mode or
 * category first commit() the editor's groups into that item, then move the indices and load the
 * next item. Names are stored in GBK and converted where they meet the widgets.
 */
#include "CJobPlannerDlg.h"

#include "ActionBlocks.h"
#include "CStepPage.h"
#include "StepRunner.h"
#include "QtGbk.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The ids have gaps, so the table is searched by mode and cannot be indexed with it.
const struct
{
    int32_t mode;
    const char *name;
} kModeNames[] = {
    {1, "开机初始化复位"}, {2, "关机时复位"}, {4, "打印"}, {5, "打印中"}, {6, "打印暂停前"},
    {7, "打印暂停后"}, {8, "打印完成后"}, {9, "保湿"}, {10, "X电机移动"}, {11, "X电机移动后"},
    {14, "Y电机进料退料"}, {15, "Y电机进料退料后"}, {18, "Z电机上升下降"}, {19, "Z电机上升下降后"},
    {28, "测高"}, {30, "闪喷"}, {31, "闪喷后"}, {32, "小车复位"}, {33, "注墨"}, {34, "Y电机复位"},
    {35, "Z电机复位"}, {36, "打印测试文件"}};

// The one mode whose items the user can pick, add and delete; the others edit item 0.
constexpr int32_t kInkFilling = 33;
const QString kAppName = QStringLiteral("JobPlanner");

} // namespace

CJobPlannerDlg::CJobPlannerDlg(const std::string &path, QWidget *parent)
    : QDialog(parent)
    , m_strPath(path)
{
    setObjectName("1000");
    setWindowTitle(QStringLiteral("打印机工作流程配置"));
    setFixedSize(CStepPage::dlu(0, 0, 453, 241).size());

    auto *label = new QLabel(QStringLiteral("模式"), this);
    label->setGeometry(CStepPage::dlu(8, 10, 17, 8));
    m_cbMode = new QComboBox(this);
    m_cbMode->setObjectName("1003");
    m_cbMode->setGeometry(CStepPage::dlu(49, 7, 138, 12));
    auto *catLabel = new QLabel(QStringLiteral("分类："), this);
    catLabel->setGeometry(CStepPage::dlu(195, 9, 27, 8));
    m_cbCategory = new QComboBox(this);
    m_cbCategory->setObjectName("1000");
    m_cbCategory->setEditable(true);
    // Without NoInsert, pressing Enter would add the typed text to the combo by itself, leaving an
    // entry with no matching item in the work.
    m_cbCategory->setInsertPolicy(QComboBox::NoInsert);
    m_cbCategory->setGeometry(CStepPage::dlu(224, 7, 75, 12));
    m_cbCategory->lineEdit()->setMaxLength(255);
    m_btnAdd = new QPushButton(QStringLiteral("添加"), this);
    m_btnAdd->setObjectName("1001");
    m_btnAdd->setGeometry(CStepPage::dlu(303, 6, 32, 14));
    m_btnDelete = new QPushButton(QStringLiteral("删除"), this);
    m_btnDelete->setObjectName("1002");
    m_btnDelete->setGeometry(CStepPage::dlu(337, 6, 32, 14));
    m_frame = new QGroupBox(this);
    m_frame->setObjectName("1012");
    m_frame->setGeometry(CStepPage::dlu(5, 26, 441, 188));
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName("1");
    save->setDefault(true);
    save->setGeometry(CStepPage::dlu(344, 222, 50, 14));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName("2");
    cancel->setGeometry(CStepPage::dlu(398, 222, 50, 14));

    // activated fires on a user's choice but not on clear() or setCurrentIndex(), so refilling the
    // combos in code does not run these handlers halfway through a change.
    connect(m_cbMode, QOverload<int>::of(&QComboBox::activated), this, &CJobPlannerDlg::onModeChange);
    connect(save, &QPushButton::clicked, this, &CJobPlannerDlg::onSave);
    connect(m_btnAdd, &QPushButton::clicked, this, &CJobPlannerDlg::onAddCategory);
    connect(m_cbCategory, QOverload<int>::of(&QComboBox::activated), this, &CJobPlannerDlg::onCategoryChange);
    connect(m_btnDelete, &QPushButton::clicked, this, &CJobPlannerDlg::onDeleteCategory);
    connect(cancel, &QPushButton::clicked, this, &CJobPlannerDlg::reject);
}

CJobPlannerDlg::~CJobPlannerDlg()
{
    ActionBlocks_CloseDlg(m_hEditor);
}

// For example 33 gives "注墨", while 3 is not in the table and gives an empty string.
QString CJobPlannerDlg::modeName(int32_t mode)
{
    for (const auto &e : kModeNames) {
        if (e.mode == mode)
            return QString::fromUtf8(e.name);
    }
    return QString();
}

int CJobPlannerDlg::ShowDlg(QWidget *parent, const std::vector<tagTL_JOB_PLANNER> *works)
{
    // The parent is only stored here; the widget parent stays the one given to the constructor.
    m_hParent = parent;
    initDialog(works);
    return exec();
}

void CJobPlannerDlg::initDialog(const std::vector<tagTL_JOB_PLANNER> *works)
{
    // A null pointer keeps the works already in m_vecWork; if there are none, the defaults below
    // are used.
    if (works && works != &m_vecWork)
        m_vecWork = *works;
    m_cbMode->clear();
    if (m_vecWork.empty()) {
        // This order becomes the order of the mode combo, so 36 comes fourth, right after 4.
        for (int32_t mode : {1, 2, 4, 36, 10, 14, 18, 28, 30, 32, 33, 9}) {
            tagTL_JOB_PLANNER work;
            work.mode = mode;
            AE_PrintWorkInit(work);
            m_vecWork.push_back(work);
        }
    }
    for (std::size_t i = 0; i < m_vecWork.size(); ++i) {
        tagTL_JOB_PLANNER &work = m_vecWork[i];
        // A missing name is filled in within the work itself, so a later save writes it too.
        if (work.name.empty())
            work.name = trelvo::text::toGbk(modeName(work.mode));
        work.item = static_cast<int32_t>(i);
        // The entry carries its index in m_vecWork, which currentWork() reads back.
        m_cbMode->addItem(trelvo::text::fromGbk(work.name), static_cast<int>(i));
    }
    // The mode index must be set before updateCategoryCombo(), which finds its work through it.
    m_nCurMode = 0;
    m_cbMode->setCurrentIndex(0);
    updateCategoryCombo();
    m_nCurCategory = m_cbCategory->currentIndex();

    const QRect frame = m_frame->geometry();
    const TL_JOB_PLANNER_ITEMS *item = currentItem();
    m_hEditor = ActionBlocks_ShowDlg(this, QPoint(frame.left() + 5, frame.top() + 10), false,
                                     item ? &item->groups : nullptr);

    const std::string *notice = AE_PrintWorkReadNotice();
    if (notice && !notice->empty())
        showMessage(trelvo::text::fromGbk(*notice), QMessageBox::Warning, kAppName);
}

// Goes by m_nCurMode instead of the combo's own index: when activated arrives, the combo already
// shows the new choice while the editor still holds the old one. The result points into m_vecWork,
// and is null once reject() has emptied it.
tagTL_JOB_PLANNER *CJobPlannerDlg::currentWork()
{
    if (m_nCurMode < 0 || m_nCurMode >= m_cbMode->count())
        return nullptr;
    const int w = m_cbMode->itemData(m_nCurMode).toInt();
    return w >= 0 && w < static_cast<int>(m_vecWork.size()) ? &m_vecWork[static_cast<std::size_t>(w)] : nullptr;
}

// The pointer goes into the work's item list, so adding or erasing items invalidates it.
TL_JOB_PLANNER_ITEMS *CJobPlannerDlg::currentItem()
{
    tagTL_JOB_PLANNER *work = currentWork();
    if (!work || work->items.empty())
        return nullptr;
    // Other modes edit their first item; the category entries follow the item list.
    const int k = work->mode == kInkFilling ? m_nCurCategory : 0;
    return k >= 0 && k < static_cast<int>(work->items.size()) ? &work->items[static_cast<std::size_t>(k)] : nullptr;
}

// Leaves m_nCurCategory alone, so callers read the combo's index afterwards; that is -1 when the
// work has no items. Other modes fill the combo as well, but it stays hidden.
void CJobPlannerDlg::updateCategoryCombo()
{
    tagTL_JOB_PLANNER *work = currentWork();
    const bool inkFilling = work && work->mode == kInkFilling;
    for (QWidget *w : {static_cast<QWidget *>(m_cbCategory), static_cast<QWidget *>(m_btnAdd),
                       static_cast<QWidget *>(m_btnDelete)}) {
        w->setEnabled(inkFilling);
        w->setVisible(inkFilling);
    }
    m_cbCategory->clear();
    if (work) {
        for (const auto &item : work->items)
            m_cbCategory->addItem(trelvo::text::fromGbk(item.name), item.item);
    }
    if (m_cbCategory->count() > 0)
        m_cbCategory->setCurrentIndex(0);
}

// Must run before m_nCurMode or m_nCurCategory changes, or the old item's groups would overwrite
// the newly chosen one.
void CJobPlannerDlg::commit()
{
    const auto *groups = ActionBlocks_GetCurParam(m_hEditor);
    TL_JOB_PLANNER_ITEMS *item = currentItem();
    if (groups && item)
        item->groups = *groups;
}

void CJobPlannerDlg::showItemInEditor()
{
    const TL_JOB_PLANNER_ITEMS *item = currentItem();
    const std::vector<tagTL_ACTIONBLOCKS_GROUP> none;
    ActionBlocks_SetParam(false, m_hEditor, item ? &item->groups : &none);
}

void CJobPlannerDlg::onModeChange(int index)
{
    // Going on would put the category back to the first one even though the mode is the same.
    if (index == m_nCurMode)
        return;
    commit();
    m_nCurMode = index;
    updateCategoryCombo();
    m_nCurCategory = m_cbCategory->currentIndex();
    showItemInEditor();
}

void CJobPlannerDlg::onCategoryChange(int index)
{
    commit();
    m_nCurMode = m_cbMode->currentIndex();
    m_nCurCategory = index;
    showItemInEditor();
}

void CJobPlannerDlg::onAddCategory()
{
    tagTL_JOB_PLANNER *work = currentWork();
    if (!work)
        return;
    // Converted first because the stored names it is compared with are GBK.
    const std::string name = trelvo::text::toGbk(m_cbCategory->currentText().left(255));
    for (const auto &item : work->items) {
        if (item.name == name)
            return;
    }
    // The shown category keeps its edits; the new one starts as a copy of them.
    commit();
    TL_JOB_PLANNER_ITEMS added;
    added.name = name;
    // Taken before the push, so it equals the new position: with one item present the added one
    // gets 1.
    added.item = static_cast<int32_t>(work->items.size());
    if (const auto *groups = ActionBlocks_GetCurParam(m_hEditor))
        added.groups = *groups;
    work->items.push_back(added);
    m_cbCategory->addItem(trelvo::text::fromGbk(name), added.item);
    // This does not fire activated, so the index is updated by hand. The editor needs no reload,
    // as it already shows the groups that were copied.
    m_cbCategory->setCurrentIndex(m_cbCategory->count() - 1);
    m_nCurCategory = m_cbCategory->currentIndex();
}

void CJobPlannerDlg::onDeleteCategory()
{
    tagTL_JOB_PLANNER *work = currentWork();
    if (!work)
        return;
    if (m_cbCategory->count() == 1) {
        showMessage(QStringLiteral("不能删除， 至少要有一个分类"), QMessageBox::NoIcon, kAppName);
        return;
    }
    if (m_nCurCategory < 0 || m_nCurCategory >= m_cbCategory->count())
        return;
    m_cbCategory->removeItem(m_nCurCategory);
    if (m_nCurCategory < static_cast<int>(work->items.size()))
        work->items.erase(work->items.begin() + m_nCurCategory);
    // Numbers must match positions again: deleting 1 from 0, 1, 2 turns the former 2 into 1, and
    // the index then points at it. Deleting 2 instead moves the index back to 1.
    for (std::size_t i = 0; i < work->items.size(); ++i)
        work->items[i].item = static_cast<int32_t>(i);
    for (int i = 0; i < m_cbCategory->count(); ++i)
        m_cbCategory->setItemData(i, i);
    if (m_nCurCategory >= m_cbCategory->count())
        m_nCurCategory = m_cbCategory->count() - 1;
    m_cbCategory->setCurrentIndex(m_nCurCategory);
    // There is no commit() in this method, because the editor still holds the deleted item's
    // groups and would write them into its neighbour.
    showItemInEditor();
}

void CJobPlannerDlg::onSave()
{
    const auto *groups = ActionBlocks_GetCurParam(m_hEditor);
    if (!groups)
        return;
    // The edit is stored before the check, so it stays in m_vecWork even when the check stops the
    // save.
    if (TL_JOB_PLANNER_ITEMS *item = currentItem())
        item->groups = *groups;
    char msg[512] = {};
    if (!AE_PrintWorkCheckWork(&m_vecWork, msg, sizeof msg)) {
        showMessage(trelvo::text::fromGbk(msg), QMessageBox::Warning, kAppName);
        return;
    }
    if (AE_PrintWorkSave(m_strPath, m_vecWork))
        showMessage(QStringLiteral("保存成功"), QMessageBox::Information, kAppName);
    else
        showMessage(QStringLiteral("保存失败"), QMessageBox::Warning, kAppName);
}

// QDialog also comes here for Escape and for closing the window, so those drop the edits just like
// the cancel button.
void CJobPlannerDlg::reject()
{
    ActionBlocks_CloseDlg(m_hEditor);
    // Cleared so that the destructor does not close the same editor a second time.
    m_hEditor = nullptr;
    m_vecWork.clear();
    QDialog::reject();
}

void CJobPlannerDlg::showMessage(const QString &text, QMessageBox::Icon icon, const QString &caption)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
    box.exec();
}
