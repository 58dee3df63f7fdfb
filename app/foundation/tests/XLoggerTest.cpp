/*
 * Drives the logger through real files in a temporary folder and checks settings, routing,
 * flushing, encoding, rotation and failures. A test usually writes an ini file or leaves it out,
 * calls init with its path, logs a few records and reads the log files back. Since records may be
 * buffered, many tests end the logger's scope before reading; the flush test reads while it is
 * alive on purpose. The last test checks the static helpers that shorten call-site names.
 */
#include "XLogger.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

#include <cctype>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class XLoggerTest : public ::testing::Test
{
protected:
    TempDir dir{"xlog"};
    // The logs and their ini file share this folder; init opens the log files beside the ini file
    // it is given.
    QString logDir = QString::fromStdString(dir.path()) + "/log/xlogs";
    QString iniPath = logDir + "/logs.ini";
    std::string file(const char *name) const { return logDir.toStdString() + "/" + name; }
    // Must run before init, which reads the settings. Keys left out of configLines are missing
    // from the file, which is how the tests reach the fallback values.
    void writeIni(const std::string &configLines)
    {
        writeFile(iniPath.toStdString(), "[Config]\n" + configLines);
    }
};

TEST_F(XLoggerTest, MissingSettingsAreCreatedWithDefaultsAndFilesOpened)
{
    XLogger logger;
    ASSERT_TRUE(logger.init(iniPath));
    EXPECT_TRUE(logger.isEnabled());
    // Reads the file back through a separate QSettings, so the defaults are checked as written to
    // disk and not as held by the logger.
    QSettings s(iniPath, QSettings::IniFormat);
    s.beginGroup("Config");
    EXPECT_EQ(s.value("enableLog").toString(), "true");
    EXPECT_EQ(s.value("level").toInt(), 1);
    EXPECT_EQ(s.value("flush").toInt(), 2);
    EXPECT_EQ(s.value("maxSize").toInt(), 10);
    EXPECT_EQ(s.value("rotatCount").toInt(), 5);
    for (const char *level : {"trace", "debug", "info", "warn", "error", "critical"}) {
        EXPECT_EQ(s.value(level).toString(), QString(level) + ".log");
        EXPECT_TRUE(QFile::exists(logDir + "/" + level + ".log")) << level;
    }
    // The path could not be used, yet the call returns true: after a successful first call the
    // logger keeps its files and ignores the new path.
    EXPECT_TRUE(logger.init("/nonexistent/elsewhere.ini")); // runs once
}

// One record and where it should end up. Levels outside the known range, here 7 and -1, have
// written set to false and must appear in no file.
struct RouteCase
{
    int level;
    const char *word;
    const char *ownFile; // nullptr: trace file only
    bool written;
};

TEST_F(XLoggerTest, RecordsGoToTraceAndTheirOwnLevelFile)
{
    const RouteCase cases[] = {
        {0, "trace", nullptr, true},     {1, "debug", "debug.log", true},
        {2, "info", "info.log", true},   {3, "warning", "warn.log", true},
        {4, "error", "error.log", true}, {5, "critical", "critical.log", true},
        {7, "", nullptr, false},         {-1, "", nullptr, false},
    };
    {
        // The logger lives only in this block, so its destruction brings buffered records to disk
        // before the files are read.
        XLogger logger;
        ASSERT_TRUE(logger.init(iniPath));
        // Line number and message both carry the level, which makes each record unique: level 3
        // gives "configfilebackup:43" and "message 3".
        for (const auto &c : cases)
            logger.log(c.level, "configfilebackup", "checkCongfigFile", 40 + c.level,
                       QString("message %1").arg(c.level));
    }
    const QString trace = QString::fromStdString(readFile(file("trace.log")));
    for (const auto &c : cases) {
        const QString tail = QString(" configfilebackup:%1 checkCongfigFile:message %2\n")
                                 .arg(40 + c.level)
                                 .arg(c.level);
        // MultilineOption lets ^ match at each line start, so the time stamp, the thread number in
        // brackets and the level word must open the record's line. The tail is escaped because it
        // is literal text.
        const QRegularExpression line(
            QString(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\d+\] %1%2)")
                .arg(c.word, QRegularExpression::escape(tail)),
            QRegularExpression::MultilineOption);
        EXPECT_EQ(trace.contains(line), c.written) << c.level;
        for (const char *own : {"debug.log", "info.log", "warn.log", "error.log", "critical.log"}) {
            // A record may show up in its own level file only. For trace, ownFile is null, so none
            // of the five files may hold it.
            const bool expected = c.ownFile && std::string(own) == c.ownFile;
            EXPECT_EQ(QString::fromStdString(readFile(file(own))).contains(line), expected)
                << c.level << " in " << own;
        }
    }
}

TEST_F(XLoggerTest, DisabledLoggingTouchesNothing)
{
    writeIni("enableLog=false\n");
    XLogger logger;
    ASSERT_TRUE(logger.init(iniPath));
    EXPECT_FALSE(logger.isEnabled());
    logger.log(4, "f", "g", 1, "x");
    // The ini file is the only file left, so a disabled logger does not even create empty log
    // files, although init still returns true.
    EXPECT_EQ(QDir(logDir).entryList(QDir::Files), QStringList{"logs.ini"});
}

// With flush=9 no level used here reaches the threshold, so the critical record waits in the trace
// buffer. Its own file has it at once, and flush() then brings it to the trace file.
TEST_F(XLoggerTest, TraceFileFlushesOnlyFromItsFlushLevel)
{
    writeIni("flush=9\n");
    XLogger logger;
    ASSERT_TRUE(logger.init(iniPath));
    logger.log(5, "f", "g", 1, "serious");
    EXPECT_EQ(readFile(file("trace.log")), "");
    EXPECT_NE(readFile(file("critical.log")).find("serious"), std::string::npos);
    logger.flush();
    EXPECT_NE(readFile(file("trace.log")).find("serious"), std::string::npos);
}

