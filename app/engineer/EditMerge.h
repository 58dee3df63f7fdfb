#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A page's edits onto a record read fresh, field by field. The page keeps
// the record it was filled from (base), what its controls gave collected
// onto it then (shown) and what they give now (edited). A field where
// edited differs from shown is the operator's edit: it is stored as typed.
// Every other field keeps the fresh record's value, so what another road
// stored meanwhile stays. A field is never mixed: an edited field another
// road changed too (fresh differs from base) is a clash, and the operator's
// value is stored whole.
class EditMerge
{
public:
    // A field: its bytes and, for a bit field of a board word, its bits
    // (little-endian over the first four bytes; wider fields are whole).
    struct Field
    {
        std::size_t offset;
        std::size_t size;
        uint32_t bits = 0xFFFFFFFFu;
    };
    using Fields = std::vector<Field>;

    // Stores the edits onto fresh; returns the clashes (fresh held another
    // road's value in them, now replaced by the operator's).
    static Fields apply(uint8_t *fresh, const uint8_t *base, const uint8_t *shown, const uint8_t *edited,
                        std::size_t length, const Fields &fields);
    // Copies from into to in every field the operator edited.
    static void takeEdited(uint8_t *to, const uint8_t *from, const uint8_t *shown, const uint8_t *edited,
                           std::size_t length, const Fields &fields);
    // Whether the field holds the same value in a and b.
    static bool same(const uint8_t *a, const uint8_t *b, const Field &field);
    // The field's value as an unsigned number (fields of up to 8 bytes),
    // shifted down to its lowest bit.
    static uint64_t value(const uint8_t *record, const Field &field);

    template <class T>
    static Fields apply(T &fresh, const T &base, const T &shown, const T &edited, const Fields &fields)
    {
        return apply(bytes(fresh), bytes(base), bytes(shown), bytes(edited), sizeof(T), fields);
    }
    template <class T>
    static void takeEdited(T &to, const T &from, const T &shown, const T &edited, const Fields &fields)
    {
        takeEdited(bytes(to), bytes(from), bytes(shown), bytes(edited), sizeof(T), fields);
    }

private:
    template <class T>
    static uint8_t *bytes(T &v)
    {
        return reinterpret_cast<uint8_t *>(&v);
    }
    template <class T>
    static const uint8_t *bytes(const T &v)
    {
        return reinterpret_cast<const uint8_t *>(&v);
    }
};
