// Start-up and shut-down of the program as a process, from a program folder
// of its own (a copy of the build's bin folder).
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <csignal>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace fs = std::filesystem;

namespace {

const char *const kRunning = "Running for board";
const char *const kBroken = "<group name=\"TL_PRINTER_CONFIG\"><param";

bool isXml(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    QDomDocument doc;
    return f.open(QIODevice::ReadOnly) && doc.setContent(&f);
}

TEST(StartupProcess, RunsRefusesASecondInstanceAndExitsCleanly)
{
    ProgramFolder folder;
    auto first = folder.start();
    ASSERT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    QString errors;
    EXPECT_EQ(folder.run({}, &errors), 255); // -1
    EXPECT_TRUE(errors.contains(QString::fromUtf8("程序已经在运行！"))) << errors.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    first->terminate();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
    const QStringList lines = folder.trace().trimmed().split('\n');
    EXPECT_TRUE(lines.last().endsWith("********Program exited********")) << lines.last().toStdString();
    EXPECT_EQ(folder.trace().count("********Program started********"), 2);
}

// A restart's new instance ("#2", told the id of the program it replaces)
// waits for that one to end, however long it takes to let go of the board,
// and then runs; it never finds the program "already run".
TEST(StartupProcess, AReplacementRunsOnceTheProgramItReplacesHasEnded)
{
    ProgramFolder folder;
    auto old = folder.start();
    ASSERT_TRUE(folder.waitForTrace(kRunning));
    auto replacement = folder.start({"#2"}, {{"TRELVO_REPLACES_PID", QString::number(old->processId())}});
    ASSERT_TRUE(folder.waitForTrace(
        QStringLiteral("Waiting for the program this one replaces (process %1) to end").arg(old->processId())))
        << folder.trace().toStdString();
    EXPECT_EQ(replacement->state(), QProcess::Running);
    EXPECT_EQ(folder.trace().count(kRunning), 1);

    ProgramFolder::stop(*old);
    EXPECT_TRUE(folder.waitForTrace(kRunning, 2)) << folder.trace().toStdString();
    EXPECT_EQ(replacement->state(), QProcess::Running);
    ProgramFolder::stop(*replacement);
    EXPECT_EQ(replacement->exitCode(), 0);
    EXPECT_FALSE(
        QString::fromUtf8(replacement->readAllStandardError()).contains(QString::fromUtf8("程序已经在运行！")));
}

// A restart (here the one after installing the default configuration)
// tells the instance it starts which program it replaces.
TEST(StartupProcess, ARestartTellsItsNewInstanceWhichProgramItReplaces)
{
    ProgramFolder folder;
    writeFile(folder.path("SoftConfig/trelvo_default.xml"), kBroken);
    // Started, not recorded, this once.
    auto first = folder.start({}, {{"TRELVO_RESTART_RECORD", ""}});
    const qint64 firstId = first->processId();
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitCode(), 254); // -2
    ASSERT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
    // The new instance's main thread logs under the process's own id: it is ended by it.
    const QRegularExpressionMatch running =
        QRegularExpression(QStringLiteral("\\[(\\d+)\\] info [^\\n]*") + kRunning).match(folder.trace());
    ASSERT_TRUE(running.hasMatch()) << folder.trace().toStdString();
    const pid_t replacement = pid_t(running.captured(1).toLongLong());
    ASSERT_EQ(::kill(replacement, SIGTERM), 0);
    EXPECT_TRUE(folder.waitForTrace("********Program exited********"));
    EXPECT_TRUE(folder.trace().contains(QStringLiteral("Replacing the program of process %1").arg(firstId)))
        << folder.trace().toStdString();
}

TEST(StartupProcess, KilledInstanceDoesNotBlockTheNextStart)
{
    ProgramFolder folder;
    auto first = folder.start();
    ASSERT_TRUE(folder.waitForTrace(kRunning));
    first->kill();
    first->waitForFinished();
    auto second = folder.start();
    EXPECT_TRUE(folder.waitForTrace(kRunning, 2));
    second->terminate();
    second->waitForFinished();
}

TEST(StartupProcess, BrokenConfigurationInstallsTheDefaultAndRestartsWithHashTwo)
{
    ProgramFolder folder;
    writeFile(folder.path("SoftConfig/trelvo_default.xml"), kBroken);
    QString errors;
    EXPECT_EQ(folder.run({}, &errors), 254); // -2
    EXPECT_TRUE(folder.trace().contains("use default config"));
    EXPECT_FALSE(folder.trace().contains(kRunning));
    EXPECT_EQ(readFile(folder.restartRecord()), folder.path("TrelvoPrinterApp") + " #2\n");
    EXPECT_TRUE(isXml(folder.path("SoftConfig/trelvo_default.xml")));
    EXPECT_NE(readFile(folder.path("System/DeviceConfig.ini")).find("path=trelvo_default.xml"), std::string::npos);

    // The next instance finds the installed default and runs.
    auto next = folder.start();
    EXPECT_TRUE(folder.waitForTrace(kRunning));
    next->terminate();
    next->waitForFinished();
}

