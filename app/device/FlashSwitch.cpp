/*
 * Inverts the flash spraying state just read from the board. The new state is stored in the
 * configuration record first and sent to the board second, so a storing failure leaves the board
 * untouched and a refusal by the board calls for writing the old state back. Each early return
 * leaves in the outcome what was known up to that step.
 */
#include "FlashSwitch.h"

#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "XLogger.h"

namespace {

ConfigRecordEdit::Result storeFlashEnable(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy, bool on,
                                          unsigned *frequency, const char *what)
{
    return ConfigRecordEdit::apply(
        handle, windowCopy,
        [&](TL_PRINTER_CONFIG &record) {
            // Changes the flag and picks up the standby frequency in the same edit, so the command
            // sent afterwards uses the frequency of the record that was stored.
            record.stCommonConfig.stFlashConfig.bFlashEn = on;
            *frequency = record.stCommonConfig.stFlashConfig.nStandbyFreq;
            return true;
        },
        what);
}

} // namespace

FlashSwitch::Outcome FlashSwitch::toggle(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy)
{
    Outcome out;
    if (!DeviceCommand::isValid(handle))
        return out;
    bool spraying = false;
    if (const int result = tlGetFlashEnable(handle, &spraying); result != 0) {
        XLOG_ERROR(QStringLiteral("Flash spraying not switched, its state cannot be read: %1").arg(result));
        out.result = Result::Unknown;
        return out;
    }
    out.known = true;
    out.spraying = spraying;
    const bool on = !spraying;
    unsigned frequency = 0;
    const ConfigRecordEdit::Result stored = storeFlashEnable(handle, windowCopy, on, &frequency, "flash spraying");
    if (!ConfigRecordEdit::tookRecord(stored)) {
        out.result = Result::NotStored;
        return out;
    }
    if (const int refused = tlFlash(handle, on, frequency); refused != 0) {
        XLOG_ERROR(QStringLiteral("Flash spraying not switched %1: %2")
                       .arg(QLatin1String(on ? "on" : "off"))
                       .arg(refused));
        // Writes back the state read at the start, since the board still has it: a refused switch
        // from off to on stores off again.
        storeFlashEnable(handle, windowCopy, spraying, &frequency, "flash spraying refused");
        out.result = Result::Refused;
        out.code = refused;
        return out;
    }
    out.spraying = on;
    out.notKept = stored == ConfigRecordEdit::StoredNotKept;
    out.result = Result::Switched;
    return out;
}
