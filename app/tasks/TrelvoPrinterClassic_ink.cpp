// The main window's side of its own ink counter (InkCounterHost runs it).
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::onInkCountFinished()
{
    // Queued after the count ended: the counter is idle while it is read.
    TLInkCountControl *counter = m_inkCounter->counter();
    counter->getInkResult(&m_inkCountResult);
    counter->getTask(&m_inkCountTask);
}
