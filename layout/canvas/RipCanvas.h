#pragma once
#include "BarcodeTypes.h"
#include "CanvasPictureReads.h"
#include "ExportSettings.h"
#include "LayoutEngine.h"

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

class BarcodeItem;
class CanvasScene;
class ContentRootItem;
struct ExportJob;
class HorizontalRuler;
class ImageItem;
class QGraphicsItem;
class QGraphicsScene;
class QTimer;
class QUndoStack;
class TextItem;
class VerticalRuler;
class ZoomGraphicsView;

// The page-layout editor: rulers and a zoom view over a page of images,
// texts, codes and groups measured in mm. Every edit is one step on the
// canvas's undo stack. Zoom and pan change only the content root's
// transform; scene coordinates are viewport pixels and toMM() maps them to
// page mm. The page leaves as a TIFF for the RIP (RGB with alpha, or CMYK
// with the spot channels of separated images) and is kept as a layout
// document.
//
// The debug build (PLATE_LAYOUT_D) is an older state of the canvas: no
// content root, a scene in mm zoomed by the view's own transform with
// scroll bars, and fewer operations.
class RipCanvas : public QWidget
{
    Q_OBJECT
public:
    enum ErrorCode {
        NoError = 0,
        AutoLayoutNoFit = 100,
        ImageDecodeFailed = 200,
        ImageLoadFailed = 201,
        ExportWriteFailed = 300,
        ExportTooLarge = 301,
        ExportNothingToExport = 302,
        ExportCancelled = 303,
        ExportInProgress = 304,
        ExportPicturesPending = 305,
        ExportMemoryRoom = 306,
        FileOpenFailed = 400,
        FileWriteFailed = 401,
        AlignNothingSelected = 500,
        AlignTooTall = 501,
        AlignTooWide = 502,
    };

    // Base scale: pixels per mm at zoom factor 1.
    static constexpr double kBaseScale = 4.0;
    static constexpr double kZoomStep = 1.2;
#ifndef PLATE_LAYOUT_D
    static constexpr int kAutoFitDelayMs = 120;
#endif
    // Offset of pastes and duplicates, in mm.
    static constexpr double kCopyOffsetMM = 10.0;
    // Largest grid a matrix duplicate makes (as its dialog allows).
    static constexpr int kMaxMatrixCount = 50;

    explicit RipCanvas(QWidget *parent = nullptr);
    ~RipCanvas() override;

    QGraphicsScene *scene() const;
#ifndef PLATE_LAYOUT_D
    QGraphicsItem *contentRoot() const;
#endif
    QUndoStack *undoStack() const { return m_undoStack; }
    ZoomGraphicsView *view() const { return m_view; }
    // The undo stack of the canvas a scene belongs to (null for another scene).
    static QUndoStack *undoStackOf(const QGraphicsScene *scene);

    QSizeF canvasSizeMM() const { return QSizeF(m_pageWidthMM, m_pageHeightMM); }
    double canvasWidthMM() const { return m_pageWidthMM; }
    double canvasHeightMM() const { return m_pageHeightMM; }
#ifndef PLATE_LAYOUT_D
    QTransform toMM() const;
#endif
    double zoomFactor() const;
    ErrorCode lastError() const { return m_lastError; }
    void clearError() { m_lastError = NoError; }
#ifdef PLATE_LAYOUT_D
    static QString errorString(ErrorCode code);
#else
    static QString errorString(int code);
#endif

    // View and page.
    void fitView();
    void setCanvasSize(double widthMM, double heightMM);
    void updateSceneRect();
    void updateRulers();
    void setRulerVisible(bool visible);
    bool isRulerVisible() const;
    void clearScene();

    // Structure.
    void deleteSelected();
    void groupSelected();
    void ungroupSelected();

    // Selection queries.
#ifndef PLATE_LAYOUT_D
    QList<QGraphicsItem *> canvasChildItems() const;
    int canvasItemCount() const;
    QList<BarcodeItem *> allBarcodes() const;
#endif
    QList<BarcodeItem *> selectedBarcodes() const;
    BarcodeItem *currentSelectedBarcode();
    ImageItem *currentSelectedImage();
#ifndef PLATE_LAYOUT_D
    bool selectedItemPosition(double &xMM, double &yMM) const;
#endif
    bool selectedItemSize(double &wMM, double &hMM) const;

