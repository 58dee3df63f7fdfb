// A task changed by the print road while the advanced task settings show a
// copy of it: the print that ends meanwhile sends the next task of the list
// (clearing its resume data, giving it the other of two stations) or removes
// it, and Ok then stores the window's own fields onto the task as the list
// holds it, or says it is gone. The task settings panel beside them shows
// the selected task, keeps its unsaved edits from a print, and takes edits
// again once the window is closed, by Ok, its button or Escape. Read back from
// the task list and from what the board is sent next. The window runs with
// its own timers on the simulated board.
#include "AdvancedTaskSetWidget.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "WidgetDriver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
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

    // The advanced task settings of the selected row, opened by its button.
    AdvancedTaskSetWidget *openAdvanced()
    {
        QTest::mouseClick(window->findChild<QPushButton *>("btn_singleTaskSet"), Qt::LeftButton);
        AdvancedTaskSetWidget *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<AdvancedTaskSetWidget *>(w); d && d->isVisible())
                dialog = d;
        return dialog;
    }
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
        AdvancedTaskSetWidget *dialog = openAdvanced();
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
    // The window's own X margin given to its task.
    static void ownXMargin(AdvancedTaskSetWidget *dialog, const QString &mm)
    {
        auto *group = dialog->findChild<QGroupBox *>("groupBox_MarginEnable");
        if (!group->isChecked())
            driver::tick(group);
        driver::type(dialog->findChild<QLineEdit *>("lineEdit_XMargin"), mm);
    }

    // The task settings panel.
    QWidget *panel() const { return window->findChild<QWidget *>("widget_taskSetWid"); }
    QLineEdit *panelEdit(const char *name) const { return window->findChild<QLineEdit *>(QLatin1String(name)); }
    QPushButton *saveButton() const { return window->findChild<QPushButton *>("btn_taskSetSave"); }
    void save() { QTest::mouseClick(saveButton(), Qt::LeftButton); }
    // Margins the window shows: the first X and Y only.
    void buildShowingMargins(bool arrayMode)
    {
        buildRunning(arrayMode, [](TL_PRINTER_CONFIG &cfg) {
            cfg.stUiConfig.nXMarginShowMode = cfg.stUiConfig.nYMarginShowMode = 1;
        });
    }
    // The window showing margins, the tasks of "a.prn" and "b.prn" listed,
    // the first selected: their ids.
    std::pair<QString, QString> twoTasksFirstSelected()
    {
        buildShowingMargins(false);
        post(prn("a.prn"));
        post(prn("b.prn"));
        driver::click(taskTable(), row(0));
        return {idAt(0), idAt(1)};
    }
    static bool same(const TL_PRINT_TASK &a, const TL_PRINT_TASK &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
        buildRunning(
            true,
            [](TL_PRINTER_CONFIG &cfg) { cfg.stFunctionConfig.stPowerOffContinuePrint.nContinuePrintMode = 1; },
            [&] { post(prn("before.prn")); });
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

// The advanced settings of one task open while the operator clicks another:
// the panel shows the task selected, and Ok stores the window's task only.
// Back on that task with copies typed and not saved, Ok leaves them on the
// panel and shows the margin it stored; the panel's save then stores both.
TEST_F(TaskEditRoadsTest, ThePanelShowsTheSelectedTaskWhileTheAdvancedSettingsOfAnotherAreOpen)
{
    const auto [a, b] = twoTasksFirstSelected();
    AdvancedTaskSetWidget *dialog = openAdvanced();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(panel()->isEnabled());
    ownXMargin(dialog, "33");

    driver::click(taskTable(), row(1));
    const TL_PRINT_TASK bBefore = listed(b);
    const QString bMargin = QString::number(bBefore.fXMargin, 'f', 2);
    EXPECT_EQ(panelEdit("lineEdit_XMargin")->text(), bMargin);
    ok(dialog);
    EXPECT_TRUE(listed(a).bTaskMarginEnable);
    EXPECT_EQ(listed(a).fXMargin, 33.0);
    EXPECT_TRUE(same(listed(b), bBefore));
    EXPECT_EQ(taskTable()->currentIndex().row(), 1);
    EXPECT_EQ(panelEdit("lineEdit_XMargin")->text(), bMargin);
    EXPECT_TRUE(panel()->isEnabled());

    // The panel's save gives B what the panel shows of B.
    driver::type(panelEdit("lineEdit_nPage"), "2");
    save();
    EXPECT_EQ(listed(b).nPage, 2u);
    EXPECT_EQ(listed(b).bTaskMarginEnable, bBefore.bTaskMarginEnable);
    EXPECT_EQ(listed(b).fXMargin, bBefore.fXMargin);
    EXPECT_EQ(listed(a).nPage, 1u);
    EXPECT_EQ(listed(a).fXMargin, 33.0);

    // Open on A again; B and back to A, copies typed on the panel, not saved.
    driver::click(taskTable(), row(0));
    dialog = openAdvanced();
    ASSERT_NE(dialog, nullptr);
    ownXMargin(dialog, "44");
    driver::click(taskTable(), row(1));
    driver::click(taskTable(), row(0));
    driver::type(panelEdit("lineEdit_nPage"), "5");
    ASSERT_TRUE(saveButton()->isEnabled());
    ok(dialog);
    EXPECT_EQ(panelEdit("lineEdit_nPage")->text(), "5");
    EXPECT_EQ(panelEdit("lineEdit_XMargin")->text(), "44.00");
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(listed(a).fXMargin, 44.0);
    EXPECT_EQ(listed(a).nPage, 1u);
    save();
    EXPECT_EQ(listed(a).nPage, 5u);
    EXPECT_EQ(listed(a).fXMargin, 44.0);
    EXPECT_TRUE(listed(a).bTaskMarginEnable);
    EXPECT_EQ(listed(b).nPage, 2u);
}

// In array mode the end of a print moves the selection to the next task and
// prints it while the advanced settings of a later one are open: closed by
// Ok, they leave the panel of the printing task as printing leaves it, and
// the later task prints with what they stored.
TEST_F(TaskEditRoadsTest, APrintEndMovingTheSelectionLeavesThePanelOfThePrintingTaskClosedAfterTheAdvancedSettings)
{
    buildShowingMargins(true);
    post(prn("first.prn"));
    post(prn("next.prn"));
    post(prn("later.prn"));
    const QString next = idAt(1), later = idAt(2);
    driver::click(taskTable(), row(0));
    print();
    ASSERT_TRUE(window->isPrintFlg());
    driver::click(taskTable(), row(2));
    AdvancedTaskSetWidget *dialog = openAdvanced();
    ASSERT_NE(dialog, nullptr);
    ownXMargin(dialog, "33");

    tlsimClearCommands();
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=next.prn") == 1; }));
    EXPECT_EQ(taskTable()->currentIndex().row(), 1);
    EXPECT_FALSE(panel()->isEnabled());

    ok(dialog);
    EXPECT_EQ(listed(later).fXMargin, 33.0);
    EXPECT_FALSE(listed(next).bTaskMarginEnable);
    EXPECT_FALSE(panel()->isEnabled()) << "the panel shows the task printing";

    // The later task prints with the margin the window stored.
    ASSERT_TRUE(settle([&] { return tlsimCountCommands("tlPrintSendTask file=later.prn") == 1; }));
    EXPECT_EQ(lastSent().fXMargin, 33.0);
    EXPECT_TRUE(lastSent().bTaskMarginEnable);
    waitIdle();
    driver::click(taskTable(), row(2));
    EXPECT_TRUE(panel()->isEnabled());
    EXPECT_EQ(panelEdit("lineEdit_XMargin")->text(), "33.00");
}

// Escape ends the advanced settings as their close button does: nothing
// stored, the window gone, the panel taking edits again.
TEST_F(TaskEditRoadsTest, EscapeClosesTheAdvancedSettingsAsTheCloseButtonDoes)
{
    const auto [a, b] = twoTasksFirstSelected();
    const TL_PRINT_TASK before = listed(a);
    QPointer<AdvancedTaskSetWidget> dialog = openAdvanced();
    ASSERT_FALSE(dialog.isNull());
    ownXMargin(dialog, "33");
    EXPECT_FALSE(panel()->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(panel()->isEnabled());
    EXPECT_TRUE(same(listed(a), before));

    // The panel saves; the window opens on the other task, Escape again, and
    // that task prints as stored.
    driver::type(panelEdit("lineEdit_nPage"), "3");
    save();
    EXPECT_EQ(listed(a).nPage, 3u);
    driver::click(taskTable(), row(1));
    dialog = openAdvanced();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(QString(dialog->task().szTaskId), b);
    ownXMargin(dialog, "12");
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(panel()->isEnabled());
    tlsimClearCommands();
    print();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=b.prn"), 1);
    EXPECT_FALSE(lastSent().bTaskMarginEnable);
    EXPECT_EQ(lastSent().nPage, 1u);
}

// Copies typed on the panel and not saved: the operator's Print (the button
// or the task table's menu) says so as the advanced settings do and sends
// nothing; the panel keeps the copies. Saved, they are printed.
TEST_F(TaskEditRoadsTest, PrintWithUnsavedPanelEditsSaysSoAndSendsNothing)
{
    buildShowingMargins(false);
    post(prn("copies.prn"));
    const QString id = idAt(0);
    const struct
    {
        const char *name;
        std::function<void()> print;
    } roads[] = {
        {"the Print button", [this] { print(); }},
        {"the task table's Print Start",
         [this] {
             driver::MenuChooser chooser("Print Start");
             driver::rightClick(taskTable(), row(0));
             waitUntil([&] { return chooser.done(); }, 500);
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        driver::click(taskTable(), row(0));
        driver::type(panelEdit("lineEdit_nPage"), "5");
        ASSERT_TRUE(saveButton()->isEnabled());
        tlsimClearCommands();
        road.print();
        TLDialog *box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "Please save the settings!");
        closeBoxes();
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);
        EXPECT_FALSE(window->isPrintFlg());
        EXPECT_EQ(panelEdit("lineEdit_nPage")->text(), "5");
        EXPECT_TRUE(saveButton()->isEnabled());
        EXPECT_EQ(listed(id).nPage, 1u);
    }

    // Saved, the five copies go to the board.
    save();
    EXPECT_EQ(listed(id).nPage, 5u);
    ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
    print();
    ASSERT_EQ(tlsimCountCommands("tlPrintSendTask file=copies.prn"), 1);
    EXPECT_EQ(lastSent().nPage, 5u);
    EXPECT_EQ(openBox(), nullptr);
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

// Copies typed on the panel of the first task; then the operator touches the
// second task's row without opening it: a right click whose menu is
// dismissed with Escape, or "Del Task" on it. The panel still shows the
// first task with its copies, and Print and the advanced settings act on
// that task: they wait for the save, and the save's copies are printed.
TEST_F(TaskEditRoadsTest, ARowTouchedButNotOpenedLeavesPrintAndTheAdvancedSettingsOnTheShownTask)
{
    const struct
    {
        const char *what;
        const char *entry; // chosen in the second row's menu; none: Escape
        int rowsAfter;
    } cases[] = {
        {"a right click on the other row, its menu dismissed", nullptr, 2},
        {"Del Task on the other row", "Del Task", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto [a, b] = twoTasksFirstSelected();
        driver::type(panelEdit("lineEdit_nPage"), "5");
        ASSERT_TRUE(saveButton()->isEnabled());

        driver::rightClick(taskTable(), row(1));
        QMenu *menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
        if (c.entry) {
            QAction *entry = nullptr;
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String(c.entry))
                    entry = action;
            ASSERT_NE(entry, nullptr);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        ASSERT_EQ(window->taskTables().rowCount(), c.rowsAfter);
        EXPECT_EQ(label("label_42"), "a.prn");
        EXPECT_EQ(panelEdit("lineEdit_nPage")->text(), "5");
        EXPECT_TRUE(saveButton()->isEnabled());

        // Print and the advanced settings wait for the copies to be saved.
        tlsimClearCommands();
        for (const char *road : {"Print", "advanced settings"}) {
            SCOPED_TRACE(road);
            if (QByteArray(road) == "Print") {
                print();
            } else {
                EXPECT_EQ(openAdvanced(), nullptr);
            }
            TLDialog *box = openBox();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "Please save the settings!");
            closeBoxes();
        }
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);

        // Saved, the shown task is the one opened and printed, with its copies.
        save();
        EXPECT_EQ(listed(a).nPage, 5u);
        AdvancedTaskSetWidget *dialog = openAdvanced();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QString(dialog->task().szTaskId), a);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(settle([&] { return button("tbtn_print")->isEnabled(); }));
        print();
        EXPECT_EQ(openBox(), nullptr);
        ASSERT_EQ(tlsimCountCommands("tlPrintSendTask"), 1);
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=a.prn"), 1);
        EXPECT_EQ(lastSent().nPage, 5u);
        if (c.rowsAfter == 2) {
            EXPECT_EQ(listed(b).nPage, 1u);
        }
        waitIdle();
        closeBoxes();
        window.reset();
    }
}
