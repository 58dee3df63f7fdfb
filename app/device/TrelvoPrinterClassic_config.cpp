// The main window's copy of the device configuration record: changed only
// through a fresh read and a successful store.
#include "TrelvoPrinterClassic.h"

#include "TLDialog.h"

ConfigRecordEdit::Result TrelvoPrinterClassic::updatePrinterConfig(const ConfigRecordEdit::Change &change,
                                                                   const char *what)
{
    return ConfigRecordEdit::apply(m_deviceHandle.load(), &m_config, change, what);
}

QString TrelvoPrinterClassic::configStoreFailure(ConfigRecordEdit::Result result) const
{
    return result == ConfigRecordEdit::ReadFailed
               ? translate("Failed to read the configuration from the device. Nothing was saved.")
               : translate("Failed to save the configuration to the device.");
}

void TrelvoPrinterClassic::tellConfigStoreFailure(ConfigRecordEdit::Result result) const
{
    // Refusals told again while the box says so (a list stepped through, a
    // number typed digit by digit, a switch clicked again) add none.
    const QString message = configStoreFailure(result);
    if (!TLDialog::isOwnBoxOpen(0, message))
        TLDialog::showMessage(translate("warning"), message, translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::completeBoardParameterLoad()
{
    // A failed read keeps the record the window had.
    if (ConfigRecordEdit::read(m_deviceHandle.load(), &m_config, "board parameter load"))
        updateConfigUi();
    m_busyFlags &= ~0x100;
    m_lastFunctionStatus = 0x10000000;
}
