// Placeholders: the task settings page's operations, built with the task
// display they stand on. This file then goes.
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::onBtnTaskSetSaveClicked() {}
void TrelvoPrinterClassic::onBtnSingleTaskSetClicked() {}
void TrelvoPrinterClassic::onRioValueChanged() {}
