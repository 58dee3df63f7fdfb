// Start-up and shut-down of the program as a process, from a program folder
// of its own (a copy of the build's bin folder).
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

class ProgramFolder
{
public:
    ProgramFolder()
    {
        fs::create_directories(m_app);
        fs::path from = trelvo::test::binDir();
        if (from.empty()) // tests live in build/tests, the program in build/bin
            from = fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "bin";
        for (const auto &entry : fs::directory_iterator(from)) {
            const std::string name = entry.path().filename().string();
            if (name == "log" || name.rfind("Dump-", 0) == 0)
                continue;
            fs::copy(entry.path(), fs::path(m_app) / name,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        fs::create_directories(m_dir.path() + "/tmp");
    }

    std::string path(const std::string &relative) const { return m_app + "/" + relative; }

    std::unique_ptr<QProcess> start(const QStringList &args = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TRELVO_UNATTENDED", "1");
        // The single-instance segment is named below TMPDIR: each test has its own.
        env.insert("TMPDIR", QString::fromStdString(m_dir.path() + "/tmp"));
        env.insert("TRELVO_RESTART_RECORD", QString::fromStdString(restartRecord()));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(m_dir.path()));
        p->start(QString::fromStdString(path("TrelvoPrinterApp")), args);
        p->waitForStarted();
        return p;
    }

    // Runs to the end; returns the exit code (as the shell sees it).
    int run(const QStringList &args, QString *errors = nullptr)
    {
        auto p = start(args);
        EXPECT_TRUE(p->waitForFinished(20000));
        if (errors)
            *errors = QString::fromUtf8(p->readAllStandardError());
        return p->exitCode();
    }

    QString trace() const { return QString::fromLocal8Bit(readFile(path("log/xlogs/trace.log")).c_str()); }

    // Waits until the trace holds the text (at least count times).
    bool waitForTrace(const QString &text, int count = 1, int timeoutMs = 15000) const
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            if (trace().count(text) >= count)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    std::string restartRecord() const { return m_dir.path() + "/restart.txt"; }

private:
    TempDir m_dir{"startup"};
    std::string m_app = m_dir.path() + "/app";
};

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
    const std::string backup = "<group name=\"TL_PRINTER_CONFIG\" alias=\"from the backup\"/>\n";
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
