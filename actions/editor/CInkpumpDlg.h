#pragma once
#include "CStepPage.h"

// Page 2010: the print-head ink pumps.
class CInkpumpDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CInkpumpDlg(QWidget *parent = nullptr);

    void SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam);

    // Check boxes 1013 to 1020 for heads 1 to 8.
    QCheckBox *m_heads[8];

    static bool *headFlag(tagTL_ACTIONBLOCKS_INKPUMP &pump, int n);
};
