/*
 * Checks how code symbols are drawn into buffers of one grey byte per pixel and how they are
 * stored as bitmap files. The render tests fill a CodeRecord, let CodeMarkerToBuffer draw it and
 * compare pixels with an image zint makes directly from a record. The bitmap tests send records
 * through CodeMarkerToBmp and CodeMarkerReadBmp, then cut or patch the file bytes to see what is
 * refused. The text field does double duty: it holds the text to encode and, after a failed
 * encode, the error message, so such a record can no longer supply the reference image.
 */
#include "CodeMarkerTestSupport.h"
#include "Gbk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

using trelvo::test::TempDir;

namespace {

// The symbol as zint draws it with the settings CodeMarker uses.
struct ZintImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> grey;
    // Rows are packed without padding, so the width itself is the row step. An image from a failed
    // encode holds no pixels, so every index is then out of range.
    uint8_t at(int x, int y) const { return grey[std::size_t(y) * width + x]; }
};

// Returns an empty image with width 0 when zint reports anything but 0, and its warnings count as
// that too. The unique_ptr releases the symbol on both ways out.
ZintImage zintImage(const EncodeInof &info)
{
    ZintImage img;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> s(ZBarcode_Create(), ZBarcode_Delete);
    s->symbology = info.eMode;
    s->height = float(info.nBarHeight);
    s->option_1 = info.eLevel;
    s->option_2 = info.nVersion;
    s->show_hrt = info.isShowText;
    s->input_mode = DATA_MODE;
    s->border_width = 100; // zint's limit, as CodeMarker maps it
    const std::string text(info.szText);
    if (ZBarcode_Encode_and_Buffer(s.get(), reinterpret_cast<const unsigned char *>(text.data()), int(text.size()),
                                   info.nRotateAngle) != 0)
        return img;
    img.width = s->bitmap_width;
    img.height = s->bitmap_height;
    for (int i = 0; i < img.width * img.height; ++i) {
        // zint's buffer has three bytes per pixel and no row padding, so pixel i starts at 3 * i.
        const unsigned char *p = s->bitmap + 3 * i;
        // The weights add up to 100 and the 50 rounds to nearest: white gives (25500 + 50) / 100 =
        // 255 and black gives 50 / 100 = 0.
        img.grey.push_back(uint8_t((p[0] * 11 + p[1] * 59 + p[2] * 30 + 50) / 100));
    }
    return img;
}

} // namespace

