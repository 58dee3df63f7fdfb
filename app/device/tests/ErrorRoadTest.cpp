// Device errors: raised on the simulated board, shown in the message box,
// answered by hand or by the worker.
#include "BoxOperator.h"
#include "DeviceErrorDialog.h"
#include "DeviceFixture.h"
#include "TLDialog.h"
#include "TLErrorMsgWork.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <thread>

namespace {

// Records the TLEvents posted to the application.
class EventRecorder : public QObject
{
public:
    // Installed on the application object, the filter sees events when they are delivered, not
    // when they are posted. A posted TLEvent therefore stays unrecorded until sendPostedEvents or
    // a running event loop hands it out.
    explicit EventRecorder(int type)
        : m_type(type)
    {
        qApp->installEventFilter(this);
    }
    ~EventRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == m_type)
            if (auto *tl = dynamic_cast<TLEvent *>(e))
                events << tl->data();
        // Returning false lets the event go on to its receiver, so a recorder can watch while a
        // dialog or window still reacts.
        return false;
    }
    // One entry for each matching event, in delivery order; the inner list holds the values the
    // event carried.
    QList<QList<QVariant>> events;

private:
    int m_type;
};

// Drives the worker by hand on the test's own thread. One call of checkInterface is one poll, so
// the tests count polls instead of waiting for time to pass.
class ErrorWorkerTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The empty function takes the place of the worker's sleep, so a poll does not hold up the
        // test in real time.
        worker.setSleep([](int) {});
        h = openReady();
    }

    // The worker's poll and the GUI thread's delivery of what it posted.
    QList<QVariant> pollAndTake()
    {
        // The recorder has to exist before the events are sent. It goes out of scope with this
        // call, so it reports just what was delivered during it.
        EventRecorder posted(tlevent::DeviceError::kType);
        worker.checkInterface();
        QCoreApplication::sendPostedEvents();
        // value(0) yields an empty list when nothing was delivered, where events[0] would be out
        // of range. Tests that index into the result count on an error having been pushed before.
        return posted.events.value(0);
    }

    TLErrorMsgWork worker;
    TLHANDLE h = 0;
};

TEST_F(ErrorWorkerTest, NothingPendingPostsNothing)
{
    // The queue is flushed before the check below, since an event that was posted but not yet
    // delivered would look the same as none.
    EventRecorder posted(tlevent::DeviceError::kType);
    worker.checkInterface();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(posted.events.isEmpty());
    EXPECT_FALSE(log().contains("sdk error info:"));
}

// Follows one error from the board into the event: title, message, first button, second button,
// index and code, in that order. The dialog's handle takes the same six values in the same order.
TEST_F(ErrorWorkerTest, AnErrorBecomesOneEventWithSixValues)
{
    // The returned index identifies this error on the board. It comes back as the fifth value of
    // the event and is the key for reading the answer with tlsimErrorAnswer.
    const int index = tlsimPushError(1101, "Raster error", "Cancel", "Continue");
    const QList<QVariant> data = pollAndTake();
    ASSERT_EQ(data.size(), 6);
    EXPECT_EQ(data[0].toString(), "Questions");
    EXPECT_EQ(data[1].toString(), "Raster error");
    EXPECT_EQ(data[2].toString(), "Cancel");
    EXPECT_EQ(data[3].toString(), "Continue");
    EXPECT_EQ(data[4].toInt(), index);
    EXPECT_EQ(data[5].toInt(), 1101);
    // The flag goes up with the posting and stays up until the error is answered, by the dialog or
    // by the worker itself.
    EXPECT_TRUE(worker.isErrorPosted());
    // errorInfo joins index, code and message with '#', while the log record below puts the four
    // texts first and the index and code last.
    EXPECT_EQ(TLErrorMsgWork::errorInfo(), QString("%1#1101#Raster error").arg(index));
    EXPECT_TRUE(log().contains(QString("sdk error info:Questions#Raster error#Cancel#Continue#%1#1101").arg(index)));
}

