// The engineering page's board choice and the board information page.
#include "EngineerSetWidget.h"

#include "CBoardParam.h"
#include "EngineerTexts.h"
#include "ui_EngineerSetWidget.h"

// Fills the board box from the device list, keeps m_deviceHandle in step with the chosen entry and
// shows that board's details. The box index is also the index into m_devices, so both must be
// filled together and in the same order. The list must hold at least one entry, because the first
// one is used without a check.
void EngineerSetWidget::loadDeviceList()
{
    bool found = false;
    m_devices = EngineerDeviceList::read(&found);
    // Clearing and filling change the current index; unblocked, a connected slot would run on a
    // half-filled box.
    const QSignalBlocker block(ui->comboBox_DeviceIP);
    ui->comboBox_DeviceIP->clear();
    for (const EngineerDeviceEntry &entry : m_devices)
        ui->comboBox_DeviceIP->addItem(entry.address);
    ui->comboBox_DeviceIP->setCurrentIndex(0);
    m_deviceHandle = m_devices.front().handle;
    // The board test page refreshes its indicators itself.
    SetBoardIOTestIOBtnEnabled(found);
}

void EngineerSetWidget::SetBoardIOTestIOBtnEnabled(bool enabled)
{
    for (QPushButton *b : ui->groupBox_boardIO->findChildren<QPushButton *>())
        b->setEnabled(enabled);
}

// Falls back to the first entry when nothing valid is selected. The reference holds only until
// m_devices is filled again.
const EngineerDeviceEntry &EngineerSetWidget::selectedDevice() const
{
    const int index = ui->comboBox_DeviceIP->currentIndex();
    return index >= 0 && index < int(m_devices.size()) ? m_devices[size_t(index)] : m_devices.front();
}

void EngineerSetWidget::onDeviceIndexChanged(int index)
{
    // An emptied box reports index -1.
    if (index < 0 || index >= int(m_devices.size()))
        return;
    m_deviceHandle = m_devices[size_t(index)].handle;
    // A block read from the board chosen before is not this board's.
    if (m_boardParam->HasData()) {
        m_boardParam->FreeData();
        setBoardParamCtlEnabled(false);
        for (QWidget *w : {ui->groupBox_moveCfg_11, ui->groupBox_moveCfg_12, ui->groupBox_moveCfg_13})
            w->setEnabled(false);
    }
    showBoardInfo();
}

void EngineerSetWidget::showBoardInfo()
{
    const EngineerDeviceList::BoardInfo info = EngineerDeviceList::boardInfo(m_deviceHandle);
    ui->lineEdit->setText(ui->comboBox_DeviceIP->currentText());
    ui->label_13->setText(EngineerTexts::translate(info.connected ? "Connect" : "Not Connect"));
    ui->label_3->setText(EngineerTexts::translate(info.connected ? "Yes" : "No"));
    ui->label_5->setText(info.mainBoardId);
    ui->label_19->setText(info.mainBoardType);
    ui->label_7->setText(info.mainLogic);
    ui->label_9->setText(info.headId);
    ui->label_25->setText(info.headType);
    ui->label_23->setText(info.headBoard);
    ui->label_11->setText(info.headLogic);
    ui->label_29->setText(info.flashId);
    // This label is not filled here, only cleared when there is no connection.
    if (!info.connected)
        ui->label_27->clear();
}
