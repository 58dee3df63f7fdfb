// Placeholders: the layout page's operations that need the canvas's page
// export, outline display and layout documents, which the canvas does not
// offer yet. This file goes once it does.
#include "TrelvoPrinterClassic.h"

void TrelvoPrinterClassic::onExportTIFF() {}
void TrelvoPrinterClassic::onPrintCanvasClicked() {}
void TrelvoPrinterClassic::onCanvasRipSetClicked() {}
void TrelvoPrinterClassic::onOutLinePreview() {}
void TrelvoPrinterClassic::onOpenDocument() {}
void TrelvoPrinterClassic::onSaveDocument() {}
bool TrelvoPrinterClassic::writeLayout(const QString &path)
{
    Q_UNUSED(path)
    return false;
}
