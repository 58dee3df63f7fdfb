#pragma once
#include "MemoryRoom.h"

#include <atomic>
#include <cstdint>
#include <memory>

// What a picture read for the page holds of the process's memory room: its
// read's reservation, kept to what the picture holds once read (its pixels,
// its separations, its screen copies and their colour previews) for as long
// as an image shows those pixels: shared by the copies of an image, which
// share its pixels, it goes with the last of them (removed for good, the
// page cleared, another layout opened). Counted in the account of the page
// that read it, so that the page's next reads are judged beside it: a read
// waiting for what the page itself keeps would wait for ever.
class PictureHold
{
public:
    using Account = std::atomic<std::uint64_t>;
    // Who keeps an account's bytes, in the words a refusal beside them
    // names them with.
    static constexpr const char *kKeepers = "the pictures of the page (placed, copied or kept for Undo) keep";

    PictureHold(MemoryRoom::Reservation reservation, std::shared_ptr<Account> account);
    ~PictureHold();
    PictureHold(const PictureHold &) = delete;
    PictureHold &operator=(const PictureHold &) = delete;

    std::uint64_t bytes() const { return m_reservation.bytes(); }

private:
    MemoryRoom::Reservation m_reservation;
    std::shared_ptr<Account> m_account;
};
