/*
 * Lets the operator choose which motor a step waits for, with one radio button per wait_motor
 * type. The buttons are stored by type, not by screen order, so SetParam can check the right one
 * directly.
 */
#include "CWaitMotorDlg.h"

#include <QRadioButton>

CWaitMotorDlg::CWaitMotorDlg(QWidget *parent)
    : CStepPage(2004, 186, 164, parent)
{
    struct Button
    {
        int id;
        const char *text;
        int y;
        int type;
    };
    // The wait_motor numbering: 2 is the ink stack and 4 the Z motor.
    const Button buttons[] = {{1023, "X 电机", 11, 0}, {1024, "Y 电机", 27, 1}, {1026, "Z 电机", 43, 4},
                              {1027, "墨栈电机", 59, 2}, {1025, "刮片电机", 75, 3}};
    // The types in the table must cover 0 to 4 once each, because SetParam uses all five pointers.
    for (const auto &b : buttons) {
        auto *radio = new QRadioButton(QString::fromUtf8(b.text), this);
        radio->setObjectName(QString::number(b.id));
        radio->setGeometry(dlu(7, b.y, 78, 10));
        m_radios[b.type] = radio;
        // Copied because the table is gone once the constructor returns, while the handler lives
        // on.
        const int type = b.type;
        connect(radio, &QRadioButton::clicked, this, [this, type](bool on) {
            if (on)
                m_stParam.wait_motor.type = type;
        });
    }
}

void CWaitMotorDlg::SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    loadCommon(pParam);
    int32_t &type = m_stParam.wait_motor.type;
    // An out-of-range type becomes 0 in the working copy, so one button is always checked.
    if (type < 0 || type > 4)
        type = 0;
    for (int t = 0; t < 5; ++t)
        m_radios[t]->setChecked(t == type);
}
