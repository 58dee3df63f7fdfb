// The print preview label: where the preview lies, the region in print-file
// pixels, the operator's drags and the code overlay.
#include "ResizableLabel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget *w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    mouse(w, QEvent::MouseButtonPress, from, button);
    mouse(w, QEvent::MouseMove, to, button);
    mouse(w, QEvent::MouseButtonRelease, to, button);
}

// A 300 x 400 label showing a 600 x 400 bitmap of a 600 x 400 pixel file:
// the image lies at (0, 100, 300, 200), two file pixels per label pixel.
class ResizableLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        label.resize(300, 400);
        QPixmap bitmap(600, 400);
        bitmap.fill(Qt::white);
        label.setImage(bitmap);
        label.setImageSize(QSize(600, 400));
        label.setRectVisible(true);
    }
    ResizableLabel label;
};

TEST_F(ResizableLabelTest, ThePreviewFillsTheLabelKeepingItsShape)
{
    EXPECT_EQ(label.imageRect(), QRect(0, 100, 300, 200));
    EXPECT_EQ(label.selection(), label.imageRect());
    ResizableLabel square;
    square.resize(400, 400);
    QPixmap small(300, 200);
    small.fill(Qt::white);
    square.setImage(small);
    EXPECT_EQ(square.imageRect(), QRect(0, 67, 400, 266));
    // A null bitmap keeps what was there.
    square.setImage(QPixmap());
    EXPECT_EQ(square.imageRect(), QRect(0, 67, 400, 266));
}

TEST_F(ResizableLabelTest, RegionsMapBetweenLabelAndFile)
{
    ASSERT_TRUE(label.setImageRect(QRect(40, 40, 200, 100)));
    EXPECT_EQ(label.selection(), QRect(20, 120, 100, 50));
    EXPECT_EQ(label.fileRect(), QRect(40, 40, 200, 100));
    EXPECT_FALSE(label.setImageRect(QRect(500, 300, 200, 200)));
    EXPECT_EQ(label.selection(), QRect(20, 120, 100, 50));
    // Without a file size nothing maps, and nothing divides by zero.
    ResizableLabel empty;
    EXPECT_FALSE(empty.setImageRect(QRect(0, 0, 10, 10)));
}

TEST_F(ResizableLabelTest, DragsStayInsideTheImage)
{
    QSignalSpy changed(&label, &ResizableLabel::sigRectChanged);
    const int grab = label.handleSize();
    struct Row
    {
        const char *what;
        QRect start; // in file pixels
        QPoint from; // label offsets from the selection's top-left
        QPoint by;
        Qt::MouseButton button;
        QRect expected; // label
    };
    const Row rows[] = {
        {"body past the left edge keeps its size", {100, 100, 200, 100}, {50, 25}, {-200, 0}, Qt::LeftButton,
         {0, 150, 100, 50}},
        {"right edge inwards stops at 30 px", {0, 0, 200, 200}, {99, 50}, {-80, 0}, Qt::LeftButton, {0, 100, 100, 100}},
        {"right edge inwards to 30 px", {0, 0, 200, 200}, {99, 50}, {-70, 0}, Qt::LeftButton, {0, 100, 30, 100}},
        {"bottom-right out of the image is clamped", {0, 0, 200, 200}, {99, 99}, {500, 500}, Qt::LeftButton,
         {0, 100, 300, 200}},
        {"right button does nothing", {0, 0, 200, 200}, {50, 50}, {40, 40}, Qt::RightButton, {0, 100, 100, 100}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(label.setImageRect(r.start));
        const QPoint from = label.selection().topLeft() + r.from;
        drag(&label, from, from + r.by, r.button);
        EXPECT_EQ(label.selection(), r.expected);
    }
    // A press outside the selection, or with it hidden, starts nothing.
    label.setImageRect(QRect(0, 0, 100, 100));
    const int before = changed.count();
    drag(&label, QPoint(250, 250), QPoint(260, 260));
    label.setRectVisible(false);
    drag(&label, label.selection().center(), label.selection().center() + QPoint(10, 10));
    EXPECT_EQ(changed.count(), before);
    EXPECT_LT(grab, 30);
    ASSERT_FALSE(changed.isEmpty());
    // The first drag's region, in print-file pixels.
    EXPECT_EQ(changed.first().first().toRect(), QRect(0, 100, 200, 100));
}

TEST_F(ResizableLabelTest, TheCodeLiesWhereItPrints)
{
    label.setDpi(-1, 300); // refused: both kept
    label.setDpi(127, 127); // 5 file pixels per mm, 2.5 label pixels per mm
    std::vector<uint8_t> code(20 * 20, 0);
    QRCodeOverlay overlay{true, code.data(), uint32_t(code.size()), 20, 20, 10, 4};
    label.setQRCodeImage(overlay);
    ASSERT_TRUE(label.isOverlayShown());
    // 20 mm = 50 label px; 10 mm from the right, 4 mm from the bottom.
    EXPECT_EQ(label.overlayRect(), QRect(299 - 50 - 25, 299 - 50 - 10, 50, 50));
    // An image shorter than it claims is not read.
    QRCodeOverlay shortImage = overlay;
    shortImage.imageBytes = 100;
    label.setQRCodeImage(shortImage);
    EXPECT_FALSE(label.isOverlayShown());
    label.setQRCodeImage(overlay);
    overlay.shown = false;
    label.setQRCodeImage(overlay);
    EXPECT_FALSE(label.isOverlayShown());
}

} // namespace
