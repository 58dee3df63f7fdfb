// The colour-channel slider as the print settings page uses it: the slider
// and the edit follow each other, and what is typed ends inside the range.
#include "ColorChannelSlider.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Borrowed pointers: the widgets belong to the slider they were found in and are valid only while
// it lives.
struct Parts
{
    QSlider *slider;
    QLineEdit *edit;
    QLabel *name;
    QLabel *unit;
};

// Finds the children by type and object name. findChild gives null when nothing matches, so
// renaming a child in the widget breaks every test here.
Parts parts(ColorChannelSlider &w)
{
    return {w.findChild<QSlider *>("valueSlider"), w.findChild<QLineEdit *>("lineEdit_value"),
            w.findChild<QLabel *>("label_name"), w.findChild<QLabel *>("label_unit")};
}

} // namespace

TEST(ColorChannelSlider, SliderAndEditFollowEachOther)
{
    const struct
    {
        const char *what;
        const char *typed; // nullptr: move the slider instead
        int slider;
        int expected;
    } cases[] = {
        {"slider moved", nullptr, 30, 30},
        {"typed within range", "45", 0, 45},
        {"typed above the range", "150", 0, 100},
        {"typed far above the range", "9999", 0, 100},
        {"edit emptied", "", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new widget for each row, so no row starts from the value the one before it left.
        ColorChannelSlider w(QStringLiteral("K"), 12);
        const Parts p = parts(w);
        // The spy records only what is emitted after it is attached, so it comes before the input.
        QSignalSpy reported(&w, &ColorChannelSlider::valueChanged);
        if (c.typed) {
            // Selecting the old text makes the first key replace it; otherwise the digits would
            // join those already there.
            p.edit->selectAll();
            // An empty string would send no key at all, so this row deletes the selection with
            // Backspace.
            if (*c.typed)
                QTest::keyClicks(p.edit, QString::fromLatin1(c.typed));
            else
                QTest::keyClick(p.edit, Qt::Key_Backspace);
        } else {
            p.slider->setValue(c.slider);
        }
        EXPECT_EQ(p.slider->value(), c.expected);
        EXPECT_EQ(p.edit->text(), QString::number(c.expected));
        EXPECT_EQ(w.value(), c.expected);
        // Stops here when nothing was reported, as last() must not be called on an empty list.
        ASSERT_FALSE(reported.isEmpty());
        // Repeated reports carry the value the controls agree on last.
        EXPECT_EQ(reported.last().at(0).toInt(), c.expected);
    }
}

TEST(ColorChannelSlider, ValidatorAndBoundsKeepTheirConstructionRange)
{
    ColorChannelSlider w(QStringLiteral("C"), 10, 100, 0, QStringLiteral("mm"));
    const Parts p = parts(w);
    int pos = 0;
    QString five = QStringLiteral("10000");
    // The validator limits by digits more loosely than the slider does: 9999 passes although the
    // slider ends at 100, so the edit's input still has to be clamped.
    EXPECT_EQ(p.edit->validator()->validate(five, pos), QValidator::Invalid);
    QString four = QStringLiteral("9999");
    EXPECT_EQ(p.edit->validator()->validate(four, pos), QValidator::Acceptable);

    // Only the reported maximum moves to 300. The slider keeps 100, so setting 250 below ends at
    // 100.
    w.setMaximum(300);
    EXPECT_EQ(w.maximum(), 300);
    EXPECT_EQ(p.slider->maximum(), 100);
    w.setValue(250);
    EXPECT_EQ(p.slider->value(), 100);
    EXPECT_EQ(w.value(), 100);

    // The unit label keeps the text it was built with.
    w.setUnit(QStringLiteral("%"));
    EXPECT_EQ(w.unit(), "%");
    EXPECT_EQ(p.unit->text(), "mm");
}

TEST(ColorChannelSlider, ConstructorsNameAndColours)
{
    ColorChannelSlider plain;
    EXPECT_EQ(plain.objectName(), "ColorChannelSlider");
    EXPECT_EQ(plain.name(), "name");
    EXPECT_EQ(parts(plain).name->text(), "name");
    EXPECT_EQ(plain.unit(), "%");
    EXPECT_EQ(plain.spacing(), 5);
    EXPECT_EQ(plain.extraValue(), 12);
    EXPECT_FALSE(plain.color().isValid());
    // The widget is never shown, so isVisible() would be false whatever the label's state;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_FALSE(parts(plain).unit->isHidden());
    EXPECT_EQ(parts(plain).name->alignment(), Qt::AlignCenter);

    ColorChannelSlider coloured(QStringLiteral("White"), 40, QColor(Qt::white), QColor(Qt::gray));
    EXPECT_EQ(coloured.color(), QColor(Qt::white));
    EXPECT_EQ(coloured.secondColor(), QColor(Qt::gray));
    EXPECT_EQ(parts(coloured).slider->value(), 40);
    EXPECT_EQ(parts(coloured).edit->text(), "40");

    // Unlike the unit, a name set later does reach its label.
    coloured.setName(QStringLiteral("Oil"));
    EXPECT_EQ(parts(coloured).name->text(), "Oil");
}
