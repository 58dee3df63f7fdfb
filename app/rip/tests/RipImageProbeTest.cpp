// The CMYK test of a source picture over TIFFs the test writes byte by byte.
#include "LogCapture.h"
#include "RipImageProbe.h"
#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using trelvo::test::TempDir;

namespace {

// A TIFF file built field by field, in either byte order, classic or BigTIFF.
class TiffBytes
{
public:
    // Writes the header at once, so a fresh object already holds a whole one: 8 bytes for classic,
    // 16 for BigTIFF, which adds an offset size of 8 and a zero word after the version. The
    // first-directory pointer stays 0 until setFirst patches it; its position (4 or 8) is kept
    // because the directory's offset isn't known until it is appended.
    TiffBytes(bool little, bool big)
        : m_little(little)
        , m_big(big)
    {
        m_data = little ? "II" : "MM";
        put(big ? 43 : 42, 2);
        if (big) {
            put(8, 2);
            put(0, 2);
        }
        m_firstAt = m_data.size();
        put(0, big ? 8 : 4);
    }

    // value holds the number itself when it fits the entry's value field, and otherwise the file
    // offset of a blob, which therefore has to be appended before the directory that names it.
    struct Entry
    {
        quint16 tag;
        quint64 count;
        quint64 value;
    };

    // Appends a directory; returns its offset. nextAt gets the position of
    // its next-directory pointer.
    quint64 directory(const std::vector<Entry> &entries, std::size_t *nextAt = nullptr)
    {
        const quint64 at = m_data.size();
        put(entries.size(), m_big ? 8 : 2);
        for (const Entry &e : entries) {
            put(e.tag, 2);
            // Tag 262 (photometric) is written as type 3, a 16-bit SHORT; other tags as type 4, a
            // 32-bit LONG.
            put(e.tag == 262 ? 3 : 4, 2);
            put(e.count, m_big ? 8 : 4);
            // A SHORT sits at the start of the value field and is padded behind. In a big-endian
            // classic file 5 becomes 00 05 00 00; written as one 4-byte number it would be 00 00
            // 00 05 and read back as 0.
            if (e.tag == 262) {
                put(e.value, 2);
                put(0, m_big ? 6 : 2);
            } else {
                put(e.value, m_big ? 8 : 4);
            }
        }
        // Taken before the pointer is written, so it names the pointer's first byte. One classic
        // entry in a directory at offset 8 gives 8 + 2 + 12 = 22.
        if (nextAt)
            *nextAt = m_data.size();
        // A zero pointer ends the chain; link overwrites it when another directory follows.
        put(0, m_big ? 8 : 4);
        return at;
    }

    quint64 blob(const std::string &bytes)
    {
        const quint64 at = m_data.size();
        m_data += bytes;
        return at;
    }

    // Overwrites a pointer in place, so offsets handed out earlier stay valid. pointerAt must be
    // the position of a directory pointer, as the width written is that of one.
    void link(std::size_t pointerAt, quint64 offset) { patch(pointerAt, offset, m_big ? 8 : 4); }
    void setFirst(quint64 offset) { link(m_firstAt, offset); }
    // Pads with zero bytes (pixel data) up to the size.
    void padTo(std::size_t size) { m_data.resize(std::max(size, m_data.size()), '\0'); }
    const std::string &data() const { return m_data; }

    // Appends the low bytes of v in the file's byte order. 42 in two bytes gives shifts 0 and 8
    // for little endian (2a 00), 8 and 0 for big endian (00 2a). bytes may be at most 8, or the
    // shift would reach the width of v.
    void put(quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = m_little ? 8 * i : 8 * (bytes - 1 - i);
            m_data += char((v >> shift) & 0xff);
        }
    }

private:
    // Same byte order as put, but into bytes already there: the string isn't grown, so at + bytes
    // has to lie inside it.
    void patch(std::size_t at, quint64 v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = m_little ? 8 * i : 8 * (bytes - 1 - i);
            m_data[at + i] = char((v >> shift) & 0xff);
        }
    }

    bool m_little, m_big;
    std::string m_data;
    std::size_t m_firstAt = 0;
};

std::string iccHeader(const char *space)
{
    // An ICC header keeps its data colour space as four characters at offset 16. The name passed
    // must be exactly four long, as in "RGB " with its blank, or the string would no longer be the
    // 64 bytes the entries claim.
    std::string h(64, '\0');
    h.replace(16, 4, space);
    return h;
}

} // namespace

