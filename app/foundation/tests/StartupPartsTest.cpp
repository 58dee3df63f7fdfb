/*
 * Checks the pieces the program's start-up is built from, each called directly instead of through
 * a running program. The argument and board key parsers are pure functions fed from tables. The
 * default configuration tests work on a temporary program folder whose setting names broken.xml,
 * so a changed or kept setting can be told from what the store reads back. The single instance and
 * crash dump tests need real processes: a child is forked to die holding a segment or to raise a
 * fatal signal, and the parent then looks at what it left behind.
 */
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "CPrintParam.h"
#include "ConfigFileBackup.h"
#include "CrashDump.h"
#include "DefaultPrinterConfig.h"
#include "SingleInstanceGuard.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QDate>
#include <QRegularExpression>
#include <QSharedMemory>

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

TEST(AppStartupArguments, OnlyAHashFirstArgumentWaits)
{
    // Only the argument right after the program name counts: "#4" in third place gives 0, and of
    // "#2" and "#9" the first wins. Extra hashes do not spoil the number ("##5#" gives 5), while a
    // negative, missing or non-numeric one falls back to 0.
    const std::pair<QStringList, int> cases[] = {
        {{"app", "#3"}, 3},   {{"app", "#x"}, 0},  {{"app", "3"}, 0},        {{"app", "##5#"}, 5},
        {{"app", "#-2"}, 0},  {{"app"}, 0},        {{"app", "x", "#4"}, 0},  {{"app", "#2", "#9"}, 2},
        {{"app", "#"}, 0},
    };
    for (const auto &[args, seconds] : cases)
        EXPECT_EQ(AppStartup::waitSeconds(args), seconds) << args.join(' ').toStdString();
}

TEST(AppStartupArguments, BoardKeyEndsAtTheFirstZeroByte)
{
    // The text fills indexes 0 to 10 and the rest of the array is zero, so the 'x' put at 13 lies
    // behind the terminator and must not reach the key.
    char field[20] = "192.168.0.2";
    field[13] = 'x';
    EXPECT_EQ(AppStartup::boardKey(field, 20), "192.168.0.2");
    // A field filled to its last byte has no terminator; the length passed in is then the only
    // thing that ends the key.
    char full[20];
    std::memset(full, '7', sizeof full);
    EXPECT_EQ(AppStartup::boardKey(full, 20), QString(20, '7'));
    // 0xE9 is é in Latin-1 but not valid UTF-8 in this position, so the expected text comes out
    // only if the bytes are read as Latin-1.
    char latin[20] = "\xe9t\xe9";
    EXPECT_EQ(AppStartup::boardKey(latin, 20), QString::fromUtf8("été"));
}

class DefaultConfigTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initFoundationResources(); }
    // Must stay declared before appDir, whose initialiser reads its path.
    TempDir dir{"defcfg"};
    QString appDir = QString::fromStdString(dir.path());
    void SetUp() override { writeFile(dir.path() + "/System/DeviceConfig.ini", "[config]\npath=broken.xml\n"); }
};

TEST_F(DefaultConfigTest, BuiltInDefaultIsWrittenAndMadeCurrent)
{
    AppCenterConfig store(appDir);
    // Content already there has to be replaced, not kept: the XML group looked for below is not in
    // "old".
    writeFile(dir.path() + "/SoftConfig/trelvo_default.xml", "old");
    ASSERT_TRUE(AppStartup::installDefaultConfiguration(&store));
    EXPECT_EQ(store.path(), "trelvo_default.xml");
    ConfigFileBackup backup(nullptr, &store);
    EXPECT_TRUE(backup.checkCurrentCongfigFile());
    const std::string text = readFile(dir.path() + "/SoftConfig/trelvo_default.xml");
    EXPECT_NE(text.find("<group name=\"TL_PRINTER_CONFIG\""), std::string::npos);
}

