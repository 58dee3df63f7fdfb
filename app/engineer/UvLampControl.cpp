/*
 * Reads the carriage position, derives lamp distances from it and writes the lamp test patterns.
 * The caller keeps the start position and the test state, as nothing is stored here.
 */
#include "UvLampControl.h"

#include "DeviceCommand.h"

#include <cmath>

std::optional<double> UvLampControl::xPosition(TLHANDLE handle)
{
    if (!DeviceCommand::isValid(handle))
        return std::nullopt;
    int unused = 0;
    double x = 0;
    if (tlGetXPos(handle, &unused, &x) != 0)
        return std::nullopt;
    return x;
}

double UvLampControl::leftDistance(const TL_PRINTER_CONFIG &record, double x)
{
    const TL_MARGIN_CONFIG &margin = record.stCommonConfig.stMarginConfig;
    // With an offset of 10, a margin of 50 and x at 42, the distance is 18.
    return margin.fXMarginOffset + margin.fX1Margin - x;
}

double UvLampControl::betweenDistance(double x, double startX)
{
    return std::fabs(x - startX);
}

void UvLampControl::writeTest(TLHANDLE handle, bool left, bool state)
{
    const Pattern p = pattern(state);
    tlWriteUint(handle, left ? TL_REG_UV_LEFT_A : TL_REG_UV_RIGHT_A, &p.first);
    tlWriteUint(handle, left ? TL_REG_UV_LEFT_B : TL_REG_UV_RIGHT_B, &p.second);
}
