/*
 * Tracks cleaning, spraying, inking, cutting and locating as independent actions that may overlap.
 * Cleaning, cutting and locating get an end time and are cleared by update(); spraying and inking
 * last until they are switched off. A start is refused on the stored state and not on the clock,
 * so update() has to run before an action whose time is up can be started again. statusBits()
 * merges whatever is active.
 */
#include "MaintenanceUnit.h"

#include "MessageQueues.h"
#include "TlBoardRecords.h"

#include <algorithm>

namespace tlsim {

int MaintenanceUnit::startClean(double now, int heads, int headCount)
{
    // A headCount of 4 accepts 0 to 4; a headCount of 0 still accepts 0 and 1.
    if (heads < 0 || heads > std::max(headCount, 1))
        return TL_ERR_OUT_OF_BOUNDS;
    if (m_cleaning)
        return TL_ERR_BUSY;
    m_cleaning = true;
    m_cleanStopping = false;
    m_cleanHeads = heads;
    m_cleanStart = now;
    m_cleanEnd = now + kCleanStepMs * kCleanSteps;
    m_messages.pushMessage("Action", "Clean head " + std::to_string(heads), TL_TRY_KIND_INFO, false);
    return TL_OK;
}

int MaintenanceUnit::stopClean(double now)
{
    if (!m_cleaning || m_cleanStopping)
        return TL_OK;
    // The station finishes with the carriage reset (step 4).
    m_cleanStopping = true;
    // A stop does not prolong the cleaning: 4800 ms into the 5000 ms run, the end stays at 5000
    // and does not move to 5300.
    m_cleanEnd = std::min(m_cleanEnd, now + kCleanStopMs);
    return TL_OK;
}

int MaintenanceUnit::cleanStep(double now) const
{
    if (!m_cleaning)
        return 0;
    if (m_cleanStopping)
        return kCleanSteps - 1;
    int step = int((now - m_cleanStart) / kCleanStepMs + 1e-9);
    // 2500 ms after the start gives step 2. The clamp holds step 4 when the time is up but
    // update() has not run yet.
    return std::clamp(step, 0, kCleanSteps - 1);
}

int MaintenanceUnit::setSpraying(bool on, uint32_t freq)
{
    // The message goes out on a change only; a repeated call with on set can still change the
    // frequency.
    if (on != m_spraying)
        m_messages.pushMessage("Action", on ? "Flash is open" : "Flash is closed", TL_TRY_KIND_INFO, false);
    m_spraying = on;
    if (on)
        m_sprayFreq = freq;
    return TL_OK;
}

int MaintenanceUnit::startAddInk(int channel)
{
    if (channel <= 0 || channel > 64)
        return TL_ERR_OUT_OF_BOUNDS;
    if (m_inkChannel != 0)
        return TL_ERR_BUSY;
    m_inkChannel = channel;
    return TL_OK;
}

int MaintenanceUnit::stopAddInk()
{
    if (m_inkChannel != 0)
        m_messages.pushMessage("Action", "The Head stops inking", TL_TRY_KIND_INFO, false);
    m_inkChannel = 0;
    return TL_OK;
}

int MaintenanceUnit::startCut(double now)
{
    if (m_cutEnd >= 0)
        return TL_ERR_BUSY;
    m_cutEnd = now + kCutMs;
    return TL_OK;
}

int MaintenanceUnit::startLocate(double now)
{
    if (m_locateEnd >= 0)
        return TL_ERR_BUSY;
    m_locateEnd = now + kLocateMs;
    return TL_OK;
}

void MaintenanceUnit::update(double now)
{
    if (m_cleaning && now >= m_cleanEnd) {
        m_cleaning = false;
        m_cleanStopping = false;
    }
    // A negative end time marks an idle action, since 0 could be a real clock value.
    if (m_cutEnd >= 0 && now >= m_cutEnd)
        m_cutEnd = -1;
    if (m_locateEnd >= 0 && now >= m_locateEnd)
        m_locateEnd = -1;
}

uint32_t MaintenanceUnit::statusBits() const
{
    uint32_t bits = 0;
    if (m_cleaning)
        bits |= TL_FS_CLEANING;
    if (m_spraying)
        bits |= TL_FS_FLASHING;
    if (m_inkChannel != 0)
        bits |= TL_FS_ADD_INK;
    if (m_cutEnd >= 0)
        bits |= TL_FS_CUTTING;
    if (m_locateEnd >= 0)
        bits |= TL_FS_LOCATING;
    return bits;
}

} // namespace tlsim