TEST_F(XLoggerTest, LogFilesAreUtf8WithoutByteOrderMark)
{
    // The logger does not use old.log, so it must stay empty. info.log is one of its own files and
    // already has a line, which must survive because new records are appended.
    writeFile(file("old.log"), "");
    writeFile(file("info.log"), "earlier\n");
    {
        XLogger logger;
        ASSERT_TRUE(logger.init(iniPath));
        // The UDP server's start line, with its full-width comma.
        logger.log(2, "udpserverworker", "start", 39, QString::fromUtf8("stated\xEF\xBC\x8Cport:8999"));
        logger.log(2, "main", "main", 3, QString::fromUtf8("打印"));
    }
    EXPECT_EQ(readFile(file("old.log")), "");
    const std::string info = readFile(file("info.log"));
    EXPECT_EQ(info.rfind("earlier\n", 0), 0u);
    // Bytes as a UTF-8 viewer reads them: U+FF0C is EF BC 8C, "打印" E6 89 93 E5 8D B0.
    EXPECT_NE(info.find(" udpserverworker:39 start:stated\xEF\xBC\x8Cport:8999\n"), std::string::npos) << info;
    EXPECT_NE(info.find(" main:3 main:\xE6\x89\x93\xE5\x8D\xB0\n"), std::string::npos) << info;
    const std::string trace = readFile(file("trace.log"));
    ASSERT_FALSE(trace.empty());
    // A record starts with the year, so the first byte is a digit. A UTF-8 byte-order mark would
    // put EF there instead.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(trace[0]))) << "no byte-order mark: " << trace;
    EXPECT_TRUE(QString::fromStdString(trace).contains(QString::fromUtf8("stated，port:8999")));
}

// An ini file without rotatCount keeps three rotated files, unlike a newly created one, which is
// given 5.
TEST_F(XLoggerTest, MissingRotationCountKeepsThreeRotatedFiles)
{
    writeIni("maxSize=1\n");
    {
        XLogger logger;
        ASSERT_TRUE(logger.init(iniPath));
        // 1400 records of 4000 characters are 5,600,000 bytes before prefixes. That is enough
        // rotations to produce trace.4.log if the limit did not hold.
        const QString chunk(4000, QChar('x'));
        for (int i = 0; i < 1400; ++i) // about 5.6 MiB: five rotations of 1 MiB files
            logger.log(0, "f", "g", i, chunk);
    }
    EXPECT_TRUE(QFile::exists(logDir + "/trace.3.log"));
    EXPECT_FALSE(QFile::exists(logDir + "/trace.4.log"));
}

TEST_F(XLoggerTest, DamagedSettingsAreReportedAndDefaultsUsed)
{
    // An unclosed section header, an unclosed quote and bytes that are not UTF-8. The logger
    // reports the damage through its own warn file, so it must be open by then.
    writeFile(iniPath.toStdString(), "[Config\nflush=\"x\n\xff\xfe");
    {
        XLogger logger;
        ASSERT_TRUE(logger.init(iniPath));
        EXPECT_TRUE(logger.isEnabled());
    }
    EXPECT_NE(readFile(file("warn.log")).find("Damaged logger settings"), std::string::npos);
}

TEST_F(XLoggerTest, OutOfRangeSizesAndCountsStillGiveWorkingFiles)
{
    const char *settings[] = {"maxSize=0\nrotatCount=300000\n", "maxSize=5000\nrotatCount=-1\n",
                              "maxSize=x\nrotatCount=y\n"};
    for (const char *lines : settings) {
        // A new folder for each round, so "kept" cannot be found in a file left by the round
        // before.
        TempDir d{"xlog"};
        const QString ini = QString::fromStdString(d.path()) + "/logs.ini";
        writeFile(ini.toStdString(), std::string("[Config]\n") + lines);
        {
            XLogger logger;
            ASSERT_NO_THROW(logger.init(ini)) << lines;
            logger.log(4, "f", "g", 1, "kept");
        }
        EXPECT_NE(readFile(d.path() + "/error.log").find("kept"), std::string::npos) << lines;
    }
}

TEST_F(XLoggerTest, UncreatableFolderRaisesLoggerCreateFailed)
{
    // A plain file stands where a folder would be needed, so creating "sub" below it fails.
    writeFile(dir.file("plainfile"), "x");
    XLogger logger;
    try {
        logger.init(QString::fromStdString(dir.file("plainfile/sub/logs.ini")));
        // Reached only if init returns without throwing.
        FAIL() << "no error raised";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Logger create failed.");
    }
    EXPECT_FALSE(logger.isEnabled());
}

// The function name is what follows the last "::", but a leading "::" is not cut, so "::atStart"
// stays whole. The file name loses folder and extension and becomes lower case.
TEST(XLoggerCallSite, NamesFollowTheCallSiteConvention)
{
    const std::pair<const char *, const char *> functions[] = {
        {"ConfigFileBackup::checkCongfigFile", "checkCongfigFile"},
        {"main", "main"},
        {"a::b::c", "c"},
        {"::atStart", "::atStart"},
    };
    for (const auto &[in, out] : functions)
        EXPECT_EQ(XLogger::callerFunction(in), out) << in;
    EXPECT_EQ(XLogger::callerFile("/src/app/foundation/ConfigFileBackup.cpp"), "configfilebackup");
    EXPECT_EQ(XLogger::callerFile("main.cpp"), "main");
}

} // namespace
