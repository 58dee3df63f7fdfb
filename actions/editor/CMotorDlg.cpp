/*
 * Edits one motor move, where the step's kind picks which of five parameter sets inside m_stParam
 * is shown and changed. SetParam copies a step, brings its modes and direction to values the
 * controls can show, and fills the controls. From then on the signal handlers write the operator's
 * changes into the same set, mostly through withSet. The step passed in is not touched; edits stay
 * in the working copy.
 */
#include "CMotorDlg.h"

#include "XmlNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// A name's position i becomes DistanceMode i + 1, so reordering or inserting names changes what
// stored steps mean. Kind 1 has no presets and offers only the custom distance.
QStringList presets(int kind)
{
    switch (kind) {
    case 0:
        return {QStringLiteral("闪喷位置"), QStringLiteral("移出刮片位置1"), QStringLiteral("移到刮片位置2"),
                QStringLiteral("移到刮片位置3"), QStringLiteral("移到刮片位置4"), QStringLiteral("移到刮片位置5")};
    case 2:
    case 3:
        return {QStringLiteral("闪喷高度"), QStringLiteral("抽墨高度"), QStringLiteral("保湿高度"),
                QStringLiteral("刮墨高度")};
    case 4:
        return {QStringLiteral("移出刮片位置1"), QStringLiteral("移出刮片位置2"), QStringLiteral("移出刮片位置3"),
                QStringLiteral("移出刮片位置4"), QStringLiteral("移出刮片位置5")};
    default:
        return {};
    }
}

} // namespace

CMotorDlg::CMotorDlg(QWidget *parent)
    : CStepPage(2002, 182, 162, parent)
{
    addLabel(QStringLiteral("距离模式："), dlu(9, 28, 45, 11), true)->setObjectName("1009");
    m_comboDistance = addCombo(1010, dlu(61, 27, 61, 91));
    m_editDistance = addNumberEdit(1026, dlu(125, 27, 48, 12), true);
    addLabel(QStringLiteral("速度模式："), dlu(9, 45, 45, 11), true)->setObjectName("1012");
    m_comboSpeed = addCombo(1011, dlu(61, 44, 61, 91));
    m_editSpeed = addNumberEdit(1027, dlu(125, 44, 48, 12));
    addLabel(QStringLiteral("电机方向："), dlu(16, 78, 89, 11), true)->setObjectName("1019");
    m_radioOrigin = new QRadioButton(QStringLiteral("原点"), this);
    m_radioOrigin->setObjectName("1015");
    m_radioOrigin->setGeometry(dlu(112, 78, 29, 12));
    m_radioEnd = new QRadioButton(QStringLiteral("终点"), this);
    m_radioEnd->setObjectName("1020");
    m_radioEnd->setGeometry(dlu(145, 78, 28, 12));
    addCleanCheck();

    // activated, textEdited and clicked fire on operator input only, so SetParam can fill the
    // controls without these handlers writing back into the step.
    connect(m_comboDistance, QOverload<int>::of(&QComboBox::activated), this, &CMotorDlg::onDistanceModeChange);
    connect(m_comboSpeed, QOverload<int>::of(&QComboBox::activated), this, &CMotorDlg::onSpeedModeChange);
    connect(m_editDistance, &QLineEdit::textEdited, this, &CMotorDlg::onDistanceEdited);
    connect(m_editSpeed, &QLineEdit::textEdited, this, &CMotorDlg::onSpeedEdited);
    connect(m_checkClean, &QCheckBox::clicked, this, [this](bool on) { withSet([on](auto &s) { s.show = on; }); });
    connect(m_radioOrigin, &QRadioButton::clicked, this,
            [this](bool on) { withSet([on](auto &s) { s.Dir = on ? 1 : 0; }); });
    connect(m_radioEnd, &QRadioButton::clicked, this,
            [this](bool on) { withSet([on](auto &s) { s.Dir = on ? 0 : 1; }); });
}

// Calls f with the set of the current kind, and does nothing outside 0 to 4. Callers pass generic
// lambdas because f has to compile for all five sets.
template <class F>
void CMotorDlg::withSet(F f)
{
    switch (m_stParam.kind) {
    case 0: f(m_stParam.xmotor); break;
    case 1: f(m_stParam.ymotor); break;
    case 2: f(m_stParam.zmotor); break;
    case 3: f(m_stParam.icmotor); break;
    case 4: f(m_stParam.simotor); break;
    default: break;
    }
}

// Kinds 3 and 4 take whole-number distances. onDistanceEdited has to make the same split when it
// parses the text.
bool CMotorDlg::isWholeDistance() const
{
    return m_stParam.kind == 3 || m_stParam.kind == 4;
}