// Checks both the answer and the logged reason for each picture. Together the rows fix how the
// evidence is weighed: photometric 2 beside a CMYK profile stays RGB, even when the 2 comes from a
// thumbnail directory and the main one says 5; without a profile that same 5 wins; and photometric
// 1 needs the profile to count as CMYK.
TEST(RipImageProbe, ColourSpaceFromPhotometricAndProfile)
{
    LogCapture::instance();
    TempDir dir("probe");
    struct Row
    {
        const char *what;
        bool little, big;
        int photometric; // -1: no tag
        const char *icc; // null: no profile
        bool thumbnailFirst;
        std::size_t pixelBytes;
        bool expected;
        const char *logged;
    } rows[] = {
        {"classic LE photometric 5", true, false, 5, nullptr, false, 0, true, "photo=5(5=CMYK) photoIsCmyk=1 hasCmykIcc=0 -> CMYK"},
        {"classic BE photometric 5", false, false, 5, nullptr, false, 0, true, "-> CMYK"},
        {"RGB with CMYK profile", true, false, 2, "CMYK", false, 0, false, "-> RGB"},
        {"YCbCr alone", true, false, 6, nullptr, false, 0, false, "-> RGB"},
        {"min-is-black with CMYK profile", true, false, 1, "CMYK", false, 0, true, "photo=1(5=CMYK) photoIsCmyk=0 hasCmykIcc=1"},
        {"min-is-black alone", true, false, 1, nullptr, false, 0, false, "photo=1(5=CMYK)"},
        {"no photometric, no profile", true, false, -1, nullptr, false, 0, false, "photo=-1(5=CMYK)"},
        {"RGB profile on CMYK data", true, false, 5, "RGB ", false, 0, true, "hasCmykIcc=0 -> CMYK"},
        {"RGB thumbnail first, CMYK profile", true, false, 5, "CMYK", true, 0, false, "-> RGB"},
        {"RGB thumbnail first, no profile", true, false, 5, nullptr, true, 0, true, "-> CMYK"},
        {"directory behind 5 MB, LE", true, false, 5, nullptr, false, 5 << 20, true, "-> CMYK"},
        {"directory behind 5 MB, BE", false, false, 5, nullptr, false, 5 << 20, true, "-> CMYK"},
        {"BigTIFF BE", false, true, 5, nullptr, false, 0, true, "-> CMYK"},
        {"BigTIFF LE with profile", true, true, 2, "CMYK", false, 0, false, "-> RGB"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TiffBytes t(row.little, row.big);
        // Moves what follows away from the header: the first directory or profile starts at 8 +
        // 129 = 137 in a classic file, and at 5243017 with 5 MB of pixels, so the probe has to
        // follow the pointer.
        t.padTo(t.data().size() + row.pixelBytes + 0x81);
        std::vector<TiffBytes::Entry> main;
        // -1 leaves the tag out, and the log then has to read photo=-1.
        if (row.photometric >= 0)
            main.push_back({262, 1, quint64(row.photometric)});
        if (row.icc) {
            const quint64 at = t.blob(iccHeader(row.icc));
            main.push_back({34675, 64, at});
        }
        if (row.thumbnailFirst) {
            std::size_t nextAt = 0;
            const quint64 thumb = t.directory({{262, 1, 2}}, &nextAt);
            t.setFirst(thumb);
            // nextAt is an index, not a pointer, so it still holds after the main directory has
            // made the string grow.
            t.link(nextAt, t.directory(main));
        } else {
            t.setFirst(t.directory(main));
        }
        const std::string path = dir.file("t.tif");
        ASSERT_TRUE(trelvo::test::writeFile(path, t.data()));
        // Taken just before the call, so that the text compared is what this row's probe logged.
        const int mark = LogCapture::instance().mark();
        EXPECT_EQ(RipImageProbe::isImageCmyk(QString::fromStdString(path)), row.expected);
        EXPECT_TRUE(LogCapture::instance().since(mark).contains(row.logged)) << LogCapture::instance().since(mark).toStdString();
    }
}

// The main directory says 1 and has no profile, so CMYK can come from sub1 alone, which is reached
// through the SubIFD list (tag 330). The Exif directory is empty and named twice, in that list and
// by tag 34665.
TEST(RipImageProbe, SubDirectoriesAreFollowed)
{
    LogCapture::instance();
    TempDir dir("probe");
    TiffBytes t(true, false);
    t.padTo(64);
    std::size_t nextAt = 0;
    const quint64 sub1 = t.directory({{262, 1, 5}});
    // Eight bytes reserved for two 4-byte offsets; they can't be filled yet, as the Exif
    // directory's offset is not known until it is appended.
    const quint64 list = t.blob(std::string(8, '\0'));
    const quint64 exif = t.directory({});
    t.setFirst(t.directory({{262, 1, 1}, {330, 2, list}, {34665, 1, exif}}, &nextAt));
    std::string data = t.data();
    // The SubIFD list holds sub1 and the Exif directory.
    TiffBytes fill(true, false);
    std::string pointers;
    for (quint64 v : {sub1, exif})
        for (int i = 0; i < 4; ++i)
            pointers += char((v >> (8 * i)) & 0xff);
    // Same length as the reserved bytes, so nothing behind them moves. sub1 lies at 64 and the
    // Exif directory at 64 + 18 + 8 = 90, which gives 40 00 00 00 5a 00 00 00.
    data.replace(list, 8, pointers);
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("s.tif"), data));
    EXPECT_TRUE(RipImageProbe::isImageCmyk(QString::fromStdString(dir.file("s.tif"))));
}

