#pragma once

// The two mirror flags of an item, as the mirror commands keep them.
struct MirrorFlags
{
    bool horizontal = false;
    bool vertical = false;
};

// Sets both flags of an image or a text, horizontal first.
template <class Item>
void applyMirror(Item *item, const MirrorFlags &m)
{
    item->setMirrorHorizontal(m.horizontal);
    item->setMirrorVertical(m.vertical);
}
