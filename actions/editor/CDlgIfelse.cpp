/*
 * Edits the two tests of a condition: an input level and a flash state. Each test has a check box
 * that switches it on and a combo that is enabled only while the box is checked. User actions
 * write straight into m_stParam.condition, and SetParam fills the widgets from the same place
 * after loadCommon.
 */
#include "CDlgIfelse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>

CDlgIfelse::CDlgIfelse(QWidget *parent)
    : CStepPage(2007, 183, 162, parent)
{
    (new QGroupBox(this))->setGeometry(dlu(6, 6, 163, 32));
    m_check5V = new QCheckBox(QStringLiteral("5V输入端口"), this);
    m_check5V->setObjectName("1013");
    m_check5V->setGeometry(dlu(14, 6, 56, 10));
    m_comboLevel = addCombo(1025, dlu(24, 19, 68, 254));
    (new QGroupBox(this))->setGeometry(dlu(6, 43, 163, 28));
    m_checkFlash = new QCheckBox(QStringLiteral("闪喷开关"), this);
    m_checkFlash->setObjectName("1014");
    m_checkFlash->setGeometry(dlu(14, 43, 48, 10));
    m_comboFlash = addCombo(1026, dlu(24, 54, 68, 254));
    m_check5V->raise();
    m_checkFlash->raise();
    m_comboLevel->addItem(QStringLiteral("低电平执行"), 0);
    m_comboLevel->addItem(QStringLiteral("高电平执行"), 1);
    m_comboFlash->addItem(QStringLiteral("闪喷关执行"), 0);
    m_comboFlash->addItem(QStringLiteral("闪喷开执行"), 1);

    // The reference names a member of this page, so it stays valid for the lambdas as long as the
    // page lives.
    auto &c = m_stParam.condition;
    connect(m_check5V, &QCheckBox::clicked, this, [this, &c](bool on) {
        c.is5VJudge = on;
        m_comboLevel->setEnabled(on);
    });
    connect(m_checkFlash, &QCheckBox::clicked, this, [this, &c](bool on) {
        c.isFlashJudge = on;
        m_comboFlash->setEnabled(on);
    });
    // The item data decides, not the position: data 1, the high level entry, is stored as
    // isLowlevel true, and SetParam maps it back the same way.
    connect(m_comboLevel, QOverload<int>::of(&QComboBox::activated), this,
            [this, &c](int index) { c.isLowlevel = m_comboLevel->itemData(index).toInt() == 1; });
    connect(m_comboFlash, QOverload<int>::of(&QComboBox::activated), this,
            [this, &c](int index) { c.isFlashOpen = m_comboFlash->itemData(index).toInt() == 1; });
}

void CDlgIfelse::SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    loadCommon(pParam);
    const auto &c = m_stParam.condition;
    QSignalBlocker b1(m_comboLevel), b2(m_comboFlash);
    m_check5V->setChecked(c.is5VJudge);
    m_comboLevel->setEnabled(c.is5VJudge);
    m_comboLevel->setCurrentIndex(m_comboLevel->findData(c.isLowlevel ? 1 : 0));
    m_checkFlash->setChecked(c.isFlashJudge);
    m_comboFlash->setEnabled(c.isFlashJudge);
    m_comboFlash->setCurrentIndex(m_comboFlash->findData(c.isFlashOpen ? 1 : 0));
}
