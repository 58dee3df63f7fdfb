// logo_gen OUTPUT
//
// Draws the maker's logo shown at the right end of the main window's tool
// bar and writes it as the label reads it: a 6-byte tag, then a PNG. The
// logo is drawn from paths only (an ink drop with a "T" and the word
// "Trelvo" in stroked letters), so it comes out the same on every build
// machine, whatever fonts it has.
#include <QByteArray>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 320; // about the label's shape in the tool bar
const QColor kAccent(0x01, 0x6C, 0xDE);

// One letter in a box one unit high (cap height), its width in units.
struct Glyph
{
    double width;
    QPainterPath path;
};

Glyph letter(char c)
{
    QPainterPath p;
    switch (c) {
    case 'T':
        p.moveTo(0, 0), p.lineTo(0.8, 0), p.moveTo(0.4, 0), p.lineTo(0.4, 1);
        return {0.8, p};
    case 'r':
        p.moveTo(0, 0.4), p.lineTo(0, 1), p.moveTo(0, 0.62), p.cubicTo(0.05, 0.45, 0.25, 0.38, 0.45, 0.42);
        return {0.45, p};
    case 'e':
        p.moveTo(0.02, 0.7), p.lineTo(0.58, 0.7), p.arcTo(0, 0.4, 0.6, 0.6, 0, 300);
        return {0.6, p};
    case 'l':
        p.moveTo(0.1, 0), p.lineTo(0.1, 1);
        return {0.2, p};
    case 'v':
        p.moveTo(0, 0.4), p.lineTo(0.3, 1), p.lineTo(0.6, 0.4);
        return {0.6, p};
    case 'o':
        p.addEllipse(0, 0.4, 0.6, 0.6);
        return {0.6, p};
    default:
        return {0.4, p};
    }
}

// The word, scaled to fit the width, its top at y.
void drawWord(QPainter &painter, const char *word, double y, double width)
{
    const double gap = 0.15;
    double units = 0;
    for (const char *c = word; *c; ++c)
        units += letter(*c).width + (c[1] ? gap : 0);
    const double unit = width / units;
    QPen pen(Qt::white, 0.14 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    double x = (kWidth - width) / 2;
    for (const char *c = word; *c; ++c) {
        const Glyph g = letter(*c);
        QTransform place;
        place.translate(x, y);
        place.scale(unit, unit);
        painter.drawPath(place.map(g.path));
        x += (g.width + gap) * unit;
    }
}

QImage drawLogo()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The ink drop: a point at the top, round below.
    const QPointF centre(kWidth / 2.0, 140);
    const double r = 78;
    QPainterPath drop;
    drop.moveTo(centre.x(), 14);
    drop.cubicTo(centre.x() + 18, 60, centre.x() + r, 90, centre.x() + r, centre.y());
    drop.arcTo(centre.x() - r, centre.y() - r, 2 * r, 2 * r, 0, -180);
    drop.cubicTo(centre.x() - r, 90, centre.x() - 18, 60, centre.x(), 14);
    QLinearGradient ink(0, 14, 0, centre.y() + r);
    ink.setColorAt(0, kAccent.lighter(150));
    ink.setColorAt(1, kAccent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(drop);

    // A "T" in the drop.
    painter.setPen(QPen(Qt::white, 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(centre.x() - 38, centre.y() - 22), QPointF(centre.x() + 38, centre.y() - 22));
    painter.drawLine(QPointF(centre.x(), centre.y() - 22), QPointF(centre.x(), centre.y() + 48));

    drawWord(painter, "Trelvo", 248, 228);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!drawLogo().save(&buffer, "PNG")) {
        std::fprintf(stderr, "cannot encode the logo\n");
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write("TLLOGO" + png) != png.size() + 6) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        out.remove();
        return 1;
    }
    return 0;
}
