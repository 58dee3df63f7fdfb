// The frameless window's own frame: the band's width per scale factor, the
// region under the cursor, what a drag of an edge does, and that only the
// window's own widgets drive it.
#include "FrameGeometry.h"
#include "FramelessWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The expected widths fit 10 divided by the scale and cut to a whole number, then multiplied by
// the pixel ratio and cut again. Ratio 1.5 at scale 1.75 tells the order: 10 / 1.75 gives 5, and 5
// * 1.5 gives 7, where a single cut at the end would give 8.
TEST(FrameGeometry, BorderWidthPerScaleFactorAndPixelRatio)
{
    const struct
    {
        double ratio;
        double scale;
        int width;
    } rows[] = {
        {1.0, 1.0, 10}, {1.0, 1.25, 8}, {1.0, 1.5, 6}, {1.0, 1.75, 5}, {1.0, 2.0, 5},
        {2.0, 1.0, 20}, {1.5, 1.25, 12}, {1.5, 1.75, 7},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(QStringLiteral("ratio %1 scale %2").arg(r.ratio).arg(r.scale).toStdString());
        EXPECT_EQ(FrameGeometry::borderWidth(r.ratio, r.scale), r.width);
    }
}

TEST(FrameGeometry, RegionAndCursorAlongTheBand)
{
    // A window at (100, 100), 400 x 300, frame margins 1, band 10: the inner
    // rectangle runs from (101, 101) to (498, 398).
    const QPoint tl(101, 101), br(498, 398);
    // Both ends of the left band count: with the inner edge at 101 and a band of 10, columns 101
    // to 111 are Left, eleven in all, and 112 is the first outside. Column 100 belongs to the
    // frame margin and gives None. A point within the band of two edges is a corner, as (495, 395)
    // is, 3 from both the right and the bottom.
    const struct
    {
        const char *what;
        QPoint p;
        FrameGeometry::EdgeRegion region;
        Qt::CursorShape cursor;
    } rows[] = {
        {"left band's first column", {101, 250}, FrameGeometry::Left, Qt::SizeHorCursor},
        {"left band's last column", {111, 250}, FrameGeometry::Left, Qt::SizeHorCursor},
        {"just inside the band", {112, 250}, FrameGeometry::None, Qt::ArrowCursor},
        {"the frame's own column", {100, 250}, FrameGeometry::None, Qt::ArrowCursor},
        {"right", {498, 250}, FrameGeometry::Right, Qt::SizeHorCursor},
        {"top", {300, 105}, FrameGeometry::Top, Qt::SizeVerCursor},
        {"bottom", {300, 390}, FrameGeometry::Bottom, Qt::SizeVerCursor},
        {"top left", {105, 105}, FrameGeometry::TopLeft, Qt::SizeFDiagCursor},
        {"bottom right", {495, 395}, FrameGeometry::BottomRight, Qt::SizeFDiagCursor},
        {"bottom left", {105, 395}, FrameGeometry::BottomLeft, Qt::SizeBDiagCursor},
        {"top right", {495, 105}, FrameGeometry::TopRight, Qt::SizeBDiagCursor},
        {"middle", {300, 250}, FrameGeometry::None, Qt::ArrowCursor},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const FrameGeometry::EdgeRegion region = FrameGeometry::regionAt(tl, br, 10, r.p);
        EXPECT_EQ(region, r.region);
        EXPECT_EQ(FrameGeometry::cursorFor(region), r.cursor);
    }
}

TEST(FrameGeometry, DraggedEdgesStopAtTheMinimumSize)
{
    const QRect r(QPoint(100, 100), QPoint(499, 399)); // 400 x 300
    const QSize minimum(200, 100);
    // Only the coordinate that the region moves counts, so the other one is 0 in the single-edge
    // rows. Left at 300 would leave 499 - 300 + 1 = 200 columns, exactly the minimum, and the
    // whole rectangle already stays as it was instead of being clamped. A right edge dragged to
    // 600 ends at column 599, since the width is 600 - 100.
    const struct
    {
        const char *what;
        FrameGeometry::EdgeRegion region;
        QPoint p;
        QRect expected;
    } rows[] = {
        {"left outwards", FrameGeometry::Left, {50, 0}, QRect(QPoint(50, 100), QPoint(499, 399))},
        {"left inwards", FrameGeometry::Left, {250, 0}, QRect(QPoint(250, 100), QPoint(499, 399))},
        {"left past the minimum stays", FrameGeometry::Left, {300, 0}, r},
        {"top past the minimum stays", FrameGeometry::Top, {0, 300}, r},
        {"right", FrameGeometry::Right, {600, 0}, QRect(100, 100, 500, 300)},
        {"bottom", FrameGeometry::Bottom, {0, 450}, QRect(100, 100, 400, 350)},
        {"top right", FrameGeometry::TopRight, {600, 50}, QRect(QPoint(100, 50), QPoint(599, 399))},
        {"none", FrameGeometry::None, {0, 0}, r},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(FrameGeometry::dragged(r, row.region, row.p, minimum), row.expected);
    }
}

// A frameless window that also watches the whole application, as the main
// window does.
class Window : public FramelessWindow<QWidget>
{
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        title = new QLabel(QStringLiteral("title"), this);
        layout->addWidget(title);
        layout->addStretch();
        setTitleWidgets({title});
        setResizable(true);
        setFrameMargins(QMargins(1, 1, 1, 1));
        setBorderWidth(10);
        setGeometry(100, 100, 400, 300);
        // An application-wide filter sees the events of other windows too, so the frame has to
        // tell its own widgets from foreign ones.
        qApp->installEventFilter(this);
    }
    // Taken off while the window is still whole; QObject's destructor would drop the filter only
    // after the derived parts are gone.
    ~Window() override { qApp->removeEventFilter(this); }
    QLabel *title;
};

// Sends a hover move, no button held. sendEvent delivers before it returns, so the caller can
// check the window's state at once.
void move(QWidget *receiver, const QPoint &global)
{
    QMouseEvent e(QEvent::MouseMove, receiver->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(receiver, &e);
}

void press(QWidget *receiver, const QPoint &global)
{
    QMouseEvent e(QEvent::MouseButtonPress, receiver->mapFromGlobal(global), global, Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &e);
}

TEST(FramelessWindow, FrameDrivesTheWindowOnlyFromItsOwnWidgets)
{
    Window window;
    window.show();
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Local column 5 lies in the left band, and row 150 is half way down, far from both corners.
    const QPoint leftBand = window.mapToGlobal(QPoint(5, 150));

    // A dialog lying over the band: its moves and presses are not the window's.
    QDialog dialog;
    // Puts the band point at (20, 20) inside the dialog, so the same global point can be sent to
    // either receiver.
    dialog.setGeometry(leftBand.x() - 20, leftBand.y() - 20, 60, 60);
    dialog.show();
    move(&dialog, leftBand);
    EXPECT_EQ(window.region(), FrameGeometry::None);
    press(&dialog, leftBand);
    EXPECT_FALSE(window.isPressed());

    // The window's own move over its band arms a resize, which a press starts.
    move(&window, leftBand);
    EXPECT_EQ(window.region(), FrameGeometry::Left);
    EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
    // The press relies on the move before it, which set the region to Left.
    press(&window, leftBand);
    EXPECT_TRUE(window.isPressed());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 150), window.mapToGlobal(QPoint(5, 150)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &release);
    EXPECT_FALSE(window.isPressed());
    // The release clears the region although the pointer is still over the band, so another resize
    // needs a new move first.
    EXPECT_EQ(window.region(), FrameGeometry::None);
}

} // namespace
