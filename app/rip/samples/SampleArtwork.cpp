/*
 * Paints three sample pictures with QPainter from fixed numbers. Each function makes an image with
 * blank(), maps its own canvas onto it with begin(), and paints from back to front, so that later
 * shapes cover earlier ones. Pen, brush and composition mode stay set on the painter between
 * steps, so moving or dropping a step can change the ones after it. The painter is ended before
 * the image is returned, so that it no longer holds the image.
 */
#include "SampleArtwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace {

// Each picture is drawn on a logical canvas of its own (0.1 mm units of its
// usual print size) that the painter maps onto the image.
QImage blank(const QSize &size, const QColor &fill)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void begin(QPainter &painter, QImage &image, int logicalWidth, int logicalHeight)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The window is stretched over the whole image: with 2000 x 1500 units on 1000 x 750 pixels,
    // one unit is half a pixel. A size of other proportions distorts the drawing, as nothing here
    // keeps the aspect.
    painter.setWindow(0, 0, logicalWidth, logicalHeight);
}

// A ridge line across the width: a few waves of fixed lengths, the same on
// every build.
QPainterPath ridge(double width, double bottom, double base, const double (&waves)[3][3])
{
    QPainterPath path;
    path.moveTo(0, bottom);
    for (double x = 0; x <= width; x += 5) {
        double y = base;
        // Each wave is height, length and phase. x is divided by the length, so a full period is 2
        // * pi times it: length 170 repeats about every 1068 units. y grows downwards, so a
        // positive sum lowers the ridge.
        for (const auto &w : waves)
            y += w[0] * std::sin(x / w[1] + w[2]);
        path.lineTo(x, y);
    }
    path.lineTo(width, bottom);
    path.closeSubpath();
    return path;
}

QFont font(int pixels, int weight = QFont::Normal, double spacing = 100)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Pixel sizes count in canvas units once begin() has set the window, so lettering scales with
    // the picture.
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setLetterSpacing(QFont::PercentageSpacing, spacing);
    return f;
}