TEST_F(DefaultConfigTest, BuiltInDefaultIsTheFactoryRecordAndIsStagedForAFreshInstall)
{
    QFile resource(QString::fromLatin1(AppStartup::kDefaultResource));
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray bytes = resource.readAll();
    const std::string path = dir.path() + "/embedded.xml";
    ASSERT_TRUE(writeFile(path, bytes.toStdString()));

    // The memcmp below covers each byte of the record, padding included, so both records must
    // start out alike; make_unique value-initialises the two.
    auto loaded = std::make_unique<TL_PRINTER_CONFIG>();
    ASSERT_TRUE(CPrintParam().loadConfigFile(path.c_str(), *loaded));
    auto factory = std::make_unique<TL_PRINTER_CONFIG>();
    DefaultPrinterConfig::fill(*factory);
    EXPECT_EQ(std::memcmp(loaded.get(), factory.get(), sizeof *loaded), 0);
    EXPECT_EQ(readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml"), bytes.toStdString());
}

TEST_F(DefaultConfigTest, UnwritableDefaultLeavesTheSettingAlone)
{
    AppCenterConfig store(appDir);
    // A plain file under the folder's name makes the write fail even for root, which a permission
    // bit would not. The setting must change only after the file is written, so it still names
    // broken.xml.
    writeFile(dir.path() + "/SoftConfig", "a file where the folder belongs");
    EXPECT_FALSE(AppStartup::installDefaultConfiguration(&store));
    EXPECT_EQ(store.path(), "broken.xml");
}

TEST(SingleInstanceGuardTest, OneHolderPerKey)
{
    // The process id keeps two test runs on one machine from contending for the same key.
    const QString key = QString("trelvo-test-%1").arg(::getpid());
    SingleInstanceGuard first, second, other;
    second.setHolderGraceMs(0); // the holder lives on: no need to wait for it
    ASSERT_TRUE(first.acquire(key));
    EXPECT_FALSE(second.acquire(key));
    EXPECT_TRUE(other.acquire(key + "-other"));
    first.release();
    // The system may take a moment to let go of the released segment.
    second.setHolderGraceMs(1000);
    // With a grace of 1000 ms this attempt can outlast a segment that is slow to go, where the
    // earlier one with 0 had to fail at once.
    EXPECT_TRUE(second.acquire(key));
    EXPECT_FALSE(first.acquire(QString()));
}

TEST(SingleInstanceGuardTest, SegmentOfADeadProcessDoesNotBlock)
{
    const QString key = QString("trelvo-dead-%1").arg(::getpid());
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit runs no destructors, so the QSharedMemory object never detaches, as with a killed
        // program. It also keeps the child from returning into the test runner.
        QSharedMemory memory(key);
        memory.create(1);
        ::_exit(memory.isAttached() ? 0 : 1); // dies without releasing it
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child really created its segment; without that, the guard's success below
    // would prove nothing.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SingleInstanceGuard guard;
    EXPECT_TRUE(guard.acquire(key));
}

TEST(CrashDumpDeathTest, FatalSignalWritesADumpAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder
    TempDir dir{"dump"};
    const int fatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE};
    for (int sig : fatalSignals) {
        EXPECT_EXIT(
            {
                CrashDump::install(dir.path());
                ::raise(sig);
            },
            ::testing::KilledBySignal(sig), "");
    }
    // The names resolve to the second, so children that die within the same second can arrive at
    // one name. The checks below hold with a single dump and any one of the three signal names.
    const QStringList dumps = QDir(QString::fromStdString(dir.path())).entryList({"Dump-*.dmp"}, QDir::Files);
    ASSERT_FALSE(dumps.isEmpty());
    // Named after the local time it was written, zero padded: "Dump-YYYYMMDD-HHMMSS.dmp".
    EXPECT_TRUE(QRegularExpression("^Dump-\\d{8}-\\d{6}\\.dmp$").match(dumps.first()).hasMatch());
    // Yesterday's date passes too, as midnight may fall between the dump and this check.
    EXPECT_TRUE(dumps.first().startsWith("Dump-" + QDate::currentDate().toString("yyyyMMdd"))
                || dumps.first().startsWith("Dump-" + QDate::currentDate().addDays(-1).toString("yyyyMMdd")))
        << dumps.first().toStdString();
    QString all;
    for (const QString &d : dumps)
        all += QString::fromStdString(readFile(dir.path() + "/" + d.toStdString()));
    EXPECT_TRUE(all.contains("Backtrace:"));
    EXPECT_TRUE(all.contains("(SEGV)") || all.contains("(ABRT)") || all.contains("(FPE)"));
}

} // namespace
