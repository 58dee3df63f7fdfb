#pragma once
#include <QRect>

// Dialog units of the tool's forms to pixels ("MS Shell Dlg" 9: base units 7 x 15).
inline QRect dialogUnits(int x, int y, int w, int h)
{
    return QRect(x * 7 / 4, y * 15 / 8, w * 7 / 4, h * 15 / 8);
}
