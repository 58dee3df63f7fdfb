/*
 * Assembles the canvas widget from rulers, view, scene, undo stack, picture reads and export, and
 * keeps page size, zoom and rulers in step. By default the page is placed by the transform of a
 * root item in the scene; under PLATE_LAYOUT_D the view's own transform does it, so zooming,
 * fitting and mm conversion exist in two forms. View changes arrive as signals that refresh the
 * rulers and report the zoom. Undo and redo end by refreshing the scene rectangle and rulers.
 * Operations that would disturb a running export ask pageHeldByExport first and do nothing while
 * it holds the page.
 */
#include "RipCanvas.h"

#include "BarcodeItem.h"
#include "CanvasLinks.h"
#include "CanvasScene.h"
#include "ContentRootItem.h"
#include "ExportJob.h"
#include "GroupItem.h"
#include "HorizontalRuler.h"
#include "ImageItem.h"
#include "TextItem.h"
#include "VerticalRuler.h"
#include "ViewScale.h"
#include "ZoomGraphicsView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

RipCanvas::RipCanvas(QWidget *parent) : QWidget(parent), m_export(std::make_unique<ExportJob>())
{
    // The types of the canvas's signals, for queued connections of its host.
    qRegisterMetaType<RipCanvas::ErrorCode>("RipCanvas::ErrorCode");
    qRegisterMetaType<TextItem *>();
    qRegisterMetaType<BarcodeItem *>();
    m_undoStack = new QUndoStack(this);
    m_pictureReads = new CanvasPictureReads(this);
    // Makes the view and the rulers, which the lines below already use.
    setupUI();

    m_scene = new CanvasScene(this);
    m_scene->setSceneRect(0, 0, m_pageWidthMM, m_pageHeightMM);
    m_view->setScene(m_scene);
    m_selectionInfoTimer = new QTimer(this);
    m_selectionInfoTimer->setSingleShot(true);
    m_selectionInfoTimer->setInterval(0);
    connect(m_selectionInfoTimer, &QTimer::timeout, this, &RipCanvas::updateSelectionInfo);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &RipCanvas::scheduleSelectionInfo);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &RipCanvas::scheduleSelectionInfo);

#ifdef PLATE_LAYOUT_D
    m_view->scale(kBaseScale, kBaseScale);
    m_layoutEngine = new LayoutEngine(m_scene, this);
    connect(m_view, &ZoomGraphicsView::viewTransformChanged, this, &RipCanvas::updateRulers);
    connect(m_view, &ZoomGraphicsView::viewTransformChanged, this, [this] { emit viewZoomChanged(zoomFactor()); });
    updateSceneRect();
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
    m_view->centerOn(m_pageWidthMM / 2, m_pageHeightMM / 2);
#else
    m_view->setBaseScale(kBaseScale);
    m_layoutEngine = new LayoutEngine(m_scene, this);
    // The layout engine has to exist by now, since installContentRoot hands it the root.
    installContentRoot(QTransform::fromScale(kBaseScale, kBaseScale));

    connect(m_view, &ZoomGraphicsView::viewTransformChanged, this, &RipCanvas::updateRulers);
    connect(m_view, &ZoomGraphicsView::viewTransformChanged, this, [this] { emit viewZoomChanged(zoomFactor()); });
    connect(m_view, &ZoomGraphicsView::viewTransformChanged, this, &RipCanvas::autoFitIfViewportChanged);
    updateSceneRect();

    // Single shot and restarted by each request, so a run of resizes ends in one late check.
    m_autoFitTimer = new QTimer(this);
    m_autoFitTimer->setSingleShot(true);
    m_autoFitTimer->setInterval(kAutoFitDelayMs);
    connect(m_autoFitTimer, &QTimer::timeout, this, &RipCanvas::autoFitIfViewportChanged);
#endif
}

RipCanvas::~RipCanvas()
{
    // Quietly: nobody is left to hear of an export that ends here, nor of
    // the pictures still being read.
    m_pictureReads->blockSignals(true);
    m_pictureReads->callOffAll();
    dropExport();
    // Clearing the scene and the stack sends signals; cut off here, they cannot reach a canvas
    // that is half torn down.
    m_scene->disconnect(this);
    m_undoStack->disconnect(this);
    m_scene->clear();
#ifndef PLATE_LAYOUT_D
    // The scene's clear has deleted the root with the other items.
    m_root = nullptr;
#endif
    m_undoStack->clear();
    clearClipboard();
}

