/*
 * Draws a text or barcode on a graphics scene in mm and lets the mouse move and resize it. Changes
 * go through markStale(), which only flags the cached pixmap; the next pixmap() call, usually from
 * paint(), renders it again. Size, rotation and mirroring meet in updateTransform(), which
 * rebuilds the item's transform and emits transformChanged(). A left press starts either a handle
 * resize or a drag, and the release reports the result as a signal. connectCanvasSignals() turns
 * those signals into undo commands, so it has to run before edits by mouse can be undone.
 */
#include "BarcodeItem.h"

#include "BarcodeEngine.h"
#include "BarcodeMoveCommand.h"
#include "BarcodeResizeCommand.h"
#include "FuzzyCompare.h"
#include "GroupItem.h"
#include "ItemHandles.h"
#include "RipCanvas.h"
#include "VariableData.h"

#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The square that takes a press is larger than the drawn one, leaving 1.5 mm to spare on each
// side.
constexpr double kHandleHitMM = 8;
constexpr double kHandleDrawMM = 5;

bool isFinite(double v)
{
    return std::isfinite(v);
}

} // namespace

BarcodeItem::BarcodeItem(BarcodeType type, int symbology, BarcodeMode mode, const QString &data,
                         const QString &filePath, double widthMM, double heightMM, const QColor &fgColor,
                         const QColor &bgColor, const QString &fontFamily, double fontSizePt, bool bold,
                         bool showHumanReadable, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_type(type), m_symbology(symbology), m_mode(mode), m_data(data), m_filePath(filePath),
      m_width(widthMM), m_height(heightMM), m_fg(fgColor), m_bg(bgColor), m_fontFamily(fontFamily),
      m_fontSizePt(isFinite(fontSizePt) ? fontSizePt : 12.0), m_bold(bold), m_showText(showHumanReadable)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setFlag(ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeAllCursor);
    applyDefaultSize();
    // The base size is taken after the defaults are filled in, so a new item starts at scale
    // factor 1 and later scaling never divides by an unusable size.
    m_baseWidth = m_width;
    m_baseHeight = m_height;
    setTransformOriginPoint(boundingRect().center());
    // The rendering is made when the item is first drawn or asked for it.
}

BarcodeItem::~BarcodeItem() = default;

void BarcodeItem::applyDefaultSize()
{
    const bool validW = isFinite(m_width) && m_width > 0, validH = isFinite(m_height) && m_height > 0;
    // Text replaces both sides when either is unusable; a code replaces only the bad one. A size
    // of 40 x 0 becomes 50 x 20 for text and 40 x 30 for a code.
    if (m_type == BarcodeTypeText) {
        if (!validW || !validH) {
            m_width = 50;
            m_height = 20;
        }
        return;
    }
    if (!validW)
        m_width = 30;
    if (!validH)
        m_height = 30;
}

QString BarcodeItem::rowData() const
{
    if (m_mode == BarcodeModeDynamic) {
        // Added in 64 bits, since two large ints could overflow. Offset 10 with current row 2
        // looks up key 12.
        const qint64 key = qint64(m_rowOffset) + m_currentRow;
        if (key <= INT_MAX) {
            const auto it = m_rows.constFind(int(key));
            if (it != m_rows.constEnd())
                return *it;
        }
    }
    return m_data;
}

double BarcodeItem::scaleFactor() const
{
    // A base side of about zero would make the division below meaningless.
    if (canvasFuzzyZero(m_baseWidth) || canvasFuzzyZero(m_baseHeight))
        return 1;
    // The mean of both ratios: 60 x 30 on a base of 30 x 30 gives (2 + 1) / 2 = 1.5.
    return (m_width / m_baseWidth + m_height / m_baseHeight) / 2;
}

// Renders nothing itself, so a run of setter calls costs one rendering at the next draw.
void BarcodeItem::markStale()
{
    m_stale = true;
    update();
}

void BarcodeItem::setType(BarcodeType type)
{
    m_type = type;
    markStale();
}

void BarcodeItem::setSymbology(int symbology)
{
    m_symbology = symbology;
    markStale();
}

void BarcodeItem::setMode(BarcodeMode mode)
{
    m_mode = mode;
    markStale();
}

