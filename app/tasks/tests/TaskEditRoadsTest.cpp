// A task changed by the print road while the advanced task settings show a
// copy of it: the print that ends meanwhile sends the next task of the list
// (clearing its resume data, giving it the other of two stations) or removes
// it, and Ok then stores the window's own fields onto the task as the list
// holds it, or says it is gone. Read back from the task list and from what the
// board is sent next. The window runs with its own timers on the simulated
// board.
#include "AdvancedTaskSetWidget.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "WidgetDriver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace {

class TaskEditRoadsTest : public PrintRoadWindowFixture
{
protected:
    QModelIndex row(int r) const { return taskTable()->model()->index(r, 1); }
    QString idAt(int r) const { return window->taskTables().taskIdAt(r); }
    TL_PRINT_TASK listed(const QString &id) const
    {
        TL_PRINT_TASK_EA task;
        std::memset(&task, 0, sizeof task);
        EXPECT_TRUE(window->printTaskManager()->getTask(&task, id)) << id.toStdString();
        return task.stTask;
    }
    static TL_PRINT_TASK lastSent()
    {
        TL_PRINT_TASK task{};
        EXPECT_EQ(tlsimGetLastTask(nullptr, &task), 0);
        return task;
    }
    void print() { QTest::mouseClick(button("tbtn_print"), Qt::LeftButton); }
    void waitIdle() { ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); })); }

    // The first row printed; while it prints, the advanced task settings of
    // the second row opened, the operator giving that task its own channels
    // with a white multiple of 3.
    AdvancedTaskSetWidget *printFirstAndOpenSecond()
    {
        driver::click(taskTable(), row(0));
        print();
        if (!window->isPrintFlg())
            return nullptr;
        driver::click(taskTable(), row(1));
        QTest::mouseClick(window->findChild<QPushButton *>("btn_singleTaskSet"), Qt::LeftButton);
        AdvancedTaskSetWidget *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<AdvancedTaskSetWidget *>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return nullptr;
        driver::tick(dialog->findChild<QGroupBox *>("groupBox_ChannelEnable"));
        driver::type(dialog->findChild<QLineEdit *>("lineEdit_whiteInkCount"), "3");
        return dialog;
    }
    static void ok(AdvancedTaskSetWidget *dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>("btn_confirm"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A print cut by a power loss, the program started again in array mode
    // with a task added before the connection, and the operator taking the
    // offer to resume: the resumed task's id, second in the list.
    QString resumedTask(int *pass)
    {
        buildRunning(false);
        post(prn("long.prn"));
        driver::click(taskTable(), row(0));
        EXPECT_EQ(tlsimSetFault("power_loss", true), 0);
        print();
        LastPrintFile last;
        QString error;
        const bool cut = settle([&] {
            return LastPrintFile::read(LastPrintFile::filePath(program), &last, &error) == LastPrintFile::Read
                   && last.offersResume() && last.passNum > 0;
        });
        EXPECT_EQ(tlsimSetFault("power_loss", false), 0);
        if (!cut)
            return QString();
        *pass = last.passNum;
        Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
        yes.arm();
        window.reset();
        buildRunning(true, [](TL_PRINTER_CONFIG &cfg) {
            cfg.stFunctionConfig.stPowerOffContinuePrint.nContinuePrintMode = 1;
        });
        post(prn("before.prn"));
        window->onConnectSuccessed();
        EXPECT_EQ(yes.messageSeen, "Is continue print last file?");
        const QString id = window->lastCreatedTaskId();
        EXPECT_EQ(window->taskTables().rowOfTask(id), 1);
        return id;
    }
};

} // namespace

