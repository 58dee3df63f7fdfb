#pragma once
#include <QPoint>
#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QToolButton;
class RipCanvas;

// The panel that floats over the layout canvas: the canvas's editing
// commands, the alignment margin and spacings, the size and position of the
// selected item and a line about it. It folds into a round "ball" button and
// can be dragged anywhere over its parent; until then it keeps its place at
// a corner of a reference widget. It holds no document state: every command
// goes straight to the canvas.
class FloatingToolBar : public QWidget
{
    Q_OBJECT
public:
    enum class Anchor { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
    Q_ENUM(Anchor)

    explicit FloatingToolBar(QWidget *parent = nullptr);

    // The canvas the commands act on (not owned); called once.
    void setCanvas(RipCanvas *canvas);
    // Keeps the ball margin pixels in from the reference widget's corner
    // (the parent when null) until the operator drags the bar.
    void setAnchor(Anchor anchor, int margin, QWidget *reference);
    void loadStyleSheet();
    void retranslate();

    bool isExpanded() const { return expanded; }
    bool isAnchored() const { return anchored; }
    double lockedAspectRatio() const { return aspectRatio; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void expandedChanged(bool expanded);
    void ballMoved(QPoint topLeft);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildUi();
    QWidget *buildCommandRow(int row);
    void connectEditors();
    void runCommand(int index);
    void refreshSelection();
    void refreshUndoRedo();
    void applyWidth();
    void applyHeight();
    void applyPosition();
    void onBallClicked();
    void applyExpandedState();
    void refreshBallToolTip();
    void moveBallTo(const QPoint &target);
    void reposition();
    bool isDragHandle(const QPoint &panelPos) const;
    void press(const QPoint &globalPos);
    bool dragTo(const QPoint &globalPos);
    void release(bool throughBall);
    QString trText(const char *text) const;

    QLabel *typeInfoLabel = nullptr;
    QLabel *positionInfoLabel = nullptr;
    QLabel *rotationInfoLabel = nullptr;
    QLabel *marginLabel = nullptr;
    QLabel *hSpacingLabel = nullptr;
    QLabel *vSpacingLabel = nullptr;
    QLabel *widthLabel = nullptr;
    QLabel *heightLabel = nullptr;
    QLabel *xLabel = nullptr;
    QLabel *yLabel = nullptr;
    QDoubleSpinBox *widthSpin = nullptr;
    QDoubleSpinBox *heightSpin = nullptr;
    QDoubleSpinBox *xSpin = nullptr;
    QDoubleSpinBox *ySpin = nullptr;
    QDoubleSpinBox *marginSpin = nullptr;
    QDoubleSpinBox *hSpacingSpin = nullptr;
    QDoubleSpinBox *vSpacingSpin = nullptr;
    QCheckBox *lockCheck = nullptr;
    QToolButton *ballButton = nullptr;
    QWidget *panel = nullptr;
    QToolButton *undoButton = nullptr;
    QToolButton *redoButton = nullptr;
    RipCanvas *canvas = nullptr;
    double aspectRatio = 1.0;
    bool expanded = false;
    bool anchored = false;
    Anchor anchor = Anchor::TopRight;
    int anchorMargin = 80;
    QWidget *anchorWidget = nullptr;
    QPoint dragOffset;
    QPoint pressGlobalPos;
    bool pressed = false;
    bool dragging = false;
    bool suppressNextClick = false;
};
