#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// The memory the process reads pictures into, makes its ink pictures and
// draws its white layers in: one room for the whole process, sized once from
// what the machine can give (the memory it has available when the room is
// first asked, which the program does as it starts, less a reserve for the
// program, its windows and the system),
// and lowered where TRELVO_MEMORY_ROOM_MB is set. Every such work reserves
// what it will hold before it allocates it, and gives it back when it ends
// (its reservation ends). A reservation that does not fit while others hold
// the room waits for them, in the order asked (a brief one excepted, see
// Turn), until it fits or its call-off is set; one larger than the whole
// room is refused at once, by name, with the sizes. How many works run at
// once and which asked first then change when each runs, never how much the
// process holds.
//
// The room lives in a shared library of its own: the program, the layout
// library and the RIP engines (modules loaded with dlopen, which would each
// hold a copy of a static library's room) all reserve from the one.
//
// A work reserves all it holds at once: one that waits for a reservation
// while it holds another could wait for itself.
class MemoryRoom
{
public:
    class Reservation;

    // One setting: its environment variable, in MiB, and its default.
    struct Setting
    {
        const char *variable;
        std::uint64_t defaultMiB; // 0: none
        const char *what;
    };
    static constexpr Setting roomSetting()
    {
        return {"TRELVO_MEMORY_ROOM_MB", 0, "the most the process's memory room holds, below what the machine gives"};
    }
    static constexpr Setting displaySetting()
    {
        return {"TRELVO_DISPLAY_READ_MB", 384, "the most one read of a picture for display may hold"};
    }
    // Kept out of the room of what the machine has available: the program,
    // its windows and the system go on beside the works in the room.
    static constexpr std::uint64_t kReserveBytes = std::uint64_t(512) << 20;
    // How often a waiting reservation looks at its call-off.
    static constexpr int kCallOffPollMs = 10;

    // The room of the process.
    static MemoryRoom &process();
    // A room of its own, as if the machine gave machineBytes (tests of the
    // room itself).
    explicit MemoryRoom(std::uint64_t machineBytes);
    MemoryRoom(const MemoryRoom &) = delete;
    MemoryRoom &operator=(const MemoryRoom &) = delete;

    // When a reservation takes its turn. InOrder: after every one asked
    // before it. Brief: a read for display (no larger than
    // displayReadBytes(), given back as soon as it is read) goes as soon as
    // it fits, ahead of larger works waiting, so that a preview never waits
    // behind a RIP that waits for others; a larger one takes its turn in
    // order.
    enum class Turn { InOrder, Brief };

    // Reserves `bytes` for the work named `what` (a phrase such as "JPEG of
    // 9933 x 14043 pixels: its decode"), waiting while others hold the room.
    // Not granted when it is larger than the whole room (its refusal then
    // reads "<what> takes N bytes, more than the C bytes of the memory
    // room"), or when callOff is set before it fits.
    Reservation reserve(std::uint64_t bytes, const std::string &what, const std::atomic<bool> *callOff = nullptr,
                        Turn turn = Turn::InOrder);

    // The room's size now: what the machine gave, lowered by the setting.
    std::uint64_t capacity() const;
    // Why `bytes` for `what` could never be reserved (in the words reserve
    // refuses it with), before anything is asked; empty where they fit the
    // room.
    std::string neverFits(std::uint64_t bytes, const std::string &what) const;
    // The same beside `kept` bytes that `keeper` (such as "the pictures on
    // the page") holds for as long as it lasts: waiting for them would not
    // end while it waits.
    std::string neverFits(std::uint64_t bytes, const std::string &what, std::uint64_t kept,
                          const std::string &keeper) const;
    // What the machine gave when the room was made.
    std::uint64_t machineBytes() const { return m_machineBytes; }
    // What is reserved now, and the most since resetPeak().
    std::uint64_t held() const;
    std::uint64_t peakHeld() const;
    void resetPeak();
    // How many reservations wait for room now.
    int waiting() const;

    // The most one read of a picture for display (a preview, a thumbnail, a
    // cover) may hold: such a read is refused above it, whatever the room.
    static std::uint64_t displayReadBytes();
    // What the machine can give the room now: the memory available, less
    // kReserveBytes (half of it where that is less than twice the reserve),
    // within the limit of the process's control group.
    static std::uint64_t measureMachine();
    // A setting in bytes; its default where it is not set or not a whole
    // number of MiB.
    static std::uint64_t settingBytes(const Setting &setting);

private:
    friend class Reservation;
    void giveBack(std::uint64_t bytes);
    static std::string refusalOf(std::uint64_t bytes, const std::string &what, std::uint64_t capacity);

    const std::uint64_t m_machineBytes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_held = 0;
    std::uint64_t m_peak = 0;
    std::uint64_t m_nextTicket = 0;
    std::deque<std::uint64_t> m_queue; // tickets waiting, in the order asked
};

// What a work holds of the room, from its grant until it ends (or is
// released); movable, never copied. An empty one holds nothing.
class MemoryRoom::Reservation
{
public:
    Reservation() = default;
    ~Reservation() { release(); }
    Reservation(Reservation &&other) noexcept;
    Reservation &operator=(Reservation &&other) noexcept;
    Reservation(const Reservation &) = delete;
    Reservation &operator=(const Reservation &) = delete;

    bool granted() const { return m_room != nullptr; }
    explicit operator bool() const { return granted(); }
    std::uint64_t bytes() const { return m_bytes; }
    const std::string &what() const { return m_what; }
    // Why it was not granted; empty when it was.
    const std::string &refusal() const { return m_refusal; }
    // Not granted because its call-off was set while it waited.
    bool calledOff() const { return m_calledOff; }
    // Gives the bytes back now.
    void release();
    // Gives back what it holds above `bytes` (what the work keeps once it
    // is done with its buffers); holds on to it where it holds no more.
    void keepOnly(std::uint64_t bytes);

private:
    friend class MemoryRoom;
    MemoryRoom *m_room = nullptr;
    std::uint64_t m_bytes = 0;
    std::string m_what;
    std::string m_refusal;
    bool m_calledOff = false;
};
