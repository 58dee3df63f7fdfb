/*
 * Edits a condition made of a level test and a flash test, which are switched on independently.
 */
#pragma once
#include "CStepPage.h"

// Page 2007: the start of a condition.
class CDlgIfelse : public CStepPage
{
    Q_OBJECT
public:
    explicit CDlgIfelse(QWidget *parent = nullptr);

    void SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam);

    QComboBox *m_comboLevel;
    QComboBox *m_comboFlash;

private:
    QCheckBox *m_check5V;
    QCheckBox *m_checkFlash;
};
