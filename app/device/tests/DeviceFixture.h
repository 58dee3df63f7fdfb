#pragma once
// A program folder and a fresh simulated board for each test, with the
// board's clock frozen: the workers' waits move it on, so that their seconds
// pass without real waiting.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "DeviceSettingsTable.h"
#include "DeviceWait.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

// Runs the event loop until the condition holds (false after timeoutMs).
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    for (int waited = 0; !condition(); waited += 5) {
        if (waited >= timeoutMs)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// The library reads the board's copy only into its record: the program
// restores the copy, reads it and puts the record back with a save right
// after. Such a pair neither takes the copy nor stores anything new.
struct RecordCommands
{
    int stores = 0; // saves of the record, put-backs aside
    int takes = 0;  // restores of the board's copy, reads aside
};
inline RecordCommands recordCommands()
{
    RecordCommands counted;
    std::string previous;
    for (int i = 0; i < tlsimCommandCount(); ++i) {
        char line[512] = {};
        tlsimCommandAt(i, line, sizeof line);
        const std::string command(line);
        const bool putBack = command.rfind("tlSaveCfgPara", 0) == 0 && previous.rfind("tlRestoreCfgPara", 0) == 0;
        if (command.rfind("tlSaveCfgPara", 0) == 0 && !putBack)
            ++counted.stores;
        if (command.rfind("tlRestoreCfgPara", 0) == 0)
            ++counted.takes;
        else if (putBack)
            --counted.takes;
        previous = command;
    }
    return counted;
}

class DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture::instance();
        ensureProcessSettings();
        // A board store an earlier test failed leaves its mark in the
        // process's settings: the board's copy counts as current again; the
        // copy an earlier test's board held is not this one's.
        BoardCopy::setOutdated(AppCenterEnvConfig::instance()->config(), false);
        AppCenterEnvConfig::instance()->config()->remove(
            deviceSettingTable().at(int(DeviceSetting::BoardCopyIdentity)).fullKey());
        clearProcessFolder();
        takeBackPendingQuit();
        ASSERT_EQ(tlsimSetStateDir(m_dir.file("BoardSim").c_str()), 0);
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
        ASSERT_TRUE(trelvo::test::writeFile(m_dir.file("System/DeviceConfig.ini"),
                                            "[config]\npath=trelvo_default.xml\nclean=\nloadConfigSel=1\nwaveDir=\n"));
        QDir(appDir()).mkpath(QStringLiteral("Action"));
        QDir(appDir()).mkpath(QStringLiteral("SoftConfig"));
        m_config = std::make_unique<AppCenterConfig>(appDir());
        m_logMark = LogCapture::instance().mark();
    }

    void TearDown() override { tlCloseAll(); }

    // The board as a new user's starts: its first read seeds it from the
    // parameter file the program folder ships (call before that read).
    void seedFromShippedParameterFile() const
    {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/SoftConfig/trelvo_default.xml",
                                appDir() + "/SoftConfig/trelvo_default.xml"));
    }

    TLHANDLE openReady()
    {
        TLHANDLE h = 0;
        EXPECT_EQ(tlOpenAll(&h, 2000, 0), 0);
        tlsimAdvanceTime(2000);
        return h;
    }

    // The main window uses the process-wide settings stores: both over a
    // folder of this test program's own, since test programs running at the
    // same time share the folder they are built in.
    static void ensureProcessSettings()
    {
        static const bool done = [] {
            const trelvo::test::TempDir &dir = processFolder();
            trelvo::test::writeFile(dir.file("System/DeviceConfig.ini"), "[config]\npath=trelvo_default.xml\n");
            const QString folder = QString::fromStdString(dir.path());
            AppCenterEnvConfig::instance()->setConfig(new AppCenterConfig(folder));
            AppUiEnvConfig::instance()->setConfig(new AppUiConfig(folder));
            return true;
        }();
        (void)done;
    }
    static const trelvo::test::TempDir &processFolder()
    {
        static const trelvo::test::TempDir dir{"deviceprocess"};
        return dir;
    }
    // Each test starts on that folder as the stores left it and nothing else:
    // what the program wrote there for an earlier test (the history and task
    // list, the print log, the last print's note, temp, ...) would be read by
    // this test's window as its own.
    static void clearProcessFolder()
    {
        const QDir folder(QString::fromStdString(processFolder().path()));
        const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        const auto remove = [](const QFileInfo &entry) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        };
        for (const QFileInfo &entry : folder.entryInfoList(all)) {
            if (entry.fileName() != QLatin1String("System")) {
                remove(entry);
                continue;
            }
            // The stores' own files, with their lock files.
            for (const QFileInfo &file : QDir(entry.filePath()).entryInfoList(all))
                if (!file.fileName().startsWith(QLatin1String("DeviceConfig.ini"))
                    && !file.fileName().startsWith(QLatin1String("UiConfig.ini")))
                    remove(file);
        }
    }
    // A window's exit ends the application's event loop. With none running,
    // Qt keeps that quit pending on this thread and every later loop returns
    // at once: a modal box of a later test would close before it is seen.
    // The application's own loop, run once, takes the quit back.
    static void takeBackPendingQuit()
    {
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
        if (probe.exec() == 0)
            return;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A restart of the process: memory dropped, the board's state kept.
    TLHANDLE restart()
    {
        tlCloseAll();
        tlsimReset();
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
        return openReady();
    }

    // A wait that moves the board's clock instead of the test's.
    static DeviceWait::Sleep boardSleep()
    {
        return [](int ms) { tlsimAdvanceTime(ms); };
    }

    static TL_PRINTER_CONFIG readConfig()
    {
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        EXPECT_EQ(tlReadCfgPara(0, &cfg), 0);
        return cfg;
    }

    static void saveConfig(const TL_PRINTER_CONFIG &cfg) { ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0); }

    QString appDir() const { return QString::fromStdString(m_dir.path()); }
    std::string file(const std::string &relative) const { return m_dir.file(relative); }
    IAppCenterConfig *config() const { return m_config.get(); }
    // Log records written since the test began.
    QString log() const
    {
        XLogger::instance()->flush();
        return LogCapture::instance().since(m_logMark);
    }

private:
    trelvo::test::TempDir m_dir{"devicectl"};
    std::unique_ptr<AppCenterConfig> m_config;
    int m_logMark = 0;
};