    // Adding. Pictures are read off the window's thread: addImages returns
    // at once, and the pictures read go on the page in one step once the
    // last of them is read; those that cannot be are told by
    // sigPicturesRefused. Reads the operator moves on from (the page
    // cleared, a document opened, the canvas gone) are called off.
    void addImages(const QStringList &paths);
    // Reads pictures for the page off the window's thread, with the screen
    // copies of the views asked: `place` runs on the window's thread with
    // them, in the order asked; those that could not be read are then told
    // by sigPicturesRefused, and sigPicturesRead follows. The layout
    // document fills its images so.
    using PicturesRead = std::function<void(std::vector<CanvasPictureReads::Read> &reads)>;
    void readPictures(const QVector<CanvasPictureReads::Wanted> &wanted, PicturesRead place);
    // Whether pictures are being read for the page (an export waits).
    bool isReadingPictures() const;
    void addText(const QString &text, const QString &fontFamily, double sizePt, const QColor &color, bool bold,
                 bool italic);
    void addBarcodeItem(BarcodeType type, int symbology, BarcodeMode mode, const QMap<int, QString> &rowData,
                        const QString &data, const QString &filePath, double widthMM, double heightMM,
                        const QColor &fgColor, const QColor &bgColor, const QString &fontFamily, double fontSizePt,
                        bool bold, bool italic, int startRow, bool showHumanReadable);
    void addCanvasItem(QGraphicsItem *item);

    // Copies.
    void matrixDuplicate(int rows, int cols, double hSpacingMM, double vSpacingMM);
    void setRowOffsetsForClone(QGraphicsItem *item, int rowOffset);

    // Split and crop.
    void splitSelected(int pieces, double hSpacingMM, double vSpacingMM);
    void startCropMode();
    void cancelCrop();
    void onCropAccepted(const QRectF &rect);
    void cropImage(ImageItem *item, const QRectF &rect, QUndoStack *stack);

    // Transforms of the selection.
    void rotateSelected(double degrees);
    void mirrorSelectedH();
    void mirrorSelectedV();
    void scaleSelected(double step);
    void resetSelectedTransform();
#ifndef PLATE_LAYOUT_D
    void setSelectedItemPosition(double xMM, double yMM);
#endif
    void setSelectedItemSize(double wMM, double hMM);

    // Automatic layout of every top-level item.
    ErrorCode autoLayout(const LayoutEngine::LayoutOptions &options);

    // The process-wide colour profiles.
    bool setInputProfile(const QString &iccPath);
    void resetInputProfile();
    bool setOutputCmykProfile(const QString &iccPath);
    void resetOutputCmykProfile();

    // Image files: whether one holds CMYK data (headers only).
    bool isImageCmyk(const QString &path) const;

    // Export of the page as one TIFF. Synchronous, it runs to the end and
    // returns the result; asynchronous, it returns NoError once the file is
    // open and writes a strip or more per turn of the event loop, reporting
    // through exportProgress and exportFinished.
    ErrorCode exportAsTIFF(const QString &path, const ExportSettings &settings, bool async);
    // A running export ends with ExportCancelled at its next turn.
    void cancelExport();
    bool isExporting() const;
    QString lastExportPath() const;
    ExportSettings lastExportSettings() const;
    // Why the last export could not have the memory it takes
    // (ExportMemoryRoom), in the memory room's words.
    QString lastExportRefusal() const;
    // The page mm that the items cover: clipped to the page, and not.
    QRectF exportBoundsMM() const;
    QRectF contentBoundsMM() const;
    bool hasContentOutsideCanvas() const;
    // The highest resolution of the images on the page, 300 without one.
    double maxImageDpi() const;

#ifndef PLATE_LAYOUT_D
    // Images shown as their outlines (as an outline export cuts them).
    void setOutlinePreview(bool on);
    void setOutlinePreviewParams(const QColor &color, double widthMM);
    bool outlinePreview() const { return m_outlinePreview; }

    // The layout document of the page (see CanvasDoc).
    bool loadDocument(const QString &path, QString *error);
    bool saveDocument(const QString &path, QString *error);
    QStringList missingImagePaths() const;
#endif

    // Rows of a TIFF strip; rows rendered at once.
    static constexpr int kExportRowsPerStrip = 64;
    static constexpr int kExportChunkRows = 1024;
    // Slices of a strip's rows made at once: one a core.
    static int stripSlices();

signals:
    void textDoubleClicked(TextItem *item);
    void barcodeDoubleClicked(BarcodeItem *item);
    void selectedItemInfoChanged(const QString &info);
    void viewZoomChanged(double factor);
    void canvasSizeChanged(double widthMM, double heightMM);
    void errorOccurred(RipCanvas::ErrorCode code);
    // Pictures that could not be put on the page, and why, each in the
    // words every road says it with.
    void sigPicturesRefused(const QStringList &paths, const QStringList &reasons);
    // The pictures of an add or of a document's images were read and are
    // on the page.
    void sigPicturesRead();
    void exportProgress(int percent);
    void exportFinished(const QString &filePath, RipCanvas::ErrorCode result);

public slots:
    void zoomIn();
    void zoomOut();
    void undo();
    void redo();
    void alignLeft(double marginMM, double vSpacingMM);
    void alignRight(double marginMM, double vSpacingMM);
    void alignTop(double marginMM, double hSpacingMM);
    void alignBottom(double marginMM, double hSpacingMM);
    void alignHCenter(double marginMM, double hSpacingMM);
    void alignVCenter(double marginMM, double vSpacingMM);
    void raiseSelected();
    void lowerSelected();
    void selectAll();
    void copySelected();
    void paste();
    void duplicateSelected();
    void updateSelectionInfo();

private slots:
    void processNextExportStrip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
#ifndef PLATE_LAYOUT_D
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
#endif

private:
    struct ClipboardEntry
    {
        QGraphicsItem *clone = nullptr;
        QPointF posMM;
        double z = 0;
    };

