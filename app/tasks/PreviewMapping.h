#pragma once
#include <QRect>

// Between the preview label's pixels and the print file's pixels: the image
// rectangle where the scaled preview lies in the label, and the print file's
// size. A zero size on either side maps to an empty rectangle.
class PreviewMapping
{
public:
    PreviewMapping() = default;
    PreviewMapping(const QRect &imageRect, double fileWidth, double fileHeight);

    bool isValid() const;
    // Print-file pixels per label pixel.
    double sx() const;
    double sy() const;

    QRect toFile(const QRect &label) const;
    QRect toLabel(const QRect &file) const;

private:
    QRect m_image;
    double m_fileWidth = 0;
    double m_fileHeight = 0;
};
