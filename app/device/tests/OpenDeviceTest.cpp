// The device-open worker against the simulated board: connect, loss and
// return with the debounce, and the configuration load.
#include "DeviceFixture.h"
#include "OpenDeviceControl.h"
#include "OpenDeviceManager.h"
#include "RecordText.h"
#include "TLEvent.h"
#include "TLEventTypes.h"

#include <QTest>

#include <functional>
#include <vector>

namespace {

// Steps the worker on the test's own thread with a fake clock. Time moves just when the worker
// sleeps, so debounce and retry times are exact and cost no real waiting.
class OpenDeviceTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        worker = std::make_unique<OpenDeviceManager>(nullptr, config());
        worker->setClock([this] { return now; });
        // A sleep moves the worker's clock and the board's time together, then runs the test's
        // hook. The hook can change the board between two attempts, at a point where the worker is
        // in the middle of a step.
        worker->setSleep([this](int ms) {
            now += ms;
            tlsimAdvanceTime(ms);
            if (onSleep)
                onSleep(ms);
        });
        QObject::connect(worker.get(), &OpenDeviceManager::sigConnectStatusChanged,
                         [this](qint64 h, bool c) { events.push_back({h, c}); });
        // Commands sent during the set-up are dropped, so the counts in the tests start with the
        // worker's first step.
        tlsimClearCommands();
    }

    struct Event
    {
        qint64 handle;
        bool connected;
        bool operator==(const Event &o) const { return handle == o.handle && connected == o.connected; }
    };

    // Steps until the fake clock has moved on by ms.
    void runFor(qint64 ms)
    {
        // The loop ends only because a step sleeps and so moves the clock. The last step may run
        // past the end, and a failed assertion leaves this helper but not the calling test.
        const qint64 end = now + ms;
        while (now < end)
            ASSERT_TRUE(worker->step());
    }

    std::unique_ptr<OpenDeviceManager> worker;
    std::vector<Event> events;
    qint64 now = 1000000;
    std::function<void(int)> onSleep;
};

// A device that is present at the start gives exactly one event, and further steps with a valid
// handle neither repeat it nor open the device again.
TEST_F(OpenDeviceTest, PresentDeviceConnectsAtOnce)
{
    ASSERT_TRUE(worker->step());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].handle, 0);
    EXPECT_TRUE(events[0].connected);
    EXPECT_EQ(worker->handle(), events[0].handle);
    EXPECT_EQ(tlsimCountCommands("tlOpenAll"), 1);
    EXPECT_TRUE(log().contains(QString("device opened, handle=%1, retries=0").arg(events[0].handle)));
    runFor(5000); // watching a valid handle: nothing more
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(tlsimCountCommands("tlOpenAll"), 1);
}

TEST_F(OpenDeviceTest, DeviceConnectedLaterIsRetried)
{
    tlsimSetFault("open_fails", true);
    int retries = 0;
    onSleep = [&](int ms) {
        // Counts just the 500 ms sleeps, which are the waits between attempts. The third one
        // clears the fault, so the next attempt succeeds, all within the single step below.
        if (ms == 500 && ++retries == 3)
            tlsimSetFault("open_fails", false);
    };
    ASSERT_TRUE(worker->step());
    ASSERT_EQ(events.size(), 1u);
    const QString records = log();
    EXPECT_TRUE(records.contains("tlOpenAll failed (code=11), retry 1 in 500ms"));
    EXPECT_TRUE(records.contains("tlOpenAll failed (code=11), retry 3 in 500ms"));
    EXPECT_FALSE(records.contains("retry 4 in"));
    EXPECT_TRUE(records.contains("retries=3"));
}

// One failing check starts the debounce and the next good one cancels it. No event is sent, so the
// rest of the program does not notice the short dropout.
TEST_F(OpenDeviceTest, OneFailingCheckIsDebounced)
{
    ASSERT_TRUE(worker->step());
    tlsimSetPlugged(nullptr, false);
    ASSERT_TRUE(worker->step());
    tlsimSetPlugged(nullptr, true);
    ASSERT_TRUE(worker->step());
    EXPECT_EQ(events.size(), 1u);
    const QString records = log();
    EXPECT_EQ(records.count("device invalid detected, start debounce (1000ms)"), 1);
    EXPECT_EQ(records.count("device valid again within debounce window, debounce cancelled"), 1);
}

// With checks 500 ms apart, the loss is reported on the third failing one, when the full 1000 ms
// have passed. The return is reported on the first good check, without a debounce.
TEST_F(OpenDeviceTest, LossConfirmedAfterTheDebounceThenReturn)
{
    ASSERT_TRUE(worker->step());
    const qint64 h = events[0].handle;
    tlsimSetPlugged(nullptr, false);
    ASSERT_TRUE(worker->step()); // first failing check
    ASSERT_TRUE(worker->step()); // 500 ms later
    EXPECT_EQ(events.size(), 1u);
    ASSERT_TRUE(worker->step()); // 1000 ms after the first failing check
    ASSERT_EQ(events.size(), 2u);
    // The loss is reported with the handle that was lost, not with 0, so a receiver can tell which
    // device is meant.
    EXPECT_EQ(events[1], (Event{h, false}));
    EXPECT_TRUE(log().contains(QString("device disconnected (debounce confirmed), handle=%1").arg(h)));

    runFor(5000); // silence while it stays away
    EXPECT_EQ(events.size(), 2u);

    tlsimSetPlugged(nullptr, true);
    ASSERT_TRUE(worker->step());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (Event{h, true})); // the same handle, never reopened
    EXPECT_EQ(tlsimCountCommands("tlOpenAll"), 1);
    EXPECT_TRUE(log().contains(QString("device connected, handle=%1").arg(h)));
}

