/*
 * Builds the data and the widget that the editor tests work on, and turns gestures into Qt events.
 * step() and sample() make records from the initial parameters, an Editor shows them in a host
 * window, and its methods click, type and pick on the live widgets. Results come back through
 * read() and can be condensed into one string by remarks().
 */
#pragma once
// One host window with one embedded step-list editor, on a sample of two
// groups, and the operator's gestures on it.
#include "ActionBlocks.h"

#include "ActionBlocksBase.h"
#include "CListCtrlEx.h"
#include "CMainDlg.h"
#include "Gbk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editortest {

using Groups = std::vector<tagTL_ACTIONBLOCKS_GROUP>;

inline tagTL_ACTIONBLOCKS_NODE step(int32_t kind, const std::string &remark)
{
    tagTL_ACTIONBLOCKS_NODE s = *ActionBlocks_GetInitParam();
    s.kind = kind;
    s.remarks = remark;
    return s;
}

inline Groups sample()
{
    Groups g(2);
    g[0].item = 0;
    g[0].name = trelvo::text::utf8ToGbk("打印前");
    g[0].nodes = {step(TL_AB_WAIT, "a"), step(TL_AB_FLASH, "b"), step(TL_AB_XMOTOR, "c")};
    // The stored items differ from the positions 0, 1 and 2, so that the renumbering shows.
    g[0].nodes[0].item = 5;
    g[0].nodes[1].item = 9;
    g[0].nodes[2].item = 2;
    g[1].item = 1;
    g[1].name = "g1";
    g[1].nodes = {step(TL_AB_SWITCH, "s")};
    return g;
}

// One host window with one embedded editor.
struct Editor
{
    explicit Editor(bool clean = false, const Groups &groups = sample())
        : host(std::make_unique<QWidget>())
    {
        host->resize(800, 400);
        handle = ActionBlocks_ShowDlg(host.get(), QPoint(8, 16), clean, &groups);
        dlg = ActionBlocks_Window(handle);
    }
    // Runs before the members are destroyed, so the editor is closed while host still exists.
    ~Editor() { ActionBlocks_CloseDlg(handle); }

    // Returns a copy, because the result object is shared between handles and changes with a later
    // call.
    Groups read() const { return *ActionBlocks_GetCurParam(handle); }
    // An absent item and an empty one both give an empty string.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = dlg->m_list->item(row, column);
        return item ? item->text() : QString();
    }
    void clickRow(int row) const
    {
        const QRect r = dlg->m_list->visualRect(dlg->m_list->model()->index(row, 1));
        QTest::mouseClick(dlg->m_list->viewport(), Qt::LeftButton, {}, r.center());
    }
    void typeRemark(QWidget *page, const QString &text) const
    {
        auto *edit = page->findChild<QPlainTextEdit *>("1006");
        // Typing appends to the existing remark: "a" and then "!" gives "a!".
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, text);
    }
    void pickKind(int kind) const
    {
        const int index = dlg->m_comboKind->findData(kind);
        dlg->m_comboKind->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt keeps for the user's choice, so
        // the gesture sends it itself.
        emit dlg->m_comboKind->activated(index);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) const { QTest::keyClick(dlg->m_list, Qt::Key(k), m); }
    // A right click on the row, then a click on the menu entry whose text
    // begins with command.
    void menuOnRow(int row, const QString &command) const
    {
        const QRect r = dlg->m_list->visualRect(dlg->m_list->model()->index(row, 1));
        QTest::mouseClick(dlg->m_list->viewport(), Qt::RightButton, {}, r.center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // The tab character ends the command's name in the entry's text, so an entry that merely
        // begins with the same characters does not match.
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text().startsWith(command + "\t"))
                chosen = a;
        ASSERT_NE(chosen, nullptr) << command.toStdString();
        ASSERT_TRUE(chosen->isEnabled()) << command.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        // Runs deferred deletions now, so that a menu waiting to be deleted does not linger into
        // the next gesture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QWidget> host;
    void *handle = nullptr;
    CMainDlg *dlg = nullptr;
};

inline std::string remarks(const tagTL_ACTIONBLOCKS_GROUP &g)
{
    std::string r;
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        // Checks the numbering on each call, so the tests that compare remarks need not do it
        // separately.
        EXPECT_EQ(g.nodes[i].item, static_cast<int32_t>(i));
        r += g.nodes[i].remarks;
    }
    return r;
}

} // namespace editortest
