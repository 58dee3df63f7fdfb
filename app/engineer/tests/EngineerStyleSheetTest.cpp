// The page's three skins: loading, scaling, the font family, and what they
// draw: frame metrics, label widths and the indicator lamps.
#include "EngineerFormFixture.h"
#include "EngineerFormLists.h"
#include "EngineerStyleSheet.h"
#include "SkinStyleSheet.h"
#include "EngineerTexts.h"
#include "StyleSheetScale.h"

#include <QImage>
#include <QPushButton>
#include <QToolButton>

namespace {

// Skins are numbered from 0, so 0 to 2 are valid and 3 is the first number without a sheet.
constexpr int kSkins = 3;

TEST(EngineerStyleSheet, EachSkinLoadsWithItsSizesScaled)
{
    // The sheets are read from resource paths, so the resources are registered before the first
    // load.
    initFoundationResources();
    for (int skin = 0; skin < kSkins; ++skin) {
        SCOPED_TRACE(skin);
        EXPECT_EQ(EngineerStyleSheet::resourceName(skin),
                  QStringLiteral(":/qss/Resources/qss/EngineerSet_%1.qss").arg(skin));
        // The same skin is loaded at two factors, so that a size which ignores the factor shows
        // up: 60 px must become 90 and a radius of 10 must become 15.
        const QString plain = EngineerStyleSheet::load(skin, QStringLiteral("SimSun"), 1.0);
        const QString large = EngineerStyleSheet::load(skin, QStringLiteral("SimSun"), 1.5);
        ASSERT_FALSE(plain.isEmpty());
        // A size placeholder left in the text would mean that a size was not replaced by a number.
        EXPECT_FALSE(plain.contains(QLatin1String("WSIZE_")));
        EXPECT_FALSE(large.contains(QLatin1String("WSIZE_")));
        // Side-bar buttons 60 px high, lamps with radius 10, at scale 1 and 1.5.
        EXPECT_TRUE(plain.contains(QLatin1String("min-height: 60px;")));
        EXPECT_TRUE(large.contains(QLatin1String("min-height: 90px;")));
        EXPECT_TRUE(plain.contains(QLatin1String("border-radius: 10px;")));
        EXPECT_TRUE(large.contains(QLatin1String("border-radius: 15px;")));
        EXPECT_TRUE(plain.contains(QLatin1String("\"SimSun\"")));
        // The screen's factor is the one the page gets.
        EXPECT_EQ(EngineerStyleSheet::load(skin, QStringLiteral("SimSun")),
                  EngineerStyleSheet::load(skin, QStringLiteral("SimSun"), uiScaleFactor()));
    }
}

TEST(EngineerStyleSheet, UnknownSkinGivesAnEmptySheet)
{
    // The values next to the valid range, -1 and 3, and two further out. An unknown skin yields an
    // empty name and an empty sheet, not another skin.
    for (int skin : {-1, 3, 7, 1000}) {
        EXPECT_TRUE(EngineerStyleSheet::resourceName(skin).isEmpty()) << skin;
        EXPECT_TRUE(EngineerStyleSheet::load(skin, QStringLiteral("SimSun"), 1.0).isEmpty()) << skin;
    }
}

// The family is written between double quotes in the sheet. A quote, brace, semicolon, backslash
// or line break could end that string or the rule around it, so such a name is dropped and SimSun
// stays.
TEST(EngineerStyleSheet, ConfiguredFontReplacesSimSunUnlessItCouldInjectRules)
{
    // The flag serves twice: as the expected answer of isSafeFontFamily and as the sign that the
    // family must appear in the sheet.
    struct Case { const char *what; QString family; bool written; };
    const Case cases[] = {
        {"a plain family", QStringLiteral("Noto Sans CJK SC"), true},
        {"a Chinese family", QStringLiteral("微软雅黑"), true},
        {"a quote", QStringLiteral("A\"; } QWidget { background: red; } \""), false},
        {"a single quote", QStringLiteral("A' B"), false},
        {"a brace", QStringLiteral("A{"), false},
        {"a closing brace", QStringLiteral("A}"), false},
        {"a semicolon", QStringLiteral("A;B"), false},
        {"a line break", QStringLiteral("A\nQWidget{color:red}"), false},
        {"a carriage return", QStringLiteral("A\rB"), false},
        {"a backslash", QStringLiteral("A\\"), false},
        {"nothing", QString(), false},
        {"blanks", QStringLiteral("   "), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SkinStyleSheet::isSafeFontFamily(c.family), c.written);
        for (int skin = 0; skin < kSkins; ++skin) {
            const QString sheet = EngineerStyleSheet::load(skin, c.family, 1.0);
            if (c.written) {
                EXPECT_FALSE(sheet.contains(QLatin1String("\"SimSun\"")));
                EXPECT_TRUE(sheet.contains('"' + c.family + '"'));
            } else {
                EXPECT_TRUE(sheet.contains(QLatin1String("\"SimSun\"")));
                // Empty and blank names are left out of this check, because every string contains
                // the empty one and a run of blanks can occur in a sheet as indentation.
                if (!c.family.trimmed().isEmpty()) {
                    EXPECT_FALSE(sheet.contains(c.family));
                }
            }
        }
    }
}

// The whole page in one skin, laid out and shown offscreen.
class EngineerSkin : public EngineerForm
{
protected:
    // The order follows the page: lists and texts come before the sheet and the first showing, so
    // that sizes are measured with the final content. It is called once per skin on the same
    // widgets, so a test must undo state it sets on them.
    void show(int skin)
    {
        useTextTable("none");
        EngineerFormLists::fill(ui);
        // The null arguments leave out the head table and the head switches, which these tests do
        // not look at.
        EngineerTexts::apply(ui, false, nullptr, nullptr);
        root.setStyleSheet(EngineerStyleSheet::load(skin, QStringLiteral("SimSun"), 1.0));
        root.show();
        // Pending layout and style events are handled here; before that, widths and heights would
        // not be final.
        QCoreApplication::processEvents();
    }