void BarcodeItem::setData(const QString &data)
{
    m_data = data;
    markStale();
}

// The path plays no part in the rendering, so the pixmap stays valid.
void BarcodeItem::setFilePath(const QString &path)
{
    m_filePath = path;
}

void BarcodeItem::setForegroundColor(const QColor &color)
{
    m_fg = color;
    markStale();
}

void BarcodeItem::setBackgroundColor(const QColor &color)
{
    m_bg = color;
    markStale();
}

void BarcodeItem::setFontFamily(const QString &family)
{
    m_fontFamily = family;
    markStale();
}

void BarcodeItem::setFontSizePt(double sizePt)
{
    if (!isFinite(sizePt))
        return;
    m_fontSizePt = sizePt;
    markStale();
}

void BarcodeItem::setBold(bool on)
{
    m_bold = on;
    markStale();
}

void BarcodeItem::setItalic(bool on)
{
    m_italic = on;
    markStale();
}

void BarcodeItem::setShowHumanReadable(bool on)
{
    m_showText = on;
    markStale();
}

void BarcodeItem::setRowDataMap(const QMap<int, QString> &rows)
{
    m_rows = rows;
    markStale();
}

void BarcodeItem::setRowData(int row, const QString &text)
{
    m_rows.insert(row, text);
}

void BarcodeItem::clearRowData()
{
    m_rows.clear();
    // Reset here because setCurrentRow() refuses every row while the map is empty. m_data is kept
    // and becomes the text shown.
    m_currentRow = 0;
    markStale();
}

void BarcodeItem::setRowOffset(int offset)
{
    if (offset < 0 || offset == m_rowOffset)
        return;
    m_rowOffset = offset;
    markStale();
}

void BarcodeItem::setCurrentRow(int row)
{
    // The check is against the number of rows, so it suits a map keyed from 0 without gaps, as
    // reloadDataFrom() builds it.
    if (row < 0 || row >= m_rows.size())
        return;
    m_currentRow = row;
    const auto it = m_rows.constFind(row);
    // Takes the row without the offset and overwrites the earlier data. rowData() falls back to
    // this text when offset + row is not in the map.
    if (it != m_rows.constEnd())
        m_data = *it;
    markStale();
}

bool BarcodeItem::reloadDataFrom(const QString &path)
{
    if (m_mode != BarcodeModeDynamic)
        return false;
    QStringList rows;
    // Rows are read into a local list first, so a failed read leaves the item's path and rows
    // alone.
    if (!readColumnData(path, rows, nullptr))
        return false;
    QMap<int, QString> map;
    for (int i = 0; i < rows.size(); ++i)
        map.insert(i, rows.at(i));
    const int previous = m_currentRow;
    m_filePath = path;
    setRowDataMap(map);
    // Keeps the current row if the new file still has it: row 7 stays with 10 rows but becomes 0
    // with 5. The call also refreshes m_data from the new rows.
    setCurrentRow(previous >= 0 && previous < map.size() ? previous : 0);
    return true;
}

void BarcodeItem::setPhysicalSize(double widthMM, double heightMM)
{
    if (!isFinite(widthMM) || !isFinite(heightMM))
        return;
    // An unchanged size ends here, without a new rendering and without transformChanged().
    if (canvasFuzzyEqual(widthMM, m_width) && canvasFuzzyEqual(heightMM, m_height))
        return;
    // Must come before the new size is stored: the scene still needs the old bounding rectangle to
    // update its index and repaint the area left behind.
    prepareGeometryChange();
    m_width = widthMM;
    m_height = heightMM;
    setTransformOriginPoint(boundingRect().center());
    updateTransform();
}

void BarcodeItem::setPhysicalWidth(double widthMM)
{
    if (!isFinite(widthMM) || widthMM <= 0 || canvasFuzzyZero(m_width))
        return;
    // The height follows in proportion: 30 x 15 set to width 60 becomes 60 x 30. The zero check
    // above protects the division.
    setPhysicalSize(widthMM, widthMM * m_height / m_width);
}

void BarcodeItem::setPhysicalHeight(double heightMM)
{
    if (!isFinite(heightMM) || heightMM <= 0 || canvasFuzzyZero(m_height))
        return;
    setPhysicalSize(heightMM * m_width / m_height, heightMM);
}

