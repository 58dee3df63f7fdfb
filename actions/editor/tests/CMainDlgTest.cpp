/*
 * Drives the step-list editor as an operator would, through its exported functions and simulated
 * mouse and key events, and checks what comes back. A typical test builds an Editor on the sample
 * groups, makes a gesture and calls read(), which commits the open page and returns a copy of the
 * groups. Steps are told apart by short remarks, so a string such as "acb" shows order and content
 * at once. Edits stay in the page until a change of row or tab or a read commits them, whereas
 * ActionBlocks_SetParam discards them.
 */
#include "EditorFixture.h"

#include "CFlashDlg.h"
#include "CMotorDlg.h"
#include "CSwitchDlg.h"
#include "CWaitDlg.h"

#include <QCheckBox>
#include <QTabBar>

using namespace editortest;

// Closing a null handle counts as success, while the calls that need an editor or a parent report
// false or null.
TEST(ActionBlocksExports, NullHandlesAndParents)
{
    EXPECT_TRUE(ActionBlocks_CloseDlg(nullptr));
    Groups g = sample();
    EXPECT_FALSE(ActionBlocks_SetParam(false, nullptr, &g));
    EXPECT_EQ(ActionBlocks_GetCurParam(nullptr), nullptr);
    EXPECT_EQ(ActionBlocks_ShowDlg(nullptr, QPoint(), false, &g), nullptr);
}

// The sample stores the items 5, 9 and 2, which loading replaces by 0, 1 and 2; the first column
// shows the position plus one.
TEST(ActionBlocksExports, ShowsTheFirstGroupRenumbered)
{
    Editor e;
    ASSERT_NE(e.dlg, nullptr);
    EXPECT_EQ(e.dlg->pos(), QPoint(8, 16));
    EXPECT_EQ(e.dlg->m_tab->count(), 2);
    EXPECT_EQ(e.dlg->m_tab->tabText(0), QStringLiteral("打印前"));
    ASSERT_EQ(e.dlg->m_list->rowCount(), 3);
    EXPECT_EQ(e.cell(0, 0), "1");
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("闪喷信号"));
    EXPECT_EQ(e.cell(2, 3), "c");
    EXPECT_EQ(e.dlg->GetSelectedRow(), 0);
    EXPECT_FALSE(e.dlg->m_dlgWait->isHidden());
    EXPECT_EQ(remarks(e.read()[0]), "abc");
}

TEST(ActionBlocksExports, ResultIsSharedAndSetParamDropsOpenEdits)
{
    Editor a;
    Editor b(false, Groups{});
    EXPECT_EQ(b.dlg->m_tab->count(), 0);
    EXPECT_EQ(b.dlg->m_list->rowCount(), 0);
    const auto *ra = ActionBlocks_GetCurParam(a.handle);
    // Both handles yield the same result object, so this second call overwrites what ra points to.
    // A caller must copy the groups before asking for another editor's, as Editor::read() does.
    const auto *rb = ActionBlocks_GetCurParam(b.handle);
    EXPECT_EQ(ra, rb);
    EXPECT_TRUE(rb->empty());

    a.typeRemark(a.dlg->m_dlgWait, "!");
    EXPECT_EQ(a.read()[0].nodes[0].remarks, "a!") << "reading commits the open page";

    // The "?" is still only in the page when the new groups arrive, and SetParam must drop it
    // instead of committing it into them.
    a.typeRemark(a.dlg->m_dlgWait, "?");
    Groups fresh = sample();
    ASSERT_TRUE(ActionBlocks_SetParam(false, a.handle, &fresh));
    EXPECT_EQ(a.read()[0].nodes[0].remarks, "a");
}

TEST(CMainDlgTest, SelectionCommitsTheRowThatIsLeft)
{
    Editor e;
    // The page of row 0 holds this edit until the click on row 2 commits it, turning "a" into
    // "a1".
    e.typeRemark(e.dlg->m_dlgWait, "1");
    e.clickRow(2);
    EXPECT_EQ(e.cell(0, 3), "a1");
    EXPECT_EQ(e.dlg->GetSelectedRow(), 2);
    EXPECT_FALSE(e.dlg->m_dlgMotor->isHidden());

    // Clicking empty space detaches the page: later edits are not stored.
    QTest::mouseClick(e.dlg->m_list->viewport(), Qt::LeftButton, {}, QPoint(5, e.dlg->m_list->viewport()->height() - 3));
    EXPECT_EQ(e.dlg->GetSelectedRow(), -1);
    // No row is selected, so this text has no step to go to and the "c" of row 2 must stay as it
    // was.
    e.typeRemark(e.dlg->m_dlgMotor, "x");
    EXPECT_EQ(remarks(e.read()[0]), "a1bc");
}

