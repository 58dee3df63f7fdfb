#pragma once
#include "StepListModel.h"

#include <QWidget>

#include <memory>

class CCarResetDlg;
class CDlgIfelse;
class CFlashDlg;
class CInkpumpDlg;
class CListCtrlEx;
class CMotorDlg;
class CStepPage;
class CSwitchDlg;
class CWaitDlg;
class CWaitMotorDlg;
class QComboBox;
class QMenu;
class QTabBar;

// The step-list editor (dialog 2000): a tab per group above a list with a row
// per step, the step-kind combo 1010 and below it the page of the selected
// step's kind. The data and the editing rules live in StepListModel; this
// class shows them and moves steps between the list and the pages.
class CMainDlg : public QWidget
{
    Q_OBJECT
public:
    explicit CMainDlg(std::shared_ptr<StepListModel> model, bool bClean, QWidget *parent = nullptr);

    void setClean(bool bClean) { m_bClean = bClean; }
    bool isClean() const { return m_bClean; }

    void RefreshGroups();
    bool ShowGroup(int group, bool force);
    bool SelectStep(int row);
    bool CommitPage();
    static QString GetKindName(int kind);
    int GetCurGroup() const;
    int GetSelectedRow() const;

    // The popup of the list as the rules give it for the current state.
    QMenu *buildPopupMenu();

    StepListModel &model() { return *m_model; }
    CStepPage *pageForKind(int kind) const;

    // Command ids of the popup menu.
    enum Command {
        IdCopy = 32774,
        IdDelete = 32776,
        IdPaste = 32777,
        IdInsert = 32779,
        IdCopyPage = 32787,
        IdCut = 32789,
        IdCopyAll = 32791,
        IdReplaceAll = 32794,
        IdDeletePage = 32796
    };

public slots:
    void onInsert();
    void onDeletePage();
    void onDelete();
    void onCut();
    void onCopy();
    void onCopyPage();
    void onCopyAll();
    void onPaste();
    void onReplaceAll();
    void onListDrop(int dropRow, int dragRow);
    void onListKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void onKindChange(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTabChange(int index);
    void onCurrentRowChanged(int row);
    void onClickedEmpty();
    void onListRightClick(int row);
    void detachPages();
    void fillRows();
    void writeRow(int row, const tagTL_ACTIONBLOCKS_NODE &step);
    void showSelection();
    void SelectKind(int kind);
    // Every page gets a copy of the step.
    void loadPages(const tagTL_ACTIONBLOCKS_NODE *step);
    void showPageOf(int kind);
    // After a command that changed steps: rows again, and the selection's step in the pages.
    void afterEdit();

    std::shared_ptr<StepListModel> m_model;
    bool m_bTrackSel = false;
    bool m_bClean = true;
    int m_nCurGroup = -1;

public:
    CInkpumpDlg *m_dlgInkpump;
    CSwitchDlg *m_dlgSwitch;
    CMotorDlg *m_dlgMotor;
    CWaitDlg *m_dlgWait;
    CWaitMotorDlg *m_dlgWaitMotor;
    CCarResetDlg *m_dlgCarReset;
    CFlashDlg *m_dlgFlash;
    CDlgIfelse *m_dlgIfelse;
    QComboBox *m_comboKind;
    QTabBar *m_tab;
    CListCtrlEx *m_list;
};
