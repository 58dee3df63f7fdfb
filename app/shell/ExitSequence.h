#pragma once
#include <QtGlobal>

#include <functional>

// Leaving the program once the long work it would cut is out of the way:
// first the works leaving waits for (those called off included) have
// ended, then a running print is stopped through the operator's own stop
// and its end booked (bounded: a print whose end is not seen by then is
// booked where it last stood); only then are the devices closed and the
// program left. A stop the board refuses keeps the program. One pass at a
// time; the caller brings the time and polls.
class ExitSequence
{
public:
    struct Steps
    {
        std::function<bool()> workRuns;       // a work leaving waits for still runs
        std::function<bool()> printRuns;      // a print to stop runs, its end not booked yet
        std::function<int()> stopPrint;       // 0 taken, > 0 refused by the board, < 0 not now
        std::function<void(int)> stopRefused; // the board refused the stop with this code
        std::function<void()> printUnended;   // the stop's end not seen in time: booked as it last stood
        std::function<void()> closeDevices;
        std::function<void()> finish;         // closes the window and leaves the event loop
    };

    static constexpr int kDefaultStopWaitMs = 15000;

    ExitSequence(Steps steps, int stopWaitMs = kDefaultStopWaitMs);

    // Starts leaving. True once the sequence has ended (left, or kept the
    // program after a refused stop); false while it waits: poll until true.
    bool begin(qint64 nowMs);
    bool poll(qint64 nowMs);
    // A later end: the print's stop, once sent, is not waited for; the
    // print is booked as it last stood.
    void hurry() { m_hurried = true; }
    bool isDone() const { return m_phase == Phase::Left || m_phase == Phase::Stayed; }
    bool hasLeft() const { return m_phase == Phase::Left; }

private:
    enum class Phase { Idle, Works, Print, Left, Stayed };
    bool startPrintPhase(qint64 nowMs);
    bool pollPrint(qint64 nowMs);
    bool end();

    Steps m_steps;
    int m_stopWaitMs;
    Phase m_phase = Phase::Idle;
    bool m_stopSent = false;
    bool m_hurried = false;
    qint64 m_deadlineMs = 0;
};
