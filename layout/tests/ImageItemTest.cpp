// The image item: its screen and export copies, outline, crop mode, handle
// resizes and copies.
#include "CanvasFixture.h"

#include "CmykSource.h"
#include "ZoomGraphicsView.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// Paints the item once, as the scene would, so that its caches are made.
void paintOnce(ImageItem *item)
{
    QImage canvas(10, 10, QImage::Format_ARGB32);
    QPainter p(&canvas);
    item->paint(&p, nullptr, nullptr);
}

QPixmap filled(int w, int h, QColor c)
{
    QPixmap pix(w, h);
    pix.fill(c);
    return pix;
}

class ImageItems : public CanvasFixture
{
protected:
    QPoint onView(QGraphicsItem *item, QPointF local) const
    {
        return m_canvas->view()->mapFromScene(item->mapToScene(local));
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        QWidget *vp = m_canvas->view()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, mods, from);
        for (int i = 1; i <= 4; ++i) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, mods);
            QApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, mods, to);
    }
};

} // namespace

TEST(ImageItem, ScreenCopyIsAtMostTwoThousandPixelsAtSeventyTwoDpi)
{
    struct Row
    {
        const char *what;
        QSize source;
        double dpi, w, h;
        QSize display;
    } rows[] = {
        {"600 dpi, 100 x 50 mm", {2362, 1181}, 600, 100, 50, {283, 142}},
        {"300 dpi, 1000 x 250 mm, capped", {100, 25}, 300, 1000, 250, {2000, 500}},
        {"72 dpi keeps the source", {300, 200}, 72, 105.833, 70.556, {300, 200}},
        {"72 dpi beyond the cap, capped", {3000, 1500}, 72, 1058.333, 529.167, {2000, 1000}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ImageItem item(filled(r.source.width(), r.source.height(), Qt::red), r.dpi, r.dpi, r.w, r.h);
        EXPECT_EQ(item.pixmap().size(), r.display);
    }
}

// A picture read for the page is made ready on the reading thread as the
// window's pixmap would hold it: the pixmap made of it then takes its pixels
// without converting one (the window's thread holds no conversion), and
// holds what a pixmap made of the picture as read would hold (the page, and
// so its export, shows the same pixels). Every kind of picture the readers
// give that a pixmap holds otherwise: 1 bit, grey, palette, 24 bits, 32 bits
// with alpha, with and without pixels that are not opaque (a PNG with alpha,
// the preview of a separated TIFF).
TEST(DisplayCopy, APictureIsMadeReadyAsThePixmapWouldHoldIt)
{
    const auto picture = [](QImage::Format format, bool seeThrough) {
        QImage image(37, 23, format);
        const QRgb colours[2] = {qRgb(20, 90, 200), qRgb(250, 240, 10)};
        const bool indexed = format == QImage::Format_Mono || format == QImage::Format_Indexed8;
        if (indexed)
            image.setColorTable({colours[0], colours[1]});
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int which = (x * 7 + y * 3) % 2;
                if (indexed)
                    image.setPixel(x, y, uint(which));
                else
                    image.setPixelColor(x, y, QColor::fromRgb(colours[which]));
            }
        if (seeThrough)
            image.setPixelColor(30, 20, QColor(10, 20, 30, 100));
        return image;
    };
    const struct
    {
        const char *what;
        QImage::Format format;
        bool seeThrough;
    } rows[] = {
        {"1 bit", QImage::Format_Mono, false},
        {"grey", QImage::Format_Grayscale8, false},
        {"palette", QImage::Format_Indexed8, false},
        {"24 bits", QImage::Format_RGB888, false},
        {"with alpha, all opaque", QImage::Format_ARGB32, false},
        {"with alpha, a pixel see-through", QImage::Format_ARGB32, true},
        {"a separated TIFF's preview", QImage::Format_RGBA8888, false},
        {"RGBA, a pixel see-through", QImage::Format_RGBA8888, true},
    };
    const DisplayCopy::Formats screen = DisplayCopy::Formats::ofScreen();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QImage read = picture(row.format, row.seeThrough);
        const QImage wouldHold = QPixmap::fromImage(read).toImage();
        const QImage ready = DisplayCopy::asPixmapHolds(read, screen);
        EXPECT_EQ(ready.format(), wouldHold.format());
        EXPECT_EQ(ready, wouldHold);
        const QPixmap taken = QPixmap::fromImage(ready, Qt::NoOpaqueDetection);
        EXPECT_EQ(taken.toImage().constBits(), ready.constBits()) << "converted on taking";
    }
}

