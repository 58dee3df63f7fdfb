// The barcode engine: encoding through the one encoder, fitting and drawing.
#include "BarcodeEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws into a target that covers the whole white image. The result of the engine goes to ok when
// the caller passes it, so a refusal can be tested without looking at pixels.
QImage render(int symbology, const QString &data, QSize size, double scale, bool showText, bool reserve,
              const QColor &fg = Qt::black, bool *ok = nullptr)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const bool done = BarcodeEngine::renderToPainter(&p, symbology, data, QRectF(QPointF(0, 0), size), fg, Qt::white,
                                                     scale, showText, reserve);
    if (ok)
        *ok = done;
    return img;
}

// Returns the smallest rectangle around all pixels darker than mid grey. Without such a pixel it
// is a null rectangle.
QRect ink(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Mean grey difference per pixel, from 0 for equal images to 1 for black against white. Both
// images must have the same size, since the loops follow the first one.
double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height() * 255.0);
}

} // namespace

TEST(BarcodeEngine, SizesAndRefusalsComeFromTheEncoder)
{
    int rows = 0, width = 0;
    double aspect = 0;
    ASSERT_TRUE(BarcodeEngine::getBarcodeSize(71, "HELLO WORLD 1234567890", rows, width, aspect, 1));
    EXPECT_EQ(rows, width) << "Data Matrix is always square";
    EXPECT_EQ(aspect, 1.0);

    // Starts as true so that the false checked below must come from the engine.
    bool ok = true;
    render(13, "ABC", QSize(100, 50), 1, false, false, Qt::black, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(BarcodeEngine::lastError().isEmpty());
    EXPECT_FALSE(BarcodeEngine::getBarcodeSize(13, "ABC", rows, width, aspect, 1));
    // The same text is accepted by another symbology, so the refusal above depended on the pair
    // and not on the text alone.
    render(20, "ABC", QSize(100, 50), 1, false, false, Qt::black, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(BarcodeEngine::lastError().isEmpty()) << "a success clears the reason";
}

TEST(BarcodeEngine, SymbolsAreFittedAndCentred)
{
    const QImage qr = render(58, "HELLO", QSize(300, 200), 1, false, false);
    const QRect r = ink(qr);
    EXPECT_EQ(r.height(), 200) << "fills the tighter direction";
    // A 200 square centred in 300 covers the columns 50 to 249. QRect::center() rounds that to
    // 149, hence the tolerance of 1.
    EXPECT_NEAR(r.center().x(), 150, 1);

    // Hidden text with room reserved: 15 % more height is fitted, the symbol
    // sits in the upper part.
    const QRect reserved = ink(render(58, "HELLO", QSize(300, 230), 1, false, true));
    // 230 / 1.15 = 200, so the symbol is as high as in the first case although the target is
    // higher.
    EXPECT_NEAR(reserved.height(), 200, 2);
    EXPECT_EQ(reserved.top(), 0);

    // Bars are drawn opaque whatever the colour's alpha.
    const QRect transparent = ink(render(58, "HELLO", QSize(300, 200), 1, false, false, QColor(0, 0, 0, 0)));
    EXPECT_EQ(transparent, r);
}

TEST(BarcodeEngine, DrawsInFloatingPointAtAnyScale)
{
    // The same symbol encoded at scale 1 and at scale 0.3 looks the same
    // once fitted; whole-unit coordinates would distort the small one.
    for (int symbology : {58, 20, 57}) {
        SCOPED_TRACE(symbology);
        const QImage big = render(symbology, "A1B2C3D4", QSize(400, 400), 1.0, false, false);
        const QImage small = render(symbology, "A1B2C3D4", QSize(400, 400), 0.3, false, false);
        // Two blank images would not differ either, so this makes sure that something was drawn.
        EXPECT_GT(ink(big).width(), 100);
        // The limit of 2 % of full black against white leaves room for edge pixels that fall
        // differently.
        EXPECT_LT(difference(big, small), 0.02);
    }
}

TEST(BarcodeEngine, WithoutATargetTheSymbolKeepsItsOwnSize)
{
    QImage img(600, 600, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ASSERT_TRUE(BarcodeEngine::renderToPainter(&p, 58, "HELLO", Qt::black, Qt::white, 1, false, false));
    // The painter is finished before the image is read and filled again, and starts anew for the
    // second drawing.
    p.end();
    const QRect own = ink(img);
    img.fill(Qt::white);
    p.begin(&img);
    ASSERT_TRUE(
        BarcodeEngine::renderToPainter(&p, 58, "HELLO", QRectF(0, 0, 0, 100), Qt::black, Qt::white, 1, false, false));
    p.end();
    EXPECT_EQ(ink(img), own) << "a zero-width target is no target";
    // Far below the 600 of the image, so the symbol was not stretched to the size of the paint
    // device.
    EXPECT_LT(own.width(), 100);
}
