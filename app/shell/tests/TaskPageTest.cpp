// The task settings page of the window on the simulated board: the save
// writes the page into the selected task and its row, and only then the
// machine's own values; the region edits; the advanced-settings button.
#include "PrintTaskManager.h"
#include "ResizableLabel.h"
#include "SettingsWindowFixture.h"
#include "TaskConfigManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>

#include <cstring>
#include <memory>

namespace {

class TaskPageTest : public SettingsWindowFixture
{
protected:
    // A machine with a raster precision of 1441 and margins of zero, its
    // window on the task page.
    void buildMachine()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stBoardConfig.stRasterCfgInfo.fXRasterPrecision = 1441.0;
        cfg.stHeadConfig.fPrintDPI = 1441.0;
        cfg.stUiConfig.nQrCodeShowMode = 0;
        // The station layout: the page shows its margin group.
        cfg.stUiConfig.nXMarginShowMode = cfg.stUiConfig.nYMarginShowMode = 2;
        TL_MARGIN_CONFIG &m = cfg.stCommonConfig.stMarginConfig;
        m.fX1Margin = m.fX2Margin = m.fY1Margin = m.fY2Margin = 0;
        m.fZMargin = 3;
        m.nYMarginEn = m.nAStationEn = false;
        saveConfig(cfg);
        build(openReady());
        window->show();
        window->onTBtnTaskSetClicked();
        model = qobject_cast<QStandardItemModel *>(child<QTableView>("tableView_task")->model());
        ASSERT_NE(model, nullptr);
        ASSERT_GE(model->columnCount(), 6);
    }
    // A 1000 x 800 task of one pass, its row in the table, and the page
    // showing it (the pass list as the task display fills it).
    void addTask(const QString &id, int state = 0)
    {
        auto t = std::make_unique<TL_PRINT_TASK_EA>();
        std::memset(t.get(), 0, sizeof *t);
        std::strncpy(t->szTaskId, id.toLatin1().constData(), sizeof t->szTaskId - 1);
        std::strcpy(t->stTask.cImageFilePath, "/prn/test.prn");
        t->stTask.ePass = 1;
        t->stTask.nPage = 1;
        t->stTask.nXPage = t->stTask.nYPage = 1;
        t->stTask.stPrnInfo.nWidth = 1000;
        t->stTask.stPrnInfo.nHeight = 800;
        t->stTask.stPrnInfo.nXDPI = 720;
        t->stTask.stPrnInfo.nYDPI = 600;
        t->stTask.Roi = {0, 0, 1000, 800};
        ASSERT_TRUE(window->printTaskManager()->addTask(*t));
        QList<QStandardItem *> row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << new QStandardItem;
        row[0]->setData(id, Qt::UserRole);
        row[3]->setData(state, Qt::UserRole);
        row[5]->setText("1/1/0/0");
        model->appendRow(row);
        fillPassList(0);
        set("lineEdit_nPage", "1");
        set("lineEdit_XPage", "1");
        set("lineEdit_YPage", "1");
        for (const char *n : {"lineEdit_XSpace", "lineEdit_YSpace", "lineEdit_XMargin", "lineEdit_YMargin",
                              "lineEdit_AXMargin", "lineEdit_AYMargin", "lineEdit_RioX", "lineEdit_RioY"})
            set(n, "0");
        set("lineEdit_RioWidth", "1000");
        set("lineEdit_RioHeight", "800");
    }
    // The pass list as the task display of a realistic machine fills it
    // (this machine's resolution gives none of its own).
    void fillPassList(int current)
    {
        auto *pass = child<QComboBox>("comboBox_Pass");
        pass->clear();
        pass->addItems({"1", "2", "4"});
        pass->setCurrentIndex(current);
    }
    void select(int row) { child<QTableView>("tableView_task")->setCurrentIndex(model->index(row, 0)); }
    void set(const char *name, const QString &text) { child<QLineEdit>(name)->setText(text); }
    QString text(const char *name) { return child<QLineEdit>(name)->text(); }
    TL_PRINT_TASK_EA stored(const QString &id)
    {
        TL_PRINT_TASK_EA t;
        std::memset(&t, 0, sizeof t);
        EXPECT_TRUE(window->printTaskManager()->getTask(&t, id));
        return t;
    }
    void save()
    {
        child<QPushButton>("btn_taskSetSave")->setEnabled(true);
        QTest::mouseClick(child<QPushButton>("btn_taskSetSave"), Qt::LeftButton);
    }

    QStandardItemModel *model = nullptr;
};

} // namespace

