/*
 * Declares the wait page, whose mode decides whether the time edit can be used.
 */
#pragma once
#include "CStepPage.h"

// Page 2005: a fixed wait.
class CWaitDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CWaitDlg(QWidget *parent = nullptr);

    void SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam);

    bool m_bClean = true;
    QComboBox *m_comboMode;

private:
    void showTime();
    QLineEdit *m_editTime;
};
