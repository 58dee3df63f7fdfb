// The process-wide colour profiles, set through any canvas.
#include "RipCanvas.h"

#include "RgbProfile.h"

#include <QApplication>
#include <QGraphicsScene>

namespace {

// The previews of every canvas follow a new input profile.
void repaintAllCanvases()
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (auto *canvas = qobject_cast<RipCanvas *>(w))
            canvas->scene()->update();
}

} // namespace

bool RipCanvas::setInputProfile(const QString &iccPath)
{
    const bool ok = RgbProfile::setInputProfile(iccPath);
    if (ok)
        repaintAllCanvases();
    return ok;
}

void RipCanvas::resetInputProfile()
{
    RgbProfile::resetInputProfile();
    repaintAllCanvases();
}

bool RipCanvas::setOutputCmykProfile(const QString &iccPath)
{
    return ::setOutputCmykProfile(iccPath);
}

void RipCanvas::resetOutputCmykProfile()
{
    ::resetOutputCmykProfile();
}
