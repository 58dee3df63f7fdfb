#pragma once
#include "CStepPage.h"

class QLabel;
// Page 2006: the carriage reset, also the end of a condition.
class CCarResetDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CCarResetDlg(QWidget *parent = nullptr);

    void SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam);

    // Static text 1035; the editor writes it itself on a kind change.
    QLabel *m_text;
};