// Runs the same error through five ways of answering. Each round pushes a new error, polls it out,
// and lets the armed operator act while handle is still busy with the box.
TEST_F(ErrorWorkerTest, AnsweredByHand)
{
    struct Case
    {
        const char *what;
        std::function<void(TLDialog *)> act;
        int answer;
    };
    // The close button counts as Cancel, and event 1036 answers without a click: true stands for
    // Continue, false for Cancel.
    const Case cases[] = {
        {"Continue", [](TLDialog *b) { click(b, "btn_ok"); }, TL_ERROR_ANSWER_CONTINUE},
        {"Cancel", [](TLDialog *b) { click(b, "btn_cancel"); }, TL_ERROR_ANSWER_CANCEL},
        {"close button", [](TLDialog *b) { click(b, "btn_close"); }, TL_ERROR_ANSWER_CANCEL},
        {"remote accept", [](TLDialog *) { TLEvent::post(1036, {true}); }, TL_ERROR_ANSWER_CONTINUE},
        {"remote cancel", [](TLDialog *) { TLEvent::post(1036, {false}); }, TL_ERROR_ANSWER_CANCEL},
    };
    DeviceErrorDialog dialog(&worker);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int index = tlsimPushError(9000, "Print stop crash", "Cancel", "Continue");
        const QList<QVariant> d = pollAndTake();
        Operator op{c.act};
        int codeWhileOpen = -1;
        // The case's action is wrapped so that currentCode is read while the box is still open;
        // after the action the dialog may already have reset it.
        op.act = [&](TLDialog *b) {
            codeWhileOpen = dialog.currentCode();
            c.act(b);
        };
        // Arming must come before handle, because handle returns only with the answer and nothing
        // after it could press a button in time.
        op.arm();
        EXPECT_EQ(dialog.handle(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toString(), d[4].toInt(),
                                d[5].toInt()),
                  c.answer);
        // The value returned to the caller and the answer the board received are checked
        // separately, since either could be wrong alone.
        EXPECT_EQ(tlsimErrorAnswer(index), c.answer);
        // Recorded under its code, but code 9000 does not make a
        // self-confirming wait box without buttons.
        EXPECT_EQ(op.modeSeen, 9000);
        EXPECT_TRUE(op.okShown);
        EXPECT_TRUE(op.cancelShown);
        EXPECT_EQ(codeWhileOpen, 9000);
        // The code is 9000 while the box is up and 0 again afterwards, so 0 means that no device
        // error is being shown.
        EXPECT_EQ(dialog.currentCode(), 0);
        EXPECT_FALSE(worker.isErrorPosted());
    }
    EXPECT_TRUE(log().contains("show sdk error,code:9000,msg:Print stop crash"));
    EXPECT_TRUE(log().contains("set sdk error,code:9000,msg:Print stop crash,value:2"));
}

// An empty first button text takes Cancel out of the box, leaving the operator one way to answer.
TEST_F(ErrorWorkerTest, NoFirstButtonTextMeansNoCancel)
{
    tlsimPushError(1200, "Waste ink full", "", "Ok");
    const QList<QVariant> d = pollAndTake();
    DeviceErrorDialog dialog(&worker);
    Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
    op.arm();
    dialog.handle(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toString(), d[4].toInt(), d[5].toInt());
    EXPECT_FALSE(op.cancelShown);
}

// A continued print error must run the callback before the board gets its answer. Reading the
// answer inside the callback shows the order: 0 there, Continue once handle has returned.
TEST_F(ErrorWorkerTest, ContinuedPrintErrorHoldsBackTheEndDetectionFirst)
{
    const int index = tlsimPushError(1004, "Print stop lack paper", "Cancel", "Continue");
    const QList<QVariant> d = pollAndTake();
    DeviceErrorDialog dialog(&worker);
    // Starts at -1 rather than 0, so a callback that did not run cannot pass for one that ran
    // before the answer.
    int answerWhenCalled = -1;
    dialog.setOnPrintContinued([&] { answerWhenCalled = tlsimErrorAnswer(index); });
    Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
    op.arm();
    dialog.handle(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toString(), d[4].toInt(), d[5].toInt());
    EXPECT_EQ(answerWhenCalled, 0); // before the answer went to the board
    EXPECT_EQ(tlsimErrorAnswer(index), TL_ERROR_ANSWER_CONTINUE);
}

