/*
 * Wraps the device library's status, action and flash calls so that a failed query gives a plain
 * fallback value. Long actions share waitActionStop, which flashTransfer uses with an adjustable
 * time limit. That limit is the only state kept here, and it is atomic.
 */
#include "DeviceCommand.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<int> s_flashTimeLimitMs{DeviceCommand::kFlashTimeLimitMs};

} // namespace

bool DeviceCommand::isValid(TLHANDLE handle)
{
    bool valid = false;
    tlIsValid(handle, &valid);
    return valid;
}

unsigned DeviceCommand::functionStatus(TLHANDLE handle)
{
    unsigned status = 0;
    if (handle == 0 || tlGetFunctionStatus(handle, &status) != 0)
        return 0;
    return status;
}

double DeviceCommand::printProgress(TLHANDLE handle)
{
    unsigned status = 0;
    // The result is not checked: status starts at 0, so if the call leaves it untouched the
    // progress is 0.
    tlGetFunctionStatus(handle, &status);
    if (!(status & (TL_FS_PRINTING | TL_FS_PAUSED)))
        return 0;
    int unused = 0, pages = 0;
    float yPages = 0;
    double progress = 0, area = 0, length = 0;
    tlGetPrintImageStatus(handle, &unused, &progress, &pages, &yPages, &area, &length);
    return progress;
}

int DeviceCommand::printEnd(TLHANDLE handle)
{
    double end = TL_PRINT_END_NONE;
    if (tlGetActionStatus(handle, TL_STATUS_ID_PRINT_END, &end) != 0)
        return TL_PRINT_END_NONE;
    return int(end);
}

bool DeviceCommand::actionFinished(TLHANDLE handle, int action)
{
    int finished = 0;
    return tlGetActionStop(handle, action, &finished) == 0 && finished != 0;
}

int DeviceCommand::toggle(TLHANDLE handle, int action, const std::function<int(TLHANDLE, bool)> &command,
                          bool *started)
{
    // A failed query counts as still running, so the command is then called with false.
    const bool start = actionFinished(handle, action);
    if (started)
        *started = start;
    return command(handle, start);
}

bool DeviceCommand::waitActionStop(TLHANDLE handle, int action, int intervalMs, const DeviceWait::Sleep &sleep,
                                   int limitMs)
{
    int finished = 0;
    // Sleeps before each query and counts only the sleeps, not the time the queries take. With a
    // limit of 25 and an interval of 10 it polls three times, then gives up at 30.
    for (qint64 waited = 0;; waited += intervalMs) {
        if (limitMs > 0 && waited >= limitMs)
            return false;
        sleep(intervalMs);
        const int result = tlGetActionStop(handle, action, &finished);
        // Looked at before the result, so a reported end counts even if the call returned an
        // error.
        if (finished != 0)
            return true;
        if (result != 0)
            return false;
    }
}

void DeviceCommand::setFlashTimeLimitMs(int ms)
{
    // Zero or less restores the default, since waitActionStop would take 0 as no limit.
    s_flashTimeLimitMs = ms > 0 ? ms : kFlashTimeLimitMs;
}

int DeviceCommand::flashTimeLimitMs()
{
    return s_flashTimeLimitMs;
}

bool DeviceCommand::flashTransfer(TLHANDLE handle, int direction, unsigned char *buffer, unsigned address,
                                  unsigned length, const DeviceWait::Sleep &sleep)
{
    if (tlSpiFlash(handle, TL_FLASH_REGION_PARAM, direction, buffer, address, length) != 0)
        return false;
    return waitActionStop(handle, TL_ACTION_SPI_FLASH, kFlashPollMs, sleep, flashTimeLimitMs());
}

bool DeviceCommand::flashProgressComplete(TLHANDLE handle)
{
    double percent = 0;
    // 99.995 counts as complete, 99.98 does not.
    return tlGetActionStatus(handle, TL_STATUS_ID_FLASH_PROGRESS, &percent) == 0 && std::fabs(percent - 100.0) <= 0.01;
}
