// The variable-code dialog driven as the operator drives it: its lists
// clicked, its boxes typed into, its buttons pressed; what it shows, what it
// hands over and what it stores in the interface settings.
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "BarcodeDialog.h"
#include "FileChooser.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Drives the variable-code dialog with simulated mouse and key events and compares its values, its
// visible controls and the settings it stores. The fixture holds the store and the dialog: open()
// builds a dialog over the current store, and useStore() puts a new store over the same folder,
// which shows what really reached the file. A test drops its dialog before it replaces the store.
// The lookup helpers find controls by position, range, caption or object name, so a change to the
// dialog's layout or texts can break them. PrintTo makes gtest print a QString as readable text
// when a comparison fails.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class BarcodeDialogTest : public ::testing::Test
{
public:
    static void SetUpTestSuite() { initFoundationResources(); }

    void SetUp() override { useStore(); }
    void TearDown() override
    {
        // The dialog goes before the next SetUp replaces the store. The chooser's answer is
        // static, so one left behind would last into the next test.
        dialog.reset();
        FileChooser::setAnswer({});
    }

    // A new store over the test's folder, as a start of the program makes.
    void useStore()
    {
        // The fixture keeps a plain pointer and never deletes the store itself; after a second
        // useStore() it points to the new one.
        store = new AppUiConfig(QString::fromStdString(dir.path()));
        AppUiEnvConfig::instance()->setConfig(store);
    }
    std::string settingsFile() const { return trelvo::test::readFile(dir.file("System/UiConfig.ini")); }

    BarcodeDialog &open()
    {
        // The assignment builds the new dialog before it destroys the old one, so tests that open
        // a second dialog reset the first beforehand.
        dialog = std::make_unique<BarcodeDialog>();
        dialog->show();
        // Delivers the pending show and layout events, so that the lists have their final geometry
        // before clickRow computes click positions.
        QApplication::processEvents();
        return *dialog;
    }

    // The dialog's three lists, left to right: code type, symbology, mode.
    QListWidget *list(int which) const { return dialog->findChildren<QListWidget *>().value(which); }
    // Clicks the middle of a row as a mouse would, instead of setting the current row, so the
    // dialog's own reactions run. A failed ASSERT leaves only this helper, not the calling test.
    void clickRow(int which, int row)
    {
        QListWidget *l = list(which);
        ASSERT_NE(l->item(row), nullptr) << which << ":" << row;
        // A row scrolled out of sight has a rectangle outside the viewport, where the click would
        // miss it.
        l->scrollToItem(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    void clickSymbology(const char *name)
    {
        // Looks the name up in the list as it is filled now, so the matching code type has to be
        // chosen first.
        const QList<QListWidgetItem *> found = list(1)->findItems(QLatin1String(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        clickRow(1, list(1)->row(found.first()));
    }
    QStringList symbologies() const
    {
        QStringList names;
        for (int i = 0; i < list(1)->count(); ++i)
            names << list(1)->item(i)->text();
        return names;
    }
    template <typename T>
    T *part(const char *name) const
    {
        // A missing widget is recorded as a failure and null is returned, since ASSERT macros work
        // only in functions that return void. The caller would still dereference that null.
        T *w = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The spin boxes by what they hold: width, height, font size, start row.
    QSpinBox *spin(int maximum, int nth = 0) const
    {
        // Counts only the boxes whose maximum matches. For spin(500, 1) the first box with maximum
        // 500 meets seen 0 and is passed over; the second meets 1 and is returned. Changing a
        // range in the dialog therefore breaks the lookup.
        int seen = 0;
        for (QSpinBox *s : dialog->findChildren<QSpinBox *>())
            if (s->maximum() == maximum && seen++ == nth)
                return s;
        return nullptr;
    }
    QSpinBox *widthSpin() const { return spin(500, 0); }
    QSpinBox *heightSpin() const { return spin(500, 1); }
    QSpinBox *fontSizeSpin() const { return spin(120); }
    QSpinBox *startRowSpin() const { return spin(9999); }
    static void typeInto(QSpinBox *s, const char *text)
    {
        // Selecting everything makes the typed digits replace the old number instead of joining
        // it. The Tab then moves the focus on, which ends the editing as it would for an operator.
        s->selectAll();
        QTest::keyClicks(s, QLatin1String(text));
        QTest::keyClick(s, Qt::Key_Tab);
    }
    QLineEdit *content() const
    {
        // Spin boxes contain line edits of their own, which findChildren returns as well, so this
        // relies on the content box being the first editable one.
        for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
            if (!e->isReadOnly())
                return e;
        return nullptr;
    }
    QCheckBox *check(const char *text) const
    {
        // Compares only the start of the caption, so the test need not repeat a long text in full.
        for (QCheckBox *c : dialog->findChildren<QCheckBox *>())
            if (c->text().startsWith(QLatin1String(text)))
                return c;
        return nullptr;
    }
    QGroupBox *group(const char *title) const
    {
        for (QGroupBox *g : dialog->findChildren<QGroupBox *>())
            if (g->title() == QLatin1String(title))
                return g;
        return nullptr;
    }
    QLabel *preview() const { return part<QLabel>("previewLabel"); }
    // Answers the next colour dialog with colour.
    static void answerColour(QColor colour)
    {
        // Has to be called before the click that opens the colour dialog. That click returns only
        // once the dialog is closed, and the zero timer fires inside the dialog's own event loop,
        // where the chooser is the active modal widget.
        QTimer::singleShot(0, [colour] {
            auto *chooser = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->setCurrentColor(colour);
            chooser->accept();
        });
    }

    trelvo::test::TempDir dir{"codedialog"};
    AppUiConfig *store = nullptr;
    std::unique_ptr<BarcodeDialog> dialog;
};

TEST_F(BarcodeDialogTest, ANewDialogStartsFromTheDefaults)
{
    open();
    EXPECT_EQ(dialog->windowTitle(), "Add Variable Code");
    EXPECT_EQ(list(0)->currentItem()->text(), "QR Code");
    EXPECT_EQ(list(1)->currentItem()->text(), "QR Code");
    EXPECT_EQ(list(2)->currentRow(), 0);
    const BarcodeDialogValues v = dialog->values();
    EXPECT_EQ(v.symbology, 58) << "the stored 0 names no entry";
    EXPECT_EQ(v.mode, BarcodeModeStatic);
    EXPECT_EQ(v.widthMM, 30);
    EXPECT_EQ(v.heightMM, 30);
    EXPECT_EQ(v.foreground, QColor(Qt::black));
    EXPECT_EQ(v.background.alpha(), 0);
    // The first family the system lists, so the expectation follows the machine the test runs on.
    EXPECT_EQ(v.fontFamily, QFontDatabase().families().value(0));
    EXPECT_EQ(v.fontSizePt, 12);
    EXPECT_FALSE(v.showHumanReadable);
    EXPECT_EQ(v.startRow, 0);
    EXPECT_EQ(v.data, "123");
    // A QR code of "123", painted on white behind the transparent background.
    const QImage shown = preview()->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(220, 220));
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));
    int dark = 0;
    // Looks at every second pixel both ways, 110 x 110 = 12100 samples. More than 100 dark ones
    // rule out a blank picture without fixing the exact pattern.
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            dark += shown.pixelColor(x, y).lightness() < 64;
    EXPECT_GT(dark, 100);
}

// Every value of an accepted dialog is stored, survives a restart of the
// program, and is where the next dialog starts.
TEST_F(BarcodeDialogTest, AcceptedValuesAreStoredAndComeBack)
{
    // Each value chosen here differs from its default, so a setting that was not stored would show
    // after the restart.
    open();
    clickRow(0, 1); // 1D Barcode
    clickSymbology("Code 39");
    clickRow(2, 1); // dynamic
    typeInto(widthSpin(), "45");
    typeInto(heightSpin(), "12");
    typeInto(startRowSpin(), "3");
    check("Show human-readable")->click();
    // Each answer is queued just before its own button is clicked; two queued together would both
    // fire in the first colour dialog.
    answerColour(QColor(10, 20, 30));
    part<QToolButton>("fgColorBtn")->click();
    answerColour(QColor(200, 210, 220, 128));
    part<QToolButton>("bgColorBtn")->click();
    part<QPushButton>("okButton")->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    dialog.reset();

    useStore(); // the program starts again on the same file
    EXPECT_EQ(store->barcodeType(), 1);
    // The symbology is stored as its own number and not as a list row: Code 39 stands in row 1 of
    // the 1D list but is stored as 8.
    EXPECT_EQ(store->barcodeSymbology(), 8);
    EXPECT_EQ(store->barcodeMode(), 1);
    EXPECT_EQ(store->barcodeWidthMM(), 45);
    EXPECT_EQ(store->barcodeHeightMM(), 12);
    EXPECT_EQ(store->barcodeStartRow(), 3);
    EXPECT_TRUE(store->barcodeHrt());
    EXPECT_EQ(store->barcodeForegroundColor(), QColor(10, 20, 30));
    // The alpha of 128 must survive the settings file too, not just the three colour parts.
    EXPECT_EQ(store->barcodeBackgroundColor(), QColor(200, 210, 220, 128));

    open();
    EXPECT_EQ(list(0)->currentItem()->text(), "1D Barcode");
    EXPECT_EQ(list(1)->currentItem()->text(), "Code 39");
    EXPECT_EQ(list(2)->currentRow(), 1);
    const BarcodeDialogValues v = dialog->values();
    EXPECT_EQ(v.codeType, BarcodeType1D);
    EXPECT_EQ(v.symbology, 8);
    EXPECT_EQ(v.mode, BarcodeModeDynamic);
    EXPECT_EQ(v.widthMM, 45);
    EXPECT_EQ(v.heightMM, 12);
    EXPECT_EQ(v.startRow, 3);
    EXPECT_TRUE(v.showHumanReadable);
    EXPECT_EQ(v.foreground, QColor(10, 20, 30));
    EXPECT_EQ(v.background, QColor(200, 210, 220, 128));
    EXPECT_TRUE(v.filePath.isEmpty()) << "the data file is chosen again in each dialog";
    EXPECT_TRUE(v.rows.isEmpty());

    // Variable text: its font settings go the same way.
    clickRow(0, 2);
    // Takes the second family, because the first is the default and would prove nothing. With a
    // single family installed it falls back to that one.
    const QString family = QFontDatabase().families().value(1, QFontDatabase().families().value(0));
    QComboBox *fonts = dialog->findChild<QComboBox *>();
    fonts->setCurrentIndex(fonts->findText(family));
    typeInto(fontSizeSpin(), "36");
    check("Bold")->click();
    check("Italic")->click();
    part<QPushButton>("okButton")->click();
    dialog.reset();
    useStore();
    EXPECT_EQ(store->barcodeType(), 2);
    EXPECT_EQ(store->barcodeSymbology(), 0) << "variable text has no symbology";
    EXPECT_EQ(store->barcodeFontFamily(), family);
    EXPECT_EQ(store->barcodeFontSizePt(), 36);
    EXPECT_TRUE(store->barcodeBold());
    EXPECT_TRUE(store->barcodeItalic());
}

// Stored values out of the dialog's range: the boxes hold them within their
// ranges, the lists ignore them.
TEST_F(BarcodeDialogTest, StoredValuesOutOfRangeAreHeldOrIgnored)
{
    // Each row puts values straight into the store and then checks what a newly opened dialog
    // makes of them.
    const struct
    {
        const char *what;
        std::function<void(IAppUiConfig &)> store;
        std::function<void(BarcodeDialogTest &)> shows;
    } rows[] = {
        {"code type 5", [](IAppUiConfig &s) { s.setBarcodeType(5); },
         [](BarcodeDialogTest &t) {
             // Type 5 has no row, so the dialog stays on row 0 and gives the same symbology, 58,
             // as a dialog over the defaults.
             EXPECT_EQ(t.list(0)->currentRow(), 0);
             EXPECT_EQ(t.dialog->values().symbology, 58);
         }},
        {"mode 3", [](IAppUiConfig &s) { s.setBarcodeMode(3); },
         [](BarcodeDialogTest &t) { EXPECT_EQ(t.dialog->values().mode, BarcodeModeStatic); }},
        {"width 1000, height 2", [](IAppUiConfig &s) { s.setBarcodeWidthMM(1000); s.setBarcodeHeightMM(2); },
         [](BarcodeDialogTest &t) {
             // The boxes run from 10 to 500, so 1000 comes down to 500 and 2 goes up to 10.
             EXPECT_EQ(t.widthSpin()->value(), 500);
             EXPECT_EQ(t.heightSpin()->value(), 10);
         }},
        {"font size 300, start row 20000",
         [](IAppUiConfig &s) { s.setBarcodeFontSizePt(300); s.setBarcodeStartRow(20000); },
         [](BarcodeDialogTest &t) {
             // Held at the upper ends: 300 becomes 120 and 20000 becomes 9999.
             EXPECT_EQ(t.fontSizeSpin()->value(), 120);
             EXPECT_EQ(t.startRowSpin()->value(), 9999);
         }},
        {"a symbology the list does not hold", [](IAppUiConfig &s) { s.setBarcodeSymbology(15); },
         [](BarcodeDialogTest &t) { EXPECT_EQ(t.list(1)->currentItem()->text(), "QR Code"); }},
        {"a font family the system does not have",
         [](IAppUiConfig &s) { s.setBarcodeFontFamily(QStringLiteral("No Such Family 42")); },
         [](BarcodeDialogTest &t) {
             EXPECT_EQ(t.dialog->values().fontFamily, QFontDatabase().families().value(0));
         }},
        {"variable text", [](IAppUiConfig &s) { s.setBarcodeType(2); },
         [](BarcodeDialogTest &t) {
             // Type 2 is a valid value, unlike those above. It empties the symbology list, so the
             // symbology is 0 and the preview shows the content as plain text.
             EXPECT_TRUE(t.group("Text Properties")->isVisible());
             EXPECT_EQ(t.list(1)->count(), 0);
             EXPECT_EQ(t.dialog->values().symbology, 0);
             EXPECT_EQ(t.preview()->text(), "123");
         }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        dialog.reset();
        // Only type, symbology and mode go back to 0. Sizes, font and start row keep what earlier
        // rows stored, so a new row that checks one of them has to set it itself.
        store->setBarcodeType(0);
        store->setBarcodeSymbology(0);
        store->setBarcodeMode(0);
        // Must come before open(), because the dialog takes its starting values from the store.
        r.store(*store);
        open();
        r.shows(*this);
    }
}

TEST_F(BarcodeDialogTest, CancelLeavesTheSettingsUntouched)
{
    open(); // the store is written once, with its defaults
    dialog.reset();
    const std::string before = settingsFile();
    // Without this, two reads of an empty file would compare equal and the test would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    open();
    clickRow(0, 1);
    clickRow(2, 1);
    typeInto(widthSpin(), "99");
    check("Show human-readable")->click();
    part<QPushButton>("cancelButton")->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    // Comparing the whole file catches a change to any setting; the two checks below cover the
    // store in memory.
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(store->barcodeType(), 0);
    EXPECT_EQ(store->barcodeWidthMM(), 30);
}

// What the preview shows for content a symbology can or cannot encode.
TEST_F(BarcodeDialogTest, ThePreviewSaysRenderErrorForContentItCannotEncode)
{
    const struct
    {
        const char *what;
        int type;
        // nullptr for variable text, whose symbology list is empty and offers nothing to click.
        const char *symbology;
        const char *content;
        const char *text; // nullptr: a picture of the code
    } rows[] = {
        {"EAN-13 of letters", 1, "EAN-13", "ABC", "Render error"},
        {"EAN-13 of nothing encodes \"(empty)\"", 1, "EAN-13", "", "Render error"},
        {"EAN-13 of twelve digits", 1, "EAN-13", "400638133393", nullptr},
        {"Code 128 of nothing", 1, "Code 128", "", nullptr},
        {"Data Matrix", 0, "Data Matrix", "Lot 42", nullptr},
        {"variable text of nothing", 2, nullptr, "", "(no text)"},
        {"variable text", 2, nullptr, "Lot 42", "Lot 42"},
    };
    // One dialog serves all rows, so each also shows that the preview recovers from the one
    // before, such as a picture after "Render error".
    open();
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        clickRow(0, r.type);
        if (r.symbology)
            clickSymbology(r.symbology);
        // An empty content sends no keys at all, so those rows test the box as clear() leaves it.
        content()->clear();
        QTest::keyClicks(content(), QLatin1String(r.content));
        if (r.text) {
            EXPECT_EQ(preview()->text(), QLatin1String(r.text));
            // The label shows either a text or a picture, so each branch also checks that the
            // other is gone.
            EXPECT_TRUE(preview()->pixmap(Qt::ReturnByValue).isNull());
        } else {
            EXPECT_TRUE(preview()->text().isEmpty());
            EXPECT_FALSE(preview()->pixmap(Qt::ReturnByValue).isNull());
        }
    }
}

// The controls shown for each code type and data mode.
TEST_F(BarcodeDialogTest, ControlsShownPerTypeAndMode)
{
    const struct
    {
        // Both numbers are used directly as rows to click, type in the first list and mode in the
        // third.
        int type, mode;
        QStringList symbologies;
        bool textProperties, content, startRow, rowTable;
    } rows[] = {
        {0, 0, {"QR Code", "Data Matrix", "Aztec", "PDF417", "Han Xin"}, false, true, false, false},
        {1, 0, {"Code 128", "Code 39", "EAN-13", "EAN-8", "UPC-A", "Code 93"}, false, true, false, false},
        {2, 0, {}, true, true, false, false},
        {0, 1, {"QR Code", "Data Matrix", "Aztec", "PDF417", "Han Xin"}, false, false, true, true},
        {2, 1, {}, true, false, true, true},
        {1, 1, {"Code 128", "Code 39", "EAN-13", "EAN-8", "UPC-A", "Code 93"}, false, false, true, true},
    };
    // The dialog stays open across the rows, so each starts from the state the last one left. The
    // step from {2, 0} to {0, 1}, for example, must refill the symbology list and swap the content
    // box for the row controls.
    open();
    // The label is found by its caption once, up front, because it has to appear and vanish
    // together with its spin box.
    QLabel *startRowLabel = nullptr;
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->text() == QLatin1String("Start Row:"))
            startRowLabel = l;
    ASSERT_NE(startRowLabel, nullptr);
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.type << ", mode " << r.mode);
        clickRow(0, r.type);
        clickRow(2, r.mode);
        EXPECT_EQ(symbologies(), r.symbologies);
        // A filled list must have its first entry current; the empty list of variable text has no
        // row to check.
        if (!r.symbologies.isEmpty()) {
            EXPECT_EQ(list(1)->currentRow(), 0);
        }
        // isVisible() is true only when the parents are shown as well, which is why the dialog has
        // to be open for these checks.
        EXPECT_EQ(group("Text Properties")->isVisible(), r.textProperties);
        EXPECT_EQ(content()->isVisible(), r.content);
        EXPECT_EQ(startRowSpin()->isVisible(), r.startRow);
        EXPECT_EQ(startRowLabel->isVisible(), r.startRow);
        EXPECT_EQ(dialog->findChild<QTableView *>()->isVisible(), r.rowTable);
    }
}

} // namespace
