// The cross-thread event: what a sender posts arrives on the GUI thread in
// order, with its values by position; the main window consumes its types.
#include "BoxOperator.h"
#include "DeviceFixture.h"
#include "PostedEvents.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

TEST(TLEvent, TypeAndCopiedData)
{
    TLEvent e(1041);
    EXPECT_EQ(static_cast<int>(e.type()), 1041);
    EXPECT_TRUE(e.data().isEmpty());
    QList<QVariant> values{QString("text"), 3};
    e.setData(values);
    values.clear();
    EXPECT_EQ(e.data().size(), 2);
    EXPECT_GT(static_cast<int>(e.type()), static_cast<int>(QEvent::User));
}

// Each row: a type and the values its sender puts, in their order.
TEST(TLEvent, PostedFromAWorkerThreadInOrderAndByPosition)
{
    const QList<QPair<int, QList<QVariant>>> table = {
        {1021, {QVariant::fromValue<qulonglong>(0x1234567890ULL), true}},
        {1022, {"Questions", "msg # with hash", "Cancel", "Continue", 7, 1101}},
        {1023, {2u}},
        {1024, {}},
        {1025, {"PAUSE"}},
        {1027, {"/data/a.prn"}},
        {1033, {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, "task-1"}},
        {1036, {true}},
        {1042, {"title", "message", "OK", true, "Cancel", false, 9000}},
        {1045, {12u}},
    };
    PostedEvents seen;
    QThread *sender = QThread::create([&] {
        for (const auto &row : table)
            TLEvent::post(row.first, row.second);
    });
    sender->start();
    ASSERT_TRUE(sender->wait(5000));
    delete sender;
    // Posted events wait for the GUI thread's loop.
    EXPECT_TRUE(seen.events.isEmpty());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(seen.events.size(), table.size());
    for (int i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].first);
        EXPECT_EQ(seen.events[i].first, table[i].first);
        EXPECT_EQ(seen.events[i].second, table[i].second);
    }
    EXPECT_EQ(static_cast<qint64>(seen.events[0].second[0].toLongLong()), 0x1234567890LL);
    EXPECT_EQ(seen.events[1].second[1].toString(), "msg # with hash");
}

class WindowFilterTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        seen = std::make_unique<PostedEvents>(); // before the window: sees what the window lets pass
        TrelvoPrinterClassic::setStartupDelayMs(30);
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        ASSERT_TRUE(window_start::started(*window));
    }
    void TearDown() override
    {
        window->close(); // as the program ends it: the overlay lets go of the window
        window.reset();
        seen.reset();
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    std::unique_ptr<PostedEvents> seen;
    std::unique_ptr<TrelvoPrinterClassic> window;
};

TEST_F(WindowFilterTest, TypesTheWindowConsumesAndPasses)
{
    struct Case
    {
        int type;
        QList<QVariant> data;
        bool consumed;
    };
    const Case cases[] = {
        {1022, {"Questions", "m", "", "Continue", 99, 1}, true},
        {1042, {"t", "m", "OK", false, "", false, 0}, true},
        {1032, {"source.tif"}, false}, // nobody acts on it
        {1036, {false}, false},        // for the message box, not the window
        {1041, {"text"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        seen->events.clear();
        Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
        op.arm();
        TLEvent::post(c.type, c.data);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(seen->events.isEmpty(), c.consumed);
        ASSERT_TRUE(waitUntil([] { return !TLDialog::isOpen(); }, 2000)); // the next case meets no box
    }
    // An event of the range that is not a TLEvent is left alone.
    QEvent plain(static_cast<QEvent::Type>(1022));
    EXPECT_FALSE(window->eventFilter(qApp, &plain));
}

} // namespace
