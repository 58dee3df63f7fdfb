#pragma once
#include "BarcodeTypes.h"
#include "CanvasItem.h"
#include "ItemDrag.h"

#include <QColor>
#include <QGraphicsObject>
#include <QMap>
#include <QPixmap>
#include <QStringList>

// A variable code on the page: a 2-D symbol, a 1-D barcode or plain text,
// fixed or one row of a data file. It renders its content once into a
// pixmap (400 dpi, or the export resolution while an export runs) and draws
// that over its rectangle; its own coordinates are mm.
class BarcodeItem : public QGraphicsObject, public CanvasItem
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

    // Resolution of the screen rendering.
    static constexpr double kPreviewDpi = 400;
    // Most pixels a rendering holds; a larger code renders at a lower
    // resolution so that no size can make it allocate gigabytes.
    static constexpr qint64 kMaxPixmapPixels = qint64(4096) * 4096;
    static constexpr int kMaxPixmapSide = 32767;
    // A code whose longer side the screen shows smaller than this many
    // pixels is drawn as its mean colour: it is not rendered for a dot.
    static constexpr double kMinDetailPixels = 12;

    BarcodeItem(BarcodeType type, int symbology, BarcodeMode mode, const QString &data, const QString &filePath,
                double widthMM, double heightMM, const QColor &fgColor, const QColor &bgColor,
                const QString &fontFamily, double fontSizePt, bool bold, bool showHumanReadable,
                QGraphicsItem *parent = nullptr);
    ~BarcodeItem() override;

    BarcodeType codeType() const { return m_type; }
    int symbologyInt() const { return m_symbology; }
    BarcodeMode mode() const { return m_mode; }
    QString data() const { return m_data; }
    QString filePath() const { return m_filePath; }
    int currentRow() const { return m_currentRow; }
    int rowOffset() const { return m_rowOffset; }
    QMap<int, QString> rowDataMap() const { return m_rows; }
    QColor foregroundColor() const { return m_fg; }
    QColor backgroundColor() const { return m_bg; }
    QString fontFamily() const { return m_fontFamily; }
    double fontSizePt() const { return m_fontSizePt; }
    bool isBold() const { return m_bold; }
    bool isItalic() const { return m_italic; }
    bool showHumanReadable() const { return m_showText; }
    bool mirrorHorizontal() const { return m_mirrorH; }
    bool mirrorVertical() const { return m_mirrorV; }
    double rotationAngle() const { return m_rotation; }
    double baseWidthMM() const { return m_baseWidth; }
    double baseHeightMM() const { return m_baseHeight; }
    double targetExportDpi() const { return m_exportDpi; }
    // The text shown: in dynamic mode the row at offset + current row when
    // the map holds it, else the data.
    QString rowData() const;
    double scaleFactor() const;
    // The rendering, made first when stale.
    QPixmap pixmap();
    // The resolution a rendering of the current size is made at (the
    // requested one, lowered for a code too large to render at it).
    double renderDpi() const;

    void setType(BarcodeType type);
    void setCodeType(BarcodeType type) { setType(type); }
    void setSymbology(int symbology);
    void setMode(BarcodeMode mode);
    void setData(const QString &data);
    void setFilePath(const QString &path);
    void setForegroundColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setFontFamily(const QString &family);
    void setFontSizePt(double sizePt);
    void setBold(bool on);
    void setItalic(bool on);
    void setShowHumanReadable(bool on);
    void setRowDataMap(const QMap<int, QString> &rows);
    void setRowData(int row, const QString &text);
    void clearRowData();
    void setRowOffset(int offset);
    void setCurrentRow(int row);
    // Reads the rows of a data file (dynamic mode only); false, with the item
    // unchanged, when it cannot be read.
    bool reloadDataFrom(const QString &path);
    void setPhysicalSize(double widthMM, double heightMM);
    void setPhysicalWidth(double widthMM);
    void setPhysicalHeight(double heightMM);
    void setScaleFactor(double factor);
    void setRotationAngle(double degrees);
    void rotateBy(double degrees);
    void setMirrorHorizontal(bool on);
    void setMirrorVertical(bool on);
    void toggleMirrorHorizontal();
    void toggleMirrorVertical();
    void resetTransform();
    void setTargetExportDpi(double dpi);
    void clearTargetExportDpi();
    void updateTransform();

    // The first column of a data file, by its suffix (see VariableData).
    static bool readColumnData(const QString &path, QStringList &rows, QString *error);
    static bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &fg,
                                const QColor &bg, const QRectF &target, double scale, bool showText, bool flag);
    static bool renderToPainter(QPainter *painter, int symbology, const QString &data, const QColor &fg,
                                const QColor &bg, double scale, bool showText, bool flag);

    Handle handleAtPoint(const QPointF &itemPos) const;

    int type() const override { return UserType + 2; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    double physicalWidthMM() const override { return m_width; }
    double physicalHeightMM() const override { return m_height; }
    QGraphicsItem *clone() const override;
    void connectCanvasSignals(RipCanvas *canvas, QUndoStack *stack) override;
    void beginMove() override;
    void commitMove(const QPointF &oldPos, const QPointF &newPos) override;
    QPointF moveStartPos() const override;

signals:
    void transformChanged();
    void itemMoved(const QPointF &oldPos, const QPointF &newPos);
    void doubleClicked(BarcodeItem *item);
    void itemResized(double oldW, double oldH, double newW, double newH, const QPointF &oldPos, const QPointF &newPos);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void markStale();
    void applyDefaultSize();
    QPixmap generateBarcodePixmap() const;
    void drawHandles(QPainter *painter) const;
    void finishResize();
    QPointF inParent(const QPointF &scenePos) const;

    BarcodeType m_type;
    int m_symbology;
    BarcodeMode m_mode;
    QString m_data;
    QString m_filePath;
    int m_currentRow = 0;
    int m_rowOffset = 0;
    QMap<int, QString> m_rows;
    double m_width, m_height;
    double m_baseWidth = 0, m_baseHeight = 0;
    double m_rotation = 0;
    bool m_mirrorH = false, m_mirrorV = false;
    QColor m_fg, m_bg;
    QString m_fontFamily;
    double m_fontSizePt;
    bool m_bold;
    bool m_italic = false;
    bool m_showText;
    double m_exportDpi = 0;

    ItemDrag m_drag;
    bool m_resizing = false;
    Handle m_handle = HandleNone;
    QRectF m_resizeStartLocal;
    QRectF m_resizeStartBox;
    QPointF m_resizeStartPos;
    QPointF m_resizePress;
    bool m_keepAspect = true;
    QPixmap m_pixmap;
    bool m_stale = true;
};
