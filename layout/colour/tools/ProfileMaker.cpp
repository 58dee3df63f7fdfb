// Makes the layout library's two built-in ICC profiles with Little CMS and
// writes them as a C++ source of byte arrays:
//   plate_profile_maker <output.cpp>
// The input profile is an RGB display profile built from its published
// primaries; the output profile is a CMYK printer profile whose tables map
// through simple ink formulas (enough for previews and the default export).
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// main builds both profiles in memory before it opens the output file, so a failure in either
// leaves that file untouched. The RGB profile comes straight from primaries and a tone curve,
// while the CMYK one samples two callbacks into lookup tables, one for each direction. The
// callbacks reach sRGB and Lab through these two globals, so makeOutputCmyk has to create the
// transforms before it samples and delete them only afterwards.
cmsHTRANSFORM g_rgbToLab = nullptr;
cmsHTRANSFORM g_labToRgb = nullptr;

// One text object serves both tags: cmsWriteTag stores a copy, so the text can be replaced and
// then freed.
void describe(cmsHPROFILE h, const char *text)
{
    cmsMLU *mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(h, cmsSigProfileDescriptionTag, mlu);
    cmsMLUsetASCII(mlu, "en", "US", "No copyright, use freely");
    cmsWriteTag(h, cmsSigCopyrightTag, mlu);
    cmsMLUfree(mlu);
}

// Asks for the size with a null buffer, then fills a buffer of that size. An empty result means
// failure, which main tests for.
std::vector<unsigned char> save(cmsHPROFILE h)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(h, nullptr, &size) || size == 0)
        return {};
    std::vector<unsigned char> bytes(size);
    if (!cmsSaveProfileToMem(h, bytes.data(), &size))
        return {};
    bytes.resize(size);
    return bytes;
}

std::vector<unsigned char> makeInputRgb()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.6400, 0.3300, 1.0}, {0.2100, 0.7100, 1.0}, {0.1500, 0.0600, 1.0}};
    // The quotient is 2.19921875, which a version 2 curve stores exactly, as its gamma has eight
    // fractional bits.
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE h = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    if (!h)
        return {};
    cmsSetProfileVersion(h, 2.1);
    describe(h, "Adobe RGB (1998)");
    std::vector<unsigned char> bytes = save(h);
    cmsCloseProfile(h);
    return bytes;
}

// CMYK (16-bit) to Lab in version 2 encoding: the inks as light filters.
cmsInt32Number cmykToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void *)
{
    const double k = in[3] / 65535.0;
    // Each ink dims one channel and black dims all three. Half cyan with half black gives red 0.5
    // * 0.5 = 0.25, and green and blue 0.5.
    const double rgb[3] = {(1 - in[0] / 65535.0) * (1 - k), (1 - in[1] / 65535.0) * (1 - k),
                           (1 - in[2] / 65535.0) * (1 - k)};
    cmsCIELab lab;
    cmsDoTransform(g_rgbToLab, rgb, &lab, 1);
    cmsFloat2LabEncodedV2(out, &lab);
    return 1;
}

// Lab in version 2 encoding to CMYK with full black generation.
cmsInt32Number labToCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void *)
{
    cmsCIELab lab;
    cmsLabEncoded2FloatV2(&lab, in);
    double rgb[3];
    cmsDoTransform(g_labToRgb, &lab, rgb, 1);
    // Lab also holds colours outside sRGB, which may come back below 0 or above 1. Clamping them
    // keeps k within 0 to 1.
    for (double &v : rgb)
        v = std::clamp(v, 0.0, 1.0);
    // Black takes what the three inks have in common. For rgb 0.2, 0.4, 0.5 it is 0.5, cyan is (1
    // - 0.2 - 0.5) / 0.5 = 0.6, magenta 0.2 and yellow 0. This inverts cmykToLab, where (1 - 0.6)
    // * 0.5 is 0.2 again.
    const double k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    double cmy[3] = {0, 0, 0};
    // At k = 1 the division would be by zero, so full black keeps its colour inks at 0.
    if (k < 1)
        for (int i = 0; i < 3; ++i)
            cmy[i] = (1 - rgb[i] - k) / (1 - k);
    // The cast truncates, so adding 0.5 rounds to the nearest step.
    for (int i = 0; i < 3; ++i)
        out[i] = cmsUInt16Number(std::clamp(cmy[i], 0.0, 1.0) * 65535 + 0.5);
    out[3] = cmsUInt16Number(k * 65535 + 0.5);
    return 1;
}

