// The window's life at its edges, without the window: emptying the
// temporary folder, leaving on a remote request, the version resource.
#include "DirectoryCleaner.h"
#include "ExitSequence.h"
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

TEST(DirectoryCleaner, EmptiesTheTreeAndKeepsItsFolders)
{
    TempDir dir("clean");
    for (const char *name : {"temp/a.prn", "temp/.hidden", "temp/one/b.tif", "temp/one/two/c.bin"})
        ASSERT_TRUE(writeFile(dir.file(name), "x"));
    EXPECT_TRUE(DirectoryCleaner::clear(path(dir, "temp") + QStringLiteral("/")));
    for (const char *folder : {"temp", "temp/one", "temp/one/two"}) {
        SCOPED_TRACE(folder);
        const QDir d(path(dir, folder));
        EXPECT_TRUE(d.exists());
        EXPECT_TRUE(d.entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_FALSE(DirectoryCleaner::clear(path(dir, "missing")));
}

TEST(DirectoryCleaner, LinksToOtherFoldersAreNotFollowed)
{
    TempDir dir("cleanlinks");
    ASSERT_TRUE(writeFile(dir.file("outside/keep.prn"), "keep"));
    ASSERT_TRUE(writeFile(dir.file("temp/received.prn"), "x"));
    ASSERT_TRUE(QFile::link(path(dir, "outside"), path(dir, "temp/link")));
    ASSERT_TRUE(QFile::link(path(dir, "outside/keep.prn"), path(dir, "temp/filelink.prn")));

    EXPECT_TRUE(DirectoryCleaner::clear(path(dir, "temp")));
    EXPECT_TRUE(QFile::exists(path(dir, "outside/keep.prn")));
    EXPECT_FALSE(QFile::exists(path(dir, "temp/received.prn")));
    EXPECT_FALSE(QFileInfo(path(dir, "temp/link")).isSymLink());

    // A temporary folder that is itself a link is left alone.
    ASSERT_TRUE(QFile::link(path(dir, "outside"), path(dir, "linkedtemp")));
    EXPECT_FALSE(DirectoryCleaner::clear(path(dir, "linkedtemp")));
    EXPECT_TRUE(QFile::exists(path(dir, "outside/keep.prn")));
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
    const QMap<QString, QString> all = VersionInfo::all();
    EXPECT_EQ(all.size(), 9);
    EXPECT_FALSE(all.contains(QStringLiteral("Comments")));
}

} // namespace
