/*
 * Turns a list of points into a picture. The scale gives pixels per volt and per microsecond;
 * painting then goes from background and grids to axes, curve and node numbers, so later parts
 * cover earlier ones. The vertical middle stands for the voltage of the first point and x = 40 for
 * time 0. A point with negative volts is a separator, which takes no time and starts the next
 * waveform.
 */
#include "WavePreviewPainter.h"

#include <QFontDatabase>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGrid(200, 200, 200);

// Positions are computed as floating-point numbers and cut toward zero when drawn.
int px(double v)
{
    // Both checks must come before the cast: converting NaN or a number outside the range of int
    // is undefined.
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6));
}

void setColour(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 1, Qt::SolidLine));
}

} // namespace

WavePreviewPainter::Scale WavePreviewPainter::scale(const std::vector<PreviewPoint> &points, int width, int height)
{
    Scale s;
    if (points.empty())
        return s;
    s.hasPoints = true;
    float vmax = -1.0f;
    float vmin = points.front().volts;
    double sum = 0;
    for (const PreviewPoint &pt : points) {
        vmax = std::max(vmax, pt.volts);
        vmin = std::min(vmin, pt.volts);
        // Every node's time, those at 0 V too: the fall of a waveform ends
        // there, and it must fit the picture.
        if (pt.volts >= 0)
            sum += pt.micros;
    }
    s.base = points.front().volts;
    s.pv = (height - 50) / 2;
    // The greatest distance from the base has to fit half the drawing height. A height of 250
    // leaves 100 pixels, so a distance of 20 V gives 5 pixels per volt. Under 1 V the division is
    // skipped, which also keeps a flat waveform from dividing by zero.
    const double excursion = std::max<double>(s.base - vmin, vmax - s.base);
    if (excursion >= 1.0)
        s.pv /= excursion;
    // Without any node time the scale is empty rather than infinite.
    s.pt = sum > 0 ? (width - 60) / sum : 0.0;
    return s;
}

void WavePreviewPainter::paint(QPainter &p, int W, int H, const std::vector<PreviewPoint> &points, const QString &title)
{
    const int mid = H / 2;
    p.fillRect(0, 0, W, H, Qt::white);
    // A small fixed-pitch font, so "CH" and two-digit numbers fit their boxes.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    p.setFont(font);
    p.setBackgroundMode(Qt::TransparentMode);
    setColour(p, kBlue);
    p.drawText(QRect(0, 0, W, H), Qt::AlignHCenter | Qt::AlignTop, title);

    const Scale s = scale(points, W, H);
    const double vstep = s.pv * kGridVolts;   // pixels between voltage grid lines
    // A step under one pixel would crowd the picture, and a step of 0 would never end the loops
    // below.
    if (s.hasPoints && vstep >= 1.0) {
        p.setPen(QPen(kGrid, 1, Qt::DotLine));
        const double g = s.base / kGridVolts;
        const double o = std::trunc(g);
        // Distance from the middle up to the first grid line above the base. For a base of 10 V, g
        // is 2.438 and o is 2, so the line lies 0.562 steps up and is labelled 12.3.
        double t = (1 - g + o) * vstep;
        double y = mid - t;
        double label = std::trunc(g + 1) * kGridVolts;
        while (y > 20) {
            p.drawLine(41, px(y), W - 10, px(y));
            p.drawText(QRect(0, px(y) - 6, 38, 100), Qt::AlignRight | Qt::AlignTop, QString::asprintf("%.01f", label));
            t += vstep;
            y = mid - t;
            label += kGridVolts;
        }
        // Downward the same base gives 0.438 steps and the label 8.2.
        double b = (g - o) * vstep;
        double yb = mid + b;
        label = o * kGridVolts;
        while (yb < H - 20) {
            // A line this close to the middle would fall on the time axis, so it gets only its
            // label.
            if (b > 1)
                p.drawLine(41, px(yb), W - 10, px(yb));
            if (label >= 0) {
                p.drawText(QRect(0, px(yb) - 6, 38, 100), Qt::AlignRight | Qt::AlignTop, QString::asprintf("%.01f", label));
                label -= kGridVolts;
            }
            b += vstep;
            yb = mid + b;
        }
    }
    // Time grid every 5 us; a step under one pixel would never advance.
    const double E = 5 * s.pt;
    if (s.hasPoints && E >= 1.0) {
        p.setPen(QPen(kGrid, 1, Qt::DotLine));
        // Positions are cut to whole pixels at every step: with E = 7.8 the lines fall at 7, 14
        // and 21.
        double x = std::trunc(E);
        for (int n = 1; x < W - 40; ++n) {
            p.drawLine(px(x) + 40, H - 21, px(x) + 40, 20);
            if (n % 2 == 0)
                p.drawText(QRect(px(x) + 10, H - 15, 60, 15), Qt::AlignHCenter | Qt::AlignTop,
                           QString::asprintf("%.0f", n * 5.0));
            x = std::trunc(x + E);
        }
    }

    // Axes with arrow heads.
    setColour(p, Qt::black);
    p.drawLine(40, H - 20, 40, 20);
    p.drawPolyline(QPolygon({QPoint(37, 20), QPoint(40, 17), QPoint(43, 20), QPoint(40, 20)}));
    p.drawLine(40, mid, W - 10, mid);
    p.drawPolyline(QPolygon({QPoint(W - 10, mid - 3), QPoint(W - 7, mid), QPoint(W - 10, mid + 3), QPoint(W - 10, mid)}));

    setColour(p, kBlue);
    p.drawText(QRect(25, 10, 75, 90), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("v"));
    p.drawText(QRect(W - 110, mid + 5, 105, 495), Qt::AlignRight | Qt::AlignTop, QStringLiteral("us"));

    if (!s.hasPoints)
        return;

    // Curve: one colour per waveform, switching at each separator.
    setColour(p, kRed);
    // The pen starts at the height of the first point, so the first node draws a level line.
    double x = 40;
    double y = mid;
    int separators = 0;
    for (const PreviewPoint &pt : points) {
        if (x >= W - 10)
            break;
        if (pt.volts >= 0) {
            const double nx = x + pt.micros * s.pt;
            const double ny = mid - (pt.volts - s.base) * s.pv;
            p.drawLine(px(x), px(y), px(nx), px(ny));
            x = nx;
            y = ny;
            continue;
        }
        // Only a separator with a time is marked; either kind changes the colour.
        if (pt.micros > 0) {
            p.drawLine(px(x), px(y), px(x), px(y) + 40);
            const QRect box(px(x) - 9, px(y) + 40, 19, 13);
            p.fillRect(box, Qt::white);
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle, hence
            // the adjustment.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("CH"));
        }
        ++separators;
        setColour(p, separators % 2 ? kBlue : kRed);
    }

    // Node numbers, counting again from 1 after each separator.
    setColour(p, kRed);
    // The same path is walked a second time so that the curve does not run across the number
    // boxes.
    x = 40;
    y = mid;
    separators = 0;
    int n = 0;
    for (const PreviewPoint &pt : points) {
        if (x >= W - 10)
            break;
        if (pt.volts < 0) {
            ++separators;
            setColour(p, separators % 2 ? kBlue : kRed);
            n = 0;
            continue;
        }
        x += pt.micros * s.pt;
        y = mid - (pt.volts - s.base) * s.pv;
        ++n;
        const int half = n < 10 ? 6 : 10;
        const QRect box(px(x) - half, px(y) - 7, 2 * half, 14);
        p.fillRect(box, Qt::white);
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.drawText(box, Qt::AlignCenter, QString::number(n));
    }
}
