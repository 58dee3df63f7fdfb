/*
 * Checks how the current parameter file is copied to Back and brought back from there. The device
 * settings hold the name of the current file, SoftConfig holds the file itself and Back the
 * copies, so a restore has to change both the folder and the setting. A file is checked as XML
 * before it is copied in either direction. Tests look at the return value, the name in the store,
 * the file contents and the log records made since logMark.
 */
#include "AppCenterConfig.h"
#include "ConfigFileBackup.h"
#include "LogCapture.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Tests append an XML comment after the root element. That keeps the text well-formed and lets
// them tell one copy from another.
const char *const kValid = "<group name=\"TL_PRINTER_CONFIG\"><param name=\"szName\" value=\"x\"/></group>\n";
// Breaks off inside a tag, so it stays malformed whatever comment is appended.
const char *const kBroken = "<group name=\"TL_PRINTER_CONFIG\"><param name=";

class ConfigFileBackupTest : public ::testing::Test
{
protected:
    TempDir dir{"cfgbak"};
    QString appDir = QString::fromStdString(dir.path());
    // Declared before backup, which is given a plain pointer to it: members are destroyed in
    // reverse order, so the store outlives its user.
    std::unique_ptr<AppCenterConfig> store;
    std::unique_ptr<ConfigFileBackup> backup;
    int logMark = 0;

    void SetUp() override
    {
        // Must be written before the store opens it. The setting names A.xml, but no such file is
        // made in SoftConfig, so a test starts with the current file missing.
        writeFile(dir.path() + "/System/DeviceConfig.ini", "[config]\npath=A.xml\n");
        store = std::make_unique<AppCenterConfig>(appDir);
        backup = std::make_unique<ConfigFileBackup>(nullptr, store.get());
        // Taken last, so that records made during the set-up do not count.
        logMark = LogCapture::instance().mark();
    }
    std::string soft(const std::string &name) const { return dir.path() + "/SoftConfig/" + name; }
    std::string back(const std::string &name) const { return dir.path() + "/Back/" + name; }
    // A backup with its content and an age in minutes (larger is older).
    void putBackup(const std::string &name, const std::string &content, int ageMinutes)
    {
        writeFile(back(name), content);
        QFile f(QString::fromStdString(back(name)));
        // setFileTime needs an open file, and ReadWrite keeps the content where WriteOnly would
        // empty it. The time is set after the content because writing would renew it.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * ageMinutes), QFileDevice::FileModificationTime);
    }
    QString logged() const { return LogCapture::instance().since(logMark); }
};

struct Backup
{
    const char *name;
    bool valid;
    int ageMinutes;
};

struct RestoreCase
{
    const char *title;
    bool currentPresent; // A.xml in SoftConfig, broken
    std::vector<Backup> backups;
    bool restored;
    // Name in the settings afterwards; it stays A.xml when nothing could be restored.
    const char *currentAfter;
    const char *contentFrom; // backup whose content is current afterwards
};

