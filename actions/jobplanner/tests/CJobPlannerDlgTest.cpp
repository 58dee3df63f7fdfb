/*
 * Drives the print-work dialog through its real widgets, working on temporary folders. Planner
 * reads a folder, sets up a TestDlg without showing it and keeps a pointer to the embedded editor;
 * tests then pick modes, insert steps and click buttons by object name. Results are checked in
 * m_vecWork, in the files and in the recorded messages. Only the last test runs the dialog
 * modally, through PrintWork_ShowDlg().
 */
#include "CJobPlannerDlg.h"

#include "ActionBlocks.h"
#include "CMainDlg.h"
#include "CListCtrlEx.h"
#include "Gbk.h"
#include "JobPlanner.h"
#include "StepRunner.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// The dialog with its message boxes recorded instead of shown.
class TestDlg : public CJobPlannerDlg
{
public:
    using CJobPlannerDlg::CJobPlannerDlg;
    QStringList messages;
    QList<QMessageBox::Icon> icons;

protected:
    // A real box would wait in exec() for a click and block the test.
    void showMessage(const QString &text, QMessageBox::Icon icon, const QString &) override
    {
        messages << text;
        icons << icon;
    }
};

// Members are built in declaration order, so dir and folder must stay ahead of dlg, which takes
// the path. In return the folder outlives the dialog.
struct Planner
{
    Planner()
        : folder(dir.file("JobPlanner"))
        , dlg(folder)
    {
        const auto works = *AE_PrintWorkRead(folder);
        dlg.initDialog(&works);
        editor = ActionBlocks_Window(dlg.m_hEditor);
    }

    void pickMode(const QString &name)
    {
        const int index = dlg.m_cbMode->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        dlg.m_cbMode->setCurrentIndex(index);
        // setCurrentIndex() does not fire activated, so it is emitted by hand as if the user had
        // chosen the entry.
        emit dlg.m_cbMode->activated(index);
    }
    // Chooses a kind in the editor and inserts the step its page shows.
    void insertStep(int kind)
    {
        const int index = editor->m_comboKind->findData(kind);
        editor->m_comboKind->setCurrentIndex(index);
        emit editor->m_comboKind->activated(index);
        QTest::keyClick(editor->m_list, Qt::Key_I, Qt::ControlModifier);
    }
    void click(const char *id) { dlg.findChild<QPushButton *>(id)->click(); }
    // Returns a reference into m_vecWork, so it sees later edits; an unknown mode gives an empty
    // work instead of failing.
    const tagTL_JOB_PLANNER &work(int32_t mode) const
    {
        for (const auto &w : dlg.m_vecWork) {
            if (w.mode == mode)
                return w;
        }
        static tagTL_JOB_PLANNER none;
        return none;
    }

    TempDir dir;
    std::string folder;
    TestDlg dlg;
    CMainDlg *editor = nullptr;
};

std::string gbk(const char *utf8)
{
    return trelvo::text::utf8ToGbk(utf8);
}

} // namespace

TEST(JobPlannerDlg, OpensWithModeNamesAndTheFirstItem)
{
    Planner p;
    ASSERT_NE(p.editor, nullptr);
    ASSERT_EQ(p.dlg.m_cbMode->count(), 12);
    EXPECT_EQ(p.dlg.m_cbMode->itemText(0), QStringLiteral("开机初始化复位"));
    EXPECT_EQ(p.dlg.m_cbMode->itemText(3), QStringLiteral("打印测试文件"));
    // isHidden() is used because the dialog is never shown here, so isVisible() would be false for
    // the category combo in either case.
    EXPECT_TRUE(p.dlg.m_cbCategory->isHidden());
    EXPECT_EQ(p.editor->m_tab->count(), 1);
    EXPECT_TRUE(p.dlg.messages.isEmpty());

    p.pickMode(QStringLiteral("注墨"));
    EXPECT_FALSE(p.dlg.m_cbCategory->isHidden());
    EXPECT_EQ(p.dlg.m_cbCategory->count(), 1);
    EXPECT_EQ(p.editor->m_tab->tabText(1), QStringLiteral("注墨后"));
}

TEST(JobPlannerDlg, EditsSurviveModeSwitchesAndReachTheFile)
{
    Planner p;
    p.pickMode(QStringLiteral("打印"));
    p.insertStep(TL_AB_WAIT);
    p.insertStep(TL_AB_XMOTOR);
    p.pickMode(QStringLiteral("闪喷"));
    EXPECT_EQ(p.editor->m_list->rowCount(), 0);
    p.pickMode(QStringLiteral("打印"));
    // The two steps come back from m_vecWork, where the switch to "闪喷" had committed them; nothing
    // has been saved yet.
    EXPECT_EQ(p.editor->m_list->rowCount(), 2);

    p.click("1");
    ASSERT_EQ(p.dlg.messages, QStringList{QStringLiteral("保存成功")});
    const auto back = *AE_PrintWorkRead(p.folder);
    EXPECT_EQ(back, p.dlg.m_vecWork);
    EXPECT_EQ(back[2].name, gbk("打印")) << "the mode's name is saved";
    EXPECT_EQ(back[2].items[0].groups[0].nodes.size(), 2u);
    EXPECT_NE(readFile(p.folder + "/Print.xml").find("<wait uint=\"8\" item=\"0\""), std::string::npos);
}

