// Adding image files through the readers in front of Qt's: separated TIFFs
// keep their separations, JPEGs take their Exif resolution.
#include "CanvasFixture.h"

#include "CmykSource.h"
#include "ImageBytes.h"
#include "TiffFixtures.h"

#include <QBuffer>
#include <QFile>

namespace {

class AddFromFiles : public CanvasFixture
{
protected:
    QString file(const char *name) const { return QString::fromStdString(m_dir->file(name)); }
};

} // namespace

TEST_F(AddFromFiles, SeparatedFilesKeepTheirSeparationsOthersGoToQt)
{
    SeparatedTiff six;
    six.width = 30;
    six.height = 20;
    six.channels = 6;
    six.xres = six.yres = 300;
    six.unit = RESUNIT_INCH;
    six.inkNames = nulJoined({"C", "M", "Y", "K", "Gold", "Silver"});
    six.icc = rgbProfileBytes(); // the preview follows the formula
    six.at(0, 0, 4) = 1;
    ASSERT_TRUE(six.write(file("six.tif")));
    SeparatedTiff deep = six;
    deep.bits = 16;
    ASSERT_TRUE(deep.write(file("deep.tif")));

    addPictures({file("six.tif"), file("deep.tif")});
    const QList<QGraphicsItem *> items = m_canvas->canvasChildItems();
    ImageItem *first = nullptr, *second = nullptr;
    for (QGraphicsItem *item : items) {
        auto *image = dynamic_cast<ImageItem *>(item);
        if (image && image->sourcePath() == file("six.tif"))
            first = image;
        else if (image && image->sourcePath() == file("deep.tif"))
            second = image;
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->hasCmyk());
    EXPECT_EQ(first->cmykSource()->inkNames, (QStringList{"Gold", "Silver"}));
    EXPECT_NEAR(first->localWidthMM(), 30 / 300.0 * 25.4, 1e-9);
    // The gold tint of the spot, the paper white elsewhere.
    const QImage preview = first->originalPixmap().toImage();
    EXPECT_EQ(preview.pixel(0, 0), qRgb(255, 238, 191));
    EXPECT_EQ(preview.pixel(1, 0), qRgb(255, 255, 255));
    // 16 bits a sample do not fit the separations: whatever Qt makes of it,
    // it carries none.
    if (second) {
        EXPECT_FALSE(second->hasCmyk());
    }
    EXPECT_TRUE(m_canvas->isImageCmyk(file("six.tif")));
}

TEST_F(AddFromFiles, AJpegTakesItsExifResolution)
{
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    img.setDotsPerMeterX(int(72 / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(72 / 0.0254 + 0.5));
    QByteArray jfif;
    QBuffer buffer(&jfif);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buffer, "JPEG"));
    trelvo::test::writeFile(m_dir->file("exif.jpg"),
                            ImageBytes::withExif(jfif, ImageBytes::resolutionExif(true, 300, 300, 2)).toStdString());
    trelvo::test::writeFile(m_dir->file("unitless.jpg"),
                            ImageBytes::withExif(jfif, ImageBytes::resolutionExif(true, 300, 300, 1)).toStdString());
    struct Row
    {
        const char *what;
        const char *name;
        double dpi;
    };
    const Row rows[] = {
        {"Exif in inches", "exif.jpg", 300},
        {"Exif without a unit: the JFIF density", "unitless.jpg", 72},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        addPictures({file(r.name)});
        ImageItem *image = m_canvas->currentSelectedImage();
        ASSERT_TRUE(image);
        // Qt keeps JFIF densities as whole dots per metre: 72 dpi reads 71.98.
        EXPECT_NEAR(image->originalDpiX(), r.dpi, 0.05);
        EXPECT_NEAR(image->localWidthMM(), 300 / r.dpi * 25.4, 0.05);
        EXPECT_NEAR(image->localHeightMM(), 200 / r.dpi * 25.4, 0.05);
    }
}
