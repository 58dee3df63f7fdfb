/*
 * Checks the typed readers and writers through real files in a temporary folder, comparing both
 * the values read and the exact bytes left on disk. The fixture points one CIniFile at a.ini, and
 * the tests fill that file directly or let the first write create it. They cover number
 * conversion, text limits, line placement, line ends, refused writes, symbolic links and a changed
 * file name. The calls are made outside a batch, so each one works on the file as the call before
 * left it.
 */
#include "CIniFile.h"
#include "ModulePaths.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class CIniFileTest : public ::testing::Test
{
protected:
    // Declared before path, whose initialiser calls dir.file(); members are initialised in the
    // order of their declaration.
    TempDir dir{"ini"};
    std::string path = dir.file("a.ini");
    CIniFile ini;
    void SetUp() override { ini.setFileName(path); }
    void put(const std::string &value) { writeFile(path, "[S]\nk=" + value + "\n"); }
};

struct IntCase { const char *text; int expected; };

// The blanks before -42 and the quotes around 15 are stripped by the document before
// parseInteger() sees the text. The two 11-digit numbers fit long long, so it is the clamp to int
// that gives the limits.
TEST_F(CIniFileTest, IntegerTextsConvertLikeTheStandardConversion)
{
    const IntCase cases[] = {
        {"12abc", 12}, {"abc", 0}, {"  -42", -42}, {"+7", 7},
        {"99999999999", 2147483647}, {"-99999999999", -2147483648}, {"\"15\"", 15},
    };
    for (const auto &c : cases) {
        put(c.text);
        // -1 is none of the expected results, so a reader that returned true without storing a
        // value would be noticed.
        int v = -1;
        EXPECT_TRUE(ini.readInt("S", "k", v)) << c.text;
        EXPECT_EQ(v, c.expected) << c.text;
    }
}

// 300 - 256 is 44 and 70000 - 65536 is 4464. For bool the whole number counts and not its lowest
// bit, so 2 is true.
TEST_F(CIniFileTest, NarrowReadersTakeTheLowBits)
{
    put("300");
    unsigned char c = 0;
    EXPECT_TRUE(ini.readChar("S", "k", c));
    EXPECT_EQ(c, 44);
    put("70000");
    short s = 0;
    EXPECT_TRUE(ini.readShort("S", "k", s));
    EXPECT_EQ(s, 4464);
    put("2");
    bool b = false;
    EXPECT_TRUE(ini.readBool("S", "k", b));
    EXPECT_TRUE(b);
    put("0");
    EXPECT_TRUE(ini.readBool("S", "k", b));
    EXPECT_FALSE(b);
}

// Three ways to an empty text: nothing after '=', only blanks, and no such key. A missing section
// and a missing file act the same, and the caller's value serves as the default.
TEST_F(CIniFileTest, MissingOrEmptyValueLeavesNumberUntouched)
{
    writeFile(path, "[S]\nempty=\nblank=   \n");
    for (const char *key : {"empty", "blank", "absent"}) {
        int v = 77;
        double d = 7.5;
        long long l = 9;
        EXPECT_FALSE(ini.readInt("S", key, v)) << key;
        EXPECT_FALSE(ini.readDouble("S", key, d)) << key;
        EXPECT_FALSE(ini.readInt64("S", key, l)) << key;
        EXPECT_EQ(v, 77);
        EXPECT_EQ(d, 7.5);
        EXPECT_EQ(l, 9);
    }
    int v = 5;
    EXPECT_FALSE(ini.readInt("Other", "empty", v));
    CIniFile none;
    none.setFileName(dir.file("missing.ini"));
    EXPECT_FALSE(none.readInt("S", "k", v));
    // readString() differs from the numeric readers: it overwrites the old text with an empty one
    // and still returns true.
    std::string s = "old";
    EXPECT_TRUE(none.readString("S", "k", s));
    EXPECT_EQ(s, "");
}