TEST(ImageItem, SizesTurnsAndRefusals)
{
    ImageItem item(filled(10, 10, Qt::red), 300, 300, 100, 50);
    QSignalSpy changed(&item, &ImageItem::transformChanged);
    item.setPhysicalSize(0, 10);
    item.setPhysicalSize(10, std::numeric_limits<double>::infinity());
    item.setRotationAngle(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 100, 50));
    item.setRotationAngle(90);
    EXPECT_NEAR(item.physicalWidthMM(), 50, 1e-9);
    EXPECT_NEAR(item.physicalHeightMM(), 100, 1e-9);
    // Turned about its centre: its position does not move, its outline does.
    EXPECT_EQ(item.pos(), QPointF(0, 0));
    EXPECT_EQ(item.mapRectToParent(item.boundingRect()).topLeft(), QPointF(25, -25));
}

TEST(ImageItem, ExportCopyIsMadeAtTheExportResolution)
{
    ImageItem item(filled(1181, 591, Qt::blue), 300, 300, 100, 50);
    item.setTargetExportDpi(300);
    paintOnce(&item);
    EXPECT_EQ(item.highResPixmap().size(), QSize(1181, 591));
    item.setCropResult(QRectF(0, 0, 50, 50), 50, 50);
    item.setTargetExportDpi(150);
    paintOnce(&item);
    EXPECT_EQ(item.highResPixmap().size(), QSize(295, 295)) << "the crop only";
    item.setTargetExportDpi(0);
    item.clearHighResCache();
    paintOnce(&item);
    EXPECT_EQ(item.highResPixmap().size(), item.pixmap().size()) << "back to the screen copy";
}

TEST(ImageItem, OutlineFollowsTheEdgesOfOpaquePixels)
{
    ImageItem opaque(filled(100, 60, Qt::green), 254, 254, 10, 6);
    opaque.setOutline(true, Qt::red, 1.0);
    paintOnce(&opaque);
    const QImage out = opaque.outlinePixmap().toImage();
    ASSERT_EQ(out.size(), QSize(118, 71)) << "at 300 dpi";
    EXPECT_EQ(QColor::fromRgba(out.pixel(0, 0)), QColor(Qt::red)) << "the frame";
    EXPECT_EQ(QColor::fromRgba(out.pixel(2, 35)), QColor(Qt::red));
    EXPECT_EQ(qAlpha(out.pixel(59, 35)), 0) << "the inside stays clear";

    ImageItem clear(filled(100, 60, Qt::transparent), 254, 254, 10, 6);
    clear.setOutline(true, Qt::red, 1.0);
    paintOnce(&clear);
    const QImage none = clear.outlinePixmap().toImage();
    bool any = false;
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            any = any || qAlpha(none.pixel(x, y)) != 0;
    EXPECT_FALSE(any);
}

TEST(ImageItem, CopiesKeepCropTurnMirrorsResolutionsAndTheirOwnSeparations)
{
    ImageItem item(filled(200, 100, Qt::red), 600, 400, 100, 50);
    item.setCropResult(QRectF(10, 5, 40, 20), 40, 20);
    item.setRotationAngle(30);
    item.setMirrorVertical(true);
    auto *cmyk = new CmykSource;
    cmyk->width = 2;
    cmyk->samples = QByteArray(16, 'x');
    item.setCmykSource(cmyk);
    std::unique_ptr<QGraphicsItem> copy(item.clone());
    auto *image = dynamic_cast<ImageItem *>(copy.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->cropRectInOriginal(), QRectF(10, 5, 40, 20));
    EXPECT_EQ(image->rotationAngle(), 30);
    EXPECT_TRUE(image->mirrorVertical());
    EXPECT_EQ(image->originalDpiX(), 600);
    EXPECT_EQ(image->originalDpiY(), 400);
    EXPECT_EQ(image->transform(), item.transform());
    ASSERT_TRUE(image->hasCmyk());
    EXPECT_NE(image->cmykSource(), item.cmykSource());
    EXPECT_EQ(image->cmykSource()->samples, cmyk->samples);
}

