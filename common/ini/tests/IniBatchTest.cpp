/*
 * Checks that a batch on CIniFile ends with the same file bytes and the same read results as the
 * same calls made one at a time. The first test replays a table of operations on two objects, one
 * with a batch open and one without, and compares them. The other tests pin down the rules around
 * it: a refused write spoils the whole commit, an unwritable file makes the commit fail, and
 * pending writes are applied to whatever the named file holds at the commit. A batch runs from
 * beginBatch to commitBatch, and each test works in a temporary folder of its own.
 */
#include "CIniFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// A write ('w') or a read ('r', value unused) of section/key.
struct Op
{
    // run treats any letter other than 'w' as a read.
    char kind;
    std::string section;
    std::string key;
    std::string value;
};

// A row holds no expected results: the single calls supply them when the test runs.
struct BatchCase
{
    const char *name;
    // An empty string is a different start from none: the file then exists with no bytes in it.
    std::optional<std::string> start; // none: the file is missing
    std::vector<Op> ops;
};

// What each call returned: "ok"/"refused" for writes, the text for reads.
std::vector<std::string> run(CIniFile &ini, const std::vector<Op> &ops)
{
    std::vector<std::string> results;
    for (const Op &op : ops) {
        if (op.kind == 'w') {
            results.push_back(ini.writeString(op.section, op.key, op.value) ? "ok" : "refused");
        } else {
            // Declared inside the loop, so a read that finds nothing cannot show the value of an
            // earlier read. The return value of readString is dropped; only the text is compared.
            std::string v;
            ini.readString(op.section, op.key, v);
            results.push_back(v);
        }
    }
    return results;
}