// Covers the race between a slow GUI thread and the worker. After too many idle polls the worker
// answers Cancel itself, and the event still in the queue must then lead to a notice and not to a
// second answer.
TEST_F(ErrorWorkerTest, ErrorNotTakenInTimeIsAnsweredOnceByTheWorker)
{
    const int index = tlsimPushError(1101, "Raster error", "Cancel", "Continue");
    EventRecorder posted(tlevent::DeviceError::kType);
    worker.checkInterface(); // posted, but the GUI thread is busy
    // The first poll posted the error, and these kIdleLimit polls find it unanswered. Reaching the
    // limit is still allowed; the poll after it triggers the worker's answer.
    for (int i = 0; i < TLErrorMsgWork::kIdleLimit; ++i)
        worker.checkInterface();
    EXPECT_EQ(tlsimErrorAnswer(index), 0);
    worker.checkInterface(); // the sixth idle poll
    EXPECT_EQ(tlsimErrorAnswer(index), TL_ERROR_ANSWER_CANCEL);
    // With the worker's answer the error counts as settled, which is how the late dialog can tell
    // that there is nothing left to ask.
    EXPECT_FALSE(worker.isErrorPosted());

    // The GUI gets to it later: the operator sees it, nothing is asked or answered again.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(posted.events.size(), 1);
    const QList<QVariant> d = posted.events[0];
    DeviceErrorDialog dialog(&worker);
    // Empties the command list after the worker's own answer, so the count further down covers
    // just what the dialog and the click send.
    tlsimClearCommands();
    // 0 means no answer was given here. The call comes back with the box still open, so the test
    // can fetch the box and click it itself.
    EXPECT_EQ(dialog.handle(d[0].toString(), d[1].toString(), d[2].toString(), d[3].toString(), d[4].toInt(),
                            d[5].toInt()),
              0);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    // Cancel is hidden because the choice has already been made; the remaining button just
    // dismisses the notice.
    EXPECT_TRUE(box->findChild<QPushButton *>("btn_cancel")->isHidden());
    click(box, "btn_ok");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tlsimCountCommands("tlSetErrorInfoVaule"), 0);
    EXPECT_TRUE(log().contains("sdk error already answered by the worker"));
}

// Two errors overlap, and each must get its full waiting time. With one shared count the second
// error would be answered too early, on the strength of polls that passed before it was raised.
TEST_F(ErrorWorkerTest, EachErrorHasItsOwnIdleCount)
{
    const int first = tlsimPushError(1, "first", "Cancel", "Continue");
    worker.checkInterface();
    for (int i = 0; i < 3; ++i)
        worker.checkInterface();
    const int second = tlsimPushError(2, "second", "Cancel", "Continue");
    worker.checkInterface();
    // The first error has had three idle polls before the second came and gets three more here,
    // six in all and one past the limit. The second stands at three.
    for (int i = 0; i < 3; ++i)
        worker.checkInterface();
    EXPECT_EQ(tlsimErrorAnswer(first), TL_ERROR_ANSWER_CANCEL); // its sixth idle poll
    EXPECT_EQ(tlsimErrorAnswer(second), 0);                     // only three of its own
    // Three more polls bring the second error to six as well, so it is now answered in its turn.
    for (int i = 0; i < 3; ++i)
        worker.checkInterface();
    EXPECT_EQ(tlsimErrorAnswer(second), TL_ERROR_ANSWER_CANCEL);
    // The posted events were not delivered in this test. Removing them keeps them from reaching a
    // recorder or window of a later test.
    QCoreApplication::removePostedEvents(qApp);
}

// The main window: the event filter, the worker's own thread and the box.
class ErrorWindowTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // The delay is a static setting that outlives the window, so it has to be set before the
        // window is built and put back in TearDown.
        TrelvoPrinterClassic::setStartupDelayMs(30);
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        ASSERT_TRUE(window_start::started(*window));
    }
    void TearDown() override
    {
        window->close(); // as the program ends it: the overlay lets go of the window
        // The window is destroyed before the base fixture is torn down, so it does not outlive the
        // surroundings the fixture provides.
        window.reset();
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    std::unique_ptr<TrelvoPrinterClassic> window;
};

// Takes the whole way from the board through the worker's thread to the box and back. The box
// needs this thread's event loop, which first runs in waitUntil, so arming after the push is still
// in time.
TEST_F(ErrorWindowTest, RaisedOnTheBoardShownAndAnswered)
{
    openReady();
    const int index = tlsimPushError(1101, "Communication disconnect", "Cancel", "Continue");
    Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
    op.arm();
    // The worker's loop starts with siginited and polls on its own thread.
    ASSERT_TRUE(waitUntil([&] { return tlsimErrorAnswer(index) != 0; }));
    EXPECT_EQ(tlsimErrorAnswer(index), TL_ERROR_ANSWER_CONTINUE);
    EXPECT_EQ(op.messageSeen, "Communication disconnect");
    // Answering an error does not end the worker's loop; it goes on polling for the next one.
    EXPECT_TRUE(window->errorWorker()->isWorking());
    EXPECT_EQ(window->currentDeviceErrorCode(), 0);
}

