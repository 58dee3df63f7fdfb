/*
 * Keeps account of how many bytes the works of a process may hold; it allocates none of them
 * itself. reserve queues a ticket, waits until the bytes fit under the capacity and returns a
 * Reservation, which hands them back through giveBack when it is released, shrunk or destroyed.
 * That wakes the waiting threads, and each checks again whether it may go. m_mutex guards the
 * counters and the queue, while the capacity is worked out afresh from the environment on each
 * pass, so a changed setting reaches reservations that already wait.
 */
#include "MemoryRoom.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;
// As the largest value it drops out of a std::min, so "no limit" needs no case of its own in
// measureMachine.
constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

// What the system says it can give without swapping (MemAvailable).
std::uint64_t memoryAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t kb = 0;
    while (meminfo >> name) {
        if (name == "MemAvailable:" && meminfo >> kb)
            return kb * 1024;
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    // Without the entry the machine counts as giving nothing: the room is then 0 and refuses any
    // reservation above zero bytes.
    return 0;
}

std::uint64_t readNumber(const std::string &path)
{
    std::ifstream in(path);
    std::uint64_t value = 0;
    // A file that cannot be opened and a text such as "max" both fail the extraction and give
    // kNone.
    return in >> value ? value : kNone;
}

// What the process's control group (version 2) still lets it take; kNone
// where it sets no limit.
std::uint64_t controlGroupLeft()
{
    std::ifstream cgroup("/proc/self/cgroup");
    std::string line;
    while (std::getline(cgroup, line)) {
        if (line.rfind("0::", 0) != 0)
            continue;
        // The version 2 entry reads "0::/path"; dropping three characters keeps the slash, so
        // "0::/a" gives "/sys/fs/cgroup/a".
        const std::string folder = "/sys/fs/cgroup" + line.substr(3);
        const std::uint64_t most = readNumber(folder + "/memory.max"); // "max": none
        const std::uint64_t used = readNumber(folder + "/memory.current");
        if (most == kNone || used == kNone)
            return kNone;
        // Usage can stand above the limit, and the unsigned difference would then wrap to a huge
        // number.
        return most > used ? most - used : 0;
    }
    return kNone;
}

} // namespace

MemoryRoom &MemoryRoom::process()
{
    // Never destroyed: a work on a thread the program does not wait for may
    // give its reservation back after the program's statics are gone.
    static MemoryRoom *const room = new MemoryRoom(measureMachine());
    return *room;
}

MemoryRoom::MemoryRoom(std::uint64_t machineBytes) : m_machineBytes(machineBytes) {}

std::uint64_t MemoryRoom::measureMachine()
{
    const std::uint64_t available = std::min(memoryAvailable(), controlGroupLeft());
    // 8192 MiB available give a room of 7680, and 600 give 300. At exactly 1024 both branches give
    // 512, so the size does not jump there.
    return available >= 2 * kReserveBytes ? available - kReserveBytes : available / 2;
}

std::uint64_t MemoryRoom::settingBytes(const Setting &setting)
{
    const char *text = std::getenv(setting.variable);
    std::uint64_t mib = setting.defaultMiB;
    if (text && *text) {
        char *end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // reject a good number.
        errno = 0;
        const unsigned long long value = std::strtoull(text, &end, 10);
        // The whole text must be a number: "16MB" keeps the default. The upper bound keeps the
        // multiplication by kMiB from overflowing, and also turns away "-1", which strtoull wraps
        // to the largest value.
        if (errno == 0 && *end == '\0' && value <= kNone / kMiB)
            mib = value;
    }
    return mib * kMiB;
}

std::uint64_t MemoryRoom::displayReadBytes()
{
    return settingBytes(displaySetting());
}

std::uint64_t MemoryRoom::capacity() const
{
    const std::uint64_t set = settingBytes(roomSetting());
    // Zero means no setting. With 64 MiB from the machine, a setting of 16 gives 16 MiB and one of
    // 4096 still gives 64.
    return set > 0 ? std::min(set, m_machineBytes) : m_machineBytes;
}

std::uint64_t MemoryRoom::held() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

std::uint64_t MemoryRoom::peakHeld() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_peak;
}

void MemoryRoom::resetPeak()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Starts from what is held now, not from zero, since those bytes are still part of the level
    // being measured.
    m_peak = m_held;
}

int MemoryRoom::waiting() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // reserve keeps the lock from joining the queue until it waits or leaves, so this counts only
    // those that have found they cannot go yet.
    return int(m_queue.size());
}

std::string MemoryRoom::neverFits(std::uint64_t bytes, const std::string &what) const
{
    const std::uint64_t room = capacity();
    return bytes > room ? refusalOf(bytes, what, room) : std::string();
}

