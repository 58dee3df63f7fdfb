// The window's style sheets per theme and special mode, and its text table.
#include "AppStartup.h"
#include "ColourContrast.h"
#include "MainWindowTexts.h"
#include "TestSupport.h"
#include "SkinStyleSheet.h"
#include "WindowStyleSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

// Builds the window's style sheet for themes 0 to 2 and checks the text, the pictures it names and
// how ticks look when rendered with it, then checks the window's text table. The style sheet tests
// share the suite's one-time resource setup, because the sheets name pictures by ":/" paths that
// must resolve in the program's resources. The tick test goes furthest: it puts real widgets under
// a sheet, grabs them unset and set, and compares the pixels through markContrast. The text tests
// need no resources, so they stand outside the fixture; they count the table's entries and then
// apply the table to a small widget tree by object name.
class StyleSheetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        initFoundationResources(); // the title bar's close pictures
        WindowStyleSheet::initResources();
    }
};

TEST_F(StyleSheetTest, EachThemeHasItsSheetScaledAndInTheConfiguredFont)
{
    // Key colours of the title bar per theme, and the folder of its tool bar pictures.
    const struct
    {
        // Passed to build as its first argument. Themes 1 and 2 name the same gray picture, so
        // only the title colour tells their rows apart.
        int theme;
        const char *title;
        const char *pictures;
    } rows[] = {
        {0, "#2C2F35", ":/default/Resources/default/img/title/Print1.png"},
        {1, "#F1F1F1", ":/gray/Resources/gray/img/title/Print1.png"},
        {2, "#AAD5FF", ":/gray/Resources/gray/img/title/Print1.png"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.theme);
        // The folder "/nowhere" holds no pictures, and special mode is 0, so the expected tool bar
        // picture has to be the built-in one.
        const QString sheet = WindowStyleSheet::build(r.theme, 0, QStringLiteral("/nowhere"), QStringLiteral("Arial"),
                                                      1.5);
        EXPECT_TRUE(sheet.contains(QLatin1String(r.title)));
        EXPECT_TRUE(sheet.contains(QLatin1String(r.pictures)));
        EXPECT_TRUE(QFile::exists(QLatin1String(r.pictures)));
        EXPECT_FALSE(sheet.contains(QLatin1String("SimSun")));
        EXPECT_TRUE(sheet.contains(QLatin1String("\"Arial\"")));
        // No WSIZE_ text may be left in the finished sheet. The size check after it also fixes the
        // rounding: 13 * 1.5 = 19.5 has to come out as 19, the fraction dropped rather than
        // rounded up to 20.
        EXPECT_FALSE(sheet.contains(QLatin1String("WSIZE_")));
        // 13 px at scale 1.5.
        EXPECT_TRUE(sheet.contains(QLatin1String("font: normal 19px \"Arial\"")));
    }
    // The nearest values outside the valid range 0 to 2: both must give an empty sheet, not that
    // of a neighbouring theme.
    for (int theme : {-1, 3}) {
        SCOPED_TRACE(theme);
        EXPECT_TRUE(WindowStyleSheet::build(theme, 0, QString(), QStringLiteral("Arial"), 1.0).isEmpty());
    }
}

TEST_F(StyleSheetTest, EveryPictureTheSheetsNameExists)
{
    // Captures what stands between the double quotes of url("..."). A picture written without
    // quotes or in single quotes would not be matched, and so not checked.
    const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    for (int theme = 0; theme <= 2; ++theme) {
        const QString sheet = WindowStyleSheet::build(theme, 0, QString(), QStringLiteral("Arial"), 1.0);
        auto it = url.globalMatch(sheet);
        int pictures = 0;
        while (it.hasNext()) {
            const QString picture = it.next().captured(1);
            SCOPED_TRACE(picture.toStdString());
            EXPECT_TRUE(QFile::exists(picture));
            ++pictures;
        }
        // Keeps the test from passing on nothing: if the pattern matched no url, the loop would
        // check no file. A picture named twice counts twice.
        EXPECT_GT(pictures, 40);
    }
}

