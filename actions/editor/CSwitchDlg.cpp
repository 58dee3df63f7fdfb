/*
 * Edits the output port and its level in the switch24v part of the working step. The constructor
 * fills both combos once, and their handlers store what the operator picks. SetParam copies a step
 * in and selects the matching entries.
 */
#include "CSwitchDlg.h"

#include <QComboBox>
#include <QSignalBlocker>

CSwitchDlg::CSwitchDlg(QWidget *parent)
    : CStepPage(2001, 183, 162, parent)
{
    addLabel(QStringLiteral("24V 端口："), dlu(12, 14, 41, 8));
    m_comboPort = addCombo(1024, dlu(59, 12, 37, 254));
    m_comboLevel = addCombo(1025, dlu(100, 12, 75, 254));
    for (int port = 1; port <= 16; ++port)
        m_comboPort->addItem(QStringLiteral("Port %1").arg(port));
    m_comboLevel->addItem(QStringLiteral("设置为低电平"), 0);
    m_comboLevel->addItem(QStringLiteral("设置为高电平"), 1);
    // Ports count from 1 and combo rows from 0, so row 2 stores Signal 3.
    connect(m_comboPort, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { m_stParam.switch24v.Signal = index + 1; });
    connect(m_comboLevel, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { m_stParam.switch24v.isLowlevel = m_comboLevel->itemData(index).toInt() == 1; });
}

void CSwitchDlg::SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    loadCommon(pParam);
    QSignalBlocker b1(m_comboPort), b2(m_comboLevel);
    const int32_t port = m_stParam.switch24v.Signal;
    // A port outside 1 to 16 shows a blank combo and stays in the step until the operator picks
    // another.
    m_comboPort->setCurrentIndex(port >= 1 && port <= 16 ? port - 1 : -1);
    m_comboLevel->setCurrentIndex(m_comboLevel->findData(m_stParam.switch24v.isLowlevel ? 1 : 0));
}
