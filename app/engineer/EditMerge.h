#pragma once
#include <cstddef>
#include <cstdint>

// A page's edits onto a record read fresh: the page keeps what it showed
// (its controls collected onto the record it was filled from) and what it
// holds now (collected the same way); the bytes where the two differ are
// the page's edits, and only they go onto the fresh record, so a value
// another road stored meanwhile stays. Records and blocks keep their fields
// within aligned 8-byte units: a unit both the page and the other road
// changed in the same bytes is the page's whole (the same field, the page's
// value is the newer intent); a unit they changed in other bytes takes each
// one's bytes.
class EditMerge
{
public:
    static void apply(uint8_t *fresh, const uint8_t *shown, const uint8_t *edited, std::size_t length);
    // Whether edited holds any edit of shown.
    static bool edits(const uint8_t *shown, const uint8_t *edited, std::size_t length);

    template <class T>
    static void apply(T &fresh, const T &shown, const T &edited)
    {
        apply(reinterpret_cast<uint8_t *>(&fresh), reinterpret_cast<const uint8_t *>(&shown),
              reinterpret_cast<const uint8_t *>(&edited), sizeof(T));
    }
    template <class T>
    static bool edits(const T &shown, const T &edited)
    {
        return edits(reinterpret_cast<const uint8_t *>(&shown), reinterpret_cast<const uint8_t *>(&edited),
                     sizeof(T));
    }

    static constexpr std::size_t kUnit = 8;
};
