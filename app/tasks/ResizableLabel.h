#pragma once
#include <QLabel>

// The task page's print preview with its print-region selection. Not built
// yet: the form places it and the window connects its signal; the preview
// itself comes with the print road.
class ResizableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ResizableLabel(QWidget *parent = nullptr);

signals:
    // The print region the operator drew, in print-file pixels.
    void sigRectChanged(const QRect &rect);
};
