#pragma once

// Whether the desktop composes windows (a compositing manager runs), so that
// a window's opacity shows as translucency. Without one, a translucent window
// is drawn opaque.
class DesktopCompositing
{
public:
    static bool isActive();
};
