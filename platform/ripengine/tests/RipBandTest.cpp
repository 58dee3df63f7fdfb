// The banded, parallel core against the single-thread one: the PRN files are
// equal byte for byte, and equal to what the core wrote before it was banded.
#include "RipCore.h"
#include "RipTestImages.h"
#include "TestSupport.h"
#include "TiffWriter.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>

using trelvo::test::TempDir;

namespace {

// FNV-1a over a whole file.
uint64_t fileHash(const std::string &path)
{
    const std::string bytes = trelvo::test::readFile(path);
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Gradients, checks and a ramp of transparency: every screen level occurs,
// and neighbouring rows differ so that band edges would show.
bool writeRgbaPng(const std::string &path, int w, int h)
{
    cv::Mat m(h, w, CV_8UC4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t *p = m.ptr<uint8_t>(y) + 4 * x;
            p[0] = uint8_t(x * 255 / (w - 1));                  // blue
            p[1] = uint8_t(y * 255 / (h - 1));                  // green
            p[2] = uint8_t(((x / 7 + y / 5) & 1) ? 230 : (x * y) % 256); // red
            p[3] = uint8_t(x < w / 4 ? 255 : 128 + (y * 127) / (h - 1)); // alpha
        }
    return cv::imwrite(path, m);
}

// A CMYK picture with a spot channel: inks in the left half, a gradient in
// the spot channel.
bool writeCmykSpotTiff(const std::string &path, int w, int h)
{
    const uint8_t ink[4] = {40, 180, 10, 90};
    return riptest::writeCmykTiff(path, w, h, ink, 1, 200);
}

// Curves with ink limits below 1 and mix limits, so the limit arithmetic runs.
void writeLimitCurves(const std::string &path)
{
    std::ofstream f(path, std::ios::binary);
    f.write("CURVE\0\0\0", 8);
    const int32_t six = 6;
    f.write(reinterpret_cast<const char *>(&six), 4);
    for (int ch = 0; ch < 6; ++ch)
        for (int x = 0; x < 256; ++x) {
            const double v = ch == 1 ? x * 0.8 + 20 : x;
            f.write(reinterpret_cast<const char *>(&v), 8);
        }
    const int32_t zero = 0;
    for (int ch = 0; ch < 6; ++ch)
        f.write(reinterpret_cast<const char *>(&zero), 4);
    const double limits[9] = {0.9, 1, 0.75, 1, 0.6, 1, 1.4, 2.1, 2.5};
    f.write(reinterpret_cast<const char *>(limits), sizeof limits);
}

void setOrder(__STRUCT_RIP_PARAM &p, const char16_t *order)
{
    std::memset(p.strPrnOrder, 0, sizeof p.strPrnOrder);
    for (int i = 0; order[i]; ++i)
        p.strPrnOrder[i] = order[i];
}

enum class Variant { Plain, LightInks, WhiteLayers, Profile };

// A CMYK output profile that the installed Ghostscript brings.
const char kCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct Case
{
    const char *name;
    Variant variant;
    int screen; // ripEngine: 0 ordered, 1 error diffusion
    int bits;
    uint64_t pinned; // hash of the single-thread core's file before banding
};

} // namespace

TEST(RipBands, ParallelRipEqualsTheSingleThreadOne)
{
    TempDir dir{"ripbands"};
    const std::string rgba = dir.file("in.png"), cmyk = dir.file("in.tif"), curves = dir.file("limits.bin");
    ASSERT_TRUE(writeRgbaPng(rgba, 211, 301));
    ASSERT_TRUE(writeCmykSpotTiff(cmyk, 157, 233));
    writeLimitCurves(curves);

    // Hashes recorded from the single-thread core as it stood before the
    // per-pixel work was banded.
    const Case cases[] = {
        {"ordered1", Variant::Plain, 0, 1, 0x4cd0742287014b50ull},
        {"ordered2", Variant::Plain, 0, 2, 0x5b104d275f00dc9aull},
        {"ordered4", Variant::Plain, 0, 4, 0x2d5e985f433db86dull},
        {"diffusion1", Variant::Plain, 1, 1, 0x6e39c1fb1ae69c3dull},
        {"diffusion2", Variant::Plain, 1, 2, 0x707f5d73296c01f4ull},
        {"diffusion4", Variant::Plain, 1, 4, 0xe3046f2a95323995ull},
        {"orderedLight2", Variant::LightInks, 0, 2, 0x7d5d0a735575678bull},
        {"diffusionLight1", Variant::LightInks, 1, 1, 0x2f36a7282b3413aaull},
        {"diffusionLight4", Variant::LightInks, 1, 4, 0x2a73cb1b20003323ull},
        {"orderedWhite1", Variant::WhiteLayers, 0, 1, 0x3cfffd5fa874c578ull},
        {"orderedWhite4", Variant::WhiteLayers, 0, 4, 0x89fe6273459ba10aull},
        {"diffusionWhite2", Variant::WhiteLayers, 1, 2, 0xef2f1bbbe941b357ull},
        {"diffusionWhite4", Variant::WhiteLayers, 1, 4, 0xb4e422822b7bfc28ull},
        {"orderedProfile2", Variant::Profile, 0, 2, 0x9acd054fc961e535ull},
        {"diffusionProfile1", Variant::Profile, 1, 1, 0x91c0de532b99a81cull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ripcore::RipJob job;
        job.prn = dir.file(std::string(c.name) + ".prn");
        job.param.ripEngine = c.screen;
        job.param.nBit = c.bits;
        // The pictures state no density: the size is given, a pixel a dot
        // as when the hashes were recorded.
        const auto sized = [&job](double dotsX, double dotsY) {
            job.param.fLenX = float(dotsX * 25.4 / job.param.nDpiX);
            job.param.fLenY = float(dotsY * 25.4 / job.param.nDpiY);
        };
        if (c.variant == Variant::Profile && !std::ifstream(kCmykProfile)) {
            ADD_FAILURE() << kCmykProfile << " is missing (Ghostscript not installed?)";
            continue;
        }
        switch (c.variant) {
        case Variant::Plain:
            job.image = rgba;
            sized(211, 301);
            break;
        case Variant::LightInks:
            job.image = rgba;
            job.curve = curves;
            job.param.nLightCount = 2;
            sized(301 * 1.3, 211); // scaled, and turned
            job.param.rtAngle = 90;
            setOrder(job.param, u"KCMYcm");
            break;
        case Variant::WhiteLayers:
            job.image = cmyk;
            sized(157, 233);
            job.param.MirrorMode = 2;
            setOrder(job.param, u"WKCMYW");
            job.param.WhiteSpot[0] = {true, {0, 0, 0}, kWhiteSpot, 80.0f, 0};
            job.param.WhiteSpot[1] = {true, {0, 0, 0}, kWhiteColorDensity, 100.0f, 2};
            job.param.WhiteSpot[3] = {true, {0, 0, 0}, kWhiteColourlessCover, 60.0f, -1};
            break;
        case Variant::Profile:
            job.image = rgba;
            job.icc = kCmykProfile;
            sized(211, 301);
            break;
        }
        std::string single;
        for (int threads : {1, 3, 8}) {
            SCOPED_TRACE(threads);
            job.threads = threads;
            ripcore::RipProgress progress;
            std::string error;
            ASSERT_EQ(ripcore::RipCore::run(job, progress, nullptr, &error), ripcore::RipCore::Result::Ok) << error;
            const std::string bytes = trelvo::test::readFile(job.prn);
            if (threads == 1) {
                single = bytes;
                EXPECT_EQ(fileHash(job.prn), c.pinned);
            } else {
                EXPECT_TRUE(bytes == single) << "differs from the single-thread file";
            }
        }
    }
}

namespace {

// A tall CMYK picture with a spot channel: a large inked block, small
// holes in its left part, above, stripes below, blank around them; inks and spot vary from
// dot to dot. Inset and grown white layers then change near every band
// edge of its output.
bool writeShapesTiff(const std::string &path, int w, int h)
{
    ripcore::ImageInfo info;
    info.width = w;
    info.height = h;
    info.model = ripcore::ColorModel::Cmyk;
    info.channels = 5;
    info.extraChannels = 1;
    std::vector<uint8_t> rows(info.rowBytes() * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool block = y < h * 3 / 5 && x < w * 7 / 10 && !(x < w / 5 && x % 17 < 3 && y % 23 < 4);
            const bool stripe = y >= h * 3 / 5 && (x / 5 + y / 7) % 2 == 0;
            if (!block && !stripe)
                continue;
            uint8_t *p = rows.data() + (std::size_t(y) * w + x) * 5;
            p[0] = uint8_t(x * 3);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + y);
            p[3] = uint8_t((x * y) % 200);
            p[4] = uint8_t(x * 3 + y);
        }
    ripcore::TiffWriter wr;
    return wr.open(path, info) && wr.writeRows(rows.data(), h, info.rowBytes()) && wr.finish();
}

struct WhiteBandCase
{
    const char *name;
    const char16_t *order;
    RipWhiteSpot layers[4];
    int screen;
    int bits;
    int rotation;
    uint64_t pinned; // hash of the file the core wrote with whole white layers
};

} // namespace

// White layers are made a band of output rows at a time, with the rows an
// inset or a growth reaches beyond the band: the file is the one the core
// wrote while it made each layer whole, for every rule, insets and growths
// within a band and beyond one.
TEST(RipBands, WhiteLayersMadeInBandsEqualWholeLayers)
{
    TempDir dir{"ripwhitebands"};
    const std::string image = dir.file("shapes.tif");
    ASSERT_TRUE(writeShapesTiff(image, 160, 750));
    const RipWhiteSpot off{};
    const auto layer = [](int type, float density, int indent) { return RipWhiteSpot{true, {0, 0, 0}, type, density, indent}; };
    const WhiteBandCase cases[] = {
        {"spotInset", u"KCMYW", {layer(kWhiteSpot, 80, 4), off, off, off}, 0, 1, 0, 0xc01a6b39065d0bb6ull},
        {"coverGrownAndColourInset", u"WKCMYW", {layer(kWhiteCover, 100, -3), layer(kWhiteColorCover, 100, 7), off, off},
         1, 2, 0, 0x9c815e2ed0bbb0f9ull},
        {"colourInsetBeyondABand", u"KCMYW", {off, layer(kWhiteColorCover, 90, 80), off, off}, 0, 4, 0, 0xb601f9089934a009ull},
        {"colourlessGrownBeyondABand", u"KCMYW", {off, off, layer(kWhiteColourlessCover, 70, -130), off}, 1, 1, 0, 0xac9606709ad17907ull},
        {"densityTurned", u"KCMYW", {layer(kWhiteColorDensity, 100, 1), off, off, off}, 0, 8, 90, 0x9b6fef802da6fa4full},
        {"fourLayers", u"WKCMYWWW",
         {layer(kWhiteSpot, 50, 0), layer(kWhiteColorCover, 100, 2), layer(kWhiteColourlessCover, 100, -2),
          layer(kWhiteColorDensity, 60, 70)},
         1, 2, 0, 0x182ed484a216e9fdull},
    };
    for (const WhiteBandCase &c : cases) {
        SCOPED_TRACE(c.name);
        ripcore::RipJob job;
        job.image = image;
        job.prn = dir.file(std::string(c.name) + ".prn");
        job.param.ripEngine = c.screen;
        job.param.nBit = c.bits;
        job.param.rtAngle = c.rotation;
        job.param.fLenX = float((c.rotation ? 900 : 400) * 25.4 / job.param.nDpiX);
        job.param.fLenY = float((c.rotation ? 400 : 900) * 25.4 / job.param.nDpiY);
        setOrder(job.param, c.order);
        std::copy(std::begin(c.layers), std::end(c.layers), job.param.WhiteSpot);
        ripcore::RipProgress progress;
        std::string error;
        ASSERT_EQ(ripcore::RipCore::run(job, progress, nullptr, &error), ripcore::RipCore::Result::Ok) << error;
        EXPECT_EQ(fileHash(job.prn), c.pinned) << std::hex << fileHash(job.prn);
    }
}
