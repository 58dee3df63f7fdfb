// The floating tool bar over a real canvas: what it enables and shows for
// each selection, the size lock, and which gap each alignment takes.
#include "CanvasFixture.h"
#include "FloatingToolBar.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class FloatingToolBarTest : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        bar = std::make_unique<FloatingToolBar>();
        bar->setCanvas(m_canvas.get());
    }
    void TearDown() override
    {
        bar.reset();
        CanvasFixture::TearDown();
    }
    template <typename T>
    T *part(const char *name) const
    {
        T *w = bar->findChild<T *>(QLatin1String(name));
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
        spin(spinName)->setValue(value);
        returnIn(spinName);
    }
    int enabledCommands() const
    {
        int n = 0;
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
        part<QCheckBox>("lockCheck")->setChecked(false);
        part<QCheckBox>("lockCheck")->setChecked(k.lock);
        const int steps = m_canvas->undoStack()->count();
        typeInto(k.edited, k.value);
        settle();
        EXPECT_NEAR(image->physicalWidthMM(), k.width, 1e-6);
        EXPECT_NEAR(image->physicalHeightMM(), k.height, 1e-6);
        EXPECT_NEAR(spin("widthSpin")->value(), k.width, 0.05);
        EXPECT_NEAR(spin("heightSpin")->value(), k.height, 0.05);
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
        EXPECT_NEAR(std::abs(k.row ? d.x() : d.y()) - side, k.gap, 1e-6);
        EXPECT_NEAR(k.row ? d.y() : d.x(), 0, 1e-6);
    }
}

} // namespace
