// The ink combo box of the head table: items, colours, typing and renaming.
#include "AppUiConfig.h"
#include "CustomColorComboBox.h"
#include "TestSupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the ink combo box as an operator would and checks its item texts, colours, style sheet
// and the names kept in the configuration. Each test gets its own temporary folder and an
// AppUiConfig on it, so a rename in one test cannot reach another. Boxes come from box(), shown
// and active, and borrow the fixture's configuration by raw pointer; as locals of the test body
// they are gone before it. Typed input goes through type(), which needs such a box.
class InkComboTest : public ::testing::Test
{
protected:
    trelvo::test::TempDir dir{"inkcombo"};
    std::unique_ptr<AppUiConfig> ui;

    void SetUp() override { ui = std::make_unique<AppUiConfig>(QString::fromStdString(dir.path())); }

    std::unique_ptr<CustomColorComboBox> box(int index)
    {
        auto b = std::make_unique<CustomColorComboBox>(index, nullptr, ui.get());
        b->show();
        b->activateWindow();
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot stand in
        // a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(b.get()));
        return b;
    }

    // Types text into the box the way the operator does: a right click,
    // the keys, Return (with the modifiers given).
    static void type(CustomColorComboBox *b, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(b, Qt::RightButton);
        // The right click must have opened the edit field, or lineEdit() below would be null. A
        // failure here leaves type() only; the calling test goes on.
        ASSERT_TRUE(b->isEditable());
        b->lineEdit()->setText(text);
        QTest::keyClick(b, Qt::Key_Return, mods);
    }
};

// The box's colours, pinned from the ink table (C and G differ between the
// box and its list).
TEST_F(InkComboTest, ColoursByIndex)
{
    const struct
    {
        int index;
        const char *boxText, *boxBackground, *listPen, *listBackground;
    } rows[] = {
        {0, "#ffffff", "#000000", "#ffffff", "#000000"}, {1, "#ffffff", "#00a1e9", "#ffffff", "#00a6e9"},
        {6, "#000000", "#fff799", "#000000", "#fff799"}, {9, "#ffffff", "#c800c8", "#ffffff", "#c800c8"},
        {13, "#000000", "#00ff00", "#ffffff", "#00ff00"}, {15, "#000000", "#ffffff", "#000000", "#ffffff"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.index);
        const auto c = CustomColorComboBox::colorsOf(r.index, "LY", "LK");
        ASSERT_TRUE(c.valid);
        EXPECT_EQ(c.boxText.name(), r.boxText);
        EXPECT_EQ(c.boxBackground.name(), r.boxBackground);
        EXPECT_FALSE(c.keepPen);
        EXPECT_EQ(c.listPen.name(), r.listPen);
        EXPECT_EQ(c.listBackground.name(), r.listBackground);
    }
    // The last two arguments are the current names of inks 6 and 7. With ink 7 called "Y2" instead
    // of "LK", its background turns to the grey #d3d3d4 and the list keeps its pen.
    const auto renamed = CustomColorComboBox::colorsOf(7, "LY", "Y2");
    EXPECT_EQ(renamed.boxBackground.name(), "#d3d3d4");
    EXPECT_TRUE(renamed.keepPen);
    EXPECT_FALSE(CustomColorComboBox::colorsOf(16, "LY", "LK").valid);
    EXPECT_FALSE(CustomColorComboBox::colorsOf(-1, "LY", "LK").valid);
}

