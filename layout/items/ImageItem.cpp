/*
 * Shows one picture at a size in mm, cropped, mirrored and rotated, and lets the mouse move,
 * resize or crop it. Pixels pass through stages: m_source is the full picture, m_display the
 * screen copy of its shown part, m_cache the copy for drawing, and m_previewSim the colour
 * simulation of m_display. Setters change the geometry and mark later stages dirty; paint rebuilds
 * them when needed. With an export dpi set, m_cache is made from m_source instead of m_display.
 * Finished moves and resizes leave as signals, which connectCanvasSignals turns into undo
 * commands.
 */
#include "ImageItem.h"

#include "CmykSource.h"
#include "DisplayCopy.h"
#include "GroupItem.h"
#include "ImageOutline.h"
#include "ItemHandles.h"
#include "MoveCommand.h"
#include "PictureHold.h"
#include "PreviewTransform.h"
#include "ResizeCommand.h"
#include "RgbProfile.h"
#include "RipCanvas.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// floor(mm / 25.4 x dpi + 0.5), held within int.
int mmToPixels(double mm, double dpi)
{
    // 210 mm at 300 dpi is 2480.3 and gives 2480. A NaN or infinite result becomes 0, which the
    // callers treat as no usable size, and the clamp keeps the cast to int defined.
    const double v = std::floor(mm / 25.4 * dpi + 0.5);
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

bool finitePositive(double v)
{
    // NaN fails the comparison anyway; isfinite is there to turn infinity away.
    return std::isfinite(v) && v > 0;
}

// The pixmap of a screen copy made of a source: the source's own where the
// copy is the source itself (shown at its own pixels).
QPixmap pixmapOf(const QImage &shown, const QImage &source, const QPixmap &sourcePixmap)
{
    if (shown.isNull())
        return QPixmap();
    // Equal data pointers mean that both images share one buffer, as when scaling to the same size
    // hands back the image itself. Returning sourcePixmap then saves a second pixmap of the same
    // pixels. constBits is used because it does not detach the image.
    return shown.constBits() == source.constBits() ? sourcePixmap : QPixmap::fromImage(shown);
}

// The screen copy of a new item of the picture at its own size.
QPixmap newItemCopy(const QPixmap &pixmap, double dpiX, double dpiY, double widthMM, double heightMM)
{
    const QImage source = pixmap.toImage();
    return pixmapOf(DisplayCopy::ofPicture(source, dpiX, dpiY, widthMM, heightMM), source, pixmap);
}

} // namespace

// Makes the screen copy here and now; the constructor below takes one that is ready.
ImageItem::ImageItem(const QPixmap &pixmap, double dpiX, double dpiY, double widthMM, double heightMM,
                     QGraphicsItem *parent)
    : ImageItem(pixmap, newItemCopy(pixmap, dpiX, dpiY, widthMM, heightMM), dpiX, dpiY, widthMM, heightMM, parent)
{
}

