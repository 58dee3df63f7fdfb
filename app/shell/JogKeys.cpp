#include "JogKeys.h"

namespace {

struct Row
{
    int key;
    JogKeys::Jog jog;
    unsigned movingBit; // status word bit while the axis runs that way
};

constexpr Row kRows[] = {
    {Qt::Key_Left, JogKeys::XLeft, 0x40},    {Qt::Key_PageUp, JogKeys::ZUp, 0x200},
    {Qt::Key_PageDown, JogKeys::ZDown, 0x400}, {Qt::Key_Up, JogKeys::YFront, 0x80},
    {Qt::Key_Down, JogKeys::YBack, 0x100},   {Qt::Key_Right, JogKeys::XRight, 0x20},
};
static_assert(sizeof kRows / sizeof kRows[0] == 6, "one row per jog");

const Row *rowForKey(int key)
{
    for (const Row &row : kRows)
        if (row.key == key)
            return &row;
    return nullptr;
}

} // namespace

JogKeys::Jog JogKeys::forPress(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag says where the arrow is, not which modifier is held.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return NoJog;
    const Row *row = rowForKey(key);
    return row ? row->jog : NoJog;
}

JogKeys::Jog JogKeys::forRelease(int key, unsigned status)
{
    const Row *row = rowForKey(key);
    return row && (status & row->movingBit) ? row->jog : NoJog;
}