TEST_F(ConfigFileBackupTest, RestoreChoosesTheBackupByTheTable)
{
    // A backup with the current name wins even when older: A.xml aged 10 minutes beats B.xml aged
    // 1. Without one, the newest wins: F.xml aged 1 beats B.xml aged 10. Broken copies are passed
    // over, however new they are. notes.txt holds valid XML but is no candidate because of its
    // name.
    const RestoreCase cases[] = {
        {"same name first", true, {{"A.xml", true, 10}, {"B.xml", true, 1}}, true, "A.xml", "A.xml"},
        {"else newest", true, {{"B.xml", true, 10}, {"F.xml", true, 1}}, true, "F.xml", "F.xml"},
        {"broken same name, next valid", true, {{"A.xml", false, 1}, {"B.xml", true, 10}}, true, "B.xml",
         "B.xml"},
        {"missing: newest valid", false, {{"G.xml", false, 1}, {"H.xml", true, 10}}, true, "H.xml", "H.xml"},
        {"missing: same name first", false, {{"A.xml", true, 10}, {"B.xml", true, 1}}, true, "A.xml", "A.xml"},
        {"equal times by name", false, {{"D.xml", true, 5}, {"C.xml", true, 5}}, true, "C.xml", "C.xml"},
        {"no valid backup", true, {{"A.xml", false, 1}}, false, "A.xml", nullptr},
        {"only other files", false, {{"notes.txt", true, 1}}, false, "A.xml", nullptr},
    };
    for (const auto &c : cases) {
        // A restore changes both folders and the setting, so all three are put back before the
        // next row.
        QDir(appDir + "/Back").removeRecursively();
        QDir(appDir + "/SoftConfig").removeRecursively();
        store->setPath("A.xml");
        if (c.currentPresent)
            writeFile(soft("A.xml"), kBroken);
        for (const auto &b : c.backups)
            putBackup(b.name, std::string(b.valid ? kValid : kBroken) + "<!--" + b.name + "-->", b.ageMinutes);

        // Makes sure the row starts from an unusable current file, be it broken or missing.
        EXPECT_FALSE(backup->checkCurrentCongfigFile()) << c.title;
        EXPECT_EQ(backup->setCurrentConfigFileFromBackup(), c.restored) << c.title;
        // The restored file keeps its own name and the setting follows it; B.xml is not copied
        // over A.xml.
        EXPECT_EQ(store->path(), c.currentAfter) << c.title;
        if (c.contentFrom) {
            EXPECT_EQ(readFile(soft(c.currentAfter)).find(c.contentFrom) != std::string::npos, true) << c.title;
            EXPECT_TRUE(backup->checkCurrentCongfigFile()) << c.title;
        }
    }
}

TEST_F(ConfigFileBackupTest, EmptyBackupFolderIsReportedOnlyWhenTheCurrentFileIsThere)
{
    EXPECT_FALSE(backup->setCurrentConfigFileFromBackup());
    // logged() reaches back to the set-up, so this must come before the second call, which does
    // write that record.
    EXPECT_FALSE(logged().contains("No backup config file"));
    writeFile(soft("A.xml"), kBroken);
    EXPECT_FALSE(backup->setCurrentConfigFileFromBackup());
    EXPECT_TRUE(logged().contains("No backup config file"));
    EXPECT_TRUE(logged().contains("XML file format error:") == false); // the restore does not check the current file
}

TEST_F(ConfigFileBackupTest, BackupMakesTheFolderAndReplacesTheOldCopy)
{
    writeFile(soft("A.xml"), std::string(kValid) + "<!--1-->");
    // Back does not exist yet; the call has to create it.
    EXPECT_TRUE(backup->backupCurrentConfigFile());
    EXPECT_EQ(readFile(back("A.xml")), std::string(kValid) + "<!--1-->");
    writeFile(soft("A.xml"), std::string(kValid) + "<!--2-->");
    EXPECT_TRUE(backup->backupCurrentConfigFile());
    EXPECT_EQ(readFile(back("A.xml")), std::string(kValid) + "<!--2-->");
    // The second copy took the place of the first: no numbered or temporary file is left beside
    // it.
    EXPECT_EQ(QDir(appDir + "/Back").entryList(QDir::Files), QStringList{"A.xml"});

    // Well-formed XML is enough, a parameter file or not.
    writeFile(soft("other.xml"), "<root/>");
    EXPECT_TRUE(backup->backupConfigFile(QString::fromStdString(soft("other.xml"))));
}