TEST_F(OpenDeviceTest, ConfigurationLoadWithoutStoredConfiguration)
{
    // This setting makes the worker load the configuration before the normal opening; the tests
    // without it see no such step.
    config()->setLoadConfigSel(2);
    TL_PRINTER_CONFIG cfg = readConfig();
    RecordText::write(cfg.stUiConfig.szName, "from_board.xml");
    saveConfig(cfg);

    ASSERT_TRUE(worker->step());
    // The board is opened twice, once for the load and once for use, but just one connection is
    // announced.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].connected);
    const QString records = log();
    EXPECT_TRUE(records.contains("config-load device opened"));
    EXPECT_TRUE(records.contains("Online load board failed"));
    EXPECT_TRUE(records.contains("Backup local config succeeded!"));
    // With nothing stored on the board, the name in the local record decides the path, and the
    // local configuration is backed up to the board.
    EXPECT_EQ(config()->path(), "from_board.xml");
    EXPECT_EQ(tlsimCountCommands("tlOpenAll"), 2);
    TL_PRINTER_CONFIG stored;
    EXPECT_EQ(tlsimReadStoredConfig(nullptr, &stored), 0); // the local configuration went to the board
}

// The stored and the local record get different names, so the final path shows which one won.
TEST_F(OpenDeviceTest, ConfigurationLoadFromTheBoard)
{
    TLHANDLE h = openReady();
    TL_PRINTER_CONFIG cfg = readConfig();
    RecordText::write(cfg.stUiConfig.szName, "stored.xml");
    saveConfig(cfg);
    // Puts the record on the board while it still carries stored.xml; the local copy is renamed
    // only afterwards.
    ASSERT_EQ(tlBackupCfgPara(h, nullptr), 0);
    RecordText::write(cfg.stUiConfig.szName, "local.xml");
    saveConfig(cfg);
    // Closes the device opened for the preparation, so the worker begins with its own opening.
    tlCloseAll();
    config()->setLoadConfigSel(2);

    ASSERT_TRUE(worker->step());
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(log().contains("Online load board failed"));
    EXPECT_FALSE(log().contains("Backup local config"));
    EXPECT_EQ(config()->path(), "stored.xml");
}

// The name comes from the record and is used as a path, so one with directory parts is refused.
// The path then stays at the default, and the device is opened all the same.
TEST_F(OpenDeviceTest, ConfigurationNameMustBeAPlainFileName)
{
    config()->setLoadConfigSel(2);
    TL_PRINTER_CONFIG cfg = readConfig();
    RecordText::write(cfg.stUiConfig.szName, "../../System/DeviceConfig.ini");
    saveConfig(cfg);
    ASSERT_TRUE(worker->step());
    EXPECT_EQ(events.size(), 1u); // opened all the same
    EXPECT_EQ(config()->path(), "trelvo_default.xml");
    EXPECT_TRUE(log().contains("refused file name from the board: ../../System/DeviceConfig.ini"));
}

// With the fault left on, the open loop has no other way out. The stop is requested from inside
// the fourth sleep, as work keeps this thread busy until it returns.
TEST_F(OpenDeviceTest, StopEndsTheOpenLoop)
{
    tlsimSetFault("open_fails", true);
    int retries = 0;
    onSleep = [&](int) {
        if (++retries == 4)
            worker->stopWork();
    };
    worker->work(); // returns once the stop flag is seen
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(worker->handle(), 0);
}

// Records the type-1021 events that reach the application.
class ConnectEvents : public QObject
{
public:
    // As an application filter this runs on the GUI thread, whichever thread posted the event, so
    // the list needs no lock.
    ConnectEvents() { qApp->installEventFilter(this); }
    ~ConnectEvents() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == tlevent::ConnectStatus::kType)
            if (auto *tl = dynamic_cast<TLEvent *>(e))
                events << tl->data();
        return false;
    }
    QList<QList<QVariant>> events;
};

// Uses the real thread and the real clock, unlike the tests above, and checks that loss and return
// arrive as posted events with the same handle.
TEST_F(OpenDeviceTest, ControllerPostsConnectionEventsFromItsThread)
{
    ConnectEvents seen;
    auto control = std::make_unique<OpenDeviceControl>(nullptr, config());
    OpenDeviceManager::Timing fast;
    // Short times keep the test quick, with the debounce still several checks long. They are set
    // before start, so the thread does not read them while they change.
    fast.beforeOpenMs = fast.retryMs = fast.watchMs = 2;
    fast.debounceMs = 10;
    control->worker()->setTiming(fast);
    control->start();
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 1; }));
    // The handle travels in the event as an unsigned 64-bit value and is converted back for the
    // comparison.
    const qint64 h = static_cast<qint64>(seen.events[0].value(0).toULongLong());
    EXPECT_NE(h, 0);
    EXPECT_TRUE(seen.events[0].value(1).toBool());

    tlsimSetPlugged(nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 2; }));
    EXPECT_EQ(static_cast<qint64>(seen.events[1].value(0).toULongLong()), h);
    EXPECT_FALSE(seen.events[1].value(1).toBool());
    tlsimSetPlugged(nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return seen.events.size() == 3; }));
    EXPECT_TRUE(seen.events[2].value(1).toBool());
    control.reset(); // stops the loop and ends the thread
}

} // namespace
