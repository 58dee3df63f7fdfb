/*
 * Encodes data with zint and either draws the symbol through a QPainter or reports its size in
 * modules. For drawing, the encoder yields a list of shapes, vectorBounds measures them, the
 * painter is scaled and centred to fit the target, and drawVector paints them in the encoder's own
 * coordinates. The size query stops after encoding. Both paths share createSymbol and leave the
 * reason of a failure in one file-wide string, which each call clears at its start, so it has to
 * be read before the next call.
 */
#include "BarcodeEngine.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <zint.h>
#if defined(__has_include)
#if __has_include(<zintconfig.h>)
#include <zintconfig.h>
#endif
#endif

#include <algorithm>
#include <cstdio>
#include <memory>

// The gap between a symbol and its text is settable from zint 2.12 on; the
// 2.11 that Debian ships keeps its own.
#if defined(ZINT_VERSION_MAJOR) && defined(ZINT_VERSION_MINOR) &&                                                      \
    (ZINT_VERSION_MAJOR > 2 || (ZINT_VERSION_MAJOR == 2 && ZINT_VERSION_MINOR >= 12))
#define PLATE_ZINT_HAS_TEXT_GAP 1
#endif

namespace BarcodeEngine {

namespace {

QString g_lastError;

constexpr int kDataMatrix = 71;
// Goes into option_3 and keeps Data Matrix symbols to the square sizes.
constexpr int kDataMatrixSquare = 100;
// zint's codes below this are warnings: the symbol is still usable, so they do not count as
// failure.
constexpr int kZintFirstError = 5;

// Deleting the symbol also frees its vector, so no pointer into the vector may outlive the Symbol.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Returns an empty Symbol, with the error text already set, when zint cannot allocate one.
Symbol createSymbol(int symbology, double scale)
{
    Symbol s(ZBarcode_Create());
    if (!s) {
        g_lastError = QStringLiteral("ZBarcode_Create failed");
        return s;
    }
    s->symbology = symbology;
    s->scale = float(scale);
    // Minus one leaves the choice to the encoder.
    s->option_1 = -1;
    if (symbology == kDataMatrix)
        s->option_3 = kDataMatrixSquare;
    return s;
}

// Writes six hex digits and the ending zero, so opaque or half-transparent red both become
// "ff0000". The field must hold at least 10 bytes.
void colour(char *field, const QColor &c)
{
    std::snprintf(field, 10, "%02x%02x%02x", c.red(), c.green(), c.blue());
}

// A growing box around all shapes added. Until any is set the numbers mean nothing; without that
// flag the starting zeros would pull the origin into the box of a symbol lying away from it.
struct Bounds
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    void add(double x0, double y0, double x1, double y1)
    {
        if (!any) {
            any = true;
            minX = x0, minY = y0, maxX = x1, maxY = y1;
            return;
        }
        minX = std::min(minX, x0), minY = std::min(minY, y0);
        maxX = std::max(maxX, x1), maxY = std::max(maxY, y1);
    }
};

Bounds vectorBounds(const zint_vector *v, bool showText, bool reserveTextSpace)
{
    Bounds b;
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        b.add(r->x, r->y, r->x + r->width, r->y + r->height);
    // Measured as a circle of the same diameter, because drawVector paints hexagons as discs.
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
        b.add(h->x - h->diameter / 2, h->y - h->diameter / 2, h->x + h->diameter / 2, h->y + h->diameter / 2);
    for (const zint_vector_circle *c = v->circles; c; c = c->next)
        b.add(c->x - c->diameter / 2, c->y - c->diameter / 2, c->x + c->diameter / 2, c->y + c->diameter / 2);
    // Done before the strings are added, so the 15 % is taken of the bars alone: a height of 100
    // becomes 115. With the text shown, the strings enlarge the box themselves.
    if (!showText && reserveTextSpace && b.any && b.maxY - b.minY > 0)
        b.maxY += 0.15 * (b.maxY - b.minY);
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        // The meaning of x depends on halign. For x = 50 and a width of 20 the text spans 40 to 60
        // when centred (0), 50 to 70 from the left (1) and 30 to 50 from the right (2).
        double left = s->x - s->width / 2, right = s->x + s->width / 2;
        if (s->halign == 1)
            left = s->x, right = s->x + s->width;
        else if (s->halign == 2)
            left = s->x - s->width, right = s->x;
        // y is the baseline, so most of the height lies above it. A size of 10 at y = 60 covers
        // 50.5 to 62.5.
        b.add(left, s->y - 0.95 * s->fsize, right, s->y + 0.25 * s->fsize);
    }
    return b;
}

