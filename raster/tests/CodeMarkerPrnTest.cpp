/*
 * Tests the exports that turn a record in millimetres into a PRN raster in memory or in a file,
 * read PRN files back and make previews of them. Raster bytes are compared with worked-out
 * numbers, with a grey rendering of the same record or with a run without logo. In the rasters
 * made here a 64-byte header comes first, then for each row the lines of its planes one after
 * another. Rasters handed out by the exports go back through QRCodeFreePrnData.
 */
#include "CodeMarkerTestSupport.h"
#include "PrnTestFiles.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

using namespace rastertest;
using trelvo::test::TempDir;

namespace {

// A record in millimetres for the PRN exports.
EncodeInof mmRecord(int wMM = 20, int hMM = 20, int dpi = 360, int frameMM = 1, int quietMM = 2)
{
    // Starting from zero leaves pData null and the logo path empty, so a test sets only what it
    // needs.
    EncodeInof e{};
    e.isFlg = true;
    e.eMode = 58;
    std::strcpy(e.szText, "PRN-CODE-7");
    e.nXDpi = dpi;
    e.nYDpi = dpi;
    e.nW = wMM;
    e.nH = hMM;
    e.nXPos = 10;
    e.nYPos = 5;
    e.nBlackmargin = frameMM;
    e.nWritemargin = quietMM;
    return e;
}

// Copies the bytes because the address need not be aligned for a 32-bit read.
uint32_t u32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Reads pixel x of a packed line, the leftmost pixel being in the highest bits. With 2 bits and x
// = 5 there are 4 pixels per byte, so it takes byte 1, shifts by 8 - 2 * 2 = 4 and masks with 3.
uint32_t packed(const uint8_t *line, int x, int bits)
{
    const int perByte = 8 / bits;
    return (line[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
}

prn::QMRX_PRN_IMAGE_INFO logoHeader(uint32_t w, uint32_t h, uint32_t planes, uint32_t bits, uint32_t dpi = 360)
{
    return prn::makeQmrxHeader(dpi, dpi, w, h, planes, bits);
}

bool exists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

TEST(CodeMarkerPrn, ConvertsMillimetresAndLaysOutTheRaster)
{
    EncodeInof e = mmRecord();
    ASSERT_TRUE(CodeMarkerPrnData(&e, 4, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr)) << e.szText;
    // 20 mm at 360 dpi are 20 * 360 / 25.4 = 283.46 pixels. Fractions are dropped, not rounded:
    // the 10 mm position gives 141.7 and is expected as 141.
    EXPECT_EQ(e.nPixelWidth, 283);
    EXPECT_EQ(e.nPixelHeight, 283);
    EXPECT_EQ(e.nW, 283);
    EXPECT_EQ(e.nBlackmargin, 14);
    EXPECT_EQ(e.nWritemargin, 28);
    EXPECT_EQ(e.nXPos, 141);
    EXPECT_EQ(e.nYPos, 70);
    // 283 one-bit pixels need 36 bytes per line; there are 283 rows of 4 planes behind the 64-byte
    // header.
    ASSERT_EQ(e.nDataSize, 64u + 283 * 36 * 4);
    const uint8_t *p = e.pData;
    EXPECT_EQ(std::memcmp(p, "qmrx", 4), 0);
    const uint32_t want[9] = {u32(p), 360, 360, 36, 283, 283, 4, 1, 0};
    // The tag was compared above, so the loop starts at word 1.
    for (int k = 1; k < 9; ++k)
        EXPECT_EQ(u32(p + 4 * k), want[k]) << k;
    for (int k = 36; k < 64; ++k)
        EXPECT_EQ(p[k], 0);
    // Top frame row: all ink, the bits beyond the width clear, every plane alike.
    const uint8_t *row0 = p + 64;
    for (int b = 0; b < 35; ++b)
        EXPECT_EQ(row0[b], 0xFF);
    // 283 = 35 * 8 + 3, so only the top three bits of the last byte carry ink.
    EXPECT_EQ(row0[35], 0xE0);
    for (int plane = 1; plane < 4; ++plane)
        EXPECT_EQ(std::memcmp(row0, row0 + 36 * plane, 36), 0);
    QRCodeFreePrnData(&e);
    EXPECT_EQ(e.pData, nullptr);
}

TEST(CodeMarkerPrn, PacksTheGreyImageAtEachDepth)
{
    for (int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE(bits);
        // At 300 dpi this gives 106 x 82 pixels. Unequal sides show a mix-up of rows and columns,
        // and 106 pixels do not fill the last byte at 1 or 2 bits.
        EncodeInof e = mmRecord(9, 7, 300, 0, 1);
        ASSERT_TRUE(CodeMarkerPrnData(&e, 2, bits, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
        // The same record rendered as grey at the converted size.
        EncodeInof g = e;
        std::vector<uint8_t> grey(std::size_t(((g.nPixelWidth * 8 + 31) / 32) * 4) * g.nPixelHeight);
        // The copied record still points at the packed raster, so it needs its own buffer before
        // rendering or the data under test would be overwritten.
        g.pData = grey.data();
        g.nDataSize = uint32_t(grey.size());
        g.nBlackmargin = e.nBlackmargin;
        ASSERT_TRUE(CodeMarkerToBuffer(&g));
        // Grey rows are padded to a multiple of 4 bytes, here 108, while a packed line T ends at
        // the next full byte, for example 14 at 1 bit.
        const int W = e.nPixelWidth, stride = ((W * 8 + 31) / 32) * 4, T = (W * bits + 7) / 8;
        // Grey below 128 counts as ink and is stored as the largest value of the depth: 1, 3, 15
        // or 255.
        const uint32_t ink = bits == 8 ? 255 : (1u << bits) - 1;
        for (int y = 0; y < e.nPixelHeight; ++y) {
            const uint8_t *line = e.pData + 64 + std::size_t(y) * T * 2;
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(packed(line, x, bits), grey[std::size_t(y) * stride + x] < 128 ? ink : 0u) << x << "," << y;
            // The spare pixels of the last byte must be clear; at 1 bit these are 112 - 106 = 6.
            for (int x = W; x < T * 8 / bits; ++x)
                ASSERT_EQ(packed(line, x, bits), 0u);
            ASSERT_EQ(std::memcmp(line, line + T, std::size_t(T)), 0);
        }
        QRCodeFreePrnData(&e);
    }
}

TEST(CodeMarkerPrn, RefusesDepthsAndPlaneCountsWithTheRecordUntouched)
{
    struct Case { int planes, bits; } cases[] = {{4, 3}, {4, 0}, {4, 16}, {16, 1}, {0, 1}, {-1, 1}, {-2147483647, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.planes) + "/" + std::to_string(c.bits));
        EncodeInof e = mmRecord();
        const EncodeInof before = e;
        EXPECT_FALSE(CodeMarkerPrnData(&e, c.planes, c.bits, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
        // Comparing the whole record shows that no size was converted before the refusal.
        // Otherwise a second try would take pixels for millimetres.
        EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);
    }
    EXPECT_FALSE(CodeMarkerPrnData(nullptr, 4, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
    EncodeInof negative = mmRecord(-20, 20);
    EXPECT_FALSE(CodeMarkerPrnData(&negative, 4, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
    EXPECT_EQ(negative.pData, nullptr);
    // Each side would be over 113 million pixels, and the raster over 6 * 10^15 bytes, far more
    // than the 32-bit nDataSize can hold.
    EncodeInof huge = mmRecord(2000000, 2000000, 1440);
    EXPECT_FALSE(CodeMarkerPrnData(&huge, 4, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
}

TEST(CodeMarkerPrn, PastesALogoIntoTheCentre)
{
    // Code 283 x 283 at 1 bit; row of 36 bytes per plane.
    struct Case {
        const char *name;
        uint32_t w, h;
        // Start bytes come from the centred column rounded down to a full byte, so the logo is
        // pasted without shifting bits. A logo wider than the code loses both edges and fills all
        // 36 bytes.
        int codeByte, logoByte, bytes; // of the copy per plane row
        // Rows need no such rounding: (283 - 10) / 2 = 136 and (283 - 4) / 2 = 139.
        int codeRow, rows;
    } cases[] = {
        {"small logo", 40, 10, 15, 0, 5, 136, 10}, // (283-40)/2 = 121 -> 120 -> byte 15
        {"wide logo", 400, 4, 0, 7, 36, 139, 4},   // (400-283)/2 = 58 -> 56 -> byte 7
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const prn::QMRX_PRN_IMAGE_INFO lh = logoHeader(c.w, c.h, 2, 1);
        const uint32_t L = lh.info.nBytesPerLine;
        std::vector<uint8_t> logo(std::size_t(L) * 2 * c.h);
        // The pattern repeats only after 256 bytes, so a copy from a slightly wrong offset shows
        // up.
        for (std::size_t i = 0; i < logo.size(); ++i)
            logo[i] = uint8_t(i * 7 + 1);
        EncodeInof e = mmRecord();
        ASSERT_TRUE(CodeMarkerPrnData(&e, 2, 1, lh, logo.data()));
        // The same code without a logo supplies the bytes expected outside the pasted area.
        EncodeInof plain = mmRecord();
        ASSERT_TRUE(CodeMarkerPrnData(&plain, 2, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
        for (int y = 0; y < 283; ++y) {
            for (int p = 0; p < 2; ++p) {
                const uint8_t *got = e.pData + 64 + (std::size_t(y) * 2 + p) * 36;
                const uint8_t *code = plain.pData + 64 + (std::size_t(y) * 2 + p) * 36;
                for (int b = 0; b < 36; ++b) {
                    const bool inLogo = y >= c.codeRow && y < c.codeRow + c.rows && b >= c.codeByte
                                        && b < c.codeByte + c.bytes;
                    // Inside the rectangle the logo bytes replace the code; they are not merged
                    // with it, so white parts of a logo cover the symbol.
                    const uint8_t want = inLogo ? logo[(std::size_t(y - c.codeRow) * 2 + p) * L + c.logoByte
                                                       + (b - c.codeByte)]
                                                : code[b];
                    ASSERT_EQ(got[b], want) << y << " " << p << " " << b;
                }
            }
        }
        QRCodeFreePrnData(&e);
        QRCodeFreePrnData(&plain);
    }
}

TEST(CodeMarkerPrn, SkipsOrRefusesLogosThatDoNotFit)
{
    std::vector<uint8_t> logo(4096, 0xAB);
    EncodeInof plain = mmRecord();
    ASSERT_TRUE(CodeMarkerPrnData(&plain, 2, 1, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));

    EncodeInof otherDpi = mmRecord();
    // A logo of another resolution is no error: the call succeeds and the raster equals the one
    // without a logo.
    ASSERT_TRUE(CodeMarkerPrnData(&otherDpi, 2, 1, logoHeader(40, 10, 2, 1, 720), logo.data()));
    EXPECT_EQ(std::memcmp(otherDpi.pData, plain.pData, plain.nDataSize), 0);

    // These headers contradict themselves and make the whole call fail. A line of 40 one-bit
    // pixels needs 5 bytes, so 4 are too few, and 0x80000000 is negative when read as a signed
    // 32-bit number.
    struct Case { const char *name; prn::QMRX_PRN_IMAGE_INFO h; } cases[] = {
        {"zero width", logoHeader(0, 10, 2, 1)},
        {"zero height", logoHeader(40, 0, 2, 1)},
        {"line too short", [] { auto h = logoHeader(40, 10, 2, 1); h.info.nBytesPerLine = 4; return h; }()},
        {"negative width", logoHeader(0x80000000u, 10, 2, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EncodeInof e = mmRecord();
        const EncodeInof before = e;
        EXPECT_FALSE(CodeMarkerPrnData(&e, 2, 1, c.h, logo.data()));
        EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);
    }
    QRCodeFreePrnData(&plain);
    QRCodeFreePrnData(&otherDpi);
}

TEST(CodeMarkerPrn, WritesFilesWithAndWithoutLogo)
{
    TempDir dir;
    const std::string out = dir.file("code.prn");
    EncodeInof plain = mmRecord();
    ASSERT_TRUE(CodeMarkerPrnData(&plain, 4, 2, prn::QMRX_PRN_IMAGE_INFO{}, nullptr));
    // The file must hold exactly the bytes of the memory result, header included, so that result
    // serves as the expected content.
    const std::string expected(reinterpret_cast<char *>(plain.pData), plain.nDataSize);
    QRCodeFreePrnData(&plain);

    EncodeInof e = mmRecord();
    const EncodeInof callerCopy = e;
    ASSERT_TRUE(CodeMarkerPrnFile(e, out.c_str(), 4, 2));
    EXPECT_EQ(trelvo::test::readFile(out), expected);
    EXPECT_EQ(std::memcmp(&e, &callerCopy, sizeof e), 0) << "the caller's record is a copy";

    // A logo file of matching layout is pasted.
    PrnSpec logo;
    logo.width = 16;
    logo.height = 8;
    logo.planes = 4;
    logo.bits = 2;
    logo.xdpi = logo.ydpi = 360;
    logo.fill = [](uint32_t) { return uint8_t(0x5A); };
    const std::string logoPath = dir.file("logo.prn");
    ASSERT_TRUE(writePrn(logoPath, logo));
    EncodeInof withLogo = mmRecord();
    std::strcpy(withLogo.szLogoPath, logoPath.c_str());
    const std::string out2 = dir.file("logo-code.prn");
    ASSERT_TRUE(CodeMarkerPrnFile(withLogo, out2.c_str(), 4, 2));
    const std::string got = trelvo::test::readFile(out2);
    ASSERT_EQ(got.size(), expected.size());
    // Rows 137..144, code columns 132..147 -> bytes 33..36 of each plane line (T = 71).
    EXPECT_EQ(uint8_t(got[64 + (137 * 4 + 1) * 71 + 33]), 0x5A);
    EXPECT_NE(got, expected);

    // Logos that cannot be read, or that promise more rows than they hold.
    logo.rasterBytes = 4 * 4 * 5;
    const std::string shortLogo = dir.file("short.prn");
    ASSERT_TRUE(writePrn(shortLogo, logo));
    for (const std::string &bad : {dir.file("missing.prn"), shortLogo}) {
        SCOPED_TRACE(bad);
        EncodeInof r = mmRecord();
        std::strcpy(r.szLogoPath, bad.c_str());
        const std::string target = dir.file("never.prn");
        EXPECT_FALSE(CodeMarkerPrnFile(r, target.c_str(), 4, 2));
        // A refused logo must not leave an output file behind, not even an empty one.
        EXPECT_FALSE(exists(target));
    }
    EXPECT_FALSE(CodeMarkerPrnFile(mmRecord(), nullptr, 4, 2));
    EXPECT_FALSE(CodeMarkerPrnFile(mmRecord(), dir.file("no/such/dir.prn").c_str(), 4, 2));
    EXPECT_FALSE(CodeMarkerPrnFile(mmRecord(), dir.file("bits.prn").c_str(), 4, 3));
}

TEST(CodeMarkerPrn, ReadsAnyVariantIntoTheOwnHeader)
{
    TempDir dir;
    struct Case {
        const char *name;
        PrnSpec spec;
        bool ok;
        std::size_t headerLen;
    } cases[] = {
        {"own", {Variant::Qmrx, 24, 3, 2, 2, 720, 600}, true, 64},
        {"vendor", {Variant::Byhx, 24, 3, 2, 2, 720, 600}, true, 84},
        {"atcm", {Variant::Atcm, 24, 3, 2, 2, 720, 600}, true, 84},
        {"legacy 0x5555", {Variant::Legacy, 24, 3, 2, 2, 720, 600, 0, 0x5555}, true, 48},
        {"legacy other tag", {Variant::Legacy, 24, 3, 2, 2, 720, 600, 0, 0x1234}, false, 48},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.spec.fill = [](uint32_t p) { return uint8_t(0x10 + p); };
        const std::string path = dir.file("r.prn");
        ASSERT_TRUE(writePrn(path, c.spec));
        // The extra bytes show that the reader hands over everything behind the header, not just
        // the amount the header describes.
        const std::string bytes = trelvo::test::readFile(path) + "tail";
        ASSERT_TRUE(trelvo::test::writeFile(path, bytes));
        unsigned char *raster = nullptr;
        prn::QMRX_PRN_IMAGE_INFO h;
        // The fill makes visible which header fields the reader sets and which it leaves alone.
        std::memset(&h, 0x11, sizeof h);
        ASSERT_EQ(CodeMarkerReadPrnFile(&raster, &h, path.c_str()), c.ok);
        if (!c.ok) {
            EXPECT_EQ(raster, nullptr);
            continue;
        }
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(std::memcmp(raster, bytes.data() + c.headerLen, bytes.size() - c.headerLen), 0);
        EXPECT_EQ(h.info.nWidth, 24u);
        EXPECT_EQ(h.info.nHeight, 3u);
        EXPECT_EQ(h.info.nXDPI, 720u);
        EXPECT_EQ(h.info.nYDPI, 600u);
        // 24 pixels of 2 bits are 48 bits, so 6 bytes.
        EXPECT_EQ(h.info.nBytesPerLine, 6u);
        EXPECT_EQ(h.info.nColorChannelNum, 2u);
        EXPECT_EQ(h.info.nDotBit, 2u);
        EXPECT_EQ(h.info.nPassNum, 1u);
        // Reserved words: from the own header, zero for vendor files, kept for legacy ones.
        EXPECT_EQ(h.reserved[0], c.headerLen == 48 ? 0x11 : 0);
        // The free function takes a record, so the raster is wrapped in one. It returns false here
        // although it clears the pointer, so its result does not tell whether the raster was
        // released.
        EncodeInof holder{};
        holder.pData = raster;
        EXPECT_FALSE(QRCodeFreePrnData(&holder));
        EXPECT_EQ(holder.pData, nullptr);
    }
    unsigned char dummy = 0;
    unsigned char *held = &dummy;
    prn::QMRX_PRN_IMAGE_INFO h{};
    EXPECT_FALSE(CodeMarkerReadPrnFile(&held, &h, dir.file("r.prn").c_str()));
    unsigned char *raster = nullptr;
    EXPECT_FALSE(CodeMarkerReadPrnFile(&raster, &h, dir.file("missing.prn").c_str()));
    EXPECT_FALSE(CodeMarkerReadPrnFile(&raster, nullptr, dir.file("r.prn").c_str()));
    // 54 bytes in all, fewer than the 84 of this header, so the read must fail although the tag is
    // known.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("s.prn"), std::string("BYHX") + std::string(50, '\0')));
    EXPECT_FALSE(CodeMarkerReadPrnFile(&raster, &h, dir.file("s.prn").c_str()));
    EXPECT_EQ(raster, nullptr);
    EXPECT_FALSE(QRCodeFreePrnData(nullptr));
}

TEST(CodeMarkerPrn, OneCallPreviewUsesOwnRolesAndLightInks)
{
    TempDir dir;
    struct Case {
        const char *name;
        PrnSpec spec;
        // In the second case planes 1 and 4 each have ink in six of eight dots (0x3F), and the
        // expected pixel is full cyan, 0x00FFFF.
        uint32_t pixel;
    } cases[] = {
        {"atcm plane 0 is black here", {Variant::Atcm, 64, 32, 4, 1, 720, 720, 0, 0, [](uint32_t p) {
             return uint8_t(p == 0 ? 0xFF : 0); }}, 0},
        {"light cyan adds", {Variant::Qmrx, 64, 32, 6, 1, 720, 720, 0, 0, [](uint32_t p) {
             return uint8_t(p == 1 || p == 4 ? 0x3F : 0); }}, 0x00FFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("v.prn");
        ASSERT_TRUE(writePrn(path, c.spec));
        ASSERT_TRUE(CodeMarkerPrnToBmp(path.c_str()));
        const Bmp bmp = readBmp32(path + ".bmp");
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(bmp.pixel(0, 63), c.pixel);
    }
    EXPECT_FALSE(CodeMarkerPrnToBmp(nullptr));
    EXPECT_FALSE(CodeMarkerPrnToBmp(dir.file("missing.prn").c_str()));
    // The path is exactly 256 characters long. With ".bmp" it would have 260, leaving no room for
    // the ending zero in a 260-byte field.
    const std::string longPath = dir.path() + "/" + std::string(256 - dir.path().size() - 1, 'a');
    ASSERT_TRUE(writePrn(longPath, PrnSpec{}));
    EXPECT_FALSE(CodeMarkerPrnToBmp(longPath.c_str()));
    // Longer than the headers used above, so it is the unknown tag and not the length that is
    // refused.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("garbage.prn"), std::string(100, '\xFF')));
    EXPECT_FALSE(CodeMarkerPrnToBmp(dir.file("garbage.prn").c_str()));
}

// Sets no expectation on what the readers return for damaged input; the test passes when each call
// comes back. Results are released whenever a read succeeds, so that thousands of rounds do not
// pile up memory.
TEST(CodeMarkerPrn, FilesCutAtAnyLengthOrFlippedGiveResultsNotCrashes)
{
    TempDir dir;
    PrnSpec spec;
    spec.fill = [](uint32_t p) { return uint8_t(0x0F << p); };
    std::vector<std::string> sources;
    for (Variant v : {Variant::Qmrx, Variant::Byhx, Variant::Legacy}) {
        spec.variant = v;
        ASSERT_TRUE(writePrn(dir.file("src.prn"), spec));
        sources.push_back(trelvo::test::readFile(dir.file("src.prn")));
    }
    CodeRecord code(30, 20, 1, 1);
    ASSERT_TRUE(CodeMarkerToBmp(dir.file("src.bmp").c_str(), &code.info));
    // A code bitmap joins the PRN files, since each damaged file goes through the PRN reader, the
    // preview and the bitmap reader alike.
    sources.push_back(trelvo::test::readFile(dir.file("src.bmp")));

    const std::string path = dir.file("cut.prn");
    for (const std::string &whole : sources) {
        std::vector<std::string> variants;
        // Lengths 0 to 199 cut inside and just behind the headers of 48, 64 and 84 bytes, where a
        // length check could be off by one.
        for (std::size_t n = 0; n < std::min<std::size_t>(whole.size(), 200); ++n)
            variants.push_back(whole.substr(0, n));
        for (std::size_t at = 0; at < 64; ++at) { // every header byte set to 0xFF
            std::string b = whole;
            b[at] = '\xFF';
            variants.push_back(b);
        }
        for (const std::string &bytes : variants) {
            ASSERT_TRUE(trelvo::test::writeFile(path, bytes));
            unsigned char *raster = nullptr;
            prn::QMRX_PRN_IMAGE_INFO h{};
            if (CodeMarkerReadPrnFile(&raster, &h, path.c_str())) {
                EncodeInof holder{};
                holder.pData = raster;
                QRCodeFreePrnData(&holder);
            }
            CodeMarkerPrnToBmp(path.c_str());
            EncodeInof back{};
            // A record read from a bitmap is released with CodeMarkerFree, unlike the raster
            // above, which goes through QRCodeFreePrnData.
            if (CodeMarkerReadBmp(path.c_str(), &back))
                CodeMarkerFree(&back);
        }
    }
}