// Null updates only m_bClean and leaves the loaded step and the controls as they were.
void CMotorDlg::SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    m_bClean = bClean;
    if (!pParam)
        return;
    loadCommon(pParam);
    // An unknown kind is edited as kind 0, in the working copy only; without this withSet would
    // find no set and the combos would stay unfilled.
    if (m_stParam.kind < 0 || m_stParam.kind > 4)
        m_stParam.kind = 0;
    const int kind = m_stParam.kind;

    QSignalBlocker b1(m_comboDistance), b2(m_comboSpeed);
    m_comboDistance->setEnabled(true);
    m_comboSpeed->setEnabled(true);
    withSet([&](auto &s) {
        m_comboDistance->clear();
        // With no presets for this kind, only the custom mode can be selected.
        if (kind == 1)
            s.DistanceMode = 0;
        m_comboDistance->addItem(QStringLiteral("自定义"), 0);
        const QStringList names = presets(kind);
        for (int i = 0; i < names.size(); ++i)
            m_comboDistance->addItem(names[i], i + 1);
        // A mode without an entry falls back to custom: kind 3 has modes 0 to 4, so a stored 5
        // gives -1 here and becomes 0.
        int sel = m_comboDistance->findData(s.DistanceMode);
        if (sel < 0) {
            sel = 0;
            s.DistanceMode = 0;
        }
        m_comboDistance->setCurrentIndex(sel);

        m_comboSpeed->clear();
        m_comboSpeed->addItem(QStringLiteral("自定义"), 0);
        m_comboSpeed->addItem(QStringLiteral("配置移动速度"), 1);
        // For kinds other than 1, any non-zero mode becomes 1. Kind 1 keeps an unknown mode such
        // as 2 and shows a blank combo.
        if (s.nSpeedMode == 0) {
            m_comboSpeed->setCurrentIndex(0);
        } else if (kind != 1) {
            s.nSpeedMode = 1;
            m_comboSpeed->setCurrentIndex(1);
        } else {
            m_comboSpeed->setCurrentIndex(s.nSpeedMode == 1 ? 1 : -1);
        }

        loadCleanCheck(m_bClean, s.show);
        if (s.Dir != 1)
            s.Dir = 0;
        m_radioOrigin->setChecked(s.Dir == 1);
        m_radioEnd->setChecked(s.Dir == 0);
    });
    // Runs after the block above because the edits depend on the corrected modes.
    showDistance();
    withSet([&](auto &s) {
        m_editSpeed->setEnabled(s.nSpeedMode == 0);
        m_editSpeed->setText(s.nSpeedMode == 0 ? QString::number(s.Speed) : QString());
    });
}

// A preset empties and locks the edit but leaves Distance alone, so going back to custom brings
// the number back. Decimals are shown with two places, 12.5 as "12.50"; setText does not emit
// textEdited, so the rounding does not reach the step.
void CMotorDlg::showDistance()
{
    withSet([this](auto &s) {
        const bool custom = s.DistanceMode == 0;
        m_editDistance->setEnabled(custom);
        if (!custom)
            m_editDistance->clear();
        else if (isWholeDistance())
            m_editDistance->setText(QString::number(static_cast<long long>(s.Distance)));
        else
            m_editDistance->setText(QString::number(static_cast<double>(s.Distance), 'f', 2));
    });
}

void CMotorDlg::onDistanceModeChange(int index)
{
    const int mode = m_comboDistance->itemData(index).toInt();
    withSet([mode](auto &s) { s.DistanceMode = mode; });
    showDistance();
}

void CMotorDlg::onSpeedModeChange(int index)
{
    const int mode = m_comboSpeed->itemData(index).toInt();
    withSet([this, mode](auto &s) {
        s.nSpeedMode = mode;
        m_editSpeed->setEnabled(mode == 0);
        m_editSpeed->setText(mode == 0 ? QString::number(s.Speed) : QString());
    });
}

// Kinds 0 to 2 parse a decimal and kinds 3 and 4 an integer, hence a switch in place of withSet.
void CMotorDlg::onDistanceEdited(const QString &text)
{
    switch (m_stParam.kind) {
    case 0: m_stParam.xmotor.Distance = xmlvalue::toDouble(text.toStdString()); break;
    case 1: m_stParam.ymotor.Distance = xmlvalue::toDouble(text.toStdString()); break;
    case 2: m_stParam.zmotor.Distance = xmlvalue::toDouble(text.toStdString()); break;
    case 3: m_stParam.icmotor.Distance = pageInt(text); break;
    case 4: m_stParam.simotor.Distance = pageInt(text); break;
    default: break;
    }
}

void CMotorDlg::onSpeedEdited(const QString &text)
{
    const int32_t speed = pageInt(text);
    withSet([speed](auto &s) { s.Speed = speed; });
}