// Builds a pipeline of one lookup table, with the sampler called once for each grid node: 11^4 =
// 14641 nodes for CMYK to Lab, 17^3 = 4913 for the way back. The pipeline owns the stage once it
// is inserted, so freeing the pipeline frees the table too.
cmsPipeline *sampledPipeline(int grid, int inputs, int outputs, cmsSAMPLER16 sampler)
{
    cmsPipeline *lut = cmsPipelineAlloc(nullptr, cmsUInt32Number(inputs), cmsUInt32Number(outputs));
    cmsStage *clut = cmsStageAllocCLut16bit(nullptr, cmsUInt32Number(grid), cmsUInt32Number(inputs),
                                            cmsUInt32Number(outputs), nullptr);
    cmsStageSampleCLut16bit(clut, sampler, nullptr, 0);
    cmsPipelineInsertStage(lut, cmsAT_END, clut);
    return lut;
}

std::vector<unsigned char> makeOutputCmyk()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // With the relative colorimetric intent sRGB white is Lab 100, 0, 0, so zero ink comes out as
    // bare paper.
    g_rgbToLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    g_labToRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (!g_rgbToLab || !g_labToRgb)
        return {};

    cmsHPROFILE h = cmsCreateProfilePlaceholder(nullptr);
    // A version 2 profile stores its 16-bit tables with Lab in the version 2 encoding, so this has
    // to agree with the encoding both callbacks use.
    cmsSetProfileVersion(h, 2.1);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    cmsSetHeaderRenderingIntent(h, INTENT_PERCEPTUAL);
    describe(h, "Japan Color 2001 Coated");
    cmsWriteTag(h, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline *toLab = sampledPipeline(11, 4, 3, cmykToLab);
    cmsPipeline *toCmyk = sampledPipeline(17, 3, 4, labToCmyk);
    // The same table is written for the perceptual, colorimetric and saturation intents, so the
    // choice between them does not change the table used.
    for (cmsTagSignature sig : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag})
        cmsWriteTag(h, sig, toLab);
    for (cmsTagSignature sig : {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag})
        cmsWriteTag(h, sig, toCmyk);
    cmsPipelineFree(toLab);
    cmsPipelineFree(toCmyk);
    std::vector<unsigned char> bytes = save(h);
    cmsCloseProfile(h);
    cmsDeleteTransform(g_rgbToLab);
    cmsDeleteTransform(g_labToRgb);
    return bytes;
}

void writeArray(std::FILE *f, const char *name, const std::vector<unsigned char> &bytes)
{
    std::fprintf(f, "extern const unsigned char %s[] = {", name);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(f, "%s%u,", i % 32 == 0 ? "\n" : "", bytes[i]);
    std::fprintf(f, "\n};\nextern const std::size_t %sSize = %zu;\n", name, bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> rgb = makeInputRgb();
    const std::vector<unsigned char> cmyk = makeOutputCmyk();
    if (rgb.empty() || cmyk.empty()) {
        std::fprintf(stderr, "cannot make the built-in profiles\n");
        return 1;
    }
    std::FILE *f = std::fopen(argv[1], "w");
    if (!f)
        return 1;
    std::fprintf(f, "// Made by plate_profile_maker at build time.\n#include \"BuiltinProfiles.h\"\n");
    writeArray(f, "kBuiltinInputRgbIcc", rgb);
    writeArray(f, "kBuiltinOutputCmykIcc", cmyk);
    // Closing flushes what is still buffered, so a write that fails this late, as on a full disk,
    // also gives a failing exit code.
    return std::fclose(f) == 0 ? 0 : 1;
}
