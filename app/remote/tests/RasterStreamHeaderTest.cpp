// The header checks of the TCP raster stream and the image information a
// memory print is made from.
#include "JobTestNet.h"
#include "PrnFormat.h"
#include "RasterStreamHeader.h"

#include <gtest/gtest.h>

namespace {

using Verdict = RasterStreamHeader::Verdict;
using Fields = std::initializer_list<std::pair<int, uint32_t>>;

// Each pair in fields is a byte offset into the header and the value put there, so a row sets just
// the fields it is about. The tag picks the rules: BYHX and ATCM share this 84-byte layout but
// differ on dot bits.
QByteArray vendor(const char tag[4], Fields fields)
{
    return QByteArray::fromStdString(jobtest::header(tag, 84, fields));
}
QByteArray qmrx(Fields fields)
{
    return QByteArray::fromStdString(jobtest::header("qmrx", 64, fields));
}
// The tag "abcd" is none of the known ones, which is what makes a header legacy. Its fields start
// at byte 4 like those of qmrx, but planes, bits and passes each sit four bytes later.
QByteArray legacy(Fields fields)
{
    return QByteArray::fromStdString(jobtest::header("abcd", 48, fields));
}

// Offsets: 84-byte: width 8, height 12, planes 16, bits 20, x 24, y 28, bpl 36,
// passes 44, byte 54. qmrx: x 4, y 8, bpl 12, height 16, width 20, planes 24,
// bits 28, passes 32. Legacy: x 4, y 8, bpl 12, height 16, width 20, planes 28,
// bits 32, passes 36.
struct CheckRow
{
    const char *what;
    QByteArray head;
    // A verdict other than Ok goes with 0 for both sizes below.
    Verdict verdict;
    // Bytes of one raster row over all planes: bytes per line times planes, so 100 bytes and 4
    // planes give 400.
    quint64 row;
    // Row times height, so 400 bytes and 10 lines give 4000. It needs 64 bits because the height
    // alone can fill 32.
    quint64 raster;
};

} // namespace

TEST(RasterStreamHeaderTest, HeaderChecksByTag)
{
    // Many rows sit in pairs on either side of a limit: 12 and 13 dot bits for ATCM, 32 and 33
    // passes for qmrx, 1000 and 1001 dpi or 10 and 11 planes for legacy. The largest accepted row
    // is 0x1000000 x 4 = 0x4000000 bytes; doubling the line length is refused. The header cut to
    // 40 bytes still holds each field up to the passes at 32, so it is the length itself that gets
    // it refused.
    const CheckRow rows[] = {
        {"BYHX accepted", vendor("BYHX", {{12, 10}, {16, 4}, {36, 100}, {44, 12}, {54, 3}}), Verdict::Ok, 400, 4000},
        {"BYHX with 9 planes", vendor("BYHX", {{12, 10}, {16, 9}, {36, 100}}), Verdict::HeadError, 0, 0},
        {"BYHX with byte 54 at 4", vendor("BYHX", {{12, 10}, {16, 4}, {36, 100}, {54, 4}}), Verdict::HeadError, 0, 0},
        {"BYHX with 13 passes", vendor("BYHX", {{12, 10}, {16, 4}, {36, 100}, {44, 13}}), Verdict::HeadError, 0, 0},
        {"BYHX does not test dot bits", vendor("BYHX", {{12, 1}, {16, 1}, {20, 13}, {36, 8}}), Verdict::Ok, 8, 8},
        {"ATCM with 13 dot bits", vendor("ATCM", {{12, 1}, {16, 1}, {20, 13}, {36, 8}}), Verdict::HeadError, 0, 0},
        {"ATCM with 12 dot bits", vendor("ATCM", {{12, 1}, {16, 1}, {20, 12}, {36, 8}}), Verdict::Ok, 8, 8},
        {"qmrx with 32 passes", qmrx({{12, 100}, {16, 2}, {24, 4}, {32, 32}}), Verdict::Ok, 400, 800},
        {"qmrx with 33 passes", qmrx({{12, 100}, {16, 2}, {24, 4}, {32, 33}}), Verdict::HeadError, 0, 0},
        {"qmrx with 7 dot bits", qmrx({{12, 100}, {16, 2}, {24, 4}, {28, 7}}), Verdict::HeadError, 0, 0},
        {"qmrx with 9 planes", qmrx({{12, 100}, {16, 2}, {24, 9}}), Verdict::HeadError, 0, 0},
        {"legacy at 1000 dpi", legacy({{4, 1000}, {12, 10}, {16, 3}, {28, 10}}), Verdict::Ok, 100, 300},
        {"legacy at 1001 dpi", legacy({{4, 1001}, {12, 10}, {16, 3}, {28, 1}}), Verdict::HeadError, 0, 0},
        {"legacy with 11 planes", legacy({{4, 720}, {12, 10}, {16, 3}, {28, 11}}), Verdict::HeadError, 0, 0},
        {"no bytes per line: no row", qmrx({{12, 0}, {16, 2}, {24, 4}}), Verdict::HeadError, 0, 0},
        {"no planes: no row", qmrx({{12, 100}, {16, 2}, {24, 0}}), Verdict::HeadError, 0, 0},
        {"row longer than any buffer", qmrx({{12, 0x2000000}, {16, 2}, {24, 4}}), Verdict::HeadError, 0, 0},
        {"largest row, 64-bit raster", qmrx({{12, 0x1000000}, {16, 0xFFFFFFFF}, {24, 4}}), Verdict::Ok,
         0x4000000ull, 0x4000000ull * 0xFFFFFFFFull},
        {"header cut short", qmrx({{12, 100}, {16, 2}, {24, 4}}).left(40), Verdict::HeadError, 0, 0},
    };
    for (const CheckRow &r : rows) {
        // The trace names the row in a failure message, and EXPECT lets the remaining rows run
        // after one fails.
        SCOPED_TRACE(r.what);
        // Starting from 0 lets refused rows expect 0 whether check() clears the outputs or leaves
        // them alone.
        quint64 row = 0, raster = 0;
        EXPECT_EQ(RasterStreamHeader::check(r.head, &row, &raster), r.verdict);
        EXPECT_EQ(row, r.row);
        EXPECT_EQ(raster, r.raster);
    }
}