// The original and local sizes start equal and the crop covers the whole picture. From then on the
// original size gives the crop's mm their meaning, while the local size is what the item takes
// before rotation.
ImageItem::ImageItem(const QPixmap &pixmap, const QPixmap &display, double dpiX, double dpiY, double widthMM,
                     double heightMM, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_source(pixmap), m_display(display), m_dpiX(dpiX), m_dpiY(dpiY),
      m_originalWidthMM(widthMM), m_originalHeightMM(heightMM), m_localWidthMM(widthMM), m_localHeightMM(heightMM),
      m_cropInOriginal(0, 0, widthMM, heightMM)
{
    setFlag(ItemIsSelectable, true);
    // Moves go through m_drag in the mouse handlers, not through Qt's built-in dragging.
    setFlag(ItemIsMovable, false);
    setFlag(ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeAllCursor);
    setTransformOriginPoint(boundingRect().center());
    updateCachedPixmap();
    rebuildTransform();
}

ImageItem::~ImageItem() = default;

double ImageItem::scaleFactor() const
{
    // Measured against the shown part of the source, so that a cropped
    // image keeps its crop when scaled or reset.
    const QRectF base = m_cropInOriginal.normalized();
    if (std::fabs(base.width()) <= 1e-12 || std::fabs(base.height()) <= 1e-12)
        return 1;
    // The mean of both ratios: a shown part of 100 x 50 mm displayed at 200 x 150 mm gives (3 + 2)
    // / 2 = 2.5. Passing that to setScaleFactor evens out the stretch and gives 250 x 125 mm.
    return (m_localHeightMM / base.height() + m_localWidthMM / base.width()) / 2;
}

void ImageItem::setScaleFactor(double factor)
{
    const QRectF base = m_cropInOriginal.normalized();
    // A zero, negative or non-finite factor gives sides that setPhysicalSize turns away, so the
    // item stays as it was.
    setPhysicalSize(factor * base.width(), factor * base.height());
}

// The screen copy is kept and merely drawn larger or smaller, so a resize drag does not rescale
// the source at each step. The transform origin and the matrix both depend on the size and must
// follow it.
void ImageItem::setPhysicalSize(double widthMM, double heightMM)
{
    if (!finitePositive(widthMM) || !finitePositive(heightMM))
        return;
    prepareGeometryChange();
    m_localWidthMM = widthMM;
    m_localHeightMM = heightMM;
    m_cacheDirty = true;
    setTransformOriginPoint(boundingRect().center());
    rebuildTransform();
    emit transformChanged();
}

void ImageItem::setPhysicalWidth(double widthMM)
{
    setPhysicalSize(widthMM, m_localHeightMM);
}

void ImageItem::setPhysicalHeight(double heightMM)
{
    setPhysicalSize(m_localWidthMM, heightMM);
}

void ImageItem::setRotationMember(double degrees)
{
    // The value is stored unchecked; setRotationAngle is the entry that keeps NaN and infinity
    // out.
    m_rotation = degrees;
    rebuildTransform();
    emit transformChanged();
}

void ImageItem::setRotationAngle(double degrees)
{
    if (std::isfinite(degrees))
        setRotationMember(degrees);
}

void ImageItem::rotateBy(double degrees)
{
    // Angles are not wrapped: five turns of 90 degrees from 0 store 450.
    setRotationAngle(m_rotation + degrees);
}

void ImageItem::setMirrorHorizontal(bool on)
{
    m_mirrorH = on;
    rebuildTransform();
    emit transformChanged();
}

void ImageItem::setMirrorVertical(bool on)
{
    m_mirrorV = on;
    rebuildTransform();
    emit transformChanged();
}

void ImageItem::toggleMirrorHorizontal()
{
    setMirrorHorizontal(!m_mirrorH);
}

void ImageItem::toggleMirrorVertical()
{
    setMirrorVertical(!m_mirrorV);
}

void ImageItem::resetTransform()
{
    setRotationMember(0);
    setScaleFactor(1);
    setMirrorHorizontal(false);
    setMirrorVertical(false);
    // The next rendering goes back to the screen copy. setScaleFactor has already marked m_cache
    // dirty where the crop has a size.
    m_exportDpi = 0;
}

void ImageItem::rebuildTransform()
{
    // Mirrors and rotation live in this one matrix and not in Qt's own rotation(), so a change of
    // size, mirror or angle takes effect only after this call.
    setTransform(ItemHandles::itemTransform(QSizeF(m_localWidthMM, m_localHeightMM), m_mirrorH, m_mirrorV, m_rotation));
}

// Swaps the pixels but keeps the mm: the original and local sizes stay, and the crop goes back to
// the whole picture. The new pixmap also serves as its own screen copy, without scaling.
void ImageItem::setPixmap(const QPixmap &pixmap)
{
    prepareGeometryChange();
    m_source = pixmap;
    m_display = pixmap;
    m_hold.reset();
    m_cacheDirty = true;
    m_exportDpi = 0;
    m_cropInOriginal = QRectF(0, 0, m_originalWidthMM, m_originalHeightMM);
    if (m_outline)
        m_outlineDirty = true;
    m_previewDirty = true;
    update();
}

void ImageItem::setPicture(const QPixmap &pixmap, const QPixmap &display, double dpiX, double dpiY)
{
    prepareGeometryChange();
    m_source = pixmap;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    // 600 pixels at 300 dpi make 50.8 mm. Both resolutions are divisors, so the caller must pass
    // values above zero.
    m_originalWidthMM = pixmap.width() / dpiX * 25.4;
    m_originalHeightMM = pixmap.height() / dpiY * 25.4;
    // What the item was given meanwhile stays: the size and crop a document
    // stated, or the operator's since. An item of no size takes the picture
    // whole at its own.
    if (!finitePositive(m_localWidthMM) || !finitePositive(m_localHeightMM)) {
        m_localWidthMM = m_originalWidthMM;
        m_localHeightMM = m_originalHeightMM;
        m_cropInOriginal = QRectF(0, 0, m_originalWidthMM, m_originalHeightMM);
    }
    // A missing screen copy is made from the crop and size settled above. A given one is taken
    // unchecked and so must already match them.
    if (display.isNull()) {
        regeneratePreview();
    } else {
        m_display = display;
        m_cacheDirty = true;
        m_exportDpi = 0;
        m_previewDirty = true;
    }
    if (m_outline)
        m_outlineDirty = true;
    setTransformOriginPoint(boundingRect().center());
    rebuildTransform();
    update();
}

QRect ImageItem::sourcePixelRect() const
{
    // Turns mm of the original into source pixels: in a picture 1000 pixels and 100 mm wide, a
    // crop that starts at 20 mm and is 50 mm wide starts at pixel 200 and spans 500.
    return DisplayCopy::cropPixels(m_cropInOriginal, m_originalWidthMM, m_originalHeightMM, m_source.size());
}

QPixmap ImageItem::visibleSource() const
{
    const QRect rect = sourcePixelRect();
    if (rect.width() <= 0 || rect.height() <= 0)
        return QPixmap();
    // QPixmap shares its data, so the uncropped case copies no pixels.
    return rect == m_source.rect() ? m_source : m_source.copy(rect);
}

// Reads the crop and the local size, which must be set before the call. It also clears the export
// dpi, so a caller that wants to keep one has to set it afterwards, as clone does.
void ImageItem::regeneratePreview()
{
    m_cacheDirty = true;
    m_exportDpi = 0;
    m_previewDirty = true;
    const QImage source = m_source.toImage();
    m_display = pixmapOf(DisplayCopy::ofPart(source, sourcePixelRect(), m_localWidthMM, m_localHeightMM), source,
                         m_source);
}

// The crop is in mm of the whole source, while the size is what that part takes up in the item;
// the two need not agree in scale. An unusable size leaves the old crop in force.
void ImageItem::setCropResult(const QRectF &cropInOriginal, double widthMM, double heightMM)
{
    if (!finitePositive(widthMM) || !finitePositive(heightMM))
        return;
    prepareGeometryChange();
    m_cropInOriginal = cropInOriginal.normalized();
    m_localWidthMM = widthMM;
    m_localHeightMM = heightMM;
    regeneratePreview();
    setTransformOriginPoint(boundingRect().center());
    rebuildTransform();
    if (m_outline)
        m_outlineDirty = true;
    update();
}

void ImageItem::setCroppingEnabled(bool on)
{
    m_cropping = on;
    // Cropping begins with the whole item selected, in item coordinates.
    m_cropRect = on ? QRectF(0, 0, m_localWidthMM, m_localHeightMM) : QRectF();
    m_cropDragging = false;
    m_cropHandle = CropNone;
    update();
}

void ImageItem::acceptCrop()
{
    const QRectF r = m_cropRect.normalized();
    // With an empty rectangle nothing is emitted and crop mode stays on.
    if (!m_cropping || r.isEmpty())
        return;
    // Sent before the crop state is cleared, so a directly connected slot still finds the item in
    // crop mode. The rectangle is in item coordinates, whereas setCropResult takes mm of the whole
    // source.
    emit cropAccepted(r);
    m_cropping = false;
    m_cropRect = QRectF();
    m_cropDragging = false;
    update();
}

void ImageItem::cancelCrop()
{
    m_cropping = false;
    m_cropRect = QRectF();
    m_cropDragging = false;
    m_cropHandle = CropNone;
    update();
}

void ImageItem::setOutline(bool on, const QColor &color, double widthMM)
{
    // Unchanged settings return early, so a finished outline pixmap is not rendered again.
    if (on == m_outline && color == m_outlineColor && qFuzzyCompare(widthMM, m_outlineWidthMM))
        return;
    m_outline = on;
    m_outlineColor = color;
    m_outlineWidthMM = widthMM;
    m_outlineDirty = true;
    update();
}

void ImageItem::clearOutline()
{
    if (!m_outline)
        return;
    m_outline = false;
    m_outlineDirty = true;
    update();
}

// A dpi above zero makes updateCachedPixmap work from the source at that resolution; zero goes
// back to the screen copy. No repaint is requested here: the copy is made by the next paint or by
// exportRenderingReady.
void ImageItem::setTargetExportDpi(double dpi)
{
    m_exportDpi = dpi;
    m_cacheDirty = true;
    if (m_outline)
        m_outlineDirty = true;
}

void ImageItem::clearHighResCache()
{
    m_cache = QPixmap();
    m_cacheDirty = true;
}

bool ImageItem::exportRenderingReady()
{
    // The second test catches an export copy that came out null earlier and tries it once more.
    if (m_cacheDirty || (m_exportDpi > 0 && m_cache.isNull()))
        updateCachedPixmap();
    // An item without a source or screen copy counts as ready, since it has nothing to render.
    return !m_cache.isNull() || m_source.isNull() || m_display.isNull();
}

bool ImageItem::shareExportRendering(const ImageItem &other)
{
    // Only an item that would otherwise have to make its own export copy takes one over, and the
    // other item's copy must be finished and current.
    const bool due = m_cacheDirty || (m_exportDpi > 0 && m_cache.isNull());
    if (!due || &other == this || other.m_cacheDirty || other.m_cache.isNull() || !(m_exportDpi > 0))
        return false;
    // Everything the copy is made of, bit for bit.
    if (other.m_exportDpi != m_exportDpi || other.m_source.cacheKey() != m_source.cacheKey() ||
        other.m_localWidthMM != m_localWidthMM || other.m_localHeightMM != m_localHeightMM ||
        other.m_cropInOriginal != m_cropInOriginal || other.m_originalWidthMM != m_originalWidthMM ||
        other.m_originalHeightMM != m_originalHeightMM)
        return false;
    // Both items now share one pixel buffer until either replaces its copy.
    m_cache = other.m_cache;
    m_cacheDirty = false;
    return true;
}

void ImageItem::setCmykSource(CmykSource *source)
{
    // Takes ownership: the previous record is deleted, and null leaves the item without one.
    m_cmyk.reset(source);
}

ImageItem::ExportCopyPlan ImageItem::exportCopyPlan(double dpi) const
{
    ExportCopyPlan plan;
    const int tw = mmToPixels(m_localWidthMM, dpi), th = mmToPixels(m_localHeightMM, dpi);
    const QRectF r = m_cropInOriginal.normalized();
    // A target with no pixels, or one beyond the cache limits, leaves plan.scaled empty, and the
    // shown part is then used at its own resolution. The area is computed as qint64 so that the
    // product cannot overflow int.
    if (tw <= 0 || th <= 0 || tw >= kMaxCachePixels || th >= kMaxCachePixels || qint64(tw) * th > kMaxCacheArea) {
        plan.partial = sourcePixelRect() != m_source.rect();
        return plan;
    }
    plan.scaled = QSize(tw, th);
    // Only a real crop needs a part cut from the source. The sizes are compared fuzzily, so a
    // difference in the last digits does not force that extra copy.
    plan.partial = r.isValid() && !r.isEmpty() &&
                   (r.left() > 0 || r.top() > 0 || !qFuzzyCompare(r.width(), m_originalWidthMM) ||
                    !qFuzzyCompare(r.height(), m_originalHeightMM)) &&
                   m_originalWidthMM > 0 && m_originalHeightMM > 0;
    return plan;
}

std::uint64_t ImageItem::exportCopyBytes(double dpi) const
{
    if (!(dpi > 0) || m_source.isNull())
        return 0;
    const ExportCopyPlan plan = exportCopyPlan(dpi);
    const QRect part = sourcePixelRect();
    // Counts the cut-out part and the scaled copy: a part of 1000 x 500 pixels scaled to 2000 x
    // 1000 takes 2,000,000 + 8,000,000 bytes. An uncropped source is shared and adds nothing, and
    // an empty plan.scaled adds 0.
    const std::uint64_t partBytes =
        plan.partial && part.width() > 0 && part.height() > 0 ? DisplayCopy::pixmapBytes(part.size()) : 0;
    return partBytes + DisplayCopy::pixmapBytes(plan.scaled);
}

void ImageItem::updateCachedPixmap()
{
    const double d = m_exportDpi;
    // With an export dpi the copy is made again on each call, dirty or not, so callers check first
    // whether it is due.
    if (d > 0) {
        const ExportCopyPlan plan = exportCopyPlan(d);
        if (plan.scaled.isEmpty()) {
            m_cache = visibleSource();
        } else {
            const QPixmap from = plan.partial ? visibleSource() : m_source;
            // FastTransformation picks existing pixels and blends no new colours between them.
            m_cache = from.isNull() ? QPixmap()
                                    : from.scaled(plan.scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        m_cacheDirty = false;
        return;
    }
    if (!m_cacheDirty)
        return;
    // Shares the screen copy's data; no pixels are duplicated.
    m_cache = m_display;
    m_previewDirty = true;
    m_cacheDirty = false;
}

void ImageItem::updatePreviewSim()
{
    // The simulation depends on the input profile as well as on the screen copy, so a different
    // change count makes it stale even when nothing in the item has changed.
    const quint64 profile = RgbProfile::inputChangeCount();
    if (m_previewProfile != profile)
        m_previewDirty = true;
    if (!m_previewDirty)
        return;
    m_previewDirty = false;
    // Made of this very screen copy for this profile already (off the
    // window's thread, or before a resize that kept the copy): it stays.
    if (!m_previewSim.isNull() && m_previewOf == m_display.cacheKey() && m_previewProfile == profile)
        return;
    m_previewProfile = profile;
    m_previewOf = m_display.cacheKey();
    if (m_display.isNull()) {
        m_previewSim = QPixmap();
        return;
    }
    const QImage simulated = PreviewTransform::simulate(m_display.toImage());
    // If no simulation results, the plain screen copy stands in for it.
    m_previewSim = simulated.isNull() ? m_display : QPixmap::fromImage(simulated);
}

void ImageItem::setPreviewSimulation(const QPixmap &simulated, quint64 profileChangeCount)
{
    if (simulated.isNull() || m_display.isNull())
        return;
    // The result is tied to the current screen copy, so m_display must be set before this call. If
    // the profile has changed since the given count, updatePreviewSim finds the mismatch and makes
    // the simulation again.
    m_previewSim = simulated;
    m_previewOf = m_display.cacheKey();
    m_previewProfile = profileChangeCount;
}

QPixmap ImageItem::previewDisplayPixmap()
{
    updatePreviewSim();
    return m_previewSim.isNull() ? m_cache : m_previewSim;
}

void ImageItem::updateOutlinePixmap(double dpi)
{
    m_outlineDirty = false;
    m_outlinePixmap = QPixmap();
    if (!m_outline)
        return;
    const int w = mmToPixels(m_localWidthMM, dpi), h = mmToPixels(m_localHeightMM, dpi);
    if (w <= 0 || h <= 0)
        return;
    const QPixmap visible = visibleSource();
    if (visible.isNull())
        return;
    // The shown part is brought to its size in pixels at this dpi first, so that the picture and
    // the line width below share one scale.
    const QImage img = visible.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .toImage()
                           .convertToFormat(QImage::Format_RGBA8888);
    if (img.isNull())
        return;

    // Half the line width in pixels, at least 1: a line of 1 mm at 300 dpi is 11.81 pixels, its
    // half 5.91, which gives 6.
    const int r = std::max(1, int(std::floor(m_outlineWidthMM / 25.4 * dpi * 0.5 + 0.5)));
    const QImage out = ImageOutline::render(img, r, m_outlineColor);
    m_outlinePixmap = QPixmap::fromImage(out);
}

QRectF ImageItem::boundingRect() const
{
    // Rotation and mirrors are left to the transform, so painting and hit tests work in upright mm
    // from (0, 0).
    return QRectF(0, 0, m_localWidthMM, m_localHeightMM);
}

QPainterPath ImageItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A page export renders the whole tree for each band of rows: an image
    // outside the band would only make its export copy again, and keep it.
    if (painter->hasClipping() && !painter->clipBoundingRect().intersects(boundingRect()) && scene() &&
        scene()->property("exporting").toBool())
        return;
    if (m_cacheDirty)
        updateCachedPixmap();
    const QRectF rect = boundingRect();
    auto drawFrame = [&] {
        QPen pen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
        drawHandles(painter);
    };

    if (m_outline) {
        // Without an export dpi the outline is rendered at 300 dpi. A null result is tried again
        // at the next paint.
        if (m_outlineDirty || m_outlinePixmap.isNull())
            updateOutlinePixmap(m_exportDpi > 0 ? m_exportDpi : 300);
        if (!m_outlinePixmap.isNull())
            painter->drawPixmap(rect, m_outlinePixmap, QRectF(m_outlinePixmap.rect()));
        if (isSelected() && !m_cropping)
            drawFrame();
        return;
    }

    const bool exporting = scene() && scene()->property("exporting").toBool();
    // An export draws the plain cache, and so does an item that carries its own separations;
    // otherwise the screen shows the colour simulation.
    const QPixmap pix = exporting || m_cmyk ? m_cache : previewDisplayPixmap();
    if (!pix.isNull())
        painter->drawPixmap(rect, pix, QRectF(pix.rect()));

    if (isSelected() && !m_cropping) {
        drawFrame();
        if (m_dragGuides) {
            painter->setPen(QPen(Qt::red, 1, Qt::DashLine));
            painter->drawLine(QPointF(-5000, 0), QPointF(5000, 0));
            painter->drawLine(QPointF(0, -5000), QPointF(0, 5000));
        }
    } else if (m_cropping) {
        drawCropOverlay(painter);
    }
}

void ImageItem::drawHandles(QPainter *painter) const
{
    const QTransform dt = painter->deviceTransform();
    // The length of one item unit on the device, which rotation and mirroring do not change. At 4
    // pixels per unit a handle is 16 / 4 = 4 units wide, so handles look the same size at any
    // zoom.
    const double len = std::hypot(dt.m11(), dt.m12());
    const double side = len > 0 ? 16 / len : 16;
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(QColor(0, 120, 215));
    const auto points = ItemHandles::handlePoints(this);
    for (int i = 1; i <= 8; ++i)
        painter->drawRect(
            QRectF(points[std::size_t(i)].x() - side / 2, points[std::size_t(i)].y() - side / 2, side, side));
}

void ImageItem::drawCropOverlay(QPainter *painter) const
{
    const QRectF r = m_cropRect.normalized();
    if (!m_cropping || r.isEmpty() || r.width() < 1 || r.height() < 1)
        return;
    painter->save();
    QPainterPath outside;
    outside.addRect(boundingRect());
    QPainterPath inside;
    inside.addRect(r);
    // DestinationOut weakens what is already painted instead of adding colour: alpha 100 takes
    // away 100 / 255, about 39 percent, outside the rectangle. The mode must be set back before
    // the frame is drawn, or the frame would erase as well.
    painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter->fillPath(outside.subtracted(inside), QColor(0, 0, 0, 100));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen cyan(Qt::cyan, 2);
    cyan.setCosmetic(true);
    painter->setPen(cyan);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    painter->setPen(QColor(0, 180, 255));
    painter->setBrush(Qt::white);
    const QPointF points[8] = {r.topLeft(),
                               r.topRight(),
                               r.bottomRight(),
                               r.bottomLeft(),
                               QPointF(r.center().x(), r.top()),
                               QPointF(r.center().x(), r.bottom()),
                               QPointF(r.right(), r.center().y()),
                               QPointF(r.left(), r.center().y())};
    for (const QPointF &p : points)
        painter->drawRect(QRectF(p.x() - 3, p.y() - 3, 6, 6));
    painter->restore();
}

double ImageItem::deviceScale() const
{
    if (!scene() || scene()->views().isEmpty())
        return 1;
    // Only the scene's first view is asked, so the hit areas follow that view's zoom.
    const QTransform t = sceneTransform() * scene()->views().first()->viewportTransform();
    const double len = std::hypot(t.m11(), t.m12());
    return len > 0 ? len : 1;
}

Qt::CursorShape ImageItem::cursorForHandle(int handle)
{
    return ItemHandles::cursorForHandle(handle);
}

Qt::CursorShape ImageItem::cursorForCropHandle(int handle)
{
    if (handle == CropMove)
        return Qt::SizeAllCursor;
    if (handle == CropNone)
        return Qt::ArrowCursor;
    // Edge and corner values are passed on as ItemHandles numbers, so the CropHandle enum must
    // keep to that numbering.
    return ItemHandles::cursorForHandle(handle);
}

ImageItem::Handle ImageItem::handleAtPoint(const QPointF &itemPos) const
{
    const double s = deviceScale();
    // The hit squares are 24 device pixels wide against 16 drawn, which makes the handles easier
    // to catch. On a small item they overlap and the first match wins, so the odd-numbered handles
    // go before the even ones.
    const double side = s > 0 ? 24 / s : 24;
    const auto points = ItemHandles::handlePoints(this);
    for (int h : {1, 3, 5, 7, 2, 4, 6, 8}) {
        const QPointF c = points[std::size_t(h)];
        if (QRectF(c.x() - side / 2, c.y() - side / 2, side, side).contains(itemPos))
            return Handle(h);
    }
    return HandleNone;
}

ImageItem::CropHandle ImageItem::cropHandleAtPoint(const QPointF &itemPos) const
{
    const QRectF r = m_cropRect.normalized();
    if (!m_cropping || r.isEmpty())
        return CropNone;
    const std::pair<CropHandle, QPointF> points[8] = {
        {CropTopLeft, r.topLeft()},
        {CropTopRight, r.topRight()},
        {CropBottomRight, r.bottomRight()},
        {CropBottomLeft, r.bottomLeft()},
        {CropTop, QPointF(r.center().x(), r.top())},
        {CropBottom, QPointF(r.center().x(), r.bottom())},
        {CropRight, QPointF(r.right(), r.center().y())},
        {CropLeft, QPointF(r.left(), r.center().y())},
    };
    // Corners come before edge middles and win where their 4-unit circles overlap. The inside is
    // tested last, as it would otherwise hide the handles' inner halves.
    for (const auto &p : points)
        if (std::hypot(itemPos.x() - p.second.x(), itemPos.y() - p.second.y()) <= 4)
            return p.first;
    return r.contains(itemPos) ? CropMove : CropNone;
}

void ImageItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (m_cropping)
        setCursor(cursorForCropHandle(cropHandleAtPoint(event->pos())));
    else
        setCursor(cursorForHandle(handleAtPoint(event->pos())));
    QGraphicsObject::hoverMoveEvent(event);
}

void ImageItem::keyPressEvent(QKeyEvent *event)
{
    if (m_cropping && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        acceptCrop();
        event->accept();
        return;
    }
    if (m_cropping && event->key() == Qt::Key_Escape) {
        cancelCrop();
        event->accept();
        return;
    }
    QGraphicsObject::keyPressEvent(event);
}

QPointF ImageItem::inParent(const QPointF &scenePos) const
{
    // pos() is in parent coordinates, so pointer positions are brought there before their offsets
    // move the item. Without a parent that space is the scene itself.
    return parentItem() ? parentItem()->mapFromScene(scenePos) : scenePos;
}

void ImageItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (dynamic_cast<GroupItem *>(parentItem())) {
        event->ignore(); // the group takes the press
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mousePressEvent(event);
        return;
    }
    if (m_cropping) {
        const CropHandle h = cropHandleAtPoint(event->pos());
        if (h != CropNone) {
            m_cropHandle = h;
            m_cropRect = m_cropRect.normalized();
        } else if (boundingRect().contains(event->pos())) {
            // A press beside the rectangle but inside the item starts a new one, with no size yet,
            // which is then pulled out by its bottom right corner.
            m_cropHandle = CropBottomRight;
            m_cropRect = QRectF(event->pos(), QSizeF(0, 0));
        } else {
            event->ignore();
            return;
        }
        m_cropStart = m_cropRect;
        m_cropLast = inParent(event->scenePos());
        m_cropDragging = true;
        event->accept();
        return;
    }
    const Handle h = handleAtPoint(event->pos());
    if (h != HandleNone) {
        m_handle = h;
        m_resizing = true;
        // The state at the press is kept in two forms: the box in parent coordinates feeds
        // doResize, while the local size and position become the old values of the undo step.
        m_resizePress = inParent(event->scenePos());
        m_resizeStartLocal = boundingRect();
        const QRectF sceneBox = sceneBoundingRect();
        m_resizeStartBox = parentItem() ? parentItem()->mapFromScene(sceneBox).boundingRect() : sceneBox;
        m_resizeStartPos = pos();
        m_keepAspect = event->modifiers() & Qt::ShiftModifier;
        event->accept();
        return;
    }
    // The base class settles the selection before the drag begins.
    QGraphicsObject::mousePressEvent(event);
    m_drag.start(this, event);
    m_dragGuides = true;
}

void ImageItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_cropDragging && m_cropping) {
        // The step since the previous event, not since the press: m_cropStart and m_cropLast both
        // move on below.
        const QPointF d = inParent(event->scenePos()) - m_cropLast;
        QRectF r = m_cropStart;
        switch (m_cropHandle) {
        case CropMove: r.translate(d); break;
        case CropTopLeft: r.setTopLeft(r.topLeft() + d); break;
        case CropTopRight: r.setTopRight(r.topRight() + d); break;
        case CropBottomRight: r.setBottomRight(r.bottomRight() + d); break;
        case CropBottomLeft: r.setBottomLeft(r.bottomLeft() + d); break;
        case CropTop: r.setTop(r.top() + d.y()); break;
        case CropBottom: r.setBottom(r.bottom() + d.y()); break;
        case CropLeft: r.setLeft(r.left() + d.x()); break;
        case CropRight: r.setRight(r.right() + d.x()); break;
        case CropNone: break;
        }
        r = r.intersected(boundingRect());
        m_cropRect = r;
        m_cropStart = r;
        m_cropLast = inParent(event->scenePos());
        update();
        event->accept();
        return;
    }
    if (m_resizing) {
        doResize(inParent(event->scenePos()));
        event->accept();
        return;
    }
    if (!m_drag.follow(this, event))
        QGraphicsObject::mouseMoveEvent(event);
}

