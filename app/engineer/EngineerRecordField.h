/*
 * Lets code handle numeric fields of different types in the printer record through one pair of
 * calls that speak double. REC_FIELD takes a field's offset and kind from its declaration, and
 * read() and write() use them to find the bytes and convert. A double holds every 32-bit whole
 * number exactly, so whole fields lose nothing on the way. Values should be checked against min(),
 * max() and isWhole() before write(), which checks nothing itself.
 */
#pragma once
#include "TrelvoPrinter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

// One field of the configuration record, by its byte offset and kind, read
// and written as a double; the pages' tables name fields with REC_FIELD.
struct RecordField
{
    enum Kind { U32, I32, U16, Double, Float, Byte };

    std::size_t offset;
    Kind kind;

    template <class T>
    static constexpr Kind kindOf()
    {
        if constexpr (std::is_same_v<T, uint32_t>)
            return U32;
        else if constexpr (std::is_same_v<T, int32_t>)
            return I32;
        else if constexpr (std::is_same_v<T, uint16_t>)
            return U16;
        else if constexpr (std::is_same_v<T, double>)
            return Double;
        else if constexpr (std::is_same_v<T, float>)
            return Float;
        else {
            // The condition depends on T, so it stops the build only when a field of an
            // unsupported type, such as a whole array, is named. bool and uint8_t share the
            // one-byte kind.
            static_assert(std::is_same_v<T, bool> || std::is_same_v<T, uint8_t>, "a field of another kind");
            return Byte;
        }
    }

    bool isWhole() const { return kind != Double && kind != Float; }

    // The range a value of the field can take.
    double min() const
    {
        switch (kind) {
        case I32: return std::numeric_limits<int32_t>::min();
        // The negated maximum is needed because numeric_limits<double>::min() is the smallest
        // positive normal value, not the lowest one. The same holds for float.
        case Double: return -std::numeric_limits<double>::max();
        case Float: return -std::numeric_limits<float>::max();
        default: return 0;
        }
    }
    double max() const
    {
        switch (kind) {
        case U32: return std::numeric_limits<uint32_t>::max();
        case I32: return std::numeric_limits<int32_t>::max();
        case U16: return std::numeric_limits<uint16_t>::max();
        case Double: return std::numeric_limits<double>::max();
        case Float: return std::numeric_limits<float>::max();
        case Byte: return 255;
        }
        return 0;
    }

    double read(const TL_PRINTER_CONFIG &record) const
    {
        const auto *at = reinterpret_cast<const unsigned char *>(&record) + offset;
        switch (kind) {
        case U32: return get<uint32_t>(at);
        case I32: return get<int32_t>(at);
        case U16: return get<uint16_t>(at);
        case Double: return get<double>(at);
        case Float: return get<float>(at);
        case Byte: return *at;
        }
        return 0;
    }

    // value must lie in min()..max() (whole for the whole kinds).
    void write(TL_PRINTER_CONFIG &record, double value) const
    {
        auto *at = reinterpret_cast<unsigned char *>(&record) + offset;
        // The casts to whole types cut a fraction, and a value outside the target's range has no
        // defined result. A Float field rounds, so 0.1 does not read back as exactly the same
        // double.
        switch (kind) {
        case U32: put(at, static_cast<uint32_t>(value)); break;
        case I32: put(at, static_cast<int32_t>(value)); break;
        case U16: put(at, static_cast<uint16_t>(value)); break;
        case Double: put(at, value); break;
        case Float: put(at, static_cast<float>(value)); break;
        case Byte: *at = static_cast<unsigned char>(value); break;
        }
    }

    // The not-used marker of the cleaning page: -1 (all bits set for the
    // unsigned fields), -1.0 for the floating ones.
    bool isMarker(const TL_PRINTER_CONFIG &record) const
    {
        const double v = read(record);
        // An all-ones uint32_t is read as 4294967295, not -1, so that kind needs its own
        // comparison. Both markers are exact in a double, which makes == reliable here.
        return kind == U32 ? v == double(std::numeric_limits<uint32_t>::max()) : v == -1.0;
    }

private:
    template <class T>
    static T get(const unsigned char *at)
    {
        T v;
        // Copying the bytes avoids reading through a cast pointer, which would break the
        // language's aliasing rules and could be misaligned in a packed record.
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    template <class T>
    static void put(unsigned char *at, T v)
    {
        std::memcpy(at, &v, sizeof v);
    }
};

// The reference is stripped because an array element such as nHeadAVolt[0] yields a reference
// type, which kindOf() would not match. The declval expression is never evaluated, so no record is
// created.
#define REC_FIELD(member)                                                                           \
    RecordField                                                                                     \
    {                                                                                               \
        offsetof(TL_PRINTER_CONFIG, member),                                                        \
            RecordField::kindOf<std::remove_cv_t<std::remove_reference_t<decltype(                  \
                std::declval<TL_PRINTER_CONFIG &>().member)>>>()                                    \
    }
