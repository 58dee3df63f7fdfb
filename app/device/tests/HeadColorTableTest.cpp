// The head-to-colour table and the numeric editors of the adjust page.
#include "AppUiConfig.h"
#include "CustomTableView.h"
#include "DeviceFixture.h"
#include "HeadCorrectTable.h"
#include "HeadColorDelegate.h"
#include "xNumericDelegate.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QValidator>

#include <cstring>

namespace {

class HeadColorTableTest : public DeviceFixture
{
protected:
    void TearDown() override
    {
        // The ink names live in a shared instance that outlasts the test. One test renames ink 6
        // to Y2, so LY is put back for those that follow.
        AppUiEnvConfig::instance()->config()->setInkOrderName(6, "LY");
        DeviceFixture::TearDown();
    }
};

TL_PRINTER_CONFIG record(int heads)
{
    TL_PRINTER_CONFIG c;
    // Zeroing the whole record gives each offset and colour code a known start, so a test needs to
    // set only the cells it looks at.
    std::memset(&c, 0, sizeof c);
    c.stHeadConfig.nHeadCount = heads;
    return c;
}

// Asks the editor's validator directly, without typing. The editor must be a QLineEdit that has a
// validator, as neither pointer is checked. The text is taken by value because validate may change
// its argument.
QValidator::State check(QWidget *editor, QString text)
{
    int pos = 0;
    return qobject_cast<QLineEdit *>(editor)->validator()->validate(text, pos);
}

TEST_F(HeadColorTableTest, RowsPerHeadAndTheirTexts)
{
    CustomTableView view;
    TL_PRINTER_CONFIG c = record(2);
    c.stHeadConfig.nColorPerHeadLine[0][0] = 6;
    c.stHeadConfig.nColorPerHeadLine[0][1] = 20;
    c.stHeadConfig.nColorPerHeadLine[1][7] = 15;
    c.stHeadConfig.nHeadLinesYOffset[1][7] = -12.5f;
    c.stHeadConfig.nHeadLinesXLOffset[1][7] = 33;
    c.stHeadConfig.nHeadLinesXROffset[1][7] = -4;
    // The spy is attached before the load, so the count of 0 further down shows that filling the
    // table does not pass for an edit.
    QSignalSpy edited(&view, &CustomTableView::sigDataChanged);
    view.loadHeadColors(&c);
    QStandardItemModel *m = view.model();
    ASSERT_EQ(m->rowCount(), 8);
    ASSERT_EQ(m->columnCount(), 9);
    const char *labels[] = {"G01", "||", "<-", "->", "G02", "||", "<-", "->"};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(m->index(r, 0).data().toString(), labels[r]) << r;
    EXPECT_EQ(m->index(0, 1).data().toString(), "LY");
    // Code 20 gives an empty text here, while code 15 is shown as Close.
    EXPECT_EQ(m->index(0, 2).data().toString(), "");
    EXPECT_EQ(m->index(4, 8).data().toString(), "Close");
    EXPECT_EQ(m->index(5, 8).data().toString(), "-12.5");
    EXPECT_EQ(m->index(6, 8).data().toString(), "33");
    EXPECT_EQ(m->index(7, 8).data().toString(), "-4");
    EXPECT_FALSE(m->item(0, 1)->isEditable());
    EXPECT_TRUE(m->item(5, 1)->isEditable());
    // The label column carries a marker code under the role that otherwise holds a cell's colour
    // code, which keeps labels apart from ink cells.
    EXPECT_EQ(m->index(0, 0).data(HeadColorDelegate::kCodeRole).toInt(), CustomTableView::kRowLabelCode);
    EXPECT_EQ(edited.count(), 0);

    // An edit is reported once; the print settings save writes the offsets
    // back into a record.
    m->setData(m->index(5, 8), "7.5", Qt::EditRole);
    EXPECT_EQ(edited.count(), 1);
    TL_PRINTER_CONFIG back = record(2);
    // The target record starts out zeroed, so both the edited 7.5 and the untouched 33 must have
    // come from the table.
    HeadCorrectTable::writeLineOffsets(*view.model(), back);
    EXPECT_FLOAT_EQ(back.stHeadConfig.nHeadLinesYOffset[1][7], 7.5f);
    EXPECT_EQ(back.stHeadConfig.nHeadLinesXLOffset[1][7], 33);

    // More heads than the record holds build 32; none build nothing.
    TL_PRINTER_CONFIG many = record(400);
    view.loadHeadColors(&many);
    // 400 heads would need 1600 rows; capped at 32 heads with four rows each, the table has 128.
    EXPECT_EQ(m->rowCount(), 128);
    TL_PRINTER_CONFIG none = record(0);
    view.loadHeadColors(&none);
    // A record without heads must also clear the 128 rows of the load before it.
    EXPECT_EQ(m->rowCount(), 0);
}

TEST_F(HeadColorTableTest, ColoursFollowTheConfiguredInkNames)
{
    EXPECT_EQ(HeadColorDelegate::background(0, "LY", "LK"), QColor(124, 124, 124));
    EXPECT_EQ(HeadColorDelegate::background(6, "LY", "LK"), QColor(255, 248, 153));
    // The same code 6 gets a different colour once its name is Y2 instead of LY, so the code alone
    // does not decide the background.
    EXPECT_EQ(HeadColorDelegate::background(6, "Y2", "LK"), QColor(211, 211, 212));
    EXPECT_EQ(HeadColorDelegate::background(7, "LY", "LK"), QColor(159, 160, 160));
    EXPECT_EQ(HeadColorDelegate::background(20, "LY", "LK"), QColor(Qt::white));
    // Codes without a colour of their own fall back to white, and a large one such as 50 does so
    // as well.
    EXPECT_EQ(HeadColorDelegate::background(50, "LY", "LK"), QColor(Qt::white));
    AppUiEnvConfig::instance()->config()->setInkOrderName(6, "Y2");
    // colorName picks up the new name at once, without a table having to be loaded again.
    EXPECT_EQ(CustomTableView::colorName(6), "Y2");
}

TEST_F(HeadColorTableTest, EditorsTakeNumbersWithinTheirBounds)
{
    CustomTableView view;
    TL_PRINTER_CONFIG c = record(1);
    view.loadHeadColors(&c);
    HeadColorDelegate delegate;
    // Declared before the editors, so it is destroyed after them. The other way round, the parent
    // would delete its children and the unique_ptrs would delete them again.
    QWidget parent;
    QStyleOptionViewItem option;
    // The row of the index chooses the rules: row 1 is a Y offset and takes one decimal, row 2 is
    // an X offset and takes whole numbers up to 9999.
    std::unique_ptr<QWidget> yEditor(delegate.createEditor(&parent, option, view.model()->index(1, 1)));
    EXPECT_EQ(check(yEditor.get(), "-12.5"), QValidator::Acceptable);
    EXPECT_EQ(check(yEditor.get(), "-12.55"), QValidator::Invalid);
    std::unique_ptr<QWidget> xEditor(delegate.createEditor(&parent, option, view.model()->index(2, 1)));
    EXPECT_EQ(check(xEditor.get(), "9999"), QValidator::Acceptable);
    EXPECT_EQ(check(xEditor.get(), "1.5"), QValidator::Invalid);
    // Only Acceptable is ruled out, because a Qt validator may rate a number beyond its range as
    // Intermediate instead of Invalid.
    EXPECT_NE(check(xEditor.get(), "10000"), QValidator::Acceptable);

    xNumericDelegate numeric;
    // An invalid index is enough here, so the limits of this editor do not depend on the cell
    // being edited.
    std::unique_ptr<QWidget> e(numeric.createEditor(&parent, option, QModelIndex()));
    EXPECT_EQ(check(e.get(), "-999999"), QValidator::Acceptable);
    EXPECT_EQ(check(e.get(), "999999"), QValidator::Acceptable);
    EXPECT_NE(check(e.get(), "1000000"), QValidator::Acceptable);
    EXPECT_EQ(check(e.get(), "abc"), QValidator::Invalid);
}

} // namespace
