// The page export's file name, colour profiles and information line.
#include "CanvasRipExport.h"
#include "RipParamStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

// Checks three static helpers of the page export by value: the path of the temporary TIFF, the
// information line and the pair of ICC profile paths. The line's template is passed in by the
// caller, so the expected texts below follow this constant: content size first, then pixels,
// output size and resolution. Only the profile test touches the disk, with scheme files and a
// settings store in a folder of its own.
const QString kFormat = QStringLiteral("Content: %1 x %2 mm\nOutput: %3 x %4 px  (%5 x %6 mm @ %7 DPI)");

TEST(CanvasRipExportTest, TheTemporaryTiffIsNamedAfterTheTime)
{
    // Each part of the time is padded with zeros and run together: 09, 05, 07 and the milliseconds
    // 042 give 090507042.
    EXPECT_EQ(CanvasRipExport::tiffPath(QStringLiteral("/opt/程序"), QTime(9, 5, 7, 42)),
              QStringLiteral("/opt/程序/temp/090507042.tif"));
}

TEST(CanvasRipExportTest, InformationLine)
{
    // Pixels worked out by hand: 120 mm at 300 DPI is 1417.32 px, rounded up.
    const struct
    {
        const char *what;
        // Content size, then output size, both in mm. The pixels follow the output size: in the
        // one inch case a height of 50.8 gives 600 px although the content is 25.4 high.
        double cw, ch, w, h, dpi;
        const char *text;
    } cases[] = {
        {"automatic", 120, 80, 120, 80, 300,
         "Content: 120.0 x 80.0 mm\nOutput: 1418 x 945 px  (120.0 x 80.0 mm @ 300 DPI)"},
        {"one inch is exact", 25.4, 25.4, 25.4, 50.8, 300,
         "Content: 25.4 x 25.4 mm\nOutput: 300 x 600 px  (25.4 x 50.8 mm @ 300 DPI)"},
        {"an image above the spin box's 2400 DPI", 10, 10, 10, 10, 3000,
         "Content: 10.0 x 10.0 mm\nOutput: 1182 x 1182 px  (10.0 x 10.0 mm @ 3000 DPI)"},
        {"content below a millimetre", 0.44, 0.5, 0.44, 0.5, 72,
         "Content: 0.4 x 0.5 mm\nOutput: 2 x 2 px  (0.4 x 0.5 mm @ 72 DPI)"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(CanvasRipExport::infoText(k.cw, k.ch, k.w, k.h, k.dpi, kFormat), QString::fromUtf8(k.text));
    }
    // Rounding up does not make a pixel out of nothing: a length of 0 stays 0.
    EXPECT_EQ(CanvasRipExport::pixels(0, 300), 0u);
}

TEST(CanvasRipExportTest, ProfilesComeFromTheSchemeOrTheSavedSettings)
{
    TempDir dir("riprofiles");
    const QString app = QString::fromStdString(dir.path());
    ASSERT_TRUE(writeFile(dir.file("RIP/Scheme/Glossy/Glossy.ini"),
                          "[config]\nIccRgbProfile=\nIccCmykProfile=Glänzend.icc\n"));
    ASSERT_TRUE(writeFile(dir.file("RIP/Scheme/Matt/Matt.ini"),
                          "[config]\nIccRgbProfile=sRGB.icc\nIccCmykProfile=matt.icc\n"));
    RipParamStore store(QString::fromStdString(dir.file("RipParam.xml")));
    // The saved names differ from those in the scheme files, so each path shows which source it
    // came from.
    store.setIccRgbProfile(QStringLiteral("saved-rgb.icc"));
    store.setIccCmykProfile(QStringLiteral("saved-cmyk.icc"));
    const QString rgb = app + QStringLiteral("/RIP/ICC Profile/RGB/");
    const QString cmyk = app + QStringLiteral("/RIP/ICC Profile/CMYK/");
    const struct
    {
        const char *what;
        bool schemes;
        const char *scheme;
        // A missing scheme file does not fall back to the saved names: the input is then empty and
        // the output is the bare CMYK folder.
        QString input, output;
    } cases[] = {
        {"scheme with an empty RGB key", true, "Glossy", QString(), cmyk + QStringLiteral("Glänzend.icc")},
        {"scheme with both keys", true, "Matt", rgb + "sRGB.icc", cmyk + "matt.icc"},
        {"missing scheme file", true, "Gone", QString(), cmyk},
        {"schemes off", false, "Matt", rgb + "saved-rgb.icc", cmyk + "saved-cmyk.icc"},
        {"no scheme chosen", true, "", rgb + "saved-rgb.icc", cmyk + "saved-cmyk.icc"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        store.setSchem(k.schemes);
        store.setRIPScheme(QString::fromUtf8(k.scheme));
        const CanvasRipExport::Profiles p = CanvasRipExport::profiles(app, store);
        EXPECT_EQ(p.input.toStdString(), k.input.toStdString());
        EXPECT_EQ(p.output.toStdString(), k.output.toStdString());
    }
}

} // namespace
