// A fresh program folder's first start: while no folder is remembered the
// preview page opens on the sample work the install carries, in either
// preview mode, and the sample print file becomes a task by a double click;
// a remembered folder still comes first.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "DeviceFixture.h"
#include "PrnTestFiles.h"
#include "QStringPrinter.h"
#include "QtGbk.h"
#include "TaskTableModel.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"
#include "XListWidget.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

// Each test gets the staged sample folder copied beside the program and removed again afterwards.
// A test hands a configuration record to started(), which builds the main window on it, waits for
// the start to finish and returns the preview list. shown() and child() then read the list's texts
// and the window's other controls for comparison. The window is a member, so it outlives started()
// and the returned list stays valid until the next started() call or TearDown().
class SamplesAtStartTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        samples = program + "/Samples";
        ASSERT_TRUE(trelvo::test::copyStaged(program.toStdString(), {"Samples"}));
    }
    void TearDown() override
    {
        // The window goes before the folder it displays is deleted and before the base fixture is
        // torn down.
        window.reset();
        QDir(samples).removeRecursively();
        // The preview mode sits in the application-wide configuration, so a picture mode left by
        // one test would otherwise carry over into the next.
        AppUiEnvConfig::instance()->config()->setPreviewMode(0);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    // The window started on the record, once its start has filled the list.
    XListWidget *started(const TL_PRINTER_CONFIG &cfg)
    {
        // Assigning alone would build the new window while the old one still lives; the reset
        // keeps to one window at a time.
        window.reset();
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        // The ASSERT macros need a function returning void, so a failed start is only recorded
        // here.
        EXPECT_TRUE(window_start::started(*window));
        return window->findChild<XListWidget *>("listWidget_itemPreview");
    }
    static QStringList shown(const XListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    template <typename T>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QString program;
    QString samples;
    std::unique_ptr<TrelvoPrinterClassic> window;
};

TEST_F(SamplesAtStartTest, AFreshFolderOpensOnItsSamplesInEitherPreviewMode)
{
    // Mode 0 lists the print file with its suffix; mode 1 lists three pictures by bare name.
    const struct
    {
        const char *mode;
        int previewMode;
        QStringList items;
    } rows[] = {
        {"print files", 0, {"ColourChart.prn"}},
        {"picture files", 1, {"Badge", "ColourChart", "Landscape"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.mode);
        AppUiEnvConfig::instance()->config()->setPreviewMode(r.previewMode);
        XListWidget *list = started(readConfig());
        EXPECT_EQ(list->currentFolder(), samples);
        EXPECT_EQ(shown(list), r.items);
        // The drive tree points at the folder shown; nothing is remembered.
        auto *tree = child<QTreeView>("fileTreeView");
        auto *model = qobject_cast<QFileSystemModel *>(tree->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->filePath(tree->currentIndex()), samples);
        EXPECT_TRUE(child<QLineEdit>("lineEdit_48")->text().isEmpty());
        // The record is read afresh, so a sample path stored during the start would show here.
        EXPECT_STREQ(readConfig().stCommonConfig.sImagePreviewPath, "");
    }
}

TEST_F(SamplesAtStartTest, TheSamplePrintFileBecomesATaskByADoubleClick)
{
    XListWidget *list = started(readConfig());
    ASSERT_EQ(list->count(), 1);
    // The item's rectangle is in viewport coordinates, which is why the clicks go to the viewport
    // and not to the list.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);

    auto *tasks = child<QTableView>("tableView_task");
    ASSERT_EQ(tasks->model()->rowCount(), 1);
    EXPECT_EQ(tasks->model()->index(0, TaskTableModel::Name).data().toString(), "ColourChart.prn");
    EXPECT_EQ(tasks->model()->index(0, TaskTableModel::Dpi).data().toString(), "720 * 1200");
}

TEST_F(SamplesAtStartTest, ARememberedFolderComesFirst)
{
    trelvo::test::TempDir mine("remembered");
    ASSERT_TRUE(trelvo::test::writeFile(mine.file("mine.prn"),
                                        tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(4 * 4 * 4, 3))));
    TL_PRINTER_CONFIG cfg = readConfig();
    // The samples are in place as well, so only this path can turn the start away from them.
    trelvo::text::toGbkField(cfg.stCommonConfig.sImagePreviewPath, QString::fromStdString(mine.path()));
    XListWidget *list = started(cfg);
    EXPECT_EQ(list->currentFolder(), QString::fromStdString(mine.path()));
    EXPECT_EQ(shown(list), QStringList{"mine.prn"});
    EXPECT_EQ(child<QLineEdit>("lineEdit_48")->text(), QString::fromStdString(mine.path()));
}

} // namespace