std::string MemoryRoom::neverFits(std::uint64_t bytes, const std::string &what, std::uint64_t kept,
                                  const std::string &keeper) const
{
    const std::uint64_t room = capacity();
    if (bytes > room || kept == 0)
        return neverFits(bytes, what);
    // The clamp keeps the subtraction from wrapping when more is kept than the room holds. In a
    // room of 100 with 60 kept, 50 is refused although it would fit alone.
    return bytes > room - std::min(kept, room)
               ? refusalOf(bytes, what, room) + " hold beside the " + std::to_string(kept) + " bytes " + keeper
               : std::string();
}

// Takes the capacity its caller compared with, so the message names that number even if the
// setting has changed since.
std::string MemoryRoom::refusalOf(std::uint64_t bytes, const std::string &what, std::uint64_t capacity)
{
    return what + " takes " + std::to_string(bytes) + " bytes, more than the " + std::to_string(capacity)
           + " bytes of the memory room";
}

MemoryRoom::Reservation MemoryRoom::reserve(std::uint64_t bytes, const std::string &what,
                                            const std::atomic<bool> *callOff, Turn turn)
{
    Reservation out;
    out.m_what = what;
    // m_room is set, so this counts as granted, even in a room of size 0.
    if (bytes == 0) { // holds nothing: nothing to wait for
        out.m_room = this;
        return out;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t ticket = m_nextTicket++;
    m_queue.push_back(ticket);
    // Called with the lock held on each way out once queued; a ticket left at the front would
    // block those behind it. Woken threads cannot look before the lock is free, so they see m_held
    // already updated.
    const auto leave = [&] {
        m_queue.erase(std::find(m_queue.begin(), m_queue.end(), ticket));
        // The one behind may fit now.
        m_changed.notify_all();
    };
    const bool brief = turn == Turn::Brief && bytes <= displayReadBytes();
    for (;;) {
        const std::uint64_t room = capacity();
        // Written as a subtraction because m_held + bytes could overflow; bytes <= room must be
        // tested first. With a room of 100 and 70 held, 10 passes (70 <= 90) and 50 waits (70 >
        // 50). Being tested before the call-off, a reservation that fits is granted even if its
        // flag is set.
        if ((brief || m_queue.front() == ticket) && bytes <= room && m_held <= room - bytes) {
            leave();
            m_held += bytes;
            m_peak = std::max(m_peak, m_held);
            out.m_room = this;
            out.m_bytes = bytes;
            return out;
        }
        // Refused at once, or when the room is lowered while it waits.
        if (bytes > room) {
            leave();
            out.m_refusal = refusalOf(bytes, what, room);
            return out;
        }
        if (callOff && callOff->load(std::memory_order_relaxed)) {
            leave();
            out.m_calledOff = true;
            out.m_refusal = what + ": called off while it waited for the memory room";
            return out;
        }
        // A call-off is a flag, set without a word to the room: looked at
        // again and again.
        m_changed.wait_for(lock, std::chrono::milliseconds(kCallOffPollMs));
    }
}

void MemoryRoom::giveBack(std::uint64_t bytes)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Clamped so that the unsigned count cannot wrap below zero.
        m_held -= std::min(bytes, m_held);
    }
    // Wakes all, since a single wake-up could reach a thread whose turn has not come.
    m_changed.notify_all();
}

MemoryRoom::Reservation::Reservation(Reservation &&other) noexcept
    : m_room(other.m_room)
    , m_bytes(other.m_bytes)
    , m_what(std::move(other.m_what))
    , m_refusal(std::move(other.m_refusal))
    , m_calledOff(other.m_calledOff)
{
    // The source is emptied so that its destructor gives nothing back; otherwise the bytes would
    // be returned twice.
    other.m_room = nullptr;
    other.m_bytes = 0;
}

MemoryRoom::Reservation &MemoryRoom::Reservation::operator=(Reservation &&other) noexcept
{
    if (this != &other) {
        // What this one held goes back before it takes over the other's bytes. Without the
        // self-check above, assigning to itself would lose the reservation.
        release();
        m_room = other.m_room;
        m_bytes = other.m_bytes;
        m_what = std::move(other.m_what);
        m_refusal = std::move(other.m_refusal);
        m_calledOff = other.m_calledOff;
        other.m_room = nullptr;
        other.m_bytes = 0;
    }
    return *this;
}

void MemoryRoom::Reservation::keepOnly(std::uint64_t bytes)
{
    if (!m_room || bytes >= m_bytes)
        return;
    // Holding 30 MiB, keepOnly of 10 MiB returns 20. Even keepOnly(0) leaves it granted, as m_room
    // stays set.
    m_room->giveBack(m_bytes - bytes);
    m_bytes = bytes;
}

void MemoryRoom::Reservation::release()
{
    if (m_room)
        m_room->giveBack(m_bytes);
    // Makes a second release, or the destructor after it, do nothing; granted() is false from here
    // on.
    m_room = nullptr;
    m_bytes = 0;
}
