/*
 * Tests the PRN header reader, the layout and length checks and the own header's writer. header()
 * and legacy() build headers as byte strings from literal offsets rather than from fieldOffset(),
 * so the reader is checked against independent numbers. Tests that need a file write it into their
 * own TempDir; the others hand the bytes straight to prn. The recurring picture is 100 pixels wide
 * at 2 bits, which makes 25 bytes a line and, with 4 planes and 10 rows, 1000 bytes of raster.
 */
#include "PrnFormat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Starts from size zero bytes, so a field left out reads as 0. The values are copied in the
// machine's byte order, which matches le32() on a little-endian host. The offsets are not checked:
// each must be at most size - 4.
std::string header(uint32_t tag, std::size_t size, std::initializer_list<std::pair<int, uint32_t>> fields)
{
    std::string h(size, '\0');
    std::memcpy(&h[0], &tag, 4);
    for (auto &f : fields)
        std::memcpy(&h[f.first], &f.second, 4);
    return h;
}

// The tag is none of the three known ones, which is what makes the header legacy. The Y
// resolution, 4 planes and 3 passes are fixed; height and X resolution are parameters so that a
// test can set them to 0.
std::string legacy(uint32_t w, uint32_t bpl, uint32_t dotBit, uint32_t height = 10, uint32_t xdpi = 720)
{
    return header(0x12345678, 48, {{4, xdpi}, {8, 600}, {12, bpl}, {16, height}, {20, w}, {28, 4}, {32, dotBit}, {36, 3}});
}

} // namespace

TEST(PrnFormat, ReadsEachVariantFieldByField)
{
    TempDir dir;
    struct Case {
        std::string bytes;
        prn::HeaderKind kind;
        std::size_t size;
    } cases[] = {
        {header(prn::kTagQmrx, 64, {{4, 720}, {8, 600}, {12, 25}, {16, 10}, {20, 100}, {24, 4}, {28, 2}, {32, 7}}),
         prn::HeaderKind::Qmrx, 64},
        {header(prn::kTagByhx, 84, {{8, 100}, {12, 10}, {16, 4}, {20, 2}, {24, 720}, {28, 600}, {36, 25}, {44, 7}}),
         prn::HeaderKind::Byhx, 84},
        {header(prn::kTagAtcm, 84, {{8, 100}, {12, 10}, {16, 4}, {20, 2}, {24, 720}, {28, 600}, {36, 25}, {44, 7}}),
         prn::HeaderKind::Atcm, 84},
        {legacy(100, 25, 2), prn::HeaderKind::Legacy, 48},
    };
    for (const Case &c : cases) {
        const std::string path = dir.file("f.prn");
        // Seven bytes after the header keep the two sizes apart: hsize stays 64, 84 or 48, while
        // fileBytes is 7 more.
        ASSERT_TRUE(writeFile(path, c.bytes + std::string(7, '\0')));
        TL_PRN_IMAGE_INFO info{};
        // The headers hold 7 or 3 passes, so 99 survives only if readHeader() leaves nPassNum
        // alone.
        info.nPassNum = 99;
        prn::HeaderKind kind{};
        std::size_t hsize = 0;
        uint64_t fileBytes = 0;
        ASSERT_EQ(prn::readHeader(path, &info, &kind, &hsize, &fileBytes), prn::ReadStatus::Ok);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(hsize, c.size);
        EXPECT_EQ(fileBytes, c.bytes.size() + 7);
        EXPECT_EQ(info.nXDPI, 720u);
        EXPECT_EQ(info.nYDPI, 600u);
        EXPECT_EQ(info.nBytesPerLine, 25u);
        EXPECT_EQ(info.nHeight, 10u);
        EXPECT_EQ(info.nWidth, 100u);
        EXPECT_EQ(info.nColorChannelNum, 4u);
        EXPECT_EQ(info.nDotBit, 2u);
        EXPECT_EQ(info.nPassNum, 99u) << "the pass count of the caller stays";
    }
}

