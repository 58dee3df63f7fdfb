#pragma once
#include "CanvasItem.h"
#include "DisplayCopy.h"
#include "ItemDrag.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPixmap>

#include <cstdint>
#include <memory>
#include <utility>

struct CmykSource;
class PictureHold;

// One raster image on the page. Item coordinates are mm: the bounding
// rectangle is (0, 0, local width, local height). The item keeps the decoded
// source at full resolution, a small screen copy, an export-resolution copy
// made on demand and a colour-simulated preview; it moves and resizes itself
// and has a crop mode whose result the canvas records.
class ImageItem : public QGraphicsObject, public CanvasItem
{
    Q_OBJECT
public:
    enum Handle {
        HandleNone,
        HandleTopLeft,
        HandleTop,
        HandleTopRight,
        HandleRight,
        HandleBottomRight,
        HandleBottom,
        HandleBottomLeft,
        HandleLeft
    };
    enum CropHandle {
        CropNone,
        CropTopLeft,
        CropTop,
        CropTopRight,
        CropRight,
        CropBottomRight,
        CropBottom,
        CropBottomLeft,
        CropLeft,
        CropMove
    };

    // Long side of the screen copy, in pixels at 72 dpi of the item's size.
    static constexpr int kMaxDisplayPixels = DisplayCopy::kMaxPixels;
    // Export copies at or beyond this many pixels a side are not scaled.
    static constexpr int kMaxCachePixels = 32000;
    // Nor are copies of more pixels than this (1 GiB as 32-bit pixels): the
    // painter then scales the source itself.
    static constexpr qint64 kMaxCacheArea = qint64(1) << 28;

    ImageItem(const QPixmap &pixmap, double dpiX, double dpiY, double widthMM, double heightMM,
              QGraphicsItem *parent = nullptr);
    // With the screen copy made already (DisplayCopy::ofPicture, off the
    // window's thread).
    ImageItem(const QPixmap &pixmap, const QPixmap &display, double dpiX, double dpiY, double widthMM,
              double heightMM, QGraphicsItem *parent = nullptr);
    ~ImageItem() override;

    QPixmap originalPixmap() const { return m_source; }
    QPixmap pixmap() const { return m_display; }
    QPixmap lowResPixmap() const { return m_display; }
    QString sourcePath() const { return m_sourcePath; }
    void setSourcePath(const QString &path) { m_sourcePath = path; }
    double originalDpiX() const { return m_dpiX; }
    double originalDpiY() const { return m_dpiY; }
    double originalWidthMM() const { return m_originalWidthMM; }
    double originalHeightMM() const { return m_originalHeightMM; }
    double localWidthMM() const { return m_localWidthMM; }
    double localHeightMM() const { return m_localHeightMM; }
    double rotationAngle() const { return m_rotation; }
    bool mirrorHorizontal() const { return m_mirrorH; }
    bool mirrorVertical() const { return m_mirrorV; }
    bool isOutline() const { return m_outline; }
    bool isCropping() const { return m_cropping; }
    bool hasCmyk() const { return bool(m_cmyk); }
    const CmykSource *cmykSource() const { return m_cmyk.get(); }
    QRectF cropRect() const { return m_cropRect.normalized(); }
    QRectF cropRectInOriginal() const { return m_cropInOriginal; }
    QPixmap highResPixmap() const { return m_cache; }
    QPixmap outlinePixmap() const { return m_outlinePixmap; }
    double targetExportDpi() const { return m_exportDpi; }

    // Size relative to the shown part of the source: 1 is its natural size.
    double scaleFactor() const;
    void setScaleFactor(double factor);
    void setPhysicalSize(double widthMM, double heightMM);
    void setPhysicalWidth(double widthMM);
    void setPhysicalHeight(double heightMM);
    void setRotationAngle(double degrees);
    void rotateBy(double degrees);
    void setMirrorHorizontal(bool on);
    void setMirrorVertical(bool on);
    void toggleMirrorHorizontal();
    void toggleMirrorVertical();
    void resetTransform();

