#pragma once
// How far apart two colours stand for the eye: the contrast ratio of their
// relative luminances (sRGB), from 1 (the same) to 21 (black on white).
#include <QColor>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

inline double luminance(const QColor &c)
{
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of an image's rectangle have: the face a text or a
// mark is drawn on. Pixels inside except are not counted (a mark large
// enough to outnumber its face).
inline QRgb mostFrequentColour(const QImage &image, const QRect &rect, const QRect &except = QRect())
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (!except.contains(x, y))
                ++counts[image.pixel(x, y)];
    QRgb face = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            face = it.key(), most = it.value();
    return face;
}

// A text drawn in an image's rectangle: the face it is drawn on (the most
// frequent colour) and the colour of its lettering that stands out most.
struct TextLook
{
    QColor face;
    QColor text;
    double contrast() const { return ::contrast(face, text); }
};

inline TextLook textLook(const QImage &image, const QRect &rect)
{
    const QRgb face = mostFrequentColour(image, rect);
    QColor text = QColor(face);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (::contrast(QColor(face), QColor(image.pixel(x, y))) > ::contrast(QColor(face), text))
                text = QColor(image.pixel(x, y));
    return {QColor(face), text};
}
