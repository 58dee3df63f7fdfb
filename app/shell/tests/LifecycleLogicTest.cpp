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

// A program as the exit sequence sees it, recording the order of its calls:
// works it waits for, a print the stop ends once the board takes it.
struct FakeProgram
{
    bool workRuns = false;
    bool printing = false;
    int stopAnswer = 0;     // what the board answers to the stop
    bool stopEnds = true;   // the print ends once the stop was taken
    QStringList calls;

    ExitSequence::Steps steps()
    {
        ExitSequence::Steps s;
        s.workRuns = [this] { return workRuns; };
        s.printRuns = [this] { return printing; };
        s.stopPrint = [this] {
            calls << QStringLiteral("stop");
            return stopAnswer;
        };
        s.stopRefused = [this](int code) { calls << QStringLiteral("refused %1").arg(code); };
        s.printUnended = [this] { calls << QStringLiteral("booked unended"); };
        s.closeDevices = [this] { calls << QStringLiteral("close"); };
        s.finish = [this] { calls << QStringLiteral("finish"); };
        return s;
    }
};

TEST(ExitSequence, AnIdleProgramClosesAtOnceWithoutAStop)
{
    FakeProgram program;
    ExitSequence exit(program.steps(), 1000);
    EXPECT_TRUE(exit.begin(0));
    EXPECT_TRUE(exit.hasLeft());
    EXPECT_EQ(program.calls, QStringList({"close", "finish"}));
}

TEST(ExitSequence, WorksEndFirstThenThePrintIsStoppedAndBookedBeforeTheDevicesClose)
{
    FakeProgram program;
    program.workRuns = true;
    program.printing = true;
    ExitSequence exit(program.steps(), 1000);
    EXPECT_FALSE(exit.begin(0));
    EXPECT_FALSE(exit.poll(5000)); // no bound on a work's own end
    EXPECT_TRUE(program.calls.isEmpty());
    program.workRuns = false;
    EXPECT_FALSE(exit.poll(5100));
    EXPECT_EQ(program.calls, QStringList({"stop"}));
    EXPECT_FALSE(exit.poll(5500));
    program.printing = false; // its end booked
    EXPECT_TRUE(exit.poll(5600));
    EXPECT_EQ(program.calls, QStringList({"stop", "close", "finish"}));
    EXPECT_TRUE(exit.poll(5700)); // once only
    EXPECT_EQ(program.calls.size(), 3);
}

TEST(ExitSequence, AStopNotTakenYetIsAskedAgainAndAStopThatDoesNotEndIsBounded)
{
    // The stop worker busy: asked again at the next look, then taken.
    FakeProgram busy;
    busy.printing = true;
    busy.stopAnswer = -1;
    ExitSequence again(busy.steps(), 1000);
    EXPECT_FALSE(again.begin(0));
    busy.stopAnswer = 0;
    EXPECT_FALSE(again.poll(100));
    EXPECT_FALSE(again.poll(200));
    EXPECT_EQ(busy.calls, QStringList({"stop", "stop"}));

    // A print that goes on after its stop keeps the program for the bound
    // only, and is booked as it last stood before the devices close.
    FakeProgram stuck;
    stuck.printing = true;
    ExitSequence bounded(stuck.steps(), 1000);
    EXPECT_FALSE(bounded.begin(5000));
    EXPECT_FALSE(bounded.poll(5999));
    EXPECT_EQ(stuck.calls, QStringList({"stop"}));
    EXPECT_TRUE(bounded.poll(6000));
    EXPECT_EQ(stuck.calls, QStringList({"stop", "booked unended", "close", "finish"}));
}

TEST(ExitSequence, AStopTheBoardRefusesKeepsTheProgram)
{
    FakeProgram program;
    program.printing = true;
    program.stopAnswer = 16;
    ExitSequence exit(program.steps(), 1000);
    EXPECT_TRUE(exit.begin(0));
    EXPECT_TRUE(exit.isDone());
    EXPECT_FALSE(exit.hasLeft());
    EXPECT_EQ(program.calls, QStringList({"stop", "refused 16"}));
    EXPECT_TRUE(exit.poll(20000));
    EXPECT_EQ(program.calls.size(), 2);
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
