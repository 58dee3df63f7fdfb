#include "ResizableLabel.h"

ResizableLabel::ResizableLabel(QWidget *parent)
    : QLabel(parent)
{
}