void RipCanvas::setupUI()
{
    m_hRuler = new HorizontalRuler(this);
    m_vRuler = new VerticalRuler(this);
    m_view = new ZoomGraphicsView(this);
    m_corner = new QWidget(this);
#ifdef PLATE_LAYOUT_D
    m_corner->setStyleSheet(QStringLiteral("background-color: lightgray;"));
#else
    m_hRuler->setObjectName(QStringLiteral("hRuler"));
    m_vRuler->setObjectName(QStringLiteral("vRuler"));
    m_corner->setObjectName(QStringLiteral("rulerCorner"));
#endif
    // As wide as the vertical ruler and as high as the horizontal one, so that both rulers start
    // at the view's edges.
    m_corner->setFixedSize(m_vRuler->sizeHint().width(), m_hRuler->sizeHint().height());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_corner);
    top->addWidget(m_hRuler);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(m_vRuler);
    bottom->addWidget(m_view);
    column->addLayout(top);
    column->addLayout(bottom);

    setFocusPolicy(Qt::StrongFocus);
    m_hRuler->setGraphicsView(m_view);
    m_vRuler->setGraphicsView(m_view);
    // A scroll area's mouse and resize events go to its viewport, so the filter sits there and not
    // on the view.
    m_view->viewport()->installEventFilter(this);
    connect(m_view, &ZoomGraphicsView::mouseMoved, this, [this](QMouseEvent *event) {
        const QPointF p = m_view->mapToScene(event->pos());
        m_hRuler->updateMarkerFromScenePos(p);
        m_vRuler->updateMarkerFromScenePos(p);
    });
}

#ifndef PLATE_LAYOUT_D
// The scene owns the root; scene, view and layout engine keep plain pointers to it. After a scene
// clear this must run again, or they would point to a deleted item.
void RipCanvas::installContentRoot(const QTransform &transform)
{
    m_root = new ContentRootItem;
    m_scene->addItem(m_root);
    m_scene->setContentRoot(m_root);
    m_view->setContentRoot(m_root);
    m_layoutEngine->setContentRoot(m_root);
    m_root->setTransform(transform);
}

QGraphicsItem *RipCanvas::contentRoot() const
{
    return m_root;
}
#endif

QGraphicsScene *RipCanvas::scene() const
{
    return m_scene;
}

QList<QGraphicsItem *> RipCanvas::pageItems() const
{
#ifdef PLATE_LAYOUT_D
    QList<QGraphicsItem *> items;
    const QList<QGraphicsItem *> all = m_scene->items(Qt::AscendingOrder);
    // The scene lists children too, such as the members of a group; only items without a parent
    // count as page items. The order is bottom to top.
    for (QGraphicsItem *item : all)
        if (!item->parentItem())
            items.append(item);
    return items;
#else
    return m_root ? m_root->childItems() : QList<QGraphicsItem *>();
#endif
}

QUndoStack *RipCanvas::undoStackOf(const QGraphicsScene *scene)
{
    // Works because the constructor makes the canvas the scene's parent; a scene with another
    // parent gives null.
    auto *canvas = scene ? qobject_cast<RipCanvas *>(scene->parent()) : nullptr;
    return canvas ? canvas->undoStack() : nullptr;
}

#ifndef PLATE_LAYOUT_D
// Maps scene units back to mm: at a root scale of 4 with no shift, x = 400 becomes 100 mm. Without
// a root, or with a transform that has no inverse, it is the identity.
QTransform RipCanvas::toMM() const
{
    if (!m_root)
        return QTransform();
    bool invertible = false;
    const QTransform inverse = m_root->transform().inverted(&invertible);
    return invertible ? inverse : QTransform();
}

double RipCanvas::zoomFactor() const
{
    // A root scale of 4 reads as zoom 1, and 8 as zoom 2.
    return m_view->rootScale() * 0.25;
}
#else
double RipCanvas::zoomFactor() const
{
    return m_view->transform().m11() / kBaseScale;
}
#endif

