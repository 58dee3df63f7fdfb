/*
 * Shows a picture scaled into the label and keeps a selection rectangle over it, with a small code
 * laid near the picture's lower right corner. Pictures come in through setImage or, read by
 * m_imageFile, through onImageFileRead; both end in showImage, which sets m_imageRect. Selection
 * and image rectangle are held in label pixels, and mapping() converts to and from print-file
 * pixels. Mouse events pass through handleAt, then resized or moved, and paintEvent draws the
 * outcome. The file size and the dpi must be set before a region or a code is placed.
 */
#include "ResizableLabel.h"

#include "RipPreviewLoader.h"
#include "StyleSheetScale.h"
#include "XLogger.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

ResizableLabel::ResizableLabel(QWidget *parent)
    : QLabel(parent)
    , m_handleSize(int(uiScaleFactor() * 10))
    , m_imageFile(new PreviewPicks(PreviewPicks::Read::Quick, this))
{
    // Move events must come without a button held, or the cursor could not change as the pointer
    // passes over an edge.
    setMouseTracking(true);
    connect(m_imageFile, &PreviewPicks::sigPreviewRead, this, &ResizableLabel::onImageFileRead);
}

void ResizableLabel::setImageFile(const QString &path)
{
    // No picture until it is read, not the one before; a blank of its size
    // keeps the label's place in the page meanwhile (without a picture its
    // layout would shrink it, and the picture would come at that size). A
    // bitmap too large to read at once shows nothing (the program makes them
    // some hundred pixels a side).
    const QPixmap before = pixmap(Qt::ReturnByValue);
    if (!before.isNull()) {
        QPixmap blank(before.size());
        blank.fill(Qt::transparent);
        setPixmap(blank);
    }
    // What was kept for the former file must not land on the new one. This comes before the wait
    // below, during which onImageFileRead may already run.
    m_regionOnImage.reset();
    m_overlayOnImage = false;
    m_imageFile->pick(path, qMax(1, qMax(width(), height())));
    // A bitmap read at once shows before this returns, as the owner lays it
    // out; a slow one shows when it has been read.
    m_imageFile->waitForRead(kReadAtOnceMs);
}

bool ResizableLabel::isReadingImageFile() const
{
    return m_imageFile->isReading();
}

void ResizableLabel::onImageFileRead(const QString &path, const RipPreviewLoader::Preview &preview)
{
    if (preview.tooLarge)
        XLOG_ERROR(QStringLiteral("preview bitmap not shown: ") + preview.error);
    // The picture goes first: showImage sets m_imageRect, on which region and code are placed, and
    // resets the selection to the whole image, which would undo a region set earlier.
    showImage(QPixmap::fromImage(preview.image));
    if (m_regionOnImage)
        setImageRect(*m_regionOnImage);
    if (m_overlayOnImage)
        placeOverlay();
    m_regionOnImage.reset();
    m_overlayOnImage = false;
    // Sent last, so that a receiver finds region and code already in place.
    emit sigImageFileRead(path);
}

// Built anew on each call, so a changed image rectangle or file size counts at once and no stored
// mapping can go stale.
PreviewMapping ResizableLabel::mapping() const
{
    return PreviewMapping(m_imageRect, m_imageWidth, m_imageHeight);
}

void ResizableLabel::setImage(const QPixmap &pixmap)
{
    // Without this, a read ending later would replace the pixmap given here.
    m_imageFile->callOff();
    m_regionOnImage.reset();
    m_overlayOnImage = false;
    showImage(pixmap);
}

void ResizableLabel::showImage(const QPixmap &pixmap)
{
    clear();
    if (pixmap.isNull())
        return;
    // The picture keeps its proportions and is taken as centred: 800x400 in a label of 400x300
    // becomes 400x200, and m_imageRect starts at (0, 50).
    m_shownPixmap = pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
    setPixmap(m_shownPixmap);
    m_imageRect = QRect((width() - m_shownPixmap.width()) / 2, (height() - m_shownPixmap.height()) / 2,
                        m_shownPixmap.width(), m_shownPixmap.height());
    m_selection = m_imageRect;
    update();
}

// The size of the print file, not of the shown pixmap; mapping() sets it against m_imageRect. A
// code already placed keeps its size until placeOverlay runs again.
void ResizableLabel::setImageSize(const QSize &size)
{
    m_imageWidth = size.width();
    m_imageHeight = size.height();
}

QSize ResizableLabel::imageSize() const
{
    return QSize(int(m_imageWidth), int(m_imageHeight));
}

// Zero is accepted, but then placeOverlay gets an empty target and shows no code. The values take
// effect at the next placement.
void ResizableLabel::setDpi(int xDpi, int yDpi)
{
    if (xDpi < 0 || yDpi < 0)
        return;
    m_xDpi = xDpi;
    m_yDpi = yDpi;
}