TEST(ImageItem, CropHandlesAreFoundInMillimetres)
{
    ImageItem item(filled(100, 50, Qt::red), 254, 254, 100, 50);
    EXPECT_EQ(item.cropHandleAtPoint(QPointF(0, 0)), ImageItem::CropNone) << "not in crop mode";
    item.setCroppingEnabled(true);
    struct Row
    {
        QPointF at;
        ImageItem::CropHandle handle;
    } rows[] = {
        {{2, 2}, ImageItem::CropTopLeft}, {{97, 2.5}, ImageItem::CropTopRight}, {{50, 47}, ImageItem::CropBottom},
        {{3.9, 25}, ImageItem::CropLeft}, {{30, 20}, ImageItem::CropMove},      {{120, 20}, ImageItem::CropNone},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.at.x());
        EXPECT_EQ(item.cropHandleAtPoint(r.at), r.handle);
    }
    QSignalSpy accepted(&item, &ImageItem::cropAccepted);
    item.setCroppingEnabled(false);
    item.acceptCrop();
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(ImageItems, HandleResizesFromThePage)
{
    addPictures({writeImage("r.png", 200, 100, 254)}); // 20 x 10 mm
    ImageItem *image = m_canvas->currentSelectedImage();
    image->setPos(40, 40);
    const int steps = m_canvas->undoStack()->index();
    // The right handle 30 mm to the left: 2 mm wide, left edge kept.
    drag(onView(image, QPointF(20, 5)), onView(image, QPointF(-10, 5)));
    EXPECT_NEAR(image->localWidthMM(), 2, 1e-6);
    EXPECT_NEAR(image->pos().x(), 40, 1e-6);
    EXPECT_EQ(m_canvas->undoStack()->index(), steps + 1);
    EXPECT_EQ(m_canvas->undoStack()->undoText(), "Resize");
    m_canvas->undo();
    EXPECT_EQ(image->localWidthMM(), 20);

    // With Shift the bottom-right handle keeps the proportions.
    drag(onView(image, QPointF(20, 10)), onView(image, QPointF(40, 12)), Qt::ShiftModifier);
    EXPECT_NEAR(image->localWidthMM() / image->localHeightMM(), 2, 1e-6);
    EXPECT_NEAR(image->localWidthMM(), 40, 0.5);

    // A turned image resized and undone is back exactly where it was.
    m_canvas->undo();
    image->setRotationAngle(90);
    const QPointF before = image->pos();
    const QRectF box = image->mapRectToParent(image->boundingRect());
    // The handle is pressed just inside the corner: the item takes presses on itself only.
    const QPointF corner = box.bottomRight() - QPointF(0.5, 0.5);
    drag(m_canvas->view()->mapFromScene(m_canvas->toMM().inverted().map(corner)),
         m_canvas->view()->mapFromScene(m_canvas->toMM().inverted().map(corner + QPointF(6, 8))));
    EXPECT_NE(image->pos(), before);
    m_canvas->undo();
    EXPECT_EQ(image->pos(), before);
    EXPECT_EQ(image->localWidthMM(), 20);

    // A press and release without movement records nothing.
    const int now = m_canvas->undoStack()->index();
    QSignalSpy changed(image, &ImageItem::transformChanged);
    drag(onView(image, QPointF(20, 5)), onView(image, QPointF(20, 5)));
    EXPECT_EQ(m_canvas->undoStack()->index(), now);
}
