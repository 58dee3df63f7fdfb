#pragma once
// The main window offscreen on the simulated board for the print road: a
// program folder whose "temp" holds the test's PRN files, the print log
// on, and the board noting its prints where the window looks for them. The
// window's start step and the connection's follow-ups have run before a
// test acts.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "AutoPrintMamager.h"
#include "BoxOperator.h"
#include "DeviceFixture.h"
#include "HistoryTaskManager.h"
#include "LastPrintFile.h"
#include "PrintLogFile.h"
#include "PrnTestFiles.h"
#include "QtGbk.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskTableModel.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"
#include "XListWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTime>
#include <QLabel>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <functional>

#include <memory>

class PrintRoadWindowFixture : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        QDir(program).mkpath("temp");
        // The board notes its prints where the window looks for them.
        tlsimSetProgramDir(program.toLocal8Bit().constData());
        AppUiEnvConfig::instance()->config()->setPrintLogMode(1);
        TrelvoPrinterClassic::setStartupDelayMs(30);
    }
    void TearDown() override
    {
        closeBoxes();
        window.reset();
        for (const QString &f : made)
            QFile::remove(f), QFile::remove(f + ".bmp");
        AppUiEnvConfig::instance()->config()->setPrintLogMode(0);
        QFile::remove(LastPrintFile::filePath(program));
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    void build(bool arrayMode)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stCommonConfig.nArrayPrintMode = arrayMode ? 1 : 0;
        saveConfig(cfg);
        handle = openReady();
        reopenWindow();
    }
    // The window again, on the board that stayed on, told of it as the open
    // worker tells it; its device check finds the board ready at once.
    void reopenWindow()
    {
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        timer("timer_checkDevice")->setInterval(kTimerMs);
        waitForStartup();
        EXPECT_TRUE(window_start::connected(*window, [this] { window->onConnectStatusChanged(handle, true); }));
    }
    // The step after construction has read the history (and listed its
    // folder): what a test adds to the history afterwards stays.
    void waitForStartup() { ASSERT_TRUE(window_start::started(*window)); }
    // The window as the program runs once the device-open worker reports the
    // board: its device timers fire on their own at a shortened interval, and
    // its clock and its waits are the board's, which moves on while the test
    // waits (settle). beforeConnection acts on the started window before the
    // worker reports the board.
    void buildRunning(bool arrayMode, const std::function<void(TL_PRINTER_CONFIG &)> &configure = {},
                      const std::function<void()> &beforeConnection = {})
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stCommonConfig.nArrayPrintMode = arrayMode ? 1 : 0;
        if (configure)
            configure(cfg);
        saveConfig(cfg);
        if (!handle)
            handle = openReady();
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        const QDateTime base = QDateTime::currentDateTime();
        window->setClock([base] { return base.addMSecs(qint64(tlsimNowMs())); });
        window->setDeviceSleep(boardSleep());
        for (const char *name : {"timer_checkDevice", "timer_action", "timer_stateCheck"})
            timer(name)->setInterval(kTimerMs);
        waitForStartup();
        if (beforeConnection)
            beforeConnection();
        QSignalSpy followUps(window.get(), &TrelvoPrinterClassic::sigConnectSuccessed);
        TLEvent::post(tlevent::ConnectStatus{handle, true});
        // Ready once the action tick has shown the idle board's buttons and the
        // connection's follow-ups have run. The board's clock stands still
        // from those on: what they start (a print) is the test's to follow.
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled() || !followUps.isEmpty(); }));
        ASSERT_TRUE(!followUps.isEmpty() || followUps.wait(window_start::kLimitMs))
            << "the connection's follow-ups did not run";
    }
    QTimer *timer(const char *name) const { return window->findChild<QTimer *>(QLatin1String(name)); }
    QToolButton *button(const char *name) const { return window->findChild<QToolButton *>(QLatin1String(name)); }
    // Waits while the board's clock moves on by step at each look.
    static bool settle(const std::function<bool()> &condition, double stepMs = 100)
    {
        return waitUntil([&] {
            tlsimAdvanceTime(stepMs);
            return condition();
        });
    }
    // A file added as the window's posted requests add one.
    void post(const QString &path)
    {
        const int before = window->taskTables().rowCount();
        TLEvent::post(tlevent::AddFile{path});
        ASSERT_TRUE(waitUntil([&] { return window->taskTables().rowCount() == before + 1; }));
    }
    QTableView *taskTable() const { return window->findChild<QTableView *>("tableView_task"); }
    QTableView *historyTable() const { return window->findChild<QTableView *>("tableView_historyTask"); }
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    QString prn(const QString &name)
    {
        const QString path = program + "/temp/" + name;
        EXPECT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
        made << path;
        return path;
    }
    static void closeBoxes()
    {
        while (TLDialog *box = openBox()) {
            box->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // An empty print hot folder below the program folder, watched in mode 1
    // through a marker file the configuration names.
    QString printHotFolder(const QString &name)
    {
        const QString hot = program + "/" + name;
        QDir(hot).removeRecursively();
        QDir().mkpath(hot);
        const QString marker = hot + "/marker.txt";
        EXPECT_TRUE(trelvo::test::writeFile(marker.toStdString(), "x"));
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stFunctionConfig.stAutoPrint.nAutoPrintMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cImageFilePath, marker);
        saveConfig(cfg);
        return hot;
    }
    // The window again, as the connection leaves it once it stands: its print
    // hot folder watched on the test's clock. Null when nothing is watched.
    AutoPrintMamager *watchHotFolders(QDateTime &clock)
    {
        reopenWindow();
        window->onConnectSuccessed();
        AutoPrintMamager *watcher = window->autoPrintWatcher();
        if (!watcher || !watcher->isWatching())
            return nullptr;
        watcher->setClock([&clock] { return clock; });
        return watcher;
    }
    // The RIP engine the program folder ships, for the window's own RIPs.
    void installRipEngine()
    {
        const QString rip = program + "/RIP/Rip.so";
        QDir(program).mkpath("RIP");
        if (!QFileInfo::exists(rip)) {
            ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", rip));
        }
    }
    QString state(int row) const { return window->taskTables().cellText(row, TaskTableModel::Status); }
    qint64 logSize() const { return QFileInfo(PrintLogFile::filePath(program)).size(); }
    // The serial line's command as the line hands its text to the window,
    // and the "data" of the answer the line sends back.
    QJsonObject serial(const char *name, const QJsonObject &data = {})
    {
        QSignalSpy replies(window.get(), &TrelvoPrinterClassic::sigSerialPortMessage);
        window->onSerialPortMessage(
            QString::fromUtf8(QJsonDocument(QJsonObject{{"command", QLatin1String(name)}, {"data", data}}).toJson()));
        for (const QList<QVariant> &r : replies) {
            const QJsonObject o = QJsonDocument::fromJson(r.at(0).toString().toUtf8()).object();
            if (o.value("command").toString() == QLatin1String(name))
                return o.value("data").toObject();
        }
        return {};
    }
    // The newest history record and print log record.
    TL_PRINT_TASK_EA lastHistory() const
    {
        TL_PRINT_TASK_EA t;
        std::memset(&t, 0, sizeof t);
        EXPECT_TRUE(window->historyTaskManager()->getTask(&t, 0));
        return t;
    }
    PrintLogRecord lastLog() const
    {
        PrintLogRecord r{};
        QFile f(PrintLogFile::filePath(program));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_GE(f.size(), qint64(sizeof r));
        f.seek(f.size() - qint64(sizeof r));
        f.read(reinterpret_cast<char *>(&r), sizeof r);
        return r;
    }
    // How often the board was given the named file to print.
    int sent(const char *name) const
    {
        return tlsimCountCommands(QByteArray("tlPrintSendTask file=").append(name).constData());
    }
    // The board prints to its end.
    static void printToEnd() { tlsimAdvanceTime(600000); }

    static constexpr int kTimerMs = 10;

    QString program;
    TLHANDLE handle = 0;
    QStringList made;
    std::unique_ptr<TrelvoPrinterClassic> window;
};
