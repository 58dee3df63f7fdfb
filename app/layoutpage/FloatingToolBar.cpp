/*
 * Builds a toolbar made of a ball and a panel that the ball folds and unfolds, and ties it to a
 * RipCanvas. Buttons and editors act on the canvas's selection; the canvas's signals come back
 * through refreshSelection() and refreshUndoRedo(), which set the figures and enable the controls.
 * The ball is the fixed point for placement: anchoring and folding both work out where it belongs
 * and move the whole bar to suit. Dragging runs through press(), dragTo() and release(), fed by an
 * event filter on the ball and panel and by the bar's own mouse events.
 */
#include "FloatingToolBar.h"

#include "AppUiConfig.h"
#include "FloatingToolBarModel.h"
#include "LayoutPageStyle.h"
#include "RipCanvas.h"
#include "Translator.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QUndoStack>

#include <cmath>
#include <iterator>

namespace {

// The values double as row numbers in the grid that buildUi() fills, so their order is the order
// on screen.
enum Row { TransformRow, ArrangeRow, AlignRow };

// Each value is also an index into kCommands, and CommandCount must stay last to give their
// number.
enum Command {
    RotateLeft,
    RotateRight,
    MirrorH,
    MirrorV,
    ScaleUp,
    ScaleDown,
    ScaleReset,
    Group,
    Ungroup,
    Crop,
    Raise,
    Lower,
    Undo,
    Redo,
    AlignLeft,
    AlignHCenter,
    AlignRight,
    AlignTop,
    AlignVCenter,
    AlignBottom,
    CommandCount
};

struct CommandButton
{
    Row row;
    const char *name;
    const char *toolTip;
};

// In the order of the enum: each row's buttons left to right.
constexpr CommandButton kCommands[] = {
    {TransformRow, "rotateLeftBtn", "Rotate 90 counter-clockwise"},
    {TransformRow, "rotateRightBtn", "Rotate 90 clockwise"},
    {TransformRow, "mirrorHBtn", "Flip horizontally"},
    {TransformRow, "mirrorVBtn", "Flip vertically"},
    {TransformRow, "scaleUpBtn", "Scale up"},
    {TransformRow, "scaleDownBtn", "Scale down"},
    {TransformRow, "scaleResetBtn", "Reset scale to 100%"},
    {ArrangeRow, "groupBtn", "Group selected items"},
    {ArrangeRow, "ungroupBtn", "Ungroup"},
    {ArrangeRow, "cropBtn", "Crop"},
    {ArrangeRow, "raiseBtn", "Bring to front"},
    {ArrangeRow, "lowerBtn", "Send to back"},
    {ArrangeRow, "undoBtn", "Undo"},
    {ArrangeRow, "redoBtn", "Redo"},
    {AlignRow, "alignLeftBtn", "Align left"},
    {AlignRow, "alignHCenterBtn", "Align horizontal center"},
    {AlignRow, "alignRightBtn", "Align right"},
    {AlignRow, "alignTopBtn", "Align top"},
    {AlignRow, "alignVCenterBtn", "Align vertical center"},
    {AlignRow, "alignBottomBtn", "Align bottom"},
};
// This checks the number of entries, not their order. A new command needs its entry at the same
// position as in the enum, or its button would run another command, since buildCommandRow() passes
// the table index to runCommand().
static_assert(std::size(kCommands) == CommandCount, "one button per command");

// In pixels, across plus down: a move of 3 and 1 is still a click, one of 3 and 2 starts a drag.
constexpr int kDragThreshold = 5;
// Handed to scaleSelected() with a plus or minus sign.
constexpr double kScaleStep = 0.1;

QLabel *infoLabel(QWidget *parent, const char *objectName)
{
    auto *label = new QLabel(parent);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    label->setProperty("infoLabel", true);
    return label;
}

// The value is set last because a spin box clamps and rounds to the range and decimals it has at
// that moment: with Qt's default maximum of 99.99, a margin of 150 would be cut down. The range
// starts at 0, so negative values are clamped to 0.
QDoubleSpinBox *mmSpin(QWidget *parent, double maximum, double step, int decimals, double value)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setRange(0, maximum);
    spin->setSingleStep(step);
    spin->setDecimals(decimals);
    spin->setValue(value);
    return spin;
}

