/*
 * Edits flash settings whose time and frequency are either typed in or taken from the
 * configuration.
 */
#pragma once
#include "CStepPage.h"

// Page 2003: flash spraying.
class CFlashDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CFlashDlg(QWidget *parent = nullptr);

    void SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam);

    // Kept from the last SetParam, so that the main window can pass it back on a kind change.
    bool m_bClean = true;
    QComboBox *m_comboTimeMode;
    QComboBox *m_comboHzMode;

private:
    QLineEdit *m_editTime;
    QLineEdit *m_editHz;
    QLineEdit *m_editDelay;
    QCheckBox *m_checkPumpInk;
};