void ResizableLabel::setRectVisible(bool visible)
{
    m_selectionShown = visible;
    // Hiding ends a drag, so that a selection shown again does not go on following the mouse.
    if (!visible)
        m_resizing = m_moving = false;
    update();
}

bool ResizableLabel::setImageRect(const QRect &imageRect)
{
    // Kept for onImageFileRead. The region is still tried on the present rectangle, so the result
    // returned during a read does not speak for the coming picture.
    if (isReadingImageFile())
        m_regionOnImage = imageRect;
    const PreviewMapping map = mapping();
    if (!map.isValid())
        return false;
    const QRect r = map.toLabel(imageRect);
    // A region reaching outside is refused, not cut to fit, and the former selection stays.
    if (!m_imageRect.contains(r))
        return false;
    m_selection = r;
    update();
    return true;
}

void ResizableLabel::clearImage()
{
    m_imageFile->callOff();
    m_regionOnImage.reset();
    m_overlayOnImage = false;
    m_shownPixmap = QPixmap();
    m_selectionShown = false;
    m_resizing = m_moving = false;
    clear();
    update();
}

// The former code is dropped first, so a record that is hidden or fails the checks leaves none to
// be drawn.
void ResizableLabel::setQRCodeImage(const QRCodeOverlay &overlay)
{
    m_overlayShown = false;
    m_overlayCode = QPixmap();
    // Laid over the picture being read once it shows.
    m_overlayOnImage = isReadingImageFile();
    if (!overlay.shown) {
        update();
        return;
    }
    // Rows are padded to a multiple of 4 bytes: a width of 21 takes 24, so 21 rows need 504 bytes.
    // The wide type keeps the product below from overflowing an int.
    const qsizetype stride = (qsizetype(overlay.width) + 3) / 4 * 4;
    // The image must hold every row it claims.
    if (!overlay.image || overlay.width <= 0 || overlay.height <= 0
        || stride * overlay.height > qsizetype(overlay.imageBytes))
        return;
    QImage grey(overlay.image, overlay.width, overlay.height, int(stride), QImage::Format_Grayscale8);
    // The QImage above only borrows the caller's bytes; the copy owns its pixels, so the buffer
    // may go after this call.
    m_overlayCode = QPixmap::fromImage(grey.copy());
    // Width and height serve twice, as the bitmap's pixels and as millimetres: one pixel of the
    // code stands for one millimetre in print.
    m_overlayMM = QRect(overlay.x, overlay.y, overlay.width, overlay.height);
    placeOverlay();
}

void ResizableLabel::placeOverlay()
{
    m_overlayShown = false;
    const PreviewMapping map = mapping();
    // The mapping must stand.
    if (m_overlayCode.isNull() || !map.isValid())
        return;
    // Millimetres become print dots, then label pixels: 20 mm at 300 dpi are 236.2 dots, and with
    // 2 dots to a label pixel the offset is 118, the fraction cut off.
    m_overlayX = int(m_xDpi * m_overlayMM.x() / 25.4 / map.sx());
    m_overlayY = int(m_yDpi * m_overlayMM.y() / 25.4 / map.sy());
    const QSize target(int(m_overlayMM.width() * m_xDpi / 25.4 / map.sx()),
                       int(m_overlayMM.height() * m_yDpi / 25.4 / map.sy()));
    if (target.isEmpty())
        return;
    // Where the two directions scale differently, the code keeps its shape and fits inside the
    // target instead of filling it.
    m_overlayPixmap = m_overlayCode.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_overlayShown = true;
    update();
}

QRect ResizableLabel::overlayRect() const
{
    if (!isOverlayShown())
        return QRect();
    // The offsets count inward from the right and bottom edges. With right() 399, bottom() 249, a
    // code of 40x40 and offsets of 10, the top left corner is (349, 199).
    return QRect(m_imageRect.right() - m_overlayPixmap.width() - m_overlayX,
                 m_imageRect.bottom() - m_overlayPixmap.height() - m_overlayY, m_overlayPixmap.width(),
                 m_overlayPixmap.height());
}

// None means both outside the selection and in its interior, so a caller that must tell them apart
// checks contains itself, as mousePressEvent does.
ResizableLabel::Handle ResizableLabel::handleAt(const QPoint &p) const
{
    if (!m_selection.contains(p))
        return None;
    // The strict comparison gives a band as wide as the handle size: with 10 and a left edge at
    // 50, x from 50 to 59 hits and 60 does not. Where bands overlap in a small selection, left
    // wins over right and top over bottom.
    const bool left = std::abs(p.x() - m_selection.left()) < m_handleSize;
    const bool right = std::abs(p.x() - m_selection.right()) < m_handleSize;
    const bool top = std::abs(p.y() - m_selection.top()) < m_handleSize;
    const bool bottom = std::abs(p.y() - m_selection.bottom()) < m_handleSize;
    if (left)
        return top ? TopLeft : bottom ? BottomLeft : Left;
    if (right)
        return top ? TopRight : bottom ? BottomRight : Right;
    if (top)
        return Top;
    if (bottom)
        return Bottom;
    return None;
}