QFrame *separator(QWidget *parent, const char *objectName, QFrame::Shape shape)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(objectName));
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Return in the spin box's field: the one way its value is applied.
QLineEdit *fieldOf(QDoubleSpinBox *spin)
{
    return spin->findChild<QLineEdit *>();
}

} // namespace

// buildUi() has to come first, as each later step uses the widgets it creates.
FloatingToolBar::FloatingToolBar(QWidget *parent)
    : QWidget(parent)
{
    buildUi();
    loadStyleSheet();
    connectEditors();
    connect(ballButton, &QToolButton::clicked, this, &FloatingToolBar::onBallClicked);
    applyExpandedState();
    refreshBallToolTip();
}

QString FloatingToolBar::trText(const char *text) const
{
    return Translator::instance()->translate(QStringLiteral("FloatingToolBar"), QString::fromUtf8(text));
}

void FloatingToolBar::buildUi()
{
    setObjectName(QStringLiteral("floatingToolBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(6);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ballButton = new QToolButton(this);
    ballButton->setObjectName(QStringLiteral("floatBallBtn"));
    ballButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ballButton->setCheckable(true);
    outer->addWidget(ballButton);

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("floatBarPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);
    outer->addWidget(panel);

    // The configuration gives the starting values of the three spacing boxes. After that
    // runCommand() reads the boxes themselves.
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    auto *spacingRow = new QWidget(panel);
    auto *spacingLayout = new QHBoxLayout(spacingRow);
    spacingLayout->setContentsMargins(0, 0, 0, 0);
    spacingLayout->setSpacing(4);
    marginLabel = infoLabel(spacingRow, "marginLabel");
    marginSpin = mmSpin(spacingRow, 1000, 0.5, 1, ui->canvasMargin());
    hSpacingLabel = infoLabel(spacingRow, "hSpacingLabel");
    hSpacingSpin = mmSpin(spacingRow, 1000, 0.5, 1, ui->canvasHSpacing());
    vSpacingLabel = infoLabel(spacingRow, "vSpacingLabel");
    vSpacingSpin = mmSpin(spacingRow, 1000, 0.5, 1, ui->canvasVSpacing());
    for (QWidget *w : {static_cast<QWidget *>(marginLabel), static_cast<QWidget *>(marginSpin),
                       static_cast<QWidget *>(hSpacingLabel), static_cast<QWidget *>(hSpacingSpin),
                       static_cast<QWidget *>(vSpacingLabel), static_cast<QWidget *>(vSpacingSpin)})
        spacingLayout->addWidget(w);
    spacingLayout->addStretch();
    column->addWidget(spacingRow);
    column->addWidget(separator(panel, "floatBarSep", QFrame::HLine));

    auto *controls = new QGridLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setHorizontalSpacing(4);
    controls->setVerticalSpacing(3);
    controls->setColumnStretch(2, 1);
    auto *sizeWidget = new QWidget(panel);
    auto *sizeGrid = new QGridLayout(sizeWidget);
    sizeGrid->setContentsMargins(0, 0, 0, 0);
    sizeGrid->setHorizontalSpacing(4);
    sizeGrid->setVerticalSpacing(3);
    widthLabel = infoLabel(sizeWidget, "widthLabel");
    widthSpin = mmSpin(sizeWidget, 10000, 1, 1, 0);
    heightLabel = infoLabel(sizeWidget, "heightLabel");
    heightSpin = mmSpin(sizeWidget, 10000, 1, 1, 0);
    lockCheck = new QCheckBox(sizeWidget);
    xLabel = infoLabel(sizeWidget, "xLabel");
    xSpin = mmSpin(sizeWidget, 100000, 1, 2, 0);
    yLabel = infoLabel(sizeWidget, "yLabel");
    ySpin = mmSpin(sizeWidget, 100000, 1, 2, 0);
    sizeGrid->addWidget(widthLabel, 0, 0);
    sizeGrid->addWidget(widthSpin, 0, 1);
    sizeGrid->addWidget(heightLabel, 0, 2);
    sizeGrid->addWidget(heightSpin, 0, 3);
    sizeGrid->addWidget(lockCheck, 0, 4);
    sizeGrid->addWidget(xLabel, 1, 0);
    sizeGrid->addWidget(xSpin, 1, 1);
    sizeGrid->addWidget(yLabel, 1, 2);
    sizeGrid->addWidget(ySpin, 1, 3);
    // The size editors span all three command rows, with the upright line in column 1 and the
    // commands in column 2, which takes the spare width.
    controls->addWidget(sizeWidget, 0, 0, 3, 1);
    controls->addWidget(separator(panel, "ctrlSep", QFrame::VLine), 0, 1, 3, 1);
    for (int row : {TransformRow, ArrangeRow, AlignRow})
        controls->addWidget(buildCommandRow(row), row, 2);
    const struct
    {
        QWidget *widget;
        const char *name;
    } editors[] = {{marginSpin, "marginSpin"}, {hSpacingSpin, "hSpacingSpin"}, {vSpacingSpin, "vSpacingSpin"},
                   {widthSpin, "widthSpin"},   {heightSpin, "heightSpin"},     {xSpin, "xSpin"},
                   {ySpin, "ySpin"},           {lockCheck, "lockCheck"}};
    for (const auto &e : editors)
        e.widget->setObjectName(QLatin1String(e.name));
    column->addLayout(controls);
    column->addWidget(separator(panel, "floatBarSep", QFrame::HLine));

    auto *infoRow = new QWidget(panel);
    auto *infoLayout = new QHBoxLayout(infoRow);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->setSpacing(8);
    typeInfoLabel = infoLabel(infoRow, "typeInfoLabel");
    positionInfoLabel = infoLabel(infoRow, "positionInfoLabel");
    rotationInfoLabel = infoLabel(infoRow, "rotationInfoLabel");
    infoLayout->addWidget(typeInfoLabel);
    infoLayout->addWidget(positionInfoLabel);
    infoLayout->addWidget(rotationInfoLabel);
    infoLayout->addStretch();
    column->addWidget(infoRow);

    // Must follow the creation of the labels and buttons, because it sets their texts and finds
    // the buttons by object name.
    retranslate();
}

// Picks the entries of one row out of kCommands. It loops over the whole table so that i remains
// the command's number, which the click handler captures by value. The undo and redo buttons are
// remembered because their state depends on the undo stack and not on the selection.
QWidget *FloatingToolBar::buildCommandRow(int row)
{
    auto *w = new QWidget(panel);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < CommandCount; ++i) {
        const CommandButton &c = kCommands[i];
        if (c.row != row)
            continue;
        if (i == Undo)
            layout->addWidget(separator(w, "ctrlSep", QFrame::VLine));
        auto *button = new QToolButton(w);
        button->setObjectName(QLatin1String(c.name));
        button->setProperty("iconOnly", true);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, i] { runCommand(i); });
        if (i == Undo)
            undoButton = button;
        else if (i == Redo)
            redoButton = button;
    }
    layout->addStretch();
    return w;
}