TEST_F(StyleSheetTest, SpecialModeTakesTheJogPicturesThatTheAppStyleFolderHolds)
{
    TempDir dir("appstyle");
    // The file holds the text "png" rather than an image, since the test only looks for its path
    // in the sheet.
    ASSERT_TRUE(writeFile(dir.file("AppStyle/image_0/Up1.png"), "png"));
    ASSERT_TRUE(writeFile(dir.file("AppStyle/image_2/Left4.png"), "png"));
    const QString app = QString::fromStdString(dir.path());
    const QString up = app + QStringLiteral("/AppStyle/image_0/Up1.png");

    const QString special = WindowStyleSheet::build(0, 1, app, QStringLiteral("Arial"), 1.0);
    EXPECT_TRUE(special.contains(up));
    // Up1.png from the folder takes the place of the built-in Feed1.png, so the built-in path must
    // be gone and not merely joined by the new one.
    EXPECT_FALSE(special.contains(QLatin1String(":/default/Resources/default/img/title/Feed1.png")));
    // The disabled picture and the other jogs stay built in.
    EXPECT_TRUE(special.contains(QLatin1String(":/default/Resources/default/img/title/Feed4.png")));
    EXPECT_TRUE(special.contains(QLatin1String(":/default/Resources/default/img/title/Left1.png")));

    // Each theme reads its own folder; special mode off reads none.
    const QString gray = WindowStyleSheet::build(2, 1, app, QStringLiteral("Arial"), 1.0);
    EXPECT_TRUE(gray.contains(app + QStringLiteral("/AppStyle/image_2/Left4.png")));
    EXPECT_FALSE(gray.contains(up));
    EXPECT_FALSE(WindowStyleSheet::build(0, 0, app, QStringLiteral("Arial"), 1.0).contains(up));
    // Mode 2 is not 0, yet it must ignore the folder too: of the modes tried here, only 1 takes
    // pictures from it.
    EXPECT_FALSE(WindowStyleSheet::build(0, 2, app, QStringLiteral("Arial"), 1.0).contains(up));
}

// How clearly a tick shows that it is set: the strongest contrast of what
// setting it draws in its box against the box as it looks unset.
double markContrast(QAbstractButton *tick)
{
    QStyleOptionButton option;
    option.initFrom(tick);
    // initFrom copies only what widgets have in common, such as state, rectangle and palette, so
    // the button's text has to be added by hand.
    option.text = tick->text();
    const bool radio = qobject_cast<QRadioButton *>(tick) != nullptr;
    const QRect box = tick->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                          : QStyle::SE_CheckBoxIndicator,
                                                    &option, tick);
    tick->setChecked(false);
    const QImage off = tick->grab().toImage().copy(box);
    tick->setChecked(true);
    const QImage on = tick->grab().toImage().copy(box);
    // The commonest colour of the unset box is taken as its face, so a thin border does not
    // distort the comparison.
    const QRgb face = mostFrequentColour(off, off.rect());
    // A contrast of 1 means equal colours. If setting the tick changes no pixel, this is returned
    // and falls short of the 3.0 the caller asks for.
    double best = 1;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (on.pixel(x, y) != off.pixel(x, y))
                best = std::max(best, contrast(QColor(face), QColor(on.pixel(x, y))));
    return best;
}

// Every tick box and round choice shows at a glance whether it is set, in
// every skin: in the main window's sheet, and in each dialog's own sheet both
// inside the window (whose rules it takes too) and standing alone, as the
// dialogs that open as windows of their own do.
TEST_F(StyleSheetTest, EveryTickShowsWhetherItIsSet)
{
    const char *sheets[] = {"", "RipDlg", "RIPSchemeWidget", "QRCode", "AdTaskSet", "inkCount",
                            "CommonDialog", "BarcodeDialog", "FloatingToolBar", "messagebox", "XFileSystemModel",
                            "EngineerSet", "PackConfigWidgets"};
    int sheetsSeen = 0;
    for (int skin = 0; skin <= 2; ++skin) {
        for (const char *name : sheets) {
            for (const bool alone : {false, true}) {
                if (alone && !*name)
                    continue;
                SCOPED_TRACE(std::string(name) + " " + std::to_string(skin) + (alone ? " alone" : " in the window"));
                QWidget window;
                if (!alone)
                    window.setStyleSheet(WindowStyleSheet::build(skin, 0, QString(), QStringLiteral("Arial"), 1.0));
                // A child of the window, so the window's rules reach it as well as its own. When
                // alone, the window has no sheet and only the dialog's rules apply.
                auto *dialog = new QWidget(&window);
                if (*name) {
                    const QString sheet =
                        SkinStyleSheet::load(QLatin1String(name), skin, QStringLiteral("Arial"), 1.0);
                    // Without this stop, a sheet that failed to load could go unnoticed, because
                    // the window's rules might still draw a clear tick.
                    ASSERT_FALSE(sheet.isEmpty());
                    dialog->setStyleSheet(sheet);
                }
                auto *layout = new QVBoxLayout(dialog);
                auto *box = new QCheckBox(QStringLiteral("Auto Print"), dialog);
                auto *choice = new QRadioButton(QStringLiteral("Auto Print"), dialog);
                // A checked radio button that is auto-exclusive can refuse setChecked(false), and
                // markContrast needs both states.
                choice->setAutoExclusive(false);
                layout->addWidget(box);
                layout->addWidget(choice);
                window.resize(240, 120);
                window.show();
                for (QAbstractButton *tick :
                     {static_cast<QAbstractButton *>(box), static_cast<QAbstractButton *>(choice)})
                    EXPECT_GE(markContrast(tick), 3.0) << tick->metaObject()->className();
                ++sheetsSeen;
            }
        }
    }
    // Shows that no combination was skipped: 13 entries, each in the window and alone, less the
    // one without a dialog sheet, which is not tried alone, give 25 a skin and 75 in all.
    EXPECT_EQ(sheetsSeen, 3 * (2 * int(std::size(sheets)) - 1));
}

