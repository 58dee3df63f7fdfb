#pragma once
#include <QtGlobal>

#include <functional>

// Leaving the program on a remote request: a running print is handed to the
// stop worker first, and the devices are closed only once that stop has
// ended or a bound has passed, so the board is not left printing. One pass
// at a time; the caller brings the time and polls.
class ExitSequence
{
public:
    struct Steps
    {
        std::function<unsigned()> functionStatus;  // the device's status word, 0 when unread
        std::function<bool()> startStop;           // hands a print stop over; true when it started
        std::function<bool()> stopFinished;        // the print stop has ended
        std::function<void()> closeDevices;
        std::function<void()> finish;              // closes the window and leaves the event loop
    };

    static constexpr unsigned kPrintStateBits = 0x380000;
    static constexpr int kDefaultStopWaitMs = 15000;

    ExitSequence(Steps steps, int stopWaitMs = kDefaultStopWaitMs);

    // Starts leaving. True when everything is done; false while a stop is
    // awaited, then poll until it reports done.
    bool begin(qint64 nowMs);
    bool poll(qint64 nowMs);
    bool isWaiting() const { return m_waiting; }

private:
    void end();

    Steps m_steps;
    int m_stopWaitMs;
    bool m_waiting = false;
    bool m_done = false;
    qint64 m_deadlineMs = 0;
};
