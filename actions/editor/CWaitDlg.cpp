/*
 * Edits a wait that either has its own time or takes one of three named modes. SetParam copies the
 * step and fills the controls, while the handlers write changes into m_stParam.wait. Both paths
 * use showTime to keep the time edit in line with the mode.
 */
#include "CWaitDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

CWaitDlg::CWaitDlg(QWidget *parent)
    : CStepPage(2005, 186, 165, parent)
{
    addLabel(QStringLiteral("模式："), dlu(16, 10, 89, 11), true)->setObjectName("1009");
    m_comboMode = addCombo(1010, dlu(112, 9, 61, 91));
    addLabel(QStringLiteral("时间（ms）："), dlu(16, 29, 89, 11), true)->setObjectName("1011");
    m_editTime = addNumberEdit(1029, dlu(112, 27, 61, 12));
    addCleanCheck();
    m_comboMode->addItem(QStringLiteral("自定义"), 0);
    m_comboMode->addItem(QStringLiteral("抽废墨时间"), 1);
    m_comboMode->addItem(QStringLiteral("抽墨时间"), 2);
    m_comboMode->addItem(QStringLiteral("抽墨后等待时间"), 3);
    m_comboMode->setCurrentIndex(0);

    connect(m_comboMode, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_stParam.wait.TimeMode = m_comboMode->itemData(index).toInt();
        showTime();
    });
    connect(m_editTime, &QLineEdit::textEdited, this, [this](const QString &t) { m_stParam.wait.time = pageInt(t); });
    connect(m_checkClean, &QCheckBox::clicked, this, [this](bool on) { m_stParam.wait.show = on; });
}

// Only mode 0 uses the typed time. Under another mode the edit is blank but wait.time survives:
// 500 disappears on choosing mode 1 and returns with mode 0.
void CWaitDlg::showTime()
{
    const bool custom = m_stParam.wait.TimeMode == 0;
    m_editTime->setText(custom ? QString::number(m_stParam.wait.time) : QString());
    m_editTime->setEnabled(custom);
}

void CWaitDlg::SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    m_bClean = bClean;
    loadCommon(pParam);
    QSignalBlocker block(m_comboMode);
    const int32_t mode = m_stParam.wait.TimeMode;
    // Modes equal their rows here. An unknown mode such as 5 shows a blank combo and is kept in
    // the step.
    m_comboMode->setCurrentIndex(mode >= 0 && mode <= 3 ? mode : -1);
    showTime();
    loadCleanCheck(m_bClean, m_stParam.wait.show);
}