TEST(MainWindowTexts, TableHoldsEveryTextOfTheWindow)
{
    // Indexed by the entry's kind, so Text, Title and ToolTip have to lie within 0 to 2.
    int kinds[3] = {};
    for (int i = 0; i < MainWindowTexts::kEntryCount; ++i)
        ++kinds[MainWindowTexts::kEntries[i].kind];
    // 197 control texts, 20 group titles, 8 tool tips of the layout tool bar.
    EXPECT_EQ(kinds[MainWindowTexts::Text], 197);
    EXPECT_EQ(kinds[MainWindowTexts::Title], 20);
    EXPECT_EQ(kinds[MainWindowTexts::ToolTip], 8);

    int retexted = 0;
    for (const auto &list : MainWindowTexts::comboItems())
        retexted += list.retexted;
    EXPECT_EQ(retexted, 19);
    EXPECT_EQ(MainWindowTexts::deviceEventNameKeys().size(), 3);
    EXPECT_EQ(MainWindowTexts::deviceEventTextKeys().size(), 36);
}

TEST(MainWindowTexts, AppliedThroughTheTranslationByName)
{
    // Holds just six of the widgets the table knows, so apply also has to cope with names that
    // find no widget.
    QWidget root;
    auto *layout = new QVBoxLayout(&root);
    auto *label = new QLabel(&root);
    label->setObjectName(QStringLiteral("label_GXMargin"));
    auto *group = new QGroupBox(&root);
    group->setObjectName(QStringLiteral("groupBox_10"));
    auto *tool = new QToolButton(&root);
    tool->setObjectName(QStringLiteral("addImageBtn"));
    auto *jog = new QToolButton(&root);
    jog->setObjectName(QStringLiteral("tbtn_feed"));
    auto *link = new QComboBox(&root);
    link->setObjectName(QStringLiteral("comboBox_25"));
    auto *flash = new QComboBox(&root);
    flash->setObjectName(QStringLiteral("comboBox_8"));
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(group), static_cast<QWidget *>(tool),
                       static_cast<QWidget *>(jog), static_cast<QWidget *>(link), static_cast<QWidget *>(flash)})
        layout->addWidget(w);

    // The brackets show that a text went through the translation: one set directly would appear
    // without them.
    const auto marked = [](const QString &english) { return QStringLiteral("[%1]").arg(english); };
    MainWindowTexts::apply(&root, marked);
    EXPECT_EQ(label->text(), "[X Margin:]");
    EXPECT_EQ(group->title(), "[Cut ink enable]");
    EXPECT_EQ(tool->text(), "[Image]");
    EXPECT_EQ(tool->toolTip(), "[Add image to canvas]");
    EXPECT_EQ(jog->text(), "[Feed]");

    // Filled with plain English first, so that brackets seen later can only come from
    // retextCombos.
    MainWindowTexts::fillCombos(&root, [](const QString &e) { return e; });
    link->setCurrentIndex(4);
    // Stops the test before links.at(i) could be asked for an index beyond its six entries.
    ASSERT_EQ(link->count(), 6);
    MainWindowTexts::retextCombos(&root, marked);
    const QStringList links{"[Off]", "[16 Column]", "[256 Random]", "[256 Column]", "[16 Serration]", "[Old Eclosion]"};
    for (int i = 0; i < link->count(); ++i)
        EXPECT_EQ(link->itemText(i), links.at(i));
    // The choice made before the retexting must survive it; emptying and refilling the list
    // without restoring the index would lose it.
    EXPECT_EQ(link->currentIndex(), 4);
    // The flash frequencies are never translated.
    EXPECT_EQ(flash->itemText(11), "1K HZ");

    // Mode 2 comes first, while the button still reads "[Feed]", to show that it leaves the text
    // alone; mode 1 then changes the same button to "[Right]".
    MainWindowTexts::applySpecialMode(&root, 2, marked);
    EXPECT_EQ(jog->text(), "[Feed]");
    MainWindowTexts::applySpecialMode(&root, 1, marked);
    EXPECT_EQ(jog->text(), "[Right]");
}

} // namespace