TEST_F(TaskPageTest, SaveStoresThePageInTheTaskItsRowAndTheMachine)
{
    buildMachine();
    addTask("T1");
    select(0);
    child<QComboBox>("comboBox_Pass")->setCurrentIndex(1);
    set("lineEdit_nPage", "2");
    set("lineEdit_YPage", "3");
    set("lineEdit_XSpace", "12.5");
    child<QCheckBox>("checkBox_reverse")->setChecked(true);
    set("lineEdit_RioX", "1001");
    set("lineEdit_RioWidth", "100");
    // Selecting the task shows its own margin switch (off); the operator turns it on.
    child<QGroupBox>("groupBox_MarginEnable")->setChecked(true);
    set("lineEdit_XMargin", "4.5");
    set("lineEdit_YMargin", "6");
    child<QAbstractButton>("checkBox_YMargin")->setChecked(true);
    tlsimClearCommands();
    save();

    const TL_PRINT_TASK_EA t = stored("T1");
    EXPECT_EQ(t.stTask.ePass, 2);
    EXPECT_EQ(t.stTask.nPage, 2u);
    EXPECT_EQ(t.stTask.nYPage, 3.0f);
    EXPECT_EQ(t.stTask.fXSpace, 12.5);
    EXPECT_TRUE(t.stTask.isReverse);
    EXPECT_EQ(t.stTask.Roi.x, 0u);
    EXPECT_EQ(t.stTask.Roi.w, 100u);
    EXPECT_EQ(t.stTask.fXMargin, 4.5);
    EXPECT_EQ(model->item(0, 5)->text(), "2/3/0/0");
    EXPECT_EQ(model->item(0, 5)->data(Qt::UserRole).toPoint(), QPoint(2, 3));
    // The region that did not fit is shown as stored, with its real size.
    EXPECT_EQ(text("lineEdit_RioX"), "0");
    EXPECT_EQ(text("lineEdit_RioRealWidth"), "3.53 mm");
    EXPECT_TRUE(boxes().contains("Invalid parameter!"));
    EXPECT_FALSE(child<QPushButton>("btn_taskSetSave")->isEnabled());

    // The machine: the second pass halves the resolution, the margins and the
    // flip default follow the page.
    const TL_PRINTER_CONFIG cfg = readConfig();
    EXPECT_EQ(cfg.stHeadConfig.fPrintDPI, 720.0);
    EXPECT_EQ(cfg.stCommonConfig.stMarginConfig.fX1Margin, 4.5);
    EXPECT_EQ(cfg.stCommonConfig.stMarginConfig.fY1Margin, 6.0);
    EXPECT_TRUE(cfg.stCommonConfig.stMarginConfig.nYMarginEn);
    EXPECT_EQ(cfg.stCommonConfig.stMarginConfig.fZMargin, 3.0);
    EXPECT_EQ(window->config().stHeadConfig.fPrintDPI, 720.0);
    EXPECT_EQ(text("lineEdit"), "4.50");
    EXPECT_TRUE(window->taskConfig()->isReverse());

    // The page shows the task as stored.
    EXPECT_EQ(text("lineEdit_nPage"), "2");
    EXPECT_EQ(text("lineEdit_YPage"), "3");
    EXPECT_EQ(text("lineEdit_XSpace"), "12.50");
    EXPECT_EQ(text("lineEdit_RioWidth"), "100");

    // Saved again unchanged: the task is updated, the machine is not.
    closeBoxes();
    fillPassList(1);
    tlsimClearCommands();
    save();
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(TaskPageTest, RefusedSavesLeaveTaskAndMachineAlone)
{
    buildMachine();
    addTask("T1");
    addTask("T2", 2);
    addTask("T3");
    window->printTaskManager()->removeTask("T3");
    struct Case
    {
        const char *name;
        int row; // -1: no selection
        const char *message;
    };
    const Case cases[] = {
        {"no selection", -1, nullptr},
        {"printing task", 1, "The current task is printing, please wait."},
        {"task gone from the list", 2, "The task is no longer in the task list, its settings were not saved."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        child<QTableView>("tableView_task")->selectionModel()->clearCurrentIndex();
        if (c.row >= 0)
            select(c.row);
        child<QComboBox>("comboBox_Pass")->setCurrentIndex(2);
        child<QCheckBox>("checkBox_HMirror")->setChecked(true);
        set("lineEdit_XMargin", "9");
        set("lineEdit_nPage", "7");
        tlsimClearCommands();
        save();
        EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
        EXPECT_EQ(readConfig().stHeadConfig.fPrintDPI, 1441.0);
        EXPECT_EQ(readConfig().stCommonConfig.stMarginConfig.fX1Margin, 0.0);
        EXPECT_FALSE(window->taskConfig()->isHorizontalMirror());
        EXPECT_EQ(model->item(c.row < 0 ? 0 : c.row, 5)->text(), "1/1/0/0");
        EXPECT_EQ(boxes(), c.message ? QStringList{c.message} : QStringList{});
        EXPECT_FALSE(child<QPushButton>("btn_taskSetSave")->isEnabled());
        closeBoxes();
    }
    EXPECT_EQ(stored("T2").stTask.nPage, 1u);
}

TEST_F(TaskPageTest, RegionEditsOutsideTheFileShowTheWholeImage)
{
    buildMachine();
    addTask("T1");
    select(0);
    set("lineEdit_RioX", "10");
    set("lineEdit_RioWidth", "100");
    QTest::keyClick(child<QLineEdit>("lineEdit_RioWidth"), Qt::Key_Return);
    EXPECT_EQ(text("lineEdit_RioX"), "10");
    EXPECT_TRUE(boxes().isEmpty());

    set("lineEdit_RioWidth", "1500");
    window->onRioValueChanged();
    EXPECT_EQ(text("lineEdit_RioX"), "0");
    EXPECT_EQ(text("lineEdit_RioY"), "0");
    EXPECT_EQ(text("lineEdit_RioWidth"), "1000");
    EXPECT_EQ(text("lineEdit_RioHeight"), "800");
    // Each real size with its own resolution.
    EXPECT_EQ(text("lineEdit_RioRealWidth"), "35.28 mm");
    EXPECT_EQ(text("lineEdit_RioRealHeight"), "33.87 mm");
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!"});
}

TEST_F(TaskPageTest, AdvancedSettingsWaitForASavedPage)
{
    buildMachine();
    // No task: nothing happens.
    window->onBtnSingleTaskSetClicked();
    EXPECT_TRUE(boxes().isEmpty());
    addTask("T1");
    child<QPushButton>("btn_taskSetSave")->setEnabled(true);
    window->onBtnSingleTaskSetClicked();
    EXPECT_EQ(boxes(), QStringList{"Please save the settings!"});
}

TEST_F(TaskPageTest, SavedPageShowsTheTaskAsStored)
{
    buildMachine();
    addTask("T1");
    select(0);
    set("lineEdit_nPage", "");
    set("lineEdit_YPage", "0");
    set("lineEdit_YSpace", "7.5");
    save();
    const TL_PRINT_TASK_EA t = stored("T1");
    EXPECT_EQ(t.stTask.nPage, 1u);
    EXPECT_EQ(text("lineEdit_nPage"), "1");
    EXPECT_EQ(text("lineEdit_YPage"), "1");
    EXPECT_EQ(text("lineEdit_YSpace"), "7.50");
    EXPECT_FALSE(child<QPushButton>("btn_taskSetSave")->isEnabled());
}

TEST_F(TaskPageTest, RegionFieldsAndPreviewSelectionFollowEachOther)
{
    buildMachine();
    addTask("T1");
    // The operator clicks the task's row: the page shows the task.
    auto *table = child<QTableView>("tableView_task");
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(model->index(0, 1)).center());
    ASSERT_EQ(table->currentIndex().row(), 0);
    // The 1000 x 800 file shown as a 300 x 240 thumbnail.
    auto *preview = child<ResizableLabel>("label_40");
    preview->setFixedSize(300, 240);
    QCoreApplication::processEvents();
    QPixmap thumbnail(1000, 800);
    thumbnail.fill(Qt::white);
    preview->setImage(thumbnail);
    preview->setImageSize(QSize(1000, 800));
    preview->setDpi(720, 600);
    // The operator ticks the region group's box.
    auto *region = child<QGroupBox>("groupBox_Rio");
    QStyleOptionGroupBox option;
    option.initFrom(region);
    option.subControls = QStyle::SC_GroupBoxCheckBox;
    option.features |= QStyleOptionFrame::None;
    option.text = region->title();
    option.state |= QStyle::State_Off;
    const QRect tick = region->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, region);
    QTest::mouseClick(region, Qt::LeftButton, Qt::NoModifier, tick.center());
    ASSERT_TRUE(region->isChecked());
    ASSERT_TRUE(preview->isRectVisible());

    // Typed and confirmed: the selection moves to the fields.
    for (const auto &f : {std::make_pair("lineEdit_RioWidth", "100"), std::make_pair("lineEdit_RioHeight", "100"),
                          std::make_pair("lineEdit_RioX", "10"), std::make_pair("lineEdit_RioY", "10")}) {
        auto *edit = child<QLineEdit>(f.first);
        edit->selectAll();
        QTest::keyClicks(edit, f.second);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(preview->selection(), QRect(3, 3, 30, 30));
    EXPECT_TRUE(boxes().isEmpty());

    // Dragged on the preview: the fields follow the selection.
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(18, 18));
    QMouseEvent drag(QEvent::MouseMove, QPointF(48, 48), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview, &drag);
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, QPoint(48, 48));
    EXPECT_EQ(preview->selection(), QRect(33, 33, 30, 30));
    EXPECT_EQ(text("lineEdit_RioX"), "110");
    EXPECT_EQ(text("lineEdit_RioY"), "110");
    EXPECT_EQ(text("lineEdit_RioWidth"), "100");
    EXPECT_EQ(text("lineEdit_RioRealWidth"), "3.53 mm");

    // A region beyond the file: fields and selection show the whole image.
    auto *width = child<QLineEdit>("lineEdit_RioWidth");
    width->selectAll();
    QTest::keyClicks(width, "1500");
    QTest::keyClick(width, Qt::Key_Return);
    EXPECT_EQ(text("lineEdit_RioX"), "0");
    EXPECT_EQ(text("lineEdit_RioWidth"), "1000");
    EXPECT_EQ(preview->selection(), QRect(0, 0, 300, 240));
    EXPECT_EQ(boxes(), QStringList{"Invalid parameter!"});
}