// Width, height, X and Y act on Return; stepping with the arrows changes just the number shown.
// The spacing boxes need no connection, as they are read when an align command runs.
void FloatingToolBar::connectEditors()
{
    connect(fieldOf(widthSpin), &QLineEdit::returnPressed, this, &FloatingToolBar::applyWidth);
    connect(fieldOf(heightSpin), &QLineEdit::returnPressed, this, &FloatingToolBar::applyHeight);
    connect(fieldOf(xSpin), &QLineEdit::returnPressed, this, &FloatingToolBar::applyPosition);
    connect(fieldOf(ySpin), &QLineEdit::returnPressed, this, &FloatingToolBar::applyPosition);
    // Locking takes the ratio from the two fields as they stand at that moment. While the lock
    // stays on, refreshSelection() renews it from the selection.
    connect(lockCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            aspectRatio = FloatingToolBarModel::aspectRatio(widthSpin->value(), heightSpin->value());
    });
    // Both children receive mouse events before the bar does, so dragging from them has to be
    // caught here.
    ballButton->installEventFilter(this);
    panel->installEventFilter(this);
}

// Connects the signals first and then refreshes once, so that the bar shows the canvas's present
// state without waiting for a change. A null canvas is stored and nothing is refreshed;
// runCommand() then does nothing.
void FloatingToolBar::setCanvas(RipCanvas *c)
{
    canvas = c;
    if (!canvas)
        return;
    connect(canvas, &RipCanvas::selectedItemInfoChanged, this, [this] { refreshSelection(); });
    if (QUndoStack *stack = canvas->undoStack()) {
        connect(stack, &QUndoStack::canUndoChanged, this, [this] { refreshUndoRedo(); });
        connect(stack, &QUndoStack::canRedoChanged, this, [this] { refreshUndoRedo(); });
    }
    refreshUndoRedo();
    refreshSelection();
}

