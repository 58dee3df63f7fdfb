/*
 * Checks the atomic writer and copier on real files in temporary folders. Each test builds its
 * files or links, makes the call, then reads the result back and counts the folder's entries, so a
 * stray temporary file shows up as a wrong count. The link tests also check that the links
 * themselves survive. Failure is expected as a false return, with the existing files and links
 * left as they were.
 */
#include "AtomicFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

bool isLink(const std::string &path)
{
    struct stat st{};
    // lstat looks at the link itself; stat would follow it and report the type of its target.
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Only the named files are left in the folder: no temporary file stays behind.
std::size_t entries(const std::string &dir)
{
    std::size_t n = 0;
    // Sub-folders and links count as entries too, but the top folder does not, and a linked folder
    // is not entered.
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

} // namespace

TEST(AtomicFile, ReplacesAFileAndKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("a.ini");
    ASSERT_TRUE(writeFile(path, "old"));
    ::chmod(path.c_str(), 0640);
    EXPECT_TRUE(trelvo::paths::writeFileAtomically(path, std::string("new")));
    EXPECT_EQ(readFile(path), "new");
    struct stat st{};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), 1u);
    EXPECT_FALSE(trelvo::paths::writeFileAtomically(dir.file("no/such/folder/a.ini"), std::string("x")));
}

TEST(AtomicFile, CopiesOverAnExistingFile)
{
    TempDir dir;
    const std::string from = dir.file("from.xml");
    const std::string to = dir.file("to.xml");
    // The length is given because the text holds a zero byte: 3 + 1 + 5 = 9 bytes, where a plain
    // literal would stop at "new".
    ASSERT_TRUE(writeFile(from, std::string("new\0bytes", 9)));
    // Longer than the 9 new bytes, so a copy that failed to cut the old content off would leave a
    // tail.
    ASSERT_TRUE(writeFile(to, "an older and longer file"));
    EXPECT_TRUE(trelvo::paths::copyFileAtomically(from, to));
    EXPECT_EQ(readFile(to), std::string("new\0bytes", 9));
    EXPECT_EQ(entries(dir.path()), 2u);
    EXPECT_FALSE(trelvo::paths::copyFileAtomically(dir.file("none.xml"), to));
    EXPECT_EQ(readFile(to), std::string("new\0bytes", 9));
    EXPECT_FALSE(trelvo::paths::copyFileAtomically(from, dir.file("no/such/folder/to.xml")));
}

// A configuration file kept elsewhere and linked into the program folder: the
// write lands in the real file, and the link stays a link.
TEST(AtomicFile, WritesThroughSymbolicLinks)
{
    struct Case
    {
        const char *what;
        std::vector<std::pair<std::string, std::string>> links; // link -> target, made in order
        const char *written;                                    // the path handed to the writer
        const char *target;                                     // the file that must get the data
    } cases[] = {
        {"absolute link", {{"link.ini", "@/real/DeviceConfig.ini"}}, "link.ini", "real/DeviceConfig.ini"},
        {"relative link", {{"link.ini", "real/DeviceConfig.ini"}}, "link.ini", "real/DeviceConfig.ini"},
        {"relative link in a sub-folder", {{"sub/link.ini", "../real/DeviceConfig.ini"}}, "sub/link.ini",
         "real/DeviceConfig.ini"},
        {"chain of links", {{"b.ini", "real/DeviceConfig.ini"}, {"a.ini", "b.ini"}}, "a.ini",
         "real/DeviceConfig.ini"},
        {"link to a file not yet made", {{"link.ini", "real/new.ini"}}, "link.ini", "real/new.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(writeFile(dir.file("real/DeviceConfig.ini"), "[config]\nold=1\n"));
        std::filesystem::create_directories(dir.file("sub"));
        for (const auto &[link, to] : c.links) {
            // A leading @ stands for the temporary folder, whose path is known only at run time.
            // Other targets are stored as written and resolve from the link's own folder, hence
            // "../real" for the link in "sub".
            const std::string text = to[0] == '@' ? dir.path() + to.substr(1) : to;
            ASSERT_EQ(::symlink(text.c_str(), dir.file(link).c_str()), 0);
        }
        // Only the case whose target does not exist yet may add an entry: real, its
        // DeviceConfig.ini, sub and link.ini make 4, and new.ini the fifth.
        const std::size_t before = entries(dir.path()) + (std::string(c.target) == "real/new.ini" ? 1 : 0);
        EXPECT_TRUE(trelvo::paths::writeFileAtomically(dir.file(c.written), std::string("[config]\nnew=2\n")));
        EXPECT_EQ(readFile(dir.file(c.target)), "[config]\nnew=2\n");
        EXPECT_EQ(readFile(dir.file(c.written)), "[config]\nnew=2\n");
        for (const auto &l : c.links)
            EXPECT_TRUE(isLink(dir.file(l.first))) << l.first;
        EXPECT_EQ(entries(dir.path()), before) << "no temporary file is left";
    }
}

TEST(AtomicFile, ALinkLoopIsRefused)
{
    TempDir dir;
    // symlink does not need its target to exist, so the first half of the loop can be made before
    // the second.
    ASSERT_EQ(::symlink("b.ini", dir.file("a.ini").c_str()), 0);
    ASSERT_EQ(::symlink("a.ini", dir.file("b.ini").c_str()), 0);
    EXPECT_FALSE(trelvo::paths::writeFileAtomically(dir.file("a.ini"), std::string("x")));
    EXPECT_TRUE(isLink(dir.file("a.ini")));
    EXPECT_TRUE(isLink(dir.file("b.ini")));
    EXPECT_EQ(entries(dir.path()), 2u);
}
