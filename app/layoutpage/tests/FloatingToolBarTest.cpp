// The floating tool bar over a real canvas: what it enables and shows for
// each selection, the size lock, and which gap each alignment takes.
#include "AppUiConfig.h"
#include "CanvasFixture.h"
#include "FloatingToolBar.h"
#include "OwnUiStore.h"
#include "Translator.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Drives the floating tool bar through its own widgets, found by object name, and checks what
// reaches the page or the window. One fixture puts the bar over a real canvas: a test selects
// items, lets the canvas settle, then reads the editors and labels or types a value and looks at
// the item. The other puts it over a plain window and uses mouse events to test the ball,
// dragging, unfolding, skins and texts. Both give the bar interface settings of the test's own
// before creating it.
class FloatingToolBarTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // The bar reads the interface settings: a store of this program's own.
        useOwnUiStore();
        bar = std::make_unique<FloatingToolBar>();
        // Needs the base SetUp to have run, since the canvas comes from there.
        bar->setCanvas(m_canvas.get());
    }
    void TearDown() override
    {
        // The bar goes first, so that it does not outlive the canvas it was given.
        bar.reset();
        CanvasFixture::TearDown();
    }
    template <typename T>
    T *part(const char *name) const
    {
        T *w = bar->findChild<T *>(QLatin1String(name));
        // This only records the failure; the null pointer is still returned to the caller.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QDoubleSpinBox *spin(const char *name) const { return part<QDoubleSpinBox>(name); }
    QString label(const char *name) const { return part<QLabel>(name)->text(); }
    void returnIn(const char *spinName)
    {
        QTest::keyClick(spin(spinName)->findChild<QLineEdit *>(), Qt::Key_Return);
    }
    void typeInto(const char *spinName, double value)
    {
        // Setting the value alone leaves the item as it is, as the end of SizeLockCases shows with
        // the arrows; the Return that follows commits it.
        spin(spinName)->setValue(value);
        returnIn(spinName);
    }
    int enabledCommands() const
    {
        int n = 0;
        // The search covers nested children too. The ball is left out because it folds the panel
        // and stays usable without a selection.
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            if (b->objectName() != QLatin1String("floatBallBtn") && b->isEnabled())
                ++n;
        return n;
    }

    std::unique_ptr<FloatingToolBar> bar;
};

TEST_F(FloatingToolBarTest, WhatEachSelectionEnablesAndShows)
{
    ImageItem *image = addImage(40, 20);
    // The turn must not swap the size editors: they are expected to read the image's own 40 x 20,
    // not the 20 x 40 it covers on the page.
    image->setRotationAngle(90);
    TextItem *text = addText();
    BarcodeItem *code = addCode(25, 15);
    const struct
    {
        const char *what;
        QList<QGraphicsItem *> selected;
        int commands; // enabled command buttons of 20 (redo has nothing to redo)
        QString type;
        QString rotation;
        double width, height; // what the size editors then read
    } cases[] = {
        {"image turned 90 degrees", {image}, 19, "Image", "Rot: 90", 40, 20},
        {"code", {code}, 19, "Barcode", "Rot: 0", 25, 15},
        {"text keeps the size shown before", {text}, 19, "Text", "Rot: 0", 25, 15},
        {"nothing: undo only", {}, 1, "", "", 0, 0},
    };
    // The order of the rows matters: the text row expects the 25 x 15 that the barcode row before
    // it left in the editors.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        select(k.selected);
        settle();
        EXPECT_EQ(enabledCommands(), k.commands);
        EXPECT_EQ(spin("widthSpin")->isEnabled(), !k.selected.isEmpty());
        EXPECT_EQ(part<QCheckBox>("lockCheck")->isEnabled(), !k.selected.isEmpty());
        EXPECT_EQ(label("typeInfoLabel"), k.type);
        EXPECT_EQ(label("rotationInfoLabel"), k.rotation);
        EXPECT_DOUBLE_EQ(spin("widthSpin")->value(), k.width);
        EXPECT_DOUBLE_EQ(spin("heightSpin")->value(), k.height);
    }
    // Undo and redo follow the history, not the selection, which is empty after the last row.
    EXPECT_TRUE(part<QToolButton>("undoBtn")->isEnabled());
    EXPECT_FALSE(part<QToolButton>("redoBtn")->isEnabled());
}

