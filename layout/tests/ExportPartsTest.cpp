// The parts of the export that need no canvas: pixel sizes, the tags of a
// CMYK file, and the CMYK rows with the separations put back.
#include "CmykExportTags.h"
#include "CmykPlacement.h"
#include "CmykRowComposer.h"
#include "CmykSource.h"
#include "ExportPlan.h"
#include "TiffFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::shared_ptr<CmykSource> source(int channels, std::vector<unsigned char> flags, QStringList names = {},
                                   bool fromFile = false, QByteArray icc = {}, QByteArray photoshop = {})
{
    auto s = std::make_shared<CmykSource>();
    s->channels = channels;
    s->spotFlags = std::move(flags);
    s->inkNames = std::move(names);
    s->inkNamesFromFile = fromFile;
    s->iccProfile = std::move(icc);
    s->photoshopResources = std::move(photoshop);
    return s;
}

} // namespace

TEST(ExportPlan, PixelSidesAreTheCeilingAndNeverWrap)
{
    struct Row
    {
        const char *what;
        double mm, dpi;
        qint64 pixels;
    };
    const Row rows[] = {
        {"A4 height at 300 dpi", 297, 300, 3508},
        {"2540 mm at 300 dpi", 2540, 300, 30000},
        {"2541 mm at 300 dpi", 2541, 300, 30001},
        {"a bed at 720 dpi stops above the limit", 2500, 720, 30001},
        {"a sliver is one pixel", 0.0001, 1, 1},
        {"nothing", 0, 300, 0},
        {"negative", -5, 300, 0},
        {"not a number", std::nan(""), 300, 0},
        {"infinite resolution", 10, std::numeric_limits<double>::infinity(), 0},
        {"huge resolution", 10, 1e300, 30001},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ExportPlan::pixelCount(r.mm, r.dpi), r.pixels);
    }
    // 30000 x 30000 RGBA fits a classic TIFF; with a fifth channel it does not.
    EXPECT_LE(ExportPlan::fileBytes(30000, 30000, 4, 0), ExportPlan::kMaxClassicTiffBytes);
    EXPECT_GT(ExportPlan::fileBytes(30000, 30000, 5, 0), ExportPlan::kMaxClassicTiffBytes);
}