void BarcodeItem::setScaleFactor(double factor)
{
    if (!isFinite(factor) || factor <= 0 || canvasFuzzyEqual(factor, scaleFactor()))
        return;
    // Scales from the base size, so a stretched item returns to its base proportions: 60 x 30 on a
    // base of 30 x 30, set to 2, becomes 60 x 60.
    setPhysicalSize(factor * m_baseWidth, factor * m_baseHeight);
}

void BarcodeItem::setRotationAngle(double degrees)
{
    if (!isFinite(degrees) || canvasFuzzyEqual(degrees, m_rotation))
        return;
    m_rotation = degrees;
    updateTransform();
}

void BarcodeItem::rotateBy(double degrees)
{
    // The angle is not brought back into one turn: 350 turned by 20 is stored as 370.
    setRotationAngle(m_rotation + degrees);
}

void BarcodeItem::setMirrorHorizontal(bool on)
{
    if (on == m_mirrorH)
        return;
    m_mirrorH = on;
    updateTransform();
}

void BarcodeItem::setMirrorVertical(bool on)
{
    if (on == m_mirrorV)
        return;
    m_mirrorV = on;
    updateTransform();
}

void BarcodeItem::toggleMirrorHorizontal()
{
    m_mirrorH = !m_mirrorH;
    updateTransform();
}

void BarcodeItem::toggleMirrorVertical()
{
    m_mirrorV = !m_mirrorV;
    updateTransform();
}

void BarcodeItem::resetTransform()
{
    m_rotation = 0;
    m_mirrorH = false;
    m_mirrorV = false;
    setPhysicalSize(m_baseWidth, m_baseHeight);
    // Needed even though setPhysicalSize() can do the same: that call returns early when the size
    // is already the base size, and the cleared rotation and mirroring would not reach the
    // transform.
    updateTransform();
}

void BarcodeItem::setTargetExportDpi(double dpi)
{
    m_exportDpi = dpi;
    if (dpi > 0)
        markStale();
}

void BarcodeItem::clearTargetExportDpi()
{
    if (m_exportDpi == 0)
        return;
    m_exportDpi = 0;
    m_stale = true;
    // Frees the export rendering at once instead of holding it until the next draw.
    m_pixmap = QPixmap();
    update();
}

// Brings the size, mirroring and rotation fields into the item's transform. Code that writes these
// fields directly, as clone() does, has to call it afterwards.
void BarcodeItem::updateTransform()
{
    setTransform(ItemHandles::itemTransform(QSizeF(m_width, m_height), m_mirrorH, m_mirrorV, m_rotation));
    markStale();
    emit transformChanged();
}

double BarcodeItem::renderDpi() const
{
    double r = m_exportDpi > 0 ? m_exportDpi : kPreviewDpi;
    const double w = std::fabs(m_width) / 25.4, h = std::fabs(m_height) / 25.4;
    const double pixels = r * w * r * h;
    // Pixels grow with the square of the resolution, hence the root. 508 x 508 mm at 400 dpi would
    // be 8000 x 8000; the factor 4096 / 8000 lowers it to 204.8 dpi.
    if (pixels > double(kMaxPixmapPixels))
        r *= std::sqrt(double(kMaxPixmapPixels) / pixels);
    const double side = std::max(w, h) * r;
    // Catches long thin codes that pass the pixel limit: 2540 x 2.54 mm at 400 dpi is 40000 x 40
    // pixels, so the resolution drops to 327.67 dpi.
    if (side > kMaxPixmapSide)
        r *= kMaxPixmapSide / side;
    return r;
}