void ImageItem::doResize(const QPointF &pointer)
{
    // Measured from the press and applied to the box of that moment, so rounding does not add up
    // over many mouse moves.
    const QPointF d = pointer - m_resizePress;
    const QRectF box = ItemHandles::draggedBox(m_handle, m_resizeStartBox, d.x(), d.y(), m_keepAspect);
    if (box.isNull())
        return;
    QSizeF size;
    QPointF at;
    // The dragged box is upright in the parent, while the item may be rotated and mirrored, so its
    // local size and position have to be derived from the box.
    ItemHandles::fitToBox(box, m_rotation, m_mirrorH, m_mirrorV, &size, &at);
    setPos(at);
    setPhysicalSize(size.width(), size.height());
}

void ImageItem::finishResize()
{
    m_resizing = false;
    m_handle = HandleNone;
    const QSizeF oldSize = m_resizeStartLocal.size();
    const QPointF oldPos = m_resizeStartPos, newPos = pos();
    // A handle pressed without a real change emits no itemResized, so no undo step is made;
    // transformChanged goes out either way.
    if (qFuzzyCompare(oldSize.width(), m_localWidthMM) && qFuzzyCompare(oldSize.height(), m_localHeightMM) &&
        oldPos == newPos) {
        emit transformChanged();
        return;
    }
    emit itemResized(oldSize.width(), oldSize.height(), m_localWidthMM, m_localHeightMM, oldPos, newPos);
    emit transformChanged();
}

void ImageItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QGraphicsObject::mouseReleaseEvent(event);
        return;
    }
    if (m_cropDragging && m_cropping) {
        m_cropDragging = false;
        setCursor(Qt::ArrowCursor);
        m_cropRect = m_cropRect.normalized();
        // A rectangle under half a unit on either side, such as one left by a click beside the old
        // rectangle, ends crop mode altogether.
        if (m_cropRect.width() < 0.5 || m_cropRect.height() < 0.5)
            cancelCrop();
        else
            update();
        event->accept();
        return;
    }
    if (m_resizing) {
        finishResize();
        event->accept();
        return;
    }
    if (m_drag.finish(this, this, event)) {
        m_dragGuides = false;
        update();
        return;
    }
    QGraphicsObject::mouseReleaseEvent(event);
}

QVariant ImageItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Frame and handles are drawn only for a selected item, so a change of selection needs a
    // repaint.
    if (change == ItemSelectedChange)
        update();
    return QGraphicsObject::itemChange(change, value);
}

double ImageItem::physicalWidthMM() const
{
    const double a = qDegreesToRadians(std::fabs(m_rotation));
    // The width of the upright box around the rotated item: 100 x 50 mm at 30 degrees takes 86.6 +
    // 25 = 111.6 mm. Mirroring does not affect it.
    return std::fabs(std::cos(a)) * m_localWidthMM + std::fabs(std::sin(a)) * m_localHeightMM;
}