TEST(CMainDlgTest, SwitchingGroupsKeepsEdits)
{
    Editor e;
    e.typeRemark(e.dlg->m_dlgWait, "+");
    // Changing the tab has to commit the page before the list is refilled, or the "+" would be
    // lost.
    e.dlg->m_tab->setCurrentIndex(1);
    EXPECT_EQ(e.dlg->m_list->rowCount(), 1);
    e.dlg->m_tab->setCurrentIndex(0);
    EXPECT_EQ(e.cell(0, 3), "a+");
}

TEST(CMainDlgTest, KindChange)
{
    Editor e;
    e.clickRow(1); // the flash step "b"
    // Choosing the X motor for the flash step starts it from the initial parameters and empties
    // its remark. The change to flash below behaves differently: it keeps the remark and sets both
    // modes to 1.
    e.pickKind(TL_AB_XMOTOR);
    auto g = e.read()[0];
    EXPECT_EQ(g.nodes[1].kind, TL_AB_XMOTOR);
    EXPECT_EQ(g.nodes[1].xmotor, ActionBlocks_GetInitParam()->xmotor);
    EXPECT_TRUE(g.nodes[1].remarks.empty());
    EXPECT_EQ(e.cell(1, 1), QStringLiteral("X 电机信号"));

    e.clickRow(2); // the motor step "c"
    e.pickKind(TL_AB_FLASH);
    g = e.read()[0];
    EXPECT_EQ(g.nodes[2].kind, TL_AB_FLASH);
    EXPECT_EQ(g.nodes[2].remarks, "c");
    EXPECT_EQ(g.nodes[2].flash.time_mode, 1);
    EXPECT_EQ(g.nodes[2].flash.hz_mode, 1);
    EXPECT_FALSE(e.dlg->m_dlgFlash->isHidden());
}

TEST(CMainDlgTest, ShowColumnByVariant)
{
    Groups g = sample();
    g[0].nodes[0].wait.show = true;
    Editor print(false, g);
    EXPECT_EQ(print.cell(0, 2), "");
    EXPECT_EQ(print.read()[0].nodes[0].wait.show, false) << "the print-work variant clears the flag";

    Editor clean(true, g);
    EXPECT_EQ(clean.cell(0, 2), QStringLiteral("是"));
    EXPECT_EQ(clean.cell(2, 2), QStringLiteral("否"));
    // The cell is compared after row 1 is clicked, because leaving row 0 is what commits its page.
    clean.dlg->m_dlgWait->findChild<QCheckBox *>("1021")->click();
    clean.clickRow(1);
    EXPECT_EQ(clean.cell(0, 2), QStringLiteral("否"));

    Editor sw(true);
    sw.dlg->m_tab->setCurrentIndex(1);
    EXPECT_EQ(sw.cell(0, 2), "") << "24 V output has no flag";
}

TEST(CMainDlgTest, PopupMenuFollowsTheRules)
{
    // Maps each command id, kept in the entry's object name, to its enabled state. The caller owns
    // the menu that buildPopupMenu() returns, hence the delete.
    auto actions = [](QMenu *menu) {
        std::map<int, bool> enabled;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                enabled[a->objectName().toInt()] = a->isEnabled();
        }
        delete menu;
        return enabled;
    };
    Editor print;
    auto m = actions(print.dlg->buildPopupMenu());
    EXPECT_EQ(m.count(CMainDlg::IdCopyAll), 0u);
    EXPECT_EQ(m.count(CMainDlg::IdReplaceAll), 0u);
    EXPECT_TRUE(m[CMainDlg::IdCopy]);
    EXPECT_FALSE(m[CMainDlg::IdPaste]);

    Editor clean(true);
    m = actions(clean.dlg->buildPopupMenu());
    // at() also requires the entry to exist in this variant, as it throws for a missing id.
    EXPECT_FALSE(m.at(CMainDlg::IdReplaceAll));
    // Copying all groups feeds two commands, so both replacing all and pasting become enabled.
    clean.dlg->onCopyAll();
    m = actions(clean.dlg->buildPopupMenu());
    EXPECT_TRUE(m.at(CMainDlg::IdReplaceAll));
    EXPECT_TRUE(m.at(CMainDlg::IdPaste));
    clean.dlg->onDeletePage();
    m = actions(clean.dlg->buildPopupMenu());
    EXPECT_FALSE(m[CMainDlg::IdDeletePage]);
    EXPECT_FALSE(m[CMainDlg::IdCopy]);
}

