// Which files a remote peer may name, and where downloads land.
#include "PictureDownloads.h"
#include "RemoteFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks which paths a peer may name and what names downloads get, against a real folder tree
// because the answers depend on links, folders and missing files on disk. The fixture builds that
// tree in a new temporary folder before each test: files in and below temp, one beside it, and
// links that stay inside or lead out. The tests then pass in paths as a peer would and compare the
// returned path, where an empty string means refusal.
class RemoteFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(trelvo::test::writeFile(file("temp/job.prn"), "qmrx"));
        ASSERT_TRUE(trelvo::test::writeFile(file("temp/sub/pic.png"), "png"));
        ASSERT_TRUE(trelvo::test::writeFile(file("secret.prn"), "qmrx"));
        ASSERT_TRUE(QFile::link(app() + "/secret.prn", app() + "/temp/out.prn"));
        ASSERT_TRUE(QFile::link(app() + "/temp/job.prn", app() + "/temp/in.prn"));
        // A link to a folder, so that temp/up/secret.prn has no ".." and its last part is no link,
        // yet it lies outside temp.
        ASSERT_TRUE(QFile::link(app(), app() + "/temp/up"));
    }
    QString app() const { return QString::fromStdString(m_dir.path()); }
    std::string file(const char *relative) const { return m_dir.file(relative); }

private:
    trelvo::test::TempDir m_dir{"remotefiles"};
};

} // namespace

TEST_F(RemoteFilesTest, PeersNameRegularFilesOfTheRemoteFolderOnly)
{
    const RemoteFiles files(app(), QStringLiteral("temp"));
    EXPECT_EQ(files.folder(), app() + "/temp");
    const struct
    {
        const char *what;
        QString path;
        // The path with links resolved, so in.prn comes back as job.prn; empty when the path is
        // refused.
        QString accepted;
    } rows[] = {
        {"a file of the folder", app() + "/temp/job.prn", app() + "/temp/job.prn"},
        {"a file below it", app() + "/temp/sub/pic.png", app() + "/temp/sub/pic.png"},
        {"a name read from the folder", "job.prn", app() + "/temp/job.prn"},
        {"a link that stays inside", app() + "/temp/in.prn", app() + "/temp/job.prn"},
        {"a way out by ..", app() + "/temp/../secret.prn", ""},
        {"a relative way out", "../secret.prn", ""},
        {"a link out", app() + "/temp/out.prn", ""},
        {"through a linked folder", app() + "/temp/up/secret.prn", ""},
        {"a folder", app() + "/temp/sub", ""},
        {"a missing file", app() + "/temp/none.prn", ""},
        {"outside", app() + "/secret.prn", ""},
        {"the folder's twin", app() + "/temp2/job.prn", ""},
        {"nothing", "", ""},
    };
    // The twin must exist, or its row would pass merely because the file is missing. Its path also
    // begins with the text ".../temp", which a plain prefix comparison would take for the folder.
    ASSERT_TRUE(trelvo::test::writeFile(file("temp2/job.prn"), "qmrx"));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(files.accepted(r.path), r.accepted);
    }
    // Another folder by the setting; an absolute one as it stands.
    EXPECT_EQ(RemoteFiles(app(), "temp/sub").accepted("pic.png"), app() + "/temp/sub/pic.png");
    EXPECT_EQ(RemoteFiles(app(), app() + "/temp2").accepted("job.prn"), app() + "/temp2/job.prn");
}

TEST_F(RemoteFilesTest, UploadsAreNamedByPlainNamesInTemp)
{
    EXPECT_EQ(RemoteFiles::uploadedFile(app(), "job.prn"), app() + "/temp/job.prn");
    // out.prn is a plain name but links out of temp, and sub exists but is a folder; a check of
    // the name alone would let both through.
    for (const char *bad : {"", ".", "..", "../secret.prn", "sub/pic.png", "sub\\pic.png", "out.prn", "none.png", "sub"})
        EXPECT_EQ(RemoteFiles::uploadedFile(app(), QString::fromLatin1(bad)), QString()) << bad;
}

TEST_F(RemoteFilesTest, DownloadsNeverShareAFile)
{
    const QTime now(9, 30, 15, 123);
    // The time 09:30:15.123 gives the name 093015123, which this file already occupies, so the
    // first download moves on to _2.
    ASSERT_TRUE(trelvo::test::writeFile(file("temp/093015123.jpg"), "old"));
    PictureDownloads downloads;
    const QString first = downloads.start(app(), now, {100, 50, 1, 0});
    // Same time, and the test writes no file in between: start itself has to keep _2 taken for
    // this one to become _3.
    const QString second = downloads.start(app(), now, {20, 10, 0, 1});
    EXPECT_EQ(first, app() + "/temp/093015123_2.jpg");
    EXPECT_EQ(second, app() + "/temp/093015123_3.jpg");
    // Each keeps the settings of its own command.
    const auto s2 = downloads.take(second);
    ASSERT_TRUE(s2.has_value());
    EXPECT_EQ(s2->mode, 1);
    EXPECT_FLOAT_EQ(s2->width, 20);
    EXPECT_FLOAT_EQ(downloads.take(first)->width, 100);
    // Taking the settings removes them, so a second take for the same path finds nothing.
    EXPECT_FALSE(downloads.take(first).has_value());
    EXPECT_FALSE(downloads.take(app() + "/temp/other.jpg").has_value());
}