TEST_F(FloatingToolBarTest, ThePositionLineShowsPageMillimetresAtAnyZoom)
{
    ImageItem *image = addImage(30, 30);
    select({image});
    settle();
    typeInto("xSpin", 12.4);
    typeInto("ySpin", 33.6);
    settle();
    // The label rounds to whole millimetres, 12.4 to 12 and 33.6 to 34, while the editor keeps
    // 12.4.
    EXPECT_EQ(label("positionInfoLabel"), QStringLiteral("X: 12  Y: 34"));
    m_canvas->zoomIn();
    m_canvas->zoomIn();
    settle();
    EXPECT_EQ(label("positionInfoLabel"), QStringLiteral("X: 12  Y: 34"));
    EXPECT_DOUBLE_EQ(spin("xSpin")->value(), 12.4);
}

TEST_F(FloatingToolBarTest, SizeLockCases)
{
    const struct
    {
        const char *what;
        bool lock;
        const char *edited;
        double value;
        // With the lock on, the 2:1 shape of the 40 x 20 image is kept: width 60 gives height 30,
        // and height 10 gives width 20. With it off, the other side stays.
        double width, height; // of the item afterwards
    } cases[] = {
        {"locked width", true, "widthSpin", 60, 60, 30},
        {"locked height", true, "heightSpin", 10, 20, 10},
        {"free width", false, "widthSpin", 60, 60, 20},
        {"free height", false, "heightSpin", 5, 40, 5},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ImageItem *image = addImage(40, 20);
        select({image});
        settle();
        // A check box signals only a change. Clearing it first makes a locked row switch the lock
        // on afresh for this image, even when the row before left it on.
        part<QCheckBox>("lockCheck")->setChecked(false);
        part<QCheckBox>("lockCheck")->setChecked(k.lock);
        const int steps = m_canvas->undoStack()->count();
        typeInto(k.edited, k.value);
        settle();
        EXPECT_NEAR(image->physicalWidthMM(), k.width, 1e-6);
        EXPECT_NEAR(image->physicalHeightMM(), k.height, 1e-6);
        // Wider than the item's tolerance, because a spin box rounds its value to the decimals it
        // shows.
        EXPECT_NEAR(spin("widthSpin")->value(), k.width, 0.05);
        EXPECT_NEAR(spin("heightSpin")->value(), k.height, 0.05);
        // A locked edit changes both editors; the one that merely follows must not push a resize
        // of its own.
        EXPECT_LE(m_canvas->undoStack()->count(), steps + 1) << "one resize, not two";
    }

    // The arrows alone change nothing on the page.
    ImageItem *image = addImage(40, 20);
    select({image});
    settle();
    const double before = image->physicalWidthMM();
    spin("widthSpin")->stepUp();
    spin("widthSpin")->stepUp();
    EXPECT_DOUBLE_EQ(image->physicalWidthMM(), before);
}

TEST_F(FloatingToolBarTest, RowsTakeTheHorizontalGapAndColumnsTheVertical)
{
    // The two gaps differ, so a button that takes the wrong one is caught.
    spin("hSpacingSpin")->setValue(5);
    spin("vSpacingSpin")->setValue(2);
    spin("marginSpin")->setValue(0);
    const struct
    {
        const char *button;
        bool row;
        double gap;
    } cases[] = {
        {"alignVCenterBtn", true, 5},  {"alignTopBtn", true, 5},   {"alignBottomBtn", true, 5},
        {"alignHCenterBtn", false, 2}, {"alignLeftBtn", false, 2}, {"alignRightBtn", false, 2},
    };
    ImageItem *a = addImage(10, 10);
    ImageItem *b = addImage(10, 10);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.button);
        select({a, b});
        settle();
        part<QToolButton>(k.button)->click();
        // Both the same size: the gap is the distance of their corners less one side.
        const QPointF d = b->pos() - a->pos();
        const double side = k.row ? a->physicalWidthMM() : a->physicalHeightMM();
        // Sides are 10 mm, so a row's corners lie 15 apart (15 - 10 = 5) and a column's 12 apart
        // (12 - 10 = 2). The absolute value leaves open which image comes first.
        EXPECT_NEAR(std::abs(k.row ? d.x() : d.y()) - side, k.gap, 1e-6);
        // On the other axis, equal sizes make the corners level whether edges or centres are
        // aligned.
        EXPECT_NEAR(k.row ? d.y() : d.x(), 0, 1e-6);
    }
}

