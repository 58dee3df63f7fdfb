/*
 * Limits a stored page size to the allowed range and keeps fractions through an untouched dialog
 * field.
 */
#include "CanvasPageSize.h"

#include <QtGlobal>

QSizeF CanvasPageSize::fromStored(int widthMM, int heightMM)
{
    return QSizeF(qBound(kMinMM, double(widthMM), kMaxMM), qBound(kMinMM, double(heightMM), kMaxMM));
}

// A 100.4 mm page shown as 100 stays 100.4 when 100 comes back.
double CanvasPageSize::taken(double pageMM, double shownMM, double enteredMM)
{
    return enteredMM == shownMM ? pageMM : enteredMM;
}
