#pragma once
#include <cstdint>
#include <vector>

namespace tlsim {

class BoardStore;
class SimFaults;

// The board's flash transfers (action 17, progress id 21). One transfer at a
// time; it takes time in proportion to its length. A read fills the caller's
// buffer when it starts, so no buffer is written after the caller may have
// dropped it; a write reaches the flash (the state folder) when the transfer
// completes, and not at all when it is stopped. The progress of the last
// transfer stays readable until the next one starts.
class FlashUnit
{
public:
    FlashUnit(BoardStore &store, SimFaults &faults) : m_store(store), m_faults(faults) {}

    // Bytes per simulated millisecond; 256 KiB per second.
    static constexpr double kBytesPerMs = 262.144;
    static constexpr double kMinMs = 20;

    int start(double now, int region, int direction, uint8_t *buffer, uint32_t address, uint32_t length);
    void update(double now);
    void abort(double now);

    bool running() const { return m_running; }
    double progress(double now) const;
    // 0, or the failure code while polling fails (a fault mode).
    int pollError() const;
    // 0, or why the progress cannot be given: a polling fault while the
    // transfer runs, or after its end a write the flash did not take (17).
    int progressError() const { return m_running ? pollError() : m_endError; }

private:
    void complete();

    BoardStore &m_store;
    SimFaults &m_faults;
    bool m_running = false;
    int m_region = 0;
    int m_direction = 0;
    uint32_t m_address = 0;
    std::vector<uint8_t> m_pending; // data of a write
    double m_startMs = 0;
    double m_endMs = 0;
    double m_lastProgress = 0;
    int m_endError = 0;
};

} // namespace tlsim
