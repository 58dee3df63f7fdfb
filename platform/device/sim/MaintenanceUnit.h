#pragma once
#include <cstdint>

namespace tlsim {

class MessageQueues;

// Head care and the small machine actions of one board: cleaning (bit 0x8,
// steps 0 "Pumping ink" to 4 "X-Reset" through status id 20, action 20),
// flash spraying (bit 0x10, also bit 0 of register 0x1006), adding ink
// (0x40000, until stopped), cutting (0x1000000) and margin locating
// (0x2000000). Each timed action ends by itself on the board clock.
class MaintenanceUnit
{
public:
    static constexpr double kCleanStepMs = 1000;
    static constexpr int kCleanSteps = 5;
    static constexpr double kCleanStopMs = 500;
    static constexpr double kCutMs = 3000;
    static constexpr double kLocateMs = 3000;

    explicit MaintenanceUnit(MessageQueues &messages) : m_messages(messages) {}

    int startClean(double now, int heads, int headCount);
    int stopClean(double now);
    int setSpraying(bool on, uint32_t freq);
    int startAddInk(int channel);
    int stopAddInk();
    int startCut(double now);
    int startLocate(double now);
    void update(double now);

    bool cleaning() const { return m_cleaning; }
    int cleanStep(double now) const;
    bool spraying() const { return m_spraying; }
    uint32_t sprayFrequency() const { return m_sprayFreq; }
    int inkChannel() const { return m_inkChannel; }
    int lastCleanHeads() const { return m_cleanHeads; }
    uint32_t statusBits() const;

private:
    MessageQueues &m_messages;
    bool m_cleaning = false;
    double m_cleanStart = 0;
    double m_cleanEnd = 0;
    bool m_cleanStopping = false;
    int m_cleanHeads = -1;
    bool m_spraying = false;
    uint32_t m_sprayFreq = 0;
    int m_inkChannel = 0; // 0 = not adding ink
    double m_cutEnd = -1;
    double m_locateEnd = -1;
};

} // namespace tlsim
