#pragma once
#include "TlPrintTask.h"

#include <string>

namespace tlsim {

class MessageQueues;
class SimFaults;

// The print engine of one board. A task prints its rows (the PRN file's
// height times the copies) at a steady row rate on the board clock, but
// never faster than in kMinPrintMs, so that the program's end detection
// sees it. A memory task prints the rows delivered by tlSetPrnImageData, as
// they come. Pause freezes the progress; the end and a stop go through a
// short winding-up phase (0x100000) before the word clears, and the last
// progress stays readable afterwards. A file print is noted in the program's
// "System/LPI.ini" (group LAST_FILE) while it runs and marked ended when it
// ends or stops; the "power_loss" fault cuts the print at half its rows and
// leaves the note unfinished, as a power cut would. How the last print
// ended (to its last row, or by a stop) is kept from its end until the next
// send, as the board reports it (status id 19); a print the power cut never
// ended has none.
class PrintEngine
{
public:
    static constexpr double kMinPrintMs = 5000;
    static constexpr double kWindUpMs = 500;
    static constexpr double kDefaultRowsPerMs = 0.2;
    static constexpr double kLateBitMs = 300;

    struct Progress
    {
        double percent = 0;
        int pages = 0;
        float yPages = 0;
        double areaPerHour = 0; // m2/h
        double lengthMm = 0;
    };

    PrintEngine(MessageQueues &messages, SimFaults &faults) : m_messages(messages), m_faults(faults) {}

    // programDir resolves a relative file path of the task.
    int send(double now, const TL_PRINT_TASK &task, const std::string &programDir);
    int pause(double now);
    int resume(double now);
    int stop(double now);
    int addRow(double now, const unsigned char *row, int index, int length);
    void update(double now);

    uint32_t statusBits() const;
    bool busy() const { return m_state != State::Idle; }
    bool printingActive() const { return m_state == State::Printing && !m_paused; }
    bool stopRunning() const { return m_state == State::WindUp && m_canceled; }
    Progress progress() const;
    // TL_PRINT_END_*: how the last print ended.
    int lastEnd() const { return m_lastEnd; }
    const TL_PRINT_TASK &lastTask() const { return m_task; }
    long long rowsReceived() const { return m_rowsReceived; }
    void setRowsPerMs(double rate) { m_rowsPerMs = rate > 0 ? rate : kDefaultRowsPerMs; }

private:
    enum class State { Idle, Printing, WindUp };

    double rowLimit() const;
    double advance(double now);
    void end(double now, bool canceled);
    void post(const char *text);
    void noteLastFile(bool running) const;

    MessageQueues &m_messages;
    SimFaults &m_faults;
    State m_state = State::Idle;
    bool m_paused = false;
    bool m_canceled = false;
    bool m_memory = false;
    TL_PRINT_TASK m_task{};
    double m_rowsPerCopy = 0;
    double m_totalRows = 0;
    double m_rowsDone = 0;
    double m_rate = 0;
    double m_rowsPerMs = kDefaultRowsPerMs;
    long long m_rowsReceived = 0;
    int m_rowLength = 0;
    double m_lastMs = 0;
    double m_activeMs = 0;
    double m_windUpEnd = 0;
    double m_sentMs = 0;
    double m_widthMm = 0;
    double m_yDpi = 720;
    std::string m_programDir;
    bool m_noted = false; // a file print noted in LPI.ini
    int m_lastEnd = 0;    // TL_PRINT_END_*
};

} // namespace tlsim