TEST(JobPlannerDlg, UnpairedConditionIsReportedAndNothingWritten)
{
    Planner p;
    p.pickMode(QStringLiteral("打印"));
    p.insertStep(TL_AB_IF);
    const std::string before = readFile(p.folder + "/Print.xml");
    p.click("1");
    ASSERT_EQ(p.dlg.messages.size(), 1);
    // The text names the mode, the category, the group and the row, with rows counted from 1.
    EXPECT_EQ(p.dlg.messages[0], QStringLiteral("打印 - 默认 - 打印前 - 第 1 行没有配套的‘结束条件执行’"));
    EXPECT_EQ(p.dlg.icons[0], QMessageBox::Warning);
    EXPECT_EQ(readFile(p.folder + "/Print.xml"), before);
}

TEST(JobPlannerDlg, Categories)
{
    Planner p;
    p.pickMode(QStringLiteral("注墨"));
    p.insertStep(TL_AB_WAIT); // unsaved edit of "默认"
    p.dlg.m_cbCategory->setEditText("B");
    p.click("1001");
    ASSERT_EQ(p.dlg.m_cbCategory->count(), 2);
    EXPECT_EQ(p.dlg.m_cbCategory->currentText(), "B");
    // Stays valid through the adds and deletes below, since they change the work's items and not
    // m_vecWork itself.
    const auto &w = p.work(33);
    ASSERT_EQ(w.items.size(), 2u);
    EXPECT_EQ(w.items[0].groups[0].nodes.size(), 1u) << "the shown category keeps its edit";
    // The new category starts with the one step copied from "默认".
    EXPECT_EQ(w.items[1].groups[0].nodes.size(), 1u);
    EXPECT_EQ(w.items[1].item, 1);

    p.dlg.m_cbCategory->setEditText("B");
    p.click("1001");
    EXPECT_EQ(p.dlg.m_cbCategory->count(), 2) << "an existing name is ignored";

    // Edits in "B" stay in "B".
    p.insertStep(TL_AB_XMOTOR);
    p.dlg.m_cbCategory->setCurrentIndex(0);
    emit p.dlg.m_cbCategory->activated(0);
    // "B" has its copied step plus the new one, while "默认" still shows one row.
    EXPECT_EQ(p.work(33).items[1].groups[0].nodes.size(), 2u);
    EXPECT_EQ(p.editor->m_list->rowCount(), 1);

    // Delete the last of two, then the only one.
    p.dlg.m_cbCategory->setCurrentIndex(1);
    emit p.dlg.m_cbCategory->activated(1);
    p.click("1002");
    EXPECT_EQ(p.dlg.m_cbCategory->count(), 1);
    // Category 1 was deleted, so the index falls back to 0, the last one left.
    EXPECT_EQ(p.dlg.m_nCurCategory, 0);
    EXPECT_EQ(p.work(33).items.size(), 1u);
    p.click("1002");
    EXPECT_EQ(p.dlg.messages, QStringList{QStringLiteral("不能删除， 至少要有一个分类")});
    EXPECT_EQ(p.work(33).items.size(), 1u);
}

TEST(JobPlannerDlg, CancelWritesNothingAndSaveFailureIsReported)
{
    Planner p;
    const std::string before = readFile(p.folder + "/OpenInit.xml");
    p.insertStep(TL_AB_WAIT);
    p.click("2");
    EXPECT_TRUE(p.dlg.m_vecWork.empty());
    EXPECT_EQ(p.dlg.m_hEditor, nullptr);
    EXPECT_EQ(readFile(p.folder + "/OpenInit.xml"), before);

    TestDlg bad(p.dir.file("no/such/folder"));
    // The works come from the good folder, so they pass the check and the failure comes from
    // writing to the missing path.
    const auto works = *AE_PrintWorkRead(p.folder);
    bad.initDialog(&works);
    bad.findChild<QPushButton *>("1")->click();
    EXPECT_EQ(bad.messages, QStringList{QStringLiteral("保存失败")});
}

TEST(JobPlannerDlg, SetAsideFilesAreReportedOnOpen)
{
    TempDir dir;
    // The elements are never closed, so the file cannot be parsed.
    ASSERT_TRUE(writeFile(dir.file("Flash.xml"), "<config><param>"));
    const auto works = *AE_PrintWorkRead(dir.path());
    TestDlg dlg(dir.path());
    dlg.initDialog(&works);
    ASSERT_EQ(dlg.messages.size(), 1);
    EXPECT_TRUE(dlg.messages[0].contains("Flash.xml"));
}

TEST(JobPlannerDlg, ExportRunsTheDialogModally)
{
    TempDir dir;
    bool seen = false;
    // Has to be queued before the call below, which blocks in exec(); the timer then fires inside
    // the dialog's own event loop and closes it.
    QTimer::singleShot(0, [&seen] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            seen = modal->objectName() == "1000";
            modal->reject();
        }
    });
    EXPECT_TRUE(PrintWork_ShowDlg(dir.file("JobPlanner").c_str(), nullptr));
    EXPECT_TRUE(seen);
    // The dialog was cancelled, so this file comes from reading the folder and not from a save.
    EXPECT_TRUE(fs::exists(dir.file("JobPlanner/Print.xml")));
}