// The tool bar over a window of its own, driven with the mouse: the ball,
// the drag handles, expanding near an edge, the skins and the texts.
class FloatingToolBarOverAWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before the config is made on this folder; mode 0 is the skin the reskin test
        // expects to start from.
        trelvo::test::writeFile(dir.file("System/UiConfig.ini"), "[config]\nUIShowMode=0\n");
        AppUiEnvConfig::instance()->setConfig(new AppUiConfig(QString::fromStdString(dir.path())));
        window.resize(1000, 600);
        // The window is the parent and deletes the bar, so TearDown does not.
        bar = new FloatingToolBar(&window);
        bar->setAnchor(FloatingToolBar::Anchor::TopRight, 80, nullptr);
        window.show();
        bar->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The translator is shared by the whole process. This points it at an empty folder, away
        // from the table that ReskinAndRetranslate loads.
        static trelvo::test::TempDir none("floatbar-tr");
        Translator::instance()->load(QString::fromStdString(none.path()), QStringLiteral("none.ts"),
                                     QStringLiteral("none"));
    }

    template <typename T = QWidget>
    T *part(const char *name) const
    {
        T *w = bar->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QToolButton *ball() const { return part<QToolButton>("floatBallBtn"); }
    // Measured in the window, because the ball's place inside the bar changes when the panel
    // unfolds to its left.
    QPoint ballInWindow() const { return ball()->mapTo(&window, QPoint(0, 0)); }
    QWidget *panel() const { return part("floatBarPanel"); }

    // A left-button press at a point of w, the cursor moved by delta with the
    // button held, and the release where the cursor then is (over w still
    // when w moved along).
    static void drag(QWidget *w, QPoint at, QPoint delta)
    {
        // Taken before the press: once the bar follows the cursor, the same local point maps to
        // another place on the screen.
        const QPoint globalTo = w->mapToGlobal(at) + delta;
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        const QPoint to = at + delta;
        // Built by hand so that it states the left button as held during the move.
        QMouseEvent move(QEvent::MouseMove, to, w->mapTo(w->window(), to), globalTo, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        // Mapped back after the move. If w moved along, this is the point pressed; if it stayed,
        // it is that point plus delta.
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFromGlobal(globalTo));
    }

    trelvo::test::TempDir dir{"floatbar"};
    QWidget window;
    FloatingToolBar *bar = nullptr;
};

