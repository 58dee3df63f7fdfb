/*
 * Edits a name and a head ID held as strings apart from the widgets. SetValues fills the strings,
 * OnInitDialog copies them into the controls, OnBnClickedOk copies the controls back and GetValues
 * hands the strings out. setDotModeUse has to come before DoModal, because OnInitDialog hides the
 * ID controls according to the mode.
 */
#include "CDlgAddHead.h"
#include "WaveBenchMessage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// text is only what the list shows; id travels as the item's data and is what OnBnClickedOk reads
// back.
struct KnownHead
{
    const char *text;
    int id;
};
// In the order of the sorted list.
const KnownHead kKnownHeads[] = {
    {"EPSON_DX5_DX7 257", 257},
    {"EPSON_TX800_XP600_D3000 259", 259},
    {"EPSON_W5113_4720_I3200_1600 260", 260},
    {"RICOH_G5I 513", 513},
};
} // namespace

CDlgAddHead::CDlgAddHead(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("130"));
    setWindowTitle(QStringLiteral("编辑"));
    m_editName = new QLineEdit(this);
    m_editName->setObjectName(QStringLiteral("1032"));
    m_labelKind = new QLabel(QStringLiteral("喷头类型："), this);
    m_labelKind->setObjectName(QStringLiteral("1035"));
    m_labelId = new QLabel(QStringLiteral("ID:"), this);
    m_labelId->setObjectName(QStringLiteral("1034"));
    m_comboHeadId = new QComboBox(this);
    m_comboHeadId->setObjectName(QStringLiteral("1033"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_labelKind, 0, 0);
    grid->addWidget(m_editName, 0, 1);
    grid->addWidget(m_labelId, 1, 0);
    grid->addWidget(m_comboHeadId, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(ok, &QPushButton::clicked, this, &CDlgAddHead::OnBnClickedOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgAddHead::SetValues(const QString &name, const QString &headId)
{
    m_strName = name;
    m_strHeadId = headId;
}

// Meaningful after DoModal returned 1. In dot mode headId is left as the caller passed it.
void CDlgAddHead::GetValues(QString &name, QString &headId) const
{
    name = m_strName;
    if (m_bHeadMode)
        headId = m_strHeadId;
}

bool CDlgAddHead::isKnownHeadId(int id)
{
    for (const KnownHead &h : kKnownHeads)
        if (h.id == id)
            return true;
    return false;
}

int CDlgAddHead::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? 1 : 2;
}

void CDlgAddHead::OnInitDialog()
{
    m_editName->setText(m_strName);
    m_comboHeadId->clear();
    for (const KnownHead &h : kKnownHeads) {
        m_comboHeadId->addItem(QString::fromLatin1(h.text), h.id);
        // 257 is the default and stands first, so a later match overrides it: for "260" the
        // selection goes to index 0 and then to 2.
        if (h.id == 257 || m_strHeadId == QString::number(h.id))
            m_comboHeadId->setCurrentIndex(m_comboHeadId->count() - 1);
    }
    // A head type read with another ID keeps it unless the operator picks one.
    bool isNumber = false;
    const int id = m_strHeadId.toInt(&isNumber);
    // The new entry shows the bare number and is placed by text order. Digits sort before the
    // letters of the known entries, so "300" lands at index 0.
    if (m_bHeadMode && isNumber && !isKnownHeadId(id)) {
        int at = 0;
        while (at < m_comboHeadId->count() && m_comboHeadId->itemText(at) < m_strHeadId)
            ++at;
        m_comboHeadId->insertItem(at, m_strHeadId, id);
        m_comboHeadId->setCurrentIndex(at);
    }
    m_comboHeadId->setVisible(m_bHeadMode);
    m_labelId->setVisible(m_bHeadMode);
    if (!m_bHeadMode)
        m_labelKind->setText(QStringLiteral("点型名称"));
}

void CDlgAddHead::OnBnClickedOk()
{
    // The strings are taken over before the check, so after a refused empty name they already hold
    // the new input. The dialog stays open until a name is given or the operator cancels.
    m_strName = m_editName->text();
    m_strHeadId = QString::number(m_comboHeadId->currentData().toInt());
    if (m_strName.isEmpty()) {
        WaveBenchMessage::show(this, QStringLiteral("名称不能为空"), QStringLiteral("警告"), QMessageBox::Warning);
        return;
    }
    accept();
}