TEST(CodeMarkerRender, RefusesRecordsItCannotDrawAndLeavesTheBufferAlone)
{
    // Each change spoils a record that could otherwise be drawn, while the real buffer keeps its
    // 1600 bytes. The negative quiet zone is paired with a frame of 40 because their sum of 10
    // would pass a check of the sum alone. Margins of 20 + 20 on each side leave 40 - 80 = -40
    // pixels, and 10 + 10 leave exactly 0, so an empty symbol area is refused like a negative one.
    struct Case {
        const char *name;
        std::function<void(CodeRecord &)> change;
    } cases[] = {
        {"disabled", [](CodeRecord &r) { r.info.isFlg = false; }},
        {"buffer one byte short", [](CodeRecord &r) { r.info.nDataSize -= 1; }},
        {"no buffer size", [](CodeRecord &r) { r.info.nDataSize = 0; }},
        {"zero width", [](CodeRecord &r) { r.info.nPixelWidth = 0; }},
        {"zero height", [](CodeRecord &r) { r.info.nPixelHeight = 0; }},
        {"negative width", [](CodeRecord &r) { r.info.nPixelWidth = -40; }},
        {"negative height", [](CodeRecord &r) { r.info.nPixelHeight = -40; }},
        {"negative frame", [](CodeRecord &r) { r.info.nBlackmargin = -3; }},
        {"negative quiet zone", [](CodeRecord &r) { r.info.nWritemargin = -30; r.info.nBlackmargin = 40; }},
        {"margins fill the width", [](CodeRecord &r) { r.info.nBlackmargin = 20; r.info.nWritemargin = 20; }},
        {"margins meet in the middle", [](CodeRecord &r) { r.info.nBlackmargin = 10; r.info.nWritemargin = 10; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodeRecord r(40, 40, 2, 2);
        c.change(r);
        EXPECT_FALSE(CodeMarkerToBuffer(&r.info));
        // 0x77 is the fill from CodeRecord. Any other value means that something was drawn before
        // the refusal.
        for (uint8_t b : r.buffer)
            ASSERT_EQ(b, 0x77);
    }
    CodeRecord r(40, 40, 2, 2);
    r.info.pData = nullptr;
    EXPECT_FALSE(CodeMarkerToBuffer(&r.info));
    EXPECT_FALSE(CodeMarkerToBuffer(nullptr));
}

TEST(CodeMarkerRender, FrameQuietZoneAndStretchedSymbol)
{
    CodeRecord r(150, 90, 3, 5); // stride 152: two padding bytes per row
    ASSERT_TRUE(CodeMarkerToBuffer(&r.info)) << r.info.szText;
    // This relies on a successful render leaving the text in the record as it was, since the
    // reference is encoded from the same field.
    const ZintImage z = zintImage(r.info);
    ASSERT_GT(z.width, 0);
    // m is frame plus quiet zone, 3 + 5, and comes off all four sides, so the symbol gets 150 - 16
    // = 134 by 90 - 16 = 74 pixels. The two axes have separate scales, so the symbol is stretched
    // to fit.
    const int f = 3, m = 8, W = 150, H = 90;
    const float sx = float(z.width) / float(W - 2 * m), sy = float(z.height) / float(H - 2 * m);
    for (int y = 0; y < H; ++y) {
        // Runs over the stride instead of the width so that bytes 150 and 151 of each row are
        // checked as well.
        for (int x = 0; x < r.stride(); ++x) {
            const bool frameRow = y < f || y >= H - f;
            // The order of the cases matters: padding comes first because it takes the colour of
            // its row, then frame, quiet zone and symbol from the outside in. A symbol pixel reads
            // the source at its scaled position, rounded down: if zint's image were 268 wide, sx
            // would be 2 and x = 10 would read column (10 - 8) * 2 = 4. The clamp keeps float
            // rounding from reaching one past the last column or row.
            uint8_t want;
            if (x >= W)
                want = frameRow ? 0 : 255; // padding
            else if (frameRow || x < f || x >= W - f)
                want = 0;
            else if (y < m || y >= H - m || x < m || x >= W - m)
                want = 255;
            else
                want = z.at(std::min(int(float(x - m) * sx), z.width - 1), std::min(int(float(y - m) * sy), z.height - 1));
            ASSERT_EQ(r.at(x, y), want) << x << "," << y;
        }
    }
}

// The mirrors act on the finished, rotated image. A horizontal mirror applied before the 90 degree
// turn would come out as a vertical one and fail here.
TEST(CodeMarkerRender, MirrorsTurnTheWholeImage)
{
    CodeRecord plain(61, 47, 1, 2, 71, "SERIAL-42");
    plain.info.nRotateAngle = 90;
    ASSERT_TRUE(CodeMarkerToBuffer(&plain.info)) << plain.info.szText;
    struct Case { bool h, v; } cases[] = {{true, false}, {false, true}, {true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + std::to_string(c.v));
        CodeRecord r(61, 47, 1, 2, 71, "SERIAL-42");
        r.info.nRotateAngle = 90;
        r.info.isHorizontalMirror = c.h;
        r.info.isVerticalMirror = c.v;
        ASSERT_TRUE(CodeMarkerToBuffer(&r.info));
        // The last column is 60 and the last row 46, so x = 0 is compared with 60 and y = 0 with
        // 46. The stride is 64, and the three padding bytes of a row are left out.
        for (int y = 0; y < 47; ++y)
            for (int x = 0; x < 61; ++x)
                ASSERT_EQ(r.at(x, y), plain.at(c.h ? 60 - x : x, c.v ? 46 - y : y)) << x << "," << y;
    }
}

TEST(CodeMarkerRender, SymbolFillsTheImageWithoutMargins)
{
    CodeRecord r(64, 64, 0, 0);
    ASSERT_TRUE(CodeMarkerToBuffer(&r.info));
    const ZintImage z = zintImage(r.info);
    EXPECT_EQ(r.at(0, 0), z.at(0, 0));
    // Pixel 63 of 64 samples at 63/64 of the source, which need not be its last pixel: a source
    // 640 wide would be read at column 630.
    EXPECT_EQ(r.at(63, 63), z.at(int(63 * float(z.width) / 64), int(63 * float(z.height) / 64)));
}

// The record under test carries GBK text, while the reference is encoded from the UTF-8 bytes of
// the same string. Equal pixels therefore show that the text was converted before it reached zint.
TEST(CodeMarkerRender, LocalTextReachesTheEncoderAsUtf8)
{
    const std::string utf8 = "批次 编号 0042";
    CodeRecord r(80, 80, 0, 0, 58, trelvo::text::utf8ToGbk(utf8).c_str());
    ASSERT_TRUE(CodeMarkerToBuffer(&r.info)) << r.info.szText;
    CodeRecord asUtf8(80, 80, 0, 0, 58, utf8.c_str());
    const ZintImage z = zintImage(asUtf8.info);
    ASSERT_GT(z.width, 0);
    const float sx = float(z.width) / 80, sy = float(z.height) / 80;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(r.at(x, y), z.at(std::min(int(float(x) * sx), z.width - 1), std::min(int(float(y) * sy), z.height - 1)));
}

// Unlike the refusals above, these records pass the checks on size and margins and fail only in
// the encoder. The result is false as well, but the buffer has been written and the message has
// replaced the text.
TEST(CodeMarkerRender, EncoderRefusalLeavesFrameOnWhiteAndItsMessage)
{
    // The first two cases fail on their text. The last one is given an angle of 45 below, and zint
    // turns only in steps of 90 degrees.
    struct Case { int mode; const char *text; } cases[] = {{13, "ABC"}, {58, ""}, {20, "x"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        CodeRecord r(40, 30, 2, 3, c.mode, c.text);
        if (c.mode == 20)
            r.info.nRotateAngle = 45;
        EXPECT_FALSE(CodeMarkerToBuffer(&r.info));
        EXPECT_NE(std::string(r.info.szText), c.text);
        EXPECT_FALSE(std::string(r.info.szText).empty());
        // With a frame of 2 and a quiet zone of 3, columns 0 and 1 are frame and column 2 is the
        // first quiet one. The point (20, 15) lies in the symbol area, which stays white.
        EXPECT_EQ(r.at(0, 0), 0);
        EXPECT_EQ(r.at(1, 15), 0);
        EXPECT_EQ(r.at(2, 15), 255);
        EXPECT_EQ(r.at(20, 15), 255);
    }
}

TEST(CodeMarkerBmp, RoundTripKeepsPixelsAndCopiedFields)
{
    TempDir dir;
    const std::string path = dir.file("code.bmp");
    ASSERT_TRUE(trelvo::test::writeFile(path, std::string(100000, 'x'))); // longer file replaced
    CodeRecord r(30, 20, 1, 1);
    r.info.nXDpi = 720;
    r.info.nYDpi = 600;
    r.info.nXPos = 11;
    r.info.nYPos = 12;
    r.info.nW = 13;
    r.info.nH = 14;
    r.info.nReserved = 15;
    r.info.isFile = false;
    r.info.nTextAdd = 16;
    std::strcpy(r.info.szLogoPath, "logo.prn");
    r.info.isShowText = true;
    r.info.nBarHeight = 17;
    r.info.eLevel = 2;
    r.info.nVersion = 3;
    r.info.isHorizontalMirror = true;
    r.info.isReserved = true;
    std::strcpy(r.info.szReserved, "kept");
    ASSERT_TRUE(CodeMarkerToBmp(path.c_str(), &r.info));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Headers and palette take 14 + 40 + 1024 = 1078 bytes, the 20 rows take 32 each because 30
    // pixels are padded to 32, and the trailer takes 1120, which makes 2838. The exact size also
    // shows that nothing of the longer file is left.
    EXPECT_EQ(st.st_size, 1078 + 32 * 20 + 1120);

    EncodeInof back{};
    ASSERT_TRUE(CodeMarkerReadBmp(path.c_str(), &back));
    // pData was null on entry, so the reader allocates the pixels and the caller has to give them
    // back through CodeMarkerFree, which also clears the pointer.
    ASSERT_NE(back.pData, nullptr);
    EXPECT_EQ(back.nDataSize, r.info.nDataSize);
    EXPECT_EQ(std::memcmp(back.pData, r.buffer.data(), r.buffer.size()), 0);
    EXPECT_EQ(back.nPixelWidth, 30);
    EXPECT_EQ(back.nPixelHeight, 20);
    EXPECT_EQ(back.nXDpi, 720);
    EXPECT_EQ(back.nYDpi, 600);
    EXPECT_EQ(back.nXPos, 11);
    EXPECT_EQ(back.nYPos, 12);
    EXPECT_EQ(back.nReserved, 15u);
    EXPECT_STREQ(back.szText, "TRELVO-0001");
    EXPECT_EQ(back.eMode, 58);
    EXPECT_TRUE(back.isShowText);
    EXPECT_EQ(back.nBarHeight, 17);
    EXPECT_EQ(back.eLevel, 2);
    EXPECT_EQ(back.nVersion, 3);
    EXPECT_EQ(back.nBlackmargin, 1);
    EXPECT_EQ(back.nWritemargin, 1);
    EXPECT_TRUE(back.isHorizontalMirror);
    EXPECT_FALSE(back.isVerticalMirror);
    EXPECT_TRUE(back.isReserved);
    EXPECT_STREQ(back.szReserved, "kept");
    // Not taken from the file.
    EXPECT_EQ(back.nW, 0);
    EXPECT_EQ(back.nH, 0);
    EXPECT_FALSE(back.isFlg);
    EXPECT_EQ(back.nTextAdd, 0);
    EXPECT_STREQ(back.szLogoPath, "");
    CodeMarkerFree(&back);
    EXPECT_EQ(back.pData, nullptr);

    // Into the caller's buffer: the size must match.
    std::vector<uint8_t> mine(r.buffer.size() + 1);
    EncodeInof into{};
    into.pData = mine.data();
    into.nDataSize = uint32_t(mine.size());
    into.nXDpi = 99;
    // The buffer has 641 bytes against 640 in the file. The refused read must not touch the
    // record, so nXDpi keeps its marker value of 99.
    EXPECT_FALSE(CodeMarkerReadBmp(path.c_str(), &into));
    EXPECT_EQ(into.nXDpi, 99);
    into.nDataSize -= 1;
    EXPECT_TRUE(CodeMarkerReadBmp(path.c_str(), &into));
    // The pixels go into the caller's storage and the pointer is not replaced, so the vector
    // remains the owner.
    EXPECT_EQ(into.pData, mine.data());
    EXPECT_EQ(into.nXDpi, 720);
}

TEST(CodeMarkerBmp, PathsAndRefusals)
{
    TempDir dir;
    CodeRecord r(30, 20, 1, 1);
    EXPECT_TRUE(CodeMarkerToBmp(nullptr, &r.info)); // renders only
    EXPECT_TRUE(CodeMarkerToBmp("", &r.info));
    EXPECT_FALSE(CodeMarkerToBmp(dir.file("x.bmp").c_str(), nullptr));
    EXPECT_FALSE(CodeMarkerToBmp(dir.file("no/such/x.bmp").c_str(), &r.info));
    CodeRecord off(30, 20, 1, 1);
    off.info.isFlg = false;
    EXPECT_FALSE(CodeMarkerToBmp(dir.file("off.bmp").c_str(), &off.info));
    struct stat st {};
    // A refused render must not leave a file behind, not even an empty one.
    EXPECT_NE(::stat(dir.file("off.bmp").c_str(), &st), 0);

    EncodeInof back{};
    EXPECT_FALSE(CodeMarkerReadBmp(dir.file("missing.bmp").c_str(), &back));
    // Reading must not create the file it fails to find.
    EXPECT_NE(::stat(dir.file("missing.bmp").c_str(), &st), 0);
    EXPECT_FALSE(CodeMarkerReadBmp(nullptr, &back));
    CodeMarkerFree(nullptr);
}

TEST(CodeMarkerBmp, DamagedFilesAreRefusedWithoutLeftovers)
{
    TempDir dir;
    const std::string good = dir.file("good.bmp");
    CodeRecord r(30, 20, 1, 1);
    ASSERT_TRUE(CodeMarkerToBmp(good.c_str(), &r.info));
    const std::string bytes = trelvo::test::readFile(good);
    // Overwrites four bytes in a copy of the good file. In the BMP header, offset 18 is the width,
    // 22 the height and 34 the image size.
    auto patched = [&](std::size_t at, uint32_t v) {
        std::string b = bytes;
        std::memcpy(&b[at], &v, 4);
        return b;
    };
    // Behind the palette the good file has 640 pixel bytes and the 1120 of the trailer. An image
    // size of 656 still lies inside the file but leaves only 1104 bytes for the trailer, so the
    // size has to be checked against both parts. In the other direction, 32 * 19 = 608 is too
    // little for 20 rows.
    struct Case { const char *name; std::string bytes; } cases[] = {
        {"header cut", bytes.substr(0, 30)},
        {"palette cut", bytes.substr(0, 600)},
        {"pixels cut", bytes.substr(0, 1078 + 100)},
        {"trailer cut", bytes.substr(0, bytes.size() - 1)},
        {"24 bits", [&] { std::string b = bytes; b[28] = 24; return b; }()},
        {"huge image size", patched(34, 0xFFFFFFF0u)},
        {"image size beyond the file", patched(34, 32 * 20 + 16)},
        {"image smaller than its rows", patched(34, 32 * 19)},
        {"negative height", patched(22, uint32_t(-20))},
        {"zero width", patched(18, 0)},
        {"huge width", patched(18, 0x7FFFFFFF)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.bmp");
        ASSERT_TRUE(trelvo::test::writeFile(path, c.bytes));
        EncodeInof back{};
        back.nXDpi = 5;
        EXPECT_FALSE(CodeMarkerReadBmp(path.c_str(), &back));
        // A refused file must not leave the caller with an allocation to free.
        EXPECT_EQ(back.pData, nullptr);
    }
}

TEST(CodeMarkerBmp, TrailerTextsAreCutAndNegativeMarginsRefusedOnRender)
{
    TempDir dir;
    const std::string path = dir.file("t.bmp");
    CodeRecord r(30, 20, 1, 1);
    ASSERT_TRUE(CodeMarkerToBmp(path.c_str(), &r.info));
    std::string bytes = trelvo::test::readFile(path);
    // The trailer is the last 1120 bytes of the file, and the fields patched here lie in it at
    // their EncodeInof offsets.
    const std::size_t trailer = bytes.size() - 1120;
    // Both texts are filled to their last byte, so the file holds no terminator. The reader has to
    // set one, which costs the last character: 512 becomes 511 and 256 becomes 255.
    std::memset(&bytes[trailer + offsetof(EncodeInof, szText)], 'A', 512);
    std::memset(&bytes[trailer + offsetof(EncodeInof, szReserved)], 'B', 256);
    const int32_t negative = -50;
    std::memcpy(&bytes[trailer + offsetof(EncodeInof, nBlackmargin)], &negative, 4);
    ASSERT_TRUE(trelvo::test::writeFile(path, bytes));

    EncodeInof back{};
    ASSERT_TRUE(CodeMarkerReadBmp(path.c_str(), &back));
    EXPECT_EQ(std::strlen(back.szText), 511u);
    EXPECT_EQ(std::strlen(back.szReserved), 255u);
    // The reader passes the margin on as it stands; refusing it is left to the render.
    EXPECT_EQ(back.nBlackmargin, -50);
    // The flag is not taken from the file. If it stayed false, the render would be refused for
    // that reason and the margin would not be tested.
    back.isFlg = true;
    const std::vector<uint8_t> before(back.pData, back.pData + back.nDataSize);
    EXPECT_FALSE(CodeMarkerToBuffer(&back));
    EXPECT_EQ(std::vector<uint8_t>(back.pData, back.pData + back.nDataSize), before);
    CodeMarkerFree(&back);
}