QPixmap BarcodeItem::generateBarcodePixmap() const
{
    const double r = renderDpi();
    if (m_type == BarcodeTypeText) {
        // Rounded to the nearest pixel and at least 1: 20 mm at 400 dpi is 314.96, so 315. The
        // code branch below cuts the fraction off and gets 314.
        const int pw = std::max(1, int(std::floor(r * m_width / 25.4 + 0.5)));
        const int ph = std::max(1, int(std::floor(r * m_height / 25.4 + 0.5)));
        QPixmap pix(pw, ph);
        pix.fill(m_bg);
        const QString text = m_mode == BarcodeModeDynamic ? rowData() : m_data;
        // Qt turns points into pixels with the pixmap's logical dpi, so that is divided out here.
        // 12 pt at 400 dpi on a 96 dpi pixmap is set as 50 pt, which is 66.7 pixels or a sixth of
        // an inch at 400 dpi.
        const double pointSize = r * m_fontSizePt / pix.logicalDpiY();
        // Without text or a usable font size the result is the plain background.
        if (text.isEmpty() || !(pointSize > 0))
            return pix;
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont font(m_fontFamily.isEmpty() ? QStringLiteral("Arial") : m_fontFamily);
        font.setPointSizeF(pointSize);
        font.setWeight(m_bold ? 75 : 50);
        font.setItalic(m_italic);
        p.setFont(font);
        p.setPen(m_fg);
        p.drawText(QRectF(0, 0, pw, ph), Qt::AlignCenter | Qt::TextWordWrap, text);
        return pix;
    }

    QString text = m_mode == BarcodeModeDynamic ? rowData() : m_data;
    // A code with no text encodes this placeholder, so the engine is never handed an empty string
    // from here.
    if (text.isEmpty())
        text = QStringLiteral("(empty)");
    const int pw = std::max(1, int(r * m_width / 25.4));
    const int ph = std::max(1, int(r * m_height / 25.4));
    QPixmap pix(pw, ph);
    pix.fill(m_bg);
    bool ok = false;
    {
        // The enclosing block ends the painter before pix is returned.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        ok = BarcodeEngine::renderToPainter(&p, m_symbology, text, QRectF(0, 0, pw, ph), m_fg, m_bg, 1.0, m_showText,
                                            false);
    }
    if (ok)
        return pix;
    // Starts on a fresh pixmap, so nothing that a failed rendering already drew shows behind the
    // message.
    QPixmap failed(pw, ph);
    failed.fill(m_bg);
    QPainter p(&failed);
    p.setPen(m_fg);
    // Sized to the rendering, so that the reason reads on the page at any resolution.
    QFont font = p.font();
    // At 472 x 472 pixels this is min(78, 29) = 29. The lower bound of 1 is there because a pixel
    // size must be positive.
    font.setPixelSize(std::max(1, std::min(ph / 6, pw / 16)));
    p.setFont(font);
    p.drawText(QRectF(0, 0, pw, ph), Qt::AlignCenter | Qt::TextWordWrap,
               tr("[Error] %1").arg(BarcodeEngine::lastError()));
    return failed;
}

// The one place that clears m_stale; whatever changes the look afterwards has to set it again.
QPixmap BarcodeItem::pixmap()
{
    if (m_stale) {
        m_pixmap = generateBarcodePixmap();
        m_stale = false;
    }
    return m_pixmap;
}

QRectF BarcodeItem::boundingRect() const
{
    return QRectF(0, 0, m_width, m_height);
}

QPainterPath BarcodeItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void BarcodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // A page of thousands of codes seen whole would otherwise render every
    // one of them at full resolution. The export always renders.
    const bool exporting = scene() && scene()->property("exporting").toBool();
    // Longer side in mm times screen pixels per mm: a 30 mm code at 0.3 pixels per mm covers 9
    // pixels, under the 12 needed, and gets the flat colour.
    if (!exporting && option
        && std::max(std::fabs(m_width), std::fabs(m_height))
                   * option->levelOfDetailFromTransform(painter->worldTransform())
               < kMinDetailPixels) {
        painter->fillRect(boundingRect(), QColor((m_fg.red() + m_bg.red()) / 2, (m_fg.green() + m_bg.green()) / 2,
                                                 (m_fg.blue() + m_bg.blue()) / 2,
                                                 (m_fg.alpha() + m_bg.alpha()) / 2));
    } else {
        const QPixmap pix = pixmap();
        // Stretches the whole pixmap over the mm rectangle, so a lowered resolution changes the
        // sharpness but not the size on the page.
        painter->drawPixmap(boundingRect(), pix, QRectF(pix.rect()));
    }
    if (!isSelected())
        return;
    QPen pen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Keeps the frame 2 pixels wide at any zoom; otherwise the width would count in item units,
    // which are mm.
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(boundingRect());
    drawHandles(painter);
}

