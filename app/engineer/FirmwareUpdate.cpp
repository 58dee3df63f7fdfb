/*
 * Hands a checked file to the board library for writing to flash and then follows the transfer
 * through repeated polls. start() fills the handle, address, region and running flag only once the
 * library has accepted the transfer, and poll() and stop() work on those. The running flag drops
 * at the first final result or at a stop, so an ending is reported once and later polls return
 * Idle. Nothing here polls by itself: the caller has to keep calling poll() while it returns
 * Running.
 */
#include "FirmwareUpdate.h"

#include "XLogger.h"

#include <QFile>

#include <cmath>

namespace {

// The image of the last transfer; the library may read it while it runs.
QByteArray &heldImage()
{
    // One buffer for the whole process, so it outlives the FirmwareUpdate object that filled it.
    // Assigning to it drops the previous bytes, which is why start() does so only after the board
    // has reported no flash action running.
    static QByteArray image;
    return image;
}

} // namespace

FirmwareUpdate::Start FirmwareUpdate::start(TLHANDLE handle, const QString &address, bool mainBoard,
                                            const QString &path, int *code)
{
    int dummy = 0;
    int &result = code ? *code : dummy;
    result = 0;
    const int target = region(mainBoard);
    const QString what = QStringLiteral("Firmware %1 for board %2 region %3").arg(path, address).arg(target);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(what + QStringLiteral(": cannot open the file"));
        return Start::Unreadable;
    }
    const qint64 size = file.size();
    if (size == 0) {
        XLOG_ERROR(what + QStringLiteral(": the file is empty"));
        return Start::Empty;
    }
    // A file of exactly the limit passes. The bound also keeps the later cast of size to unsigned
    // lossless.
    if (size > qint64(TL_FLASH_LOGIC_MAX_SIZE)) {
        XLOG_ERROR(what + QStringLiteral(": %1 bytes do not fit the region").arg(size));
        return Start::TooLarge;
    }
    int finished = 0;
    result = tlGetActionStop(handle, TL_ACTION_SPI_FLASH, &finished);
    if (result != 0) {
        XLOG_ERROR(what + QStringLiteral(": the board does not answer (%1)").arg(result));
        return Start::QueryFailed;
    }
    if (!finished) {
        XLOG_WARN(what + QStringLiteral(": a flash transfer is running"));
        return Start::Busy;
    }
    QByteArray image = file.readAll();
    // After a short read, the byte count passed to tlSpiFlash would exceed the buffer.
    if (image.size() != size) {
        XLOG_ERROR(what + QStringLiteral(": cannot read the file"));
        return Start::Unreadable;
    }
    heldImage() = image;
    // The pointer is taken from the held array, not from the local copy, because it must stay
    // valid after this function returns.
    result = tlSpiFlash(handle, target, TL_FLASH_WRITE, reinterpret_cast<unsigned char *>(heldImage().data()), 0,
                        static_cast<unsigned>(size));
    if (result != 0) {
        XLOG_ERROR(what + QStringLiteral(": %1 bytes refused (%2)").arg(size).arg(result));
        return Start::Refused;
    }
    XLOG_INFO(what + QStringLiteral(": sending %1 bytes").arg(size));
    m_handle = handle;
    m_address = address;
    m_region = target;
    m_running = true;
    return Start::Started;
}

FirmwareUpdate::Progress FirmwareUpdate::poll(double *percent)
{
    if (!m_running)
        return Progress::Idle;
    // Whether the board ended the transfer, asked before the progress: the
    // progress read after an end is the one the transfer ended at.
    int finished = 0;
    // A failed action query counts as not ended, which leaves the verdict to the progress query
    // below.
    const bool ended = tlGetActionStop(m_handle, TL_ACTION_SPI_FLASH, &finished) == 0 && finished != 0;
    double value = 0;
    const int result = tlGetActionStatus(m_handle, TL_STATUS_ID_FLASH_PROGRESS, &value);
    if (percent)
        *percent = value;
    if (result != 0) {
        tlStopSpiFlash();
        m_running = false;
        XLOG_ERROR(QStringLiteral("Firmware for board %1 region %2 failed (%3)").arg(m_address).arg(m_region).arg(result));
        return Progress::Failed;
    }
    // Tested before the ended flag, since a transfer that finished at 100 % has ended too. A
    // progress of 99.995 leaves a gap of 0.005 and counts as done; 99.98 leaves 0.02 and does not.
    if (std::fabs(100.0 - value) < 0.01) {
        m_running = false;
        XLOG_INFO(QStringLiteral("Firmware for board %1 region %2 written").arg(m_address).arg(m_region));
        return Progress::Done;
    }
    if (ended) {
        m_running = false;
        XLOG_ERROR(QStringLiteral("Firmware for board %1 region %2 ended by the board at %3 %")
                       .arg(m_address)
                       .arg(m_region)
                       .arg(value, 0, 'f', 2));
        return Progress::EndedShort;
    }
    return Progress::Running;
}

void FirmwareUpdate::stop()
{
    // tlStopSpiFlash takes no handle, so without this check an idle object could abort a transfer
    // it did not start.
    if (!m_running)
        return;
    tlStopSpiFlash();
    m_running = false;
    XLOG_WARN(QStringLiteral("Firmware for board %1 region %2 stopped by the operator").arg(m_address).arg(m_region));
}