// Damage further on doesn't undo what was already found: despite the test's name, the loop and the
// pointer beyond the end stay CMYK, because their first directory was read whole with photometric
// 5.
TEST(RipImageProbe, BadFilesEndWithRgbAndALine)
{
    LogCapture::instance();
    TempDir dir("probe");
    TiffBytes loop(true, false);
    std::size_t nextAt = 0;
    const quint64 first = loop.directory({{262, 1, 5}}, &nextAt);
    loop.setFirst(first);
    loop.link(nextAt, first); // the directory names itself as next

    TiffBytes huge(true, true);
    // A fresh BigTIFF is just its 16-byte header, so the directory appended next starts here and
    // its first 8 bytes are the entry count.
    const std::size_t countAt = huge.data().size();
    huge.setFirst(huge.directory({{262, 1, 5}}));
    std::string hugeData = huge.data();
    // The count becomes 2^60 - 1. At 20 bytes an entry the size would pass 2^64, so a plain 64-bit
    // product would wrap. The one real entry says CMYK, yet the row expects false: a directory
    // with such a count yields nothing.
    hugeData.replace(countAt, 8, std::string("\xff\xff\xff\xff\xff\xff\xff\x0f", 8));

    TiffBytes beyond(true, false);
    std::size_t beyondNext = 0;
    beyond.setFirst(beyond.directory({{262, 1, 5}}, &beyondNext));
    // An offset of 1 GiB in a file of 26 bytes.
    beyond.link(beyondNext, 1u << 30);

    TiffBytes bigCut(false, true);
    // Keeps 4 of the 8 bytes of the first-directory pointer, which starts at offset 8.
    const std::string bigCutData = bigCut.data().substr(0, 12);

    TiffBytes shortIcc(true, false);
    const quint64 at = shortIcc.blob("0123456789ab");
    // The entry claims 64 bytes from offset 8, but the blob has 12 and the file ends at 38. The
    // four bytes at profile offset 16 are part of the directory.
    shortIcc.setFirst(shortIcc.directory({{34675, 64, at}}));
    TiffBytes countFour(true, false);
    const quint64 at4 = countFour.blob(iccHeader("CMYK"));
    // Here the blob is a whole CMYK header and just the count is too small: the colour space ends
    // at byte 20, so a count of 4 has to rule it out.
    countFour.setFirst(countFour.directory({{34675, 4, at4}}));

    struct Row
    {
        const char *what;
        std::string bytes;
        bool expected;
        const char *logged;
    } rows[] = {
        // Written at trace level, below what the test log keeps.
        {"PNG", "\x89PNG\r\n\x1a\n0000", false, ""},
        {"seven bytes", "II*\0\0\0\0", false, "isImageCmyk: file too small"},
        {"version 44", std::string("II\x2c\0\x08\0\0\0", 8), false, "isImageCmyk: unsupported TIFF version 44"},
        {"BigTIFF cut after 12 bytes", bigCutData, false, "isImageCmyk: BigTIFF header truncated"},
        {"directory loop", loop.data(), true, "-> CMYK"},
        {"huge entry count", hugeData, false, "claims"},
        {"next directory beyond the end", beyond.data(), true, "isImageCmyk: read IFD entry count failed"},
        {"profile shorter than 20 bytes", shortIcc.data(), false, "hasCmykIcc=0"},
        {"profile count 4", countFour.data(), false, "hasCmykIcc=0"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(trelvo::test::writeFile(dir.file("b.tif"), row.bytes));
        const int mark = LogCapture::instance().mark();
        EXPECT_EQ(RipImageProbe::isImageCmyk(QString::fromStdString(dir.file("b.tif"))), row.expected);
        EXPECT_TRUE(LogCapture::instance().since(mark).contains(row.logged)) << LogCapture::instance().since(mark).toStdString();
    }
    // No row writes this name: a file that isn't there also counts as not CMYK.
    EXPECT_FALSE(RipImageProbe::isImageCmyk(QString::fromStdString(dir.file("none.tif"))));
}