TEST_F(TaskEditRoadsTest, TheAdvancedSettingsOkLeavesTheResumeDataThePrintCleared)
{
    int pass = 0;
    const QString id = resumedTask(&pass);
    ASSERT_EQ(window->taskTables().rowOfTask(id), 1);
    ASSERT_EQ(listed(id).nResumePassNum, pass);
    AdvancedTaskSetWidget *dialog = printFirstAndOpenSecond();
    ASSERT_NE(dialog, nullptr);

    // The first print ends; the resumed task is sent with its resume once,
    // and the list's copy loses it.
    tlsimClearCommands();
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=long.prn") == 1; }));
    EXPECT_EQ(lastSent().nResumePassNum, pass);
    EXPECT_EQ(listed(id).nResumePassNum, 0);

    ok(dialog);
    const TL_PRINT_TASK stored = listed(id);
    EXPECT_EQ(stored.nResumePassNum, 0);
    EXPECT_EQ(stored.fPrintDoneNum, 0.0f);
    EXPECT_TRUE(stored.bChannelInTask);
    EXPECT_EQ(stored.nMultyWhiteInk, 3);

    // Printed again, it starts from the beginning, with the window's multiple.
    waitIdle();
    driver::click(taskTable(), row(1));
    print();
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=long.prn"), 2);
    EXPECT_EQ(lastSent().nResumePassNum, 0);
    EXPECT_EQ(lastSent().nMultyWhiteInk, 3);
}

TEST_F(TaskEditRoadsTest, TheAdvancedSettingsOkLeavesTheStationTheAlternationGaveTheTask)
{
    buildRunning(true, [](TL_PRINTER_CONFIG &cfg) {
        cfg.stUiConfig.nXMarginShowMode = cfg.stUiConfig.nYMarginShowMode = 2;
        cfg.stCommonConfig.stMarginConfig.nPrintStation = 0;
    });
    post(prn("first.prn"));
    post(prn("second.prn"));
    const QString second = idAt(1);
    ASSERT_EQ(listed(second).nPrintStation, 0u);
    tlsimClearCommands();
    AdvancedTaskSetWidget *dialog = printFirstAndOpenSecond();
    ASSERT_NE(dialog, nullptr);

    // The first print ends; the next task is given the other station and sent.
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=second.prn") == 1; }));
    EXPECT_EQ(lastSent().nPrintStation, 1u);
    ASSERT_EQ(listed(second).nPrintStation, 1u);

    ok(dialog);
    EXPECT_EQ(listed(second).nPrintStation, 1u);
    EXPECT_EQ(listed(second).nMultyWhiteInk, 3);

    // Printed again from its row, it goes to the station it was given.
    waitIdle();
    driver::click(taskTable(), row(1));
    print();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=second.prn"), 2);
    EXPECT_EQ(lastSent().nPrintStation, 1u);
    EXPECT_EQ(lastSent().nMultyWhiteInk, 3);
}

TEST_F(TaskEditRoadsTest, TheAdvancedSettingsOfATaskRemovedMeanwhileAreRefusedAndNothingComesBack)
{
    buildRunning(true, [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.bTaskListDeleteAfterPrint = 1; });
    post(prn("first.prn"));
    post(prn("second.prn"));
    const QString second = idAt(1);
    AdvancedTaskSetWidget *dialog = printFirstAndOpenSecond();
    ASSERT_NE(dialog, nullptr);

    // Both print to their ends and leave the list.
    ASSERT_TRUE(settle([&] { return window->printTaskManager()->taskCount() == 0 && !window->isPrintFlg(); }));

    ok(dialog);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(),
              "The task is no longer in the task list, its settings were not saved.");
    EXPECT_EQ(window->printTaskManager()->taskCount(), 0);
    EXPECT_EQ(window->printTaskManager()->indexOfTask(second), -1);
    EXPECT_EQ(window->taskTables().rowCount(), 0);
}

// A task whose code cannot be drawn again (a record of an earlier run) prints
// without it; clearing the resume after the send leaves its code on in the list.
TEST_F(TaskEditRoadsTest, APrintClearsOnlyTheResumeDataInTheList)
{
    int pass = 0;
    const QString id = resumedTask(&pass);
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(window->printTaskManager()->editTask(id, [](TL_PRINT_TASK_EA &task) {
        EncodeInof &code = task.stTask.stEncodeInof;
        code.isFlg = true;
        code.nW = code.nH = 0;
        std::strcpy(code.szText, "A");
    }));
    driver::click(taskTable(), row(window->taskTables().rowOfTask(id)));
    tlsimClearCommands();
    print();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=long.prn"), 1);
    EXPECT_FALSE(lastSent().stEncodeInof.isFlg);
    EXPECT_EQ(lastSent().nResumePassNum, pass);
    const TL_PRINT_TASK stored = listed(id);
    EXPECT_EQ(stored.nResumePassNum, 0);
    EXPECT_TRUE(stored.stEncodeInof.isFlg);
}
