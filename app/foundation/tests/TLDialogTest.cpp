/*
 * Drives the program's message box through its buttons, its posted events and its static calls,
 * and checks the result, the layout and the record of open boxes. Modal boxes are operated from a
 * timer that fires inside their own event loop; the others stay open while the test goes on.
 * Posted events take effect only when the test processes events, and a closed box is destroyed
 * only when its deferred delete is sent, so the tests do both by hand. The open-box record is
 * shared by the whole process, which is why each test has to leave no box behind.
 */
#include "OwnUiStore.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Records the TLEvents posted to the application.
class EventRecorder : public QObject
{
public:
    // Installed on the application, the filter sees events for the objects of this thread as they
    // are delivered, not as they are posted, so a test must process events before it reads the
    // list. Qt drops the filter when the recorder is destroyed.
    EventRecorder() { qApp->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (auto *tl = dynamic_cast<TLEvent *>(e))
            events << qMakePair(static_cast<int>(tl->type()), tl->data());
        // Returning false lets the event travel on to its receiver, so recording does not change
        // what the box does.
        return false;
    }
    QList<QPair<int, QList<QVariant>>> events;
};

// Finds a box by its message, for tests with several open. Hidden boxes are passed over, since a
// closed one can still be listed until its deferred delete runs.
TLDialog *boxWithMessage(const QString &message)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<TLDialog *>(w))
            if (box->isVisible() && box->findChild<QLabel *>("label_message")->text() == message)
                return box;
    return nullptr;
}

// Returns the last visible box in Qt's window list. That list promises no opening order, so the
// answer is certain only while a single box is open; with none it is null.
TLDialog *openBox()
{
    TLDialog *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "TLDIGLOG" && w->isVisible())
            found = qobject_cast<TLDialog *>(w);
    return found;
}

// Looks through all levels below the box and gives null if no child has both this name and this
// type.
template <typename T>
T *child(TLDialog *box, const char *name)
{
    return box->findChild<T *>(name);
}

// Runs a modal box and acts on it from inside its event loop.
int runModal(int mode, const std::function<void(TLDialog *)> &act)
{
    // The timer cannot fire before an event loop runs, and the next one to run is the loop inside
    // showMessage. By then the box is on the screen, so act receives it and has to close it or see
    // that it closes itself, or this call never returns.
    QTimer::singleShot(0, [act] { act(openBox()); });
    return TLDialog::showMessage("Title", "Message", "OK", true, "Cancel", true, mode);
}

class TLDialogTest : public ::testing::Test
{
protected:
    // Has to run before the first box is made, as the tests read and change interface settings.
    static void SetUpTestSuite() { useOwnUiStore(); }
    void TearDown() override
    {
        // Also runs after a failed assertion, so a box left open cannot reach the next test. The
        // loop ends because closing hides a box and openBox skips hidden ones.
        while (TLDialog *box = openBox())
            box->onBtnCancleClicked();
        // No event loop runs beneath a test, so a deleteLater would stay pending; sending its
        // event here destroys the closed boxes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(TLDialogTest, ModalResultFollowsTheWayTheBoxCloses)
{
    // The two event rows close the box without a button: the posted flag becomes the result, true
    // giving 1 and false giving 0, the same as OK and Cancel.
    const std::pair<const char *, std::function<void(TLDialog *)>> ways[] = {
        {"ok", [](TLDialog *b) { child<QPushButton>(b, "btn_ok")->click(); }},
        {"cancel", [](TLDialog *b) { child<QPushButton>(b, "btn_cancel")->click(); }},
        {"close", [](TLDialog *b) { child<QPushButton>(b, "btn_close")->click(); }},
        {"event true", [](TLDialog *) { TLEvent::post(tlevent::CloseBox::kType, {true}); }},
        {"event false", [](TLDialog *) { TLEvent::post(tlevent::CloseBox::kType, {false}); }},
    };
    const int expected[] = {1, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(runModal(0, ways[i].second), expected[i]) << ways[i].first;
        // Whichever way it closed, the record must be empty again when the call returns, with mode
        // 0 standing for no box.
        EXPECT_FALSE(TLDialog::isOpen()) << ways[i].first;
        EXPECT_EQ(TLDialog::openMode(), 0) << ways[i].first;
    }
}

TEST_F(TLDialogTest, WaitBoxCountsDownAndConfirmsItself)
{
    QStringList labels;
    const int result = runModal(TLDialog::ModeWait, [&labels](TLDialog *b) {
        EXPECT_FALSE(child<QPushButton>(b, "btn_ok")->isVisible());
        EXPECT_FALSE(child<QPushButton>(b, "btn_close")->isVisible());
        auto *label = child<QLabel>(b, "label_message");
        // Qt runs slots in the order they were connected. The box connected its own first, so the
        // text read here is already the updated one and the first entry says 1 s. Using the box as
        // context ends the connection with it.
        QObject::connect(&*b->findChild<QTimer *>(), &QTimer::timeout, b,
                         [label, &labels] { labels << label->text(); });
        // Shortens the wait between ticks, so the thirteen steps do not take their real time.
        b->setCountdownInterval(1);
    });
    // Nobody clicks: 1 is the same result as OK, given by the box itself. The seconds shown go up,
    // from 1 to 13, one entry for each tick.
    EXPECT_EQ(result, 1);
    ASSERT_EQ(labels.size(), 13);
    EXPECT_EQ(labels.first(), "Message\n\n1 s");
    EXPECT_EQ(labels.last(), "Message\n\n13 s");
    EXPECT_FALSE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), 0);
}