void FloatingToolBar::runCommand(int index)
{
    if (!canvas)
        return;
    // Read at the click, so a spacing just entered counts at once. With a margin of 10, H 3 and V
    // 5, aligning left passes 10 and 5, aligning top passes 10 and 3.
    const double margin = marginSpin->value();
    const double h = hSpacingSpin->value();
    const double v = vSpacingSpin->value();
    switch (Command(index)) {
    case RotateLeft: canvas->rotateSelected(-90); break;
    case RotateRight: canvas->rotateSelected(90); break;
    case MirrorH: canvas->mirrorSelectedH(); break;
    case MirrorV: canvas->mirrorSelectedV(); break;
    case ScaleUp: canvas->scaleSelected(kScaleStep); break;
    case ScaleDown: canvas->scaleSelected(-kScaleStep); break;
    case ScaleReset: canvas->resetSelectedTransform(); break;
    case Group: canvas->groupSelected(); break;
    case Ungroup: canvas->ungroupSelected(); break;
    case Crop: canvas->startCropMode(); break;
    case Raise: canvas->raiseSelected(); break;
    case Lower: canvas->lowerSelected(); break;
    case Undo: canvas->undo(); break;
    case Redo: canvas->redo(); break;
    // A column takes the vertical gap, a row the horizontal one.
    case AlignLeft: canvas->alignLeft(margin, v); break;
    case AlignHCenter: canvas->alignHCenter(margin, v); break;
    case AlignRight: canvas->alignRight(margin, v); break;
    case AlignTop: canvas->alignTop(margin, h); break;
    case AlignVCenter: canvas->alignVCenter(margin, h); break;
    case AlignBottom: canvas->alignBottom(margin, h); break;
    // Not a command; listed so that the switch names each value of the enum.
    case CommandCount: break;
    }
}

// Called on the stack's signals and also from refreshSelection(). Without a canvas or a stack the
// buttons keep the state they have.
void FloatingToolBar::refreshUndoRedo()
{
    if (!canvas || !canvas->undoStack())
        return;
    undoButton->setEnabled(canvas->undoStack()->canUndo());
    redoButton->setEnabled(canvas->undoStack()->canRedo());
}

