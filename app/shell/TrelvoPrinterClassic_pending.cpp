// Placeholders: the main window's settings-page operations that the frame
// already wires before the settings pages of the window are built. Each
// body is a bridge, replaced when they are built; this file then goes.
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::onBtnPrintSetSaveClicked() {}
void TrelvoPrinterClassic::onBtnHeadStatusClicked() {}
void TrelvoPrinterClassic::onBtnFlashClicked() {}
void TrelvoPrinterClassic::onGXMarginChanged() {}
void TrelvoPrinterClassic::onGYMarginChanged() {}
void TrelvoPrinterClassic::onGZMarginChanged() {}
void TrelvoPrinterClassic::onGStepValueChanged(int value) { Q_UNUSED(value) }
void TrelvoPrinterClassic::onGDbDirValueChanged(int value) { Q_UNUSED(value) }
void TrelvoPrinterClassic::onGXSpeedChanged() {}
void TrelvoPrinterClassic::onGPrintDirChanged() {}
void TrelvoPrinterClassic::onGSelStationChanged(int index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onGYMarginEnableChanged() {}
void TrelvoPrinterClassic::onBtnTaskTableClicked() {}
void TrelvoPrinterClassic::onBtnHistoryTaskTableClicked() {}
void TrelvoPrinterClassic::onBtnSearchClicked() {}
void TrelvoPrinterClassic::onBtnChangeConfigClicked() {}
void TrelvoPrinterClassic::onBtnManualCutClicked() {}
void TrelvoPrinterClassic::onBtnLocationStartClicked() {}
void TrelvoPrinterClassic::onBtnF2GearSaveClicked() {}
void TrelvoPrinterClassic::onBtnTaskSetSaveClicked() {}
void TrelvoPrinterClassic::onBtnSingleTaskSetClicked() {}
void TrelvoPrinterClassic::onRioValueChanged() {}
void TrelvoPrinterClassic::onMaterialValueChanged(int index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onBtnLoginClicked() {}
void TrelvoPrinterClassic::onBtnImagePreviewPathClicked() {}
void TrelvoPrinterClassic::onBtnNetworkInfoSetClicked() {}
