// The window's life at its edges, without the window: the scratch files
// removed on leaving, leaving on a remote request, the version resource.
#include "ExitSequence.h"
#include "ScratchFiles.h"
#include "TestSupport.h"
#include "VersionInfo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

QString path(const TempDir &dir, const char *name)
{
    return QString::fromStdString(dir.file(name));
}

TEST(ScratchFiles, LeavingRemovesOnlyUnclaimedFilesThisRunMadeDirectlyInTheFolder)
{
    TempDir dir("scratch");
    const QString temp = path(dir, "temp");
    ASSERT_TRUE(writeFile(dir.file("outside/keep.prn"), "keep"));
    const struct
    {
        const char *what;
        const char *file;
        bool noted;   // this run made it
        bool claimed; // a task or history record names it
        bool removed;
    } rows[] = {
        {"made, named by nothing", "temp/101010001.jpg", true, false, true},
        {"made, named by a task", "temp/101010002.prn", true, true, false},
        {"put there by a peer", "temp/peer.prn", false, false, false},
        {"made, in a folder below", "temp/sub/103000000.prn", true, false, false},
        {"made, outside the folder", "outside/104000000.prn", true, false, false},
    };
    QStringList claimed;
    for (const auto &r : rows) {
        ASSERT_TRUE(writeFile(dir.file(r.file), "x"));
        ASSERT_TRUE(writeFile(dir.file(r.file) + ".bmp", "preview"));
        if (r.noted)
            ScratchFiles::instance().note(path(dir, r.file));
        if (r.claimed)
            claimed << path(dir, r.file);
    }
    // A link put where a made file was: neither it nor what it names goes.
    ScratchFiles::instance().note(temp + "/105000000.prn");
    ASSERT_TRUE(QFile::link(path(dir, "outside/keep.prn"), temp + "/105000000.prn"));

    const QStringList removed = ScratchFiles::instance().removeUnclaimed(
        temp + "/", [&](const QString &file) { return claimed.contains(file); });
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(!QFileInfo::exists(path(dir, r.file)), r.removed);
        EXPECT_EQ(!QFileInfo::exists(path(dir, r.file) + ".bmp"), r.removed) << "the preview goes with its file";
    }
    EXPECT_EQ(removed, (QStringList{temp + "/101010001.jpg", temp + "/101010001.jpg.bmp"}));
    EXPECT_TRUE(QFileInfo(temp + "/105000000.prn").isSymLink());
    EXPECT_TRUE(QFile::exists(path(dir, "outside/keep.prn")));
    EXPECT_FALSE(ScratchFiles::instance().isNoted(temp + "/101010001.jpg"));
    EXPECT_TRUE(ScratchFiles::instance().isNoted(temp + "/101010002.prn"));
}

// A device as the exit sequence sees it, recording the order of its calls.
struct FakeDevice
{
    unsigned status = 0;
    bool stopAccepted = true;
    bool stopRunning = false;
    QStringList calls;

    ExitSequence::Steps steps()
    {
        ExitSequence::Steps s;
        s.functionStatus = [this] { return status; };
        s.startStop = [this] {
            calls << QStringLiteral("stop");
            stopRunning = stopAccepted;
            return stopAccepted;
        };
        s.stopFinished = [this] { return !stopRunning; };
        s.closeDevices = [this] { calls << QStringLiteral("close"); };
        s.finish = [this] { calls << QStringLiteral("finish"); };
        return s;
    }
};

TEST(ExitSequence, IdleDeviceClosesAtOnceWithoutAStop)
{
    FakeDevice device;
    ExitSequence exit(device.steps(), 1000);
    EXPECT_TRUE(exit.begin(0));
    EXPECT_EQ(device.calls, QStringList({"close", "finish"}));
}

TEST(ExitSequence, PrintIsStoppedBeforeTheDevicesClose)
{
    const unsigned printing[] = {0x80000, 0x200000 | 0x80000, 0x100000};
    for (unsigned status : printing) {
        SCOPED_TRACE(status);
        FakeDevice device;
        device.status = status;
        ExitSequence exit(device.steps(), 1000);
        EXPECT_FALSE(exit.begin(0));
        EXPECT_EQ(device.calls, QStringList({"stop"}));
        EXPECT_FALSE(exit.poll(100));
        EXPECT_FALSE(exit.poll(500));
        device.stopRunning = false; // the stop worker has ended
        EXPECT_TRUE(exit.poll(600));
        EXPECT_EQ(device.calls, QStringList({"stop", "close", "finish"}));
        EXPECT_TRUE(exit.poll(700)); // once only
        EXPECT_EQ(device.calls.size(), 3);
    }
}

TEST(ExitSequence, AStopThatDoesNotEndOrStartDoesNotKeepTheProgram)
{
    FakeDevice stuck;
    stuck.status = 0x80000;
    ExitSequence bounded(stuck.steps(), 1000);
    EXPECT_FALSE(bounded.begin(5000));
    EXPECT_FALSE(bounded.poll(5999));
    EXPECT_TRUE(bounded.poll(6000));
    EXPECT_EQ(stuck.calls, QStringList({"stop", "close", "finish"}));

    // The stop worker busy: nothing to wait for.
    FakeDevice busy;
    busy.status = 0x80000;
    busy.stopAccepted = false;
    ExitSequence refused(busy.steps(), 1000);
    EXPECT_TRUE(refused.begin(0));
    EXPECT_EQ(busy.calls, QStringList({"stop", "close", "finish"}));
}

TEST(VersionInfo, ResourceEntries)
{
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                                       "^ver: \\d+\\.\\d+\\.\\d+ git: \\S+ build: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(VersionInfo::value(QStringLiteral("BuildDescription")))
                    .hasMatch())
        << VersionInfo::value(QStringLiteral("BuildDescription")).toStdString();
    EXPECT_EQ(VersionInfo::value(QStringLiteral("ProductName")), "TrelvoPrinterApp");
    EXPECT_TRUE(VersionInfo::value(QStringLiteral("Comments")).isEmpty());
    EXPECT_TRUE(VersionInfo::value(QStringLiteral("NoSuchEntry")).isEmpty());
}

} // namespace
