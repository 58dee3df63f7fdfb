// Start-up and shut-down of the program as a process, from a program folder
// of its own (a copy of the build's bin folder).
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "WaveConfigIni.h"
#include "WaveNodeFile.h"
#include "WaveSetWriter.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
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

// The memory room is sized as the program starts, from what the PC has
// available then, before the program's windows and stores take theirs (it
// was sized at its first use): its size is logged before the board is
// opened, lowered by its setting.
TEST(StartupProcess, TheMemoryRoomIsSizedAtTheStart)
{
    ProgramFolder folder;
    auto program = folder.start({}, {{"TRELVO_MEMORY_ROOM_MB", "300"}});
    ASSERT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
    const QString trace = folder.trace();
    const int sized = trace.indexOf("Memory room: 314572800 bytes");
    EXPECT_GT(sized, trace.indexOf("********Program started********")) << trace.toStdString();
    EXPECT_LT(sized, trace.indexOf(kRunning));
    ProgramFolder::stop(*program);
    EXPECT_EQ(program->exitCode(), 0);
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

// A restart's new instance told a number that names another program (its
// own ended and the number was taken) does not wait for that program.
TEST(StartupProcess, AReplacementDoesNotWaitForAnotherProgramUnderItsNumber)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    ProgramFolder folder;
    auto replacement = folder.start({"#2"}, {{"TRELVO_REPLACES_PID", QString::number(other.processId())}});
    EXPECT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
    EXPECT_TRUE(folder.trace().contains(
        QStringLiteral("Process %1 does not run this program: not waited for").arg(other.processId())));
    EXPECT_EQ(other.state(), QProcess::Running);
    ProgramFolder::stop(*replacement);
    other.kill();
    other.waitForFinished();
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

// A process killed while it wrote a store, or checked a picture a peer had
// it download, leaves its temporary file beside the store's file or the
// picture. The next start removes those whose writer has gone, and nothing
// a running writer may still be writing or someone else put there, named as
// they may be.
TEST(StartupProcess, AStartRemovesWhatKilledWritesLeftInTheStores)
{
    ProgramFolder folder;
    QProcess ended;
    ended.start("true", QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    const std::string dead = std::to_string(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());
    const std::string running = std::to_string(QCoreApplication::applicationPid());
    // The writer's mark, as the writer makes it.
    const std::string staged = ".trelvo-staged.";
    const struct
    {
        const char *what;
        std::string path;
        bool removed;
    } rows[] = {
        {"the history, as the killed writes left it", "TrelvoPrinter/historyTask.dat" + staged + dead + ".0", true},
        {"the history, a later write", "TrelvoPrinter/historyTask.dat" + staged + dead + ".17", true},
        {"a settings file", "System/UiConfig.ini" + staged + dead + ".3", true},
        {"the RIP settings", "System/RipSavePara.xml" + staged + dead + ".1", true},
        {"a parameter file", "SoftConfig/trelvo_default.xml" + staged + dead + ".2", true},
        {"a parameter file's backup", "Back/trelvo_default.xml" + staged + dead + ".0", true},
        {"an action file, any letter case", "Action/Clean_A.XML" + staged + dead + ".5", true},
        {"the ink curves", "RIP/Config/CurveData.bin" + staged + dead + ".0", true},
        {"a waveform set's configuration file", "wave/XP600/PW.bat" + staged + dead + ".0", true},
        {"a waveform set's node file", "wave/XP600/PWV.bat" + staged + dead + ".1", true},
        {"the note of a waveform set's save", "wave/XP600/PW.bat.trelvo-saving" + staged + dead + ".2", true},
        {"a set in the waveform folder itself", "wave/PW.bat" + staged + dead + ".0", true},
        {"a writer still running", "TrelvoPrinter/historyTask.dat" + staged + running + ".0", false},
        {"a waveform set's, its writer still running", "wave/XP600/PWV.bat" + staged + running + ".0", false},
        {"no store's file", "TrelvoPrinter/notes.txt" + staged + dead + ".0", false},
        {"not the writer's name", "TrelvoPrinter/historyTask.dat" + staged + dead, false},
        {"not a process number", "TrelvoPrinter/historyTask.dat" + staged + "x" + dead + ".0", false},
        {"a number as the writer never writes it", "System/UiConfig.ini" + staged + "0" + dead + ".0", false},
        {"not a store's folder", "temp/historyTask.dat" + staged + dead + ".0", false},
        {"a picture's", "Samples/Badge.jpg" + staged + dead + ".0", false},
        {"a user's file named like a temporary one", "System/customer.xml.tmp.20240101.1", false},
        {"a user's, with a process number gone", "SoftConfig/customer.xml.tmp." + dead + ".1", false},
        {"a user's copy of a waveform set", "wave/XP600/PW.bat.tmp." + dead + ".0", false},
        {"a picture download's check", "temp/120000123.jpg" + staged + dead + ".0", true},
        {"a numbered picture download's check", "temp/120000123_2.jpg" + staged + dead + ".4", true},
        {"a picture download's check still running", "temp/120000123.jpg" + staged + running + ".1", false},
        {"a peer's picture", "temp/upload.jpg" + staged + dead + ".0", false},
    };
    const std::string content(210 * 1024, 'h');
    for (const auto &row : rows)
        ASSERT_TRUE(writeFile(folder.path(row.path), content)) << row.what;
    // A link named so is not the writer's file: it and what it names stay.
    const std::string link = folder.path("TrelvoPrinter/TaskList.dat" + staged + dead + ".0");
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

// A waveform set saved by a process killed between its two files: the next
// start of the program finishes that save, so that the set (which the
// program sends to the board) is the one save whole, and says so. Also
// when the power went and the writer's number names a process again
// after the reboot.
TEST(StartupProcess, AStartFinishesAWaveformSetSaveKilledBetweenItsTwoFiles)
{
    for (const bool rebooted : {false, true}) {
        SCOPED_TRACE(rebooted ? "the writer's number alive after a reboot" : "the writer killed");
        ProgramFolder folder;
        const std::string config = folder.path("wave/XP600/PW.bat");
        const QString node = QString::fromStdString(folder.path("wave/XP600/PWV.bat"));
        // The shipped set with its first head type renamed and a node added, as
        // WaveBench saves it; the same save run to its end elsewhere tells what it writes.
        TempDir whole{"waveset"};
        const auto save = [](const std::string &configPath, const QString &nodePath,
                             std::optional<WaveSetWriter::Step> killedAt) {
            WaveConfigIni ini;
            ini.setPath(configPath);
            HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
            ASSERT_TRUE(ini.read(*table));
            WaveformSet waves;
            ASSERT_EQ(WaveNodeFile::load(nodePath, waves).result, WaveNodeFile::LoadResult::Loaded);
            std::snprintf(table->heads[0].szHeadName, sizeof table->heads[0].szHeadName, "Renamed");
            waves[3].nodes.push_back({100, 10, 1});
            WaveSetWriter::setStepHook([killedAt](WaveSetWriter::Step step) {
                if (step == killedAt)
                    std::raise(SIGKILL);
            });
            WaveSetWriter writer;
            EXPECT_EQ(writer.save(ini, *table, nodePath, waves), WaveSetWriter::Result::Saved);
            WaveSetWriter::setStepHook({});
        };
        ASSERT_TRUE(trelvo::test::copyStaged(whole.path(), {"wave/XP600"}));
        const std::string shipped = readFile(config);
        save(whole.file("wave/XP600/PW.bat"), QString::fromStdString(whole.file("wave/XP600/PWV.bat")), std::nullopt);
        const std::string savedConfig = readFile(whole.file("wave/XP600/PW.bat"));
        const std::string savedNode = readFile(whole.file("wave/XP600/PWV.bat"));
        ASSERT_NE(savedConfig, shipped);
        EXPECT_EXIT(save(config, node, WaveSetWriter::Step::ConfigReplaced), ::testing::KilledBySignal(SIGKILL), "");
        ASSERT_EQ(readFile(config), savedConfig) << "killed with the configuration file in place";
        ASSERT_NE(readFile(node.toStdString()), savedNode);
        if (rebooted) {
            // The note as a writer of an earlier boot left it, whose number this
            // test's own process has now.
            QFile note(QString::fromStdString(config) + WaveSetWriter::kNoteSuffix);
            ASSERT_TRUE(note.open(QIODevice::ReadOnly));
            QJsonObject written = QJsonDocument::fromJson(note.readAll()).object();
            note.close();
            ASSERT_TRUE(written.contains("writerStamp"));
            written["writer"] = int(QCoreApplication::applicationPid());
            written["writerStamp"] = QStringLiteral("an-earlier-boot/4242");
            ASSERT_TRUE(writeFile(note.fileName().toStdString(), QJsonDocument(written).toJson().toStdString()));
        }

        auto p = folder.start();
        ASSERT_TRUE(folder.waitForTrace(kRunning)) << folder.trace().toStdString();
        ProgramFolder::stop(*p);
        EXPECT_EQ(readFile(config), savedConfig);
        EXPECT_EQ(readFile(node.toStdString()), savedNode);
        EXPECT_TRUE(folder.trace().contains(
            QString::fromStdString("Finished a waveform set save that was cut between its two files: " + config)))
            << folder.trace().toStdString();
        const QDir set(QString::fromStdString(folder.path("wave/XP600")));
        EXPECT_EQ(set.entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"PW.bat", "PWV.bat"}));
    }
}

// The display goes while the board prints a hot folder's file (a session's
// X server ended): the program stops the print and books it before the
// process goes, instead of leaving with the board printing and nothing
// written.
TEST(StartupProcess, TheDisplaysEndStopsAndBooksThePrintBeforeTheProgramGoes)
{
    XvfbDisplay display;
    if (const QString why = display.start(); !why.isEmpty()) {
        GTEST_SKIP() << why.toStdString();
    }

    // A print hot folder in the program folder, taken up on the first connection.
    ProgramFolder folder;
    const std::string params = folder.path("SoftConfig/trelvo_default.xml");
    std::string xml = readFile(params);
    for (const auto &[name, value] : {std::pair<std::string, std::string>{"nAutoPrintMode", "1"},
                                      std::pair<std::string, std::string>{"cImageFilePath", "hot/S.prn"}}) {
        const std::size_t param = xml.find("name=\"" + name + "\"");
        ASSERT_NE(param, std::string::npos) << name;
        const std::size_t from = xml.find("value=\"", param) + 7;
        xml.replace(from, xml.find('"', from) - from, value);
    }
    ASSERT_TRUE(writeFile(params, xml));
    fs::create_directories(folder.path("hot"));
    ASSERT_TRUE(writeFile(folder.path("hot/S.prn"), ""));

    auto program = folder.start({}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display.name()}});
    ASSERT_TRUE(folder.waitForTrace("onConnectSuccessed", 1, 30000)) << folder.trace().toStdString();
    fs::copy_file(folder.path("Samples/ColourChart.prn"), folder.path("hot/job.prn"));
    ASSERT_TRUE(folder.waitForTrace("tlPrintSendTask task:", 1, 30000)) << folder.trace().toStdString();

    display.kill();
    ASSERT_TRUE(program->waitForFinished(30000));
    EXPECT_EQ(program->exitCode(), 1);
    const QString trace = folder.trace();
    EXPECT_TRUE(trace.contains("The display has gone: the program ends")) << trace.toStdString();
    // Stopped on the board and booked canceled: the row's history record.
    EXPECT_TRUE(trace.contains("cancled task:")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("********Program exited********"));
    EXPECT_EQ(fs::file_size(folder.path("TrelvoPrinter/historyTask.dat")), 2096u);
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