// The file does not exist before the first write. Each new key goes after the last line of [S], so
// the keys stand in the order of the calls. 1.5 and 0.25 are exact in binary, which allows
// comparing them with EXPECT_EQ.
TEST_F(CIniFileTest, WrittenValuesHaveTheirFormatsAndReadBack)
{
    EXPECT_TRUE(ini.writeInt64("S", "big", 5000000000LL));
    EXPECT_TRUE(ini.writeInt64("S", "neg", -5000000000LL));
    EXPECT_TRUE(ini.writeDouble("S", "d", 1.5));
    EXPECT_TRUE(ini.writeFloat("S", "f", 0.25f));
    EXPECT_TRUE(ini.writeChar("S", "c", 255));
    EXPECT_TRUE(ini.writeShort("S", "sh", 65535));
    EXPECT_TRUE(ini.writeBool("S", "b", true));
    EXPECT_TRUE(ini.writeInt("S", "i", -3));
    EXPECT_EQ(readFile(path),
              "[S]\nbig=5000000000\nneg=-5000000000\nd=1.50000000\nf=0.25000000\nc=255\n"
              "sh=65535\nb=1\ni=-3\n");
    long long l = 0;
    EXPECT_TRUE(ini.readInt64("S", "big", l));
    EXPECT_EQ(l, 5000000000LL);
    EXPECT_TRUE(ini.readInt64("S", "neg", l));
    EXPECT_EQ(l, -5000000000LL);
    double d = 0;
    EXPECT_TRUE(ini.readDouble("S", "d", d));
    EXPECT_EQ(d, 1.5);
    float f = 0;
    EXPECT_TRUE(ini.readFloat("S", "f", f));
    EXPECT_EQ(f, 0.25f);
}

