/*
 * Checks CompoundFileCheck::isSound against one valid workbook and copies of it with single
 * header, FAT or directory fields overwritten. The helpers work on file images held as strings,
 * and each image is written to a temporary file for the check. The patched offsets rely on the
 * exact layout that workbooks::writeXls produces, so a change to that writer has to be carried
 * over to the constants and cases here.
 */
#include "CompoundFileCheck.h"
#include "TestSupport.h"
#include "Workbooks.h"

#include <gtest/gtest.h>

using trelvo::test::TempDir;

namespace {

// The test workbook's layout: header, FAT in sector 0 (0x200), directory in
// sector 1 (0x400: root entry, "Workbook" at 0x480, two unused entries), the
// workbook stream from sector 2.
constexpr std::size_t kFat = 0x200;
constexpr std::size_t kDir = 0x400;
constexpr std::size_t kEntry = 128;

// Overwrites width bytes at an offset, low byte first, in a copy of the image. For example, 0x100
// with width 4 is written as 00 01 00 00. The range has to lie inside the string, as nothing is
// appended.
std::string patched(std::string bytes, std::size_t at, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char(value >> (8 * i));
    return bytes;
}

std::string u16At(const std::string &bytes, std::size_t at, uint16_t value)
{
    return patched(bytes, at, value, 2);
}

std::string u32At(const std::string &bytes, std::size_t at, uint32_t value)
{
    return patched(bytes, at, value, 4);
}

// More FAT sectors than the header lists (110 of them, all but the first
// empty), the last one found through a DIFAT sector.
std::string withDifat(std::string bytes)
{
    // Sector n starts at (n + 1) * 512 because the header takes the first 512 bytes. The number of
    // the next sector to be appended is therefore size / 512 - 1.
    const uint32_t firstPad = uint32_t(bytes.size() / 512 - 1);
    bytes.append(110 * 512, '\xFF');
    bytes = u32At(bytes, 0x2C, 110);
    // Slot 0 of the header's list keeps the real FAT sector. Slots 1 to 108 take the padding
    // sectors firstPad to firstPad + 107.
    for (uint32_t i = 1; i < 109; ++i)
        bytes = u32At(bytes, 0x4C + 4 * i, firstPad + i - 1);
    // The next sector serves as the DIFAT and the one after it as the 110th FAT sector, so 108 + 1
    // + 1 uses up the 110 sectors appended.
    const uint32_t difat = firstPad + 108;
    bytes = u32At(bytes, 0x44, difat);
    bytes = u32At(bytes, 0x48, 1);
    const std::size_t difatAt = (std::size_t(difat) + 1) * 512;
    bytes = u32At(bytes, difatAt, difat + 1);
    // The last four bytes of a DIFAT sector link to the next one, and this value ends the chain.
    return u32At(bytes, difatAt + 508, 0xFFFFFFFE);
}

} // namespace

TEST(CompoundFileCheck, RefusesContainersWhoseTablesLeaveTheFile)
{
    TempDir dir;
    const std::string path = dir.file("book.xls");
    ASSERT_TRUE(workbooks::writeXls(path, {{{std::string("A-001"), 42.0}}}));
    const std::string good = trelvo::test::readFile(path);
    // The sector arithmetic in withDifat holds only for an image made of whole sectors.
    ASSERT_EQ(good.size() % 512, 0u);
    const std::size_t rootName = kDir + 64;
    const std::size_t book = kDir + kEntry;
    // "Root Entry" has a name length of 22, or 0x16. Writing FF FF one byte later keeps that low
    // byte, giving length 0xFF16 and type 0xFF. The loop cases point a FAT entry at its own
    // sector: entry 1 for the directory, entry 2 for the stream. The directory has entries 0 to 3,
    // so sibling 4 is the first one out of range.
    struct Case { const char *name; std::string bytes; bool sound; } cases[] = {
        {"good workbook", good, true},
        {"last sector cut short", good.substr(0, good.size() - 100), true},
        {"name of 64 bytes", u16At(good, rootName, 64), true},
        {"FAT listed through a DIFAT sector", withDifat(good), true},
        {"name length 0xFF16, type 0xFF", u16At(good, rootName + 1, 0xFFFF), false},
        {"name length 66", u16At(good, rootName, 66), false},
        {"name length 0xFFFF", u16At(good, rootName, 0xFFFF), false},
        {"odd name length", u16At(good, rootName, 21), false},
        {"name length 66 in an unused entry", u16At(good, kDir + 3 * kEntry + 64, 66), false},
        {"no signature", "X" + good.substr(1), false},
        {"sector shift 8", u16At(good, 0x1E, 8), false},
        {"sector shift 13", u16At(good, 0x1E, 13), false},
        {"sector shift 12 in a small file", u16At(good, 0x1E, 12), false},
        {"header only", good.substr(0, 512), false},
        {"truncated directory", good.substr(0, kDir + kEntry), false},
        {"directory start beyond the file", u32At(good, 0x30, 0x100), false},
        {"directory chain leaves the file", u32At(good, kFat + 4, 0x100), false},
        {"FAT loop in the directory chain", u32At(good, kFat + 4, 1), false},
        {"FAT loop in the workbook stream", u32At(good, kFat + 8, 2), false},
        {"FAT sector beyond the file", u32At(good, 0x4C, 0x100), false},
        {"FAT sector count beyond the file", u32At(good, 0x2C, 0xFFFFFFFF), false},
        {"DIFAT sector beyond the file", u32At(withDifat(good), 0x44, 0x1000), false},
        {"workbook stream longer than its chain", u32At(good, book + 120, 0x100000), false},
        {"workbook stream starts beyond the file", u32At(good, book + 116, 0x500), false},
        {"small stream without a mini stream", u32At(good, book + 120, 100), false},
        {"sibling beyond the directory", u32At(good, book + 68, 4), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.file("case.xls");
        ASSERT_TRUE(trelvo::test::writeFile(file, c.bytes));
        EXPECT_EQ(CompoundFileCheck::isSound(file), c.sound);
    }
    EXPECT_FALSE(CompoundFileCheck::isSound(dir.file("missing.xls")));
}
