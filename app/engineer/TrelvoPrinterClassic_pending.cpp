// Placeholder: where the main window opens its engineering window (after
// the login). The window member stays null until the engineering page is
// built; this file then goes.
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::openEngineerSetWidget() {}