double ImageItem::physicalHeightMM() const
{
    const double a = qDegreesToRadians(std::fabs(m_rotation));
    // Sine and cosine change places against the width: the same item is 50 + 43.3 = 93.3 mm high.
    return std::fabs(std::sin(a)) * m_localWidthMM + std::fabs(std::cos(a)) * m_localHeightMM;
}

QGraphicsItem *ImageItem::clone() const
{
    // A copy reports the resolutions of the image it copies. Its screen copy
    // is made once, for its crop and size.
    auto *copy = new ImageItem(m_source, m_display, m_dpiX, m_dpiY, m_originalWidthMM, m_originalHeightMM);
    // The constructor was given the original size, so crop and local size are put in afterwards,
    // and before regeneratePreview, which reads them.
    copy->m_cropInOriginal = m_cropInOriginal;
    copy->m_sourcePath = m_sourcePath;
    copy->m_localWidthMM = m_localWidthMM;
    copy->m_localHeightMM = m_localHeightMM;
    copy->regeneratePreview();
    // Set only now, because regeneratePreview clears it.
    copy->m_exportDpi = m_exportDpi;
    // Each item deletes its own record, so sharing the pointer would free it twice.
    if (m_cmyk)
        copy->m_cmyk.reset(new CmykSource(*m_cmyk));
    copy->m_hold = m_hold;
    copy->setRotationMember(m_rotation);
    copy->setMirrorHorizontal(m_mirrorH);
    copy->setMirrorVertical(m_mirrorV);
    copy->setTransformOriginPoint(copy->boundingRect().center());
    copy->rebuildTransform();
    return copy;
}

