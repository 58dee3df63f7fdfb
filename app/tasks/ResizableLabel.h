#pragma once
#include "PreviewMapping.h"
#include "PreviewPicks.h"
#include "QRCodeOverlay.h"

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// The task page's print preview: the task's preview bitmap scaled into the
// label, the print region drawn over it (moved with the mouse, resized at its
// edges and corners, always inside the image) and reported in print-file
// pixels, and the task's code where it will be printed.
class ResizableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ResizableLabel(QWidget *parent = nullptr);

    // Shows the pixmap; a read of setImageFile still under way is called off.
    void setImage(const QPixmap &pixmap);
    // The preview bitmap beside a print file, which may have come with it
    // from a hot folder or a peer: read guarded, as every preview is, so that
    // one cut or written over while it is read shows nothing instead of
    // ending the program, and decoded no larger than the label; one of more
    // pixels than a picture decoded whole may have is not read, and shows
    // nothing. Read off the window's thread, which waits for it a moment
    // (kReadAtOnceMs) at most: a slower one shows when it has been read
    // (sigImageFileRead), the label showing no picture meanwhile, and a
    // region or a code set meanwhile is laid on the picture as it shows. The
    // next setImageFile, setImage or clearImage calls the read off.
    static constexpr int kReadAtOnceMs = 100;
    void setImageFile(const QString &path);
    bool isReadingImageFile() const;
    void setImageSize(const QSize &size);
    QSize imageSize() const;
    // Both 0 or more, else nothing changes.
    void setDpi(int xDpi, int yDpi);
    void setRectVisible(bool visible);
    bool isRectVisible() const { return m_selectionShown; }
    // A region in print-file pixels; false when it does not lie inside the image.
    bool setImageRect(const QRect &imageRect);
    void clearImage();
    void setQRCodeImage(const QRCodeOverlay &overlay);

    // For the owner and tests: where things lie in the label.
    QRect selection() const { return m_selection; }
    QRect imageRect() const { return m_imageRect; }
    int handleSize() const { return m_handleSize; }
    bool isOverlayShown() const { return m_overlayShown && !m_overlayPixmap.isNull(); }
    QRect overlayRect() const;
    // The region the selection stands for, in print-file pixels.
    QRect fileRect() const { return mapping().toFile(m_selection); }

signals:
    // The print region the operator drew, in print-file pixels.
    void sigRectChanged(const QRect &rect);
    // The read of setImageFile ended: its picture shows, or nothing where it
    // could not be read.
    void sigImageFileRead(const QString &path);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum Handle { None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    void showImage(const QPixmap &pixmap);
    void onImageFileRead(const QString &path, const RipPreviewLoader::Preview &preview);
    // The code of the last overlay record laid over the image as the
    // mapping stands now.
    void placeOverlay();
    PreviewMapping mapping() const;
    Handle handleAt(const QPoint &p) const;
    void updateCursor(const QPoint &p);
    QRect resized(const QPoint &delta) const;
    QRect moved(const QPoint &delta) const;

    QRect m_selection;
    bool m_selectionShown = false;
    bool m_resizing = false;
    bool m_moving = false;
    QPoint m_anchor;
    Handle m_handle = None;
    QPixmap m_shownPixmap;
    QRect m_imageRect;
    double m_imageWidth = 0;
    double m_imageHeight = 0;
    int m_handleSize = 10;
    int m_xDpi = 0;
    int m_yDpi = 0;
    int m_overlayX = 0;
    int m_overlayY = 0;
    bool m_overlayShown = false;
    QPixmap m_overlayPixmap;
    // The last overlay record's code, unscaled, and its place and size in
    // millimetres; null when it draws none.
    QPixmap m_overlayCode;
    QRect m_overlayMM;
    // The bitmap's read, and what the owner set for its picture while it ran.
    PreviewPicks *m_imageFile = nullptr;
    std::optional<QRect> m_regionOnImage;
    bool m_overlayOnImage = false;

    static constexpr int kMinSideLabelPx = 30;
};