TEST_F(FloatingToolBarOverAWindow, ADragNeedsFivePixelsAndOnlyHandlesStartOne)
{
    bar->findChild<QToolButton *>("floatBallBtn")->click(); // expanded: the panel's parts can be pressed
    ASSERT_TRUE(bar->isExpanded());
    const struct
    {
        const char *what;
        const char *pressed;  // on this part, at its centre
        // The distance adds both axes: (3, 2) counts as 5 and drags, though its straight line of
        // about 3.6 is shorter than the (0, 4) that is still a click.
        QPoint delta;
        bool moves;
        bool togglesPanel;
    } rows[] = {
        {"ball, 3 px: a click", "floatBallBtn", {2, 1}, false, true},
        {"ball, 4 px: still a click", "floatBallBtn", {0, 4}, false, true},
        {"ball, 5 px: a drag, the release does not toggle", "floatBallBtn", {3, 2}, true, false},
        {"caption label", "marginLabel", {40, 30}, true, false},
        {"spin box", "marginSpin", {40, 30}, false, false},
        {"lock check box", "lockCheck", {40, 30}, false, false},
        {"command button", "rotateLeftBtn", {40, 30}, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // The two click rows fold the panel. It is opened again before the spies exist, so this
        // click is not counted.
        if (!bar->isExpanded())
            ball()->click();
        QWidget *w = part(r.pressed);
        const QPoint before = ballInWindow();
        QSignalSpy moved(bar, &FloatingToolBar::ballMoved);
        QSignalSpy toggled(bar, &FloatingToolBar::expandedChanged);
        drag(w, w->rect().center(), r.delta);
        // The bar moves by the whole distance, with the threshold not taken off.
        EXPECT_EQ(ballInWindow(), r.moves ? before + r.delta : before);
        EXPECT_EQ(toggled.count(), r.togglesPanel ? 1 : 0);
        if (r.moves) {
            ASSERT_EQ(moved.count(), 1);
            EXPECT_EQ(moved.at(0).at(0).toPoint(), before + r.delta);
            // A drag ends the anchoring, so the bar stays where it was dropped.
            EXPECT_FALSE(bar->isAnchored());
        }
    }
}

// Expanding keeps the ball where it is; near the window's right edge the
// panel unfolds to the left of the ball. A dragged bar stays where it was
// dropped across expand and collapse.
TEST_F(FloatingToolBarOverAWindow, ExpandAndCollapseKeepTheBallAndFlipAtTheRightEdge)
{
    const QPoint anchored = ballInWindow();
    // The window is 1000 wide, so its last column is 999; the ball sits 80 px in from there and 80
    // px down.
    EXPECT_EQ(anchored, QPoint(999 - ball()->width() - 80, 80));
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(ball()->toolTip(), "Expand the floating toolbar");
    EXPECT_TRUE(bar->property("collapsed").toBool());

    QTest::mouseClick(ball(), Qt::LeftButton);
    EXPECT_TRUE(bar->isExpanded());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(ballInWindow(), anchored);
    EXPECT_LT(panel()->x(), ball()->x()) << "unfolded to the left";
    EXPECT_LE(bar->geometry().right(), window.width());
    EXPECT_EQ(ball()->toolTip(), "Collapse the floating toolbar");
    EXPECT_TRUE(ball()->isChecked());
    EXPECT_FALSE(bar->property("collapsed").toBool());

    QTest::mouseClick(ball(), Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(ballInWindow(), anchored);
    EXPECT_EQ(ball()->toolTip(), "Expand the floating toolbar");

    // Far from the right edge it unfolds to the right.
    drag(ball(), ball()->rect().center(), QPoint(-700, 100));
    const QPoint dropped = ballInWindow();
    EXPECT_EQ(dropped, anchored + QPoint(-700, 100));
    EXPECT_FALSE(bar->isExpanded()) << "the drag's release is no click";
    QTest::mouseClick(ball(), Qt::LeftButton);
    EXPECT_TRUE(bar->isExpanded());
    EXPECT_GT(panel()->x(), ball()->x()) << "unfolded to the right";
    EXPECT_EQ(ballInWindow(), dropped);
    QTest::mouseClick(ball(), Qt::LeftButton);
    EXPECT_EQ(ballInWindow(), dropped) << "no snap back to the corner";
}

// The skin of the store and the texts of the table, when the main window
// asks for them again.
TEST_F(FloatingToolBarOverAWindow, ReskinAndRetranslate)
{
    ball()->click();
    const auto background = [this] {
        QApplication::processEvents();
        // The grabbed image is in device pixels, hence the ratio. The point lies at half the
        // width, 2 px below the top edge.
        return bar->grab().toImage().pixelColor(QPoint(bar->width() / 2, 2) * bar->devicePixelRatioF());
    };
    EXPECT_EQ(background(), QColor("#181818"));
    AppUiEnvConfig::instance()->config()->setUiShowMode(2);
    bar->loadStyleSheet();
    EXPECT_EQ(background(), QColor("#e8f1f8"));
    AppUiEnvConfig::instance()->config()->setUiShowMode(1);
    bar->loadStyleSheet();
    EXPECT_EQ(background(), QColor("#ffffff"));

    ASSERT_TRUE(trelvo::test::writeFile(dir.file("TranslationFile/bar.ts"), R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1"><context><name>FloatingToolBar</name>
<message><source>Rotate 90 clockwise</source><translation>顺时针旋转 90</translation></message>
<message><source>Lock</source><translation>锁定</translation></message>
<message><source>Width</source><translation>宽</translation></message>
<message><source>Collapse the floating toolbar</source><translation>收起浮动工具栏</translation></message>
</context></TS>)"));
    Translator::instance()->load(QString::fromStdString(dir.path()), QStringLiteral("bar.ts"), QStringLiteral("cn"));
    bar->retranslate();
    EXPECT_EQ(part<QToolButton>("rotateRightBtn")->toolTip(), QString::fromUtf8("顺时针旋转 90"));
    EXPECT_EQ(part<QCheckBox>("lockCheck")->text(), QString::fromUtf8("锁定"));
    EXPECT_EQ(part<QLabel>("widthLabel")->text(), QString::fromUtf8("宽"));
    // The ball's text depends on its state. The bar was expanded at the start, so the Collapse
    // entry, the only one of the two in the table, applies.
    EXPECT_EQ(ball()->toolTip(), QString::fromUtf8("收起浮动工具栏"));
    // A text without an entry keeps its English source.
    EXPECT_EQ(part<QToolButton>("rotateLeftBtn")->toolTip(), "Rotate 90 counter-clockwise") << "not in the table";
}

} // namespace