TEST(PrnFormat, ShortFilesAndRejectedLegacyHeaders)
{
    TempDir dir;
    const std::string path = dir.file("f.prn");
    TL_PRN_IMAGE_INFO info{};
    EXPECT_EQ(prn::readHeader(dir.file("missing.prn"), &info), prn::ReadStatus::NoFile);
    EXPECT_EQ(prn::readHeader("", &info), prn::ReadStatus::NoFile);

    writeFile(path, "qmr");
    EXPECT_EQ(prn::readHeader(path, &info), prn::ReadStatus::ShortFlag);
    // 60 bytes hold the tag and all nine fields, yet the read fails: the whole 64 are asked for,
    // reserved bytes included.
    writeFile(path, header(prn::kTagQmrx, 60, {}));
    EXPECT_EQ(prn::readHeader(path, &info), prn::ReadStatus::ShortHeader);

    // A depth of 24 sends the reader to the line length: 25 * 8 / 100 = 2 is accepted, 300 * 8 /
    // 100 = 24 is not. The last three each set one field to 0: width, height, X resolution.
    struct Case { std::string bytes; prn::ReadStatus status; uint32_t dotBit; } cases[] = {
        {legacy(100, 25, 24), prn::ReadStatus::Ok, 2},
        {legacy(100, 300, 24), prn::ReadStatus::Rejected, 0},
        {legacy(0, 25, 2), prn::ReadStatus::Rejected, 0},
        {legacy(100, 25, 2, 0), prn::ReadStatus::Rejected, 0},
        {legacy(100, 25, 2, 10, 0), prn::ReadStatus::Rejected, 0},
    };
    for (const Case &c : cases) {
        writeFile(path, c.bytes);
        TL_PRN_IMAGE_INFO i{};
        EXPECT_EQ(prn::readHeader(path, &i), c.status);
        if (c.status == prn::ReadStatus::Ok) {
            EXPECT_EQ(i.nDotBit, c.dotBit);
        }
    }
}

// Steps over each limit at width 1000: 1000 / 8 + 32 = 157 bytes still give 1 bit, 158 give 2.
// Offset 28 is left out of the header, so the depth is 0 and has to be derived. Past 2032 no depth
// fits, and the header still reads Ok with a depth of 0.
TEST(PrnFormat, DerivesDotBitFromLineLength)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{157, 1}, {158, 2}, {282, 2}, {283, 4}, {532, 4}, {533, 8},
                                                   {1032, 8}, {1033, 16}, {2032, 16}, {2033, 0}};
    for (auto c : cases) {
        TL_PRN_IMAGE_INFO info{};
        const std::string h = header(prn::kTagQmrx, 64, {{20, 1000}, {12, c.first}, {4, 1}, {16, 1}});
        ASSERT_EQ(prn::parseHeader(reinterpret_cast<const uint8_t *>(h.data()), h.size(), &info),
                  prn::ReadStatus::Ok);
        EXPECT_EQ(info.nDotBit, c.second) << "bytes per line " << c.first;
    }
}

TEST(PrnFormat, BoundsHostileLayouts)
{
    TL_PRN_IMAGE_INFO ok{};
    ok.nWidth = 100; ok.nHeight = 10; ok.nColorChannelNum = 4; ok.nDotBit = 2; ok.nBytesPerLine = 25;
    EXPECT_TRUE(prn::isSaneLayout(ok));
    EXPECT_TRUE(prn::rasterFits(ok, 64 + 1000, 64));
    EXPECT_FALSE(prn::rasterFits(ok, 64 + 999, 64));
    // A file smaller than its header must be refused before the sizes are subtracted, as 10 - 64
    // would wrap to a huge unsigned number.
    EXPECT_FALSE(prn::rasterFits(ok, 10, 64));

    // Each change works on a fresh copy of ok, so a refusal comes from that change alone.
    auto broken = [&](auto change) { TL_PRN_IMAGE_INFO i = ok; change(i); return prn::isSaneLayout(i); };
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nWidth = 0; }));
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nHeight = 0; }));
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nColorChannelNum = 0; }));
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nColorChannelNum = 0x80000000u; }));
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nDotBit = 3; }));
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nBytesPerLine = 24; }));
    // Four planes of 2^32 - 1 bytes make a row of nearly 2^34, over the limit of 2^31, so the
    // height is not even reached.
    EXPECT_FALSE(broken([](TL_PRN_IMAGE_INFO &i) { i.nBytesPerLine = 0xFFFFFFFFu; i.nHeight = 0xFFFFFFFFu; }));
}

