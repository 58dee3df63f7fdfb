// The window's rules around the RIP dialog: UDP request values, paths a
// datagram may name, and when a finished job becomes a task.
#include "RipRequest.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

// Three tables of cases pin the rules between a remote or canvas request and the job made from it:
// text values become numbers, a path is accepted as a picture or not, and a result yields a task
// or not. The tests share no state, and the two that touch files each build their own temporary
// folder.
TEST(RipRequest, ValuesOfAUdpRequest)
{
    // The numbers after each map are the expected width, height, mode and rotate. A width of -5
    // ends as 0 and mode 7 as 1, while rotate 2 is kept.
    struct Row
    {
        const char *what;
        QMap<QString, QString> map;
        float width, height;
        int mode, rotate;
    } rows[] = {
        {"negative width, no height, mode 7, rotate 2", {{"Width", "-5"}, {"Mode", "7"}, {"Rotate", "2"}}, 0, 0, 1, 2},
        {"no rotate, empty mode", {{"Mode", ""}, {"Width", "120.5"}, {"Height", "80"}}, 120.5f, 80, 0, 0},
        {"mode 0, rotate no number", {{"Mode", "0"}, {"Rotate", "x"}}, 0, 0, 0, 0},
        {"mode not a number", {{"Mode", "yes"}, {"Height", "abc"}}, 0, 0, 0, 0},
        {"nothing", {}, 0, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const RipRequest r = RipRequest::fromMap(row.map);
        EXPECT_EQ(r.width, row.width);
        EXPECT_EQ(r.height, row.height);
        EXPECT_EQ(r.mode, row.mode);
        EXPECT_EQ(r.rotate, row.rotate);
    }
    // Only the last suffix is swapped, so the inner dot of a.b.png survives.
    EXPECT_EQ(RipRequest::prnPathFor("/data/a.b.png"), "/data/a.b.prn");
}

TEST(RipRequest, OnlyExistingPicturesAndPdfsComeFromADatagram)
{
    trelvo::test::TempDir dir("riprequest");
    const QString app = QString::fromStdString(dir.path());
    for (const char *name : {"a.png", "b.JPG", "c.pdf", "d.txt", "e.prn"})
        trelvo::test::writeFile((app + "/" + name).toStdString(), "x");
    // The suffix alone must not decide: this is a folder named like a picture, and link.png points
    // at a.png, which is itself accepted.
    QDir(app).mkpath("folder.png");
    QFile::link(app + "/a.png", app + "/link.png");
    struct Row
    {
        QString path;
        bool accepted;
    } rows[] = {{app + "/a.png", true},        {app + "/b.JPG", true},   {app + "/c.pdf", true},
                {app + "/d.txt", false},       {app + "/e.prn", false},  {app + "/none.png", false},
                {app + "/folder.png", false},  {app + "/link.png", false}, {QString(), false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(RipRequest::isRippablePicture(row.path), row.accepted);
    }
}

TEST(RipRequest, WhenAFinishedJobBecomesATask)
{
    trelvo::test::TempDir dir("riprequest");
    const QString prn = QString::fromStdString(dir.file("a.prn"));
    trelvo::test::writeFile(prn.toStdString(), "x");
    // Never written, so the last check differs from the accepted one only in the file being
    // absent.
    const QString gone = QString::fromStdString(dir.file("gone.prn"));
    EXPECT_TRUE(RipRequest::remoteJobMakesTask(true, 0));
    EXPECT_TRUE(RipRequest::remoteJobMakesTask(true, 2));
    // Code 1 is refused while 0 and 2 pass, so the rule is not a plain test for zero.
    EXPECT_FALSE(RipRequest::remoteJobMakesTask(true, 1));
    EXPECT_FALSE(RipRequest::remoteJobMakesTask(false, 0));
    EXPECT_TRUE(RipRequest::canvasJobMakesTask(0, prn));
    EXPECT_FALSE(RipRequest::canvasJobMakesTask(1, prn));
    EXPECT_FALSE(RipRequest::canvasJobMakesTask(0, gone));
}
