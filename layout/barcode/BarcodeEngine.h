#pragma once
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// Barcodes and 2-D symbols drawn as vectors: the symbology numbers are the
// encoder's own, passed through unchanged.
namespace BarcodeEngine {

// Encodes data (as UTF-8) and draws the symbol in the foreground colour,
// fitted into target keeping its proportions and centred (at the encoder's
// own coordinates when target is null or empty). reserveTextSpace leaves 15 %
// more room below a symbol whose text is hidden. False, with the reason in
// lastError(), when the data cannot be encoded; nothing is drawn then.
bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QRectF &target,
                     const QColor &foreground, const QColor &background, double scale, bool showText,
                     bool reserveTextSpace);
bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &foreground,
                     const QColor &background, double scale, bool showText, bool reserveTextSpace);

// Rows and width in modules of the symbol for data; aspect is set to 1.
bool getBarcodeSize(int symbology, const QString &data, int &rows, int &width, double &aspect, double scale);

// The reason of the last failure; empty after a success.
QString lastError();

} // namespace BarcodeEngine