TEST(RasterStreamHeaderTest, DotBitsOfAMemoryPrint)
{
    struct Row
    {
        const char *what;
        QByteArray head;
        Verdict verdict;
        // Expected nDotBit after the call: the given or derived depth, or 0 when the header is
        // refused.
        uint32_t dotBit;
    };
    // For 1000 dots, 1 bit allows up to 125 + 32 = 157 bytes and 16 bits up to 2000 + 32 = 2032,
    // so 2033 fits no depth. The 158-byte line moves on to 2 bits, which need at least 250 bytes.
    // A given depth skips that upper limit, so 4 bits pass with 2033 bytes. 375 bytes is exactly 3
    // bits per dot, which leaves the depth as the reason for refusal. In legacy headers 3000 bytes
    // would mean 24 bits per dot, and this gives DotBitError, not HeadError.
    const Row rows[] = {
        // Dot bits 0: the smallest of 1, 2, 4, 8, 16 with bytes per line <= width x b / 8 + 32.
        {"157 bytes for 1000 dots", qmrx({{4, 720}, {8, 720}, {12, 157}, {16, 1}, {20, 1000}, {24, 1}}), Verdict::Ok, 1},
        // 2 bits, but 1000 dots of 2 bits take 250 bytes: a line too short for its width.
        {"158 bytes for 1000 dots", qmrx({{4, 720}, {8, 720}, {12, 158}, {16, 1}, {20, 1000}, {24, 1}}),
         Verdict::HeadError, 0},
        {"250 bytes for 1000 dots", qmrx({{4, 720}, {8, 720}, {12, 250}, {16, 1}, {20, 1000}, {24, 1}}), Verdict::Ok, 2},
        {"2032 bytes for 1000 dots", qmrx({{4, 720}, {8, 720}, {12, 2032}, {16, 1}, {20, 1000}, {24, 1}}), Verdict::Ok,
         16},
        // No bit depth fits: a layout no print file may have.
        {"2033 bytes for 1000 dots", qmrx({{4, 720}, {8, 720}, {12, 2033}, {16, 1}, {20, 1000}, {24, 1}}),
         Verdict::HeadError, 0},
        {"given dot bits stay", qmrx({{4, 720}, {8, 720}, {12, 2033}, {16, 1}, {20, 1000}, {24, 1}, {28, 4}}),
         Verdict::Ok, 4},
        {"3 dot bits", qmrx({{4, 720}, {8, 720}, {12, 375}, {16, 1}, {20, 1000}, {24, 1}, {28, 3}}), Verdict::HeadError,
         0},
        {"a line too short for the width", vendor("ATCM", {{8, 1000}, {12, 1}, {16, 1}, {20, 2}, {24, 720}, {28, 720},
                                                           {36, 249}}),
         Verdict::HeadError, 0},
        {"no Y resolution", vendor("BYHX", {{8, 1000}, {12, 1}, {16, 1}, {20, 2}, {24, 720}, {36, 250}}),
         Verdict::InfoError, 0},
        // Legacy: dot bits above 16 come from the line length.
        {"legacy 32 bits, 1000 bytes, 1000 dots",
         legacy({{4, 720}, {8, 720}, {12, 1000}, {16, 1}, {20, 1000}, {28, 1}, {32, 32}}), Verdict::Ok, 8},
        {"legacy 32 bits, 3000 bytes, 1000 dots",
         legacy({{4, 720}, {8, 720}, {12, 3000}, {16, 1}, {20, 1000}, {28, 1}, {32, 32}}), Verdict::DotBitError, 0},
        {"legacy without width", legacy({{4, 720}, {8, 720}, {12, 10}, {16, 1}, {28, 1}}), Verdict::InfoError, 0},
        {"legacy without height", legacy({{4, 720}, {8, 720}, {12, 10}, {20, 80}, {28, 1}}), Verdict::InfoError, 0},
        {"legacy without resolution", legacy({{8, 720}, {12, 10}, {16, 1}, {20, 80}, {28, 1}}), Verdict::InfoError, 0},
        {"legacy without Y resolution", legacy({{4, 720}, {12, 10}, {16, 1}, {20, 80}, {28, 1}}), Verdict::InfoError,
         0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // A zeroed structure for each row keeps a depth found for one header from showing up in
        // the next.
        TL_PRN_IMAGE_INFO info{};
        EXPECT_EQ(RasterStreamHeader::imageInfo(r.head, &info), r.verdict);
        EXPECT_EQ(info.nDotBit, r.dotBit);
    }
}

TEST(RasterStreamHeaderTest, ImageInformationTakesEveryFieldOfTheHeader)
{
    // Both headers below fill this one structure, and it is not cleared in between, so the second
    // call has to overwrite what the first left.
    TL_PRN_IMAGE_INFO info{};
    // The values all differ, so a field read from the wrong offset shows up. 200 bytes is exactly
    // 800 dots at 2 bits, the shortest line accepted for that width. ASSERT ends the test here, as
    // the field checks mean nothing after a failed call.
    ASSERT_EQ(RasterStreamHeader::imageInfo(
                  vendor("BYHX", {{8, 800}, {12, 20}, {16, 4}, {20, 2}, {24, 720}, {28, 600}, {36, 200}, {44, 6}}),
                  &info),
              Verdict::Ok);
    EXPECT_EQ(info.nSignature, prn::kTagByhx);
    EXPECT_EQ(info.nXDPI, 720u);
    EXPECT_EQ(info.nYDPI, 600u);
    EXPECT_EQ(info.nBytesPerLine, 200u);
    EXPECT_EQ(info.nHeight, 20u);
    EXPECT_EQ(info.nWidth, 800u);
    EXPECT_EQ(info.nColorChannelNum, 4u);
    EXPECT_EQ(info.nDotBit, 2u);
    EXPECT_EQ(info.nPassNum, 6u);

    // 80 dots at 1 bit fill the 10 bytes exactly, so the header passes without giving its dot
    // bits.
    ASSERT_EQ(RasterStreamHeader::imageInfo(legacy({{4, 360}, {8, 360}, {12, 10}, {16, 1}, {20, 80}, {28, 1}, {36, 3}}),
                                            &info),
              Verdict::Ok);
    // The 0 also shows that the BYHX signature from the first call was replaced.
    EXPECT_EQ(info.nSignature, 0u); // a legacy header has no tag
    EXPECT_EQ(info.nPassNum, 3u);
    // The text is compared character by character, so any rewording of this reply fails here.
    EXPECT_STREQ(RasterStreamHeader::replyText(Verdict::DotBitError), "head dotbit data is error!");
}