void FloatingToolBar::refreshSelection()
{
    if (!canvas || !panel)
        return;
    const FloatingToolBarModel::Selection s = FloatingToolBarModel::describe(canvas);
    for (QWidget *w : {static_cast<QWidget *>(widthSpin), static_cast<QWidget *>(heightSpin),
                       static_cast<QWidget *>(xSpin), static_cast<QWidget *>(ySpin),
                       static_cast<QWidget *>(lockCheck)})
        w->setEnabled(s.any);
    // Undo and redo are left out because something may be there to undo with nothing selected. The
    // ball is not a child of the panel, so it stays usable too.
    for (QToolButton *button : panel->findChildren<QToolButton *>())
        if (button != undoButton && button != redoButton)
            button->setEnabled(s.any);
    if (!s.any) {
        for (QDoubleSpinBox *spin : {widthSpin, heightSpin, xSpin, ySpin}) {
            // Blocked so that figures written by a refresh are not announced as changes of the
            // spin box; the same holds for the blockers below.
            const QSignalBlocker block(spin);
            spin->setValue(0);
        }
        typeInfoLabel->clear();
        positionInfoLabel->clear();
        rotationInfoLabel->clear();
        refreshUndoRedo();
        return;
    }
    refreshUndoRedo();
    // The type name arrives as untranslated source text and goes through the translator here.
    typeInfoLabel->setText(trText(s.typeName.toUtf8().constData()));
    // Page millimetres, as the X and Y editors show them: the same at any zoom.
    positionInfoLabel->setText(trText("X: %1  Y: %2")
                                   .arg(FloatingToolBarModel::rounded(s.xMM))
                                   .arg(FloatingToolBarModel::rounded(s.yMM)));
    rotationInfoLabel->setText(trText("Rot: %1").arg(FloatingToolBarModel::rounded(s.rotation)));
    if (s.hasSize) {
        {
            const QSignalBlocker blockW(widthSpin), blockH(heightSpin);
            widthSpin->setValue(s.widthMM);
            heightSpin->setValue(s.heightMM);
        }
        // Follows the selection while locked: an item of 80 x 40 mm gives 2. If either side is
        // practically zero the earlier ratio is kept, which avoids dividing by nearly nothing and
        // storing a useless ratio.
        if (lockCheck->isChecked() && std::fabs(s.widthMM) > FloatingToolBarModel::kZeroMM &&
            std::fabs(s.heightMM) > FloatingToolBarModel::kZeroMM)
            aspectRatio = s.widthMM / s.heightMM;
    }
    if (s.hasPosition) {
        const QSignalBlocker blockX(xSpin), blockY(ySpin);
        xSpin->setValue(s.xMM);
        ySpin->setValue(s.yMM);
    }
}

// Both sizes are held in locals before the canvas is called, because a selectedItemInfoChanged
// from it runs refreshSelection(), which rewrites the fields. With the lock on, the height is
// derived from the new width and the stored ratio of width to height, and then written to its own
// field.
void FloatingToolBar::applyWidth()
{
    const double w = widthSpin->value();
    double h = heightSpin->value();
    const bool locked = lockCheck->isChecked();
    if (locked)
        h = FloatingToolBarModel::lockedHeight(w, aspectRatio);
    if (canvas)
        canvas->setSelectedItemSize(w, h);
    if (locked) {
        const QSignalBlocker block(heightSpin);
        heightSpin->setValue(h);
    }
}

// The mirror of applyWidth(): here the height leads and a locked width follows it.
void FloatingToolBar::applyHeight()
{
    const double h = heightSpin->value();
    double w = widthSpin->value();
    const bool locked = lockCheck->isChecked();
    if (locked)
        w = FloatingToolBarModel::lockedWidth(h, aspectRatio);
    if (canvas)
        canvas->setSelectedItemSize(w, h);
    if (locked) {
        const QSignalBlocker block(widthSpin);
        widthSpin->setValue(w);
    }
}

void FloatingToolBar::applyPosition()
{
    // Both coordinates are sent together, so Return in X also applies what stands in Y.
    if (canvas)
        canvas->setSelectedItemPosition(xSpin->value(), ySpin->value());
}

void FloatingToolBar::loadStyleSheet()
{
    setStyleSheet(LayoutPageStyle::sheet(QStringLiteral("FloatingToolBar")));
}

// Can be run again to change the language. The type, position and rotation labels are not touched;
// they get their texts from refreshSelection().
void FloatingToolBar::retranslate()
{
    const struct
    {
        QLabel *label;
        const char *text;
    } captions[] = {
        {marginLabel, "M"},     {hSpacingLabel, "H"}, {vSpacingLabel, "V"}, {widthLabel, "Width"},
        {heightLabel, "Height"}, {xLabel, "X"},       {yLabel, "Y"},
    };
    for (const auto &c : captions)
        c.label->setText(trText(c.text));
    lockCheck->setText(trText("Lock"));
    lockCheck->setToolTip(trText("Lock aspect ratio"));
    for (const CommandButton &c : kCommands)
        if (auto *button = panel->findChild<QToolButton *>(QLatin1String(c.name)))
            button->setToolTip(trText(c.toolTip));
    refreshBallToolTip();
}

