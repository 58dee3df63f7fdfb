#include "MemoryRoom.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

using trelvo::test::ScopedVariable;
using trelvo::test::waitUntil;

constexpr std::uint64_t kMiB = std::uint64_t(1) << 20;

// A reservation asked on a thread of its own, which a row waits for; called
// off when the row ends, so that a row that fails never leaves it waiting.
struct Asked
{
    std::shared_ptr<std::atomic<bool>> callOff = std::make_shared<std::atomic<bool>>(false);
    std::future<MemoryRoom::Reservation> result;
    Asked(MemoryRoom &room, std::uint64_t bytes, const std::string &what,
          MemoryRoom::Turn turn = MemoryRoom::Turn::InOrder)
    {
        const auto flag = callOff;
        result = std::async(std::launch::async,
                            [&room, bytes, what, flag, turn] { return room.reserve(bytes, what, flag.get(), turn); });
    }
    Asked(Asked &&) = default;
    ~Asked()
    {
        if (!callOff)
            return;
        *callOff = true;
        // One the call-off did not end is left to itself (and fails its
        // row) instead of holding the test.
        if (result.valid() && !ended())
            new std::future<MemoryRoom::Reservation>(std::move(result));
    }
    bool ended(std::chrono::milliseconds within = std::chrono::seconds(20))
    {
        return result.wait_for(within) == std::future_status::ready;
    }
};

Asked ask(MemoryRoom &room, std::uint64_t bytes, const std::string &what)
{
    return Asked(room, bytes, what);
}

// As ask, once the reservation waits: it joined the ones waiting and found
// that it does not fit (both under the room's lock).
Asked askWaiting(MemoryRoom &room, std::uint64_t bytes, const std::string &what)
{
    const int before = room.waiting();
    Asked asked(room, bytes, what);
    EXPECT_TRUE(waitUntil([&] { return room.waiting() == before + 1; })) << what << " does not wait";
    return asked;
}

} // namespace

