#pragma once
#include <QTableWidget>

// The step list: rows are dragged with the left button and dropped on
// another row. The list moves nothing itself; it tells its owner which row
// was dragged and where it was dropped.
class CListCtrlEx : public QTableWidget
{
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget *parent = nullptr);

    int m_nDragIndex = -1;
    int m_nDropIndex = -1;

signals:
    void sigDrop(int dropRow, int dragRow);
    void sigClickedEmpty();
    void sigRightClicked(int row);
    void sigKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