TEST_F(InkComboTest, ItemsAndTheDelayedStyle)
{
    auto b = box(9);
    ASSERT_EQ(b->count(), 16);
    EXPECT_EQ(b->itemText(0), "K");
    EXPECT_EQ(b->itemText(6), "LY");
    EXPECT_EQ(b->itemText(15), "Close");
    EXPECT_EQ(b->currentText(), "Oil");
    // Still empty although box() has already waited for the window: the style comes later, from
    // the event loop, so the wait below keeps processing events.
    EXPECT_TRUE(b->styleSheet().isEmpty());
    EXPECT_TRUE(trelvo::test::waitUntil([&] {
        QApplication::processEvents();
        return !b->styleSheet().isEmpty();
    }));
    EXPECT_TRUE(b->styleSheet().contains("color: #ffffff; background-color:#c800c8;"));

    for (int bad : {-1, 16}) {
        auto none = std::make_unique<CustomColorComboBox>(bad, nullptr, ui.get());
        // Waits past the style delay; checked sooner, an empty style sheet would prove nothing, as
        // a valid box has none yet either.
        QTest::qWait(CustomColorComboBox::kStyleDelayMs + 50);
        EXPECT_EQ(none->currentIndex(), -1) << bad;
        EXPECT_TRUE(none->styleSheet().isEmpty()) << bad;
    }
}

TEST_F(InkComboTest, TypedNamesSelectTheirInk)
{
    auto b = box(0);
    // Case is ignored: "m" picks item 2, as "close" picks "Close", item 15, below.
    type(b.get(), "m");
    EXPECT_EQ(b->currentIndex(), 2);
    EXPECT_FALSE(b->isEditable());
    EXPECT_TRUE(b->styleSheet().contains("background-color:#e4007f;"));

    // A name that matches no ink leaves the selection where it was, at 2.
    type(b.get(), "nothing");
    EXPECT_EQ(b->currentIndex(), 2);
    EXPECT_EQ(b->count(), 16); // a typed text never becomes an item

    // Alt over an ink that is not 6 or 7 matches as usual.
    type(b.get(), "close", Qt::AltModifier);
    EXPECT_EQ(b->currentIndex(), 15);
    EXPECT_EQ(CustomColorComboBox::indexOfName("ly", "LY", "LK"), 6);
    EXPECT_EQ(CustomColorComboBox::indexOfName("K", "K2", "LK"), 0);
    EXPECT_EQ(CustomColorComboBox::indexOfName("", "LY", "LK"), -1);
}

TEST_F(InkComboTest, AltRenamesInkSixAndOthersReload)
{
    auto b = box(6);
    auto other = box(6);
    QObject::connect(b.get(), &CustomColorComboBox::sigItemTextChanged, other.get(),
                     &CustomColorComboBox::reloadItems);
    int announced = 0;
    QObject::connect(b.get(), &CustomColorComboBox::sigItemTextChanged, [&] { ++announced; });
    // The second box was activated last, so the first must be made active again before it is typed
    // into.
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    // With Alt held over ink 6, Return stores the text as that ink's new name instead of looking
    // it up.
    type(b.get(), "Y2", Qt::AltModifier);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(ui->inkOrderName(6), "Y2");
    EXPECT_EQ(b->itemText(6), "Y2");
    // The signal runs reloadItems directly, so the second box already shows the new name here,
    // with ink 6 still selected.
    EXPECT_EQ(other->itemText(6), "Y2");
    EXPECT_EQ(other->currentIndex(), 6);
    EXPECT_TRUE(other->styleSheet().contains("background-color:#d3d3d4;"));
    // The typed name of ink 6 now selects it.
    EXPECT_EQ(CustomColorComboBox::indexOfName("y2", ui->inkOrderName(6), ui->inkOrderName(7)), 6);
}

// The list paints each row in its ink: the rectangle filled, the name on it.
TEST_F(InkComboTest, ListRowsArePaintedInTheirInk)
{
    auto b = box(0);
    QImage image(40, 20, QImage::Format_RGB32);
    // Grey differs from the expected red, so a delegate that paints nothing fails the test.
    image.fill(Qt::gray);
    QPainter p(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 20);
    // Row 12 is painted while the box stands on 0, so the colour has to come from the row and not
    // from the selection.
    b->itemDelegate()->paint(&p, option, b->model()->index(12, 0));
    p.end();
    // The sample lies towards the lower right, meant to hit the fill; a pixel on the name would
    // give the pen's colour.
    EXPECT_EQ(QColor(image.pixel(30, 15)).name(), "#ff0000");
}

} // namespace
