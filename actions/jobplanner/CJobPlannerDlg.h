#pragma once
#include "StepRunnerTypes.h"

#include <QDialog>
#include <QMessageBox>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;

// The print-work dialog (1000): a mode combo, for ink filling a category
// combo with add and delete, the embedded step-list editor showing the
// groups of one item, and save / cancel. Edits go into the dialog's own copy
// of the print works; files change only on save.
class CJobPlannerDlg : public QDialog
{
    Q_OBJECT
public:
    CJobPlannerDlg(const std::string &path, QWidget *parent = nullptr);
    ~CJobPlannerDlg() override;

    // Copies the works, builds the dialog and runs it modally.
    virtual int ShowDlg(QWidget *parent, const std::vector<tagTL_JOB_PLANNER> *works);
    // Fills the combos and embeds the editor (done by ShowDlg before it runs).
    void initDialog(const std::vector<tagTL_JOB_PLANNER> *works);

    // Display name of a mode id; empty for unknown ids.
    static QString modeName(int32_t mode);

    void *m_hEditor = nullptr;
    int m_nCurMode = 0;
    int m_nCurCategory = -1;
    std::string m_strPath;
    std::vector<tagTL_JOB_PLANNER> m_vecWork;
    QWidget *m_hParent = nullptr;
    QComboBox *m_cbMode;
    QComboBox *m_cbCategory;

public slots:
    void onModeChange(int index);
    void onSave();
    void onAddCategory();
    void onCategoryChange(int index);
    void onDeleteCategory();
    void reject() override;

protected:
    // Message boxes go through here so that tests can see them.
    virtual void showMessage(const QString &text, QMessageBox::Icon icon, const QString &caption);

private:
    void updateCategoryCombo();
    tagTL_JOB_PLANNER *currentWork();
    TL_JOB_PLANNER_ITEMS *currentItem();
    void commit();
    void showItemInEditor();

    QPushButton *m_btnAdd;
    QPushButton *m_btnDelete;
    QGroupBox *m_frame;
};