void FloatingToolBar::refreshBallToolTip()
{
    ballButton->setToolTip(expanded ? trText("Collapse the floating toolbar") : trText("Expand the floating toolbar"));
    // The ball is checkable, so Qt flips its check on each click; this sets it back to the real
    // state. setChecked() does not emit clicked, so onBallClicked() is not entered again.
    ballButton->setChecked(expanded);
}

void FloatingToolBar::onBallClicked()
{
    // Set by release() after a drag on the ball. Qt still reports that release as a click, which
    // must not fold or unfold the panel.
    if (suppressNextClick) {
        suppressNextClick = false;
        refreshBallToolTip(); // the click toggled the ball's own check
        return;
    }
    expanded = !expanded;
    applyExpandedState();
    refreshBallToolTip();
    emit expandedChanged(expanded);
}

// Folds or unfolds the panel while the ball keeps its place on the screen. The ball's global
// position is noted before the layout changes, and the bar is moved at the end so that the ball
// lands there again.
void FloatingToolBar::applyExpandedState()
{
    if (!ballButton || !panel)
        return;
    const QPoint ballGlobal = ballButton->mapToGlobal(QPoint(0, 0));
    auto *box = static_cast<QBoxLayout *>(layout());
    // Start with the ball on the left again, since an earlier unfolding may have put it on the
    // right; the width test below relies on that.
    if (box->indexOf(ballButton) != 0) {
        box->removeWidget(ballButton);
        box->insertWidget(0, ballButton);
    }
    panel->setVisible(expanded);
    setProperty("collapsed", !expanded);
    // Style sheet rules that depend on the "collapsed" property are not evaluated again when it
    // changes, so the style is reapplied by hand.
    style()->unpolish(this);
    style()->polish(this);
    adjustSize();
    // Lays the children out now instead of at the next event, because moveBallTo() needs the
    // ball's final position inside the bar.
    box->activate();
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Near the parent's right edge the panel unfolds to the left of the ball.
    if (expanded && parent->mapToGlobal(QPoint(0, 0)).x() + parent->width() < ballGlobal.x() + width()) {
        box->removeWidget(ballButton);
        box->addWidget(ballButton);
        adjustSize();
        box->activate();
    }
    moveBallTo(parent->mapFromGlobal(ballGlobal));
    // An anchored bar is placed afresh from its corner, which overrides the position just
    // restored.
    if (anchored)
        reposition();
}

// target is where the ball's top left corner should be, in the parent's coordinates. The bar
// itself goes there less the ball's offset within it: with the ball at (4, 4), a target of (100,
// 100) moves the bar to (96, 96). ballMoved reports the ball's position, not the bar's.
void FloatingToolBar::moveBallTo(const QPoint &target)
{
    if (!ballButton) {
        move(target);
        return;
    }
    move(target - ballButton->pos());
    emit ballMoved(pos() + ballButton->pos());
}

// A null reference anchors to the parent widget. The anchor holds until a drag releases it.
void FloatingToolBar::setAnchor(Anchor a, int margin, QWidget *reference)
{
    anchored = true;
    anchor = a;
    anchorMargin = margin;
    anchorWidget = reference;
    reposition();
}