// Any failure of stat counts as absent, not just a missing file.
bool exists(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

TEST(IniBatchTest, ABatchWritesTheBytesAndReadsTheValuesOfSingleCalls)
{
    // The rows mix line ends, duplicate sections, names that differ only in case, and names with
    // blanks, since these are the places where a change made in memory could drift from one made
    // on the file.
    const BatchCase cases[] = {
        {"missing file", std::nullopt,
         {{'r', "S", "k", ""}, {'w', "S", "k", "1"}, {'w', "T", "a", "x"}, {'w', "s", "K", "2"},
          {'r', "S", "k", ""}, {'w', "S", "j", ""}, {'r', "T", "A", ""}}},
        {"empty file", std::string(), {{'w', "S", "k", "1"}, {'w', "S", "k", "1"}}},
        {"comments and blank lines", std::string("; head\n# note\n[A]\n; k=commented\nk = 1 \n\n\n[B]\nx=\"q\"\n\n\n"),
         {{'r', "A", "k", ""}, {'w', "A", "k", "2"}, {'w', "A", "new", "n"}, {'w', "B", "y", "\"v\""},
          {'w', "C", "c", "1"}, {'r', "B", "y", ""}, {'w', "A", ";k", "x"}}},
        {"CRLF with duplicate sections", std::string("; head\r\n[One]\r\nA = 1\r\n\r\n[Two]\r\nB=2\r\n[one]\r\n"
                                                     "A=shadow\r\nonly=second\r\n"),
         {{'w', "ONE", "a", "10"}, {'w', "one", "only", "first"}, {'w', "Two", "C", "3"}, {'r', "One", "only", ""},
          {'w', "New", "x", "y"}, {'w', "new", "X", "z"}, {'r', "ONE", "A", ""}}},
        {"mixed line ends, no final one", std::string("[S]\r\nk=1\nz=0"),
         {{'w', "S", "j", "2"}, {'w', "S", "k", "3"}, {'w', "Q", "q", "4"}}},
        {"stray carriage returns", std::string("[S]\nk=1\na\r\r"),
         {{'r', "S", "k", ""}, {'w', "S", "k", "2"}, {'w', "S", "z", "9"}, {'w', "S", "y", "8"}, {'r', "S", "z", ""}}},
        {"carriage return after the last line end", std::string("[S]\nk=1\n\r"),
         {{'w', "S", "new", "1"}, {'w', "S", "k", "2"}, {'w', "T", "t", "3"}}},
        {"one section line without line end", std::string("[S]"), {{'w', "S", "k", "1"}, {'w', "S", "k", "2"}}},
        {"keys before any section and blank tail", std::string("k=1\n\n  \n"),
         {{'r', "", "k", ""}, {'w', "S", "k", "2"}, {'w', "S", "k", "3"}}},
        {"names with blanks", std::string("[ S ]\n k =1\n"),
         {{'w', " S", "k", "2"}, {'w', " S", "k", "3"}, {'w', "S", " k", "4"}, {'r', "s", "K", ""}}},
        {"a key that reads back as a section", std::string("[S]\nk=1\n"),
         {{'w', "S", " [x", "1"}, {'w', "S", "k", "2"}, {'w', "x=1", "k", "3"}, {'r', "x=1", "k", ""},
          {'w', "S", "after", "4"}}},
        {"GBK names and long values", std::string("[\xb2\xe2\xca\xd4]\nk=1\n"),
         {{'w', "\xb2\xe2\xca\xd4", "\xc3\xfb", std::string(300, 'v')}, {'r', "\xb2\xe2\xca\xd4", "\xc3\xfb", ""},
          {'w', "\xb2\xe2\xca\xd4", "K", "2"}}},
    };
    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("inibatch");
        CIniFile single;
        CIniFile batch;
        // Two files with equal starts, so that neither run sees the other's writes.
        single.setFileName(dir.file("single.ini"));
        batch.setFileName(dir.file("batch.ini"));
        if (c.start) {
            ASSERT_TRUE(writeFile(single.fileName(), *c.start));
            ASSERT_TRUE(writeFile(batch.fileName(), *c.start));
        }
        // The single calls go first and their results become the expectation for the batch, reads
        // between the writes included.
        const std::vector<std::string> expected = run(single, c.ops);

        ASSERT_TRUE(batch.beginBatch());
        // Reads inside the batch must already show its pending writes, though the file has not
        // changed yet.
        EXPECT_EQ(run(batch, c.ops), expected);
        // With no start there is no content to compare, so the missing-file row skips this check.
        if (c.start) {
            EXPECT_EQ(readFile(batch.fileName()), *c.start) << "nothing written before the commit";
        }
        // A refused write would fail the commit, as the next test shows, so the writes in the
        // table must be ones the class accepts.
        EXPECT_TRUE(batch.commitBatch());
        EXPECT_FALSE(batch.inBatch());
        EXPECT_EQ(readFile(batch.fileName()), readFile(single.fileName()));
    }
}

TEST(IniBatchTest, ARefusedWriteFailsTheCommitAndWritesNothing)
{
    TempDir dir("inibatch");
    CIniFile ini;
    ini.setFileName(dir.file("a.ini"));
    const std::string start = "[S]\nk=1\n";
    writeFile(ini.fileName(), start);
    // Each of these would damage the file's structure or could not be read back: a line break in
    // the value that opens a new section, '=' in a key, ']' in a section, an empty section, a key
    // starting with '[', and a blank key.
    const Op refused[] = {{'w', "S", "k", "1\n[Evil]\nx=1"}, {'w', "S", "a=b", "1"}, {'w', "S]x", "k", "1"},
                          {'w', "", "k", "1"}, {'w', "S", "[k", "1"}, {'w', "S", "  ", "1"}};
    for (const Op &op : refused) {
        SCOPED_TRACE(op.section + "/" + op.key);
        // The same object serves all rows, so this also shows that a failed commit closes its
        // batch.
        ASSERT_TRUE(ini.beginBatch());
        // Good writes stand on both sides of the refused one. They still return true, so the
        // refusal neither ends the batch nor is forgotten by a later success.
        EXPECT_TRUE(ini.writeString("S", "before", "1"));
        EXPECT_FALSE(ini.writeString(op.section, op.key, op.value));
        EXPECT_TRUE(ini.writeInt("S", "after", 2));
        EXPECT_FALSE(ini.commitBatch());
        EXPECT_EQ(readFile(ini.fileName()), start);
    }
    // The next batch starts clean.
    ASSERT_TRUE(ini.beginBatch());
    // The result holds neither "before" nor "after", so nothing of the failed batches has leaked
    // into this one.
    EXPECT_TRUE(ini.writeInt("S", "k", 2));
    EXPECT_TRUE(ini.commitBatch());
    EXPECT_EQ(readFile(ini.fileName()), "[S]\nk=2\n");
}

