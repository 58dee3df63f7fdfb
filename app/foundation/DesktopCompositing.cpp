#include "DesktopCompositing.h"

#include <QGuiApplication>
#include <QString>

#ifdef TRELVO_HAVE_X11EXTRAS
#include <QX11Info>
#endif

bool DesktopCompositing::isActive()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
#ifdef TRELVO_HAVE_X11EXTRAS
        // Asks whether the screen's compositing selection has an owner; the
        // answer follows a manager that starts or ends while we run.
        return QX11Info::isCompositingManagerRunning();
#else
        return false;
#endif
    }
    // These always compose their windows. Everything else (offscreen,
    // minimal, framebuffers, VNC) draws windows as they are.
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("windows")
           || platform == QLatin1String("cocoa");
}