TEST(StartupProcess, RestartedInstanceThatFindsNoUsableFileStops)
{
    ProgramFolder folder;
    writeFile(folder.path("SoftConfig/trelvo_default.xml"), kBroken);
    QString errors;
    EXPECT_EQ(folder.run({"#2"}, &errors), 1);
    EXPECT_TRUE(errors.contains(QString::fromUtf8("无法安装内置默认配置"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.restartRecord())));
}

TEST(StartupProcess, BackupIsRestoredBeforeTheDefault)
{
    ProgramFolder folder;
    writeFile(folder.path("SoftConfig/trelvo_default.xml"), kBroken);
    // A complete parameter file (the board library reads it too), told apart
    // from the built-in default by its name.
    std::string backup = readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml");
    const std::string name = "value=\"trelvo_default.xml\"";
    ASSERT_NE(backup.find(name), std::string::npos);
    backup.replace(backup.find(name), name.size(), "value=\"from_backup.xml\"");
    writeFile(folder.path("Back/trelvo_default.xml"), backup);
    auto p = folder.start();
    EXPECT_TRUE(folder.waitForTrace(kRunning));
    EXPECT_EQ(readFile(folder.path("SoftConfig/trelvo_default.xml")), backup);
    EXPECT_FALSE(folder.trace().contains("use default config"));
    p->terminate();
    p->waitForFinished();
}

// A process killed while it wrote a store leaves its temporary file beside
// the store's file. The next start removes those whose writer has gone, and
// nothing a running writer may still be writing or someone else put there.
TEST(StartupProcess, AStartRemovesWhatKilledWritesLeftInTheStores)
{
    ProgramFolder folder;
    QProcess ended;
    ended.start("true", QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    const std::string dead = std::to_string(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    const std::string running = std::to_string(QCoreApplication::applicationPid());
    const struct
    {
        const char *what;
        std::string path;
        bool removed;
    } rows[] = {
        {"the history, as the killed writes left it", "TrelvoPrinter/historyTask.dat.tmp." + dead + ".0", true},
        {"the history, a later write", "TrelvoPrinter/historyTask.dat.tmp." + dead + ".17", true},
        {"a settings file", "System/UiConfig.ini.tmp." + dead + ".3", true},
        {"the RIP settings", "System/RipSavePara.xml.tmp." + dead + ".1", true},
        {"a parameter file", "SoftConfig/trelvo_default.xml.tmp." + dead + ".2", true},
        {"a parameter file's backup", "Back/trelvo_default.xml.tmp." + dead + ".0", true},
        {"an action file, any letter case", "Action/Clean_A.XML.tmp." + dead + ".5", true},
        {"the ink curves", "RIP/Config/CurveData.bin.tmp." + dead + ".0", true},
        {"a writer still running", "TrelvoPrinter/historyTask.dat.tmp." + running + ".0", false},
        {"no store's file", "TrelvoPrinter/notes.txt.tmp." + dead + ".0", false},
        {"not the writer's name", "TrelvoPrinter/historyTask.dat.tmp." + dead, false},
        {"not a process number", "TrelvoPrinter/historyTask.dat.tmp.x" + dead + ".0", false},
        {"not a store's folder", "temp/historyTask.dat.tmp." + dead + ".0", false},
        {"a picture's", "Samples/Badge.jpg.tmp." + dead + ".0", false},
    };
    const std::string content(210 * 1024, 'h');
    for (const auto &row : rows)
        ASSERT_TRUE(writeFile(folder.path(row.path), content)) << row.what;
    // A link named so is not the writer's file: it and what it names stay.
    const std::string link = folder.path("TrelvoPrinter/TaskList.dat.tmp." + dead + ".0");
    ASSERT_TRUE(writeFile(folder.path("kept.dat"), "kept"));
    fs::create_symlink(folder.path("kept.dat"), link);

    auto p = folder.start();
    ASSERT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
    ProgramFolder::stop(*p);
    const QStringList trace = folder.trace().split('\n');
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(fs::exists(folder.path(row.path)), !row.removed);
        const QString said = QString::fromStdString("Removed what an interrupted write left: " + folder.path(row.path));
        EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [&](const QString &line) { return line.endsWith(said); }),
                  row.removed ? 1 : 0);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(folder.path("kept.dat")), "kept");
}

TEST(StartupProcess, MissingDeviceConfigurationStopsWithItsMessage)
{
    ProgramFolder folder;
    QFile::remove(QString::fromStdString(folder.path("System/DeviceConfig.ini")));
    QString errors;
    EXPECT_EQ(folder.run({}, &errors), 1);
    EXPECT_TRUE(errors.contains(QString::fromUtf8("Error : Core file missing!"))) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.path("System/DeviceConfig.ini"))));
}

} // namespace