TEST(IniBatchTest, CommitFailsWhenTheFileCannotBeWritten)
{
    TempDir dir("inibatch");
    CIniFile nowhere;
    nowhere.setFileName(dir.file("no/such/folder/x.ini"));
    ASSERT_TRUE(nowhere.beginBatch());
    // The write succeeds although the folder does not exist: the batch only collects it, and the
    // failure shows at the commit.
    EXPECT_TRUE(nowhere.writeInt("S", "k", 1));
    EXPECT_FALSE(nowhere.commitBatch());

    CIniFile ini;
    ini.setFileName(dir.file("ro.ini"));
    writeFile(ini.fileName(), "[S]\nk=1\n");
    // Root may write to a file whatever its permission bits say, so the check would mean nothing
    // there.
    if (::geteuid() != 0) {
        ::chmod(ini.fileName().c_str(), 0444);
        ASSERT_TRUE(ini.beginBatch());
        EXPECT_TRUE(ini.writeInt("S", "k", 2));
        EXPECT_FALSE(ini.commitBatch());
        EXPECT_EQ(readFile(ini.fileName()), "[S]\nk=1\n");
    }
}

TEST(IniBatchTest, BatchEdgesOfUse)
{
    TempDir dir("inibatch");
    CIniFile ini;
    ini.setFileName(dir.file("a.ini"));
    EXPECT_FALSE(ini.commitBatch()) << "no batch open";

    // A batch without writes creates no file.
    ASSERT_TRUE(ini.beginBatch());
    int v = 0;
    EXPECT_FALSE(ini.readInt("S", "k", v));
    EXPECT_TRUE(ini.commitBatch());
    EXPECT_FALSE(exists(ini.fileName()));

    // A second begin keeps the open batch.
    ASSERT_TRUE(ini.beginBatch());
    EXPECT_TRUE(ini.writeInt("S", "k", 1));
    // The refused begin must not drop k, written before it; both k and j reach the file.
    EXPECT_FALSE(ini.beginBatch());
    EXPECT_TRUE(ini.writeInt("S", "j", 2));
    EXPECT_TRUE(ini.commitBatch());
    EXPECT_EQ(readFile(ini.fileName()), "[S]\nk=1\nj=2\n");

    // A write of another object between begin and commit is not lost, and the
    // batch goes to the file named at the commit.
    ASSERT_TRUE(ini.beginBatch());
    EXPECT_TRUE(ini.writeInt("S", "k", 5));
    EXPECT_TRUE(ini.readInt("S", "k", v));
    EXPECT_EQ(v, 5);
    CIniFile other;
    other.setFileName(ini.fileName());
    // This goes straight to the file, while k=5 is still pending in the first object. The commit
    // then changes k in the current content and leaves [T] in place.
    EXPECT_TRUE(other.writeInt("T", "t", 7));
    EXPECT_TRUE(ini.commitBatch());
    EXPECT_EQ(readFile(ini.fileName()), "[S]\nk=5\nj=2\n\n[T]\nt=7\n");

    const std::string moved = dir.file("b.ini");
    ASSERT_TRUE(ini.beginBatch());
    EXPECT_TRUE(ini.writeInt("S", "k", 6));
    ini.setFileName(moved);
    // j exists only in a.ini, whereas the pending k=6 follows the object to the new name. The
    // commit therefore creates b.ini with k alone.
    EXPECT_FALSE(ini.readInt("S", "j", v)) << "reads come from the new file";
    EXPECT_TRUE(ini.readInt("S", "k", v));
    EXPECT_EQ(v, 6);
    EXPECT_TRUE(ini.commitBatch());
    EXPECT_EQ(readFile(moved), "[S]\nk=6\n");
}

} // namespace
