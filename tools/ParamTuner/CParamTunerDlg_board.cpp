// The board row of the dialog: link choice, connect and disconnect, and
// storing the current file on the board.
#include "CParamTunerDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Index 1 is "eth", the only link that needs an address.
void CParamTunerDlg::OnCbnSelchangeLink()
{
    m_editAddress->setEnabled(m_cbLink->currentIndex() == 1);
}

// One button both connects and disconnects, and the library's answer decides which. If closing or
// opening fails, the row keeps its present state, so the controls change only after success. While
// connected, link and address are locked.
void CParamTunerDlg::OnBnClickedConnect()
{
    if (m_board.isOpen()) {
        if (!m_board.close())
            return;
        m_btnConnect->setText(QStringLiteral("连接板卡"));
        m_editAddress->setEnabled(m_cbLink->currentIndex() == 1);
        m_cbLink->setEnabled(true);
        m_btnSaveToBoard->setEnabled(false);
        return;
    }
    const QString address = BoardConnection::address(m_cbLink->currentIndex() == 1, m_editAddress->text());
    if (!m_board.open(address))
        return;
    m_btnConnect->setText(QStringLiteral("断开板卡连接"));
    m_editAddress->setEnabled(false);
    m_cbLink->setEnabled(false);
    m_btnSaveToBoard->setEnabled(true);
}

void CParamTunerDlg::OnBnClickedSaveToBoard()
{
    // Asked again here, because the connection may have ended since the button was enabled.
    if (!m_board.isOpen() || m_strCurFile.isEmpty()) {
        messageBox(QStringLiteral("保存失败"), appName(), QMessageBox::NoIcon);
        return;
    }
    // Storing replaces the board's configuration: the operator confirms it first.
    const QString question = QStringLiteral("将参数文件 %1 保存到板卡，覆盖板卡上的配置，是否继续?").arg(m_strCurFile);
    if (messageBox(question, appName(), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Only the path is handed over, so the board gets the file as last saved; edits still in the
    // grid are not included.
    if (m_board.store(m_strCurFile) == 0)
        messageBox(QStringLiteral("配置保存到板卡成功"), appName(), QMessageBox::NoIcon);
    else
        messageBox(QStringLiteral("保存失败"), appName(), QMessageBox::NoIcon);
}