TEST_F(TLDialogTest, NonModalBoxReturnsAtOnceAndIsRecorded)
{
    // With both flags false the call does not wait, unlike in runModal, where both are true. The 0
    // returned is therefore no answer from the user; the box is still open.
    EXPECT_EQ(TLDialog::showMessage("T", "M", "OK", false, "C", false, TLDialog::ModeUntilDone), 0);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), TLDialog::ModeUntilDone);
    EXPECT_FALSE(child<QPushButton>(box, "btn_ok")->isVisible());
    EXPECT_FALSE(child<QPushButton>(box, "btn_close")->isVisible());
    EXPECT_FALSE(child<QPushButton>(box, "btn_cancel")->isVisible());
    // The test screen gives a scale factor of 1, so the size is the unscaled one and a 14 pixel
    // token reads 14px. A token left in the sheet would mean it was set without being scaled.
    EXPECT_EQ(box->size(), QSize(300, 150));
    EXPECT_TRUE(box->styleSheet().contains("14px"));
    EXPECT_FALSE(box->styleSheet().contains("WSIZE_")) << box->styleSheet().toStdString();
    QTest::qWait(20);
    EXPECT_EQ(child<QLabel>(box, "label_message")->text(), "M"); // no countdown

    // 1041 with one element changes the text; with two it brings OK and close back.
    TLEvent::post(tlevent::SetBoxText::kType, {"first"});
    // The text event is only queued by post; the label changes when it is delivered here.
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(box, "label_message")->text(), "first");
    EXPECT_FALSE(child<QPushButton>(box, "btn_ok")->isVisible());
    TLEvent::post(tlevent::SetBoxText::kType, {"second", 1});
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(box, "label_message")->text(), "second");
    EXPECT_TRUE(child<QPushButton>(box, "btn_ok")->isVisible());
    EXPECT_TRUE(child<QPushButton>(box, "btn_close")->isVisible());
}

// The network panel's failure texts, as the panel shows them, the longest
// it has: at the scale of this screen they pass its width on one line.
const char kPutBackEnglish[] =
    "Set IP failed!\nip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8, "
    "169.254.7.7/16, 10.1.0.5/24, the default route via 10.1.0.2 (metric 0) in table 100, the default route via "
    "10.1.0.1 (metric 100) and the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)";
const char kNotPutBackChinese[] =
    "设置IP失败！\n命令 ip 失败，退出码 2；无法将网卡恢复为原来的设置；未能恢复：路由表 100 中的经 10.1.0.2 的默认路由"
    "（跃点数 0）、经 10.1.0.1 的默认路由（跃点数 100）和经 10.1.0.254 到 10.9.0.0/16 的路由（跃点数 0）";
const char kRefusedChinese[] =
    "设置IP失败！\n网卡 lo 有地址 10.0.0.1（对端 10.0.0.2/32）、经 10.1.0.254 到 10.9.0.0/16 的路由（跃点数 0）"
    "（标志 offload）和路由表 100 中的到 10.8.0.0/16 的多路径路由，修改失败时无法恢复，因此拒绝修改";

