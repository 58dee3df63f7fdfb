#pragma once
#include "TrelvoPrinter.h"

#include <QString>

// The board test's one-second flash spray: the spray registers are set for
// the standby frequency of the configuration, spraying is switched on, and a
// restore puts the three registers back afterwards. The restore belongs to
// the application, not to the page, so closing the page within the second
// does not leave the heads spraying. Nothing is written when a register or
// the configuration cannot be read.
class FlashSprayTest
{
public:
    enum class Result {
        Started,
        Offline,         // the device is not valid
        AlreadySpraying, // bit 0 of 0x1006 is set: logged, nothing written
        ReadFailed       // a register or the configuration could not be read
    };

    // The 16-bit spray value for the standby frequency v of the record.
    static quint16 sprayWord(quint32 standbyFreq);

    // Starts the test and schedules the restore. address names the board
    // in the log.
    static Result start(TLHANDLE handle, const QString &address);

    // How long the spraying lasts; tests shorten it.
    static void setDurationMs(int ms);
    static int durationMs();
    static constexpr int kDurationMs = 1000;
};
