/*
 * Runs a timed spray by saving the control, on-time and off-time registers, overwriting them and
 * restoring them from a timer. start() makes all its reads before its first write, so a failed
 * read leaves the board as it was. The saved values live only in the timer's callback, which needs
 * the application's event loop to run. The duration is shared by the whole process and is read
 * when the timer is set.
 */
#include "FlashSprayTest.h"

#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <memory>

namespace {

std::atomic<int> s_durationMs{FlashSprayTest::kDurationMs};

bool readRegister(TLHANDLE handle, unsigned address, unsigned *value)
{
    *value = 0;
    return tlReadUint(handle, address, value) == 0;
}

void writeRegister(TLHANDLE handle, unsigned address, unsigned value)
{
    tlWriteUint(handle, address, &value);
}

} // namespace

// Maps the frequency to the spray value in bands, by shifts up to 11 and by integer division
// above. For example 0 gives 40000, 6 gives 625, 7 gives 78, 12 gives 3333, 100 gives 400 and 101
// gives 99; from 4000 on the result is fixed at 10. Zero falls in a shift band, so it never
// reaches a division.
quint16 FlashSprayTest::sprayWord(quint32 v)
{
    if (v <= 6)
        return quint16(40000u >> v);
    if (v <= 11)
        return quint16(10000u >> v);
    if (v <= 100)
        return quint16(40000u / v);
    if (v < 4000)
        return quint16(10000u / v);
    return 10;
}

void FlashSprayTest::setDurationMs(int ms)
{
    // A negative value brings back the default of 1000 ms, while 0 is kept.
    s_durationMs = ms >= 0 ? ms : kDurationMs;
}

int FlashSprayTest::durationMs()
{
    return s_durationMs;
}

FlashSprayTest::Result FlashSprayTest::start(TLHANDLE handle, const QString &address)
{
    if (!DeviceCommand::isValid(handle))
        return Result::Offline;
    unsigned control = 0;
    if (!readRegister(handle, TL_REG_FLASH_CTRL, &control)) {
        XLOG_ERROR(QStringLiteral("Flash test on board %1: cannot read register 0x1006").arg(address));
        return Result::ReadFailed;
    }
    if (control & 1u) {
        XLOG_INFO(QStringLiteral("current is flashing"));
        return Result::AlreadySpraying;
    }
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    unsigned offTime = 0, onTime = 0;
    if (!ConfigRecordEdit::read(handle, record.get(), "flash test") || !readRegister(handle, TL_REG_FLASH_OFF_TIME, &offTime)
        || !readRegister(handle, TL_REG_FLASH_ON_TIME, &onTime)) {
        XLOG_ERROR(QStringLiteral("Flash test on board %1: cannot read the configuration or the spray registers")
                       .arg(address));
        return Result::ReadFailed;
    }
    const quint16 word = sprayWord(record->stCommonConfig.stFlashConfig.nStandbyFreq);

    // The times and the spray value are set before bit 0 goes on, so spraying starts with the
    // test's settings.
    writeRegister(handle, TL_REG_FLASH_ON_TIME, 0x7FFFFFFFu);
    writeRegister(handle, TL_REG_FLASH_OFF_TIME, 0);
    tlWriteUint16(handle, TL_REG_FLASH_SPRAY_VALUE, &word);
    const unsigned spraying = control | 1u;
    writeRegister(handle, TL_REG_FLASH_CTRL, spraying);
    XLOG_INFO(QStringLiteral("Flash test on board %1: spraying, value %2").arg(address).arg(word));

    // The application object is the timer's context, and the callback holds copies of everything
    // it uses, so it depends on no page or local variable.
    QTimer::singleShot(durationMs(), Qt::PreciseTimer, QCoreApplication::instance(),
                       [handle, spraying, offTime, onTime, address] {
                           // Bit 0 is cleared first, so the old times return with spraying off. It
                           // was clear when start() read the register, so this writes back the
                           // original value: 0x10 became 0x11 and is 0x10 again.
                           writeRegister(handle, TL_REG_FLASH_CTRL, spraying & ~1u);
                           writeRegister(handle, TL_REG_FLASH_ON_TIME, onTime);
                           writeRegister(handle, TL_REG_FLASH_OFF_TIME, offTime);
                           XLOG_INFO(QStringLiteral("Flash test on board %1: registers restored").arg(address));
                       });
    return Result::Started;
}
