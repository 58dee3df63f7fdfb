// The main window's copy of the device configuration record: changed only
// through a fresh read and a successful store.
#include "TrelvoPrinterClassic.h"

#include "ConfigRecordNotice.h"
#include "EngineerTexts.h"
#include "TLDialog.h"

#include <cstring>
#include <memory>

ConfigRecordEdit::Result TrelvoPrinterClassic::updatePrinterConfig(const ConfigRecordEdit::Change &change,
                                                                   const char *what, StoreTold told)
{
    const ConfigRecordEdit::Result result = ConfigRecordEdit::apply(m_deviceHandle.load(), &m_config, change, what);
    if (result != ConfigRecordEdit::StoredNotKept || told == StoreTold::Caller)
        return result;
    tellConfigStoreFailure(result);
    return ConfigRecordEdit::Stored;
}

QString TrelvoPrinterClassic::configStoreFailure(ConfigRecordEdit::Result result) const
{
    switch (result) {
    case ConfigRecordEdit::ReadFailed:
        return translate("Failed to read the configuration from the device. Nothing was saved.");
    case ConfigRecordEdit::StoredNotKept:
        return EngineerTexts::settingsNotWritten(EngineerTexts::kBoardCopyNotMarked, m_programDir);
    default:
        return translate("Failed to save the configuration to the device.");
    }
}

void TrelvoPrinterClassic::tellConfigStoreFailure(ConfigRecordEdit::Result result) const
{
    // Refusals told again while the box says so (a list stepped through, a
    // number typed digit by digit, a switch clicked again) add none.
    const QString message = configStoreFailure(result);
    if (!TLDialog::isOwnBoxOpen(0, message))
        TLDialog::showMessage(translate("warning"), message, translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::onConfigRecordStored(qint64 handle, const TL_PRINTER_CONFIG &record)
{
    if (handle != m_deviceHandle.load())
        return;
    const auto before = std::make_unique<TL_PRINTER_CONFIG>(m_config);
    std::memcpy(&m_config, &record, sizeof m_config);
    followRecord(*before);
    // A store of a whole parameter file names it the configuration.
    showConfigurationName();
}

void TrelvoPrinterClassic::completeBoardParameterLoad()
{
    // A failed read keeps the record the window had. The board's record
    // replaced the one every page shows: the pages show it whole, and an
    // open engineering page follows it.
    const qint64 handle = m_deviceHandle.load();
    auto loaded = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(handle, loaded.get(), "board parameter load")) {
        ConfigRecordNotice::tell(handle, *loaded);
        updateConfigUi();
    }
    m_busyFlags &= ~0x100;
    m_lastFunctionStatus = 0x10000000;
}
