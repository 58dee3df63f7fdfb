#pragma once
// The main window offscreen on the simulated board for the settings pages:
// short waits, the board's clock moved by the background jobs, the message
// boxes the operator saw, and the restart recorded instead of made.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoxOperator.h"
#include "DeviceFixture.h"
#include "QStringPrinter.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <memory>

class SettingsWindowFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        TrelvoPrinterClassic::SettingsRuntime &t = TrelvoPrinterClassic::settingsRuntime();
        t.boardStoreDelayMs = 10;
        t.restartDelayMs = 10;
        t.configSwitchDelayMs = 10;
        t.pauseRefreshMs = 50;
        t.serviceFlashLimitMs = 5000;
        t.deviceSleep = [](int ms) {
            tlsimAdvanceTime(ms);
            QThread::msleep(1);
        };
        // The restart is recorded; this process keeps its event loop.
        t.leaveEventLoop = [] {};
        m_restartRecord = QString::fromStdString(file("restarts.txt"));
        qputenv("TRELVO_RESTART_RECORD", QFile::encodeName(m_restartRecord));
        centerConfig()->setLoadConfigSel(3);
    }
    void TearDown() override
    {
        closeBoxes();
        if (window) {
            window->close();
            window.reset();
        }
        QCoreApplication::sendPostedEvents();
        qunsetenv("TRELVO_RESTART_RECORD");
        centerConfig()->setLoadConfigSel(1);
        TrelvoPrinterClassic::settingsRuntime() = TrelvoPrinterClassic::SettingsRuntime{};
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // The window, once its start step has run.
    TrelvoPrinterClassic *build(qint64 handle)
    {
        window.reset();
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), handle, false);
        EXPECT_TRUE(window_start::started(*window));
        return window.get();
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static IAppCenterConfig *centerConfig() { return AppCenterEnvConfig::instance()->config(); }
    static QString processFolder() { return centerConfig()->appDirPath(); }

    // The messages of the boxes open now, oldest first.
    static QStringList boxes()
    {
        QStringList texts;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "TLDIGLOG" && w->isVisible())
                texts.append(w->findChild<QLabel *>("label_message")->text());
        return texts;
    }
    static void closeBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "TLDIGLOG" && w->isVisible())
                click(qobject_cast<TLDialog *>(w), "btn_close");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString restarts() const { return QString::fromStdString(trelvo::test::readFile(m_restartRecord.toStdString())); }
    // A restart made, or on its way (its timer running): a road that must
    // not restart shows neither, whenever the test looks.
    bool restartComing() const
    {
        return !restarts().isEmpty() || child<QTimer>("restartTimer")->isActive();
    }

    std::unique_ptr<TrelvoPrinterClassic> window;

private:
    QString m_restartRecord;
};