void ResizableLabel::updateCursor(const QPoint &p)
{
    if (!m_selection.contains(p)) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    switch (handleAt(p)) {
    case TopLeft:
    case BottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case BottomLeft:
    case TopRight: setCursor(Qt::SizeBDiagCursor); break;
    case Left:
    case Right: setCursor(Qt::SizeHorCursor); break;
    case Top:
    case Bottom: setCursor(Qt::SizeVerCursor); break;
    case None: setCursor(Qt::ArrowCursor); break;
    }
}

void ResizableLabel::mousePressEvent(QMouseEvent *event)
{
    if (m_selectionShown && event->button() == Qt::LeftButton && m_selection.contains(event->pos())) {
        // The handle is chosen once, at the press, and holds for the whole drag even when the
        // pointer leaves its band. A press in the interior moves the selection.
        m_handle = handleAt(event->pos());
        m_anchor = event->pos();
        m_moving = m_handle == None;
        m_resizing = !m_moving;
    }
    QLabel::mousePressEvent(event);
}

void ResizableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    m_resizing = m_moving = false;
    m_handle = None;
    QLabel::mouseReleaseEvent(event);
}

// Moves only the edges of the grabbed handle and leaves the opposite ones fixed. Each stops at the
// image: a left edge at 20 dragged by -30 ends at 0 when the image starts there. The result may be
// too narrow or turned over, which mouseMoveEvent refuses.
QRect ResizableLabel::resized(const QPoint &d) const
{
    QRect r = m_selection;
    const bool left = m_handle == Left || m_handle == TopLeft || m_handle == BottomLeft;
    const bool right = m_handle == Right || m_handle == TopRight || m_handle == BottomRight;
    const bool top = m_handle == Top || m_handle == TopLeft || m_handle == TopRight;
    const bool bottom = m_handle == Bottom || m_handle == BottomLeft || m_handle == BottomRight;
    if (left)
        r.setLeft(std::max(r.left() + d.x(), m_imageRect.left()));
    if (right)
        r.setRight(std::min(r.right() + d.x(), m_imageRect.right()));
    if (top)
        r.setTop(std::max(r.top() + d.y(), m_imageRect.top()));
    if (bottom)
        r.setBottom(std::min(r.bottom() + d.y(), m_imageRect.bottom()));
    return r;
}

// Keeps the size and pushes the rectangle back inside: width 100 at left 290, moved by 25 in an
// image from 0 to 400, would end at 415, so left becomes 300.
QRect ResizableLabel::moved(const QPoint &d) const
{
    QRect r = m_selection.translated(d);
    if (r.top() < m_imageRect.top())
        r.moveTop(m_imageRect.top());
    if (r.left() < m_imageRect.left())
        r.moveLeft(m_imageRect.left());
    if (r.left() + r.width() > m_imageRect.left() + m_imageRect.width())
        r.moveLeft(m_imageRect.left() + m_imageRect.width() - r.width());
    if (r.top() + r.height() > m_imageRect.top() + m_imageRect.height())
        r.moveTop(m_imageRect.top() + m_imageRect.height() - r.height());
    return r;
}

void ResizableLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selectionShown) {
        event->ignore();
        return;
    }
    QRect r;
    if (m_resizing) {
        r = resized(event->pos() - m_anchor);
        // The step is dropped and m_anchor stays, so the edge waits until the pointer has come
        // back far enough.
        if (r.width() < kMinSideLabelPx || r.height() < kMinSideLabelPx)
            return;
    } else if (m_moving) {
        r = moved(event->pos() - m_anchor);
    } else {
        updateCursor(event->pos());
        return;
    }
    if (!m_imageRect.contains(r))
        return;
    m_selection = r;
    // Each step is measured from the last accepted one, since resized and moved start from the
    // current selection; a fixed anchor would add the same distance again.
    m_anchor = event->pos();
    // Sent after m_selection is set, so fileRect() agrees with it. setImageRect does not send it,
    // so an owner setting a region gets no echo.
    emit sigRectChanged(mapping().toFile(r));
    update();
}

void ResizableLabel::enterEvent(QEvent *event)
{
    if (m_selectionShown)
        updateCursor(mapFromGlobal(QCursor::pos()));
    QLabel::enterEvent(event);
}

void ResizableLabel::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

void ResizableLabel::paintEvent(QPaintEvent *event)
{
    // The base class draws the picture first; code and half-transparent selection go on top of it,
    // in that order.
    QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isOverlayShown())
        painter.drawPixmap(overlayRect().topLeft(), m_overlayPixmap);
    if (m_selectionShown) {
        painter.setBrush(QColor(71, 143, 216, 128));
        painter.drawRect(m_selection);
    }
}
