#pragma once
#include "TrelvoPrinter.h"

#include <QString>

// Sends a firmware file to the main board's (region 1) or the head board's
// (region 2) logic flash and follows the transfer. A file that is empty,
// larger than the 16 MiB region or unreadable is refused before anything
// reaches the board. The image stays held after the page has gone, for a
// library that still reads it, until the next transfer replaces it.
class FirmwareUpdate
{
public:
    enum class Start {
        Started,
        Unreadable,  // the file cannot be opened or read whole
        Empty,
        TooLarge,    // above TL_FLASH_LOGIC_MAX_SIZE
        Busy,        // a flash transfer runs on the board
        QueryFailed, // the action query failed (code)
        Refused      // tlSpiFlash refused the transfer (code)
    };
    enum class Progress {
        Idle,
        Running, // percent
        Done,
        Failed,    // the progress query failed: the transfer was aborted
        EndedShort // the board ended the transfer short of 100 % (percent)
    };

    // address names the board in the log.
    Start start(TLHANDLE handle, const QString &address, bool mainBoard, const QString &path, int *code = nullptr);
    // One poll of the running transfer (action 17, status id 21).
    Progress poll(double *percent);
    // Aborts a running transfer (tlStopSpiFlash).
    void stop();
    bool isRunning() const { return m_running; }

    static int region(bool mainBoard) { return mainBoard ? TL_FLASH_REGION_MAIN_LOGIC : TL_FLASH_REGION_HEAD_LOGIC; }

private:
    TLHANDLE m_handle = 0;
    QString m_address;
    int m_region = 0;
    bool m_running = false;
};
