/*
 * Turns mouse, key and drag input on the list into signals and leaves the rows as they are. A drag
 * is accepted only from the list itself. startDrag notes the dragged row, dropEvent reports it
 * with the target row, and the owner then moves the step and refills the list.
 */
#include "CListCtrlEx.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

CListCtrlEx::CListCtrlEx(QWidget *parent)
    : QTableWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CListCtrlEx::startDrag(Qt::DropActions supportedActions)
{
    // The base call below returns only when the drag has ended, so dropEvent still sees this row;
    // afterwards it goes back to -1.
    m_nDragIndex = currentRow();
    m_nDropIndex = -1;
    // The drop only reports; the copy action keeps the view from removing rows.
    QTableWidget::startDrag(supportedActions | Qt::CopyAction);
    m_nDragIndex = -1;
}

void CListCtrlEx::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListCtrlEx::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    m_nDropIndex = indexAt(event->pos()).row();
    // The base class handles auto-scrolling and the drop indicator, but may refuse the position;
    // the event is accepted again below.
    QTableWidget::dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CListCtrlEx::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const int drop = indexAt(event->pos()).row();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base dropEvent is not called, so the view's dragging state has to be ended here.
    setState(QAbstractItemView::NoState);
    if (drop >= 0)
        emit sigDrop(drop, m_nDragIndex);
}

void CListCtrlEx::mousePressEvent(QMouseEvent *event)
{
    const int row = indexAt(event->pos()).row();
    if (event->button() == Qt::RightButton) {
        // The empty click is reported first, so the owner has dropped its selection before it gets
        // row -1 for the menu. The base class never sees a right press, so the current row does
        // not change here.
        if (row < 0)
            emit sigClickedEmpty();
        emit sigRightClicked(row);
        return;
    }
    if (row < 0) {
        emit sigClickedEmpty();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void CListCtrlEx::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Delete counts with any modifiers, the letters only with Ctrl. Other keys, such as the
    // arrows, keep their normal list behaviour.
    const bool editorKey = key == Qt::Key_Delete
                           || (ctrl && (key == Qt::Key_I || key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_A
                                        || key == Qt::Key_V || key == Qt::Key_P || key == Qt::Key_R));
    if (!editorKey) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    // The editor's own keys never reach the view (no system clipboard, no select-all).
    event->accept();
    emit sigKeyDown(key, event->modifiers());
}