// A colour mixed with white: tint 1 is the colour itself.
QColor tint(const QColor &c, double t)
{
    // For t from 0 to 1: a channel of 0 at t = 0.25 gives 255 - 63.75 = 191.25, so 191, and 255
    // stays 255.
    const auto mix = [t](int v) { return int(std::lround(255 - (255 - v) * t)); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

} // namespace

namespace SampleArtwork {

QImage landscape(const QSize &size)
{
    constexpr int W = 2000, H = 1500, horizon = 950;
    QImage image = blank(size, Qt::black);
    QPainter p;
    begin(p, image, W, H);
    p.setPen(Qt::NoPen);

    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(0x0B, 0x1D, 0x51));
    sky.setColorAt(0.35, QColor(0x3A, 0x4F, 0xA0));
    sky.setColorAt(0.68, QColor(0xC7, 0x5B, 0x7A));
    sky.setColorAt(0.88, QColor(0xFF, 0x9A, 0x4D));
    sky.setColorAt(1.0, QColor(0xFF, 0xD2, 0x7A));
    p.fillRect(QRectF(0, 0, W, horizon), sky);

    const QPointF sun(1350, 800);
    QRadialGradient glow(sun, 480);
    glow.setColorAt(0.0, QColor(255, 240, 200, 200));
    // Alpha reaches 0 at the radius of the ellipse, so the glow has no visible rim. Its lower part
    // falls below the horizon and is covered by the lake.
    glow.setColorAt(1.0, QColor(255, 200, 120, 0));
    p.setBrush(glow);
    p.drawEllipse(sun, 480, 480);
    QRadialGradient disc(sun, 110);
    disc.setColorAt(0.0, QColor(0xFF, 0xFB, 0xE8));
    disc.setColorAt(0.8, QColor(0xFF, 0xD8, 0x6A));
    disc.setColorAt(1.0, QColor(0xFF, 0xB8, 0x4A));
    p.setBrush(disc);
    p.drawEllipse(sun, 110, 110);

    // Two mountain ranges, the far one lighter.
    const struct
    {
        double waves[3][3]; // height, length, phase of each wave
        double base;
        double gradientTop;
        QColor top, bottom;
    } ranges[] = {
        {{{55, 170, 0.0}, {30, 61, 1.3}, {12, 23, 0.4}}, 790, 700, QColor(0x8E, 0x6A, 0xA8), QColor(0x6B, 0x4A, 0x8C)},
        {{{70, 230, 2.1}, {28, 77, 0.2}, {10, 19, 1.9}}, 870, 780, QColor(0x4A, 0x3A, 0x70), QColor(0x2E, 0x24, 0x4E)},
    };
    for (const auto &r : ranges) {
        QLinearGradient fill(0, r.gradientTop, 0, horizon);
        fill.setColorAt(0, r.top);
        fill.setColorAt(1, r.bottom);
        p.setBrush(fill);
        // The second range can swing 70 + 28 + 10 = 108 below its base of 870, to 978; the lake,
        // painted later, covers whatever passes the horizon at 950.
        p.drawPath(ridge(W, horizon, r.base, r.waves));
    }

    // The lake mirrors the sky, darker, with the sun's path on the water.
    QLinearGradient lake(0, horizon, 0, H);
    lake.setColorAt(0.0, QColor(0xE0, 0x8A, 0x5A));
    lake.setColorAt(0.3, QColor(0x8A, 0x4E, 0x72));
    lake.setColorAt(1.0, QColor(0x12, 0x22, 0x52));
    p.fillRect(QRectF(0, horizon, W, H - horizon), lake);
    // The strips narrow and fade downwards. At i = 25 the half width is 90 - 65 = 25, as much as
    // the sine can take away, and alpha is 200 - 175 = 25; a longer loop could push both below
    // zero.
    for (int i = 0; i < 26; ++i) {
        const double y = horizon + 12 + i * 18;
        const double half = 90 - i * 2.6 + 25 * std::sin(i * 1.7);
        p.setBrush(QColor(255, 226, 150, 200 - i * 7));
        p.drawRoundedRect(QRectF(sun.x() - half, y, 2 * half, 6), 3, 3);
    }

    // A green shore in front with a few pines.
    QPainterPath shore;
    shore.moveTo(0, H);
    shore.lineTo(0, 1080);
    shore.cubicTo(300, 1020, 620, 1110, 900, 1230);
    shore.cubicTo(1050, 1300, 1150, 1420, 1200, H);
    shore.closeSubpath();
    QLinearGradient grass(0, 1040, 0, H);
    grass.setColorAt(0, QColor(0x5C, 0x8F, 0x3E));
    grass.setColorAt(1, QColor(0x1A, 0x36, 0x18));
    p.setBrush(grass);
    p.drawPath(shore);
    p.setBrush(QColor(0x0F, 0x2E, 0x1A));
    const double pines[][3] = {{120, 1090, 1.0}, {230, 1070, 1.3}, {340, 1095, 0.9}, {470, 1110, 1.15}};
    for (const auto &t : pines) {
        const double x = t[0], foot = t[1], s = t[2];
        p.drawRect(QRectF(x - 6 * s, foot - 30 * s, 12 * s, 40 * s));
        // At scale 1 the tiers span 110 to 20, 165 to 70 and 220 to 120 above the foot, so each
        // starts inside the one below and no gap shows.
        for (int tier = 0; tier < 3; ++tier) {
            const double top = foot - (110 + tier * 55) * s, low = foot - (20 + tier * 50) * s;
            const double half = (70 - tier * 16) * s;
            p.drawPolygon(QPolygonF({QPointF(x, top), QPointF(x + half, low), QPointF(x - half, low)}));
        }
    }

    // Birds far off.
    p.setPen(QPen(QColor(0x20, 0x18, 0x30), 5, Qt::SolidLine, Qt::RoundCap));
    // Without this the open wing path would be filled with the pines' brush.
    p.setBrush(Qt::NoBrush);
    const double birds[][2] = {{520, 330}, {600, 300}, {660, 350}, {760, 280}};
    for (const auto &b : birds) {
        QPainterPath v;
        v.moveTo(b[0] - 28, b[1] - 8);
        v.quadTo(b[0] - 12, b[1] - 14, b[0], b[1]);
        v.quadTo(b[0] + 12, b[1] - 14, b[0] + 28, b[1] - 8);
        p.drawPath(v);
    }
    p.end();
    return image;
}

QImage badge(const QSize &size)
{
    constexpr int W = 1200, H = 800;
    const QColor navy(0x1F, 0x2A, 0x44), cyan(0x00, 0xAE, 0xEF), magenta(0xEC, 0x00, 0x8C),
        yellow(0xFF, 0xE6, 0x00);
    QImage image = blank(size, Qt::white);
    QPainter p;
    begin(p, image, W, H);

    p.setPen(QPen(navy, 14));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(20, 20, W - 40, H - 40), 60, 60);

    // Three ink discs printed over each other: their overlaps mix as inks do.
    p.setPen(Qt::NoPen);
    // Each channel becomes the product of both divided by 255: on white a disc keeps its own
    // colour, and magenta over cyan gives about (0, 0, 131).
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    const QPointF centre(310, 400);
    const double r = 165, d = 95;
    const QColor inks[] = {cyan, magenta, yellow};
    for (int i = 0; i < 3; ++i) {
        // Centres at -90, 30 and 150 degrees, the first at the top as y grows downwards. They lie
        // 95 from the middle, less than the radius of 165, so all three discs cover it.
        const double a = (-90 + 120 * i) * M_PI / 180;
        p.setBrush(inks[i]);
        p.drawEllipse(centre + QPointF(d * std::cos(a), d * std::sin(a)), r, r);
    }
    // Back to normal painting: multiplied, the white lettering on the band would leave no mark.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // A star above the lettering.
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Radius 62 and 26 in turn every 36 degrees give five points, the first straight up at
        // (1040, 88).
        const double a = (-90 + 36 * i) * M_PI / 180, rr = i % 2 ? 26 : 62;
        star << QPointF(1040 + rr * std::cos(a), 150 + rr * std::sin(a));
    }
    p.setBrush(QColor(0xFF, 0x8A, 0x00));
    p.drawPolygon(star);

    p.setPen(navy);
    p.setFont(font(170, QFont::Bold));
    p.drawText(QRectF(560, 170, 620, 220), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Trelvo"));
    p.setPen(magenta);
    p.setFont(font(50, QFont::DemiBold, 118));
    p.drawText(QRectF(566, 390, 620, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("UV PRINT STUDIO"));

    QLinearGradient band(580, 0, 1120, 0);
    band.setColorAt(0.0, cyan);
    band.setColorAt(0.5, magenta);
    band.setColorAt(1.0, yellow);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(566, 500, 560, 110), 55, 55);
    p.setPen(Qt::white);
    p.setFont(font(64, QFont::Bold, 130));
    p.drawText(QRectF(566, 500, 560, 110), Qt::AlignCenter, QStringLiteral("SAMPLE"));
    p.end();
    return image;
}