// The list's menu acts on the row that was right-clicked, whatever was
// selected before.
TEST(CMainDlgTest, TheMenuActsOnTheRowRightClicked)
{
    const struct
    {
        const char *what;
        std::vector<std::pair<int, const char *>> steps; // row, command
        const char *after;
        int selectedAfter;
    } cases[] = {
        {"delete", {{2, "删除"}}, "ab", 1},
        {"cut, paste below the first", {{2, "剪切"}, {0, "粘贴"}}, "acb", 0},
        {"copy, paste below the last", {{1, "复制"}, {2, "粘贴"}}, "abcb", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        e.host->show();
        // Row 0 is selected first, and in each case the first right click goes to another row, so
        // a menu that used the old selection would change the wrong step.
        e.clickRow(0);
        ASSERT_EQ(e.dlg->GetSelectedRow(), 0);
        // In the second case, cutting row 2 leaves "ab", and pasting below row 0 gives "acb" with
        // row 0 still selected.
        for (const auto &[row, command] : c.steps) {
            e.menuOnRow(row, QString::fromUtf8(command));
            // An ASSERT inside menuOnRow() returns only from that helper, so the test has to stop
            // here itself.
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_EQ(remarks(e.read()[0]), c.after);
        EXPECT_EQ(e.dlg->GetSelectedRow(), c.selectedAfter);
    }
}

TEST(CMainDlgTest, KeysInTheList)
{
    Editor e;
    e.key(Qt::Key_C, Qt::ControlModifier);
    e.clickRow(2);
    // Paste inserts below the selected row and leaves the selection there: "a" goes below "c", and
    // row 2 stays selected for the deletion that follows.
    e.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(remarks(e.read()[0]), "abca");
    e.key(Qt::Key_Delete, Qt::ControlModifier); // deletes the selected step
    EXPECT_EQ(remarks(e.read()[0]), "aba");
    EXPECT_EQ(e.dlg->GetSelectedRow(), 2);
    // In the print-work variant these two keys must leave the steps alone.
    e.key(Qt::Key_P, Qt::ControlModifier);
    e.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(remarks(e.read()[0]), "aba");
    e.key(Qt::Key_A, Qt::ControlModifier); // copies the page, not all groups
    e.dlg->m_tab->setCurrentIndex(1);
    e.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(remarks(e.read()[1]), "saba");
    // The selection is still on "s", so cutting it leaves the three pasted steps.
    e.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e.read()[1].nodes.size(), 3u);
}

TEST(CMainDlgTest, InsertDropAndDeletePage)
{
    Editor e;
    e.clickRow(1);
    e.pickKind(TL_AB_WAIT); // the flash step becomes a wait step
    e.typeRemark(e.dlg->m_dlgWait, "W");
    // Inserting puts a copy of the page's step, with the text just typed, above the selected row.
    // The original moves down to row 2 and stays selected, so "abWc" becomes "abWbWc".
    e.key(Qt::Key_I, Qt::ControlModifier);
    auto g = e.read()[0];
    ASSERT_EQ(g.nodes.size(), 4u);
    EXPECT_EQ(remarks(g), "abWbWc");
    EXPECT_EQ(g.nodes[1].kind, TL_AB_WAIT);
    EXPECT_EQ(e.dlg->GetSelectedRow(), 2);

    // The signal carries the target first and the source second. "a" leaves row 0 and ends at row
    // 3, and the selection goes with it.
    emit e.dlg->m_list->sigDrop(3, 0); // row 1 onto row 4
    EXPECT_EQ(remarks(e.read()[0]), "bWbWca");
    EXPECT_EQ(e.dlg->GetSelectedRow(), 3);
    EXPECT_EQ(e.cell(3, 3), "a");

    e.dlg->onDeletePage();
    EXPECT_EQ(e.dlg->m_list->rowCount(), 0);
    EXPECT_TRUE(e.read()[0].nodes.empty());
    // An empty group falls back to the motor page and kind 0, and inserting still works from
    // there.
    EXPECT_FALSE(e.dlg->m_dlgMotor->isHidden());
    EXPECT_EQ(e.dlg->m_comboKind->currentData().toInt(), 0);
    e.key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(e.read()[0].nodes.size(), 1u);
}

TEST(CMainDlgTest, ReplaceAllRebuildsTheTabs)
{
    Editor e(true);
    e.dlg->m_tab->setCurrentIndex(1);
    e.dlg->onCopyAll();
    // The copied groups must outlive two calls of SetParam. With three groups loaded and the last
    // tab open, putting the two copied ones in their place removes the very tab that is current.
    Groups one(1);
    one[0].name = "only";
    ActionBlocks_SetParam(true, e.handle, &one);
    Groups three = sample();
    three.push_back(three[1]);
    three[2].item = 2;
    ActionBlocks_SetParam(true, e.handle, &three);
    e.dlg->m_tab->setCurrentIndex(2);
    e.dlg->onReplaceAll();
    EXPECT_EQ(e.dlg->m_tab->count(), 2);
    EXPECT_EQ(e.read().size(), 2u);
}

TEST(ActionBlocksExports, ParentDestroyedFirst)
{
    auto host = std::make_unique<QWidget>();
    Groups g = sample();
    void *handle = ActionBlocks_ShowDlg(host.get(), QPoint(), false, &g);
    // Destroying the parent takes the editor's window with it, but the handle stays valid: its
    // groups can still be set and read, and it still has to be closed.
    host.reset();
    EXPECT_EQ(ActionBlocks_Window(handle), nullptr);
    Groups one(1);
    EXPECT_TRUE(ActionBlocks_SetParam(false, handle, &one));
    EXPECT_EQ(ActionBlocks_GetCurParam(handle)->size(), 1u);
    EXPECT_TRUE(ActionBlocks_CloseDlg(handle));
}

// A step whose kind has no page (a file's "uint" can name one) is left as it
// is when its row is visited, until the operator picks a kind for it.
TEST(CMainDlgTest, StepOfUnknownKindIsNotRewrittenByAPage)
{
    Groups g(1);
    g[0].nodes = {step(TL_AB_XMOTOR, "m"), step(13, "u")};
    // A mark in the wait part of the record: it must survive the visit and still be there when the
    // operator picks the wait kind.
    g[0].nodes[1].wait.time = 77;
    Editor e(false, g);
    EXPECT_EQ(e.dlg->m_comboKind->currentData().toInt(), TL_AB_XMOTOR);
    e.clickRow(1);
    EXPECT_EQ(e.dlg->m_comboKind->currentIndex(), -1);
    EXPECT_TRUE(e.dlg->m_dlgMotor->isHidden());
    e.clickRow(0);
    auto back = e.read()[0];
    // Only item may differ from what was loaded, since it is set to the row.
    tagTL_ACTIONBLOCKS_NODE expected = g[0].nodes[1];
    expected.item = 1;
    EXPECT_EQ(back.nodes[1], expected) << "not turned into an X motor move";

    e.clickRow(1);
    e.pickKind(TL_AB_WAIT);
    back = e.read()[0];
    EXPECT_EQ(back.nodes[1].kind, TL_AB_WAIT);
    EXPECT_EQ(back.nodes[1].wait.time, 77);
    EXPECT_EQ(back.nodes[1].remarks, "u");
}

// Group numbers come from files and need not be 0, 1, 2 ...: each tab still
// shows and edits its own group, and the numbers are handed back unchanged.
TEST(CMainDlgTest, TabsFollowGroupPositionsWhateverTheirNumbers)
{
    Groups g = sample();
    g[0].item = 7;
    g[1].item = -1;
    Editor e(false, g);
    EXPECT_EQ(e.dlg->m_list->rowCount(), 3);
    e.dlg->m_tab->setCurrentIndex(1);
    ASSERT_EQ(e.dlg->m_list->rowCount(), 1);
    EXPECT_EQ(e.cell(0, 3), "s");
    // Looking the group up by its number would miss here, as the tab is at index 1 and no group is
    // numbered 1.
    e.typeRemark(e.dlg->m_dlgSwitch, "!");
    const Groups back = e.read();
    EXPECT_EQ(back[1].nodes[0].remarks, "s!");
    EXPECT_EQ(back[0].item, 7);
    EXPECT_EQ(back[1].item, -1);
}
