/*
 * Runs flash transfers against a simulated clock. start() checks the request and sets an end time;
 * update() completes the transfer once that time is reached, and abort() drops it. Read data is
 * delivered at the start, while write data waits in a private copy and is stored at completion.
 * update() must run with the current time before progress is polled, or a transfer whose time is
 * up still looks unfinished.
 */
#include "FlashUnit.h"

#include "BoardStore.h"
#include "SimFaults.h"
#include "TlBoardRecords.h"

#include <algorithm>
#include <cstdio>

namespace tlsim {

int FlashUnit::start(double now, int region, int direction, uint8_t *buffer, uint32_t address, uint32_t length)
{
    if (!buffer)
        return TL_ERR_PARAMETER;
    if (direction != TL_FLASH_WRITE && direction != TL_FLASH_READ)
        return TL_ERR_PARAMETER;
    const uint32_t size = BoardStore::regionSize(region);
    if (size == 0 || length == 0 || uint64_t(address) + length > size)
        return TL_ERR_OUT_OF_BOUNDS;
    if (m_running || m_faults.on("flash_refuse_start"))
        return TL_ERR_BUSY;

    m_pending.clear();
    if (direction == TL_FLASH_READ) {
        if (!m_store.readFlash(region, address, buffer, length))
            return TL_ERR_NO_MEMORY;
    } else {
        m_pending.assign(buffer, buffer + length);
    }
    m_running = true;
    m_region = region;
    m_direction = direction;
    m_address = address;
    m_startMs = now;
    // 262144 bytes take 1000 ms; transfers under about 5243 bytes take the minimum of 20 ms.
    m_endMs = now + std::max(kMinMs, length / kBytesPerMs);
    m_lastProgress = 0;
    m_endError = TL_OK;
    // Logged at the start, so a write that is aborted later leaves its line too.
    if (direction == TL_FLASH_WRITE && region != TL_FLASH_REGION_PARAM) {
        char line[96];
        std::snprintf(line, sizeof line, "firmware write region %d, %u bytes", region, length);
        m_store.log(line);
    } else if (direction == TL_FLASH_WRITE && address == TL_FLASH_SERVICE_ADDR) {
        m_store.log("service area write at 0x20000, " + std::to_string(length) + " bytes");
    }
    return TL_OK;
}

void FlashUnit::complete()
{
    m_running = false;
    // This fault ends the transfer at 99 percent and discards write data before it reaches the
    // store.
    if (m_faults.on("flash_short_progress")) {
        m_lastProgress = 99.0;
        m_pending.clear();
        return;
    }
    if (m_direction == TL_FLASH_WRITE
        && !m_store.writeFlash(m_region, m_address, m_pending.data(), uint32_t(m_pending.size()))) {
        // The state folder refused the write: the transfer failed, and the
        // progress poll says so rather than showing a transfer stuck at 0.
        m_lastProgress = 0;
        m_endError = TL_ERR_NO_MEMORY;
        m_store.log("flash write failed");
    } else {
        m_lastProgress = 100.0;
    }
    m_pending.clear();
}

void FlashUnit::update(double now)
{
    if (m_running && now >= m_endMs)
        complete();
}

void FlashUnit::abort(double now)
{
    if (!m_running)
        return;
    // Must come before m_running is cleared, since progress() then returns the stored value.
    m_lastProgress = progress(now);
    m_running = false;
    m_pending.clear();
}

double FlashUnit::progress(double now) const
{
    if (!m_running)
        return m_lastProgress;
    double span = m_endMs - m_startMs;
    double p = span > 0 ? (now - m_startMs) / span * 100.0 : 100.0;
    // Capped below 100, so that full progress is reported only after complete() has stored it.
    return std::clamp(p, 0.0, 99.9);
}

int FlashUnit::pollError() const
{
    return (m_running && m_faults.on("flash_poll_error")) ? TL_ERR_CONNECTION : TL_OK;
}

} // namespace tlsim
