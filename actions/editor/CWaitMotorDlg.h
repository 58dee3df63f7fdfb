#pragma once
#include "CStepPage.h"

class QRadioButton;
// Page 2004: wait until a motor has stopped.
class CWaitMotorDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CWaitMotorDlg(QWidget *parent = nullptr);

    void SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam);

private:
    // Buttons for the wait_motor type values 0 to 4.
    QRadioButton *m_radios[5];
};