TEST_F(ConfigFileBackupTest, InvalidFilesAreNeitherBackedUpNorMadeCurrent)
{
    writeFile(soft("A.xml"), kBroken);
    EXPECT_FALSE(backup->backupCurrentConfigFile());
    EXPECT_TRUE(logged().contains(QString("File:%1 format error !").arg(QString::fromStdString(soft("A.xml")))));
    EXPECT_TRUE(logged().contains("Config file invalid: "));
    // The check comes before the copy, so a refused file leaves nothing in Back.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(back("A.xml"))));

    // One call leaves two records, first the failed read and then the refusal, and the setting
    // keeps its name.
    EXPECT_FALSE(backup->repleaseCurrentConfigFile(QString::fromStdString(dir.file("nothere.xml"))));
    EXPECT_TRUE(logged().contains("read config file error : "));
    EXPECT_TRUE(logged().contains("Replace failed because file invalid: "));
    EXPECT_EQ(store->path(), "A.xml");

    // Now the setting names a file that is not there. The wording differs from that for a file
    // passed by path, as the table at the end shows in full.
    store->setPath("missing.xml");
    EXPECT_FALSE(backup->backupCurrentConfigFile());
    EXPECT_TRUE(logged().contains("Failed to read config file : "));
}

TEST_F(ConfigFileBackupTest, FailedCopyKeepsTheOldFileAndTheSetting)
{
    writeFile(soft("A.xml"), kValid);
    putBackup("B.xml", kValid, 1);
    // A folder of that name stops the copy even for root, where permission bits might not.
    QDir().mkpath(QString::fromStdString(soft("B.xml"))); // the target cannot be replaced
    // The source is valid XML, so the call gets past the check and fails at the copy itself.
    EXPECT_FALSE(backup->repleaseCurrentConfigFile(QString::fromStdString(back("B.xml"))));
    EXPECT_TRUE(logged().contains("Backup failed!"));
    // The setting may change only after the copy has succeeded; otherwise it would name a file
    // that is not in SoftConfig.
    EXPECT_EQ(store->path(), "A.xml");
    EXPECT_EQ(readFile(soft("A.xml")), kValid);
}

} // namespace

namespace {

// Each record names the operation that logs it ("file:line function:text"),
// not a helper behind it.
TEST_F(ConfigFileBackupTest, RecordsNameTheCheckingOperation)
{
    const QString a = QString::fromStdString(soft("A.xml"));
    const QString missing = QString::fromStdString(soft("missing.xml"));
    struct Row
    {
        const char *what;
        const char *content; // of A.xml; null: no file
        // A std::function, so that lambdas with and without captures fit in one table.
        std::function<bool(ConfigFileBackup &)> check;
        // Starts with the space that follows the line number in "file:line function:text", which
        // pins the function name from its first letter.
        QString record;
    };
    const Row rows[] = {
        {"current file broken", kBroken, [](ConfigFileBackup &b) { return b.checkCurrentCongfigFile(); },
         " checkCurrentCongfigFile:XML file format error:" + a},
        {"current file missing", nullptr, [](ConfigFileBackup &b) { return b.checkCurrentCongfigFile(); },
         " checkCurrentCongfigFile:Failed to read config file : " + a},
        {"named file broken", kBroken, [&](ConfigFileBackup &b) { return b.checkCongfigFile(a); },
         QString(" checkCongfigFile:File:%1 format error !").arg(a)},
        {"named file missing", nullptr, [&](ConfigFileBackup &b) { return b.checkCongfigFile(missing); },
         " checkCongfigFile:read config file error : " + missing},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Clears what the row before left, so that a row without content finds no A.xml.
        QFile::remove(a);
        if (r.content)
            writeFile(soft("A.xml"), r.content);
        // A new mark for each row; otherwise a record of an earlier row could satisfy this one.
        logMark = LogCapture::instance().mark();
        EXPECT_FALSE(r.check(*backup));
        EXPECT_TRUE(logged().contains(r.record)) << logged().toStdString();
        // XLOG records the function it stands in, so a shared helper logging that way would show
        // up here under its own name.
        EXPECT_FALSE(logged().contains("isValidXml")) << logged().toStdString();
    }
}

} // namespace