QImage colourChart(const QSize &size)
{
    constexpr int W = 1000, H = 600;
    QImage image = blank(size, Qt::white);
    QPainter p;
    begin(p, image, W, H);

    // Rows: the four inks, then the overprints of two.
    const struct
    {
        const char *name;
        QColor colour;
    } rows[] = {
        {"C", QColor(0, 255, 255)}, {"M", QColor(255, 0, 255)}, {"Y", QColor(255, 255, 0)},
        {"K", QColor(0, 0, 0)},     {"M+Y", QColor(255, 0, 0)}, {"C+Y", QColor(0, 255, 0)},
        {"C+M", QColor(0, 0, 255)},
    };
    const int tints[] = {100, 75, 50, 25, 10};
    const double left = 110, top = 90, pw = 86, ph = 52, gap = 8;
    p.setFont(font(22, QFont::DemiBold));
    p.setPen(Qt::black);
    p.drawText(QRectF(40, 28, 600, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Trelvo colour chart"));
    p.setFont(font(18));
    // Columns are 86 + 8 = 94 apart, so the last ends at 110 + 4 * 94 + 86 = 572, clear of the
    // grey steps at 600.
    for (int c = 0; c < 5; ++c)
        p.drawText(QRectF(left + c * (pw + gap), top - 28, pw, 24), Qt::AlignCenter,
                   QStringLiteral("%1%").arg(tints[c]));
    for (int r = 0; r < 7; ++r) {
        const double y = top + r * (ph + gap);
        // Text needs a pen and the patches none, so it is switched in each row; the last row
        // leaves it off for the grey steps.
        p.setPen(Qt::black);
        p.drawText(QRectF(30, y, left - 40, ph), Qt::AlignRight | Qt::AlignVCenter, QLatin1String(rows[r].name));
        p.setPen(Qt::NoPen);
        for (int c = 0; c < 5; ++c) {
            p.setBrush(tint(rows[r].colour, tints[c] / 100.0));
            p.drawRect(QRectF(left + c * (pw + gap), y, pw, ph));
        }
    }

    // Grey steps of 10 %.
    const double gx = 600, gw = 60, gh = (7 * (ph + gap) - gap) / 11;
    for (int i = 0; i <= 10; ++i) {
        const int v = 255 - int(std::lround(i * 25.5));
        p.setBrush(QColor(v, v, v));
        p.drawRect(QRectF(gx, top + i * gh, gw, gh));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(gx, top, gw, 11 * gh));
    p.setPen(Qt::NoPen);

    // Every hue across, fading to white below.
    const QRectF hues(700, top, 260, 230);
    QLinearGradient hue(hues.left(), 0, hues.right(), 0);
    // The modulo brings the last stop back to hue 0, since 360 is outside the range fromHsv takes;
    // the band thus runs from red to red.
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.fillRect(hues, hue);
    QLinearGradient fade(0, hues.top(), 0, hues.bottom());
    fade.setColorAt(0, QColor(255, 255, 255, 0));
    fade.setColorAt(1, QColor(255, 255, 255, 235));
    p.fillRect(hues, fade);

    // A colour wheel under the hue band.
    const QPointF wheel(830, 420);
    // First and last stop are the same red, so no seam shows where the ring closes.
    QConicalGradient ring(wheel, 0);
    for (int i = 0; i <= 6; ++i)
        ring.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.setBrush(ring);
    p.drawEllipse(wheel, 78, 78);
    QRadialGradient centre(wheel, 78);
    centre.setColorAt(0, Qt::white);
    centre.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(centre);
    p.drawEllipse(wheel, 78, 78);

    // A continuous grey ramp across the foot.
    QLinearGradient ramp(40, 0, 960, 0);
    ramp.setColorAt(0, Qt::white);
    ramp.setColorAt(1, Qt::black);
    p.fillRect(QRectF(40, 530, 920, 36), ramp);

    // Registration marks in the corners.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    // Arms of 15 around centres 18 from the edges end 3 units inside the picture.
    const QPointF marks[] = {{18, 18}, {W - 18.0, 18}, {18, H - 18.0}, {W - 18.0, H - 18.0}};
    for (const QPointF &m : marks) {
        p.drawEllipse(m, 9, 9);
        p.drawLine(m - QPointF(15, 0), m + QPointF(15, 0));
        p.drawLine(m - QPointF(0, 15), m + QPointF(0, 15));
    }
    p.end();
    return image;
}

} // namespace SampleArtwork
