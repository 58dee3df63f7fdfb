// Start-up and shut-down of the program as a process, from a program folder
// of its own (a copy of the build's bin folder).
#include "ProgramFolder.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>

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
