#include "SheetBook.h"

#include <cmath>
#include <cstdio>

std::string numberText(double value)
{
    char buf[48];
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}
