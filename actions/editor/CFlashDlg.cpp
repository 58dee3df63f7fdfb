/*
 * Edits the flash values of a step: time, frequency, interval, ink pumping and the show flag. Time
 * and frequency each have a mode combo, where index 0 means a custom number and index 1 the
 * configured cleaning value. The number field is enabled only in mode 0. Edits go straight into
 * m_stParam.flash, which the main window later commits to the model.
 */
#include "CFlashDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

CFlashDlg::CFlashDlg(QWidget *parent)
    : CStepPage(2003, 182, 167, parent)
{
    addLabel(QStringLiteral("消耗时间："), dlu(5, 12, 46, 8), true);
    m_editTime = addNumberEdit(1029, dlu(51, 10, 37, 12));
    m_comboTimeMode = addCombo(1024, dlu(91, 10, 79, 30));
    addLabel(QStringLiteral("闪喷频率："), dlu(5, 30, 46, 8), true);
    m_editHz = addNumberEdit(1030, dlu(51, 27, 37, 12));
    m_comboHzMode = addCombo(1025, dlu(91, 27, 79, 30));
    addLabel(QStringLiteral("闪喷间隔："), dlu(5, 46, 46, 8), true);
    m_editDelay = addNumberEdit(1016, dlu(51, 44, 37, 12));
    m_checkPumpInk = new QCheckBox(QStringLiteral("是否抽墨"), this);
    m_checkPumpInk->setObjectName("1022");
    m_checkPumpInk->setGeometry(dlu(51, 62, 52, 13));
    addCleanCheck();
    m_comboTimeMode->addItems({QStringLiteral("自定义"), QStringLiteral("配置清洗闪喷时间")});
    m_comboHzMode->addItems({QStringLiteral("自定义"), QStringLiteral("配置清洗闪喷频率")});

    auto &f = m_stParam.flash;
    // textEdited, clicked and activated fire only for user input, so SetParam can fill the widgets
    // without these handlers writing back.
    connect(m_editTime, &QLineEdit::textEdited, this, [&f](const QString &t) { f.time = pageInt(t); });
    connect(m_editHz, &QLineEdit::textEdited, this, [&f](const QString &t) { f.hz = pageInt(t); });
    connect(m_editDelay, &QLineEdit::textEdited, this, [&f](const QString &t) { f.delayed_time = pageInt(t); });
    connect(m_checkPumpInk, &QCheckBox::clicked, this, [&f](bool on) { f.pump_ink = on; });
    connect(m_checkClean, &QCheckBox::clicked, this, [&f](bool on) { f.show = on; });
    connect(m_comboTimeMode, QOverload<int>::of(&QComboBox::activated), this, [this, &f](int index) {
        f.time_mode = index;
        m_editTime->setEnabled(index == 0);
    });
    connect(m_comboHzMode, QOverload<int>::of(&QComboBox::activated), this, [this, &f](int index) {
        f.hz_mode = index;
        m_editHz->setEnabled(index == 0);
    });
}

void CFlashDlg::SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    m_bClean = bClean;
    loadCommon(pParam);
    const auto &f = m_stParam.flash;
    QSignalBlocker b1(m_comboTimeMode), b2(m_comboHzMode);
    m_checkPumpInk->setChecked(f.pump_ink);
    m_editTime->setText(QString::number(f.time));
    m_editHz->setText(QString::number(f.hz));
    m_editDelay->setText(QString::number(f.delayed_time));
    // A mode other than 0 or 1 selects no entry: with time_mode 5 the combo is blank and the time
    // field disabled, while the stored 5 stays until the user picks an entry.
    m_comboTimeMode->setCurrentIndex(f.time_mode == 0 || f.time_mode == 1 ? f.time_mode : -1);
    m_comboHzMode->setCurrentIndex(f.hz_mode == 0 || f.hz_mode == 1 ? f.hz_mode : -1);
    m_editTime->setEnabled(f.time_mode == 0);
    m_editHz->setEnabled(f.hz_mode == 0);
    loadCleanCheck(m_bClean, m_stParam.flash.show);
}
