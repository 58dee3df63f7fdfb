#pragma once
// The main window offscreen over a ready simulated board, started and
// connected as the open worker connects it (the posted connection event, the
// device check, the connection's follow-ups), its device buttons applied by
// the action tick; short background waits; the operator's clicks, typing and
// jog presses on its real widgets.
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
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>

class ConnectedWindowFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        TrelvoPrinterClassic::SettingsRuntime &t = TrelvoPrinterClassic::settingsRuntime();
        t.boardStoreDelayMs = 10;
        t.pauseRefreshMs = 50;
        t.deviceSleep = [](int ms) {
            tlsimAdvanceTime(ms);
            QThread::msleep(1);
        };
    }
    void TearDown() override
    {
        closeBoxes();
        window.reset();
        closeBoxes();
        TrelvoPrinterClassic::settingsRuntime() = TrelvoPrinterClassic::SettingsRuntime{};
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // A window over a board just switched on (again, for each row of a
    // table), the record changed first, once its start step and the
    // connection's follow-ups have run; the command record starts empty.
    TrelvoPrinterClassic *connected(const std::function<void(TL_PRINTER_CONFIG &)> &change = {})
    {
        window.reset();
        closeBoxes();
        if (handle)
            handle = restart();
        TL_PRINTER_CONFIG cfg = readConfig();
        if (change) {
            change(cfg);
            saveConfig(cfg);
        }
        if (!handle)
            handle = openReady();
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        window->setDeviceSleep(boardSleep());
        window->setBoardDelaysMs(5, 5);
        EXPECT_TRUE(window_start::started(*window));
        followUps = std::make_unique<QSignalSpy>(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
        TLEvent::post(tlevent::ConnectStatus{handle, true});
        QCoreApplication::sendPostedEvents();
        window->onCheckDeviceTimeout();
        settle();
        QApplication::setActiveWindow(window.get());
        actionTicks();
        tlsimClearCommands();
        return window.get();
    }
    // The connection's follow-ups (the record taken over, the pages filled
    // again) run a second after the board was found ready: waits until they
    // have (connected() waits for them).
    void settle() const
    {
        ASSERT_TRUE(followUps);
        EXPECT_TRUE(!followUps->isEmpty() || followUps->wait(window_start::kLimitMs))
            << "the connection's follow-ups did not run";
    }
    // The action tick twice: its flash turn and its status turn.
    void actionTicks()
    {
        window->onActionTimeout();
        window->onActionTimeout();
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *name) { QTest::mouseClick(child(name), Qt::LeftButton); }
    // Typed into the field as the operator types, ended with Return or not.
    void type(const char *name, const QString &text, bool finish = true)
    {
        auto *edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (finish)
            QTest::keyClick(edit, Qt::Key_Return);
    }
    // A press-and-hold on a jog button with the pointer on it, then its release.
    void pressAndRelease(const char *name)
    {
        QWidget *button = child(name);
        QCursor::setPos(button->mapToGlobal(button->rect().center()));
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }

    static QStringList commands(const char *prefix = "")
    {
        QStringList out;
        char buffer[512];
        for (int i = 0; i < tlsimCommandCount(); ++i) {
            tlsimCommandAt(i, buffer, sizeof buffer);
            const QString c = QString::fromUtf8(buffer);
            if (c.startsWith(QLatin1String(prefix)))
                out << c;
        }
        return out;
    }
    // The messages of the boxes open now, oldest first.
    static QStringList boxes()
    {
        QStringList texts;
        for (TLDialog *box : TLDialog::openBoxes())
            if (box->isVisible())
                texts.append(box->findChild<QLabel *>("label_message")->text());
        return texts;
    }
    static void closeBoxes()
    {
        while (TLDialog::isOpen()) {
            TLEvent::post(tlevent::CloseBox{false});
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "TLDIGLOG" && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static TL_MARGIN_CONFIG storedMargins() { return readConfig().stCommonConfig.stMarginConfig; }

    std::unique_ptr<TrelvoPrinterClassic> window;
    std::unique_ptr<QSignalSpy> followUps; // the window's sigConnectSuccessed
    TLHANDLE handle = 0;
};
