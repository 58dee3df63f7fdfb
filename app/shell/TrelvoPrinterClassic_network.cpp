// The engineer page's network group: a checked static IPv4 address or DHCP
// for the PC's adapter on the board's subnet.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AdapterReset.h"
#include "NetworkAddressForm.h"
#include "XLogger.h"

#include <cstring>

void TrelvoPrinterClassic::onBtnNetworkInfoSetClicked()
{
    MacAdapterInfo info;
    std::memset(&info, 0, sizeof info);
    const uint32_t index = ui->comboBox_19->currentData().toUInt();
    if (!MacGetInfo(index, &info)) {
        XLOG_ERROR(QStringLiteral("Failed to get network info!"));
        return;
    }
    NetworkAddressForm::Fields fields;
    fields.dhcp = ui->checkBox_11->isChecked();
    fields.address = ui->lineEdit_50->text();
    fields.mask = ui->lineEdit_51->text();
    fields.gateway = ui->lineEdit_52->text();
    const NetworkAddressForm::Field bad = NetworkAddressForm::fill(info, fields);
    if (bad != NetworkAddressForm::Field::None) {
        QLineEdit *edit = bad == NetworkAddressForm::Field::Address ? ui->lineEdit_50
                          : bad == NetworkAddressForm::Field::Mask  ? ui->lineEdit_51
                                                                    : ui->lineEdit_52;
        XLOG_WARN(QStringLiteral("Network setting refused, not an IPv4 address in %1: \"%2\"")
                      .arg(edit->objectName(), edit->text()));
        showSettingsMessage("warning", "Invalid parameter!");
        edit->setFocus();
        edit->selectAll();
        return;
    }
    if (MacSetInfo(&info))
        XLOG_INFO(QStringLiteral("Set IP succeeded!") + ui->lineEdit_50->text());
    else
        XLOG_ERROR(QStringLiteral("Set IP failed!") + ui->lineEdit_50->text());
}
