/*
 * Compares and copies fields as masked bytes of a record, with no knowledge of the record's type.
 * apply() and takeEdited() share one test of what counts as an edit, shown against edited, and
 * differ in where the stored value comes from. Fields that reach past the given length are skipped
 * by both.
 */
#include "EditMerge.h"

namespace {

// For bits 0x00000100 this gives 0x00 for byte 0 and 0x01 for byte 1; from the fifth byte on a
// field is whole.
uint8_t fieldByteBits(const EditMerge::Field &field, std::size_t i)
{
    return i < 4 ? static_cast<uint8_t>(field.bits >> (8 * i)) : 0xFF;
}

bool fieldInside(const EditMerge::Field &field, std::size_t length)
{
    // Written as a subtraction because offset + size could wrap; the first test keeps length -
    // offset from wrapping in turn.
    return field.offset <= length && field.size <= length - field.offset;
}

bool fieldEdited(const uint8_t *shown, const uint8_t *edited, const EditMerge::Field &field)
{
    return !EditMerge::same(shown, edited, field);
}

void copyFieldBits(uint8_t *to, const uint8_t *from, const EditMerge::Field &field)
{
    for (std::size_t i = 0; i < field.size; ++i) {
        const uint8_t bits = fieldByteBits(field, i);
        uint8_t &b = to[field.offset + i];
        // Bits outside the mask stay: 0xF0 in the target, mask 0x0F and source 0x35 give 0xF5.
        b = static_cast<uint8_t>((b & ~bits) | (from[field.offset + i] & bits));
    }
}

} // namespace

bool EditMerge::same(const uint8_t *a, const uint8_t *b, const Field &field)
{
    for (std::size_t i = 0; i < field.size; ++i) {
        const uint8_t bits = fieldByteBits(field, i);
        if ((a[field.offset + i] & bits) != (b[field.offset + i] & bits))
            return false;
    }
    return true;
}

uint64_t EditMerge::value(const uint8_t *record, const Field &field)
{
    uint64_t v = 0;
    for (std::size_t i = 0; i < field.size && i < 8; ++i)
        v |= uint64_t(record[field.offset + i] & fieldByteBits(field, i)) << (8 * i);
    // The mask and the value shift down together until the mask's lowest set bit is at bit 0: with
    // bits 0x0C a byte of 0x0B is masked to 0x08 and comes out as 2. The test for zero ends the
    // loop for an empty mask.
    uint64_t low = field.size <= 4 ? field.bits : ~uint64_t(0);
    while (low != 0 && (low & 1) == 0) {
        low >>= 1;
        v >>= 1;
    }
    return v;
}

EditMerge::Fields EditMerge::apply(uint8_t *fresh, const uint8_t *base, const uint8_t *shown,
                                   const uint8_t *editedBytes, std::size_t length, const Fields &fields)
{
    Fields clashes;
    for (const Field &field : fields) {
        if (!fieldInside(field, length) || !fieldEdited(shown, editedBytes, field))
            continue;
        // This has to be asked before the copy below overwrites fresh. With base 5 and fresh 7, an
        // edit to 9 is a clash, while an edit to 7 is none, as both sides agree.
        if (!same(fresh, base, field) && !same(fresh, editedBytes, field))
            clashes.push_back(field);
        copyFieldBits(fresh, editedBytes, field);
    }
    return clashes;
}

// The edit test looks at shown and editedBytes, but the bytes copied come from the separate record
// from, which may hold other values.
void EditMerge::takeEdited(uint8_t *to, const uint8_t *from, const uint8_t *shown, const uint8_t *editedBytes,
                           std::size_t length, const Fields &fields)
{
    for (const Field &field : fields)
        if (fieldInside(field, length) && fieldEdited(shown, editedBytes, field))
            copyFieldBits(to, from, field);
}