void FloatingToolBar::reposition()
{
    if (!anchored || !ballButton)
        return;
    QWidget *parent = parentWidget();
    QRect ref;
    if (parent) {
        QWidget *r = anchorWidget ? anchorWidget : parent;
        // The rectangle must be in the parent's coordinates, as moveBallTo() expects. mapTo()
        // requires an ancestor, so a reference outside the parent contributes its size only,
        // placed at the origin.
        const QPoint topLeft = r == parent || parent->isAncestorOf(r) ? r->mapTo(parent, QPoint(0, 0)) : QPoint();
        ref = QRect(topLeft, r->size());
    }
    const int m = anchorMargin;
    const int bw = ballButton->width();
    const int bh = ballButton->height();
    // The ball, not the bar, is fitted into the corner, so folding does not shift it. For the
    // bottom right of an 800 x 600 area with a ball of 40 x 40 and a margin of 10, right() is 799
    // and bottom() 599, giving (749, 549).
    QPoint target(ref.left() + m, ref.top() + m);
    switch (anchor) {
    case Anchor::TopRight: target = QPoint(ref.right() - bw - m, ref.top() + m); break;
    case Anchor::BottomLeft: target = QPoint(ref.left() + m, ref.bottom() - bh - m); break;
    case Anchor::BottomRight: target = QPoint(ref.right() - bw - m, ref.bottom() - bh - m); break;
    case Anchor::TopLeft: break;
    }
    moveBallTo(target);
}

// childAt() returns the innermost widget, such as the text field inside a spin box, so the walk
// climbs through the parents until it meets a control or the panel. Labels, separators and bare
// background count as handles.
bool FloatingToolBar::isDragHandle(const QPoint &panelPos) const
{
    for (QWidget *w = panel->childAt(panelPos); w && w != panel; w = w->parentWidget())
        if (qobject_cast<QDoubleSpinBox *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QToolButton *>(w))
            return false;
    return true;
}

// Remembers where the pointer is relative to the bar's top left corner, in screen coordinates. The
// drag only becomes real in dragTo(), once the pointer has gone far enough.
void FloatingToolBar::press(const QPoint &globalPos)
{
    pressGlobalPos = globalPos;
    const QPoint topLeft = parentWidget() ? parentWidget()->mapToGlobal(pos()) : pos();
    dragOffset = globalPos - topLeft;
    pressed = true;
    dragging = false;
}

// Returns whether a drag is under way. The offset from press() keeps the grabbed point under the
// pointer: pressed at (130, 110) on a bar at (100, 100), the offset is (30, 10), so moving to
// (180, 150) puts the bar at (150, 140). Once started, a drag continues even if the pointer comes
// back within the threshold.
bool FloatingToolBar::dragTo(const QPoint &globalPos)
{
    if (!dragging && (globalPos - pressGlobalPos).manhattanLength() < kDragThreshold)
        return false;
    dragging = true;
    anchored = false; // given up for good
    const QPoint target = globalPos - dragOffset;
    move(parentWidget() ? parentWidget()->mapFromGlobal(target) : target);
    return true;
}

// Only a drag on the ball is followed by a click to ignore. Setting the flag after a panel drag
// would swallow the operator's next real click on the ball.
void FloatingToolBar::release(bool throughBall)
{
    if (throughBall && dragging)
        suppressNextClick = true;
    // dragTo() moves the bar without a signal, so the new place is reported once, at the end.
    if (dragging)
        emit ballMoved(pos() + ballButton->pos());
    pressed = false;
    dragging = false;
}

bool FloatingToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ballButton && watched != panel)
        return QWidget::eventFilter(watched, event);
    const bool onBall = watched == ballButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && (onBall || isDragHandle(e->pos())))
            press(e->globalPos());
        return false; // the ball still shows its pressed look
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (pressed && (e->buttons() & Qt::LeftButton))
            dragTo(e->globalPos());
        // During a drag the moves are kept from the watched widget; before that they pass through.
        return dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton)
            release(onBall);
        // Passed on so that the ball's button comes up again. Its click arrives after this filter,
        // when release() has already set suppressNextClick.
        return false;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

// Handles presses on the bar's own area around the ball and panel, and those the panel passes up.
// The check on pressed avoids starting again a press that the event filter has already recorded.
void FloatingToolBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !pressed)
        press(event->globalPos());
    // Accepted for each button, so that the press does not travel on to the parent widget.
    event->accept();
}

void FloatingToolBar::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed && (event->buttons() & Qt::LeftButton))
        dragTo(event->globalPos());
}

void FloatingToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && pressed)
        release(false);
}
