// Placeholders: where the main window builds the layout canvas in
// widget_canvas with its View menu and shortcuts, and the layout page's
// operations the frame already wires. The canvas and the floating tool bar
// stay null until the layout page is built; this file then goes.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::initCanvasHost() {}
void TrelvoPrinterClassic::initCanvasShortcuts() {}
void TrelvoPrinterClassic::setFloatingToolBarVisible(bool visible) { Q_UNUSED(visible) }
void TrelvoPrinterClassic::reloadFloatingToolBarStyle() {}
void TrelvoPrinterClassic::retranslateFloatingToolBar() {}

void TrelvoPrinterClassic::onTBtnRipLayoutClicked()
{
    showContentPage(ui->page_RipLayout, ui->btn_RipLayout);
}

void TrelvoPrinterClassic::onAddImage() {}
void TrelvoPrinterClassic::onAddText() {}
void TrelvoPrinterClassic::onAddBarcode() {}
void TrelvoPrinterClassic::onAutoLayout() {}
void TrelvoPrinterClassic::onSplit() {}
void TrelvoPrinterClassic::onDelete() {}
void TrelvoPrinterClassic::onMatrix() {}
void TrelvoPrinterClassic::onCanvasSize() {}
void TrelvoPrinterClassic::onExportTIFF() {}
void TrelvoPrinterClassic::onPrintCanvasClicked() {}
void TrelvoPrinterClassic::onCanvasRipSetClicked() {}