void ImageItem::connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack)
{
    // A resize drag emits transformChanged at each step, so the scene rectangle keeps up with it,
    // while the undo commands below wait for itemMoved and itemResized.
    connect(this, &ImageItem::transformChanged, canvas, &RipCanvas::updateSceneRect);
    connect(this, &ImageItem::itemMoved, canvas, [this, stack](const QPointF &oldPos, const QPointF &newPos) {
        stack->push(new MoveCommand(this, oldPos, newPos));
    });
    connect(this, &ImageItem::itemResized, canvas,
            [this, stack](double oldW, double oldH, double newW, double newH, const QPointF &oldPos,
                          const QPointF &newPos) {
                // The item already has the new size and position when push runs the command's
                // redo, so redo must give the same result when applied on top of them.
                stack->push(new ResizeCommand(this, oldW, oldH, newW, newH, oldPos, newPos));
            });
}

void ImageItem::beginMove()
{
    m_drag.markStart(this);
}

void ImageItem::commitMove(const QPointF &oldPos, const QPointF &newPos)
{
    // Equal positions emit nothing, so a mere click adds no undo step.
    if (oldPos != newPos)
        emit itemMoved(oldPos, newPos);
}

QPointF ImageItem::moveStartPos() const
{
    return m_drag.startPos();
}