// What a reservation is granted or told, asked of a room of 100 MiB with
// 60 MiB held: within what is free it is granted at once; larger than the
// whole room it is refused at once, by name, with the sizes; at its end its
// bytes come back.
TEST(MemoryRoom, AReservationIsGrantedWithinTheRoomAndRefusedByNameBeyondIt)
{
    const struct
    {
        const char *name;
        std::uint64_t bytes;
        bool granted;
        std::string refusal;
    } rows[] = {
        {"what is free", 40 * kMiB, true, ""},
        {"nothing", 0, true, ""},
        {"more than the whole room", 100 * kMiB + 1, false,
         "JPEG of 30000 x 30000 pixels: its decode takes 104857601 bytes, more than the 104857600 bytes of the "
         "memory room"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MemoryRoom room(100 * kMiB);
        const MemoryRoom::Reservation first = room.reserve(60 * kMiB, "the first");
        ASSERT_TRUE(first.granted());
        {
            // Never left waiting: either way it is told at once.
            Asked asked = ask(room, row.bytes, "JPEG of 30000 x 30000 pixels: its decode");
            ASSERT_TRUE(asked.ended());
            const MemoryRoom::Reservation r = asked.result.get();
            EXPECT_EQ(r.granted(), row.granted);
            EXPECT_EQ(r.refusal(), row.refusal);
            EXPECT_EQ(room.held(), 60 * kMiB + (row.granted ? row.bytes : 0));
        }
        EXPECT_EQ(room.held(), 60 * kMiB);
    }
}

// The room is what the machine gives, lowered by its setting, never raised
// by it; a reservation refused for a room so lowered names that room.
TEST(MemoryRoom, ItsSettingLowersTheRoomTheMachineGives)
{
    const struct
    {
        const char *name;
        const char *setting; // null: not set
        std::uint64_t capacity;
    } rows[] = {
        {"not set", nullptr, 64 * kMiB},
        {"lower", "16", 16 * kMiB},
        {"higher", "4096", 64 * kMiB},
        {"not a number", "lots", 64 * kMiB},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<ScopedVariable> set;
        if (row.setting)
            set = std::make_unique<ScopedVariable>(MemoryRoom::roomSetting().variable, row.setting);
        MemoryRoom room(64 * kMiB);
        EXPECT_EQ(room.capacity(), row.capacity);
        Asked over = ask(room, row.capacity + 1, "one byte more");
        ASSERT_TRUE(over.ended());
        EXPECT_FALSE(over.result.get().granted());
        Asked all = ask(room, row.capacity, "all of it");
        ASSERT_TRUE(all.ended());
        EXPECT_TRUE(all.result.get().granted());
    }
}

// A reservation that does not fit while others hold the room waits until
// it fits, and reservations are granted in the order asked: a small one
// asked behind a large one that waits waits too, so that a stream of small
// reads never keeps a large one out. A reservation that can no longer ever
// fit (the room lowered while it waits) is refused.
TEST(MemoryRoom, AReservationThatDoesNotFitWaitsInTheOrderAsked)
{
    MemoryRoom room(100 * kMiB);
    MemoryRoom::Reservation held = room.reserve(70 * kMiB, "the ink picture");
    Asked large = askWaiting(room, 50 * kMiB, "the large read");
    // It would fit now, but waits behind the large one.
    Asked small = askWaiting(room, 10 * kMiB, "the small read");
    EXPECT_EQ(room.held(), 70 * kMiB);
    held.release();
    ASSERT_TRUE(large.ended());
    ASSERT_TRUE(small.ended());
    const MemoryRoom::Reservation largeGot = large.result.get();
    const MemoryRoom::Reservation smallGot = small.result.get();
    EXPECT_TRUE(largeGot.granted());
    EXPECT_TRUE(smallGot.granted());
    EXPECT_EQ(room.held(), 60 * kMiB);
    EXPECT_EQ(room.peakHeld(), 70 * kMiB);

    Asked beyond = askWaiting(room, 80 * kMiB, "the white layers");
    const ScopedVariable lowered(MemoryRoom::roomSetting().variable, "64");
    ASSERT_TRUE(beyond.ended());
    const MemoryRoom::Reservation beyondGot = beyond.result.get();
    EXPECT_FALSE(beyondGot.granted());
    EXPECT_EQ(beyondGot.refusal(),
              "the white layers takes 83886080 bytes, more than the 67108864 bytes of the memory room");
    EXPECT_EQ(room.waiting(), 0);
}

// A brief reservation (a read for display) that fits the room goes at once,
// ahead of a larger one waiting for it (a preview waited 23.9 s behind a RIP
// waiting so); one larger than a read for display may hold (8 MiB set here)
// takes its turn in the order asked.
TEST(MemoryRoom, ABriefReservationThatFitsGoesAheadOfALargerOneWaiting)
{
    const ScopedVariable display(MemoryRoom::displaySetting().variable, "8");
    const struct
    {
        const char *name;
        std::uint64_t bytes;
        bool atOnce;
    } rows[] = {
        {"a preview of 6 MiB", 6 * kMiB, true},
        {"a read of 10 MiB", 10 * kMiB, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        MemoryRoom room(100 * kMiB);
        MemoryRoom::Reservation held = room.reserve(70 * kMiB, "the ink picture");
        Asked large = askWaiting(room, 50 * kMiB, "the RIP");
        Asked brief(room, row.bytes, row.name, MemoryRoom::Turn::Brief);
        if (row.atOnce) {
            ASSERT_TRUE(brief.ended());
            EXPECT_EQ(room.held(), 70 * kMiB + row.bytes);
            EXPECT_EQ(room.waiting(), 1);
        } else {
            EXPECT_TRUE(waitUntil([&] { return room.waiting() == 2; }));
            EXPECT_FALSE(brief.ended(std::chrono::milliseconds(0)));
        }
        held.release();
        ASSERT_TRUE(large.ended());
        ASSERT_TRUE(brief.ended());
        EXPECT_TRUE(large.result.get().granted());
        EXPECT_TRUE(brief.result.get().granted());
    }
}

// A wait ends when its call-off is set (the work is called off, or the
// program ends): not granted, said so, and the one waiting behind it goes
// on in its place.
TEST(MemoryRoom, ACallOffEndsAWait)
{
    MemoryRoom room(100 * kMiB);
    MemoryRoom::Reservation held = room.reserve(90 * kMiB, "the ink picture");
    Asked first = askWaiting(room, 50 * kMiB, "the preview");
    Asked behind = askWaiting(room, 10 * kMiB, "the thumbnail");
    *first.callOff = true;
    ASSERT_TRUE(first.ended());
    const MemoryRoom::Reservation got = first.result.get();
    EXPECT_FALSE(got.granted());
    EXPECT_TRUE(got.calledOff());
    EXPECT_EQ(got.refusal(), "the preview: called off while it waited for the memory room");
    ASSERT_TRUE(behind.ended());
    EXPECT_TRUE(behind.result.get().granted());
    EXPECT_EQ(room.held(), 90 * kMiB);
}

// A reservation moved on is given back once, by its last holder.
TEST(MemoryRoom, AMovedReservationIsGivenBackOnce)
{
    MemoryRoom room(100 * kMiB);
    MemoryRoom::Reservation kept;
    {
        MemoryRoom::Reservation made = room.reserve(30 * kMiB, "the ink picture");
        MemoryRoom::Reservation moved(std::move(made));
        kept = std::move(moved);
        MemoryRoom::Reservation other = room.reserve(20 * kMiB, "the white layer");
        other = std::move(kept);
        EXPECT_EQ(room.held(), 30 * kMiB);
        kept = std::move(other);
    }
    EXPECT_EQ(room.held(), 30 * kMiB);
    EXPECT_EQ(kept.bytes(), 30 * kMiB);
    kept.release();
    EXPECT_EQ(room.held(), 0u);
}

// The room is one for the process: two modules loaded with dlopen, as the
// RIP engines are, and the program that loads them reserve from the same
// room. What one holds the other sees, and a reservation through one waits
// for what the other holds.
TEST(MemoryRoom, ModulesLoadedIntoTheProcessReserveFromItsOneRoom)
{
    const ScopedVariable setting(MemoryRoom::roomSetting().variable, "4");
    void *a = dlopen(ROOM_PROBE_A, RTLD_NOW | RTLD_LOCAL);
    void *b = dlopen(ROOM_PROBE_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(a, nullptr) << dlerror();
    ASSERT_NE(b, nullptr) << dlerror();
    using Reserve = bool (*)(std::uint64_t);
    using Release = void (*)();
    using Held = std::uint64_t (*)();
    const auto reserveA = reinterpret_cast<Reserve>(dlsym(a, "roomProbeReserve"));
    const auto releaseA = reinterpret_cast<Release>(dlsym(a, "roomProbeRelease"));
    const auto heldB = reinterpret_cast<Held>(dlsym(b, "roomProbeHeld"));
    const auto reserveB = reinterpret_cast<Reserve>(dlsym(b, "roomProbeReserve"));
    const auto releaseB = reinterpret_cast<Release>(dlsym(b, "roomProbeRelease"));
    ASSERT_TRUE(reserveA && releaseA && heldB && reserveB && releaseB);

    ASSERT_TRUE(reserveA(3 * kMiB));
    EXPECT_EQ(heldB(), 3 * kMiB);
    EXPECT_EQ(MemoryRoom::process().held(), 3 * kMiB);
    std::future<bool> throughB = std::async(std::launch::async, [&] { return reserveB(2 * kMiB); });
    ASSERT_TRUE(waitUntil([] { return MemoryRoom::process().waiting() == 1; }));
    EXPECT_EQ(throughB.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    releaseA();
    ASSERT_EQ(throughB.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(throughB.get());
    EXPECT_EQ(MemoryRoom::process().held(), 2 * kMiB);
    releaseB();
    EXPECT_EQ(MemoryRoom::process().held(), 0u);
    dlclose(b);
    dlclose(a);
}