// Garbage from a damaged record can be any double: what is written reads back.
// Values whose "%.8f" text fits what the readers take keep that text; larger
// ones are written with an exponent.
TEST_F(CIniFileTest, EveryDoubleReadsBackAsWritten)
{
    // 1e100 takes 101 digits plus 9 characters for the decimals, 110 in all, and stays fixed.
    // 1e200 would take 210, which fits the 260-byte buffer but not the reader's 127. 1e251 would
    // take 261, so the fixed conversion itself fails. Both end in the exponent form.
    const struct
    {
        const char *what;
        double value;
        const char *text;
    } cases[] = {
        {"ordinary", 1.5, "1.50000000"},
        {"negative", -2.25, "-2.25000000"},
        {"large but fixed", 1e100,
         "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104"
         ".00000000"},
        {"beyond what the reader takes in fixed form", 1e200, "1e+200"},
        {"beyond the 260-byte buffer", 1e251, "1e+251"},
        {"largest double", 1.7976931348623157e308, "1.7976931348623157e+308"},
        {"large negative", -3.5e290, "-3.5e+290"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The same key is written each time, so the file keeps a single entry. ASSERT leaves the
        // test at a failed write, where the text from the case before would only mislead.
        ASSERT_TRUE(ini.writeDouble("S", "d", c.value));
        EXPECT_EQ(readFile(path), std::string("[S]\nd=") + c.text + "\n");
        double back = 0;
        EXPECT_TRUE(ini.readDouble("S", "d", back));
        EXPECT_EQ(back, c.value);
    }
}

// The first write finds [One] and not the later [one], and replaces "A = 1" as a whole line. C
// goes directly after B=2, and the new section gets one blank line in front. The added lines take
// the file's CRLF.
TEST_F(CIniFileTest, WriteKeepsTheRestOfTheFile)
{
    writeFile(path, "; head\r\n[One]\r\nA = 1\r\n\r\n[Two]\r\nB=2\r\n[one]\r\nA=shadow\r\n");
    EXPECT_TRUE(ini.writeString("ONE", "a", "10"));
    EXPECT_TRUE(ini.writeString("Two", "C", "3"));
    EXPECT_TRUE(ini.writeString("New", "x", "y"));
    EXPECT_EQ(readFile(path), "; head\r\n[One]\r\na=10\r\n\r\n[Two]\r\nB=2\r\nC=3\r\n[one]\r\n"
                              "A=shadow\r\n\r\n[New]\r\nx=y\r\n");
    std::string s;
    ini.readString("one", "A", s);
    EXPECT_EQ(s, "10"); // the first section of a name counts
}

TEST_F(CIniFileTest, EachWriteStartsFromTheFileTheLastOneLeft)
{
    // A stray '\r' before a written line end turns the file into CRLF for the
    // next write, which then reads its lines without it.
    const struct
    {
        const char *start;
        const char *afterFirst;
        const char *afterSecond;
    } cases[] = {
        {"a\r\r", "a\r\n\n[T]\nt=1\n", "a\r\n\r\n[T]\r\nt=1\r\nu=2\r\n"},
        {"[T]\nk=1\nz\r\r", "[T]\nk=1\nz\r\nt=1", "[T]\r\nk=1\r\nz\r\nt=1\r\nu=2"},
        {"[T]\n\r", "[T]\nt=1\n", "[T]\nt=1\nu=2\n"},
    };
    for (const auto &c : cases) {
        writeFile(path, c.start);
        EXPECT_TRUE(ini.writeInt("T", "t", 1));
        EXPECT_EQ(readFile(path), c.afterFirst) << c.start;
        EXPECT_TRUE(ini.writeInt("T", "u", 2));
        EXPECT_EQ(readFile(path), c.afterSecond) << c.start;
    }
}

// Covers blanks around key and value, letter case, and a blank inside quotes, which stays. The 400
// characters are cut to 259, one less than the 260-byte buffer.
TEST_F(CIniFileTest, StringsAreTrimmedUnquotedAndBounded)
{
    const std::string longValue(400, 'x');
    writeFile(path, "[S]\n  key  =  some text  \nq=\"quoted \"\nlong=" + longValue + "\n7=seven\n");
    std::string s;
    EXPECT_TRUE(ini.readString("s", "KEY", s));
    EXPECT_EQ(s, "some text");
    ini.readString("S", "q", s);
    EXPECT_EQ(s, "quoted ");
    ini.readString("S", "long", s);
    EXPECT_EQ(s.size(), 259u);
    EXPECT_STREQ(ini.readStringByNumber("S", 7, s), "seven");
    int v = 0;
    // The reader sees 127 of the 200 digits, still far beyond long long, so the cut does not
    // change the saturated result.
    writeFile(path, "[S]\nk=" + std::string(200, '1') + "\n");
    EXPECT_TRUE(ini.readInt("S", "k", v));
    EXPECT_EQ(v, 2147483647);
}

TEST_F(CIniFileTest, WritesThatWouldBreakTheFileOrCannotLandFail)
{
    writeFile(path, "[S]\nk=1\n");
    // These three are refused by acceptsEntry() before the file is opened, which is why its bytes
    // must be unchanged.
    EXPECT_FALSE(ini.writeString("S", "k", "1\n[Evil]\nx=1"));
    EXPECT_FALSE(ini.writeString("S", "a=b", "1"));
    EXPECT_FALSE(ini.writeString("S]x", "k", "1"));
    EXPECT_EQ(readFile(path), "[S]\nk=1\n");

    CIniFile nowhere;
    nowhere.setFileName(dir.file("no/such/folder/x.ini"));
    EXPECT_FALSE(nowhere.writeInt("S", "k", 1));

    // Root may write whatever the permission bits say, so this part runs only for other users. A
    // rename needs write access to the folder and not to the file, so the expected refusal cannot
    // come from the rename itself.
    if (::geteuid() != 0) {
        ::chmod(path.c_str(), 0444);
        EXPECT_FALSE(ini.writeInt("S", "k", 2));
        EXPECT_EQ(readFile(path), "[S]\nk=1\n");
    }
}

// "DeviceConfig.ini" linked to a file kept elsewhere: a write changes that
// file and leaves the link in place.
TEST_F(CIniFileTest, WritesThroughALinkedFile)
{
    const std::string real = dir.file("shared/DeviceConfig.ini");
    writeFile(real, "[S]\nk=1\n");
    ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);
    EXPECT_TRUE(ini.writeInt("S", "k", 2));
    EXPECT_EQ(readFile(real), "[S]\nk=2\n");
    struct stat st{};
    // lstat() describes the link itself, where stat() would follow it and report the target.
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The second write must land in b.ini and leave the 1 in a.ini. The last check uses a fresh
// object, as the fixture has already replaced the default name in ini.
TEST_F(CIniFileTest, SetFileNameRedirectsEveryLaterCall)
{
    const std::string other = dir.file("b.ini");
    ini.writeInt("S", "k", 1);
    ini.setFileName(other);
    ini.writeInt("S", "k", 2);
    int v = 0;
    ini.readInt("S", "k", v);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(readFile(path), "[S]\nk=1\n");
    EXPECT_EQ(CIniFile().fileName(), trelvo::paths::executableDir() + "/System/DeviceConfig.ini");
}

} // namespace