// Every line of the message fits the box and the box its screen: the label
// wide enough for its longest run, tall enough for its wrapped lines, the
// box and its buttons inside the screen's available room.
void expectFitsTheScreen(TLDialog *box, bool everyRunFits = true)
{
    // Measured on the screen the box is on, less the room taken by panels, since that may differ
    // from the primary screen.
    const QRect room = box->screen()->availableGeometry();
    auto *label = child<QLabel>(box, "label_message");
    EXPECT_LE(box->width(), room.width());
    EXPECT_TRUE(room.contains(box->frameGeometry())) << box->frameGeometry().width() << " wide";
    if (everyRunFits) {
        // For a wrapped label the minimum width is that of its longest unbreakable piece; anything
        // narrower would cut text off. Skipped for texts that are known not to fit.
        EXPECT_GE(label->width(), label->minimumSizeHint().width());
    }
    // The height needed depends on the width the label really got, as a narrower label wraps into
    // more lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        // A hidden button takes no part in the layout, so its position says nothing.
        if (!button->isVisible())
            continue;
        SCOPED_TRACE(button->objectName().toStdString());
        // The same button is checked in two coordinate systems: on the desktop against the screen,
        // then inside the box, where a button beyond the edge would be clipped.
        EXPECT_TRUE(room.contains(QRect(button->mapToGlobal(QPoint()), button->size())));
        EXPECT_TRUE(box->rect().contains(QRect(button->mapTo(box, QPoint()), button->size())));
    }
}

TEST_F(TLDialogTest, ALongMessageWrapsWithinTheScreenAndAShortOneKeepsTheScaledSize)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Sixty repeats of eleven characters give 660, far more than fits on one line.
    const QString longPath = "Failed to open file:D:" + QString("\\print jobs").repeated(60) + "\\a.prn";
    const struct
    {
        const char *what;
        QString message;
        bool wraps;
        // Rows that leave this out get true; only the long path sets it to false.
        bool everyRunFits = true;
    } rows[] = {
        {"short", "Set IP failed!", false},
        {"short, Chinese", "设置IP失败！", false},
        {"routes put back", kPutBackEnglish, true},
        {"routes not put back, Chinese", kNotPutBackChinese, true},
        {"a change refused, Chinese", kRefusedChinese, true},
        // Nothing breaks the path: it is cut at the box's edge.
        {"a Windows path wider than the screen", longPath, true, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString &message = r.message;
        TLDialog::showMessage("warning", message, "Yes", false, QString(), false, 0);
        TLDialog *box = openBox();
        ASSERT_NE(box, nullptr);
        // Lets the pending layout and resize events run, so the sizes measured below are final.
        QCoreApplication::processEvents();
        auto *label = child<QLabel>(box, "label_message");
        EXPECT_EQ(label->text(), message) << "the whole text";
        EXPECT_EQ(label->wordWrap(), r.wraps);
        if (r.wraps) {
            // A message that wraps gets the full available width, while a short one keeps 300 by
            // 150.
            EXPECT_EQ(box->width(), room.width()) << "as wide as the screen lets it be";
        } else {
            EXPECT_EQ(box->size(), QSize(300, 150));
        }
        expectFitsTheScreen(box, r.everyRunFits);
        box->onBtnOkClicked();
        // Destroys this round's box before the next one opens, so openBox cannot pick up the old
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A box open with a short text that a worker makes long grows within the
    // screen; the countdown's lines keep it there.
    TLDialog::showMessage("T", "Uploading", "OK", false, "", false, TLDialog::ModeUntilDone);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->size(), QSize(300, 150));
    // The second element brings the OK button back along with the new text, so the box has to find
    // room for both at once.
    TLEvent::post(tlevent::SetBoxText::kType, {QString::fromUtf8(kPutBackEnglish), 1});
    QCoreApplication::processEvents();
    EXPECT_EQ(child<QLabel>(box, "label_message")->text(), QString::fromUtf8(kPutBackEnglish));
    EXPECT_TRUE(child<QPushButton>(box, "btn_ok")->isVisible());
    {
        SCOPED_TRACE("made long");
        expectFitsTheScreen(box);
    }
    box->onBtnOkClicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TLDialog::showMessage("T", QString::fromUtf8(kNotPutBackChinese), "OK", false, "", false, TLDialog::ModeWait);
    box = openBox();
    ASSERT_NE(box, nullptr);
    box->setCountdownInterval(1);
    // qWaitFor runs the event loop, without which the countdown could not tick. The line breaks in
    // the ending matter: "11 s" also ends in "1 s", but not after two breaks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QLabel>(box, "label_message")->text().endsWith("\n\n1 s"); }));
    SCOPED_TRACE("counting down");
    expectFitsTheScreen(box);
}