// What keeps a file from printing as its header says, judged on the header
// and the file's length. Every header here promises 10 rows of 4 planes of
// 25 bytes: 1000 bytes of raster.
TEST(PrnFormat, AFileIsJudgedByItsHeaderAndItsLength)
{
    TempDir dir;
    const std::string own =
        header(prn::kTagQmrx, 64, {{4, 720}, {8, 600}, {12, 25}, {16, 10}, {20, 100}, {24, 4}, {28, 2}});
    const std::string byhx =
        header(prn::kTagByhx, 84, {{8, 100}, {12, 10}, {16, 4}, {20, 2}, {24, 720}, {28, 600}, {36, 25}});
    const std::string old = legacy(100, 25, 2);
    const std::string raster(1000, '\x11');
    const auto with = [](std::string h, int at, uint32_t value) {
        std::memcpy(&h[std::size_t(at)], &value, 4);
        return h;
    };
    // The BadLayout files are exactly as long as their fields promise, so their length cannot be
    // what is judged: 24 bytes a line make 960, which is 1000 less 40, and 65 planes make 16250. A
    // depth of 0 over 25 bytes a line is derived as 1 bit, not 2, because 25 is below 100 / 8 + 32
    // = 44. Offset 36 of a BYHX header is the line length, so "no lines" means 0 bytes a line, not
    // a height of 0.
    const struct
    {
        const char *what;
        std::string bytes;
        prn::Fault fault;
        prn::ReadStatus status;
    } cases[] = {
        {"own, exact", own + raster, prn::Fault::None, prn::ReadStatus::Ok},
        {"own, one byte short", own + raster.substr(1), prn::Fault::CutShort, prn::ReadStatus::Ok},
        {"own, one byte after", own + raster + "x", prn::Fault::Overlong, prn::ReadStatus::Ok},
        {"BYHX, exact", byhx + raster, prn::Fault::None, prn::ReadStatus::Ok},
        {"BYHX, a row after", byhx + raster + std::string(100, '\0'), prn::Fault::Overlong, prn::ReadStatus::Ok},
        {"legacy, exact", old + raster, prn::Fault::None, prn::ReadStatus::Ok},
        {"legacy, header only", old, prn::Fault::CutShort, prn::ReadStatus::Ok},
        {"own, shorter than its header", own.substr(0, 60), prn::Fault::None, prn::ReadStatus::ShortHeader},
        {"own, bit depth derived", with(own, 28, 0) + raster, prn::Fault::None, prn::ReadStatus::Ok},
        {"own, 16 bits, 200 bytes a line", with(with(own, 28, 16), 12, 200) + std::string(8000, '\1'),
         prn::Fault::None, prn::ReadStatus::Ok},
        {"own, a byte short a line", with(own, 12, 24) + raster.substr(40), prn::Fault::BadLayout, prn::ReadStatus::Ok},
        {"own, 3 bits", with(own, 28, 3) + raster, prn::Fault::BadLayout, prn::ReadStatus::Ok},
        {"own, no planes", with(own, 24, 0), prn::Fault::BadLayout, prn::ReadStatus::Ok},
        {"own, 64 planes", with(own, 24, 64) + std::string(16000, '\1'), prn::Fault::None, prn::ReadStatus::Ok},
        {"own, 65 planes", with(own, 24, 65) + std::string(16250, '\1'), prn::Fault::BadLayout, prn::ReadStatus::Ok},
        {"BYHX, no lines", with(byhx, 36, 0), prn::Fault::BadLayout, prn::ReadStatus::Ok},
        {"BYHX, no Y resolution", with(byhx, 28, 0) + raster, prn::Fault::NothingToPrint, prn::ReadStatus::Ok},
        {"legacy, no Y resolution", with(old, 8, 0) + raster, prn::Fault::NothingToPrint, prn::ReadStatus::Ok},
        {"legacy, no X resolution", with(old, 4, 0) + raster, prn::Fault::NothingToPrint, prn::ReadStatus::Rejected},
        {"legacy, no width", with(old, 20, 0) + raster, prn::Fault::NothingToPrint, prn::ReadStatus::Rejected},
        {"legacy, no height", with(old, 16, 0), prn::Fault::NothingToPrint, prn::ReadStatus::Rejected},
        {"legacy, 24 bits over 25 bytes a line (2)", legacy(100, 25, 24) + raster, prn::Fault::None,
         prn::ReadStatus::Ok},
        {"legacy, 24 bits over 300 bytes a line", legacy(100, 300, 24) + std::string(12000, '\1'),
         prn::Fault::BadLayout, prn::ReadStatus::Rejected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("judged.prn");
        ASSERT_TRUE(writeFile(path, c.bytes));
        // No case expects NoFile, so a status that fileFault() did not set would show.
        prn::ReadStatus status = prn::ReadStatus::NoFile;
        EXPECT_EQ(int(prn::fileFault(path, &status)), int(c.fault));
        EXPECT_EQ(int(status), int(c.status));
    }
    // A file that cannot be read has no fault of its own: None comes back, as for a good file, and
    // the status is what tells them apart.
    EXPECT_EQ(int(prn::fileFault(dir.file("missing.prn"))), int(prn::Fault::None));
}

TEST(PrnFormat, WritesOwnHeaderThatReadsBack)
{
    TempDir dir;
    const std::string path = dir.file("own.prn");
    auto h = prn::makeQmrxHeader(720, 600, 101, 3, 4, 2);
    EXPECT_EQ(h.info.nBytesPerLine, 26u);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(prn::writeQmrxHeader(f, h));
    // Closing flushes the 64 bytes; before that readHeader() could find the file still empty.
    std::fclose(f);
    TL_PRN_IMAGE_INFO info{};
    ASSERT_EQ(prn::readHeader(path, &info), prn::ReadStatus::Ok);
    // nPassNum is compared too, and agrees because makeQmrxHeader() sets it to 0 and readHeader()
    // does not touch the zeroed info.
    EXPECT_EQ(std::memcmp(&info, &h.info, sizeof info), 0);

    // The first byte holds the 2-bit pixels 2, 1, 3 and 0. At 1 bit, x = 8 is the top bit of the
    // second byte; at 4 bits, x = 3 is its low half, 0.
    const uint8_t line[] = {0b10'01'11'00, 0xF0};
    EXPECT_EQ(prn::pixelAt(line, 0, 2), 2u);
    EXPECT_EQ(prn::pixelAt(line, 2, 2), 3u);
    EXPECT_EQ(prn::pixelAt(line, 3, 2), 0u);
    EXPECT_EQ(prn::pixelAt(line, 8, 1), 1u);
    EXPECT_EQ(prn::pixelAt(line, 3, 4), 0u);
}

// parseHeader() would reject the legacy header here for its height of 0; mapHeaderFields() has to
// hand it over unchanged.
TEST(PrnFormat, MapsEveryVariantsFieldsAsTheyStand)
{
    const std::string variants[] = {
        header(prn::kTagQmrx, 64, {{4, 720}, {8, 600}, {12, 25}, {16, 0}, {20, 100}, {24, 4}, {28, 24}, {32, 7}}),
        header(prn::kTagAtcm, 84, {{8, 100}, {12, 0}, {16, 4}, {20, 24}, {24, 720}, {28, 600}, {36, 25}, {44, 7}}),
        legacy(100, 25, 24, 0),
    };
    for (const std::string &bytes : variants) {
        TL_PRN_IMAGE_INFO info{};
        const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
        ASSERT_TRUE(prn::mapHeaderFields(data, bytes.size(), &info));
        // Height 0 and 24 bits are kept, not judged; the passes come along.
        EXPECT_EQ(info.nXDPI, 720u);
        EXPECT_EQ(info.nYDPI, 600u);
        EXPECT_EQ(info.nBytesPerLine, 25u);
        EXPECT_EQ(info.nHeight, 0u);
        EXPECT_EQ(info.nWidth, 100u);
        EXPECT_EQ(info.nColorChannelNum, 4u);
        EXPECT_EQ(info.nDotBit, 24u);
        EXPECT_EQ(info.nPassNum, bytes.size() == 48 ? 3u : 7u);
        // One byte less than the variant's size is too few, even though every field would still
        // lie inside.
        EXPECT_FALSE(prn::mapHeaderFields(data, bytes.size() - 1, &info));
    }
}

// A field written at its offset reads back as that field, in every variant.
TEST(PrnFormat, FieldOffsetsAgreeWithTheReader)
{
    struct Case {
        uint32_t tag;
        prn::HeaderKind kind;
    } cases[] = {{prn::kTagQmrx, prn::HeaderKind::Qmrx}, {prn::kTagByhx, prn::HeaderKind::Byhx},
                 {prn::kTagAtcm, prn::HeaderKind::Atcm}, {0x01020304, prn::HeaderKind::Legacy}};
    for (const auto &c : cases) {
        uint8_t h[prn::kMaxHeaderSize] = {};
        prn::putLe32(h, c.tag);
        // Starts at 1 because field 0 is the tag: overwriting it would change the variant the
        // reader picks.
        for (int f = 1; f < 9; ++f)
            prn::putLe32(h + prn::fieldOffset(c.kind, prn::Field(f)), uint32_t(100 + f));
        TL_PRN_IMAGE_INFO info{};
        ASSERT_TRUE(prn::mapHeaderFields(h, prn::headerSize(c.kind), &info));
        EXPECT_EQ(info.nSignature, c.tag);
        EXPECT_EQ(info.nXDPI, 101u);
        EXPECT_EQ(info.nBytesPerLine, 103u);
        EXPECT_EQ(info.nHeight, 104u);
        EXPECT_EQ(info.nWidth, 105u);
        EXPECT_EQ(info.nColorChannelNum, 106u);
        EXPECT_EQ(info.nPassNum, 108u);
    }
    // Literal offsets, since the loop writes and reads through the same table and would agree on a
    // wrong number too.
    EXPECT_EQ(prn::fieldOffset(prn::HeaderKind::Atcm, prn::Field::Height), 12u);
    EXPECT_EQ(prn::fieldOffset(prn::HeaderKind::Legacy, prn::Field::Planes), 28u);
}