    void setPixmap(const QPixmap &pixmap);
    // Takes a picture read later in place of the one it showed (a layout
    // document's placeholder), at its own resolution: placed, sized, cropped,
    // turned and mirrored as the item is by then (an item of no size takes
    // it whole at its own size). display: the screen copy of the item's crop
    // made already (DisplayCopy::ofPart); null: the item makes it.
    void setPicture(const QPixmap &pixmap, const QPixmap &display, double dpiX, double dpiY);
    // Shows rect (mm of the whole source) at the given local size.
    void setCropResult(const QRectF &cropInOriginal, double widthMM, double heightMM);
    void setCroppingEnabled(bool on);
    void acceptCrop();
    void cancelCrop();
    void setOutline(bool on, const QColor &color, double widthMM);
    void clearOutline();
    void setTargetExportDpi(double dpi);
    void clearHighResCache();
    // The bytes making its export copy at dpi takes beside its source: the
    // copy, and the copy of the shown part it is scaled from where only a
    // part is shown.
    std::uint64_t exportCopyBytes(double dpi) const;
    // Makes the export copy when it is due; false when the item has pixels
    // to show but no copy of them could be made (memory ran out).
    bool exportRenderingReady();
    // Takes the export copy of a copy made from the same pixels at the same
    // size, crop and resolution instead of making its own; false when this
    // item needs none or other's would not be the same.
    bool shareExportRendering(const ImageItem &other);
    void setCmykSource(CmykSource *source);
    // What the item's pixels hold of the memory room, shared with the
    // images that share them (their copies); none for pixels given by
    // setPixmap.
    void setPictureHold(std::shared_ptr<const PictureHold> hold) { m_hold = std::move(hold); }
    const std::shared_ptr<const PictureHold> &pictureHold() const { return m_hold; }
    // The screen pixmap passed through the input profile (built on demand).
    QPixmap previewDisplayPixmap();
    // Takes that of the screen pixmap it shows now, made already (off the
    // window's thread) while the input profile had the given change count
    // (RgbProfile::inputChangeCount): it serves while the profile has not
    // changed since.
    void setPreviewSimulation(const QPixmap &simulated, quint64 profileChangeCount);

    static Qt::CursorShape cursorForHandle(int handle);
    static Qt::CursorShape cursorForCropHandle(int handle);
    Handle handleAtPoint(const QPointF &itemPos) const;
    CropHandle cropHandleAtPoint(const QPointF &itemPos) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    double physicalWidthMM() const override;
    double physicalHeightMM() const override;
    QGraphicsItem *clone() const override;
    void connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack) override;
    void beginMove() override;
    void commitMove(const QPointF &oldPos, const QPointF &newPos) override;
    QPointF moveStartPos() const override;

signals:
    void transformChanged();
    void itemMoved(const QPointF &oldPos, const QPointF &newPos);
    void itemResized(double oldW, double oldH, double newW, double newH, const QPointF &oldPos, const QPointF &newPos);
    void cropAccepted(const QRectF &cropRectMM);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void rebuildTransform();
    void setRotationMember(double degrees);
    void regeneratePreview();
    void updateCachedPixmap();
    // How the export copy at dpi is made: the shown part of the source (all
    // of it, or a copy of a part) scaled to `scaled`, or as it is where
    // `scaled` is empty.
    struct ExportCopyPlan
    {
        QSize scaled;
        bool partial = false;
    };
    ExportCopyPlan exportCopyPlan(double dpi) const;
    void updatePreviewSim();
    void updateOutlinePixmap(double dpi);
    QRect sourcePixelRect() const;
    QPixmap visibleSource() const;
    double deviceScale() const;
    void drawHandles(QPainter *painter) const;
    void drawCropOverlay(QPainter *painter) const;
    void doResize(const QPointF &pointer);
    void finishResize();
    QPointF inParent(const QPointF &scenePos) const;

    QPixmap m_source;
    QPixmap m_display;
    QString m_sourcePath;
    double m_dpiX, m_dpiY;
    double m_originalWidthMM, m_originalHeightMM;
    double m_localWidthMM, m_localHeightMM;
    double m_rotation = 0;
    bool m_mirrorH = false, m_mirrorV = false;
    bool m_outline = false;
    QColor m_outlineColor = Qt::black;
    double m_outlineWidthMM = 1.0;
    QPixmap m_outlinePixmap;
    bool m_outlineDirty = true;
    ItemDrag m_drag;
    Handle m_handle = HandleNone;
    bool m_resizing = false;
    QRectF m_resizeStartLocal;
    QRectF m_resizeStartBox;
    QPointF m_resizeStartPos;
    QPointF m_resizePress;
    bool m_keepAspect = false;
    QPixmap m_cache;
    bool m_cacheDirty = true;
    double m_exportDpi = 0;
    QPixmap m_previewSim;
    bool m_previewDirty = true;
    quint64 m_previewProfile = 0; // input profile change count the preview was made for
    qint64 m_previewOf = 0; // cache key of the screen pixmap the preview was made of
    QRectF m_cropInOriginal;
    bool m_dragGuides = false;
    std::unique_ptr<CmykSource> m_cmyk;
    std::shared_ptr<const PictureHold> m_hold;
    bool m_cropping = false;
    QRectF m_cropRect;
    bool m_cropDragging = false;
    CropHandle m_cropHandle = CropNone;
    QRectF m_cropStart;
    QPointF m_cropLast;
};
