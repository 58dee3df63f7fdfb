// The parameter bar below the tool bar: margins, Y-margin switch, speed,
// direction, station and the two fine corrections, each stored in the
// configuration record on its own. The margins are stored when their edit
// is finished (Return or leaving the field), so a partial entry never is.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "PrintSettingsFields.h"
#include "XLogger.h"

#include <cstring>
#include <memory>

void TrelvoPrinterClassic::storeBarControl(QWidget *control)
{
    const PrintSettingsFields::Row *row = PrintSettingsFields::barRow(control->objectName());
    if (!row)
        return;
    const QVariant value = PrintSettingsFields::controlValue(control);
    // What the window already holds is not stored again.
    auto probe = std::make_unique<TL_PRINTER_CONFIG>(m_config);
    if (!PrintSettingsFields::applyOne(*row, value, *probe)) {
        XLOG_WARN(QStringLiteral("Not a number in %1, not stored: %2").arg(control->objectName(), value.toString()));
        return;
    }
    if (std::memcmp(probe.get(), &m_config, sizeof m_config) == 0)
        return;
    updatePrinterConfig([row, &value](TL_PRINTER_CONFIG &record) {
        return PrintSettingsFields::applyOne(*row, value, record);
    }, row->control);
}

void TrelvoPrinterClassic::onGXMarginChanged()
{
    storeBarControl(ui->lineEdit);
}

void TrelvoPrinterClassic::onGYMarginChanged()
{
    storeBarControl(ui->lineEdit_2);
}

void TrelvoPrinterClassic::onGZMarginChanged()
{
    storeBarControl(ui->lineEdit_3);
}

void TrelvoPrinterClassic::onGYMarginEnableChanged()
{
    storeBarControl(ui->checkBox_GYMargin);
}

void TrelvoPrinterClassic::onGXSpeedChanged()
{
    // The adjust page's speed follows the bar's.
    ui->comboBox_17->setCurrentIndex(ui->comboBox_GYSpeed->currentIndex());
    storeBarControl(ui->comboBox_GYSpeed);
}

void TrelvoPrinterClassic::onGPrintDirChanged()
{
    storeBarControl(ui->comboBox_2);
}

void TrelvoPrinterClassic::onGSelStationChanged(int index)
{
    Q_UNUSED(index)
    storeBarControl(ui->comboBox_SelStation);
}

void TrelvoPrinterClassic::onGStepValueChanged(int value)
{
    Q_UNUSED(value)
    storeBarControl(ui->spinBox_2);
}

void TrelvoPrinterClassic::onGDbDirValueChanged(int value)
{
    Q_UNUSED(value)
    storeBarControl(ui->spinBox_3);
}