void drawVector(QPainter *painter, const zint_vector *v, const QColor &foreground)
{
    // Bars are always opaque; the text keeps the colour's alpha.
    const QColor solid(foreground.red(), foreground.green(), foreground.blue());
    painter->setBrush(solid);
    painter->setPen(Qt::NoPen);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        painter->drawRect(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
        painter->drawEllipse(QRectF(h->x - h->diameter / 2, h->y - h->diameter / 2, h->diameter, h->diameter));
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        const QRectF box(c->x - c->diameter / 2, c->y - c->diameter / 2, c->diameter, c->diameter);
        // Without a line width the circle is a filled disc; otherwise it is a ring drawn by the
        // pen alone.
        if (c->width <= 0) {
            painter->drawEllipse(box);
            continue;
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(solid, c->width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawEllipse(box);
        // Puts the fill back and drops the pen, or the next disc would come out as an outline.
        painter->setBrush(solid);
        painter->setPen(Qt::NoPen);
    }
    if (!v->strings)
        return;
    painter->setBrush(Qt::NoBrush);
    // Text is painted with the pen, which drawVector had switched off for the shapes.
    painter->setPen(foreground);
    for (const zint_vector_string *s = v->strings; s; s = s->next) {
        QFont font(QStringLiteral("Arial"));
        // Cut down to whole pixels, so 9.6 becomes 9. The lower limit of 1 is there because Qt
        // refuses a pixel size of zero.
        font.setPixelSize(std::max(1, int(s->fsize)));
        painter->setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        // The text is placed by its width in the font really used on this device, not by the width
        // zint estimated, so centred and right-aligned text stays true to its anchor.
        const double advance = QFontMetricsF(font, painter->device()).horizontalAdvance(text);
        double x = s->x - advance / 2;
        if (s->halign == 2)
            x = s->x - advance;
        else if (s->halign == 1)
            x = s->x;
        painter->drawText(QPointF(x, s->y), text);
    }
}

} // namespace

bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QRectF &target,
                     const QColor &foreground, const QColor &background, double scale, bool showText,
                     bool reserveTextSpace)
{
    // Cleared first, so that a success leaves an empty reason.
    g_lastError.clear();
    Symbol s = createSymbol(symbology, scale);
    if (!s)
        return false;
    s->show_hrt = showText ? 1 : 0;
#ifdef PLATE_ZINT_HAS_TEXT_GAP
    if (showText)
        s->text_gap = 5.0f;
#endif
    colour(s->fgcolour, foreground);
    colour(s->bgcolour, background);
    // Kept in a named variable because the encoder is handed a pointer into it.
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     utf8.size(), 0);
    if (rc >= kZintFirstError) {
        g_lastError = QString::fromUtf8(s->errtxt);
        return false;
    }
    if (!s->vector) {
        g_lastError = QStringLiteral("No vector data");
        return false;
    }
    const Bounds b = vectorBounds(s->vector, showText, reserveTextSpace);
    // With a null painter the call still tells whether the data can be encoded, without drawing.
    if (!b.any || !painter)
        return true;
    double w = b.maxX - b.minX, h = b.maxY - b.minY;
    // A symbol without extent counts as 1 wide or high, which keeps the divisions below from
    // dividing by zero.
    if (w <= 0)
        w = 1;
    if (h <= 0)
        h = 1;
    painter->save();
    if (target.isValid() && target.width() > 0 && target.height() > 0) {
        // Intersecting keeps any clip the caller has set; restore() brings that one back.
        painter->setClipRect(target, Qt::IntersectClip);
        painter->translate(target.center());
        // The smaller ratio keeps the proportions. A 50 by 50 symbol in a 200 by 100 target gets
        // min(4, 2) = 2 and is drawn 100 by 100.
        const double k = std::min(target.width() / w, target.height() / h);
        painter->scale(k, k);
        // Painter transforms act on the shapes in reverse order: this one moves the symbol's
        // centre to the origin, then it is scaled, then moved to the target's centre.
        painter->translate(-(b.minX + w / 2), -(b.minY + h / 2));
    }
    drawVector(painter, s->vector, foreground);
    painter->restore();
    return true;
}

bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &foreground,
                     const QColor &background, double scale, bool showText, bool reserveTextSpace)
{
    // A null rectangle is not valid, so the clipping and fitting are skipped.
    return renderToPainter(painter, symbology, data, QRectF(), foreground, background, scale, showText,
                           reserveTextSpace);
}

// Encodes without building a vector, as only the module counts are wanted. On failure rows, width
// and aspect keep the caller's values.
bool getBarcodeSize(int symbology, const QString &data, int &rows, int &width, double &aspect, double scale)
{
    g_lastError.clear();
    Symbol s = createSymbol(symbology, scale);
    if (!s)
        return false;
    s->show_hrt = 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), utf8.size());
    if (rc >= kZintFirstError) {
        g_lastError = QString::fromUtf8(s->errtxt);
        return false;
    }
    rows = s->rows;
    width = s->width;
    aspect = 1.0;
    return true;
}

QString lastError()
{
    return g_lastError;
}

} // namespace BarcodeEngine
