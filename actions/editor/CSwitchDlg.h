/*
 * Declares the page that loads a step's 24 V output settings into two combos.
 */
#pragma once
#include "CStepPage.h"

// Page 2001: the 24 V output.
class CSwitchDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CSwitchDlg(QWidget *parent = nullptr);

    void SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam);

    QComboBox *m_comboPort;
    QComboBox *m_comboLevel;
};
