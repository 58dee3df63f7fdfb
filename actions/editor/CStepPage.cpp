/*
 * Builds the frame and the control helpers that the step pages share, placing everything from
 * dialog units. A derived page adds its controls in its constructor and calls loadCommon first
 * when loading, since the rest of its filling reads m_stParam. The remark is handled here alone:
 * shown by loadCommon and stored as GBK on each change.
 */
#include "CStepPage.h"

#include "QtGbk.h"
#include "XmlNode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <cmath>

CStepPage::CStepPage(int dialogId, int widthDlu, int heightDlu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::number(dialogId));
    const QRect size = dlu(0, 0, widthDlu, heightDlu);
    setFixedSize(size.size());
    // The group boxes come first because later siblings are stacked on top, which keeps the
    // controls above the frames.
    m_upper = new QGroupBox(this);
    m_upper->setGeometry(dlu(0, 0, 178, 94));
    m_lower = new QGroupBox(this);
    m_lower->setGeometry(dlu(0, 92, 178, 68));
    m_editRemark = new QPlainTextEdit(this);
    m_editRemark->setObjectName("1006");
    m_editRemark->setGeometry(dlu(7, 113, 168, 44));
    connect(m_editRemark, &QPlainTextEdit::textChanged, this,
            [this] { m_stParam.remarks = trelvo::text::toGbk(m_editRemark->toPlainText()); });
}

QRect CStepPage::dlu(int x, int y, int w, int h)
{
    // "MS Shell Dlg" 8 at 96 dpi: 6 x 13 pixel base units.
    auto px = [](int v) { return static_cast<int>(std::lround(v * 1.5)); };
    // Rounds to the nearest pixel: a height of 27 units is 43.875 and gives 44.
    auto py = [](int v) { return static_cast<int>(std::lround(v * 1.625)); };
    return QRect(px(x), py(y), px(w), py(h));
}

// With null the other fields keep their old values; item -1 makes StepListModel::commit refuse the
// page.
void CStepPage::loadCommon(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    if (pParam)
        m_stParam = *pParam;
    else
        m_stParam.item = -1;
    // textChanged also fires for setPlainText, so without the blocker loading would write the
    // converted text back into remarks.
    QSignalBlocker block(m_editRemark);
    m_editRemark->setPlainText(trelvo::text::fromGbk(m_stParam.remarks));
}

QCheckBox *CStepPage::addCleanCheck()
{
    m_checkClean = new QCheckBox(QStringLiteral("在清洗界面显示"), this);
    m_checkClean->setObjectName("1021");
    m_checkClean->setGeometry(dlu(7, 97, 73, 13));
    return m_checkClean;
}

// Does nothing, not even to show, on a page that did not call addCleanCheck.
void CStepPage::loadCleanCheck(bool bClean, bool &show)
{
    if (!m_checkClean)
        return;
    if (bClean) {
        m_checkClean->setVisible(true);
        m_checkClean->setChecked(show);
    } else {
        m_checkClean->setChecked(false);
        m_checkClean->setVisible(false);
        show = false;
    }
}

QLineEdit *CStepPage::addNumberEdit(int id, const QRect &geometry, bool decimal)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(geometry);
    // Both patterns accept empty text and neither lets a sign be typed.
    const QString pattern = decimal ? QStringLiteral("\\d*(\\.\\d*)?") : QStringLiteral("\\d*");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

QComboBox *CStepPage::addCombo(int id, const QRect &geometry)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::number(id));
    // The height passed in is ignored; the closed box is 12 units high, 19.5 pixels rounded to 20.
    combo->setGeometry(QRect(geometry.topLeft(), QSize(geometry.width(), dlu(0, 0, 0, 12).height())));
    return combo;
}

QWidget *CStepPage::addLabel(const QString &text, const QRect &geometry, bool rightAligned)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(geometry);
    if (rightAligned)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

int32_t pageInt(const QString &text)
{
    return xmlvalue::toInt32(text.toStdString());
}