TEST_F(TLDialogTest, SpecialModesPostTheirEvents)
{
    EventRecorder recorder;
    // Add-ink: OK posts the stop, Cancel does not.
    runModal(TLDialog::ModeAddInk, [](TLDialog *b) { child<QPushButton>(b, "btn_ok")->click(); });
    // Cancel closes the same kind of box, and the total must stay at one stop.
    runModal(TLDialog::ModeAddInk, [](TLDialog *b) { child<QPushButton>(b, "btn_cancel")->click(); });
    // A stop that is posted as the box closes may still be queued when showMessage returns.
    QCoreApplication::processEvents();
    int stops = 0;
    // Each comparison adds 0 or 1, so events of other types, or with another payload, are not
    // counted.
    for (const auto &e : recorder.events)
        stops += e.first == tlevent::AddInkStop::kType && e.second == QList<QVariant>{"stop"};
    EXPECT_EQ(stops, 1);

    // Z motor: Up and Down post one event each and the box stays.
    recorder.events.clear();
    // This box is not modal, so its buttons are clicked straight from the test. The size check
    // below needs the list cleared first.
    TLDialog::showMessage("T", "M", "OK", false, "", false, TLDialog::ModeZMotor);
    TLDialog *box = openBox();
    ASSERT_TRUE(child<QPushButton>(box, "btn_up")->isVisible());
    child<QPushButton>(box, "btn_up")->click();
    child<QPushButton>(box, "btn_down")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.events.size(), 2);
    // Both buttons post the same event type and only the flag tells them apart: true for Up, false
    // for Down.
    EXPECT_EQ(recorder.events[0].first, tlevent::ZMotorStep::kType);
    EXPECT_EQ(recorder.events[0].second, QList<QVariant>{true});
    EXPECT_EQ(recorder.events[1].second, QList<QVariant>{false});
    EXPECT_TRUE(box->isVisible());
    // Closed before the next box opens; otherwise openBox below could return this one, whose Up
    // and Down buttons are visible.
    box->onBtnCancleClicked();

    TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
    EXPECT_FALSE(child<QPushButton>(openBox(), "btn_up")->isVisible());
    EXPECT_FALSE(child<QPushButton>(openBox(), "btn_down")->isVisible());
}

TEST_F(TLDialogTest, WaitBoxSwallowsConfirmKeysEverywhere)
{
    // The field does not belong to the box, so a swallowed key shows that the box filters keys for
    // the whole application.
    QLineEdit edit;
    edit.show();
    TLDialog::showMessage("T", "M", "OK", false, "", false, TLDialog::ModeWait);
    QTest::keyClick(&edit, Qt::Key_A);
    QTest::keyClick(&edit, Qt::Key_Space);
    QTest::keyClick(&edit, Qt::Key_B);
    // The letters arrive and the Space between them does not, so only confirming keys are held
    // back. Once the box is gone, the same key types again.
    EXPECT_EQ(edit.text(), "ab");
    openBox()->onBtnCancleClicked();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(&edit, Qt::Key_Space);
    EXPECT_EQ(edit.text(), "ab ");
}

TEST_F(TLDialogTest, CloseEventReachesTheNewestBoxOnly)
{
    // The two modes differ, so the record shows which box is left: 0 while the second is newest,
    // 21 after it closes.
    TLDialog::showMessage("T", "first", "OK", false, "", false, 21);
    TLDialog::showMessage("T", "second", "OK", false, "", false, 0);
    EXPECT_EQ(TLDialog::openMode(), 0);
    TLEvent::post(tlevent::CloseBox::kType, {false});
    QCoreApplication::processEvents();
    // Sent after the close event has been handled, as it is the handling that schedules the
    // deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxWithMessage("second"), nullptr);
    EXPECT_NE(boxWithMessage("first"), nullptr);
    // The record names the box still open.
    EXPECT_TRUE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), 21);
    EXPECT_EQ(TLDialog::ownOpenMode(), 21);
}