#ifdef PLATE_LAYOUT_D
QString RipCanvas::errorString(ErrorCode code)
#else
QString RipCanvas::errorString(int code)
#endif
{
    struct Text
    {
        int code;
        const char *text;
    };
    // QT_TR_NOOP only marks the texts for translation; tr() below looks them up at each call, so a
    // change of language takes effect. A code without a row here gets the text for an unknown
    // error.
    static const Text kTexts[] = {
        {AutoLayoutNoFit, QT_TR_NOOP("Auto layout cancelled: the items do not fit on the current canvas.")},
        {ImageDecodeFailed, QT_TR_NOOP("Failed to decode the image.")},
        {ImageLoadFailed, QT_TR_NOOP("Failed to load the image file.")},
        {ExportWriteFailed, QT_TR_NOOP("Export failed: could not write the output file.")},
        {ExportTooLarge, QT_TR_NOOP("Export cancelled: the output is too large. Reduce DPI or size.")},
        {ExportNothingToExport, QT_TR_NOOP("Export failed: there is no content to export.")},
        {ExportCancelled, QT_TR_NOOP("Export cancelled.")},
        {ExportInProgress, QT_TR_NOOP("Export already in progress.")},
        {ExportPicturesPending, QT_TR_NOOP("The pictures of the page are still being read. Export once they show.")},
        {ExportMemoryRoom, QT_TR_NOOP("Export refused: the memory room cannot hold it.")},
        {FileOpenFailed, QT_TR_NOOP("Failed to open the file.")},
        {FileWriteFailed, QT_TR_NOOP("Failed to write the file.")},
#ifndef PLATE_LAYOUT_D
        {AlignNothingSelected, QT_TR_NOOP("Please select at least one item before aligning.")},
        {AlignTooTall,
         QT_TR_NOOP("The selected items are too tall to fit the canvas with the current margin and spacing.")},
        {AlignTooWide,
         QT_TR_NOOP("The selected items are too wide to fit the canvas with the current margin and spacing.")},
#endif
    };
    if (code == NoError)
        return QString();
    for (const Text &t : kTexts)
        if (t.code == code)
            return tr(t.text);
    return tr("An unknown error occurred.");
}

void RipCanvas::zoomIn()
{
    zoomStep(kZoomStep);
}

void RipCanvas::zoomOut()
{
#ifdef PLATE_LAYOUT_D
    zoomStep(0.8);
#else
    // The exact inverse of a step in, so that one step each way returns to the same scale.
    zoomStep(1 / kZoomStep);
#endif
}

#ifdef PLATE_LAYOUT_D
void RipCanvas::zoomStep(double factor)
{
    const double scale = m_view->transform().m11();
    // Only the limit in the direction of the step is tested: a view at its largest scale can still
    // zoom out.
    if (factor >= 1 ? scale >= ZoomGraphicsView::kMaxScale : scale <= ZoomGraphicsView::kMinScale)
        return;
    m_view->scale(factor, factor);
    m_view->clampScrollBars();
    updateRulers();
    emit viewZoomChanged(zoomFactor());
}

void RipCanvas::fitView()
{
    if (m_scene->items().isEmpty())
        return;
    updateSceneRect();
    const QRectF page = m_scene->sceneRect();
    if (page.width() <= 0 || page.height() <= 0)
        return;
    m_view->fitInView(page, Qt::KeepAspectRatio);
    m_view->clampScrollBars();
    updateRulers();
    emit viewZoomChanged(zoomFactor());
}
#else
void RipCanvas::zoomStep(double factor)
{
    if (pageHeldByExport())
        return;
    m_view->zoomBy(factor, m_view->viewport()->rect().center());
    updateRulers();
    emit viewZoomChanged(zoomFactor());
}

void RipCanvas::fitView()
{
    if (pageHeldByExport())
        return;
    updateSceneRect();
    const QRect r = m_view->viewport()->rect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The new transform is a bare scale, which drops any earlier shift; centring the page has to
    // come after it.
    const double s = CanvasGeometry::fitScale(r.size(), canvasSizeMM());
    m_root->setTransform(QTransform::fromScale(s, s));
    m_view->setFitScale(s);
    m_view->centerOnScene(QPointF(m_pageWidthMM / 2, m_pageHeightMM / 2));
    // Remembered so that autoFitIfViewportChanged does not fit again for the same viewport size.
    m_lastFittedViewport = m_view->viewport()->size();
    updateRulers();
    emit viewZoomChanged(zoomFactor());
}

