// Removing a finished print's files: the file and its preview only, and only
// files the program made or took over.
#include "PrnFileRemoval.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Each test gets a fixture of its own, so no file of one test is there for the next. put and
// exists take names relative to dir, and put hands back the full path that remove expects.
class PrnFileRemovalTest : public ::testing::Test
{
protected:
    QString put(const std::string &name)
    {
        EXPECT_TRUE(writeFile(dir.file(name), "x"));
        return QString::fromStdString(dir.file(name));
    }
    bool exists(const std::string &name) const { return QFileInfo::exists(QString::fromStdString(dir.file(name))); }
    TempDir dir{"removal"};
    // Only temp counts as the program's folder here, so the files under jobs play the operator's.
    // The list is built from dir, so dir must stay declared before it.
    QStringList folders{QString::fromStdString(dir.file("temp"))};
};

TEST_F(PrnFileRemovalTest, TheFileAndItsPreviewGoTheirNeighboursStay)
{
    const QString job = put("temp/a.prn");
    put("temp/a.prn.bmp");
    put("temp/a.prt");
    put("temp/a_half_top.prn");
    put("temp/a.txt");
    // The job is made read-only first, so the count of 2 also shows that a write-protected print
    // file is still removed.
    QFile::setPermissions(job, QFile::ReadOwner);
    EXPECT_EQ(PrnFileRemoval::remove(job, folders), 2);
    EXPECT_FALSE(exists("temp/a.prn"));
    EXPECT_FALSE(exists("temp/a.prn.bmp"));
    for (const char *kept : {"temp/a.prt", "temp/a_half_top.prn", "temp/a.txt"})
        EXPECT_TRUE(exists(kept)) << kept;
}

TEST_F(PrnFileRemovalTest, OnlyFilesOfTheProgram)
{
    put("jobs/mine.prn");
    put("jobs/poster_half_left.prn");
    put("jobs/poster_half_left.prn.bmp");
    QFile::link(QString::fromStdString(dir.file("jobs/mine.prn")), QString::fromStdString(dir.file("temp/link.prn")));
    put("jobs/named_half_top.prn");
    const struct
    {
        const char *what;
        const char *file;
        bool cutHalf; // the cut's record says it wrote the file
        int removed;
        // Null where no file is left to look for: the folder was never there, or the removal took
        // the file.
        const char *stays;
    } rows[] = {
        {"an operator's file", "jobs/mine.prn", false, -1, "jobs/mine.prn"},
        {"a link in temp", "temp/link.prn", false, -1, "jobs/mine.prn"},
        {"a missing folder", "none/x.prn", false, -1, nullptr},
        {"a file only named like a half", "jobs/named_half_top.prn", false, -1, "jobs/named_half_top.prn"},
        {"a cut half anywhere", "jobs/poster_half_left.prn", true, 2, nullptr},
    };
    // The rows share one set of files and run in order: mine.prn must survive the first row to be
    // checked again in the second.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(PrnFileRemoval::remove(QString::fromStdString(dir.file(r.file)), folders, r.cutHalf), r.removed);
        if (r.stays) {
            EXPECT_TRUE(exists(r.stays));
        }
    }
    EXPECT_FALSE(exists("jobs/poster_half_left.prn.bmp"));
}

} // namespace
