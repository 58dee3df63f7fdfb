// The process-wide colour profiles and the previews that follow them.
#include "CanvasFixture.h"

#include "ColourProfiles.h"
#include "PreviewTransform.h"
#include "RgbProfile.h"

#include <QPainter>

namespace {

std::string describe(cmsHPROFILE h)
{
    char text[256] = {};
    cmsGetProfileInfoASCII(h, cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

QString saveProfile(const std::string &path, cmsHPROFILE h)
{
    EXPECT_TRUE(cmsSaveProfileToFile(h, path.c_str()));
    cmsCloseProfile(h);
    return QString::fromStdString(path);
}

class Profiles : public CanvasFixture
{
protected:
    void TearDown() override
    {
        RgbProfile::resetInputProfile();
        resetOutputCmykProfile();
        CanvasFixture::TearDown();
    }
};

} // namespace

TEST_F(Profiles, BuiltInProfilesAreAnRgbDisplayAndACmykPrinterProfile)
{
    cmsHPROFILE in = currentInputProfile();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(in), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(in), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(in), cmsSigXYZData);
    EXPECT_NEAR(cmsGetProfileVersion(in), 2.1, 1e-9);
    EXPECT_EQ(describe(in), "Adobe RGB (1998)");

    cmsHPROFILE out = currentOutputCmykProfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(out), cmsSigOutputClass);
    EXPECT_EQ(cmsGetColorSpace(out), cmsSigCmykData);
    EXPECT_EQ(cmsGetPCS(out), cmsSigLabData);
    EXPECT_NEAR(cmsGetProfileVersion(out), 2.1, 1e-9);
    EXPECT_EQ(describe(out), "Japan Color 2001 Coated");

    // The pair converts: white takes no ink, black takes mostly black ink.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(t, nullptr);
    const unsigned char rgb[6] = {255, 255, 255, 0, 0, 0};
    unsigned char cmyk[8] = {};
    cmsDoTransform(t, rgb, cmyk, 2);
    cmsDeleteTransform(t);
    EXPECT_LE(cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3], 8);
    EXPECT_GE(cmyk[7], 230);
}

TEST_F(Profiles, SettersKeepTheSlotWhenAFileCannotBeUsed)
{
    const QString srgb = saveProfile(m_dir->file("srgb.icc"), cmsCreate_sRGBProfile());
    const QString garbage = QString::fromStdString(m_dir->file("garbage.icc"));
    trelvo::test::writeFile(garbage.toStdString(), "not a profile at all");
    ASSERT_TRUE(m_canvas->setInputProfile(srgb));
    cmsHPROFILE custom = currentInputProfile();
    EXPECT_NE(describe(custom), "Adobe RGB (1998)");
    EXPECT_FALSE(m_canvas->setInputProfile(garbage));
    EXPECT_FALSE(m_canvas->setInputProfile(QString::fromStdString(m_dir->file("missing.icc"))));
    EXPECT_EQ(currentInputProfile(), custom);
    EXPECT_TRUE(m_canvas->setInputProfile(QString()));
    EXPECT_EQ(describe(currentInputProfile()), "Adobe RGB (1998)");

    // Any valid profile is taken in either slot; the slots are process-wide.
    EXPECT_TRUE(m_canvas->setOutputCmykProfile(srgb));
    RipCanvas other;
    EXPECT_EQ(cmsGetColorSpace(currentOutputCmykProfile()), cmsSigRgbData);
    other.resetOutputCmykProfile();
    EXPECT_EQ(describe(currentOutputCmykProfile()), "Japan Color 2001 Coated");
}

TEST_F(Profiles, PreviewsFollowALaterInputProfile)
{
    QPixmap pix(4, 4);
    pix.fill(QColor(200, 40, 40));
    ImageItem item(pix, 72, 72, 4, 4);
    const QRgb builtIn = item.previewDisplayPixmap().toImage().pixel(1, 1);
    EXPECT_NE(builtIn, QColor(200, 40, 40).rgb()) << "simulated through the built-in profile";

    ASSERT_TRUE(RgbProfile::setInputProfile(saveProfile(m_dir->file("srgb.icc"), cmsCreate_sRGBProfile())));
    const QRgb asSrgb = item.previewDisplayPixmap().toImage().pixel(1, 1);
    EXPECT_NEAR(qRed(asSrgb), 200, 1);
    EXPECT_NEAR(qGreen(asSrgb), 40, 1);

    RgbProfile::resetInputProfile();
    EXPECT_EQ(item.previewDisplayPixmap().toImage().pixel(1, 1), builtIn);
}

// A picture read off the window's thread comes with its colour preview made
// there: the pixels the window's thread would make of its screen copy
// through the input profile of the moment, the built-in one or one set from
// a file. Once the profile changes, the item makes its preview anew.
TEST_F(Profiles, APreviewMadeOffTheWindowsThreadIsTheOneTheWindowWouldMake)
{
    const QString srgb = saveProfile(m_dir->file("srgb.icc"), cmsCreate_sRGBProfile());
    // sRGB's primaries with linear tone curves: every colour but black and
    // white previews otherwise than it is stored.
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve *linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve *curves[3] = {linear, linear, linear};
    const QString linearFile = saveProfile(m_dir->file("linear.icc"), cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(linear);
    const struct
    {
        const char *what;
        QString profile; // empty: the built-in one
    } rows[] = {{"the built-in profile", {}}, {"a profile file", linearFile}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.profile.isEmpty())
            RgbProfile::resetInputProfile();
        else
            ASSERT_TRUE(RgbProfile::setInputProfile(row.profile));
        m_canvas->clearScene();
        addPictures({writeImage("red.png", 300, 200, 300, QColor(200, 40, 40))});
        ImageItem *item = m_canvas->currentSelectedImage();
        ASSERT_NE(item, nullptr);
        const QImage windows = QPixmap::fromImage(PreviewTransform::simulate(item->pixmap().toImage())).toImage();
        EXPECT_EQ(item->previewDisplayPixmap().toImage(), windows);
    }

    RgbProfile::resetInputProfile();
    m_canvas->clearScene();
    addPictures({writeImage("red.png", 300, 200, 300, QColor(200, 40, 40))});
    ImageItem *item = m_canvas->currentSelectedImage();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(RgbProfile::setInputProfile(srgb));
    const QRgb asSrgb = item->previewDisplayPixmap().toImage().pixel(10, 10);
    EXPECT_NEAR(qRed(asSrgb), 200, 1) << "the preview of the profile before";
    EXPECT_NEAR(qGreen(asSrgb), 40, 1);
}