void RipCanvas::autoFitIfViewportChanged()
{
    // Fitting or centring moves the view, and viewTransformChanged is connected to this method;
    // the guard stops it from entering itself.
    if (m_autoFitGuard || !m_view || !m_view->viewport() || pageHeldByExport())
        return;
    const QSize size = m_view->viewport()->size();
    if (size.isEmpty() || size == m_lastFittedViewport)
        return;
    m_autoFitGuard = true;
    // A view the user has not moved is fitted again. One they have moved keeps its scale, and is
    // centred only when no part of the page is in sight any more.
    if (!m_view->userNavigated()) {
        fitView();
    } else {
        const QRectF page = m_root->transform().mapRect(QRectF(0, 0, m_pageWidthMM, m_pageHeightMM));
        if (!page.intersects(QRectF(m_view->viewport()->rect()))) {
            m_view->centerOnScene(QPointF(m_pageWidthMM / 2, m_pageHeightMM / 2));
            m_lastFittedViewport = size;
        }
    }
    m_autoFitGuard = false;
}

void RipCanvas::scheduleAutoFitCheck()
{
    // Starting a running timer restarts it, so the check comes kAutoFitDelayMs after the last
    // request.
    m_autoFitTimer->start();
}

#endif

// Gathers a burst of changes into one update: the first starts the zero-length timer, the rest
// find it active, and updateSelectionInfo runs once control is back in the event loop.
void RipCanvas::scheduleSelectionInfo()
{
    if (!m_selectionInfoTimer->isActive())
        m_selectionInfoTimer->start();
}

void RipCanvas::setCanvasSize(double widthMM, double heightMM)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes; isfinite
    // refuses infinity.
    if (!(widthMM > 0) || !(heightMM > 0) || !std::isfinite(widthMM) || !std::isfinite(heightMM)
        || pageHeldByExport())
        return;
    m_pageWidthMM = widthMM;
    m_pageHeightMM = heightMM;
    m_scene->setSceneRect(0, 0, widthMM, heightMM);
#ifdef PLATE_LAYOUT_D
    m_view->clampScrollBars();
    updateRulers();
#else
    // Fits the page anew, so a change of size also resets the zoom and position.
    fitView();
#endif
    emit canvasSizeChanged(widthMM, heightMM);
}

void RipCanvas::updateSceneRect()
{
    const QRectF page(0, 0, m_pageWidthMM, m_pageHeightMM);
    if (m_scene->sceneRect() != page)
        m_scene->setSceneRect(page);
    m_view->clampScrollBars();
}

void RipCanvas::updateRulers()
{
#ifndef PLATE_LAYOUT_D
    // The root's transform changes with zooming and panning, so the rulers get a fresh conversion
    // before they repaint.
    const QTransform t = toMM();
    m_hRuler->setToMMTransform(t);
    m_vRuler->setToMMTransform(t);
#endif
    m_hRuler->update();
    m_vRuler->update();
}

void RipCanvas::setRulerVisible(bool visible)
{
#ifndef PLATE_LAYOUT_D
    m_rulersVisible = visible;
#endif
    m_hRuler->setVisible(visible);
    m_vRuler->setVisible(visible);
    m_corner->setVisible(visible);
}

bool RipCanvas::isRulerVisible() const
{
#ifdef PLATE_LAYOUT_D
    return m_hRuler->isVisible();
#else
    // The wish is kept in a flag because isVisible() is false as long as a parent is hidden, for
    // instance before the window is first shown.
    return m_rulersVisible;
#endif
}

void RipCanvas::refreshAfterEdit()
{
    updateSceneRect();
    updateRulers();
}

void RipCanvas::undo()
{
    if (pageHeldByExport())
        return;
    m_undoStack->undo();
    refreshAfterEdit();
}

void RipCanvas::redo()
{
    if (pageHeldByExport())
        return;
    m_undoStack->redo();
    refreshAfterEdit();
}

