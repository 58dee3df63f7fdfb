// The main window's axis toggles over its device handle: the jog keys, the
// jog buttons and the remote jog commands all move the axes through these.
#include "TrelvoPrinterClassic.h"

#include "AxisJog.h"

namespace {

bool toggle(AxisJog::Axis axis)
{
    const TrelvoPrinterClassic *window = TrelvoPrinterClassic::instance();
    return AxisJog::toggle(window ? window->deviceHandle() : 0, axis);
}

} // namespace

bool TrelvoPrinterClassic::RipXLeft()
{
    return toggle(AxisJog::XLeft);
}

bool TrelvoPrinterClassic::RipXRight()
{
    return toggle(AxisJog::XRight);
}

bool TrelvoPrinterClassic::RipYFront()
{
    return toggle(AxisJog::YFront);
}

bool TrelvoPrinterClassic::RipYBack()
{
    return toggle(AxisJog::YBack);
}

bool TrelvoPrinterClassic::RipZUp()
{
    return toggle(AxisJog::ZUp);
}

bool TrelvoPrinterClassic::RipZDown()
{
    return toggle(AxisJog::ZDown);
}