// The boxes are kept in the order they opened, whatever order the
// application lists its windows in: the newest own box of a mode takes the
// text and the close meant for that mode, a device error recorded under the
// same number takes neither, and as each box closes the record names the
// newest one still open.
TEST_F(TLDialogTest, TheNewestOwnBoxOfAModeTakesItsTextAndItsClose)
{
    const int mode = TLDialog::ModeUntilDone;
    // QPointer turns null when its box is destroyed, so the loop below can test for deletion
    // without touching freed memory.
    QList<QPointer<TLDialog>> own;
    for (int i = 0; i < 8; ++i) {
        TLDialog::showMessage("T", QString::number(i), "OK", false, "", false, mode);
        own << TLDialog::openBoxes().last();
        ASSERT_EQ(child<QLabel>(own.last(), "label_message")->text(), QString::number(i));
    }
    // A plain message counts as a box in the record but not as an own one. Giving it the same mode
    // number checks that text and close are matched by kind as well as by number.
    TLDialog::showPlainMessage("Questions", "Device error", "Continue", true, "Cancel", false, mode);
    QPointer<TLDialog> error = TLDialog::openBoxes().last();
    // Works from the newest down. In the first round box 7 takes the text and closes while boxes 0
    // to 6 keep their numbers; in the next round box 6 is the newest, and so on until only the
    // error is left.
    for (int i = 7; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TLDialog::openMode(), mode);
        // The own mode is reported only when the newest box is an own one; older own boxes beneath
        // an error do not count.
        EXPECT_EQ(TLDialog::ownOpenMode(), 0) << "the device error is the newest";
        TLDialog::setTextIfOpen(mode, "newest");
        EXPECT_EQ(child<QLabel>(own[i], "label_message")->text(), "newest");
        TLDialog::cancelIfOpen(mode);
        // Deliver what the close posted first, then the deferred delete; only after both can the
        // pointer be null.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(own[i].isNull());
        for (int j = 0; j < i; ++j)
            EXPECT_EQ(child<QLabel>(own[j], "label_message")->text(), QString::number(j)) << j;
        ASSERT_FALSE(error.isNull());
        EXPECT_TRUE(error->isVisible());
    }
    // Closed below the error, they leave its record as it was.
    EXPECT_EQ(TLDialog::openBoxes(), QList<TLDialog *>{error.data()});
    EXPECT_EQ(TLDialog::openMode(), mode);
    child<QPushButton>(error, "btn_ok")->click();
    EXPECT_FALSE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), 0);

    // A box closing on top gives the record back to the one below it.
    TLDialog::showMessage("T", "cleaning", "OK", false, "", false, 21);
    // Here the numbers differ, so the record can be seen moving: 22 while the error is on top,
    // then 21 again once it closes.
    TLDialog::showPlainMessage("Questions", "Device error", "Continue", true, "Cancel", false, 22);
    EXPECT_EQ(TLDialog::openMode(), 22);
    EXPECT_EQ(TLDialog::ownOpenMode(), 0);
    child<QPushButton>(TLDialog::openBoxes().last(), "btn_ok")->click();
    EXPECT_TRUE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), 21);
    EXPECT_EQ(TLDialog::ownOpenMode(), 21);
}

TEST_F(TLDialogTest, StyleFollowsTheInterfaceModeAndFont)
{
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    // The settings object is shared with the other tests, so the old values are put back at the
    // end. The checks in between are EXPECTs, which carry on after a failure; an ASSERT would
    // return early and leave the changed values.
    const int oldMode = ui->uiShowMode();
    const QString oldFont = ui->font();
    ui->setFont("Noto Sans");
    // Mode 7 has no style and must give an empty sheet. Its colour is the empty string, which any
    // text contains, so for that row the emptiness check is the one that counts.
    const std::tuple<int, const char *, bool> modes[] = {
        {0, "#282828", true}, {1, "#ECECEC", true}, {2, "#AAD5FF", true}, {7, "", false},
    };
    for (const auto &[mode, colour, styled] : modes) {
        ui->setUiShowMode(mode);
        TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
        const QString style = openBox()->styleSheet();
        EXPECT_EQ(!style.isEmpty(), styled) << mode;
        EXPECT_TRUE(style.contains(colour)) << mode;
        EXPECT_EQ(style.contains("Noto Sans"), styled) << mode;
        // The configured font has to replace the sheet's SimSun everywhere, not merely be added
        // beside it.
        EXPECT_FALSE(style.contains("SimSun")) << mode;
        openBox()->onBtnCancleClicked();
        // The style is read when a box is made, so each mode gets a new box and the old one is
        // destroyed first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ui->setUiShowMode(oldMode);
    ui->setFont(oldFont);
}

} // namespace
