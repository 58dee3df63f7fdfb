// A task changed by the print road while a copy of it is held elsewhere: the
// print start clears the resume data in the list's task and writes nothing
// else of the copy it sent. Read back from the task list and from what the
// board is sent. The window runs with its own timers on the simulated board.
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "WidgetDriver.h"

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
