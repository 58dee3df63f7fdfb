#pragma once
#include "AdvancedTaskValues.h"
#include "TrelvoPrinter.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

namespace Ui {
class AdvancedTaskSetWidgetClass;
}

// One task's own ink channels and multiples, margins, feathering and colour
// bar. Works on a copy of the task; Ok hands the edited copy back with its
// task id, Close and Escape hand nothing back. Every way sigClose is the last
// thing it does, so its owner may delete it then.
class AdvancedTaskSetWidget : public QDialog
{
    Q_OBJECT
public:
    AdvancedTaskSetWidget(const TL_PRINT_TASK_EA &task, TLHANDLE handle, int row, QWidget *parent = nullptr);
    ~AdvancedTaskSetWidget() override;

    int row() const { return m_row; }
    const TL_PRINT_TASK_EA &task() const { return m_task; }

signals:
    void sigClose();
    void sigTaskEdited(const TL_PRINT_TASK_EA &task, const QString &name);

public slots:
    void onBtnCloseClicked();
    void onBtnConfirmClicked();
    void onCheckBoxYMarginChanged(bool checked);
    void onCheckBoxAYMarginChanged(bool checked);
    void done(int result) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void applyShowModes(const AdvancedTaskValues &values);
    void showValues(const AdvancedTaskValues &values);
    AdvancedTaskValues shownValues() const;
    void retranslate();
    bool readConfig(TL_PRINTER_CONFIG *config) const;
    QString tr_(const char *text) const;

    QRect m_dragArea;
    bool m_dragging = false;
    QPoint m_pressPos;
    TL_PRINT_TASK_EA m_task{};
    int m_row = -1;
    TLHANDLE m_handle = 0;
    Ui::AdvancedTaskSetWidgetClass *ui;
};