TEST(CmykExportTags, ChannelsNamesResourcesAndTheProfileRule)
{
    const QByteArray p1("profile one"), p2("profile two"), out("output profile"), ps("8BIM...");
    struct Row
    {
        const char *what;
        std::vector<std::shared_ptr<CmykSource>> sources;
        int spots;
        QByteArray names, photoshop, icc;
    };
    const Row rows[] = {
        {"no separated image: the output profile", {}, 0, {}, {}, out},
        {"four channels, no profile", {source(4, {})}, 0, {}, {}, {}},
        {"its profile", {source(4, {}, {}, false, p1)}, 0, {}, {}, p1},
        {"the same profile twice", {source(4, {}, {}, false, p1), source(4, {}, {}, false, p1)}, 0, {}, {}, p1},
        {"two profiles: none", {source(4, {}, {}, false, p1), source(4, {}, {}, false, p2)}, 0, {}, {}, {}},
        {"one with, one without", {source(4, {}), source(4, {}, {}, false, p2)}, 0, {}, {}, p2},
        {"spots without names from the file", {source(6, {1, 1}, {"Spot1", "Spot2"})}, 2, {}, {}, {}},
        {"alpha is no spot", {source(6, {1, 0}, {"Gold", "Alpha"}, true)}, 1, nulJoined({"Cyan", "Magenta", "Yellow",
                                                                                        "Black", "Gold"}),
         {}, {}},
        {"fewer names than spots",
         {source(5, {1}, {"Gold"}, true), source(7, {1, 1, 1}, {"Gold", "Spot2", "Spot3"})},
         3, nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Spot2", "Spot3"}), {}, {}},
        {"more names than spots",
         {source(5, {1}, {"Gold"}, true), source(6, {1, 1}, {"Red", "Green"}, true)},
         2, nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Red"}), {}, {}},
        {"resources only with spots", {source(4, {}, {}, false, {}, ps)}, 0, {}, {}, {}},
        {"the first block", {source(5, {1}), source(5, {1}, {}, false, {}, ps), source(5, {1}, {}, false, {}, "x")},
         1, {}, ps, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QVector<const CmykSource *> list;
        for (const auto &s : r.sources)
            list.append(s.get());
        const CmykExportTags tags = CmykExportTags::collect(list, out);
        EXPECT_EQ(tags.spots, r.spots);
        EXPECT_EQ(tags.inkNames, r.names);
        EXPECT_EQ(tags.photoshop, r.photoshop);
        EXPECT_EQ(tags.iccProfile, r.icc);
    }
}

TEST(CmykRowComposer, RenderedColoursBecomeCmykByTheFormula)
{
    // Hand-computed: over white first, then black = 255 - max, and each of
    // cyan, magenta, yellow floor(255 x (max - v) / max).
    struct Row
    {
        const char *what;
        QRgb unpremultiplied;
        std::vector<uint8_t> cmyk;
    };
    const Row rows[] = {
        {"white", qRgba(255, 255, 255, 255), {0, 0, 0, 0}},
        {"black", qRgba(0, 0, 0, 255), {0, 0, 0, 255}},
        {"a red", qRgba(200, 40, 40, 255), {0, 204, 204, 55}},
        {"nothing painted", qRgba(0, 0, 0, 0), {0, 0, 0, 0}},
        {"half red over white", qRgba(255, 0, 0, 128), {0, 128, 128, 0}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        CmykRowComposer composer(1, 2, nullptr);
        const quint32 in = qPremultiply(r.unpremultiplied);
        std::vector<uint8_t> out(6, 99);
        composer.convert(&in, out.data());
        std::vector<uint8_t> expected = r.cmyk;
        expected.insert(expected.end(), {0, 0}); // no spot ink
        EXPECT_EQ(out, expected);
    }
}

TEST(CmykRowComposer, EveryColourIsConvertedAsTheTransformConvertsItAlone)
{
    // More distinct colours than the composer keeps conversions of, each at
    // several alphas, in one row and again in reverse: whether a colour's
    // conversion is remembered or made anew, it is the one the transform
    // gives that colour on its own (laid over white), with the spot at 0.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsToneCurve *linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve *curves[3] = {linear, linear, linear};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsHPROFILE flat = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGBA_8, flat, TYPE_RGBA_8, INTENT_PERCEPTUAL, 0);
    cmsFreeToneCurve(linear);
    cmsCloseProfile(srgb);
    cmsCloseProfile(flat);
    ASSERT_TRUE(transform);

    const int width = 3 << CmykRowComposer::kCacheBits;
    std::vector<quint32> row(std::size_t(width), 0);
    for (int x = 0; x < width; ++x) {
        const int alphas[] = {255, 255, 0, 1, 128, 254};
        row[std::size_t(x)] = qPremultiply(qRgba(x * 37 % 256, x / 256 * 101 % 256, x % 251, alphas[x % 6]));
    }
    std::vector<quint32> reversed(row.rbegin(), row.rend());
    CmykRowComposer composer(width, 1, transform);
    for (const std::vector<quint32> *pixels : {&row, &reversed, &row}) {
        std::vector<uint8_t> out(std::size_t(width) * 5, 99);
        composer.convert(pixels->data(), out.data());
        int wrong = 0;
        for (int x = 0; x < width && wrong < 5; ++x) {
            const QRgb p = qUnpremultiply((*pixels)[std::size_t(x)]);
            const int a = qAlpha(p);
            uint8_t px[4] = {uint8_t((a * qRed(p) + 255 * (255 - a)) / 255),
                             uint8_t((a * qGreen(p) + 255 * (255 - a)) / 255),
                             uint8_t((a * qBlue(p) + 255 * (255 - a)) / 255), 255};
            cmsDoTransform(transform, px, px, 1);
            const std::vector<uint8_t> expected = {px[0], px[1], px[2], px[3], 0};
            const std::vector<uint8_t> got(out.begin() + x * 5, out.begin() + x * 5 + 5);
            if (got != expected) {
                ADD_FAILURE() << "pixel " << x << " of 0x" << std::hex << (*pixels)[std::size_t(x)];
                ++wrong;
            }
        }
    }
    cmsDeleteTransform(transform);
}

TEST(CmykRowComposer, SeparationsGoBackWhereTheImageShows)
{
    // A 4 x 2 source, 1:1 on a row of 6 output pixels starting at column 1;
    // channel 4 is a spot, channel 5 alpha.
    CmykSource s;
    s.width = 4;
    s.height = 2;
    s.channels = 6;
    s.spotFlags = {1, 0};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int v : {10 + x, 20 + x, 30 + x, 40 + x, 50 + x, x == 2 ? 0 : 255})
                s.samples.append(char(v));
    CmykPlacement p;
    p.source = &s;
    p.toItem = QTransform::fromTranslate(-1, 0);
    p.toSource = p.toItem;
    p.itemWidthMM = 4;
    p.itemHeightMM = 2;
    p.x0 = 0;
    p.x1 = 5;
    p.y0 = 0;
    p.y1 = 1;
    p.mapChannels(1);
    // Half coverage above the image at output column 4.
    p.overlay = QImage(6, 1, QImage::Format_ARGB32_Premultiplied);
    p.overlay.fill(Qt::transparent);
    p.overlay.setPixel(4, 0, qRgba(0, 0, 0, 128));
    p.overlayX = 0;
    p.overlayY = 0;

    CmykRowComposer composer(6, 1, nullptr);
    std::vector<uint8_t> row(6 * 5, 7);
    composer.putBack(p, 0, row.data());
    const std::vector<uint8_t> expected = {
        7, 7, 7, 7, 7,      // column 0: outside the image
        10, 20, 30, 40, 50, // source column 0
        11, 21, 31, 41, 51, // source column 1
        7, 7, 7, 7, 7,      // source column 2: its alpha is 0
        // source column 3 at o = 128: (v x 127 + 7 x 128 + 127) / 255
        10, 15, 20, 25, 30,
        7, 7, 7, 7, 7, // column 5: outside again
    };
    EXPECT_EQ(row, expected);
    // Rows outside the placement are left alone.
    std::vector<uint8_t> other(6 * 5, 7);
    composer.putBack(p, 2, other.data());
    EXPECT_EQ(other, std::vector<uint8_t>(6 * 5, 7));
}

TEST(CmykRowComposer, AShrunkenSourceAveragesAtMostThirtyTwoPixelsASide)
{
    // 100 source pixels per output pixel each way; the first 32 columns of
    // every row hold 0, the rest 255: the average sees only zeros.
    CmykSource s;
    s.width = 100;
    s.height = 100;
    s.channels = 4;
    s.samples = QByteArray(100 * 100 * 4, char(255));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 32; ++x)
            std::fill_n(s.samples.data() + (y * 100 + x) * 4, 4, char(0));
    CmykPlacement p;
    p.source = &s;
    p.toItem = QTransform::fromScale(100, 100);
    p.toSource = p.toItem;
    p.itemWidthMM = 100;
    p.itemHeightMM = 100;
    p.x0 = 0;
    p.x1 = 0;
    p.y0 = 0;
    p.y1 = 0;
    p.mapChannels(0);
    CmykRowComposer composer(1, 0, nullptr);
    std::vector<uint8_t> row(4, 9);
    composer.putBack(p, 0, row.data());
    EXPECT_EQ(row, std::vector<uint8_t>(4, 0));
}