    // Grabbed through the parent, so that what the widget leaves unpainted
    // shows the parent and not the widget's own window colour.
    static QImage shot(QWidget *w) { return w->parentWidget()->grab(w->geometry()).toImage(); }
    static QColor centreOf(QWidget *w)
    {
        const QImage image = shot(w);
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // In a 20 px lamp with radius 10 this pixel lies about 12 px from the centre, outside the
    // circle, so it shows the parent.
    static QColor cornerOf(QWidget *w) { return shot(w).pixelColor(1, 1); }
};

// Limits instead of one exact colour leave room for each skin's own red. The lamp green fails on
// its low red part and the grey on its high green part.
bool isRed(const QColor &c) { return c.red() > 180 && c.green() < 80 && c.blue() < 80; }

TEST_F(EngineerSkin, FrameMetricsAreTheSameInEverySkin)
{
    for (int skin = 0; skin < kSkins; ++skin) {
        SCOPED_TRACE(skin);
        show(skin);
        EXPECT_EQ(ui.widget_title->height(), 30);
        EXPECT_EQ(ui.widget_Navigation->width(), 150);
        // Every tool button of the side bar is checked, so a button added there must have the same
        // height.
        for (QToolButton *b : ui.widget_Navigation->findChildren<QToolButton *>())
            EXPECT_EQ(b->height(), 60) << b->objectName().toStdString();
        EXPECT_EQ(ui.btn_MotorCfg->y(), 0) << "the side-bar buttons stay at the top";
        EXPECT_EQ(ui.btn_close->size(), QSize(20, 20));
        EXPECT_EQ(ui.btn_close->x() + ui.btn_close->width(), ui.widget_title->width())
            << "the close button sits at the right edge";

        // Extra width goes to the page area; the side bar keeps its width.
        const int pageArea = ui.widget_12->width();
        // The window is not made smaller again, so the next skin starts 200 px wider. That is why
        // pageArea is read anew in each round.
        root.resize(root.width() + 200, root.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.widget_Navigation->width(), 150);
        EXPECT_EQ(ui.widget_12->width(), pageArea + 200);
    }
}

TEST_F(EngineerSkin, LabelsInGroupsAreRightAlignedExceptUnitsHeadersAndValues)
{
    for (int skin = 0; skin < kSkins; ++skin) {
        SCOPED_TRACE(skin);
        show(skin);
        // The page is made current and its events are handled first, since a page hidden in the
        // stack need not have its final layout.
        ui.stackedWidget->setCurrentWidget(ui.page_BoardTest);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.label_address->width(), 102);
        // The alignment value also holds a vertical part, so the horizontal flag is masked out and
        // not compared as a whole.
        EXPECT_TRUE(ui.label_address->alignment() & Qt::AlignRight);
        EXPECT_EQ(ui.label_rate->width(), 35);
        EXPECT_TRUE(ui.label_rate->alignment() & Qt::AlignLeft);
        for (QLabel *header : {ui.label_24v_out, ui.label_5v_out, ui.label_mainBoardLevel,
                               ui.label_headerBoardLevel})
            EXPECT_TRUE(header->alignment() & Qt::AlignLeft) << header->objectName().toStdString();
        for (QLabel *value : {ui.label_13, ui.label_3, ui.label_5, ui.label_29, ui.label_291})
            EXPECT_TRUE(value->alignment() & Qt::AlignLeft) << value->objectName().toStdString();

        ui.stackedWidget->setCurrentWidget(ui.page_softCfg);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.lineEdit_2->width(), 80);
        EXPECT_EQ(ui.comboBox_75->width(), 80);
        EXPECT_GE(ui.lineEdit_3->width(), 320);
        // This box may follow its content, but only between 120 and 200 px.
        EXPECT_GE(ui.comboBox_85->width(), 120);
        EXPECT_LE(ui.comboBox_85->width(), 200);
        EXPECT_EQ(ui.label_380->width(), 35);
        EXPECT_TRUE(ui.label_printAreaCount->alignment() & Qt::AlignLeft);
    }
}

