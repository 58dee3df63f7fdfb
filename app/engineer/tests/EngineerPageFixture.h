#pragma once
// A program folder with the shipped settings, waveform set and calibration
// table, its own settings stores and autostart folder, and a fresh simulated
// board with a frozen clock for each test; the engineering page built on it.
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "DeviceCommand.h"
#include "EngineerSetWidget.h"
#include "LogCapture.h"
#include "TLDialog.h"
#include "TestSupport.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class EngineerPageFixture : public ::testing::Test
{
public:
    static void SetUpTestSuite() { initFoundationResources(); }

    void SetUp() override
    {
        LogCapture::instance();
        namespace fs = std::filesystem;
        const fs::path staged = trelvo::test::binDir();
        for (const char *part : {"System/DeviceConfig.ini", "System/Config.ini", "wave", "Temperature"}) {
            fs::create_directories((fs::path(m_dir.path()) / part).parent_path());
            fs::copy(staged / part, fs::path(m_dir.path()) / part, fs::copy_options::recursive);
        }
        fs::create_directories(fs::path(m_dir.path()) / "SoftConfig");
        fs::create_directories(fs::path(m_dir.path()) / "Action");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.file("config")));
        useStores();

        ASSERT_EQ(tlsimSetStateDir(m_dir.file("BoardSim").c_str()), 0);
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
        openBoard();
        // A machine set up in English with the shipped waveform set.
        m_center->setLanguage(QStringLiteral("en"));
        m_center->setWaveDir(QStringLiteral("XP600"));
        m_ui->setTranslationFile(QStringLiteral("English"));
        TL_PRINTER_CONFIG cfg = currentConfig();
        std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\xp600");
        setConfig(cfg);
        EngineerSetWidget::setStoreDelayMs(0);
        m_logMark = LogCapture::instance().mark();
    }

    void TearDown() override
    {
        m_page.reset();
        takeMessages();
        QApplication::processEvents();
        DeviceCommand::setFlashTimeLimitMs(0);
        tlCloseAll();
    }

    // New stores over the program folder, as a start of the program makes.
    void useStores()
    {
        m_center = std::make_unique<AppCenterConfig>(appDir());
        AppCenterEnvConfig::instance()->setConfig(m_center.get());
        // The holder of the user-interface store owns it.
        m_ui = new AppUiConfig(appDir());
        AppUiEnvConfig::instance()->setConfig(m_ui);
    }

    TLHANDLE openBoard()
    {
        TLHANDLE h = 0;
        EXPECT_EQ(tlOpenAll(&h, 2000, 0), 0);
        tlsimAdvanceTime(2000);
        m_handle = h;
        return h;
    }

    // A restart of the program: the board keeps what it stored.
    void restart()
    {
        m_page.reset();
        tlCloseAll();
        tlsimReset();
        tlsimSetProgramDir(m_dir.path().c_str());
        tlsimSetTimeScale(0);
        useStores();
        openBoard();
    }

    EngineerSetWidget &page()
    {
        if (!m_page) {
            m_page = std::make_unique<EngineerSetWidget>();
            m_page->setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });
        }
        return *m_page;
    }

    template <class T = QWidget>
    T *w(const char *name)
    {
        T *found = page().findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The texts of the message boxes shown so far, closed on the way.
    QStringList takeMessages()
    {
        QApplication::processEvents();
        QStringList texts;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<TLDialog *>(top);
            if (!box || !box->isVisible())
                continue;
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("label_message")))
                texts << label->text();
            box->onBtnCloseClicked();
        }
        QApplication::processEvents();
        return texts;
    }

    static TL_PRINTER_CONFIG currentConfig()
    {
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        EXPECT_EQ(tlReadCfgPara(0, &cfg), 0);
        return cfg;
    }
    static void setConfig(const TL_PRINTER_CONFIG &cfg) { ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0); }

    QString appDir() const { return QString::fromStdString(m_dir.path()); }
    std::string file(const std::string &relative) const { return m_dir.file(relative); }
    QString log() const
    {
        XLogger::instance()->flush();
        return LogCapture::instance().since(m_logMark);
    }

    trelvo::test::TempDir m_dir{"engpage"};
    std::unique_ptr<AppCenterConfig> m_center;
    AppUiConfig *m_ui = nullptr;
    std::unique_ptr<EngineerSetWidget> m_page;
    TLHANDLE m_handle = 0;
    int m_logMark = 0;
};