// The texts contain '#', the character that separates the fields in the log record. Because the
// event carries a list of values, the message must arrive whole and the index and code must stay
// in place.
TEST_F(ErrorWindowTest, HashInAMessageShiftsNoField)
{
    openReady();
    Operator op{[](TLDialog *b) { click(b, "btn_cancel"); }};
    op.arm();
    // This index is made up by the test and belongs to no error pushed to the board, so the answer
    // is checked in the log.
    const int index = 4242;
    TLEvent::post(1022, {"Questions", "Head #3 # too hot", "Cancel#x", "Continue", index, 1300});
    ASSERT_TRUE(waitUntil([&] { return !op.messageSeen.isEmpty(); }));
    EXPECT_EQ(op.messageSeen, "Head #3 # too hot");
    // The message is seen while the box is still up, and the answer is logged after the click, so
    // the record needs a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return log().contains("set sdk error,code:1300"); }));
    EXPECT_TRUE(log().contains(QString("value:1,nItem:%1").arg(index)));
}

TEST_F(ErrorWindowTest, MissingSpecialPrnIsShownAndKeepsTheData)
{
    // Compared again at the end: a failed load returns 0 but must leave the mask data already held
    // as it was.
    const int before = window->specialPrn().size();
    Operator op{[](TLDialog *b) { click(b, "btn_ok"); }};
    op.arm();
    EXPECT_EQ(window->loadSpecialPrn(987654), 0);
    ASSERT_TRUE(waitUntil([&] { return !op.messageSeen.isEmpty(); }));
    EXPECT_EQ(op.messageSeen, "Failed to open special prn file!");
    EXPECT_FALSE(op.cancelShown);
    EXPECT_EQ(window->specialPrn().size(), before);
}

// The vertical cut may load the mask on a pool thread: the box is made on the
// GUI thread once it runs its events, never on the worker.
TEST_F(ErrorWindowTest, MissingSpecialPrnOnAWorkerIsShownByTheGuiThread)
{
    // Boxes waiting for deferred deletion still appear in allWidgets. Deleting them first keeps
    // them from distorting the comparison below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // boxes of earlier tests
    const int widgetsBefore = QApplication::allWidgets().size();
    int size = -1;
    std::thread worker([&] { size = window->loadSpecialPrn(987654); });
    // This thread runs no events while it waits here, so a load that waited for the GUI thread
    // would hang. After the join, size can be read without a lock.
    worker.join();
    EXPECT_EQ(size, 0);
    // An unchanged widget count and no open box show that the load merely left a request behind;
    // the box appears once waitUntil runs the events.
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(openBox(), nullptr);

    QThread *boxThread = nullptr;
    Operator op{[&](TLDialog *b) {
        boxThread = b->thread();
        click(b, "btn_ok");
    }};
    op.arm();
    ASSERT_TRUE(waitUntil([&] { return !op.messageSeen.isEmpty(); }));
    EXPECT_EQ(op.messageSeen, "Failed to open special prn file!");
    EXPECT_EQ(op.modeSeen, 0);
    EXPECT_FALSE(op.cancelShown);
    EXPECT_EQ(boxThread, qApp->thread());
}

// cancelDialog takes the mode it is meant for and returns the mode of the box that is open. With a
// different mode the box stays, so one part of the program cannot close a box belonging to
// another.
TEST_F(ErrorWindowTest, CancelDialogClosesOnlyItsOwnBox)
{
    TLDialog::showMessage("t", "wait", "OK", false, "", false, TLDialog::ModeUntilDone);
    // QPointer turns null if the box is deleted, so no dangling pointer is left after the box has
    // closed.
    QPointer<TLDialog> box = openBox();
    ASSERT_TRUE(box);
    bool cancelled = false;
    QObject::connect(box, &TLDialog::sigCancle, [&] { cancelled = true; });
    EXPECT_EQ(TrelvoPrinterClassic::cancelDialog(TLDialog::ModeWait), TLDialog::ModeUntilDone);
    // Delivers whatever is queued before checking, since a close request still waiting in the
    // queue would otherwise go unnoticed.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(TLDialog::isOpen());
    EXPECT_EQ(TrelvoPrinterClassic::cancelDialog(TLDialog::ModeUntilDone), TLDialog::ModeUntilDone);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(TLDialog::isOpen());
}

} // namespace
