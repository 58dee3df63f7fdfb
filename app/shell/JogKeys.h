#pragma once
#include <Qt>

// Keyboard jogging: Ctrl with an arrow key or Page Up/Down runs an axis for
// as long as the key is held. Which key starts which jog, and which key's
// release stops it given the device's function status word.
class JogKeys
{
public:
    // 0 none; 1 X left, 2 Z up, 3 Z down, 4 Y front, 5 Y back, 6 X right.
    enum Jog { NoJog = 0, XLeft, ZUp, ZDown, YFront, YBack, XRight };

    // The jog a press starts: only with exactly Ctrl held; none otherwise.
    static Jog forPress(int key, Qt::KeyboardModifiers modifiers);
    // The jog whose move a release of key stops: the key's axis when its
    // moving bit is set in the status word (modifiers do not count).
    static Jog forRelease(int key, unsigned status);
};