void BarcodeItem::drawHandles(QPainter *painter) const
{
    painter->setPen(Qt::white);
    painter->setBrush(QColor(0, 120, 215));
    const auto points = ItemHandles::handlePoints(this);
    // The index is the Handle value, so entry 0, HandleNone, is passed over.
    for (int i = 1; i <= 8; ++i) {
        const QPointF c = points[std::size_t(i)];
        painter->drawRect(QRectF(c.x() - kHandleDrawMM / 2, c.y() - kHandleDrawMM / 2, kHandleDrawMM, kHandleDrawMM));
    }
}

BarcodeItem::Handle BarcodeItem::handleAtPoint(const QPointF &itemPos) const
{
    const auto points = ItemHandles::handlePoints(this);
    // Odd values are the corners and are tried first, so a corner wins where the squares overlap
    // on a small item.
    for (int h : {1, 3, 5, 7, 2, 4, 6, 8}) {
        const QPointF c = points[std::size_t(h)];
        if (QRectF(c.x() - kHandleHitMM / 2, c.y() - kHandleHitMM / 2, kHandleHitMM, kHandleHitMM).contains(itemPos))
            return Handle(h);
    }
    return HandleNone;
}

QGraphicsItem *BarcodeItem::clone() const
{
    // Built with the base size, so that the copy shares the scale reference; the current size is
    // set afterwards. The copy has no parent or scene, and the caller owns it.
    auto *copy = new BarcodeItem(m_type, m_symbology, m_mode, m_data, m_filePath, m_baseWidth, m_baseHeight, m_fg, m_bg,
                                 m_fontFamily, m_fontSizePt, m_bold, false);
    copy->setPos(pos());
    if (!canvasFuzzyEqual(m_width, m_baseWidth) || !canvasFuzzyEqual(m_height, m_baseHeight))
        copy->setPhysicalSize(m_width, m_height);
    copy->m_rotation = m_rotation;
    copy->m_mirrorH = m_mirrorH;
    copy->m_mirrorV = m_mirrorV;
    copy->m_rows = m_rows;
    copy->m_currentRow = 0;
    copy->m_rowOffset = m_rowOffset;
    copy->m_italic = m_italic;
    copy->m_showText = m_showText;
    // Rotation and mirroring were written straight into the fields above, so the transform is
    // brought up to date here.
    copy->updateTransform();
    return copy;
}

// Call it once per item: a second call would push every move and resize twice. The lambdas keep
// the plain stack pointer, so the stack has to outlive the connections.
void BarcodeItem::connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack)
{
    connect(this, &BarcodeItem::itemMoved, canvas, [this, stack](const QPointF &oldPos, const QPointF &newPos) {
        // push() runs the command's redo() at once, on an item that already stands at newPos.
        stack->push(new BarcodeMoveCommand(this, oldPos, newPos));
    });
    connect(this, &BarcodeItem::doubleClicked, canvas, &RipCanvas::barcodeDoubleClicked);
    // A handle resize is one undo step like any other edit.
    connect(this, &BarcodeItem::itemResized, canvas,
            [this, stack](double oldW, double oldH, double newW, double newH, const QPointF &oldPos,
                          const QPointF &newPos) {
                stack->push(new BarcodeResizeCommand(this, oldW, oldH, newW, newH, oldPos, newPos));
            });
}

void BarcodeItem::beginMove()
{
    m_drag.markStart(this);
}

void BarcodeItem::commitMove(const QPointF &oldPos, const QPointF &newPos)
{
    // A click without movement adds no undo step.
    if (oldPos != newPos)
        emit itemMoved(oldPos, newPos);
}

QPointF BarcodeItem::moveStartPos() const
{
    return m_drag.startPos();
}

// pos() is in the parent's coordinates, so drag distances must be too. Without a parent those are
// the scene's.
QPointF BarcodeItem::inParent(const QPointF &scenePos) const
{
    return parentItem() ? parentItem()->mapFromScene(scenePos) : scenePos;
}

void BarcodeItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Handles react only on a selected item, and the cursor follows the same rule as
    // mousePressEvent().
    setCursor(isSelected() ? ItemHandles::cursorForHandle(handleAtPoint(event->pos())) : Qt::SizeAllCursor);
    QGraphicsObject::hoverMoveEvent(event);
}

void BarcodeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (dynamic_cast<GroupItem *>(parentItem())) {
        event->ignore(); // the group takes the press
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    const Handle h = isSelected() ? handleAtPoint(event->pos()) : HandleNone;
    if (h != HandleNone) {
        m_handle = h;
        m_resizing = true;
        // The press point, box and position are fixed here, and each move is measured from them,
        // so rounding errors do not add up during the drag.
        m_resizePress = inParent(event->scenePos());
        m_resizeStartLocal = boundingRect();
        const QRectF sceneBox = sceneBoundingRect();
        // Under a rotated parent the scene box maps to a slanted polygon; its upright bounds serve
        // as the starting box.
        m_resizeStartBox = parentItem() ? parentItem()->mapFromScene(sceneBox).boundingRect() : sceneBox;
        m_resizeStartPos = pos();
        // Shift is read at the press only; pressing or releasing it during the drag changes
        // nothing.
        m_keepAspect = event->modifiers() & Qt::ShiftModifier;
        event->accept();
        return;
    }
    // The base class goes first, so that the selection is settled before the drag starts.
    QGraphicsObject::mousePressEvent(event);
    m_drag.start(this, event);
}

void BarcodeItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_resizing) {
        const QPointF d = inParent(event->scenePos()) - m_resizePress;
        const QRectF box = ItemHandles::draggedBox(m_handle, m_resizeStartBox, d.x(), d.y(), m_keepAspect);
        // A box without width and height is passed over, and the item keeps its last size.
        if (box.isNull())
            return;
        QSizeF size;
        QPointF at;
        ItemHandles::fitToBox(box, m_rotation, m_mirrorH, m_mirrorV, &size, &at);
        // The position is set before the size, so that listeners to the transformChanged() sent by
        // setPhysicalSize() find the item already in place.
        setPos(at);
        setPhysicalSize(size.width(), size.height());
        event->accept();
        return;
    }
    if (!m_drag.follow(this, event))
        QGraphicsObject::mouseMoveEvent(event);
}

void BarcodeItem::finishResize()
{
    // Cleared before the signals go out, so that slots see an item no longer being resized.
    m_resizing = false;
    m_handle = HandleNone;
    const QSizeF oldSize = m_resizeStartLocal.size();
    // The item's own position at the press, so that undo puts a rotated or
    // mirrored code back exactly.
    const QPointF oldPos = m_resizeStartPos, newPos = pos();
    // A press on a handle without a real change reports no resize and so makes no undo step.
    if (canvasFuzzyEqual(oldSize.width(), m_width) && canvasFuzzyEqual(oldSize.height(), m_height) &&
        oldPos == newPos) {
        emit transformChanged();
        return;
    }
    emit itemResized(oldSize.width(), oldSize.height(), m_width, m_height, oldPos, newPos);
    emit transformChanged();
}

void BarcodeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Releasing another button does not end the resize.
    if (event->button() == Qt::LeftButton && m_resizing) {
        finishResize();
        event->accept();
        return;
    }
    if (!m_drag.finish(this, this, event))
        QGraphicsObject::mouseReleaseEvent(event);
}

void BarcodeItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mouseDoubleClickEvent(event);
        return;
    }
    // The base handler is not called for the left button, since it would treat the double click as
    // another press.
    emit doubleClicked(this);
    event->accept();
}

QVariant BarcodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The change is announced before it takes effect, but update() only schedules the repaint,
    // which then draws the frame and handles for the new state.
    if (change == ItemSelectedChange)
        update();
    return QGraphicsObject::itemChange(change, value);
}

bool BarcodeItem::readColumnData(const QString &path, QStringList &rows, QString *error)
{
    return VariableData::readColumnData(path, rows, error);
}

bool BarcodeItem::renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &fg,
                                  const QColor &bg, const QRectF &target, double scale, bool showText, bool flag)
{
    // The engine expects the target before the colours, unlike this method's own parameters.
    return BarcodeEngine::renderToPainter(painter, symbology, data, target, fg, bg, scale, showText, flag);
}

bool BarcodeItem::renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &fg,
                                  const QColor &bg, double scale, bool showText, bool flag)
{
    return BarcodeEngine::renderToPainter(painter, symbology, data, fg, bg, scale, showText, flag);
}