    void setupUI();
#ifdef PLATE_LAYOUT_D
    // Scene coordinates are page mm.
    QTransform toMM() const { return QTransform(); }
#else
    void installContentRoot(const QTransform &transform);
    void autoFitIfViewportChanged();
    void scheduleAutoFitCheck();
#endif
    // The items on the page (not inside a group), in stacking order.
    QList<QGraphicsItem *> pageItems() const;
    // The selection text is rebuilt once per turn of the event loop however
    // many selection and history changes came in it.
    void scheduleSelectionInfo();
    void zoomStep(double factor);
    void reconnectItem(QGraphicsItem *item);
    void connectClonedItem(QGraphicsItem *item);
    void clearClipboard();
    QPointF findEmptyPosition(const QSizeF &size, const QPointF &start);
    void registerNewItem(QGraphicsItem *item, const QSizeF &sizeMM, QList<QGraphicsItem *> &added);
    QList<QGraphicsItem *> selectedCanvasItems() const;
    QList<ImageItem *> selectedImages() const;
    // Selected items that copies, duplicates and splits start from.
    QList<QGraphicsItem *> selectedTopLevelItems() const;
    int rowOffsetBase(QGraphicsItem *item) const;
    QRectF footprintMM(const QGraphicsItem *item) const;
    // Where the item's position is on the page, in mm: its pos() for a
    // top-level item. Unlike scenePos() the item's own turn and mirror about
    // its centre do not move it.
    QPointF pagePosition(const QGraphicsItem *item) const;
    // Puts a new copy on the page at pos, selected and connected.
    void placeCopy(QGraphicsItem *copy, const QPointF &pos, QList<QGraphicsItem *> &added);
    void alignSelection(int edge, double marginMM, double gapMM);
#ifdef PLATE_LAYOUT_D
    void centreSelection(const QList<QGraphicsItem *> &items, bool horizontally);
#endif
    void mirrorSelection(bool horizontal);
    void restackSelection(bool raise);
    void transformSelection(const QString &macroText, const std::function<void(QGraphicsItem *)> &perItem);
    void refreshAfterEdit();

    QRectF itemBoundsMM(bool clip) const;
    // While an export renders the page strip by strip, nothing may change
    // it: edits, selections, zoom and page size are refused, the view takes
    // no input, and the outline preview waits for the end.
    bool pageHeldByExport() const;
    // The export's steps.
    bool stepExport();
    void finishExport(ErrorCode code);
    // Ends a running export without a word (the canvas is going away).
    void dropExport();
    void restoreExportSceneState();
    bool beginExport();
    bool writeExportRows();
    bool renderExportChunk(int firstRow);
    bool renderCmykOverlays(const QRectF &sourceMM, int firstRow, int rows);
    void applyOutlineToItems(const ExportSettings &settings);
#ifndef PLATE_LAYOUT_D
    // The outline view as its flag, colour and width say.
    void showOutlinePreview();
#endif
    void clearOutlineFromItems();

    QUndoStack *m_undoStack = nullptr;
    CanvasScene *m_scene = nullptr;
#ifndef PLATE_LAYOUT_D
    ContentRootItem *m_root = nullptr;
#endif
    ZoomGraphicsView *m_view = nullptr;
    HorizontalRuler *m_hRuler = nullptr;
    VerticalRuler *m_vRuler = nullptr;
    QWidget *m_corner = nullptr;
    LayoutEngine *m_layoutEngine = nullptr;
#ifndef PLATE_LAYOUT_D
    QTimer *m_autoFitTimer = nullptr;
#endif
    QTimer *m_selectionInfoTimer = nullptr;
    double m_pageWidthMM = 210;
    double m_pageHeightMM = 297;
#ifndef PLATE_LAYOUT_D
    bool m_rulersVisible = true;
#endif
    ErrorCode m_lastError = NoError;
#ifndef PLATE_LAYOUT_D
    bool m_autoFitGuard = false;
    QSize m_lastFittedViewport{-1, -1};
#endif
    QList<ClipboardEntry> m_clipboard;
    int m_pasteCounter = 0;
#ifndef PLATE_LAYOUT_D
    bool m_outlinePreview = false;
    QColor m_outlineColor = Qt::black;
    double m_outlineWidthMM = 1.0;
#endif
    std::unique_ptr<ExportJob> m_export;
    CanvasPictureReads *m_pictureReads = nullptr;
};

Q_DECLARE_METATYPE(RipCanvas::ErrorCode)
