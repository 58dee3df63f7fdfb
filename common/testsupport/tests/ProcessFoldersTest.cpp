// The folders a test process works in, as the test mains give them.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const char *const kInside = "TRELVO_USED_HOME";

// A test program started with a home someone has used (a file dialog opened
// there, files on the desktop) runs in an empty home of its own: no setting
// of the user's (the file dialog's last folder) and nothing on the user's
// desktop reaches a test.
TEST(ProcessFolders, ATestProgramRunsInAnEmptyHomeOfItsOwn)
{
    const QString used = qEnvironmentVariable(kInside);
    if (!used.isEmpty()) {
        // Seen from inside the program started with the used home.
        EXPECT_NE(QDir::homePath().toStdString(), used.toStdString());
        EXPECT_EQ(QDir::home().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(' ').toStdString(),
                  "");
        EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                        .startsWith(QDir::homePath() + '/'));
        EXPECT_FALSE(QSettings(QSettings::UserScope, "QtProject").contains("FileDialog/lastVisited"));
        return;
    }
    trelvo::test::TempDir home{"used-home"};
    const QString path = QString::fromStdString(home.path());
    ASSERT_TRUE(trelvo::test::writeFile(home.file(".config/QtProject.conf"),
                                        "[FileDialog]\nlastVisited=" + QUrl::fromLocalFile(path).toString().toStdString()
                                            + "\n"));
    ASSERT_TRUE(trelvo::test::writeFile(home.file("Desktop/work.prn"), "x"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(variable);
    env.insert("HOME", path);
    env.insert(kInside, path);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=ProcessFolders.ATestProgramRunsInAnEmptyHomeOfItsOwn"});
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(home.file("Desktop/work.prn"))));
}

} // namespace