TEST_F(EngineerSkin, LampsAreRoundRedOffGreenOnAndOutputsGreyWhenDisabled)
{
    const QColor green(0x17, 0xD1, 0x6B);
    const QColor grey(0xC3, 0xC3, 0xC3);
    for (int skin = 0; skin < kSkins; ++skin) {
        SCOPED_TRACE(skin);
        show(skin);
        ui.stackedWidget->setCurrentWidget(ui.page_BoardTest);
        // A lamp is on when its button is checked, and setChecked has no effect on a button that
        // is not checkable. The buttons directly inside the four panels are therefore made
        // checkable here.
        for (QPushButton *b : root.findChildren<QPushButton *>()) {
            if (b->parentWidget() == ui.widget_4 || b->parentWidget() == ui.widget_5
                || b->parentWidget() == ui.widget_6 || b->parentWidget() == ui.widget_7)
                b->setCheckable(true);
        }
        // These two are commands and not lamps, so they are set back after the loop.
        ui.btn_on->setCheckable(false);
        ui.btn_off->setCheckable(false);
        QCoreApplication::processEvents();

        // Outputs turn grey when disabled, while level lamps keep showing their state.
        struct Case { const char *what; QPushButton *lamp; bool greyWhenDisabled; };
        const Case cases[] = {
            {"24 V output", ui.btn_24v_1, true},
            {"5 V output", ui.btn_5v_HO4, true},
            {"main-board level", ui.btn_MBL_XO, false},
            {"head-board level", ui.btn_HBL_RS, false},
        };
        // Each lamp runs through off, on, on and disabled, then off and disabled.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.lamp->size(), QSize(20, 20));
            EXPECT_TRUE(isRed(centreOf(c.lamp)));
            EXPECT_FALSE(isRed(cornerOf(c.lamp))) << "round";
            c.lamp->setChecked(true);
            EXPECT_EQ(centreOf(c.lamp), green);
            c.lamp->setEnabled(false);
            EXPECT_EQ(centreOf(c.lamp), c.greyWhenDisabled ? grey : green);
            c.lamp->setChecked(false);
            // Off and disabled must still be red for a level lamp; for outputs only the disabled
            // lit state is compared.
            if (!c.greyWhenDisabled) {
                EXPECT_TRUE(isRed(centreOf(c.lamp)));
            }
            // The next skin uses the same buttons and expects them enabled and off at the start.
            c.lamp->setEnabled(true);
        }
        // The all-on and all-off buttons are ordinary buttons.
        EXPECT_GT(ui.btn_on->width(), 20);
        EXPECT_FALSE(isRed(centreOf(ui.btn_on)));
        EXPECT_FALSE(isRed(centreOf(ui.btn_off)));
    }
}

} // namespace