void RipCanvas::clearClipboard()
{
    // The clipboard owns its clones, so they are deleted before the entries that point to them go.
    for (const ClipboardEntry &e : qAsConst(m_clipboard))
        delete e.clone;
    m_clipboard.clear();
}

void RipCanvas::clearScene()
{
    // Nobody waits for the pictures of the page that goes.
    m_pictureReads->callOffAll();
    // The export holds the items that are about to go.
    if (m_export->exporting)
        finishExport(ExportCancelled);
#ifdef PLATE_LAYOUT_D
    m_scene->clear();
    m_undoStack->clear();
#else
    // Saved before the clear deletes the root, so that the emptied page stays at the same zoom and
    // position.
    const QTransform kept = m_root ? m_root->transform() : QTransform();
    m_scene->clear();
    m_root = nullptr;
    m_undoStack->clear();
    // Replaces the pointers to the deleted root that scene, view and layout engine hold up to this
    // line.
    installContentRoot(kept);
#endif
    clearClipboard();
    updateSceneRect();
    updateRulers();
}

void RipCanvas::reconnectItem(QGraphicsItem *item)
{
    CanvasLinks::reconnectItem(item, this, m_undoStack);
}

// Unlike reconnectItem this removes no connections first, so it is for items not yet wired: after
// a second call one accepted crop would run onCropAccepted twice.
void RipCanvas::connectClonedItem(QGraphicsItem *item)
{
    if (auto *c = dynamic_cast<CanvasItem *>(item))
        c->connectCanvasSignals(this, m_undoStack);
    if (auto *image = dynamic_cast<ImageItem *>(item))
        connect(image, &ImageItem::cropAccepted, this, &RipCanvas::onCropAccepted);
}

bool RipCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->viewport()) {
#ifndef PLATE_LAYOUT_D
        if (event->type() == QEvent::Resize) {
            // Checked at once, and again after the delay in case the layout has not settled yet.
            autoFitIfViewportChanged();
            scheduleAutoFitCheck();
        }
#endif
        if (event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // A click beside the image being cropped ends its crop mode.
            const QPointF scenePos = m_view->mapToScene(static_cast<QMouseEvent *>(event)->pos());
#ifdef PLATE_LAYOUT_D
            const QList<QGraphicsItem *> items = m_scene->items();
#else
            const QList<QGraphicsItem *> items = m_root ? m_root->childItems() : m_scene->items();
#endif
            for (QGraphicsItem *item : items) {
                auto *image = dynamic_cast<ImageItem *>(item);
                if (!image || !image->isCropping())
                    continue;
                // boundingRect is in the item's own coordinates, so the click is mapped into them.
                // A click inside leaves the crop mode on.
                if (!image->boundingRect().contains(image->mapFromScene(scenePos)))
                    image->cancelCrop();
                // The search ends at the first image in crop mode, whether or not its crop was
                // cancelled.
                break;
            }
        }
    }
    // The event is not swallowed: a click that ends a crop still reaches the view and does its
    // usual work there.
    return QWidget::eventFilter(watched, event);
}

void RipCanvas::keyPressEvent(QKeyEvent *event)
{
    // Keys are handled here only while the selected image is in crop mode; otherwise the base
    // class gets them and can pass them on to the parent.
    ImageItem *image = currentSelectedImage();
    if (!image || !image->isCropping()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The rectangle is read while crop mode is still on; cancelCrop afterwards only leaves the
        // mode. The undo stack goes along with the crop.
        cropImage(image, image->cropRect(), m_undoStack);
        image->cancelCrop();
        event->accept();
        break;
    case Qt::Key_Escape:
        image->cancelCrop();
        event->accept();
        break;
    default: QWidget::keyPressEvent(event); break;
    }
}

#ifndef PLATE_LAYOUT_D
void RipCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleAutoFitCheck();
}

void RipCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs once the events already waiting are handled, when the viewport is likelier to have its
    // real size; the delayed check catches later changes. Both do nothing if that size was already
    // fitted.
    QTimer::singleShot(0, this, &RipCanvas::autoFitIfViewportChanged);
    scheduleAutoFitCheck();
}
#endif
