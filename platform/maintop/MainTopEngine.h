#pragma once
#include "RipCore.h"

#include <atomic>
#include <mutex>
#include <string>

// The MainTop engine stand-in: one JSON job in, one reply text out
// ("result:<code>"), ripping through the same core as the Rip engine.
//
// A PRS file is a text of "key=value" lines (order, bits, dpi, lights,
// screen); the mode list beside it (same stem, ".txt", GBK JSON with
// "modes") gives each mode's "dpi" ("720x600" or "720") and "ink" (the
// channel order, "W" for white).
class MainTopEngine
{
public:
    enum Code {
        kSuccess = 0,
        kUserCancel = 1,
        kParameterError = 2,
        kNoPrs = 3,
        kBadPrs = 4,
        kUnsupportedFormat = 5,
        kOpenInputFailed = 6,
        kModuleBusy = 8,
        kUnsupportedCommand = 9,
        kOutOfMemory = 10,
        kCreateOutputFailed = 12,
        kImageReadError = 15,
        kColourFailed = 20,
        kOutputFailed = 22,
    };

    // Runs the job on the calling thread and returns the reply.
    std::string rip(const std::string &requestJson);
    // Asks the running job, if any, to stop; it answers "User cancel".
    void cancel();
    ripcore::RipProgress &progress() { return m_progress; }

    static std::string reply(int code);

private:
    int runJob(const std::string &requestJson);

    std::mutex m_busy;
    std::atomic<bool> m_cancel{false};
    ripcore::RipProgress m_progress;
};
